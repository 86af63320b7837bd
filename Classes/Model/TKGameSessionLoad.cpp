// Filling the session from the login answer's user dictionary and from the
// load-game answer, in the order the game controller relies on.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/TKAllfriendSeleManager.h"
#include "Controller/TKCharmRankController.h"
#include "Controller/TKCircusManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGiftController.h"
#include "Controller/TKGlobalActivityController.h"
#include "Controller/TKMonkeyManager.h"
#include "Controller/TKTreasureController.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Model/DAO/TKUserAchievement.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/DAO/TKUserPicture.h"
#include "Model/DAO/TKUserSignIn.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelContext.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Support/TKLocalNotification.h"
#include "Util/AssignRetained.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "View/Dlg/Jigsaw/mod/TKGameJigsaw.h"
#include "View/Dlg/rechargeActive/TKRecAcGame.h"

namespace TillKeep {

using modelcontext::activePlayer;
using modelcontext::dictAt;

using engine2d::CCArray;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// The spacing values are in seconds: the first inactive reminder comes four days (345600 s) after
// the push delay, and each later one comes two days (172800 s) after the one before it.
const int kDaySeconds = 86400;
const int kMaxRepeats = 30;
const int kInactiveReminders = 10;
const int kFirstInactiveDelay = 4 * kDaySeconds;
const int kInactiveSpacing = 2 * kDaySeconds;
// The train leaves 14 hours after its start.
const int kTrainSeconds = 14 * 3600;
// Players from this level on never run the newbie tutorial.
const int kTutorialEndLevel = 6;

// Returns null both when the key is missing and when its value is not a string, so callers cannot
// tell the two cases apart.
CCString* textAt(CCDictionary* dict, const char* key) {
  return dynamic_cast<CCString*>(dict->objectForKey(key));
}

// Only checks that the key is present; the value may be of any type, so a later dictAt on the same
// key can still return null.
bool has(CCDictionary* dict, const char* key) { return dict->objectForKey(key) != nullptr; }

// A delay plus whole days, kept in int range.
int laterBy(int delay, long long seconds) {
  // The sum is done in 64 bits before clamping. For example, delay 100 plus 29 days (2505600 s)
  // gives 2505700, well inside int range.
  return CommUtil::clampToInt(static_cast<long long>(delay) + seconds);
}

// Schedules a reminder `delay` seconds from now. A delay from the server
// that would put the reminder past the end of the 32-bit clock is dropped:
// no reminder can be due then, and the time could not be written.
void remind(const std::string& text, int delay, const std::string& key) {
  // For example, if now is 2147400000 and the delay is 100000, the sum is past 2147483647, so the
  // reminder is not sent.
  if (static_cast<long long>(CommUtil::getCurrentTime()) + delay > 2147483647LL) {
    return;
  }
  TKLocalNotification::shared()->send(text, delay, key);
}

// Copies every entry of `from` (when a dictionary) into `to`.
void copyEntries(CCObject* from, CCDictionary* to) {
  // A missing key or a value that is not a dictionary leaves `to` untouched. Copying only adds or
  // overwrites keys, so entries of `to` that are absent from `from` stay in place.
  auto* dict = dynamic_cast<CCDictionary*>(from);
  if (dict == nullptr || to == nullptr) {
    return;
  }
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(dict, element) { to->setObject(element->getObject(), element->getStrKey()); }
}

}  // namespace

// ---------------------------------------------------------------------------
// Login.

