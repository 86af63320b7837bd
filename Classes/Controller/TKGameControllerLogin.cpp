// Logging in, loading the game and the world, and logging in again from
// scratch while the farm is shown.

#include <algorithm>
#include <cctype>
#include <string>

#include "Controller/PetManger.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "View/Dlg/Loading/loadScreen.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/SysUtilies.h"
#include "Support/TKLocalNotification.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"

namespace TillKeep {

using engine2d::CCCallFunc;
using engine2d::CCCallFuncO;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;
using engine2d::extension::CCSafeNotificationCenter;
using engine2d::extension::TKDevice;

namespace {

const char* rawText(const char* key) {
  return TKLocalization::sharedLocalization()->getRawText(key);
}

// The bonus of a first login with the social network: its points and the
// command that claims them on the server agree.
const char* const kSocialBonusCommand = "other/GetAwardFivePoints";

// Longest automatic wait between two relogins.
const float kMaxReloginBackoff = 60.0f;

void sendCommand(TKNetCommand* command, CCCallFuncO* success, CCCallFuncO* fail) {
  command->setCanResend(true);
  command->setSuccessCallback(success);
  command->setFailCallback(fail);
  command->doSend();
}

}  // namespace

void TKGameController::doLoginNew(CCCallFuncO* success, CCCallFuncO* fail) {
  shared()->clearFriendFlags();
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand("LoginNew");
  TKNetController::shared()->setReloginInProgress(true);

  TKStaticData* settings = TKStaticData::shared();
  const std::string fbUid = settings->getFacebookUid();
  const std::string snsUid = SysUtilies::getGameCenterID();
  const int gameuid = settings->getGameuid();
  if (!((fbUid.empty() || fbUid == "0") && (snsUid.empty() || snsUid == "0") && gameuid == 0)) {
    command->add("fbUid", fbUid);
    command->add("snsUid", snsUid);
    command->add("gameuid", gameuid);
  }
  TKGlobalData* global = TKGlobalData::shared();
  command->add("deviceId", TKDevice::getDeviceUid());
  command->add("token", TKLocalNotification::shared()->getPushServiceNotifyToken());
  command->add("os", TKGlobalData::getPlatform());
  command->add("snsname", "");
  command->add("ChannelId", global->channelId);
  command->add("GameVersion", global->versionName);
  command->add("local", global->locale);
  const std::string language = settings->getLanguage();
  command->add("language", language);
  TKDevice::onUMEvent("language", language + TKDevice::getLanguage());
  command->add("OS_VERSION", global->osVersion);
  command->add("PRODUCT_BRAND", TKGlobalData::replaceString(global->manufacturer, ",", "."));
  command->add("PRODUCT_NAME", TKGlobalData::replaceString(global->model, ",", "."));
  command->add("payIcon", SNSPlatform::shared()->getPayIcon());
  engine2d::CCConfiguration* gpu = engine2d::CCConfiguration::sharedConfiguration();
  if (gpu != nullptr && gpu->supportsPVRTC()) {
    command->add("OpenGL", "PVRTC");
  }
  const std::string loginCode = settings->getLoginCode();
  if (!loginCode.empty()) {
    command->add("loginCode", loginCode);
  }
  command->add("osType", TKGlobalData::getPlatform());
  command->add("snsType", 2);
  sendCommand(command, success, fail);
}

void TKGameController::doLoadGame(CCCallFuncO* success, CCCallFuncO* fail) {
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand("LoadGame");
  command->add("payIcon", SNSPlatform::shared()->getPayIcon());
  command->add("GameVersion", TKGlobalData::shared()->versionName);
  sendCommand(command, success, fail);
}

void TKGameController::doLoadWorld(CCCallFuncO* success, CCCallFuncO* fail) {
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand("LoadWorld");
  sendCommand(command, success, fail);
}

void TKGameController::showLoadingScreen() {
  TKPopupManager::shared()->showPopup(loadScreen::shared(), true, nullptr, nullptr, true);
}

void TKGameController::relogin(bool showLoading) {
  // Several reasons at once (an expired session, a relogin demand, a long
  // absence) make one relogin: a second would clear the world the first is
  // loading, load the farm twice and close whatever dialog is up after it.
  if (m_reloginInFlight) {
    engine2d::CCLog("relogin: one is on its way already");
    return;
  }
  m_reloginInFlight = true;
  if (showLoading) showLoadingScreen();
  _clearCurData();
  reportWorldStep("PetManger::clearMyPetData");
  PetManger::shared()->clearMyPetData();
  TKGameObjectManager::shared()->reset();
  TKNetDefault::setIntValueForKey("authcode", 0);
  // The login's answer sets the server time difference again: a server
  // clock moved meanwhile shows from this login on.
  setFirstReply(true);
  TKDevice::onUMEvent("statlog", "app_reloginnew");
  clearFriendFlags();
  TKGameObjectManager::shared()->getSession()->clearFriendList();
  doLoginNew(
      CCCallFuncO::create(this, callfuncO_selector(TKGameController::onReloginNewSuccess), nullptr),
      CCCallFuncO::create(this, callfuncO_selector(TKGameController::onReloginNewFail), nullptr));
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MUpdateHomeBtn", nullptr);
}

void TKGameController::doRelogin() { relogin(true); }

void TKGameController::onReloginNewSuccess(CCObject* result) {
  m_reloginInFlight = false;
  TKNetController::shared()->setReloginInProgress(false);
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  if (netResult == nullptr) {
    loginAnswerUnusable("app_loginnewfail0");
    return;
  }
  CCDictionary* data = netResult->getResultData();
  if (data == nullptr) {
    loginAnswerUnusable("app_loginnewfail2");
    return;
  }
  const std::string error = data->valueForKey("error")->getCString();
  std::string message = data->valueForKey("message")->getCString();
  if (!error.empty()) {
    if (error == "badversion") {
      if (message.empty()) message = rawText("needNewVersions");
      m_updateUrl = data->valueForKey("UpdateUrl")->getCString();
      showServerErrorPopup(
          message,
          CCCallFunc::create(this, callfunc_selector(TKGameController::versionUpdateCallback)),
          nullptr, rawText("ok"), rawText("cancel"), "SERVER_ERROR", nullptr);
    } else {
      loginAnswerUnusable("app_loginnewfail1");
    }
    return;
  }
  auto* login = dynamic_cast<CCDictionary*>(data->objectForKey("login"));
  if (login == nullptr) {
    loginAnswerUnusable("app_loginnewfail2");
    return;
  }
  // An answer without the farm is refused before it starts a session: the
  // session's own requests (the friend list) would go out under it.
  auto* loadGame = dynamic_cast<CCDictionary*>(data->objectForKey("loadgame"));
  if (loadGame == nullptr) {
    loginAnswerUnusable("app_loginnewfail3");
    return;
  }
  TKStaticData::shared()->setGameuid(login->valueForKey("gameuid")->intValue());
  parseLoginSuccessData(login);
  parseLoadGameSuccessData(loadGame);
  parseNewspaperListData(loadGame);
  m_reloginFailures = 0;
  TKDevice::onUMEvent("statlog", "app_reloginnewsucc");
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification("MReloginSuccess", result);
  TKPopupManager::shared()->closePopup();

  if (TKUtilies::fbIsLogin()) claimSocialBonus();
  Gui::shared()->showHeadImg();
  // A paid first recharge (the login after a payment) ends the offer: its
  // button goes with the new record; the gift package follows its new
  // window too.
  Gui::shared()->showRechargeActivity(true);
  Gui::shared()->showRechargePkgLayer();
  // A sale started or ended since the last login shows or hides its icon.
  Gui::shared()->updateLimitBuyLayer();
}

void TKGameController::claimSocialBonus() {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (player == nullptr || player->socialXpGood != 0) return;
  // Only the server's answer credits: the cash it names replaces the
  // player's.
  if (TKNetCommand* command = TKNetCommand::create()) {
    command->setCommand(kSocialBonusCommand);
    command->setSuccessCallback(CCCallFuncO::create(
        this, callfuncO_selector(TKGameController::onSocialBonusClaimed), nullptr));
    command->setFailCallback(CCCallFuncO::create(
        this, callfuncO_selector(TKGameController::onSocialBonusRefused), nullptr));
    command->doSend();
  }
}

void TKGameController::onSocialBonusClaimed(CCObject* result) {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  auto* points = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("points")) : nullptr;
  if (player == nullptr) return;
  player->socialXpGood = 1;
  if (points != nullptr) player->updatePlayerData("points", points->intValue() - player->points);
}

