// Developer panel actions for trying the friend features alone on one
// machine: the local game server makes a second player with a farm of its
// own and befriends it with the player (its store user id
// "friend-of-<game user id>"; a second game signs in as that player with
// ./run.sh --player friend-of-<game user id>), or makes a social-network
// friend who does not play. The player logs in again to see the new friend.

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Dev/TKDevControl.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKPlayer.h"
#include "engine2d.h"

namespace TillKeep {

namespace {

const char* const kGroup = "Friends";

int ownGameuid() {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  return me != nullptr ? me->gameuid : 0;
}

void secondPlayer() {
  const int me = ownGameuid();
  if (me == 0) return;
  // The desktop channel signs a game started with --player ID in as the
  // store user "dev" followed by ID.
  const std::string body = "{\"gameuid\":" + std::to_string(me) + ",\"uid\":\"devfriend-of-" +
                           std::to_string(me) + "\",\"displayname\":\"Second Farmer\"}";
  engine2d::CCLog("developer panel: a befriended second player; play it with "
                  "./run.sh --player friend-of-%d",
                  me);
  postDevControl("/control/friend", body, "no second player (the local server?)", true);
}

void socialFriend() {
  const int me = ownGameuid();
  if (me == 0) return;
  postDevControl("/control/snsfriend", "{\"gameuid\":" + std::to_string(me) + "}",
                 "no social friend (the local server?)", true);
}

}  // namespace

void addDevPanelFriendsEntries() {
  TKDevPanel::addEntry(kGroup, "Second player: make a befriended farm", [] { secondPlayer(); });
  TKDevPanel::addEntry(kGroup, "Social friend who does not play", [] { socialFriend(); });
}

}  // namespace TillKeep
