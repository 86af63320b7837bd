// The simple information dialogs: the gender choice against the local game
// server, the special-item introductions, the level hint, the version prompt
// and the loading popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "DlgTestEnv.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKHttpClient.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "Util/Net/TKSigningKey.h"
#include "View/Widget/TKProgressBar.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/doubles/TKActivityManager.h"
#include "View/Dlg/Setting/TKSettingLayer.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using namespace TillKeep;

// Shorthand for the game-object manager's active player. The gender tests set its sex field before
// opening the dialog and poll it afterwards.
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// --- gender choice, against the local game server

// Takes the session values of a login reply, as the login flow keeps them.
class LoginReply : public CCObject {
 public:
  // Counts every reply, including ones without a login block, so login() can stop pumping on any
  // answer. Each dynamic_cast step yields null when a piece is missing or has another type. In
  // that case the method returns before storing anything.
  void onReply(CCObject* result) {
    ++answers;
    auto* r = dynamic_cast<TKNetResult*>(result);
    auto* data = r != nullptr ? dynamic_cast<CCDictionary*>(r->getResultData()) : nullptr;
    auto* login =
        data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("login")) : nullptr;
    if (login == nullptr) return;
    // Only these two values are copied into TKNetDefault; the rest of the login dictionary is
    // dropped.
    TKNetDefault::setStringValueForKey("gameuid", login->valueForKey("gameuid")->getCString());
    TKNetDefault::setIntValueForKey("authcode", login->valueForKey("authcode")->intValue());
  }
  // Number of replies seen so far; login() polls it until it is above zero.
  int answers = 0;
};

// Each test here runs its own local farm server, opens the shared gender dialog through the popup
// manager, and then inspects the requests the server captured.
class GenderChoice : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  // ASSERT_TRUE inside a helper only returns from start(), not from the test. Callers go on after
  // a failed server start unless they check for a fatal failure. The settings tab is reset to 0 so
  // that a switch to tab 1 can be seen.
  void start(const gamekit::FarmServer::Options& options) {
    // The settings list the server writes, not the one of Resources/.
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    TKSettingLayer::shared()->setTabIndex(0);
  }
  // Stops the server before clearing TKNetDefault. The clear removes the uid, gameuid and authcode
  // that login() stored, so they do not carry into the next test.
  void TearDown() override {
    stopServer();
    TKNetDefault::clear();
    DlgTest::TearDown();
  }
  // Stores a dev uid with a zero authcode, sends LoginNew, and blocks until LoginReply has counted
  // an answer. The session it stores lets the later ChangeSex request run as a logged-in player.
  void login() {
    TKNetDefault::setStringValueForKey("uid", "dev:gender-player");
    TKNetDefault::setIntValueForKey("authcode", 0);
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("LoginNew");
    command->add("deviceId", "gender-device");
    LoginReply* reply = new LoginReply();
    reply->autorelease();
    command->setSuccessCallback(
        CCCallFuncO::create(reply, callfuncO_selector(LoginReply::onReply), nullptr));
    command->doSend();
    // Fails the test if pumpUntil gives up before any reply arrives.
    ASSERT_TRUE(gamekit::pumpUntil([&] { return reply->answers > 0; }));
  }
  // One request can carry several commands, so this counts command names, not requests. Each match
  // adds the bool's value of 1.
  int changeSexRequests() {
    int n = 0;
    for (const auto& request : server.captured()) {
      for (const auto& name : request.commands) n += name == "user/ChangeSex";
    }
    return n;
  }
  // Always returns the same shared dialog. A mark chosen in one case is still set when the next
  // case opens it.
  TKChooseGenderConfirmDlg* open() {
    TKChooseGenderConfirmDlg* dialog = TKChooseGenderConfirmDlg::shared();
    manager()->showPopup(dialog, true, nullptr, nullptr, true);
    return dialog;
  }
};

