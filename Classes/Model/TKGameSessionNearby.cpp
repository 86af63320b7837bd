// Nearby players: the location command, the list with its sex filter and
// the distance badges; the friend portrait node and the charm of a gift.

#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"

using engine2d::CCArray;
using engine2d::CCNode;

namespace TillKeep {

namespace {
// The value of friendListTab that means the nearby tab is open. The list reply and the sex filter
// both compare against it.
constexpr int kNearbyTab = 2;
// The tag set on the default picture sprite, so that the portrait node's picture child can be
// looked up by tag.
constexpr int kPictureTag = 100;
}  // namespace

// Sends "user/Location" with the given type and the current location. Only the "getNear" type gets
// a success callback, so any other type is sent with nothing run on its reply.
void TKGameSession::OnNearCmd(std::string type) {
  const std::string location = TKUtilies::getUserLocation();
  TKNetCommand* command = TKNetCommand::create();
  // If the command cannot be created, nothing is sent and no callback is registered.
  if (command == nullptr) {
    return;
  }
  command->setCommand("user/Location");
  command->add("type", type);
  command->add("loc", location);
  if (type == "getNear") {
    command->setSuccessCallback(engine2d::CCCallFuncO::create(
        this, callfuncO_selector(TKGameSession::onNearListSuc), nullptr));
  }
  command->doSend();
}

// Rebuilds nearPlayerList from the reply and drops the own player from it. It then shows the
// table, or the "unNeartip" label when nobody is left. A reply without result data leaves the list
// and the layer untouched.
void TKGameSession::onNearListSuc(engine2d::CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  engine2d::CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  if (data == nullptr) {
    return;
  }
  TKFriendLayer2* bar = TKFriendLayer2::shared();
  bar->unFindNearPeopleLB(false, "helpTip");
  // The list is cleared first, so a second reply replaces the earlier players instead of appending
  // to them.
  nearPlayerList->removeAllObjects();
  _addPlayers(data, nearPlayerList);
  if (TKPlayer* own = TKGameObjectManager::shared()->getActivePlayer()) {
    // The loop runs backward so that removing index i does not shift entries still to be visited.
    // The form `i-- > 0` starts at count-1 and runs zero times on an empty list without unsigned
    // underflow. For example, a count of 3 visits 2, 1 and then 0.
    for (unsigned int i = nearPlayerList->count(); i-- > 0;) {
      auto* player = dynamic_cast<TKPlayer*>(nearPlayerList->objectAtIndex(i));
      if (player != nullptr && player->gameuid == own->gameuid) {
        nearPlayerList->removeObjectAtIndex(i);
      }
    }
  }
  if (nearPlayerList->count() > 0) {
    // The table is redrawn only while the nearby tab is still open. Otherwise the list is only
    // stored.
    if (friendListTab == kNearbyTab) {
      bar->showTabelView(kNearbyTab);
    }
    bar->unFindNearPeopleLB(false, "helpTip");
    bar->hidloadLayer();
  } else {
    // The list can be empty only here, after the reply is parsed and the own player removed. An
    // event is reported and the empty tip is shown.
    engine2d::extension::TKDevice::onUMEvent("NearPeople", "CallBackNull");
    bar->hidloadLayer();
    bar->unFindNearPeopleLB(true, "unNeartip");
  }
}

// Returns null unless the nearby tab is open. With filter 0 it returns nearPlayerList itself, not
// a copy, so changes a caller makes reach the stored list. Any other filter builds a new array
// holding only the players whose sex equals it.
CCArray* TKGameSession::getNearByDataBySex() {
  if (friendListTab != kNearbyTab) {
    return nullptr;
  }
  const int sex = TKStaticData::shared()->getInt(TKStaticData::kNearSexFilterKey, 0);
  if (sex == 0) {
    return nearPlayerList;
  }
  CCArray* filtered = CCArray::create();
  for (unsigned int i = 0; i < nearPlayerList->count(); ++i) {
    auto* player = dynamic_cast<TKPlayer*>(nearPlayerList->objectAtIndex(i));
    if (player != nullptr && player->sex == sex) {
      filtered->addObject(player);
    }
  }
  return filtered;
}

// Maps a distance to one of four badge images by upper bound. For example, 100999 gives
// "friend100.png", 150000 gives "friend200.png", and anything above 300999 gives "friend400.png".
// Zero and negative values fall in the first band.
std::string TKGameSession::onDistance(int distance) {
  const char* band = distance <= 100999   ? "100"
                     : distance <= 200999 ? "200"
                     : distance <= 300999 ? "300"
                                          : "400";
  return std::string("friend") + band + ".png";
}

// Builds a portrait for a player in the album list. If the player is not found, it shows "Farmer".
// Children are added frame, picture, mask, label, then badge, so the mask draws over the default
// picture.
CCNode* TKGameSession::createFriendImgNode(int gameuid) {
  TKPlayer* player = TKGameObjectManager::shared()->getSession()->getAlbumPlayer(gameuid);
  const std::string name = player != nullptr ? player->displayName : std::string("Farmer");
  engine2d::CCLabelTTF* label = engine2d::CCLabelTTF::create(name.c_str(), "SecOrigBB.ttf", 25);
  UIUtil::standardLabelTTF(label, "SecOrigBB.ttf", engine2d::ccc3(92, 64, 23));
  TKTextureController* textures = TKTextureController::shared();
  engine2d::CCSprite* frame = textures->createSpriteTryFromSheet("td_i_picBg.png");
  engine2d::CCSprite* picture = textures->createSpriteTryFromSheet("defaultUserImg.png");
  engine2d::CCSprite* mask = textures->createSpriteTryFromSheet("td_i_picM.png");
  engine2d::CCSprite* badge = textures->createSpriteTryFromSheet("sendThankLetter.png");
  CCNode* node = CCNode::create();
  picture->setTag(kPictureTag);
  node->addChild(frame);
  node->addChild(picture);
  node->addChild(mask);
  node->addChild(label);
  const engine2d::CCSize badgeSize = badge->getContentSize();
  // The badge is offset left by half its width and up by half its height from the node's origin.
  badge->setPosition(engine2d::CCPoint(-badgeSize.width / 2, badgeSize.height / 2));
  node->addChild(badge);
  // The label's y is minus half the sum of the frame and label heights, which puts it below the
  // frame when both are centred on their positions. For example, a frame 100 high and a label 30
  // high give y = -65.
  label->setPosition(engine2d::CCPoint(
      0, -(frame->getContentSize().height + label->getContentSize().height) / 2));
  return node;
}

// Charm is the building's cash_cost divided by 5 in integer division, so a cost of 12 gives 2. An
// id with no building row gives 0.
int TKGameSession::calSendCharmNum(int buildingItemId) {
  TKBuildingDefault* row = TKModelRows::building(buildingItemId);
  return row != nullptr ? row->cash_cost / 5 : 0;
}

}  // namespace TillKeep
