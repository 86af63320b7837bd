// Reading the login and load-game answers: the keys the controller reads
// itself, and the order in which the rest goes to the session, the player
// and the feature managers.

#include <string>

#include "Controller/PetManger.h"
#include "Controller/TKFishController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGuardController.h"
#include "Controller/TKPayController.h"
#include "Controller/TKWinnowerController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/TKLocalNotification.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKLevelDefault.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Friend/FriendSelectUI.h"
#include "View/Dlg/Newspaper/Newspaper.h"

namespace TillKeep {

using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// One energy point comes back every 1800 s.
const int kSecondsPerEnergy = 1800;
// The reminder of a new or young player: one day later.
const int kReturnReminderDelay = 86400;
// Players at or below this level count as young. On their first load of their own farm, they get
// the one-day return reminder even when the session does not mark them as new.
const int kYoungPlayerLevel = 4;

// The value comes through dynamic_cast, so a value that is not a dictionary comes back as null,
// and callers test one pointer. `dict` itself must not be null.
CCDictionary* dictAt(CCDictionary* dict, const char* key) {
  return dynamic_cast<CCDictionary*>(dict->objectForKey(key));
}

const char* rawText(const char* key) {
  return TKLocalization::sharedLocalization()->getRawText(key);
}

}  // namespace

// `defaultValue` is returned only for a null record. For a non-null record, the result is whatever
// intValue() gives for the key's value, so a flag the server left out does not fall back to the
// default here.
int TKGameController::getFlagValue(CCDictionary* record, const std::string& key, int defaultValue) {
  if (record == nullptr) return defaultValue;
  return record->valueForKey(key)->intValue();
}

// Stores the auth code and game uid first, then fills the player and the session from the same
// dictionary. After that it schedules the energy reminder, applies the server's switches, logs the
// milestone and sends or defers the push token.
void TKGameController::parseLoginSuccessData(CCDictionary* login) {
  if (login != nullptr) {
    TKNetDefault::setIntValueForKey("authcode", login->valueForKey("authcode")->intValue());
    TKNetDefault::setStringValueForKey("gameuid", login->valueForKey("gameuid")->getCString());
    TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
    player->setData(login);
    TKGameObjectManager::shared()->getSession()->setLoginData(login);

    // The reminder fires once every visit point has come back. For example, with a level row
    // maximum of 10 and 3 points left, the delay is (10 - 3) * 1800 = 12600 s. Players with more
    // than 3 points, or already at the maximum, get none.
    const int energy = player->visitEnergy;
    if (energy <= 3) {
      // The level row is looked up by the player's level number. A missing row or one of another
      // type skips the reminder.
      auto* row =
          dynamic_cast<TKLevelDefault*>(TKDatabaseDefault::shared()->objectForKey(player->level));
      if (row != nullptr && energy < row->maxVisitEnergy) {
        TKLocalNotification::shared()->send(rawText("notifytip02"),
                                            (row->maxVisitEnergy - energy) * kSecondsPerEnergy,
                                            "notifytip02");
      }
    }
    // Each switch acts only when the server sends exactly 1. Other values leave the client's
    // current setting alone rather than turning the feature back off.
    if (getFlagValue(login, "useVornPay", 0) == 1) TKPayController::shared()->swithToVornPay();
    if (getFlagValue(login, "checkPackage", 0) == 1) {
      TKGameObjectManager::shared()->getSession()->checkPackage = 1;
    }
    // The limit is read twice. It is passed on only when it is at least 1, so 0 or a negative
    // value keeps FriendSelectUI's current limit.
    if (getFlagValue(login, "fbFriendsLimit", 0) >= 1) {
      FriendSelectUI::setFbFriendsLimit(getFlagValue(login, "fbFriendsLimit", 0));
    }
    if (getFlagValue(login, "useFreshConnection", 0) == 1) {
      TKHttpClient::getInstance()->setUsePersistConnection(false);
    }
    if (getFlagValue(login, "disableLazyInit", 0) == 1) TKGlobalData::shared()->lazyInit = false;
    if (getFlagValue(login, "disableClearTextureCache", 0) == 1) {
      TKGlobalData::shared()->clearTextureCache = false;
    }
    // A missing or non-string "isnew" is logged as "0".
    auto* isNew = dynamic_cast<CCString*>(login->objectForKey("isnew"));
    statLogInfo("%s,%s,%s,%s", "Milestone", "Loading", "LoginCommand.onSuccess",
                isNew != nullptr ? isNew->getCString() : "0");
    SNSPlatform::shared()->uploadScore(player->level);
    SNSPlatform::shared()->getChannalGameFriend();
    // If the token is already known it goes out at once. Otherwise the controller waits for
    // IOSTOKENGET, and onSendToken removes that observer again.
    if (!TKLocalNotification::shared()->getPushServiceNotifyToken().empty()) {
      onSendToken(nullptr);
    } else {
      engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
          this, callfuncO_selector(TKGameController::onSendToken), "IOSTOKENGET", nullptr);
    }
  }
  // These two calls run even when `login` is null.
  trackVisit();
  doLoadFriendData(false);
}

