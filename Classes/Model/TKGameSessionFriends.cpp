// The player's friends as the friend-list reply gives them: the lists of
// each kind, the merged and sorted lists the friend bar shows, membership
// and type queries, and the add-friend answer.

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelContext.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/TKUtilies.h"
#include "Util/AssignRetained.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using modelcontext::dictAt;

using engine2d::CCArray;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// The game user id of the non-player farm, which sortFriend keeps in place and sortFriend2 moves
// to the front.
const int kNpcGameuid = TKPlayer::kNpcGameuid;
// isReachFriendLimit compares with > against this, so 50 game and life friends together do not
// reach the limit; 51 do.
const unsigned int kFriendLimit = 50;

// Null when the result is not a TKNetResult, so each handler below returns early on any other
// object.
CCDictionary* resultData(CCObject* result) {
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  return netResult == nullptr ? nullptr : netResult->getResultData();
}

// Null for an entry that is not a player, such as the "facebookBind" marker string.
TKPlayer* playerAt(CCArray* list, unsigned int i) {
  return dynamic_cast<TKPlayer*>(list->objectAtIndex(i));
}

// The players of `list` whose gameuid is `gameuid` are removed.
void removeGameuid(CCArray* list, int gameuid) {
  // Walks from the end so that removing an entry does not shift the entries still to check; every
  // match is removed, not just the first.
  for (unsigned int i = list->count(); i > 0; --i) {
    TKPlayer* player = playerAt(list, i - 1);
    if (player != nullptr && player->gameuid == gameuid) {
      list->removeObjectAtIndex(i - 1, true);
    }
  }
}

// Replaces the content of `list` with `objects`, in order.
void refill(CCArray* list, const std::vector<CCObject*>& objects) {
  for (CCObject* object : objects) {
    // Each object is retained first because removeAllObjects may drop the list's last reference to
    // it; the extra reference is given back once the list holds the object again.
    object->retain();
  }
  list->removeAllObjects();
  for (CCObject* object : objects) {
    list->addObject(object);
    object->release();
  }
}

// The players of `list` ordered by level, highest first; equal levels keep
// their order (the order a bubble sort that swaps only strictly higher
// neighbours gives).
std::vector<TKPlayer*> byLevel(CCArray* list) {
  std::vector<TKPlayer*> players;
  for (unsigned int i = 0; i < list->count(); ++i) {
    if (TKPlayer* player = playerAt(list, i)) {
      players.push_back(player);
    }
  }
  // stable_sort with a strict greater-than keeps equal levels in list order: levels 5, 7, 5 give
  // 7, then the first 5, then the second. Entries that are not players were left out above, so the
  // vector can be shorter than the list.
  std::stable_sort(players.begin(), players.end(),
                   [](const TKPlayer* a, const TKPlayer* b) { return a->level > b->level; });
  return players;
}

}  // namespace

// ---------------------------------------------------------------------------
// Filling the lists.

void TKGameSession::initFriendList(CCObject* result) {
  CCDictionary* data = resultData(result);
  if (data == nullptr) {
    return;
  }
  CCDictionary* life = dictAt(data, "lifefriendlist");
  CCDictionary* game = dictAt(data, "gamefriendlist");
  CCDictionary* gc = dictAt(data, "gcfriendlist");
  CCDictionary* fb = dictAt(data, "fbfriendlist");
  CCDictionary* follower = dictAt(data, "followerlist");
  CCDictionary* apply = dictAt(data, "friendApplylist");
  if (data->objectForKey("rawfbfriendscnt") != nullptr) {
    // Without the key rawFbFriendsCnt keeps its previous value, -1 after init.
    rawFbFriendsCnt = data->valueForKey("rawfbfriendscnt")->intValue();
  }
  // Counted from the reply's list rather than from fbFriendList, so the count is set even for a
  // player not logged in to Facebook, whose fbFriendList refreshFriendList leaves empty.
  fbFriendCount = fb == nullptr ? 0 : static_cast<int>(fb->count());
  addNewFBTradeCell();
  refreshFriendList(life, game, gc, fb, follower, apply);
  if (data->objectForKey("rewardCount") != nullptr) {
    friendRewardCount = data->valueForKey("rewardCount")->intValue();
  }
  // Both refreshes read the same reply dictionaries: the first builds the per-kind lists and
  // allFriendList, the second the friend bar's lists; the apply list goes only to the first.
  refreshFriendList2(life, game, gc, fb, follower);
  followerCount = data->valueForKey("followerCount")->intValue();
}

