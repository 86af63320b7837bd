// The animal-mate event pages on the event board with their real layouts
// against the local game server: the information page, the ranking page's
// own row (with the score raised since the ranking came), the rows and
// their visit panels, the claim button's window, a claim paid once and a
// refused claim undone.

#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKLocalization.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "View/Dlg/GlobalActivity/MateActivityLayer.h"
#include "View/Dlg/GlobalActivity/TKMateScoreItem.h"
#include "View/Dlg/GlobalActivity/TKMateScoreLayer.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::CommUtil;
using TillKeep::GlobalActivityLayer;
using TillKeep::TKGlobalActivityController;
using TillKeep::TKMateScoreItem;
using TillKeep::TKMateScoreLayer;

TKGlobalActivityController* state() { return TKGlobalActivityController::shared(); }
GlobalActivityLayer* board() { return GlobalActivityLayer::shared(); }

std::string text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}
std::string labelText(CCLabelTTF* label) { return label != nullptr ? label->getString() : "<none>"; }

class MatePages : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(login(1));
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(dlgtest::resourceDir() +
                                                                        "text_en.xml");
    state()->reset();
    board()->onReloadCCB();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    pump.step(10, 0.1);
    settled();
    board()->onReloadCCB();
    state()->reset();
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  bool login(int serial) {
    if (!gamekit::ServerFarmEnv::login("dev:mate-pages", "mate-pages-device", serial)) return false;
    loadFarm();
    return true;
  }
  TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  int me() { return player() != nullptr ? player()->gameuid : 0; }
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  void control(const std::string& action, int gameuid = 0, int amount = 0) {
    std::string body = "{\"key\":\"AnimalMateActivity\",\"action\":\"" + action + "\"";
    if (action == "score") {
      body += ",\"gameuid\":" + std::to_string(gameuid) + ",\"score\":" + std::to_string(amount);
    }
    std::string answer;
    ASSERT_TRUE(server.postControl("/control/activity", body + "}", &answer)) << answer;
  }
  // A mate run with the player scoring `mine` and a friend Bea `beas`,
  // ended when asked; logged in again so the game reads it.
  int run(int mine, int beas, bool ended, int serial = 2) {
    const int bea = server.makeFriendPlayer(me(), "Bea");
    EXPECT_GT(bea, 0);
    control("start");
    control("score", me(), mine);
    control("score", bea, beas);
    if (ended) control("end");
    EXPECT_TRUE(login(serial));
    EXPECT_TRUE(gamekit::pumpUntil(
        [] { return state()->getMateRankRows() != nullptr && state()->getMateRankRows()->count() == 2; }));
    settled();
    return bea;
  }
  TKMateScoreLayer* rankingPage() {
    gamekit::resetPopupManager();
    board()->setOpenEffect(false);
    manager()->showPopup(board(), true, nullptr, nullptr, true);
    pump.step(2, 0.1);
    board()->onTabBtn(board()->getTabButton(102 - GlobalActivityLayer::kFirstTab), 0);
    pump.step(2, 0.1);
    return dynamic_cast<TKMateScoreLayer*>(board()->getPage(GlobalActivityLayer::kMateRankPage));
  }
};

TEST_F(MatePages, TheInformationPageShowsTitleTextAndTimeLeft) {
  run(3, 5, false);
  ASSERT_EQ(state()->getActivityKind(), "animalMate");
  gamekit::resetPopupManager();
  board()->setOpenEffect(false);
  manager()->showPopup(board(), true, nullptr, nullptr, true);
  pump.step(2, 0.1);
  board()->onTabBtn(board()->getTabButton(101 - GlobalActivityLayer::kFirstTab), 0);
  pump.step(2, 0.1);
  auto* info = dynamic_cast<TillKeep::MateActivityLayer*>(
      board()->getPage(GlobalActivityLayer::kMateInfoPage));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(labelText(info->getTitleLabel()), text("mateBoardTitle"));
  // (The page was drawn up to a second ago.)
  const std::string shown = labelText(info->getTimeLabel());
  const int end = state()->getMateEndTime();
  EXPECT_TRUE(shown == state()->getLeftTime(end) || shown == state()->getLeftTime(end + 1))
      << shown;
  EXPECT_NE(shown, "");
}

// The two lines on the rewards stand inside the page's panel, clear of the
// claim button beside them.
TEST_F(MatePages, TheRankingsRewardLinesKeepClearOfTheClaimButton) {
  run(3, 5, false);
  TKMateScoreLayer* page = rankingPage();
  ASSERT_NE(page, nullptr);
  CCNode* button = page->getReceiveButton();
  for (CCLabelTTF* line : {page->getTimeText(), page->getHintText()}) {
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->getParent(), button->getParent());
    const CCRect box = line->boundingBox();
    EXPECT_FALSE(box.intersectsRect(button->boundingBox())) << line->getString();
    EXPECT_GE(box.getMinX(), 0.0f) << line->getString();
    EXPECT_LE(box.getMaxX(), 790.0f) << line->getString();  // the panel's right edge
  }
}

