/*
 * Creates and releases the session's containers and owned values, and holds the plain setters, the
 * guide checks, the sent-gift lookup and the recharge package offer. The three field lists drive
 * both ends of the lifetime: init gives every field of the first two lists a new empty container
 * and creates the three feature objects, and the destructor releases every field of all three
 * lists, so a field added to a list is created and released in step. Each setter goes through
 * assignRetained, and every recharge package method reads the offer only through
 * rechargePkgOnOwnFarm.
 */
#include "Model/TKGameSession.h"
#include "Model/TKModelContext.h"
#include "Util/AssignRetained.h"

#include <algorithm>

#include "Controller/TKGameController.h"
#include "Model/DAO/TKUserSignIn.h"
#include "Model/Vip/TKGameVip.h"
#include "Util/CommUtil.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "View/Dlg/rechargeActive/TKRecAcGame.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// Every created container: made empty by init and never null afterwards.
#define TK_SESSION_CREATED_ARRAYS(X)                                                               \
  X(lifeFriendList)                                                                                \
  X(gameFriendList)                                                                                \
  X(gcFriendList)                                                                                  \
  X(fbFriendList)                                                                                  \
  X(allFriendList) X(needHelpFriendList) X(followerList) X(friendApplyList) X(recommendFriendList) \
      X(userAchievementList) X(rechargeCashList) X(rechargeCoinList) X(cropTotalQueue)             \
          X(materialTotalQueue) X(unlockItemList) X(unlockItemsInshop) X(expressPriceList)         \
              X(pictureInfo) X(growthFundList) X(sendGiftArr) X(merchantList) X(merchantTaskList)  \
                  X(albumPlayerList) X(friend5List) X(snsFriendList) X(nearPlayerList)             \
                      X(followerList2) X(tradelist) X(friendTradelist) X(trainOrderlist)           \
                          X(friendTrainOrderlist) X(msgArray) X(orderList) X(npcOrderList)

// init fills these with new empty dictionaries, as it does the arrays above; a name listed here
// must be a CCDictionary* field because TK_NEW_DICT assigns a CCDictionary to it.
#define TK_SESSION_CREATED_DICTS(X) \
  X(signInAwardImages) X(deReward) X(npcBuyState) X(channalFriendDict)

// Owned values that stay null until their data arrives.
#define TK_SESSION_OWNED(X)                                                                      \
  X(payActivityData)                                                                             \
  X(shopItemLimit)                                                                               \
  X(cropPackage)                                                                                 \
  X(materialPackage)                                                                             \
  X(ticketPackage) X(fishPackage) X(packageBuyItems) X(lotteryData) X(chestData) X(peddlersData) \
      X(giftMsgList) X(conGiftData) X(treeRate) X(thanksLetterData) X(thanksLetterDataCount)     \
          X(giftCardReward) X(fpictureInfo) X(godReward) X(userSigninData) X(merchantItemConfig) \
              X(saleItems) X(friInfoDic) X(rechargePkgData) X(vip) X(jigsaw) X(rechargeActivity)

}  // namespace

// Releases through the same three lists init uses; CC_SAFE_RELEASE_NULL passes over a null field,
// so owned values whose data never arrived need no check.
TKGameSession::~TKGameSession() {
#define TK_RELEASE(f) CC_SAFE_RELEASE_NULL(f);
  TK_SESSION_CREATED_ARRAYS(TK_RELEASE)
  TK_SESSION_CREATED_DICTS(TK_RELEASE)
  TK_SESSION_OWNED(TK_RELEASE)
#undef TK_RELEASE
}

bool TKGameSession::init() {
// init is the only place these containers are created, so code may treat the listed fields as
// non-null only after init has run.
#define TK_NEW_ARRAY(f) assignRetained(f, CCArray::create());
#define TK_NEW_DICT(f) assignRetained(f, CCDictionary::create());
  TK_SESSION_CREATED_ARRAYS(TK_NEW_ARRAY)
  TK_SESSION_CREATED_DICTS(TK_NEW_DICT)
#undef TK_NEW_ARRAY
#undef TK_NEW_DICT
  assignRetained(vip, TKGameVip::create());
  // vip, jigsaw and rechargeActivity also appear in the owned list, so the destructor releases
  // these three as well.
  assignRetained(jigsaw, TKGameJigsaw::create());
  assignRetained(rechargeActivity, TKRecAcGame::create());
  // -1 marks these as not yet known; initFriendList later sets fbFriendCount from the reply (0
  // when the reply has no list) and rawFbFriendsCnt only when the reply carries that key.
  rawFbFriendsCnt = -1;
  fbFriendCount = -1;
  merchantBuffId = -1;
  return true;
}

