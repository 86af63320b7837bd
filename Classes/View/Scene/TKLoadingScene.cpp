/*
 * Drives the launch screen from start-up to the game scene. Made in the first frames, it draws a
 * background scaled to cover the window, a progress bar and tips. It then checks the network, logs
 * in to the channel and, on the channel's answer, logs in to the game server while a one-second
 * watchdog counts ticks. A complete answer is parsed into the game controller, and the director
 * fades to TKGameScene. Failures show a confirm dialog whose retry restarts at detectNetwork.
 * MReloadGame and MReloginGame rerun the load or the login.
 */
#include "View/Scene/TKLoadingScene.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "Controller/TKGameController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Support/Channel/SNSIChannel.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/TKUtilies.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Scene/TKGameScene.h"
#include "View/Dlg/TKPopup.h"
#include "View/Widget/TKProgressBar.h"
#include "extensions.h"

namespace TillKeep {

using engine2d::CCCallFunc;
using engine2d::CCCallFuncO;
using engine2d::CCDictionary;
using engine2d::CCDirector;
using engine2d::CCLabelTTF;
using engine2d::CCLayerColor;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCSize;
using engine2d::CCSprite;
using engine2d::CCString;
using engine2d::extension::CCControlButton;
using engine2d::extension::CCSafeNotificationCenter;
using engine2d::extension::CCScale9Sprite;
using engine2d::extension::SEL_CCControlHandler;
using engine2d::extension::TKDevice;

namespace {

// Added in doFirstTimeInit and removed again in onExit, so the loading art lives only as long as
// this screen.
const char* const kLoadingSheet = "loading.plist";
const char* const kLoadingTexture = "loading.pvr.ccz";

// The three hooks are function-local statics, empty until set. An empty hook means the default is
// used: defaultNetworkProbe, TKDevice::exitGame, or no listener.
std::function<bool()>& networkProbe() {
  static std::function<bool()> probe;
  return probe;
}
std::function<void()>& quitHandler() {
  static std::function<void()> quit;
  return quit;
}
std::function<void(float, bool)>& progressListener() {
  static std::function<void(float, bool)> listener;
  return listener;
}

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

// Whether `url` names this machine ("http://127.0.0.1:8765/gateway").
bool isLoopbackUrl(const std::string& url) {
  const std::string::size_type scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  std::string host = url.substr(scheme + 3);
  host = host.substr(0, host.find('/'));
  if (!host.empty() && host[0] == '[') {
    return host.compare(0, 5, "[::1]") == 0;
  }
  host = host.substr(0, host.find(':'));
  return host == "localhost" || host.compare(0, 4, "127.") == 0;
}

// The device's network, or a game server on this machine: the game plays
// against a local server without any other link up.
bool defaultNetworkProbe() {
  // The device's own network is asked first; the gateway key is read only when the device reports
  // no network.
  if (TKDevice::isNetworkAvaible()) return true;
  return isLoopbackUrl(TKStaticData::shared()->stringFromKey("gateway"));
}

// The channels whose login is asked again when the game server has not
// answered within four watchdog ticks.
bool asksChannelAgain(const std::string& channel) {
  // Only exact, case-sensitive matches count.
  for (const char* c : {"plix", "pellow", "ostrel", "brelo", "fernick", "Tobbin"}) {
    if (channel == c) return true;
  }
  return false;
}

}  // namespace

// Passing an empty function restores the default; the same holds for the two setters below.
void TKLoadingScene::setNetworkProbe(std::function<bool()> probe) {
  networkProbe() = std::move(probe);
}
void TKLoadingScene::setQuitHandler(std::function<void()> quit) { quitHandler() = std::move(quit); }
void TKLoadingScene::setProgressListener(std::function<void(float, bool)> listener) {
  progressListener() = std::move(listener);
}

float TKLoadingScene::coverScale(const CCSize& window, const CCSize& picture) {
  // Degenerate sizes give 1. Otherwise the larger ratio wins, so the picture covers the window and
  // is cropped on one side. Example: a 1136 x 640 window over a 960 x 640 picture is wider (1.775
  // > 1.5), giving 1136 / 960 = 1.18, so the picture's height of about 757 overflows the window.
  if (picture.width <= 0 || picture.height <= 0 || window.height <= 0) return 1.0f;
  if (window.width / window.height > picture.width / picture.height) {
    return window.width / picture.width;
  }
  return window.height / picture.height;
}

TKLoadingScene* TKLoadingScene::create() {
  auto* scene = new TKLoadingScene();
  if (scene->init()) {
    scene->autorelease();
    return scene;
  }
  delete scene;
  return nullptr;
}

TKLoadingScene::~TKLoadingScene() {
  // Never delivered to a scene that is gone, whether or not it was shown.
  stopObservingChannel();
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, "MReloginGame");
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, "MReloadGame");
}

