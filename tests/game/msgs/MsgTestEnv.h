/*
 * A fixture for message-board tests. SetUp starts the local server with control on, loads the game
 * files and logs the owner in. It then makes a second player the owner's friend and loads the
 * English texts. The helpers read the session's board, run code as another player through as(),
 * and wait for the request queue to drain or for a board load to be announced. TearDown stops the
 * poll and purges the shared dialogs before the server stops, so no popup or board from one test
 * carries into the next.
 */
#pragma once
// Message-board tests: dialog scene, the game's layouts and texts, the local
// game server with the player "dev:msg-owner" logged in and a befriended
// "dev:msg-friend".

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/LeaveMsg/TKDelMsgConfirmDlg.h"
#include "View/Dlg/LeaveMsg/TKMsgManager.h"
#include "View/Dlg/LeaveMsg/TKSendMsgDlg.h"
#include "View/Dlg/Setting/TKSettingLayer.h"
#include "View/Widget/TKShowScrollingText.h"
#include "engine2d.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"

namespace msgtest {

/// Counts postings of one notification name on the thread-safe centre.
class PostCounter : public engine2d::CCObject {
 public:
  // The name is copied into name_ before the body runs, so the same string serves both
  // registration and removal.
  explicit PostCounter(const char* name) : name_(name) {
    engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(PostCounter::onPost), name_.c_str(), nullptr);
  }
  // Removal by the same name means a counter on the stack, as in fetch(), is unregistered when it
  // goes out of scope.
  ~PostCounter() override {
    engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(
        this, name_.c_str());
  }
  // The posted object is ignored; each posting adds one.
  void onPost(engine2d::CCObject*) { ++count; }
  int count = 0;

 private:
  std::string name_;
};

class MsgTest : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  static constexpr const char* kOwner = "dev:msg-owner";
  static constexpr const char* kFriend = "dev:msg-friend";

  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    // Each test starts from tab 1, so a later settingTab() of 3 shows a switch made by the code
    // under test.
    TillKeep::TKSettingLayer::shared()->setTabIndex(1);
    gamekit::FarmServer::Options options;
    options.control = true;
    // The search paths are emptied before the server starts, so only the files that useGameFiles()
    // adds are found.
    engine2d::CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(loginAndLoad(kOwner, "msg-device"));
    ownerId = player()->gameuid;
    // makeFriend returns the new player's uid; the next line requires it to be positive.
    friendId = server.makeFriend(ownerId, kFriend, "Fern");
    ASSERT_GT(friendId, 0);
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(dlgtest::resourceDir() +
                                                                        "text_en.xml");
  }
  void TearDown() override {
    // The poll stops first, so no scheduled poll is sent while the server is shutting down.
    TillKeep::TKMsgManager::shared()->stop();
    gamekit::resetPopupManager();
    pump.step(10, 0.1);
    TillKeep::TKSendMsgDlg::shared()->purgePopup();
    TillKeep::TKDelMsgConfirmDlg::shared()->purgePopup();
    TillKeep::TKSettingLayer::shared()->hideMsgTab();
    TillKeep::TKSettingLayer::shared()->purgePopup();
    // The session can be null if SetUp failed before the login.
    if (session() != nullptr) session()->clearMsg();
    stopServer();
    // The network defaults and the object manager are reset, so the next test logs in from
    // nothing.
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }

  TillKeep::TKPlayer* player() {
    return TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  }
  TillKeep::TKGameSession* session() {
    return TillKeep::TKGameObjectManager::shared()->getSession();
  }
  TillKeep::TKMsgManager* msgs() { return TillKeep::TKMsgManager::shared(); }
  engine2d::CCArray* board() { return session()->getMsgArray(); }
  engine2d::CCDictionary* record(unsigned int i) {
    return dynamic_cast<engine2d::CCDictionary*>(board()->objectAtIndex(i));
  }
  static std::string field(engine2d::CCDictionary* rec, const char* key) {
    return rec != nullptr ? rec->valueForKey(key)->getCString() : "<none>";
  }
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  /// Logs in as `uid`, runs `what` there, waits for its commands, and logs
  /// the owner in again.
  template <class F>
  void as(const std::string& uid, F what) {
    // Each uid gets its own device id, for example "msg-device-dev:msg-friend". The owner always
    // comes back with "msg-device".
    ASSERT_TRUE(loginAndLoad(uid, "msg-device-" + uid));
    what();
    // The requests of what() must drain while that player is still logged in.
    ASSERT_TRUE(settled());
    gamekit::resetPopupManager();
    ASSERT_TRUE(loginAndLoad(kOwner, "msg-device"));
  }
  /// The board of `gameuid` as the player logged in reads it.
  void fetch(int gameuid) {
    // The counter is registered before getMsg(), so a reply announced during the call is still
    // counted. Exactly one announcement is expected.
    PostCounter loaded("MLeaveMsgLoaded");
    msgs()->getMsg(gameuid);
    ASSERT_TRUE(gamekit::pumpUntil([&] { return loaded.count == 1; }));
  }
  static std::string floatingText() {
    TillKeep::TKShowScrollingText* shown = TillKeep::TKShowScrollingText::getCurrent();
    return shown != nullptr && shown->getLabel() != nullptr ? shown->getLabel()->getString()
                                                            : "";
  }
  static int settingTab() { return TillKeep::TKSettingLayer::shared()->getTabIndex(); }
  static std::string text(const char* key) {
    return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
  }

  int ownerId = 0;
  int friendId = 0;
};

}  // namespace msgtest
