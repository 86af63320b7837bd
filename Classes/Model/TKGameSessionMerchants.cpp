// Merchant missions: the merchants of the "DailyMission" answer, the three
// tasks of the current merchant, the events that advance them and the
// merchant dialog shown when a task is complete.

#include <cstdlib>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/AssignRetained.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKMissionDefault.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Merchants/TKMerchantsUI.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// At most the first three merchants are considered, each with at most three tasks, and merchants
// unlock at player level 6.
const int kMerchantsShown = 3;
const int kTasksPerMerchant = 3;
const int kMerchantLevel = 6;
// Completed in the login-event dialog, which opens the merchant dialog itself.
const char* const kLoginEventMission = "800002";

TKMissionDefault* missionRow(const std::string& id) {
  return dynamic_cast<TKMissionDefault*>(TKDatabaseDefault::shared()->objectForKey(id));
}

// Events that count but never open the dialog from here.
bool isSilentMission(int missionId) {
  return missionId == 810001 || missionId == 810003 || missionId == 810004 || missionId == 810005;
}

// Only string values are copied. A missing or non-string key stays absent from `to`.
void copyText(CCDictionary* from, CCDictionary* to, const char* key) {
  if (auto* text = dynamic_cast<CCString*>(from->objectForKey(key))) {
    to->setObject(text, key);
  }
}

}  // namespace

void TKGameSession::merchantsCallBack(CCObject* result) {
  // A result of another type, or one without data, leaves the merchant lists untouched.
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  if (netResult != nullptr && netResult->getResultData() != nullptr) {
    onloadDataMerchants(netResult->getResultData());
  }
}

void TKGameSession::onloadDataMerchants(CCDictionary* data) {
  // Emptied first so the list holds only this answer's merchants, in the dictionary's iteration
  // order.
  merchantList->removeAllObjects();
  if (data != nullptr) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(data, element) {
      auto* value = dynamic_cast<CCDictionary*>(element->getObject());
      if (value == nullptr) {
        continue;
      }
      const std::string key = element->getStrKey();
      if (key == "itemconfig") {
        // The item config entry is stored apart and does not become a merchant.
        assignRetained(merchantItemConfig, value);
        continue;
      }
      CCDictionary* merchant = CCDictionary::create();
      copyText(value, merchant, "refreshtime");
      copyText(value, merchant, "str_a");
      copyText(value, merchant, "buffexpiretime");
      copyText(value, merchant, "buffid");
      if (auto* finish = dynamic_cast<CCString*>(value->objectForKey("finishtimes"))) {
        // Overwritten for each merchant that has a finish count, so it holds the last one seen in
        // iteration order.
        merchantFinishTimes = finish->intValue();
        merchant->setObject(CCString::createWithFormat("%d", merchantFinishTimes), "finishtimes");
      }
      // Only the merchant under key "20" sets the session's buff id and expiry.
      if (key == "20") {
        if (auto* buff = dynamic_cast<CCString*>(value->objectForKey("buffid"))) {
          merchantBuffId = buff->intValue();
        }
        if (auto* expire = dynamic_cast<CCString*>(value->objectForKey("buffexpiretime"))) {
          merchantBuffExpireTime = expire->intValue();
        }
      }
      merchant->setObject(CCString::createWithFormat("%d", CommUtil::toInt(key)), "index");
      merchantList->addObject(merchant);
    }
  }
  onMerchantsRefreshTaks();
}