bool TKLoadingScene::init() {
  if (!CCScene::init()) return false;
  // The watchdog counters start fresh with each scene; nothing else resets m_retried.
  m_tickCounter = 0;
  m_retried = false;
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  // Registered in init rather than onEnter, so these notifications reach the scene even before it
  // is shown.
  center->addObserver(this, callfuncO_selector(TKLoadingScene::onReloadGameNotified),
                      "MReloadGame", nullptr);
  center->addObserver(this, callfuncO_selector(TKLoadingScene::onReloginGameNotified),
                      "MReloginGame", nullptr);
  // Made at launch: the director has drawn next to nothing yet.
  if (CCDirector::sharedDirector()->getTotalFrames() <= 9) doFirstTimeInit();
  return true;
}

void TKLoadingScene::doFirstTimeInit() {
  // The order matters: the texture controller and the localization text come first, and the
  // loading sheet must be in the frame cache before initLoading creates sprites from it.
  TKTextureController::sharedTextureController();
  TKLocalization::sharedLocalization()->Read_localizationxml();
  engine2d::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kLoadingSheet,
                                                                                   kLoadingTexture);
  initLoading(TKTextureController::sharedTextureController()->createSpriteTryFromSheet(
      "loadingTavi.png"));
  TKGlobalData* config = TKGlobalData::shared();
  // Device values go out first; channelLoginSucc later replaces uid and ChannelId with the channel
  // account.
  TKNetDefault::setStringValueForKey("uid", config->deviceUid);
  TKNetDefault::setStringValueForKey("local", config->locale);
  TKNetDefault::setStringValueForKey("ChannelId", config->channelId);
  TKNetDefault::setIntValueForKey("authcode", 0);
  // Progress starts at 5 without animation. detectNetwork then starts the login chain before the
  // database and audio singletons are made.
  setProgress(5, false);
  detectNetwork();
  TKDatabaseDefault::shared();
  TKAudioEngine::shared();
  // GPS is opened only when the static data has nearPeople set to 1.
  if (TKStaticData::shared()->getNearInt("nearPeople", 0) == 1) TKUtilies::OpenGPS("open");
}

void TKLoadingScene::initLoading(CCSprite* sprite) {
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  // m_screenScale is computed once from the background and reused by every widget added below, so
  // it must be set before they are made. With no background it stays 1.
  m_screenScale = sprite != nullptr ? coverScale(win, sprite->getContentSize()) : 1.0f;
  CCLayerColor* back = CCLayerColor::create(engine2d::ccc4(255, 255, 255, 255));
  addChild(back);
  if (sprite != nullptr) {
    sprite->setScale(m_screenScale);
    sprite->setPosition(CCPoint(win.width / 2, win.height / 2));
    back->addChild(sprite);
  }
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  addProgressBar();
  showGameuid();
  showLoadingProgressTip();
}