// Closing without a new choice must switch settings to tab 1, put the settings layer back on
// screen, and send no ChangeSex request.
TEST_F(GenderChoice, NoChangeSendsNothingAndReopensSettings) {
  start({});
  player()->sex = TKChooseGenderConfirmDlg::kFemale;
  struct Case {
    const char* what;
    // Only 3 is acted on below. A case with 0 closes without clicking.
    int click;  // 0 none, 2 male, 3 female
  } cases[] = {{"nothing chosen", 0}, {"the same value", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Resetting the popup manager and the tab makes the second case start from the same screen as
    // the first.
    gamekit::resetPopupManager();
    TKSettingLayer::shared()->setTabIndex(0);
    TKChooseGenderConfirmDlg* dialog = open();
    ASSERT_EQ(gamekit::currentPopup(), dialog);
    EXPECT_TRUE(dialog->getFemaleMark()->isVisible());
    EXPECT_FALSE(dialog->getMaleMark()->isVisible());
    if (c.click == 3) dialog->onFemaleBtnClick(nullptr, 0);
    dialog->onCloseClick(nullptr, 0);
    EXPECT_EQ(TKSettingLayer::shared()->getTabIndex(), 1);
    EXPECT_EQ(gamekit::currentPopup(), TKSettingLayer::shared());
  }
  // Thirty frames give any stray request time to reach the server before the zero count is
  // checked.
  gamekit::pumpFrames(30);
  EXPECT_EQ(changeSexRequests(), 0);
}

TEST_F(GenderChoice, ANewChoiceIsStoredByTheServer) {
  start({});
  // Login comes first so the ChangeSex request is sent within a session.
  login();
  player()->sex = TKChooseGenderConfirmDlg::kFemale;
  TKChooseGenderConfirmDlg* dialog = open();
  dialog->onMaleBtnClick(nullptr, 0);
  EXPECT_TRUE(dialog->getMaleMark()->isVisible());
  EXPECT_FALSE(dialog->getFemaleMark()->isVisible());
  dialog->onCloseClick(nullptr, 0);
  EXPECT_EQ(gamekit::currentPopup(), dialog);  // open until the server agrees
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->sex == TKChooseGenderConfirmDlg::kMale; }));
  EXPECT_EQ(changeSexRequests(), 1);
  // The login request is captured too, so every body is scanned and a single match is enough.
  bool sawTwo = false;
  for (const auto& request : server.captured()) {
    sawTwo = sawTwo || request.body.find("\"sex\":2") != std::string::npos;
  }
  EXPECT_TRUE(sawTwo);
  EXPECT_EQ(TKSettingLayer::shared()->getTabIndex(), 1);
  EXPECT_EQ(gamekit::currentPopup(), TKSettingLayer::shared());
}

TEST_F(GenderChoice, ARefusedChangeKeepsTheDialogAndTheChoice) {
  gamekit::FarmServer::Options options;
  // The scripted server answers with status 0 and an error code instead of success.
  options.script =
      R"([{"json": {"response": [{"status": 0, "errorCode": 9002, "errorMsg": "no"}]}}])";
  start(options);
  player()->sex = TKChooseGenderConfirmDlg::kFemale;
  TKChooseGenderConfirmDlg* dialog = open();
  dialog->onMaleBtnClick(nullptr, 0);
  dialog->onCloseClick(nullptr, 0);
  // The test waits for the request first, then for the confirm layer that reports the refusal.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return changeSexRequests() == 1; }));
  // The protocol layer's error question takes the screen once the refusal
  // arrives; the choice stays.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == TKConfirmLayer::shared(); }));
  EXPECT_EQ(player()->sex, TKChooseGenderConfirmDlg::kFemale);
  EXPECT_TRUE(dialog->getMaleMark()->isVisible());
  // The dialog keeps male as its choice although the player stays female. This is why a second
  // close sends the request again.
  EXPECT_EQ(dialog->getChosen(), TKChooseGenderConfirmDlg::kMale);
  EXPECT_EQ(TKSettingLayer::shared()->getTabIndex(), 0);  // not asked for
  // Clears the error popup before the second close.
  gamekit::resetPopupManager();
  dialog->onCloseClick(nullptr, 0);  // close again: sent again
  EXPECT_TRUE(gamekit::pumpUntil([&] { return changeSexRequests() == 2; }));
}

// --- introductions, level hint, version prompt, loading popup

class InfoDialogs : public dlgtest::DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    // Gives the version prompt test an empty list of finished activities.
    gamekit::resetActivityManager();
  }
  void TearDown() override {
    // Removes the recording opener installed by the version prompt test.
    TKDevice::setUrlOpener(nullptr);
    DlgTest::TearDown();
  }
};

// The flag is cleared in TKStaticData before each case, but the check reads it from CCUserDefault.
// Showing either popup must therefore write 1 there.
TEST_F(InfoDialogs, IntroductionsMarkTheIntroductionRead) {
  struct Case {
    const char* name;
    TKPopup* dialog;
    int tag;
  } cases[] = {{"tree", TKSpeTreePop::shared(), 2455},
               {"forest", TKRareForestLayer::shared(), 2456}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKStaticData::shared()->setInt("TK_SPETREELOCK", 0);
    manager()->showPopup(c.dialog, true, nullptr, nullptr, true);
    EXPECT_EQ(gamekit::currentPopup(), c.dialog);
    EXPECT_EQ(c.dialog->getPopupTag(), c.tag);
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("TK_SPETREELOCK", 0), 1);
    // The cases hold TKPopup pointers, so the close handler is reached through a cast to
    // GameUIFactory.
    static_cast<GameUIFactory*>(c.dialog)->onCloseButtonClick(nullptr, 0);
    EXPECT_EQ(gamekit::currentPopup(), nullptr);
  }
}

