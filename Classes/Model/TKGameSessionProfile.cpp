// Achievement progress and the home level derived from it, the message
// board of the open profile, and the profile values of the farm on screen
// (the own farm or the visited friend's).

#include <cstdlib>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/DAO/TKUserAchievement.h"
#include "Model/DAO/TKUserPicture.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelContext.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/AssignRetained.h"
#include "Util/CommUtil.h"
#include "Util/NotifyUtil.h"

namespace TillKeep {

using modelcontext::activePlayer;

using engine2d::CCArray;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// The achievement whose progress is the player's charm.
const int kCharmAchievement = 40031;

// The player whose profile is shown: the visited friend, else the own.
TKPlayer* profileTarget() {
  TKGameController* controller = TKGameController::shared();
  // The neighbour is shown only while visiting and only when it is non-null. Otherwise the own
  // player is shown, even while visiting.
  if (controller->isVisitFriendHome() && controller->getNeighbor() != nullptr) {
    return controller->getNeighbor();
  }
  return activePlayer();
}

}  // namespace

// ---------------------------------------------------------------------------
// Achievements.

void TKGameSession::updateAchievementOnRes(CCDictionary* item) {
  // Shop limits in the reply replace the stored ones first, whether or not the reply carries
  // achievement updates. Each increment is added to every record with that id and clamped to int.
  // A notification is posted per increment entry, even when no record matched.
  if (item == nullptr) {
    return;
  }
  if (auto* limits = dynamic_cast<CCDictionary*>(item->objectForKey("shopItemLimit"))) {
    assignRetained(shopItemLimit, limits);
  }
  auto* increments = dynamic_cast<CCDictionary*>(item->objectForKey("updateAchievement"));
  if (increments == nullptr) {
    return;
  }
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(increments, element) {
    int id = CommUtil::toInt(element->getStrKey());
    auto* text = dynamic_cast<CCString*>(element->getObject());
    int increment = text == nullptr ? 0 : text->intValue();
    for (unsigned int i = 0; i < userAchievementList->count(); ++i) {
      auto* record = dynamic_cast<TKUserAchievement*>(userAchievementList->objectAtIndex(i));
      if (record != nullptr && record->dataId == id) {
        record->score = CommUtil::clampToInt(static_cast<long long>(record->score) + increment);
      }
    }
    NotifyUtil::shared()->postNotification("HomeHouse");
  }
}

// Tells whether a stage can be claimed, setting achievementStage to the next unclaimed stage. For
// example, status "1,0,0" gives next 2; with targets {10,50,100} and progress 60, index 0 fails on
// next ≤ 1 and index 1 passes, so the stage is 2. Progress 40 returns false.
bool TKGameSession::checkStatus(TKAchievementDefault* row, const std::string& status,
                                int progress) {
  if (row == nullptr) {
    return false;
  }
  // The next stage to claim: one more than the number of claimed flags.
  int next = 1;
  for (char c : status) {
    if (c == '1') {
      ++next;
    }
  }
  const std::vector<std::string>& targets = row->stagesVec;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (CommUtil::toInt(targets[i]) <= progress && next <= static_cast<int>(i) + 1) {
      achievementStage = next;
      return true;
    }
  }
  return false;
}

// Checks every record instead of stopping at the first claimable one. achievementTipId changes
// only for an id other than the last one tipped, so one achievement is not tipped twice in a row.
// The charm achievement is measured by the live charm, not by the stored score.
bool TKGameSession::canGetAchievementReward() {
  bool claimable = false;
  for (unsigned int i = 0; i < userAchievementList->count(); ++i) {
    auto* record = dynamic_cast<TKUserAchievement*>(userAchievementList->objectAtIndex(i));
    if (record == nullptr) {
      continue;
    }
    int progress = record->dataId == kCharmAchievement ? activePlayer()->getCharm() : record->score;
    TKAchievementDefault* row = TKModelRows::achievement(record->dataId);
    if (row != nullptr && checkStatus(row, record->status, progress)) {
      claimable = true;
      if (record->dataId != lastAchievementTipId) {
        achievementTipId = record->dataId;
        lastAchievementTipId = record->dataId;
      }
    }
  }
  return claimable;
}

// Sums the three comma-separated flags of each record whose first flag is at least 1, then finds
// the first bound the sum falls below. For example, a sum of 9 passes 3, 5 and 8 and stops at 12,
// giving level 4. A sum of 25 or more gives 9, and an empty list gives 1.
int TKGameSession::getHomeLevel() {
  if (userAchievementList->count() == 0) {
    return 1;
  }
  long long total = 0;  // each flag can be as large as an int
  for (unsigned int i = 0; i < userAchievementList->count(); ++i) {
    auto* record = dynamic_cast<TKUserAchievement*>(userAchievementList->objectAtIndex(i));
    if (record == nullptr) {
      continue;
    }
    std::vector<std::string> flags;
    CommUtil::splitStr(record->status, ",", flags);
    if (flags.size() == 3 && CommUtil::toInt(flags[0]) >= 1) {
      for (const std::string& flag : flags) {
        total += CommUtil::toInt(flag);
      }
    }
  }
  static const int kBounds[] = {3, 5, 8, 12, 15, 18, 22, 25};
  int level = 1;
  for (int bound : kBounds) {
    if (total < bound) {
      return level;
    }
    ++level;
  }
  return 9;
}