void TKLoadingScene::addProgressBar() {
  TKTextureController* textures = TKTextureController::sharedTextureController();
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  m_progressBar = TKProgressBar::create(this, textures->createSpriteTryFromSheet("progress_bar.png"));
  // On failure m_progressBar stays null, and setProgress then informs only the listener.
  if (m_progressBar == nullptr) return;
  m_progressBar->setBackground(textures->createSpriteTryFromSheet("progress_bg.png"));
  m_progressBar->setPosition(CCPoint(win.width * 0.5f, win.height * 0.17f));
  m_progressBar->setSpeed(100);
  m_progressBar->setScale(m_screenScale);
  addChild(m_progressBar);
}

// The connecting tip shows until doLoginNew hides it and shows the loading tip in its place.
void TKLoadingScene::showLoadingProgressTip() {
  TKTextureController* textures = TKTextureController::sharedTextureController();
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  CCSprite* connecting = textures->createSpriteTryFromSheet("conneting.png");
  CCSprite* loading = textures->createSpriteTryFromSheet("loadingTXT.png");
  if (connecting == nullptr || loading == nullptr) return;
  connecting->setScale(m_screenScale);
  loading->setScale(m_screenScale);
  const float x1 = win.width * 0.45f;
  connecting->setPosition(CCPoint(x1, win.height * 0.18f));
  // Right edges meet.
  const float x2 = x1 + connecting->getContentSize().width * m_screenScale / 2 -
                   loading->getContentSize().width * m_screenScale / 2;
  // With centred anchors and scale 1, a 200-point connecting tip and a 120-point loading tip give
  // x2 = x1 + 100 - 60 = x1 + 40, so both right edges sit at x1 + 100.
  loading->setPosition(CCPoint(x2, win.height * 0.18f));
  loading->setVisible(false);
  addChild(connecting, 0, kConnectingTipTag);
  addChild(loading, 0, kLoadingTipTag);
}

void TKLoadingScene::showGameuid() {
  const int gameuid = TKStaticData::shared()->getGameuid();
  // Nothing is shown while the game id is 0. An existing label is kept, so an id learned later
  // does not replace one already shown.
  if (gameuid == 0 || getChildByTag(kGameuidLabelTag) != nullptr) return;
  const std::string caption = "Game ID: " + std::to_string(gameuid);
  CCLabelTTF* label = CCLabelTTF::create(caption.c_str(), "SecOrigBB.ttf", 25, engine2d::CCSizeZero,
                                         engine2d::kCCTextAlignmentLeft);
  if (label == nullptr) return;
  UIUtil::standardLabelTTF(label, "SecOrigBB.ttf", engine2d::ccWHITE);
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  label->setScale(m_screenScale);
  label->setAnchorPoint(CCPoint(0, 1));
  // Anchored at its top-left corner, so subtracting the scaled width centres it horizontally; its
  // top sits at 28% of the window height.
  label->setPosition(
      CCPoint((win.width - label->getContentSize().width * m_screenScale) / 2, win.height * 0.28f));
  addChild(label, 0, kGameuidLabelTag);
}

void TKLoadingScene::detectNetwork() {
  // An injected probe takes precedence over defaultNetworkProbe.
  const bool online = networkProbe() ? networkProbe()() : defaultNetworkProbe();
  if (online) {
    checkChannelLogin();
    return;
  }
  // Offline, the only way on is the exit button, which calls quitGame; there is no cancel action
  // or text.
  showServerErrorPopup(text("network_error"),
                       CCCallFunc::create(this, callfunc_selector(TKLoadingScene::quitGame)),
                       nullptr, text("exit_game"), "", "SERVER_ERROR", nullptr);
}

void TKLoadingScene::checkChannelLogin() {
  // The flag stops a second registration when detectNetwork runs again for a retry. This observer
  // uses the engine's own notification center, not the safe one.
  if (!m_observingChannel) {
    engine2d::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(TKLoadingScene::channelLoginSucc), "channelLoginSucc", nullptr);
    m_observingChannel = true;
  }
  SNSPlatform* platform = SNSPlatform::shared();
  // A retry after a failed game-server login: the channel is logged in
  // already and would not answer again, so the game login goes out with
  // the account it gave.
  if (platform->getChannel() != nullptr && platform->getChannel()->isLogined() &&
      m_channelLoggedIn) {
    doLoginNew();
    return;
  }
  // The channel's answer is expected on the channelLoginSucc observer registered above.
  platform->login();
}