void TKGameSession::_addPlayers(CCDictionary* players, CCArray* target) {
  if (players == nullptr || target == nullptr) {
    return;
  }
  // The game user ids the target already holds, so that a long list is not
  // searched once per added player.
  std::unordered_set<int> listed;
  for (unsigned int i = 0; i < target->count(); ++i) {
    if (TKPlayer* player = playerAt(target, i)) {
      listed.insert(player->gameuid);
    }
  }
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(players, element) {
    auto* entry = dynamic_cast<CCDictionary*>(element->getObject());
    if (entry == nullptr) {
      continue;
    }
    // An entry with a string "end" still in the future becomes the featured friend that sortFriend
    // moves up; when several qualify, the last one visited wins.
    if (dynamic_cast<CCString*>(entry->objectForKey("end")) != nullptr &&
        entry->objectForKey("gameuid") != nullptr &&
        CommUtil::getCurrentTime() < entry->valueForKey("end")->intValue()) {
      showFriendEnd = entry->valueForKey("end")->intValue();
      showFriendId = entry->valueForKey("gameuid")->intValue();
    }
    TKPlayer* player = TKPlayer::create();
    if (player == nullptr) {
      continue;
    }
    player->setData(entry);
    if (CCDictionary* album = dictAt(entry, "user_album")) {
      player->setAlbumData(album);
    }
    // insert answers false for a gameuid the target already held or that was added earlier in this
    // call, so such a player is created but not added.
    if (listed.insert(player->gameuid).second) {
      target->addObject(player);
    }
  }
}

void TKGameSession::addPlayer(TKPlayer* player, CCArray* target) {
  // A player whose gameuid is already listed is not added again, so each id appears once per list.
  if (player != nullptr && target != nullptr && !isInTKPlayerList(target, player->gameuid)) {
    target->addObject(player);
  }
}

bool TKGameSession::isInTKPlayerList(CCArray* players, int gameuid) {
  if (players == nullptr) {
    return false;
  }
  for (unsigned int i = 0; i < players->count(); ++i) {
    TKPlayer* player = playerAt(players, i);
    if (player != nullptr && player->gameuid == gameuid) {
      return true;
    }
  }
  return false;
}

