// Visiting a friend's farm and the session's friend lists: the friend list,
// the friend counts of the shown player and the recommended players, each
// loaded once and announced; binding a social-network account with its
// friends in one request.

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGuardController.h"
#include "Controller/TKTAConfig.h"
#include "Controller/TKWinnowerController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKViewport.h"
#include "Model/DAO/TKUserPicture.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKFacebookRequestResult.h"
#include "Tutorial/TKTAManager.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetCommandBatch.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Trade/TradePopup.h"

using engine2d::CCArray;
using engine2d::CCCallFuncO;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;
using engine2d::extension::CCSafeNotificationCenter;

namespace TillKeep {

namespace {

// A visit that takes this long or longer is reported to the statistics.
constexpr int kSlowVisitSeconds = 6;
// The merchants' mission that counts visits.
constexpr int kVisitMission = 810001;

// Fetched anew on every call and never cached here; it can be null, so each caller checks it
// before use.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// Broadcasts the named notification through the engine's notification center with no object
// attached.
void post(const char* name) {
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(name, nullptr);
}

// A null selector attaches no callback of that kind, so a failed request is then simply not
// answered here; each callback wraps target and selector without a payload object, and the command
// goes out at once.
void send(TKNetCommand* command, CCObject* target, engine2d::SEL_CallFuncO success,
          engine2d::SEL_CallFuncO fail) {
  if (success != nullptr) command->setSuccessCallback(CCCallFuncO::create(target, success, nullptr));
  if (fail != nullptr) command->setFailCallback(CCCallFuncO::create(target, fail, nullptr));
  command->doSend();
}

// Yields null both when the key is absent and when its value is not a dictionary, so callers treat
// a malformed entry like a missing one.
CCDictionary* dictAt(CCDictionary* data, const char* key) {
  return dynamic_cast<CCDictionary*>(data->objectForKey(key));
}

}  // namespace

void TKGameController::visitNeighbor(int fgameuid, const std::string& fuid,
                                     bool showTradeOnArrival) {
  post("MUPdateGuiElem");
  showLoadingScreen();
  // Holds an absolute time only until the reply arrives; _visitNeighborCB then overwrites it with
  // the elapsed seconds.
  m_visitStartTime = CommUtil::getCurrentTime();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("GetFriendInfo");
  command->add("fgameuid", fgameuid);
  command->add("fuid", fuid);
  command->setCanResend(true);
  // Set before sending because _visitNeighborCB reads it to decide whether to reopen the trade
  // popup once the farm is built.
  m_reopenStall = showTradeOnArrival;
  send(command, this, callfuncO_selector(TKGameController::_visitNeighborCB),
       callfuncO_selector(TKGameController::_visitNeighborFailedCB));
  // Cleared again by both the success and the failure callback.
  m_loadingWorld = true;
}

void TKGameController::_visitNeighborCB(CCObject* result) {
  TKGameSession* s = session();
  if (s != nullptr) {
    s->publicMerchants(kVisitMission);
    if (s->useGuide1 != 0) TKTAManager::shared()->removeArrow();
  }
  // The current world is torn down before the reply is examined, so the fallback to the own farm
  // also starts from an empty stage.
  _clearCurData();
  // Elapsed seconds: a start of 1000 and a reply at 1007 give 7, which is at least 6, so the slow
  // visit is logged.
  m_visitStartTime = CommUtil::getCurrentTime() - m_visitStartTime;
  if (m_visitStartTime >= kSlowVisitSeconds) statLog("toolang");

  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  if (data == nullptr || s == nullptr) {
    // Nothing to show: the own farm comes back.
    m_loadingWorld = false;
    TKPopupManager::shared()->closePopup();
    loadWorld(true, false);
    return;
  }

  // The new player is retained before the old one is released, so m_neighbor always holds exactly
  // one reference; it may already be null after _clearCurData, and CC_SAFE_RELEASE then does
  // nothing.
  TKPlayer* neighbour = TKPlayer::create();
  neighbour->retain();
  CC_SAFE_RELEASE(m_neighbor);
  m_neighbor = neighbour;
  neighbour->setData(data);
  if (data->valueForKey("isVip")->intValue() >= 1) neighbour->setFriendVip();
  s->setChannalFriendProperty(neighbour);

  // The tutorial step runs only when the stored step is "visitBush" and the visited farmer is a
  // non-player one; it advances the step to "InBushHome", which addPlayerMapObjects checks when it
  // builds that farm.
  if (TKStaticData::shared()->getVisitBush() == "visitBush" && neighbour->isNPC()) {
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("enterBushHome"));
    TKStaticData::shared()->setVisitBush("InBushHome");
    TKTAConfig::shared()->setAction("Gui,0");
    CommUtil::isoScrollToPos(27, 32, 2.0f);
    if (TKViewport* viewport = getMapViewport()) {
      viewport->zoomToSmooth(TKViewport::getResolutionRate(), 0);
    }
  }