void TKLoadingScene::channelLoginSucc(CCObject* object) {
  auto* account = dynamic_cast<CCString*>(object);
  // A non-string or "FAIL" answer is ignored: no dialog appears, no retry starts and the screen
  // keeps waiting.
  if (account == nullptr || account->m_sString == "FAIL") return;
  const std::string channel = TKUtilies::getMetaDataValue("SNS_CHANNEL");
  TKGlobalData* config = TKGlobalData::shared();
  // The uid is the channel name followed by the account; e.g. channel "plix" and account "42" give
  // "plix42".
  config->deviceUid = channel + account->m_sString;
  config->channelId = channel;
  m_channelLoggedIn = true;
  TKNetDefault::setStringValueForKey("uid", config->deviceUid);
  TKNetDefault::setStringValueForKey("ChannelId", config->channelId);
  doLoginNew();
}

void TKLoadingScene::startWatchdog() {
  CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
      schedule_selector(TKLoadingScene::onGameTick), this, 1.0f, false);
  m_watchdogOn = true;
}

void TKLoadingScene::stopWatchdog() {
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(TKLoadingScene::onGameTick), this);
  m_watchdogOn = false;
}

bool TKLoadingScene::isWatchdogScheduled() {
  return m_watchdogOn;
}

void TKLoadingScene::doLoginNew() {
  startWatchdog();
  // Success and failure come back to onLoginNewSuccess and onCmdFailed, which both drop answers
  // once the scene has exited.
  TKGameController::doLoginNew(
      CCCallFuncO::create(this, callfuncO_selector(TKLoadingScene::onLoginNewSuccess), nullptr),
      CCCallFuncO::create(this, callfuncO_selector(TKLoadingScene::onCmdFailed), nullptr));
  TKGameController::shared()->statAction("app_loginnew");
  CCNode* connecting = getChildByTag(kConnectingTipTag);
  CCNode* loading = getChildByTag(kLoadingTipTag);
  if (connecting != nullptr && loading != nullptr) {
    connecting->setVisible(false);
    loading->setVisible(true);
  }
  // Animated towards 90; onLoginNewSuccess then sets 95 directly, and transition sets 100.
  setProgress(90, true);
}

// A relogin restarts the watchdog and the request but leaves the tips and the progress bar as they
// are.
void TKLoadingScene::doReloginNew() {
  startWatchdog();
  TKGameController::shared()->statAction("app_reloginnew");
  TKGameController::doLoginNew(
      CCCallFuncO::create(this, callfuncO_selector(TKLoadingScene::onLoginNewSuccess), nullptr),
      CCCallFuncO::create(this, callfuncO_selector(TKLoadingScene::onCmdFailed), nullptr));
}