void TKGameSession::refreshFriendList(CCDictionary* life, CCDictionary* game, CCDictionary* gc,
                                      CCDictionary* fb, CCDictionary* follower,
                                      CCDictionary* apply) {
  for (CCArray* list : {lifeFriendList, gameFriendList, gcFriendList, fbFriendList, followerList,
                        friendApplyList, allFriendList, needHelpFriendList}) {
    // Every list this rebuild fills is emptied first, so a repeated reply replaces the lists
    // rather than adding to them.
    list->removeAllObjects();
  }
  _addPlayers(life, lifeFriendList);
  _addPlayers(game, gameFriendList);
  _addPlayers(gc, gcFriendList);
  const bool loggedIn = TKUtilies::fbIsLogin();
  // Without a Facebook login the Facebook list stays empty; on the Google or iOS channel a
  // "facebookBind" marker string leads allFriendList instead, and sortFriend leaves it at index 0.
  if (loggedIn) {
    _addPlayers(fb, fbFriendList);
  } else if (SNSPlatform::shared()->isGoogleOrIosChannal()) {
    allFriendList->addObject(CCString::create("facebookBind"));
  }
  std::unordered_set<int> fbFriends;
  for (unsigned int i = 0; i < fbFriendList->count(); ++i) {
    if (TKPlayer* player = playerAt(fbFriendList, i)) {
      fbFriends.insert(player->gameuid);
    }
  }
  // Life friends who are also Facebook friends are skipped here because, with a login, they arrive
  // with fbFriendList below; without a login fbFriends is empty and every life friend is added.
  for (unsigned int i = 0; i < lifeFriendList->count(); ++i) {
    TKPlayer* player = playerAt(lifeFriendList, i);
    if (player == nullptr || fbFriends.count(player->gameuid) == 0) {
      allFriendList->addObject(lifeFriendList->objectAtIndex(i));
    }
  }
  allFriendList->addObjectsFromArray(gameFriendList);
  if (loggedIn) {
    allFriendList->addObjectsFromArray(fbFriendList);
  }
  // Channel friends get new player objects in a temporary array on each rebuild; duplicates are
  // checked only within that array, not against players already in allFriendList.
  if (channalFriendDict != nullptr && channalFriendDict->count() > 0) {
    CCArray* channel = CCArray::create();
    _addPlayers(channalFriendDict, channel);
    allFriendList->addObjectsFromArray(channel);
  }
  sortFriend();
  // needHelpFriendList is filled after the sort, so it follows the sorted order of allFriendList
  // and holds the same player objects.
  for (unsigned int i = 0; i < allFriendList->count(); ++i) {
    TKPlayer* player = playerAt(allFriendList, i);
    if (player != nullptr && player->help >= 1) {
      needHelpFriendList->addObject(player);
    }
  }
  _addPlayers(follower, followerList);
  _addPlayers(apply, friendApplyList);
}

void TKGameSession::refreshFriendList2(CCDictionary* life, CCDictionary* game, CCDictionary* gc,
                                       CCDictionary* fb, CCDictionary* follower,
                                       CCDictionary* /*ignored*/) {
  for (CCArray* list : {friend5List, snsFriendList, nearPlayerList, followerList2}) {
    // nearPlayerList is emptied here but not refilled by this method; onNearListSuc fills it.
    list->removeAllObjects();
  }
  _addPlayers(life, friend5List);
  _addPlayers(game, friend5List);
  CCArray* sorted = sortFriend2(friend5List);
  // friend5List becomes the new sorted array, so a pointer to the previous array taken before this
  // call no longer reflects the list.
  assignRetained(friend5List, sorted);
  _addPlayers(fb, snsFriendList);
  _addPlayers(gc, snsFriendList);
  assignRetained(snsFriendList, sortPlayersByLevelAndHelp(snsFriendList));
  _addPlayers(follower, followerList2);
}

void TKGameSession::clearFriendList() {
  for (CCArray* list : {lifeFriendList, gameFriendList, gcFriendList, fbFriendList, allFriendList,
                        needHelpFriendList, followerList, friendApplyList, friend5List,
                        snsFriendList, nearPlayerList, followerList2}) {
    list->removeAllObjects();
  }
  if (channalFriendDict != nullptr) {
    channalFriendDict->removeAllObjects();
  }
  followerCount = 0;
}

// ---------------------------------------------------------------------------
// The orders.

void TKGameSession::sortPlayersByLevel2(CCArray* players) {
  if (players == nullptr) {
    return;
  }
  std::vector<TKPlayer*> sorted = byLevel(players);
  if (sorted.size() != players->count()) {
    return;  // only lists of players are sorted
  }
  refill(players, std::vector<CCObject*>(sorted.begin(), sorted.end()));
}

CCArray* TKGameSession::sortPlayersByLevelAndHelp(CCArray* players) {
  CCArray* result = CCArray::create();
  if (players == nullptr) {
    return result;
  }
  CCArray* helping = CCArray::create();
  CCArray* others = CCArray::create();
  // Players who need help come first, each group ordered by level: levels 3 (help), 9 and 5 (help)
  // give 5, 3, 9.
  for (unsigned int i = 0; i < players->count(); ++i) {
    TKPlayer* player = playerAt(players, i);
    if (player != nullptr) {
      (player->help >= 1 ? helping : others)->addObject(player);
    }
  }
  sortPlayersByLevel2(helping);
  sortPlayersByLevel2(others);
  result->addObjectsFromArray(helping);
  result->addObjectsFromArray(others);
  return result;
}