TEST_F(MatePages, TheRankingShowsTheRowsAndTheOwnRaisedScoreButNoClaimWhileRunning) {
  run(3, 5, false);
  state()->addMateActMyScore(4);  // two matings since the ranking came
  TKMateScoreLayer* page = rankingPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(labelText(page->getOwnRank()), "2");
  EXPECT_EQ(labelText(page->getOwnScore()), "7");
  EXPECT_FALSE(page->getReceiveButton()->isEnabled());  // the run goes on
  ASSERT_NE(page->getList(), nullptr);
  CCNode* parent = CCNode::create();
  TKMateScoreItem* first = TKMateScoreItem::create();
  TKMateScoreItem* second = TKMateScoreItem::create();
  parent->addChild(first);
  parent->addChild(second);
  first->drawCell(0);
  second->drawCell(1);
  EXPECT_EQ(labelText(first->getNameLabel()), "Bea");
  EXPECT_EQ(labelText(first->getScoreLabel()), "5");
  EXPECT_EQ(labelText(second->getScoreLabel()), "7");  // own row: the local score
  // Bea's row: the first press opens its panel unarmed, the second arms it.
  first->onCellHighlight(0);
  EXPECT_TRUE(first->getVisitLayer()->isVisible());
  EXPECT_FALSE(first->getVisitButton()->isEnabled());
  first->onCellHighlight(0);
  EXPECT_TRUE(first->getVisitButton()->isEnabled());
  // The own row closes the other panel and opens none.
  second->onCellHighlight(1);
  EXPECT_FALSE(first->getVisitLayer()->isVisible());
  EXPECT_FALSE(second->getVisitLayer()->isVisible());
  // A visit goes to Bea's farm only.
  const int visits = commandsSeen("GetFriendInfo");
  second->onGoFriendHomeClick(nullptr, 0);
  settled();
  EXPECT_EQ(commandsSeen("GetFriendInfo"), visits);
  first->onMateImageClick(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("GetFriendInfo") == visits + 1; }));
  settled();
  // Home again: the visited farm's objects go with the stage.
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
  gamekit::resetIsoStage();
}

TEST_F(MatePages, AClaimInTheWindowIsCreditedAtOnceAndPaidOnce) {
  run(3, 5, true);
  ASSERT_TRUE(TKMateScoreLayer::canClaim());
  TKMateScoreLayer* page = rankingPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->getReceiveButton()->isEnabled());
  const int cash = player()->points;
  page->onRewardBtn();
  // Place 2 is in the bracket of 3: 30 cash.
  EXPECT_EQ(player()->points, cash + 30);
  EXPECT_EQ(state()->getMateRankRewardState(), 1);
  EXPECT_FALSE(TKMateScoreLayer::canClaim());
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("getRankAward").find("\"rank\":\"2\""), std::string::npos)
      << lastBodyWith("getRankAward");
  pump.step(5, 0.1);
  EXPECT_EQ(player()->points, cash + 30);
  EXPECT_EQ(state()->getMateRankRewardState(), 1);
  // A second press (the state back to unclaimed by hand) is refused and
  // undone: paid once.
  state()->setMateActRankRewardState(0);
  TKMateScoreLayer* again = rankingPage();
  ASSERT_NE(again, nullptr);
  again->onRewardBtn();
  EXPECT_EQ(player()->points, cash + 60);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash + 30; }));
  gamekit::resetPopupManager();  // the refusal's message
  EXPECT_EQ(state()->getMateRankRewardState(), 0);
}

TEST_F(MatePages, TheClaimWindowRunsFromTheEndToTheAwardEnd) {
  run(3, 5, true);
  const int end = state()->getMateEndTime();
  ASSERT_TRUE(TKMateScoreLayer::canClaim());
  state()->setMateEndTime(CommUtil::getCurrentTime() + 1);  // one second before the end
  EXPECT_FALSE(TKMateScoreLayer::canClaim());
  state()->setMateEndTime(CommUtil::getCurrentTime());  // now is the end
  EXPECT_TRUE(TKMateScoreLayer::canClaim());
  state()->setMateEndTime(end);
  state()->setMateActRankRewardState(1);
  EXPECT_FALSE(TKMateScoreLayer::canClaim());
}

}  // namespace