// ---------------------------------------------------------------------------
// Messages.

void TKGameSession::onInitPlayerMessage(CCDictionary* board) {
  // The list is cleared first, so a null board leaves it empty. Album players go to the manager's
  // session, which need not be this object. Messages are appended in dictionary iteration order.
  if (msgArray == nullptr) {
    return;
  }
  msgArray->removeAllObjects();
  if (board == nullptr) {
    return;
  }
  if (auto* players = dynamic_cast<CCDictionary*>(board->objectForKey("albumPlayers"))) {
    TKGameSession* shared = TKGameObjectManager::shared()->getSession();
    shared->_addPlayers(players, shared->albumPlayerList);
  }
  auto* msgs = dynamic_cast<CCDictionary*>(board->objectForKey("msgs"));
  if (msgs == nullptr) {
    return;
  }
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(msgs, element) { msgArray->addObject(element->getObject()); }
}

// A local message carries id "-1" until updatePlayerMessage gives it the server's id. The "p" key
// is set only for private messages.
void TKGameSession::addPlayerMessage(const std::string& text, bool isPrivate) {
  if (msgArray == nullptr) {
    return;
  }
  CCDictionary* message = CCDictionary::create();
  message->setObject(CCString::create(text), "m");
  message->setObject(CCString::create("-1"), "id");
  message->setObject(CCString::createWithFormat("%d", CommUtil::getCurrentTime()), "t");
  if (isPrivate) {
    message->setObject(CCString::create("1"), "p");
  }
  msgArray->addObject(message);
}

void TKGameSession::updatePlayerMessage(CCDictionary* confirmation) {
  if (confirmation == nullptr || msgArray == nullptr) {
    return;
  }
  // A confirmation without an id changes nothing.
  CCObject* id = confirmation->objectForKey("id");
  if (id == nullptr) {
    return;
  }
  // The first record of that text still waiting for its id: an older
  // message of the same text keeps its own.
  const std::string text = confirmation->valueForKey("m")->getCString();
  for (unsigned int i = 0; i < msgArray->count(); ++i) {
    auto* message = dynamic_cast<CCDictionary*>(msgArray->objectAtIndex(i));
    if (message != nullptr && text == message->valueForKey("m")->getCString() &&
        std::string(message->valueForKey("id")->getCString()) == "-1") {
      message->setObject(id, "id");
      return;
    }
  }
}

// Walks backward so removals do not skip entries, and removes every message with the id. Passing
// -1 therefore drops all messages still waiting for confirmation.
void TKGameSession::removePlayerMessage(int id) {
  if (msgArray == nullptr) {
    return;
  }
  for (unsigned int i = msgArray->count(); i > 0; --i) {
    auto* message = dynamic_cast<CCDictionary*>(msgArray->objectAtIndex(i - 1));
    if (message != nullptr && message->valueForKey("id")->intValue() == id) {
      msgArray->removeObjectAtIndex(i - 1, true);
    }
  }
}

void TKGameSession::clearMsg() {
  if (msgArray != nullptr) {
    msgArray->removeAllObjects();
  }
}

void TKGameSession::updatePicture(int pictureId) {
  // Every stored picture gets the same update call with the id.
  for (unsigned int i = 0; i < pictureInfo->count(); ++i) {
    if (auto* picture = dynamic_cast<TKUserPicture*>(pictureInfo->objectAtIndex(i))) {
      picture->update(pictureId);
    }
  }
}

// ---------------------------------------------------------------------------
// Profile values of the farm on screen.

CCDictionary* TKGameSession::getImageList() { return profileTarget()->getImageList(); }
// Each of these reads from profileTarget, so it returns the visited friend's values while
// visiting.
CCDictionary* TKGameSession::getDeleteList() { return profileTarget()->getDeleteList(); }
std::string TKGameSession::getHeadImgUrl(int size) { return profileTarget()->getHeadImgUrl(size); }
int TKGameSession::getIconIndex() { return profileTarget()->getIconIndex(); }

// While visiting, the index is set on the neighbour and also on the own player. Otherwise only the
// own player's index is set.
void TKGameSession::setIconIndex(int index) {
  TKGameController* controller = TKGameController::shared();
  if (controller->isVisitFriendHome() && controller->getNeighbor() != nullptr) {
    controller->getNeighbor()->setIconIndex(index);
  }
  activePlayer()->setIconIndex(index);
}

std::string TKGameSession::getUserName() {
  TKPlayer* target = profileTarget();
  // An empty name or the literal text "null" falls back to the player's gameuid in decimal.
  if (target->displayName.empty() || target->displayName == "null") {
    return CommUtil::int2String(target->gameuid);
  }
  return target->displayName;
}

int TKGameSession::getUserExp() { return profileTarget()->exp; }
int TKGameSession::getUserLevel() { return profileTarget()->level; }
int TKGameSession::getUserGameUid() { return profileTarget()->gameuid; }
int TKGameSession::getUserSex() { return profileTarget()->sex; }

}  // namespace TillKeep