void TKLoadingScene::onLoginNewSuccess(CCObject* object) {
  // An answer that arrives after the scene has gone is the game scene's
  // business, not this screen's.
  if (m_exited) return;
  setProgress(95, false);
  TKGameController* controller = TKGameController::shared();
  auto* result = dynamic_cast<TKNetResult*>(object);
  // An answer that is not a TKNetResult is only counted: no dialog is shown and the watchdog keeps
  // running.
  if (result == nullptr) {
    controller->statAction("app_loginnewfail0");
    return;
  }
  CCDictionary* data = result->getResultData();
  if (data == nullptr) {
    // An answer without a record cannot be used any more than one with an
    // error: reported, and the player can try again.
    controller->statAction("app_loginnewfail1");
    showServerErrorPopup(text("server_error"),
                         CCCallFunc::create(this, callfunc_selector(TKLoadingScene::detectNetwork)),
                         nullptr, text("ok"), text("cancel"), "SERVER_ERROR", nullptr);
    return;
  }
  const CCString* error = dynamic_cast<CCString*>(data->objectForKey("error"));
  if (error != nullptr) {
    // An outdated client gets the server's message, or needNewVersions, and its update URL. OK
    // goes to the controller's update callback, and no retry is offered.
    if (error->m_sString == "badversion") {
      const CCString* messageText = dynamic_cast<CCString*>(data->objectForKey("message"));
      std::string message = messageText != nullptr ? messageText->m_sString : "";
      if (message.empty()) message = text("needNewVersions");
      const CCString* url = dynamic_cast<CCString*>(data->objectForKey("UpdateUrl"));
      controller->setUpdateUrl(url != nullptr ? url->m_sString : "");
      showServerErrorPopup(
          message,
          CCCallFunc::create(controller, callfunc_selector(TKGameController::versionUpdateCallback)),
          nullptr, text("ok"), text("cancel"), "SERVER_ERROR", nullptr);
      return;
    }
    controller->statAction("app_loginnewfail1");
    showServerErrorPopup(text("server_error"),
                         CCCallFunc::create(this, callfunc_selector(TKLoadingScene::detectNetwork)),
                         nullptr, text("ok"), text("cancel"), "SERVER_ERROR", nullptr);
    return;
  }
  auto* login = dynamic_cast<CCDictionary*>(data->objectForKey("login"));
  if (login == nullptr) {
    controller->statAction("app_loginnewfail2");
    showServerErrorPopup(text("server_error"),
                         CCCallFunc::create(this, callfunc_selector(TKLoadingScene::detectNetwork)),
                         nullptr, text("ok"), text("cancel"), "SERVER_ERROR", nullptr);
    return;
  }
  TKStaticData* settings = TKStaticData::shared();
  // The game id is stored before anything else is parsed, and it is shown if no id label exists
  // yet.
  settings->setGameuid(login->valueForKey("gameuid")->intValue());
  showGameuid();
  if (auto* verInfo = dynamic_cast<CCDictionary*>(login->objectForKey("verInfo"))) {
    settings->setNewVersion(verInfo->valueForKey("newVersion")->m_sString);
    settings->setString("updateMsg", verInfo->valueForKey("updateMsg")->m_sString);
  }
  // Login data is applied before loadgame is checked, so it stays applied when loadgame is missing
  // and the player retries.
  controller->parseLoginSuccessData(login);
  auto* loadGame = dynamic_cast<CCDictionary*>(data->objectForKey("loadgame"));
  if (loadGame == nullptr) {
    controller->statAction("app_loginnewfail3");
    showServerErrorPopup(text("server_error"),
                         CCCallFunc::create(this, callfunc_selector(TKLoadingScene::detectNetwork)),
                         nullptr, text("ok"), text("cancel"), "SERVER_ERROR", nullptr);
    return;
  }
  // Both parsers read the same loadgame record before the fade starts.
  controller->parseLoadGameSuccessData(loadGame);
  controller->parseNewspaperListData(loadGame);
  transition();
  controller->statAction("app_loginnewsucc");
  TKDevice::onAFEvent("login", "");
}

void TKLoadingScene::onCmdFailed(CCObject* object) {
  if (m_exited) return;
  auto* result = dynamic_cast<TKNetResult*>(object);
  if (result == nullptr) return;
  const int code = result->getErrorCode();
  // Every retry starts again at detectNetwork; with the channel already logged in, that goes
  // straight to doLoginNew.
  const bool first = TKGameController::shared()->getIsFirstLoading();
  CCCallFunc* retry = CCCallFunc::create(this, callfunc_selector(TKLoadingScene::detectNetwork));
  // Codes -1 and -3 pick server_error3 and server_error2, but only during the first loading. Any
  // other code, or any code later, gets the generic server_error.
  if ((code == -1 || code == -3) && first) {
    showServerErrorPopup(text(code == -1 ? "server_error3" : "server_error2"), retry, nullptr,
                         text("ok"), text("cancel"), "SERVER_ERROR", nullptr);
    return;
  }
  // Code 31 during the first loading shows the server's own message, or StopServer, with a refresh
  // button. It also stops the watchdog, so no report button follows.
  if (code == 31 && first) {
    std::string message = result->getMessage();
    if (message.empty()) message = text("StopServer");
    showServerErrorPopup(message, retry, nullptr, text("refresh_game"), text("cancel"),
                         "SERVER_ERROR", nullptr);
    stopWatchdog();
    return;
  }
  showServerErrorPopup(text("server_error"), retry, nullptr, text("ok"), text("cancel"),
                       "SERVER_ERROR", nullptr);
}