  // Each dictionary entry of "collectionInfo" becomes a picture and other entries are skipped;
  // without the key the session still gets an empty array, so the previous friend's pictures are
  // replaced.
  CCArray* pictures = CCArray::create();
  if (CCDictionary* collection = dictAt(data, "collectionInfo")) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(collection, element) {
      auto* page = dynamic_cast<CCDictionary*>(element->getObject());
      if (page == nullptr) continue;
      TKUserPicture* picture = TKUserPicture::create();
      picture->setData(page);
      pictures->addObject(picture);
    }
  }
  s->setFpictureInfo(pictures);
  if (CCDictionary* zoo = dictAt(data, "zooPlayers")) {
    if (auto* players = dynamic_cast<CCDictionary*>(zoo->objectForKey("albumPlayers"))) {
      s->addAlbumPlayer(players);
    }
  }
  neighbour->initBuildings(data);
  if (CCDictionary* album = dictAt(data, "user_album")) neighbour->setAlbumData(album);
  if (CCDictionary* stalls = dictAt(data, "tradelist")) s->initTradeList(stalls);
  // Unlike the neighbouring keys, this one is passed on even when absent, as null.
  s->initTrainOrderList(dictAt(data, "trainOrderlist"));
  // Both keys must be present; otherwise the values stored earlier stay as they were.
  if (data->objectForKey("trainOrderReward") != nullptr &&
      data->objectForKey("trainOrderStart") != nullptr) {
    s->friendTrainOrderReward = data->valueForKey("trainOrderReward")->getCString();
    s->friendTrainOrderStart = data->valueForKey("trainOrderStart")->intValue();
  }
  if (CCDictionary* guard = dictAt(data, "friendAntiStealTime")) {
    TKGuardController::shared()->parseFriendGuardData(guard);
  }
  // Cleared so the next doLoadFriInfoData asks for this neighbour's counts instead of returning
  // early.
  m_friendInfoLoaded = false;
  // m_loadingWorld stays true until the neighbour's farm is fully placed.
  addPlayerMapObjects(neighbour);
  m_loadingWorld = false;
  post("MUpdateHomeBtn");
  TKPopupManager::shared()->closePopup();
  if (m_reopenStall) {
    if (TKPopup* stalls = TradePopup::shared()->getPopup()) {
      TKPopupManager::shared()->showPopup(stalls, true, nullptr, nullptr, true);
    }
  }
}

// m_loadingWorld is cleared for every failure; the loading popup is closed only for error codes
// -1, -2 and -3 and stays open for any other code.
void TKGameController::_visitNeighborFailedCB(CCObject* result) {
  m_loadingWorld = false;
  auto* reply = dynamic_cast<TKNetResult*>(result);
  if (reply == nullptr) return;
  const int code = reply->getErrorCode();
  if (code == -1 || code == -2 || code == -3) TKPopupManager::shared()->closePopup();
}

void TKGameController::doLoadFriendData(bool force) {
  // Nothing is asked for while the stored auth code is zero; with a loaded list, only a forced
  // call asks again.
  if (TKNetDefault::getIntValueForKey("authcode") == 0) return;
  if (m_friendListLoaded && !force) return;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("GetFriendList");
  send(command, this, callfuncO_selector(TKGameController::onLoadFriendListSuccess), nullptr);
}

// The notification argument is ignored and the load is always forced.
void TKGameController::reloadFriendList(CCObject*) { doLoadFriendData(true); }