void TKGameController::onSocialBonusRefused(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  // A refusal means the player had the bonus; a lost answer leaves the
  // claim to the next login.
  if (reply != nullptr && reply->getErrorCode() > 0 && player != nullptr) {
    player->socialXpGood = 1;
  }
  engine2d::CCLog("%s: not credited (%d)", kSocialBonusCommand,
                  reply != nullptr ? reply->getErrorCode() : 0);
}

void TKGameController::loginAnswerUnusable(const char* event) {
  TKDevice::onUMEvent("statlog", event);
  // The loading popup covers the farm: without a way on, the player would
  // be stuck under it. The error dialog offers logging in again.
  ++m_reloginFailures;
  showServerErrorPopup(rawText("server_error"),
                       CCCallFunc::create(this, callfunc_selector(TKGameController::doRelogin)),
                       nullptr, rawText("ok"), rawText("cancel"), "SERVER_ERROR", nullptr);
}

float TKGameController::reloginBackoff(int failures) {
  float wait = 1.0f;
  for (int i = 1; i < failures && wait < kMaxReloginBackoff; ++i) wait *= 2.0f;
  return std::min(wait, kMaxReloginBackoff);
}

void TKGameController::scheduleRelogin() {
  if (m_reloginScheduled) return;
  m_reloginScheduled = true;
  engine2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
      schedule_selector(TKGameController::autoRelogin), this, 0.0f, 0,
      reloginBackoff(m_reloginFailures), false);
}