// Applies a load-game answer in a fixed order. Pet and zoo settings come first, then the wishing
// well, the player's buildings before the session data, then the album. After that come the
// first-load-only work, the pinwheel, fishing, guards and zoo mates.
void TKGameController::parseLoadGameSuccessData(CCDictionary* loadGame) {
  if (loadGame == nullptr) return;
  PetManger* pets = PetManger::shared();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();

  if (CCObject* rate = loadGame->objectForKey("zooRate")) pets->initRate(rate);
  if (CCObject* update = loadGame->objectForKey("zooUpdate")) pets->initUpdate(update);
  if (CCDictionary* zooPlayers = dictAt(loadGame, "zooPlayers")) {
    if (auto* album = dictAt(zooPlayers, "albumPlayers")) session->addAlbumPlayer(album);
  }
  if (CCDictionary* wishWell = dictAt(loadGame, "wishingWellCfg")) setWishWellDic(wishWell);
  player->initBuildings(loadGame);
  session->setLoadGameData(loadGame);
  if (CCDictionary* album = dictAt(loadGame, "user_album")) {
    player->setAlbumData(album);
    session->albumIsOpen = album->valueForKey("is_open")->intValue();
  }
  // On the first load, the player's map objects are not added here. From the second load on,
  // addPlayerMapObjects puts them in.
  if (m_isFirstLoading) {
    statLogInfo("%s,%d,%d,%d,%d,%d,%d", "UserInfo", session->isNew, player->exp, player->level,
                player->points, player->coin, player->vipLevel);
    // For example, an old player (isNew 0) at level 4 gets the reminder and one at level 5 does
    // not. No reminder is sent while m_neighbor is set.
    if (m_neighbor == nullptr && (session->isNew != 0 || player->level <= kYoungPlayerLevel)) {
      TKLocalNotification::shared()->send(rawText("notifytip01"), kReturnReminderDelay,
                                          "notifytip01");
    }
  } else {
    addPlayerMapObjects(player);
  }
  if (CCDictionary* pinwheel = dictAt(loadGame, "BigPinwheel")) {
    TKWinnowerController::shared()->start(pinwheel);
  }
  // The fish controller always gets the whole answer, not a sub-dictionary, and is started even
  // when no fishing data is present.
  TKFishController::shared()->start(loadGame);
  if (CCDictionary* guard = dictAt(loadGame, "friendAntiStealTime")) {
    TKGuardController::shared()->parseUserGuardData(guard);
  }
  if (CCDictionary* zoos = dictAt(loadGame, "zoos")) {
    if (CCDictionary* mate = dictAt(zoos, "0")) pets->parseMateData(mate);
  }
  // Cleared only after every step above, so the first-load branch runs exactly once per
  // controller.
  m_isFirstLoading = false;
  // The clock is stamped again after parsing; doLoadGameSuccess stamps it before as well.
  TKGlobalDefine::shared()->setCurTimeSecond(CommUtil::getNowTime());
}

// Reads the mailbox of a load-game answer. The two timers are taken only when present as strings.
// Everything after them, including album players and the first entry's item count, is read only
// when a "trade" dictionary exists.
void TKGameController::parseNewspaperListData(CCDictionary* loadGame) {
  CCDictionary* mailbox = loadGame == nullptr ? nullptr : dictAt(loadGame, "mailbox");
  if (mailbox == nullptr) return;
  Newspaper* paper = Newspaper::shared();
  if (dynamic_cast<CCString*>(mailbox->objectForKey("coinTime")) != nullptr) {
    paper->coinTime = mailbox->valueForKey("coinTime")->intValue();
  }
  if (dynamic_cast<CCString*>(mailbox->objectForKey("callTime")) != nullptr) {
    paper->callTime = mailbox->valueForKey("callTime")->intValue();
  }
  CCDictionary* trade = dictAt(mailbox, "trade");
  if (trade == nullptr) return;
  // An empty trade dictionary keeps the newspaper's previous list.
  if (trade->count() > 0) paper->setNextNewsPaperList(trade);
  if (auto* album = dictAt(mailbox, "albumPlayers")) {
    TKGameObjectManager::shared()->getSession()->addAlbumPlayer(album);
  }
  if (CCDictionary* first = dictAt(trade, "0")) {
    if (first->objectForKey("itemcnt") != nullptr) {
      paper->itemCnt = first->valueForKey("itemcnt")->intValue();
    }
  }
}

// A result that is not a TKNetResult or carries no data is ignored.
void TKGameController::readNewspaperList(CCObject* result) {
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  if (netResult != nullptr && netResult->getResultData() != nullptr) {
    parseNewspaperListData(netResult->getResultData());
  }
}

// The current time is set before parsing, so code run during parsing already sees the new clock.
void TKGameController::doLoadGameSuccess(CCObject* result) {
  TKGlobalDefine::shared()->setCurTimeSecond(CommUtil::getNowTime());
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  if (netResult != nullptr && netResult->getResultData() != nullptr) {
    parseLoadGameSuccessData(netResult->getResultData());
  }
}

}  // namespace TillKeep