void TKGameSession::setLoginData(CCDictionary* login) {
  if (login == nullptr) {
    return;
  }
  // These fields are read without a presence check, unlike the guarded keys further down.
  isNew = login->valueForKey("isnew")->intValue();
  openparams = login->valueForKey("openparams")->getCString();
  CCDictionary* payActivity = dictAt(login, "payActivityData");
  // Stored even when null, so a login without payActivityData clears the previous value. Only a
  // present dictionary is handed to the recharge activity.
  assignRetained(payActivityData, payActivity);
  if (payActivity != nullptr) {
    rechargeActivity->setData(payActivity);
  }
  if (has(login, "PayPackageActivityData")) {
    // Unlike payActivityData, a missing key keeps the earlier package data.
    assignRetained(rechargePkgData, dictAt(login, "PayPackageActivityData"));
  }
  seedMaterial = login->valueForKey("seedMaterial")->getCString();
  freightMaterial = login->valueForKey("freightMaterial")->getCString();
  assignRetained(shopItemLimit, dictAt(login, "shopItemLimit"));
  TKGlobalActivityController::shared()->initData();
  setgodReward(dictAt(login, "godReward"));
  // The daily gift counter is zeroed when the player's last login is not on today's date.
  if (!CommUtil::isInSameDay(activePlayer()->lastLoginTime)) {
    TKStaticData::shared()->setInt("send_gift_times", 0);
  }
  // Any non-zero isnew value turns the feed guide on. A zero value leaves the stored flag as it
  // was.
  if (isNew != 0) {
    TKStaticData::shared()->setFeedGuide(true);
  }

  CCDictionary* push = dictAt(login, "pushnotify");
  // Without pushnotify no reminders are scheduled, and the final send-count reset is skipped as
  // well.
  if (push == nullptr) {
    return;
  }
  TKLocalNotification* notes = TKLocalNotification::shared();
  int delay = push->valueForKey("time")->intValue();
  const std::string message = push->valueForKey("message")->getCString();
  int repeat = push->valueForKey("repeat")->intValue();
  // The first reminder always goes out under the plain key "notifyMsg". Repeats and inactive
  // reminders are only added when repeat is above 1.
  remind(message, delay, "notifyMsg");
  notes->resetNotifySendCount();
  if (repeat > 1) {
    // The repeat value is capped at 30 reminders in all. For example, repeat 5 gives "notifyMsg"
    // at delay, then "notifyMsg1" to "notifyMsg4" at delay plus 1 to 4 days.
    repeat = std::min(repeat, kMaxRepeats);
    for (int i = 1; i < repeat; ++i) {
      remind(message, laterBy(delay, static_cast<long long>(kDaySeconds) * i),
             "notifyMsg" + CommUtil::int2String(i));
      notes->resetNotifySendCount();
    }
    const std::string inactive = push->valueForKey("message_inactive")->getCString();
    // Each inactive reminder has a key of its own ("message_inactive0" to
    // "message_inactive9") and its own pass through the per-burst limit: a
    // reminder replaces a waiting one of the same key, so under one shared
    // key only the last would be left.
    for (int j = 0; j < kInactiveReminders; ++j) {
      // For j = 9 the time is delay + 4 days + 18 days, that is delay + 1900800 s. Past the int
      // limit it is clamped, and then remind drops it.
      remind(inactive,
             laterBy(delay, kFirstInactiveDelay + static_cast<long long>(kInactiveSpacing) * j),
             "message_inactive" + CommUtil::int2String(j));
      notes->resetNotifySendCount();
    }
  }
  // Reset once more after the last send, so the count starts from zero after login.
  notes->resetNotifySendCount();
}

// ---------------------------------------------------------------------------
// Load game.