void TKLoadingScene::showServerErrorPopup(const std::string& info, CCCallFunc* okFunction,
                                          CCCallFunc* cancelFunction, const std::string& okText,
                                          const std::string& cancelText, const std::string& type,
                                          CCCallFunc* closeFunction) {
  engine2d::CCLog("showServerErrorPopup %s", info.c_str());
  // This scene is passed along with the dialog; onExit closes the dialogs that sit inside it.
  TKConfirmLayer::showShared(info, okFunction, cancelFunction, okText, cancelText, type,
                             closeFunction, this);
}

void TKLoadingScene::onGameTick(float) {
  // The counter is tested before it is incremented, so m_tickCounter == 3 holds on the fourth
  // tick. For the listed channels, the first such tick (once per scene, via m_retried) stops the
  // watchdog, resets the count and asks the channel to log in again; "brelo" also gets a login
  // button. The watchdog restarts when channelLoginSucc leads to doLoginNew, and counting goes on
  // from 1.
  const std::string channel = TKUtilies::getMetaDataValue("SNS_CHANNEL");
  if (asksChannelAgain(channel) && m_tickCounter == 3 && !m_retried) {
    m_retried = true;
    stopWatchdog();
    m_tickCounter = 0;
    if (channel == "brelo") {
      addWatchdogButton(false);
    }
    SNSPlatform::shared()->login();
  }
  // Any channel reaching kReportTick gets the report button and a stopped watchdog. After a retry
  // the count has started over, so the full run of ticks is needed again.
  if (m_tickCounter >= kReportTick) {
    addWatchdogButton(true);
    stopWatchdog();
  }
  ++m_tickCounter;
}

void TKLoadingScene::addWatchdogButton(bool report) {
  const char* title = report ? "Connection Report" : "登录游戏";
  SEL_CCControlHandler action = report ? cccontrol_selector(TKLoadingScene::onReportClick)
                                       : cccontrol_selector(TKLoadingScene::onLoginClick);
  // Only one watchdog button can exist: once the brelo login button is shown, a later report
  // button is not added.
  if (getChildByTag(kWatchdogButtonTag) != nullptr) return;
  TKTextureController* textures = TKTextureController::sharedTextureController();
  CCScale9Sprite* normal = textures->createScale9Sprite("greenNormalBtn.png");
  CCScale9Sprite* disabled = textures->createScale9Sprite("grayNormalBtn.png");
  // The disabled look is optional; the normal one is required.
  if (normal == nullptr) return;
  CCControlButton* button = CCControlButton::create(normal);
  if (button == nullptr) return;
  if (disabled != nullptr) {
    button->setBackgroundSpriteForState(disabled, engine2d::extension::CCControlStateDisabled);
  }
  button->setTitleForState(CCString::create(title), engine2d::extension::CCControlStateNormal);
  button->setPreferredSize(CCSize(280, 66));
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  button->setPosition(CCPoint(win.width * 0.5f, win.height * 0.1f));
  button->addTargetWithActionForControlEvents(this, action,
                                              engine2d::extension::CCControlEventTouchUpInside);
  button->setScale(m_screenScale);
  addChild(button, 0, kWatchdogButtonTag);
}

void TKLoadingScene::onLoginClick(CCObject*, unsigned int) { SNSPlatform::shared()->login(); }