TEST_F(InfoDialogs, LevelHintLetsTouchesThroughAndHidesOnTheNextOne) {
  TKLevelOpenLayer* hint = TKLevelOpenLayer::shared();
  EXPECT_FALSE(hint->isModal());
  hint->setLevelInfo("Opens at level 12");
  hint->setIntroInfo("The bakery bakes bread.");
  manager()->showPopup(hint, true, nullptr, nullptr, true);
  ASSERT_EQ(gamekit::currentPopup(), hint);
  EXPECT_TRUE(hint->getIsShow());
  EXPECT_EQ(hint->getLevelLabel()->getString(), std::string("Opens at level 12"));
  EXPECT_EQ(hint->getLevelInfoLabel()->getString(), std::string("The bakery bakes bread."));
  // Worked number: 768 - 76 = 692, so the layout sits 76 points below the top of the 768-high
  // window.
  EXPECT_FLOAT_EQ(hint->getMainLayer()->getPositionY(), 768 - 76);
  // Not modal: no backdrop, the layout sits in the container as it is.
  EXPECT_EQ(hint->getDisplyObject()->getParent(), popups);
  hint->hide();
  EXPECT_FALSE(hint->getIsShow());
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  EXPECT_EQ(popups->getChildByTag(2464), nullptr);
}

TEST_F(InfoDialogs, VersionPromptTextsStorePageAndActivityQueue) {
  std::vector<std::string> opened;
  // The lambda records each URL and reports success, so no real browser is opened.
  TKDevice::setUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  TKVersionUpdateLayer* prompt = TKVersionUpdateLayer::shared();
  TKStaticData::shared()->setString("updateMsg", "");
  manager()->showPopup(prompt, true, nullptr, nullptr, true);
  // With an empty updateMsg, the label shows the text keyed versionUpdateInfo.
  EXPECT_EQ(prompt->getInfoLabel()->getString(), std::string("versionUpdateInfo"));
  prompt->onOkBtnclick(nullptr, 0);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
  EXPECT_EQ(gamekit::currentPopup(), prompt);  // stays on screen
  EXPECT_TRUE(gamekit::finishedActivities().empty());
  // Only the close button finishes the newVersion activity; the OK button left the queue empty.
  prompt->onCloseButtonClick(nullptr, 0);
  EXPECT_EQ(gamekit::finishedActivities(), std::vector<std::string>{"newVersion"});

  TKStaticData::shared()->setString("updateMsg", "Version 2 has new crops!");
  // The same shared prompt shown again picks up the new updateMsg, so the text is read at each
  // show.
  manager()->showPopup(prompt, true, nullptr, nullptr, true);
  EXPECT_EQ(prompt->getInfoLabel()->getString(), std::string("Version 2 has new crops!"));
}

// Records the names it hears.
class Ear : public CCObject {
 public:
  // Counts each notification; the posted object is ignored.
  void heard(CCObject*) { ++opened; }
  int opened = 0;
};

TEST_F(InfoDialogs, LoadingPopupCoversTheWindowAndRunsItsBar) {
  Ear ear;
  CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
      &ear, callfuncO_selector(Ear::heard), "MModelPopupOpened", nullptr);
  loadScreen* loading = loadScreen::shared();
  EXPECT_FALSE(loading->getOpenEffect());
  EXPECT_FALSE(loading->getCloseOnKeyBackPressed());
  manager()->showPopup(loading, true, nullptr, nullptr, true);
  ASSERT_EQ(gamekit::currentPopup(), loading);
  // A 4:3 window over a 3:2 picture: the heights match.
  const CCSize picture = loading->getLoadingPicture()->getContentSize();
  // Worked example: a picture 512 high gives a scale of 1.5, stretching it to the window height.
  EXPECT_FLOAT_EQ(loading->getFillScale(), 768.0f / picture.height);
  TKProgressBar* bar = loading->getProgressBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->getSpeed(), 300);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 20);
  // Sixty steps of 1/60 s make one second. At speed 300 the bar would pass 100, yet it is expected
  // to hold at 98 until close() fills it.
  pump.step(60, 1.0 / 60);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 98);
  // Flushes queued work so that a late announcement would still be counted.
  drainQueue();
  EXPECT_EQ(ear.opened, 0);  // the loading popup is not announced
  loading->close();
  EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
  // The observer must be removed before the stack-held ear goes out of scope.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(&ear, "MModelPopupOpened");
}

}  // namespace