void TKGameSession::setLotteryData(CCDictionary* value) { assignRetained(lotteryData, value); }
void TKGameSession::setChestData(CCDictionary* value) { assignRetained(chestData, value); }
void TKGameSession::setPeddlersData(CCDictionary* value) { assignRetained(peddlersData, value); }
void TKGameSession::setGiftMsgList(CCDictionary* value) { assignRetained(giftMsgList, value); }
void TKGameSession::setconGiftData(CCDictionary* value) { assignRetained(conGiftData, value); }
void TKGameSession::settreeRate(CCObject* value) { assignRetained(treeRate, value); }
void TKGameSession::setThanksLetterData(CCDictionary* value) {
  assignRetained(thanksLetterData, value);
}
void TKGameSession::setThanksLetterDataCount(CCDictionary* value) {
  assignRetained(thanksLetterDataCount, value);
}
void TKGameSession::setGiftCardReward(CCDictionary* value) {
  assignRetained(giftCardReward, value);
}
void TKGameSession::setFpictureInfo(CCArray* value) { assignRetained(fpictureInfo, value); }
void TKGameSession::setgodReward(CCDictionary* value) { assignRetained(godReward, value); }
void TKGameSession::setUserSigninData(TKUserSignIn* value) {
  assignRetained(userSigninData, value);
}
void TKGameSession::setsendGiftArr(CCArray* value) { assignRetained(sendGiftArr, value); }

bool TKGameSession::isUserGuideStarted() {
  // newbieGuidePending1 counts here and in isNewbieGuideStarted, so one pending flag can make both
  // checks true.
  return userGuidePending1 != 0 || newbieGuidePending1 != 0 || userGuidePending2 != 0 ||
         userGuidePending3 != 0;
}

bool TKGameSession::isNewbieGuideStarted() {
  return useGuide1 != 0 || newbieGuidePending1 != 0 || newbieGuidePending2 != 0 ||
         isWindMillGuide != 0 || isDonkeyGuide != 0;
}

bool TKGameSession::isSendGiftItem(int itemId) {
  CCArray* sent = getsendGiftArr();
  if (sent == nullptr) {
    return false;
  }
  // Entries are compared as text, so item 42 matches only the string "42"; a null entry ends the
  // search and entries that are not strings are skipped.
  const std::string id = std::to_string(itemId);
  for (unsigned int i = 0; i < sent->count(); ++i) {
    CCObject* entry = sent->objectAtIndex(i);
    if (entry == nullptr) {
      break;
    }
    auto* text = dynamic_cast<CCString*>(entry);
    if (text != nullptr && id == text->getCString()) {
      return true;
    }
  }
  return false;
}

CCDictionary* TKGameSession::rechargePkgOnOwnFarm() {
  if (modelcontext::isVisiting()) {
    return nullptr;
  }
  return rechargePkgData;
}

bool TKGameSession::isRechargePkgVisible() {
  CCDictionary* data = rechargePkgOnOwnFarm();
  if (data == nullptr) {
    return false;
  }
  int now = CommUtil::getCurrentTime();
  // Both ends are inclusive: with starttime 100 and endtime 200 the offer shows at now 100 and at
  // now 200, but not at 201.
  return data->valueForKey("starttime")->intValue() <= now &&
         now <= data->valueForKey("endtime")->intValue();
}

int TKGameSession::GetRechargePkgRemTime() {
  CCDictionary* data = rechargePkgOnOwnFarm();
  return data == nullptr ? 0 : data->valueForKey("endtime")->intValue();
}

int TKGameSession::getRechargePkgRewardCount() {
  CCDictionary* data = rechargePkgOnOwnFarm();
  return data == nullptr ? 0 : data->valueForKey("can")->intValue();
}

void TKGameSession::getRechargePkgReward() {
  CCDictionary* data = rechargePkgOnOwnFarm();
  if (data == nullptr) {
    return;
  }
  // max with 1 keeps the count from going negative: can 3 becomes 2 and can 0 stays 0. The count
  // is stored back as a string under "can", which getRechargePkgRewardCount reads on its next
  // call.
  int left = std::max(data->valueForKey("can")->intValue(), 1) - 1;
  data->setObject(CCString::createWithFormat("%d", left), "can");
}

}  // namespace TillKeep