void TKLoadingScene::onReportClick(CCObject* sender, unsigned int) {
  // The report carries the gameuid stored in TKNetDefault. Disabling the button allows only one
  // report per button.
  TKGameController::shared()->statAction(
      "login_delay gameuid:%s", TKNetDefault::getStringValueForKey("gameuid").c_str());
  if (auto* button = dynamic_cast<CCControlButton*>(sender)) button->setEnabled(false);
}

void TKLoadingScene::onReloadGameNotified(CCObject*) {
  // Reloads only the game data. The answer goes through ReLoadGameSuccess, and failures share
  // onCmdFailed and its retry through detectNetwork.
  TKGameController::doLoadGame(
      CCCallFuncO::create(this, callfuncO_selector(TKLoadingScene::ReLoadGameSuccess), nullptr),
      CCCallFuncO::create(this, callfuncO_selector(TKLoadingScene::onCmdFailed), nullptr));
}

void TKLoadingScene::onReloginGameNotified(CCObject*) { doReloginNew(); }

void TKLoadingScene::ReLoadGameSuccess(CCObject* result) {
  if (m_exited) return;
  TKGameController* controller = TKGameController::shared();
  // Reads the newspaper list before handing the result to the controller, then fades to the game.
  controller->readNewspaperList(result);
  controller->doLoadGameSuccess(result);
  transition();
}

void TKLoadingScene::transition(CCObject*) {
  // Popups are closed before the scene is replaced. If the game scene cannot be made, the screen
  // stays at 100% and nothing more happens.
  setProgress(100, false);
  TKPopupManager::shared()->closeAll();
  engine2d::CCScene* game = TKGameScene::scene();
  if (game == nullptr) {
    engine2d::CCLog("loading: no game scene to go to");
    return;
  }
  CCDirector::sharedDirector()->replaceScene(
      engine2d::CCTransitionFadeDown::create(kTransitionSeconds, game));
}

void TKLoadingScene::quitGame() {
  // An injected quit handler replaces exiting the game.
  if (quitHandler()) {
    quitHandler()();
    return;
  }
  TKDevice::exitGame();
}

void TKLoadingScene::setProgress(float percent, bool animated) {
  if (m_progressBar != nullptr) {
    if (animated) {
      m_progressBar->progressTo(percent);
    } else {
      m_progressBar->progressDirectTo(percent);
    }
  }
  // The listener hears every call, with or without a progress bar.
  if (progressListener()) progressListener()(percent, animated);
}

void TKLoadingScene::stopObservingChannel() {
  if (!m_observingChannel) return;
  engine2d::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this,
                                                                              "channelLoginSucc");
  m_observingChannel = false;
}

void TKLoadingScene::onExit() {
  // Set first, so answers still in flight are dropped by the m_exited checks.
  m_exited = true;
  // A dialog shown inside this scene goes with it.
  TKPopupManager* popups = TKPopupManager::shared();
  // Closes the current popup while its parent chain reaches this scene. It stops at the first
  // popup outside the scene or when none is left, and 16 rounds bound the loop if closing does not
  // change the current popup.
  for (int guard = 0; guard < 16; ++guard) {
    CCNode* popup = popups->getCurrentPopup();
    CCNode* node = popup;
    while (node != nullptr && node != this) node = node->getParent();
    if (popup == nullptr || node == nullptr) break;
    popups->closePopup();
  }
  CCScene::onExit();
  // This also removes the watchdog; stopWatchdog then resets its flag.
  CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(this);
  stopWatchdog();
  stopObservingChannel();
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  center->removeObserver(this, "MReloginGame");
  center->removeObserver(this, "MReloadGame");
  // The loading sheet and texture go with the screen. A scene made later does not load them again,
  // since doFirstTimeInit runs only in the first frames.
  engine2d::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kLoadingSheet);
  engine2d::CCTextureCache::sharedTextureCache()->removeTextureForKey(kLoadingTexture);
}

}  // namespace TillKeep