void TKGameController::autoRelogin(float) {
  engine2d::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(TKGameController::autoRelogin), this);
  m_reloginScheduled = false;
  relogin(true);
}

void TKGameController::onReloginNewFail(CCObject* result) {
  m_reloginInFlight = false;
  TKNetController::shared()->setReloginInProgress(false);
  ++m_reloginFailures;
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  CCCallFunc* retry = CCCallFunc::create(this, callfunc_selector(TKGameController::doRelogin));
  if (netResult == nullptr) {
    // No result to show. The network layer always hands one over (its own
    // resends with their back-off come first); this guards a caller that
    // reports a failure by itself: try again, waiting longer each time, and
    // leave it to the player after a few tries.
    if (m_reloginFailures <= kMaxAutoRelogins) {
      scheduleRelogin();
    } else {
      showServerErrorPopup(rawText("server_error"), retry, nullptr, rawText("ok"),
                           rawText("cancel"), "SERVER_ERROR", nullptr);
    }
    return;
  }
  if (netResult->getErrorCode() == 31) {
    std::string message = netResult->getMessage();
    if (message.empty()) message = rawText("StopServer");
    showServerErrorPopup(message, retry, nullptr, rawText("refresh_game"), rawText("cancel"),
                         "SERVER_ERROR", nullptr);
    return;
  }
  // The texts of the network layer's own error dialog: no answer (or none
  // that could be read) is not a refusal.
  const int code = netResult->getErrorCode();
  const char* text = "server_error";
  if (code == -3 || code == -4) {
    text = "server_error2";
  } else if (code == -1 || code == -2) {
    text = "server_error3";
  }
  showServerErrorPopup(rawText(text), retry, nullptr, rawText("ok"), rawText("cancel"),
                       "SERVER_ERROR", nullptr);
}

void TKGameController::showServerErrorPopup(const std::string& info, CCCallFunc* okFunction,
                                            CCCallFunc* cancelFunction, const std::string& okText,
                                            const std::string& cancelText, const std::string& type,
                                            CCCallFunc* closeFunction) {
  engine2d::CCLog("showServerErrorPopup %s", info.c_str());
  TKConfirmLayer::showShared(info, okFunction, cancelFunction, okText, cancelText, type,
                             closeFunction, UIUtil::getContainerByTag(2400));
}

void TKGameController::versionUpdateCallback() {
  std::string url = m_updateUrl.empty() ? TKDevice::getMarketUrl() : m_updateUrl;
  std::string scheme = url.substr(0, std::min<size_t>(url.size(), 8));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The address comes from the server: only a secure web page is opened.
  if (scheme == "https://") {
    TKDevice::openURL(url);
  } else {
    engine2d::CCLog("update page refused: not an https address");
  }
  TKDevice::exitGame();
}

}  // namespace TillKeep