void TKGameSession::onMerchantsRefreshTaks() {
  merchantFinishedCount = 0;
  int chosen = -1;
  // Picks the first merchant whose finish count is below 1. Counts of exactly 1 add to
  // merchantFinishedCount, and the third merchant is chosen even when it is finished. For example,
  // counts 1, 1, 0 give 2 finished and choose index 2; counts 1, 0 give 1 and choose index 1.
  for (int i = 0; i < kMerchantsShown && i < static_cast<int>(merchantList->count()); ++i) {
    auto* merchant = dynamic_cast<CCDictionary*>(merchantList->objectAtIndex(i));
    int finish = merchant == nullptr ? 0 : merchant->valueForKey("finishtimes")->intValue();
    if (finish == 1) {
      ++merchantFinishedCount;
      if (i == kMerchantsShown - 1) {
        chosen = i;
        break;
      }
    } else if (finish < 1) {
      chosen = i;
      break;
    }
  }
  if (chosen < 0) {
    // With no merchant chosen, the earlier task list is kept as it was.
    return;
  }
  merchantIndex = chosen;
  auto* merchant = static_cast<CCDictionary*>(merchantList->objectAtIndex(chosen));
  CCArray* pieces = CCArray::create();
  // The "str_a" field holds comma-separated tasks of six colon fields each: mission id, progress,
  // refresh time, complete flag, reward id and reward count.
  CommUtil::strToCCArray(merchant->valueForKey("str_a")->getCString(), ",", pieces);
  merchantTaskList->removeAllObjects();
  int now = CommUtil::getCurrentTime();
  for (unsigned int t = 0; t < pieces->count() && t < kTasksPerMerchant; ++t) {
    std::vector<std::string> parts;
    CommUtil::splitStr(static_cast<CCString*>(pieces->objectAtIndex(t))->getCString(), ":", parts);
    // Tasks with fewer than six fields, or with no mission row, are skipped without using up one
    // of the three slots.
    if (parts.size() < 6) {
      continue;
    }
    TKMissionDefault* row = missionRow(parts[0]);
    if (row == nullptr) {
      continue;
    }
    long long left = static_cast<long long>(CommUtil::toInt(parts[2])) - now;
    CCDictionary* task = CCDictionary::create();
    task->setObject(CCString::create(parts[0]), "missionid");
    task->setObject(CCString::create(parts[1]), "detailCount");
    // A refresh time that has already passed is stored as "0".
    task->setObject(CCString::create(left < 1 ? std::string("0") : parts[2]), "refreshtime");
    task->setObject(CCString::create(parts[3]), "iscomplete");
    task->setObject(CCString::create(parts[4]), "rewardid");
    task->setObject(CCString::create(parts[5]), "rewardCount");
    task->setObject(CCString::create(row->condition), "goodsNameID");
    task->setObject(CCString::create(row->complete), "totalComplete");
    merchantTaskList->addObject(task);
  }
}

void TKGameSession::publicMerchants(int missionId) {
  // Progress stops once all three merchants are finished, when there are no tasks, or below level
  // 6.
  if (merchantFinishedCount > 2 || merchantTaskList->count() == 0 ||
      TKGameObjectManager::shared()->getActivePlayer()->level < kMerchantLevel) {
    return;
  }
  const bool silent = isSilentMission(missionId);
  for (unsigned int i = 0; i < merchantTaskList->count(); ++i) {
    auto* task = dynamic_cast<CCDictionary*>(merchantTaskList->objectAtIndex(i));
    if (task == nullptr) {
      continue;
    }
    int count = task->valueForKey("detailCount")->intValue();
    const std::string id = task->valueForKey("missionid")->getCString();
    if (CommUtil::toInt(id) == missionId) {
      // Every task with this mission id gets one more, clamped at the int limit. Silent missions
      // only count and never reach the dialog.
      count = CommUtil::clampToInt(static_cast<long long>(count) + 1);
      if (!silent) {
        // Read before the call: the dialog may mark the task complete.
        std::string complete = task->valueForKey("iscomplete")->getCString();
        doTaskMerchantsUI(id, count, complete);
      }
    }
    // Written back for every task, matched or not.
    task->setObject(CCString::createWithFormat("%d", count), "detailCount");
  }
}

bool TKGameSession::isTaskComplete(std::string missionId, int count, std::string isComplete) {
  TKMissionDefault* row = missionRow(missionId);
  // For example, a row with complete "10", count 10 and flag "0" is complete. A flag of "1" means
  // the task has already been done.
  return row != nullptr && count >= CommUtil::toInt(row->complete) && isComplete == "0";
}

void TKGameSession::doTaskMerchantsUI(std::string missionId, int count, std::string isComplete) {
  if (merchantFinishedCount > 2) {
    return;
  }
  TKMerchantsUI* dialog = TKMerchantsUI::shared();
  // An unfinished task, or a visit to a friend's home, only resets the dialog type and shows
  // nothing.
  if (!isTaskComplete(missionId, count, isComplete) ||
      TKGameController::shared()->isVisitFriendHome()) {
    dialog->setType(0);
    return;
  }
  for (unsigned int i = 0; i < merchantTaskList->count() && i < kTasksPerMerchant; ++i) {
    auto* task = dynamic_cast<CCDictionary*>(merchantTaskList->objectAtIndex(i));
    if (task != nullptr && missionId == task->valueForKey("missionid")->getCString()) {
      // Only the first matching task among the first three is marked done.
      task->setObject(CCString::create("1"), "iscomplete");
      dialog->setMissionidType(CommUtil::toInt(missionId));
      break;
    }
  }
  if (missionId == kLoginEventMission) {
    // For the login-event mission, the popup is left to the login-event dialog and only the flag
    // is set here.
    merchantsPopupDeferred = true;
  } else {
    dialog->setType(1);
    TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
  }
}

}  // namespace TillKeep