CCArray* TKGameSession::sortFriend2(CCArray* players) {
  CCArray* sorted = sortPlayersByLevelAndHelp(players);
  for (unsigned int i = 0; i < sorted->count(); ++i) {
    TKPlayer* player = playerAt(sorted, i);
    // Only the first entry with the farm's id moves to the front; the rest keep the order
    // sortPlayersByLevelAndHelp gave.
    if (player->gameuid == kNpcGameuid) {
      // Retained so that removing it from the array cannot free it before it is inserted again.
      player->retain();
      sorted->removeObjectAtIndex(i, true);
      sorted->insertObject(player, 0);
      player->release();
      break;
    }
  }
  return sorted;
}

void TKGameSession::sortFriend() {
  // Ordered by level, highest first, equal levels in list order. The
  // non-player farm keeps its place and no player passes it (each stretch
  // between such farms is ordered on its own); the markers ("facebookBind")
  // are not players and stay where they are.
  std::vector<CCObject*> order;
  for (unsigned int i = 0; i < allFriendList->count(); ++i) {
    order.push_back(allFriendList->objectAtIndex(i));
  }
  // slots holds the list positions of the current stretch's players, and sortStretch writes the
  // sorted players back into those same positions, so markers and farms keep theirs. Example:
  // levels 2, farm, 8, 4, 9 become 2, farm, 9, 8, 4.
  std::vector<unsigned int> slots;
  CCArray* stretch = CCArray::create();
  auto sortStretch = [&]() {
    std::vector<TKPlayer*> sorted = byLevel(stretch);
    for (std::size_t k = 0; k < slots.size(); ++k) {
      order[slots[k]] = sorted[k];
    }
    slots.clear();
    stretch->removeAllObjects();
  };
  for (unsigned int i = 0; i < allFriendList->count(); ++i) {
    TKPlayer* player = playerAt(allFriendList, i);
    if (player == nullptr) {
      continue;
    }
    if (player->gameuid == kNpcGameuid) {
      sortStretch();
      continue;
    }
    slots.push_back(i);
    stretch->addObject(player);
  }
  // Sorts the last stretch, which no farm ends.
  sortStretch();
  refill(allFriendList, order);

  // A featured friend is featured until its end time only.
  if (showFriendEnd == 0 || showFriendId == 0 || CommUtil::getCurrentTime() >= showFriendEnd) {
    return;
  }
  // npcIndex stays 0 when no farm comes before the featured friend, so the friend then moves to
  // index 1; a friend already at or directly after that slot is not moved.
  unsigned int npcIndex = 0;
  for (unsigned int i = 0; i < allFriendList->count(); ++i) {
    TKPlayer* player = playerAt(allFriendList, i);
    if (player == nullptr) {
      continue;
    }
    if (player->gameuid == kNpcGameuid) {
      npcIndex = i;
    }
    if (player->gameuid == showFriendId) {
      if (i > npcIndex + 1) {
        player->retain();
        allFriendList->removeObjectAtIndex(i, true);
        allFriendList->insertObject(player, npcIndex + 1);
        player->release();
      }
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Queries.

bool TKGameSession::isFbFriend(int gameuid) { return isInTKPlayerList(fbFriendList, gameuid); }
bool TKGameSession::isSnsFriend(int gameuid) { return isInTKPlayerList(gcFriendList, gameuid); }
bool TKGameSession::isNewspaperFriend(int gameuid) {
  return isInTKPlayerList(gameFriendList, gameuid);
}

bool TKGameSession::isRealFriend(int gameuid, const std::string& /*unused*/) {
  return isInTKPlayerList(lifeFriendList, gameuid) || isInTKPlayerList(snsFriendList, gameuid);
}

bool TKGameSession::isFriend(int gameuid, const std::string& channelUid) {
  for (unsigned int i = 0; i < allFriendList->count(); ++i) {
    CCObject* entry = allFriendList->objectAtIndex(i);
    if (entry == nullptr) {
      break;
    }
    auto* player = dynamic_cast<TKPlayer*>(entry);
    if (player == nullptr) {
      continue;
    }
    if (player->gameuid == gameuid) {
      return true;
    }
    // A channel uid matches only a player whose uid is also listed in channalFriendDict.
    if (!channelUid.empty() && player->uid == channelUid && isChannalFriend(player->uid)) {
      return true;
    }
  }
  return false;
}

bool TKGameSession::isChannalFriend(const std::string& uid) {
  if (channalFriendDict == nullptr) {
    return false;
  }
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(channalFriendDict, element) {
    auto* entry = dynamic_cast<CCDictionary*>(element->getObject());
    if (entry != nullptr && uid == entry->valueForKey("uid")->getCString()) {
      return true;
    }
  }
  return false;
}

int TKGameSession::getFriendType(int gameuid) {
  // The first list that holds the id decides: life 3, game 1, sns 4, follower 2; a nearby player
  // and an id in none of the lists both give 0.
  if (isInTKPlayerList(lifeFriendList, gameuid)) return 3;
  if (isInTKPlayerList(gameFriendList, gameuid)) return 1;
  if (isInTKPlayerList(snsFriendList, gameuid)) return 4;
  if (isInTKPlayerList(nearPlayerList, gameuid)) return 0;
  if (isInTKPlayerList(followerList, gameuid)) return 2;
  return 0;
}

std::string TKGameSession::getFacebookId(int gameuid) {
  for (unsigned int i = 0; i < fbFriendList->count(); ++i) {
    TKPlayer* player = playerAt(fbFriendList, i);
    if (player != nullptr && player->gameuid == gameuid) {
      return player->facebookId;
    }
  }
  return std::string();
}

TKPlayer* TKGameSession::getFacebookPlayer(int gameuid) {
  // Searches the lists in this order and returns the first match, or null when none holds the id.
  for (CCArray* list : {snsFriendList, followerList, friend5List, nearPlayerList}) {
    for (unsigned int i = 0; i < list->count(); ++i) {
      TKPlayer* player = playerAt(list, i);
      if (player != nullptr && player->gameuid == gameuid) {
        return player;
      }
    }
  }
  return nullptr;
}

TKPlayer* TKGameSession::getAlbumPlayer(int gameuid) {
  for (unsigned int i = 0; i < albumPlayerList->count(); ++i) {
    TKPlayer* player = playerAt(albumPlayerList, i);
    if (player != nullptr && player->gameuid == gameuid) {
      return player;
    }
  }
  // A player missing from the album list falls back to the friend bar's lists.
  return getFacebookPlayer(gameuid);
}

void TKGameSession::addFriendPlayer(TKPlayer* player) {
  // The channel uid is empty, so only the gameuid is matched; an id already in allFriendList is
  // not added again.
  if (player != nullptr && !isFriend(player->gameuid, std::string())) {
    allFriendList->addObject(player);
  }
}

void TKGameSession::deleteFriendPlayer(int gameuid) { removeGameuid(allFriendList, gameuid); }

void TKGameSession::addCareList(TKPlayer* player, int alsoLifeFriend) {
  if (player == nullptr) {
    return;
  }
  addPlayer(player, gameFriendList);
  // Only the value 1 also adds the player to lifeFriendList; each add skips a list that already
  // holds the id.
  if (alsoLifeFriend == 1) {
    addPlayer(player, lifeFriendList);
  }
  addPlayer(player, friend5List);
  addFriendPlayer(player);
}

void TKGameSession::removeCareList(TKPlayer* player, int /*unused*/) {
  if (player == nullptr) {
    return;
  }
  int gameuid = player->gameuid;
  player->retain();  // the lists may hold the last reference
  removeGameuid(gameFriendList, gameuid);
  removeGameuid(lifeFriendList, gameuid);
  removeGameuid(friend5List, gameuid);
  deleteFriendPlayer(gameuid);
  player->release();
}

void TKGameSession::updateNeedHelpFrind(int gameuid) {
  // Each call takes one help from every entry with this id and removes the entry at 0 or below;
  // the player object is the one refreshFriendList also put in allFriendList, so the lower count
  // shows there too.
  for (unsigned int i = needHelpFriendList->count(); i > 0; --i) {
    TKPlayer* player = playerAt(needHelpFriendList, i - 1);
    if (player != nullptr && player->gameuid == gameuid) {
      player->help -= 1;
      if (player->help <= 0) {
        needHelpFriendList->removeObjectAtIndex(i - 1, true);
      }
    }
  }
}

void TKGameSession::setChannalFriendProperty(TKPlayer* player) {
  if (player == nullptr || channalFriendDict == nullptr) {
    return;
  }
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(channalFriendDict, element) {
    auto* entry = dynamic_cast<CCDictionary*>(element->getObject());
    // Only the first entry with the player's uid is used.
    if (entry != nullptr && player->uid == entry->valueForKey("uid")->getCString()) {
      player->displayName = entry->valueForKey("displayname")->getCString();
      player->level = entry->valueForKey("level")->intValue();
      return;
    }
  }
}

CCArray* TKGameSession::getFriendListDatasource() {
  // Tab 0 shows friend5List; tab 1 shows the sns list, or, without a Facebook login on the Google
  // or iOS channel, a new one-entry array holding the marker string; tab 2 shows the nearby
  // players; any other tab gives null.
  switch (friendListTab) {
    case 2:
      return nearPlayerList;
    case 1:
      if (TKUtilies::fbIsLogin() || !SNSPlatform::shared()->isGoogleOrIosChannal()) {
        return snsFriendList;
      } else {
        CCArray* marker = CCArray::create();
        marker->addObject(CCString::create("facebookBind"));
        return marker;
      }
    case 0:
      return friend5List;
    default:
      return nullptr;
  }
}

int TKGameSession::getFriend5Count() { return static_cast<int>(friend5List->count()); }

bool TKGameSession::isReachFriendLimit() {
  return gameFriendList->count() + lifeFriendList->count() > kFriendLimit;
}

void TKGameSession::initFriendInfoList(CCObject* result) {
  CCDictionary* data = resultData(result);
  if (data == nullptr) {
    return;
  }
  // The whole reply dictionary replaces the previous one.
  assignRetained(friInfoDic, data);
}

void TKGameSession::onSuccessAddFriend(CCObject* result) {
  CCDictionary* data = resultData(result);
  if (data == nullptr) {
    return;
  }
  int retCode = data->valueForKey("retCode")->intValue();
  std::string message;
  // Codes 1 and 2 both add the player built from "friendinfo": 1 as a game friend only, 2 also as
  // a life friend. Without "friendinfo" the friend layer still refreshes but no message is set.
  if (retCode == 1 || retCode == 2) {
    if (CCDictionary* info = dictAt(data, "friendinfo")) {
      TKPlayer* player = TKPlayer::create();
      player->gameuid = info->valueForKey("gameuid")->intValue();
      player->level = info->valueForKey("level")->intValue();
      player->displayName = info->valueForKey("displayname")->getCString();
      player->isVip = info->valueForKey("isvip")->intValue();
      player->facebookId = info->valueForKey("facebookId")->getCString();
      if (CCDictionary* album = dictAt(info, "user_album")) {
        player->setAlbumData(album);
      }
      if (retCode == 1) {
        addCareList(player, 0);
        message = "newAddCareSuccessMsg";
      } else {
        addCareList(player, 1);
        message = "newAddFriendSuccessMsg";
      }
    }
    TKFriendLayer2::shared()->refresh();
  } else if (retCode == 5) {
    message = "friAlready";
  } else if (retCode == 4) {
    message = "FriendListFullTip";
  } else if (retCode == 3) {
    message = "addFriendfail";
  }
  // An unlisted code leaves message empty, so an empty text is shown instead of looking up an
  // empty key.
  std::string text =
      message.empty() ? message : TKLocalization::sharedLocalization()->getRawText(message.c_str());
  TKShowScrollingText::create(text, engine2d::CCPointZero, 3.0f, engine2d::ccBLACK, 32.0f);
}

}  // namespace TillKeep