void TKGameSession::setLoadGameData(CCDictionary* load) {
  if (load == nullptr) {
    return;
  }
  TKGameController* controller = TKGameController::shared();
  TKPlayer* player = activePlayer();

  // Absent keys leave the earlier guide strings in place, so a reload without guideInfo keeps the
  // old value.
  if (CCString* text = textAt(load, "guideInfo")) guideInfo = text->getCString();
  if (CCString* text = textAt(load, "guideInfo1")) guideInfo1 = text->getCString();
  if (has(load, "useGuide1")) {
    useGuide1 = load->valueForKey("useGuide1")->intValue();
    // For example, a level 7 player with useGuide1 = 1 ends up with 0.
    if (player->level >= kTutorialEndLevel) {
      useGuide1 = 0;
    }
  }
  // Any pending guideInfo turns the second guide off, even when the answer has no useGuide1 key.
  if (!guideInfo.empty()) {
    useGuide1 = 0;
  }
  if (has(load, "paylevel")) paylevel = load->valueForKey("paylevel")->intValue();
  if (has(load, "express")) assignRetained(peddlersData, dictAt(load, "express"));

  // Lists filled by appending start empty, so that a reload does not list
  // the server's entries twice.
  expressPriceList->removeAllObjects();
  // Only string values are copied, each into a new CCString. Entries of any other type are
  // skipped. The list order follows the dictionary's iteration order.
  if (CCDictionary* prices = dictAt(load, "expressPrice")) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(prices, element) {
      if (auto* price = dynamic_cast<CCString*>(element->getObject())) {
        expressPriceList->addObject(CCString::create(price->getCString()));
      }
    }
  }

  // openparams comes from setLoginData, so login must be applied first for this request to be
  // sent. The answer arrives later through merchantsCallBack, which rebuilds the merchant lists.
  if (openparams.find("DailyMission") != std::string::npos) {
    if (TKNetCommand* command = TKNetCommand::create()) {
      command->setCommand("DailyMission");
      command->add("action", "getUserActivityData");
      command->setSuccessCallback(engine2d::CCCallFuncO::create(
          this, callfuncO_selector(TKGameSession::merchantsCallBack), nullptr));
      command->doSend();
    }
  }

  initTrainOrderList(dictAt(load, "trainOrderlist"));
  if (has(load, "trainOrderReward") && has(load, "trainOrderStart")) {
    trainOrderReward = load->valueForKey("trainOrderReward")->getCString();
    trainOrderStart = load->valueForKey("trainOrderStart")->intValue();
    // Visiting a friend's home schedules no train reminder.
    if (!controller->isVisitFriendHome()) {
      // For example, a train started 10 hours ago leaves 4 hours, which is 14400 s, until it goes.
      // Zero or negative means it has already left, and no reminder is set.
      long long remaining =
          static_cast<long long>(trainOrderStart) + kTrainSeconds - CommUtil::getCurrentTime();
      if (remaining > 0) {
        remind(TKLocalization::sharedLocalization()->getRawText("trainIsGoing"),
               CommUtil::clampToInt(remaining), "trainIsGoing");
      }
    }
  }
  TKMonkeyManager::shared()->setMonkeyInfo(dictAt(load, "monkey"));
  // Kept as whatever object the server sent, dictionary or not.
  if (has(load, "treeRate")) assignRetained(treeRate, load->objectForKey("treeRate"));

  if (CCDictionary* giftCard = dictAt(load, "giftCardInfo")) {
    assignRetained(thanksLetterData, dictAt(giftCard, "giftInfo"));
    assignRetained(thanksLetterDataCount, dictAt(giftCard, "getInfo"));
    assignRetained(giftCardReward, dictAt(giftCard, "gift"));
    // The gift-card, gear-album, gifts and conGift sources all append their album players to the
    // same albumPlayerList.
    _addPlayers(dictAt(giftCard, "albumPlayers"), albumPlayerList);
  }
  if (has(load, "gearData")) {
    // gearAlbum is read only when gearData is present.
    _addPlayers(dictAt(load, "gearAlbum"), albumPlayerList);
    TKAllfriendSeleManager::shared()->initData(dictAt(load, "gearData"));
  }
  if (has(load, "gearCnt")) gearCnt = load->valueForKey("gearCnt")->intValue();
  if (CCDictionary* circus = dictAt(load, "circusData")) {
    TKCircusManager::shared()->setData(circus);
    TKTreasureController::share()->parseBoxDetailData(circus);
  }
  if (CCDictionary* stalls = dictAt(load, "tradelist")) {
    // The cooldown start and point time are stored before initTradeList runs.
    if (has(stalls, "ad_cdstart")) adCdStart = stalls->valueForKey("ad_cdstart")->intValue();
    if (has(stalls, "point_time")) pointTime = stalls->valueForKey("point_time")->intValue();
    initTradeList(stalls);
  }
  if (CCDictionary* gifts = dictAt(load, "gifts")) {
    assignRetained(giftMsgList, gifts);
    // The retained session copy, not the raw answer entry, is handed to the gift controller.
    TKGiftController::shared()->initData(giftMsgList);
    _addPlayers(dictAt(gifts, "albumPlayers"), albumPlayerList);
  }
  if (CCDictionary* conGift = dictAt(load, "conGift")) {
    assignRetained(conGiftData, conGift);
    TKGiftController::shared()->initConGiftData(conGiftData);
    _addPlayers(dictAt(conGift, "albumPlayers"), albumPlayerList);
  }
  if (has(load, "saleItems")) assignRetained(saleItems, dictAt(load, "saleItems"));
  // A merge: buy states that are missing from this answer keep their old values.
  copyEntries(load->objectForKey("npcBuyState"), npcBuyState);
  initOrderList(dictAt(load, "orderlist"));

  // A fresh array is built on each load and replaces npcOrderList. A non-dictionary entry still
  // yields an order, built from null data.
  CCArray* npcOrders = CCArray::create();
  if (CCDictionary* orders = dictAt(load, "npcOrderlist")) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(orders, element) {
      TKUserOrder* order = TKUserOrder::create();
      order->setData(dynamic_cast<CCDictionary*>(element->getObject()));
      npcOrders->addObject(order);
    }
  }
  assignRetained(npcOrderList, npcOrders);

  if (CCDictionary* signIn = dictAt(load, "SignInActivity")) {
    TKUserSignIn* record = TKUserSignIn::create();
    record->setData(signIn);
    setUserSigninData(record);
    if (auto* awards = dynamic_cast<CCDictionary*>(record->awardDef)) {
      long index = 0;
      CCDictElement* element = nullptr;
      CCDICT_FOREACH(awards, element) {
        auto* text = dynamic_cast<CCString*>(element->getObject());
        std::string image = text == nullptr ? std::string() : text->getCString();
        CCDictionary* entry = CCDictionary::create();
        // Keeps the part before the first colon. For example, "1203:5" gives imageid "1203"; a
        // value without a colon is kept whole.
        entry->setObject(CCString::create(image.substr(0, image.find(':'))), "imageid");
        // Indices run from 0 in iteration order. Because the dictionary is not cleared first, a
        // shorter award list leaves the higher indices from earlier loads.
        signInAwardImages->setObject(entry, index++);
      }
    }
  }
  // Defaults to 1 when the key is absent.
  payback = has(load, "payback") ? load->valueForKey("payback")->intValue() : 1;
  if (has(load, "PackageBuy")) {
    CCDictionary* bought = dictAt(load, "PackageBuy");
    // If PackageBuy is not a dictionary, packageBuyItems is reset to null.
    assignRetained(packageBuyItems, bought == nullptr ? nullptr : dictAt(bought, "item"));
  }
  int offerWall = load->valueForKey("TapjoyOfferWall")->intValue();
  // A zero or negative value keeps the player's earlier offer-wall value. A device without
  // offer-wall support forces it to 0 in every case.
  if (offerWall > 0) {
    player->offerWall = offerWall;
  }
  if (!engine2d::extension::TKDevice::supportOfferwall()) {
    player->offerWall = 0;
  }

  if (CCDictionary* fund = dictAt(load, "GFActivity")) {
    growthFundList->removeAllObjects();
    if (CCDictionary* conf = dictAt(fund, "conf")) {
      int index = 0;
      CCDictElement* element = nullptr;
      // Each key is a level and each value is "itemId:count". For example, key "10" with value
      // "501:3" gives index "0", level "10", itemCount "3" and itemId "501". Without a colon,
      // itemCount is empty and itemId is the whole value.
      CCDICT_FOREACH(conf, element) {
        auto* text = dynamic_cast<CCString*>(element->getObject());
        std::string entry = text == nullptr ? std::string() : text->getCString();
        std::size_t colon = entry.find(':');
        CCDictionary* level = CCDictionary::create();
        // The index counts iteration order, not ascending level.
        level->setObject(CCString::createWithFormat("%d", index++), "index");
        level->setObject(CCString::createWithFormat("%d", CommUtil::toInt(element->getStrKey())),
                         "level");
        level->setObject(
            CCString::create(colon == std::string::npos ? std::string() : entry.substr(colon + 1)),
            "itemCount");
        level->setObject(CCString::create(entry.substr(0, colon)), "itemId");
        growthFundList->addObject(level);
      }
    }
    growthFundBuyLevel = fund->valueForKey("buylv")->intValue();
    growthFundGet = fund->valueForKey("get")->getCString();
    growthFundClose = fund->valueForKey("close")->intValue();
  }
  if (CCDictionary* sevenDay = dictAt(load, "LoginSevenDayActivity")) {
    sevenDayLastDay = sevenDay->valueForKey("lastday")->intValue();
    sevenDayToday = sevenDay->valueForKey("today")->intValue();
    sevenDayGet = sevenDay->valueForKey("get")->intValue();
  }
  if (CCDictionary* charmRank = dictAt(load, "CharmRank")) {
    // Set to 1 when CharmRank is present and never cleared here, so a later answer without it
    // leaves the rank open.
    charmRankOpen = 1;
    TKCharmRankController::shared()->initRewardConfigData(charmRank);
    TKCharmRankController::shared()->getUserRankData();
  }

  userAchievementList->removeAllObjects();
  if (CCDictionary* achievements = dictAt(load, "achievementlist")) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(achievements, element) {
      TKUserAchievement* record = TKUserAchievement::create();
      record->setData(dynamic_cast<CCDictionary*>(element->getObject()));
      userAchievementList->addObject(record);
    }
  }
  pictureInfo->removeAllObjects();
  if (CCDictionary* pages = dictAt(load, "collectionInfo")) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(pages, element) {
      TKUserPicture* page = TKUserPicture::create();
      page->setData(dynamic_cast<CCDictionary*>(element->getObject()));
      pictureInfo->addObject(page);
    }
  }
  rechargeCashList->removeAllObjects();
  rechargeCoinList->removeAllObjects();
  // Both lists are emptied just above, because _initRechargeData fills them by appending.
  _initRechargeData(rechargeCashList, dictAt(load, "rechargeCash"));
  _initRechargeData(rechargeCoinList, dictAt(load, "rechargeCoin"));

  // The package: every dictionary starts empty, then each item goes where
  // its row's data type says.
  for (CCDictionary** package : {&cropPackage, &materialPackage, &ticketPackage, &fishPackage}) {
    if (*package == nullptr) {
      assignRetained(*package, CCDictionary::create());
    } else {
      (*package)->removeAllObjects();
    }
  }
  CCDictionary* items =
      dictAt(load, "package") == nullptr ? nullptr : dictAt(dictAt(load, "package"), "item");
  if (items != nullptr) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(items, element) {
      auto* entry = dynamic_cast<CCDictionary*>(element->getObject());
      if (entry == nullptr) {
        break;
      }
      const std::string id = entry->valueForKey("id")->getCString();
      TKItemDefault* row = TKModelRows::item(id);
      // Items with no table row or an empty id are not filed anywhere.
      if (row == nullptr || id.empty()) {
        continue;
      }
      CCDictionary* target = nullptr;
      const std::string& dataType = row->data_type;
      if (dataType == "material") {
        target = materialPackage;
      } else if (dataType == "seed" || dataType == "fruit") {
        target = cropPackage;
      } else if (dataType == "ticket" || dataType == "gear" || dataType == "currency") {
        // Suns (a currency held in the package) stay out of the barns' counts.
        target = ticketPackage;
      } else if (row->type == "fish") {
        target = fishPackage;
      }
      if (target != nullptr) {
        // The count string object from the answer is stored as is. A later entry with the same id
        // overwrites an earlier one.
        target->setObject(const_cast<CCString*>(entry->valueForKey("count")), id);
      }
    }
  }

  unlockItemList->removeAllObjects();
  if (CCDictionary* unlocked = dictAt(load, "unlock_item_list")) {
    unsigned int n = unlocked->count();
    // Keys are read as "0" to "n-1". For example, keys "0" and "2" give n = 2, so "1" is missing
    // and skipped, and "2" is never read.
    for (unsigned int i = 0; i < n; ++i) {
      CCDictionary* entry = dictAt(unlocked, CommUtil::int2String(static_cast<int>(i)).c_str());
      auto* itemId = entry == nullptr ? nullptr : textAt(entry, "itemid");
      if (itemId != nullptr) {
        unlockItemList->addObject(itemId);
      }
    }
  }
  // Merged the same way as npcBuyState.
  copyEntries(load->objectForKey("deReward"), deReward);
  if (CCDictionary* lottery = dictAt(load, "lotteryData")) {
    CCArray* wheels = CCArray::create();
    if (CCDictionary* wheelDict = dictAt(lottery, "wheels")) {
      unsigned int n = wheelDict->count();
      for (unsigned int i = 0; i < n; ++i) {
        if (CCObject* wheel = wheelDict->objectForKey(CommUtil::int2String(static_cast<int>(i)))) {
          wheels->addObject(wheel);
        }
      }
    }
    // The wheels are added to the server's own dictionary as an array ordered by key "0", "1" and
    // so on, before the dictionary is stored.
    lottery->setObject(wheels, "wheelsArr");
    setLotteryData(lottery);
  }
  if (CCDictionary* box = dictAt(load, "boxData")) setChestData(box);
  CCDictionary* vipCard = dictAt(load, "vip_card");
  CCDictionary* vipConfig = dictAt(load, "vip_cfg");
  // VIP data is applied only when both the card and the config are present.
  if (vipCard != nullptr && vipConfig != nullptr) {
    vip->setData(vipCard, vipConfig);
  }
  if (CCDictionary* jigsawData = dictAt(load, "JigsawPuzzle")) jigsaw->setData(jigsawData);
}

}  // namespace TillKeep