void TKGameController::onLoadFriendListSuccess(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  if (reply == nullptr || reply->getResultData() == nullptr || session() == nullptr) return;
  session()->initFriendList(result);
  // The flag is set only after the list is stored; a request that fails has no callback, so the
  // flag stays false and the next call tries again.
  m_friendListLoaded = true;
  post("MFriendListLoaded");
}

void TKGameController::doLoadFriInfoData(bool force) {
  if (m_friendInfoLoaded && !force) return;
  // The counts are those of the farm on screen: the neighbour while visiting, otherwise the active
  // player.
  TKPlayer* shown =
      m_neighbor != nullptr ? m_neighbor : TKGameObjectManager::shared()->getActivePlayer();
  if (shown == nullptr) return;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("GetFriendCount");
  command->add("fgameuid", shown->gameuid);
  send(command, this, callfuncO_selector(TKGameController::onLoadFriendInfoSuccess), nullptr);
}

void TKGameController::onLoadFriendInfoSuccess(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  if (reply == nullptr || reply->getResultData() == nullptr || session() == nullptr) return;
  session()->initFriendInfoList(result);
  m_friendInfoLoaded = true;
  post("MFriendInfoLoaded");
}

void TKGameController::doLoadRecommendFriendData() {
  // There is no force flag, so once loaded the list is never requested again by this controller.
  if (m_recommendListLoaded) return;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("relation/AddFriendActivity");
  command->add("action", "getUserActivityData");
  send(command, this, callfuncO_selector(TKGameController::onLoadRecommendFriendListSuccess),
       nullptr);
}

void TKGameController::onLoadRecommendFriendListSuccess(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  if (reply == nullptr) return;
  CCArray* players = CCArray::create();
  if (CCDictionary* data = reply->getResultData()) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(data, element) {
      auto* record = dynamic_cast<CCDictionary*>(element->getObject());
      if (record == nullptr) continue;
      // Every record is marked as not yet added before it reaches the session list; entries that
      // are not dictionaries are dropped.
      record->setObject(CCString::create("0"), "hasAdded");
      players->addObject(record);
    }
  }
  TKGameSession* s = session();
  if (s != nullptr) {
    // The session list is created and retained on first use and kept afterwards; later loads
    // convert into the same array.
    if (s->recommendFriendList == nullptr) {
      s->recommendFriendList = CCArray::create();
      s->recommendFriendList->retain();
    }
    CommUtil::convertArr2Arr(players, 1, s->recommendFriendList, true);
  }
  // Set and announced even when the reply carried no data or there was no session.
  m_recommendListLoaded = true;
  post("MRecommendFriendListLoaded");
}

void TKGameController::sendBindAndFriendCommand(CCObject* result, CCCallFuncO* callback) {
  // The winnower is told about the result before its type is checked, so it sees non-account
  // results as well.
  TKWinnowerController::shared()->onFBConnectResultNotified(result);
  auto* account = dynamic_cast<TKFacebookRequestResult*>(result);
  if (account == nullptr) return;
  TKStaticData::shared()->setFacebookUid(account->getUserID());
  // Both commands go out in one batch; the caller's callback fires only on the bind command's
  // success.
  TKNetCommandBatch* batch = TKNetCommandBatch::create();
  TKNetCommand* bind = TKNetCommand::create();
  bind->setCommand("user/BindFacebookID");
  bind->add("fbUid", account->getUserID());
  if (callback != nullptr) bind->setSuccessCallback(callback);
  batch->addCommand(bind);
  TKNetCommand* friends = TKNetCommand::create();
  friends->setCommand("relation/AddFacebookCenterFriend");
  // The own account is sent as an "id"/"alias" pair, and each friend in "f_list" uses the same two
  // keys.
  CCDictionary* self = CCDictionary::create();
  self->setObject(CCString::create(account->getUserID()), "id");
  self->setObject(CCString::create(account->getUserName()), "alias");
  friends->add("self", self);
  CCArray* list = CCArray::create();
  for (const auto& entry : account->getFriendList()) {
    CCDictionary* item = CCDictionary::create();
    item->setObject(CCString::create(entry.uid), "id");
    item->setObject(CCString::create(entry.userName), "alias");
    list->addObject(item);
  }
  friends->add("f_list", list);
  batch->addCommand(friends);
  batch->doSend();
}

}  // namespace TillKeep
