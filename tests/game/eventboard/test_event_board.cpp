// The event board with its real layouts against the local game server: the
// tab, title, notice and pages it opens with for each state of the
// server-wide events; a press on the selected tab; the order double-reward
// page; the all-players goal page (digits, bar, stars, the ranking asked at
// most every 30 minutes, one press claiming both rewards, paid once, a
// refused claim undone, the train-order event's claims after the run); the next
// event (an invitation) opening on its own tab and tiers; the
// top-contributor cells and their visits; the last result page.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/GlobalActivity/ContributorCell.h"
#include "View/Dlg/GlobalActivity/FBInviteActivityLayer.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "View/Dlg/GlobalActivity/LastGlobalActivityLayer.h"
#include "View/Dlg/GlobalActivity/NpcOrderActivity.h"
#include "View/Dlg/GlobalActivity/TrainOrderActivityLayer.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Widget/TKShowScrollingText.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::CommUtil;
using TillKeep::ContributorCell;
using TillKeep::GameUIFactory;
using TillKeep::GlobalActivityLayer;
using TillKeep::LastGlobalActivityLayer;
using TillKeep::NpcOrderActivity;
using TillKeep::TKGlobalActivityController;
using TillKeep::TrainOrderActivityLayer;

const char* const kUid = "dev:event-board";
const char* const kDevice = "event-board-device";

TKGlobalActivityController* state() { return TKGlobalActivityController::shared(); }
GlobalActivityLayer* board() { return GlobalActivityLayer::shared(); }
int now() { return CommUtil::getCurrentTime(); }

std::string text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}

std::string labelText(CCNode* node) {
  auto* label = dynamic_cast<CCLabelTTF*>(node);
  return label != nullptr ? label->getString() : "<no label>";
}

std::string field(CCDictionary* dict, const char* key) {
  auto* value = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

class EventBoard : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::FarmServer::Options options;
    options.control = true;
    options.seed = seedFile();
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(login(1));
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(dlgtest::resourceDir() +
                                                                        "text_en.xml");
    state()->reset();
    // The board lives for the whole program: its layout is built anew for
    // this test's GL state on the next opening.
    board()->onReloadCCB();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    pump.step(10, 0.1);
    settled();
    board()->onReloadCCB();
    board()->setBuilding(nullptr);
    state()->reset();
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  /// The farm a new player starts with; "" for the server's own.
  virtual std::string seedFile() { return ""; }
  bool login(int serial) {
    if (!gamekit::ServerFarmEnv::login(kUid, kDevice, serial)) return false;
    loadFarm();
    return true;
  }
  int me() { return std::atoi(field(loginData(), "gameuid").c_str()); }
  int serverCash() { return std::atoi(field(loginData(), "points").c_str()); }
  TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  void control(const std::string& key, const std::string& action, int gameuid = 0, int amount = 0) {
    std::string body = "{\"key\":\"" + key + "\",\"action\":\"" + action + "\"";
    if (action == "score") {
      body += ",\"gameuid\":" + std::to_string(gameuid) + ",\"score\":" + std::to_string(amount);
    }
    std::string answer;
    ASSERT_TRUE(server.postControl("/control/activity", body + "}", &answer)) << answer;
  }
  // A login that reads the running events and waits for their data.
  void loginForEvents(int serial) {
    ASSERT_TRUE(login(serial));
    ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getEndTime() > 1; }));
    ASSERT_TRUE(settled());
  }
  GlobalActivityLayer* open() {
    gamekit::resetPopupManager();
    board()->setOpenEffect(false);
    manager()->showPopup(board(), true, nullptr, nullptr, true);
    pump.step(2, 0.1);
    return board();
  }
  void pressTab(int tag) {
    CCControlButton* tab = board()->getTabButton(tag - GlobalActivityLayer::kFirstTab);
    ASSERT_NE(tab, nullptr);
    board()->onTabBtn(tab, 0);
  }
  TrainOrderActivityLayer* goalPage() {
    return dynamic_cast<TrainOrderActivityLayer*>(board()->getPage(GlobalActivityLayer::kGoalPage));
  }
  std::string floated() {
    auto* shown = TillKeep::TKShowScrollingText::getCurrent();
    return shown != nullptr && shown->getLabel() != nullptr ? shown->getLabel()->getString() : "";
  }
  // One run of the contribution with the test's player and a friend Bea
  // scored; the goal is 500.
  int contributionWith(int mine, int beas) {
    const int bea = server.makeFriendPlayer(me(), "Bea");
    EXPECT_GT(bea, 0);
    control("ContributeActivity", "start");
    control("ContributeActivity", "score", me(), mine);
    control("ContributeActivity", "score", bea, beas);
    return bea;
  }
};

// -- opening --------------------------------------------------------------------------

TEST_F(EventBoard, OpensOnTheTabTitleAndNoticeOfTheRunningEvent) {
  struct Case {
    const char* name;
    std::function<void()> set;
    int tab;
    const char* title;
    bool notice;
    bool fourthTab;
    bool npcPage;
  };
  auto on = [](const char* kind) {
    state()->setHasActivity(true);
    state()->setActivityKind(kind);
  };
  auto ended = [&](int total) {
    on("trainOrder");
    state()->setEndTime(now() - 10);
    state()->setAwardEndTime(now() + 3600);
    state()->setAllAwardLimit(200);
    state()->setAllTotalPoints(total);
  };
  const std::vector<Case> cases = {
      {"nothing on", [] {}, 100, "EventNo_Title", true, false, false},
      {"visitors' orders double",
       [&] {
         on("npcOrder");
         state()->setcanShowFirstTab(1);
         state()->setEndTime(now() + 600);
       },
       100, "Event_Title", false, false, true},
      {"train-order running",
       [&] {
         on("trainOrder");
         state()->setEndTime(now() + 3600);
         state()->setAwardEndTime(now() + 7200);
       },
       101, "EventGlobal_Title", false, false, false},
      {"train-order over, goal reached", [&] { ended(250); }, 100, "EventNo_Title", true, true,
       false},
      {"train-order over, goal missed", [&] { ended(150); }, 100, "EventNo_Title", true, false,
       false},
      {"animal mating running",
       [&] {
         on("animalMate");
         state()->setMateEndTime(now() + 600);
       },
       101, "mateBoardTitle", false, false, false},
      {"animal mating over",
       [&] {
         on("animalMate");
         state()->setMateEndTime(now() - 10);
       },
       102, "mateRandInfo", false, false, false},
      {"only the truck orders double",
       [&] {
         session()->openparams = "orderCarDoubleReward:" + std::to_string(now() + 900);
         state()->initData();
       },
       100, "Event_Title", false, false, true},
      {"only the invitation", [&] {
         on("1_SW");
         state()->setHasFbInviteActivity(true);
       },
       101, "EventNo_Title", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state()->reset();
    board()->onReloadCCB();
    c.set();
    GlobalActivityLayer* shown = open();
    ASSERT_EQ(gamekit::currentPopup(), shown);
    EXPECT_EQ(shown->getTabIndex(), c.tab);
    EXPECT_EQ(labelText(shown->getTitleLabel()), text(c.title));
    EXPECT_EQ(shown->getNoEventLabel()->isVisible(), c.notice);
    EXPECT_EQ(shown->getTabButton(3)->isEnabled(), c.fourthTab);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shown->getTabButton(i)->getTag(), 100 + i);
    auto* npc = dynamic_cast<NpcOrderActivity*>(shown->getPage(GlobalActivityLayer::kNpcOrderPage));
    const bool npcShown = npc != nullptr && npc->getDisplyObject() != nullptr &&
                          npc->getDisplyObject()->getParent() == shown->getDetailLayer();
    EXPECT_EQ(npcShown, c.npcPage);
    // The animal-mate event shows its information page or its ranking page;
    // a running train-order event and the invitation their reward tiers on
    // the second tab; the other openings without the order page show none.
    const bool mate = state()->getActivityKind() == "animalMate";
    if (mate) {
      GameUIFactory* page = shown->getPage(c.tab == 101 ? GlobalActivityLayer::kMateInfoPage
                                                       : GlobalActivityLayer::kMateRankPage);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->getDisplyObject()->getParent(), shown->getDetailLayer());
    } else if (c.tab == 101) {
      auto* tiers = dynamic_cast<TillKeep::FBInviteActivityLayer*>(
          shown->getPage(state()->hasFbInviteActivity() ? GlobalActivityLayer::kInvitePage
                                                        : GlobalActivityLayer::kTiersPage));
      ASSERT_NE(tiers, nullptr);
      EXPECT_EQ(tiers->getKind(), state()->hasFbInviteActivity() ? "fbInvite" : "trainOrder");
      EXPECT_EQ(tiers->getDisplyObject()->getParent(), shown->getDetailLayer());
    } else if (!c.npcPage) {
      EXPECT_EQ(shown->getDetailLayer()->getChildrenCount(), 0u);
    }
    gamekit::resetPopupManager();
  }
}

// The board lives for the whole game: the "Event results" tab is checked
// again at each opening. Once the award window is over, while another event
// runs or when none does, it is off and the board does not open on it.
TEST_F(EventBoard, TheResultsTabEndsWithTheAwardWindow) {
  auto endedTrain = [] {
    state()->setHasActivity(true);
    state()->setActivityKind("trainOrder");
    state()->setEndTime(now() - 10);
    state()->setAwardEndTime(now() + 3600);
    state()->setAllAwardLimit(200);
    state()->setAllTotalPoints(250);
  };
  struct Case {
    const char* name;
    std::function<void()> then;
    bool open;  // the results tab can still be chosen
    int tab;
    const char* title;
  };
  const std::vector<Case> cases = {
      {"still within the award window", [] {}, true, 103, "EventOver_Title"},
      {"the award window is over", [] { state()->setAwardEndTime(now() - 1); }, false, 101,
       "EventNo_Title"},
      {"a contribution runs",
       [] {
         state()->setActivityKind("contributeActivity");
         state()->setEndTime(now() + 3600);
         state()->setAwardEndTime(now() + 7200);
       },
       false, 101, "EventGlobal_Title"},
      {"visitors' orders double",
       [] {
         state()->setActivityKind("npcOrder");
         state()->setcanShowFirstTab(1);
         state()->setEndTime(now() + 600);
       },
       false, 100, "Event_Title"},
      {"nothing runs", [] { state()->reset(); }, false, 100, "EventNo_Title"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state()->reset();
    board()->onReloadCCB();
    endedTrain();
    GlobalActivityLayer* shown = open();
    ASSERT_TRUE(shown->getTabButton(3)->isEnabled());
    pressTab(103);  // the player closes the board on the results
    ASSERT_EQ(shown->getTabIndex(), 103);
    gamekit::resetPopupManager();
    pump.step(2, 0.1);
    // The results page asked the server, which runs no such event, for the
    // ranking: its empty answer does not stand for the ended event.
    ASSERT_TRUE(settled());
    endedTrain();

    c.then();
    open();
    EXPECT_EQ(shown->getTabButton(3)->isEnabled(), c.open);
    EXPECT_EQ(shown->getTabIndex(), c.tab);
    EXPECT_EQ(labelText(shown->getTitleLabel()), text(c.title));
    if (!c.open) {
      auto* results = shown->getPage(GlobalActivityLayer::kLastResultPage);
      EXPECT_TRUE(results == nullptr || results->getDisplyObject() == nullptr ||
                  results->getDisplyObject()->getParent() != shown->getDetailLayer());
    }
    gamekit::resetPopupManager();
    pump.step(2, 0.1);
  }
}

TEST_F(EventBoard, OpeningsFromTheAnimalSideChooseInformationOrRanking) {
  // The openings from the animal side choose the information, or the
  // ranking once the mating is over.
  state()->setMateEndTime(now() + 600);
  board()->setTabIndex();
  EXPECT_EQ(board()->getTabIndex(), 101);
  state()->setMateEndTime(now() - 1);
  board()->setTabIndex();
  EXPECT_EQ(board()->getTabIndex(), 102);
}

TEST_F(EventBoard, TheSelectedTabChangesNothingAnotherReplacesTheContent) {
  state()->setHasActivity(true);
  state()->setActivityKind("npcOrder");
  state()->setcanShowFirstTab(1);
  state()->setEndTime(now() + 600);
  GlobalActivityLayer* shown = open();
  ASSERT_EQ(shown->getTabIndex(), 100);
  CCLayer* detail = shown->getDetailLayer();
  ASSERT_EQ(detail->getChildrenCount(), 1u);
  CCNode* content = static_cast<CCNode*>(detail->getChildren()->objectAtIndex(0));
  TillKeep::GameUIFactory* page = shown->getPage(GlobalActivityLayer::kNpcOrderPage);
  CCControlButton* first = shown->getTabButton(0);
  CCNode* look = first->getBackgroundSpriteForState(CCControlStateNormal);

  pressTab(100);
  EXPECT_EQ(detail->getChildrenCount(), 1u);
  EXPECT_EQ(detail->getChildren()->objectAtIndex(0), content);
  EXPECT_EQ(shown->getPage(GlobalActivityLayer::kNpcOrderPage), page);
  EXPECT_EQ(first->getBackgroundSpriteForState(CCControlStateNormal), look) << "no redraw";

  // The goal tab on this event: nothing to show but the notice; the order
  // page is gone from the content and stays held.
  pressTab(102);
  EXPECT_EQ(shown->getTabIndex(), 102);
  EXPECT_EQ(detail->getChildrenCount(), 0u);
  EXPECT_TRUE(shown->getNoEventLabel()->isVisible());
  EXPECT_EQ(labelText(shown->getTitleLabel()), text("EventNo_Title"));
  EXPECT_EQ(shown->getPage(GlobalActivityLayer::kNpcOrderPage), page);

  // Back: a new order page replaces the old one.
  pressTab(100);
  ASSERT_EQ(detail->getChildrenCount(), 1u);
  EXPECT_NE(shown->getPage(GlobalActivityLayer::kNpcOrderPage), page);
  EXPECT_FALSE(shown->getNoEventLabel()->isVisible());
  EXPECT_EQ(labelText(shown->getTitleLabel()), text("Event_Title"));
}

TEST_F(EventBoard, WithoutAnyEventNoTabPressMakesAPage) {
  std::vector<TillKeep::GameUIFactory*> held;
  for (int kind = 0; kind < GlobalActivityLayer::kPageKinds; ++kind) {
    held.push_back(board()->getPage(kind));
  }
  GlobalActivityLayer* shown = open();
  for (int tab : {101, 102, 103, 100}) {
    SCOPED_TRACE(tab);
    pressTab(tab);
    EXPECT_EQ(shown->getTabIndex(), tab);
    EXPECT_EQ(shown->getDetailLayer()->getChildrenCount(), 0u);
    EXPECT_TRUE(shown->getNoEventLabel()->isVisible());
    EXPECT_EQ(labelText(shown->getTitleLabel()),
              text(tab == 103 ? "EventOver_Title" : "EventNo_Title"));
  }
  for (int kind = 0; kind < GlobalActivityLayer::kPageKinds; ++kind) {
    EXPECT_EQ(shown->getPage(kind), held[kind]) << "no new page of kind " << kind;
  }
}

// -- order double-reward page -----------------------------------------------------------

TEST_F(EventBoard, TheOrderPageShowsTheTruckEventWhileItRuns) {
  const int npcEnd = now() + 2 * 3600 + 150;  // mid-minute: the text holds for seconds
  const int truckEnd = now() + 3 * 86400 + 7200 + 1800;
  for (bool truck : {false, true}) {
    SCOPED_TRACE(truck ? "truck orders too" : "visitors' orders only");
    state()->reset();
    board()->onReloadCCB();
    std::string params = "NPCOrderDoubleActivity:" + std::to_string(npcEnd);
    if (truck) params += ",orderCarDoubleReward:" + std::to_string(truckEnd);
    session()->openparams = params;
    state()->initData();
    open();
    auto* page = dynamic_cast<NpcOrderActivity*>(board()->getPage(GlobalActivityLayer::kNpcOrderPage));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(labelText(page->getTitleLabel()), text("EventNpc_Title"));
    EXPECT_EQ(labelText(page->getLeftTimeLabel()), text("SpecialLbTime"));
    EXPECT_FALSE(page->getLinkButton()->isVisible());
    CCSpriteFrame* truckPicture =
        TillKeep::TKTextureController::shared()->createSpriteFrameTryFromSheet("orderCarDouble.png");
    ASSERT_NE(truckPicture, nullptr);
    EXPECT_EQ(page->getActivityImage()->isFrameDisplayed(truckPicture), truck);
    EXPECT_EQ(labelText(page->getDetailLabel()), text(truck ? "EventNpc_Text2" : "EventNpc_Text"));
    const std::string left = state()->getLeftTime(truck ? truckEnd : npcEnd);
    EXPECT_EQ(labelText(page->getTimeLabel()), left);
    EXPECT_NE(state()->getLeftTime(truckEnd), state()->getLeftTime(npcEnd));
    if (truck) {
      EXPECT_EQ(labelText(page->getDetailLabel2()), text("EventNpc_Text3"));
      pump.step(2, 0.1);
      screenshot("event_board_orders.png", 1024, 768);
    }
    gamekit::resetPopupManager();
  }
}

// -- all-players goal page ---------------------------------------------------------------

TEST_F(EventBoard, TheGoalPageDrawsDigitsBarAndStars) {
  state()->setHasActivity(true);
  state()->setActivityKind("trainOrder");
  state()->setEndTime(now() + 3600);
  state()->setAwardEndTime(now() + 7200);
  open();
  pressTab(102);
  TrainOrderActivityLayer* page = goalPage();
  ASSERT_NE(page, nullptr);
  // The ranking it asked for (none runs on the server) redraws it first.
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getRankListTime() > 0; }));
  pump.step(2, 0.1);
  EXPECT_EQ(page->getKind(), "trainOrder");
  EXPECT_EQ(labelText(board()->getTitleLabel()), text("Event_Title"));
  EXPECT_EQ(labelText(page->member("m_topContributorsTTF")), text("G_Top"));

  page->setNowNum(1234567890);
  std::string digits;
  for (int k = 10; k >= 1; --k) digits += labelText(page->member("m_total" + std::to_string(k)));
  EXPECT_EQ(digits, "1234567890");
  page->setNowNum(7);
  EXPECT_EQ(labelText(page->member("m_total1")), "7");
  EXPECT_EQ(labelText(page->member("m_total10")), "0");

  auto* bar = dynamic_cast<CCProgressTimer*>(
      page->member("progressLayer")->getChildByTag(TrainOrderActivityLayer::kBarTag));
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(page->member("guidePro")->isVisible());
  const float height = bar->getContentSize().height * bar->getScaleY();
  EXPECT_NEAR(height, 256 * 0.79f, 0.5f) << "the bar picture of the layout";
  const struct {
    int total;
    int goal;
    int stars;
    float percent;
    float starY;
  } cases[] = {
      {0, 100, 0, 0.0f, 396.8f - height},
      {5, 100, 0, 4.995f, 396.8f - (1 - 0.04995f) * height},  // 5 % is not above 5
      {6, 100, 1, 5.994f, 396.8f - (1 - 0.05994f) * height},
      {26, 100, 2, 25.974f, 396.8f - (1 - 0.25974f) * height},
      {46, 100, 3, 45.954f, 396.8f - (1 - 0.45954f) * height},
      {66, 100, 4, 65.934f, 396.8f - (1 - 0.65934f) * height},
      {900, 100, 4, 99.9f, 396.8f - (1 - 0.999f) * height},  // above the goal: full
      {0, 0, 0, 0.0f, 396.8f - height},                      // no goal: reached, empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " of " + std::to_string(c.goal));
    state()->setAllTotalPoints(c.total);
    state()->setAllAwardLimit(c.goal);
    page->loadData(nullptr);
    int stars = 0;
    for (int i = 1; i <= 4; ++i) stars += page->member("m_proStar" + std::to_string(i))->isVisible();
    EXPECT_EQ(stars, c.stars);
    EXPECT_NEAR(bar->getPercentage(), c.percent, 0.01);
    EXPECT_NEAR(page->member("guideStar")->getPositionY(), c.starY, 0.05);
    EXPECT_EQ(labelText(page->member("m_totalNumTTF")), std::to_string(c.goal));
    // The train-order event is never claimable here.
    EXPECT_FALSE(static_cast<CCControlButton*>(page->member("m_rewardBtn"))->isEnabled());
    EXPECT_FALSE(page->member("m_proStar5")->isVisible());
    if (c.total == 900) {
      pump.step(2, 0.1);
      screenshot("event_board_goal_full.png", 1024, 768);
    }
  }
}

// The train event's all-players reward is coins on the server: the goal
// page shows the coin's icon beside the count, and the count keeps clear
// of the claim button.
TEST_F(EventBoard, TheGoalPageShowsTheAllPlayersRewardsOwnItem) {
  control("TrainOrderActivity", "start");
  loginForEvents(2);
  ASSERT_EQ(state()->getAllAward(), "100021:1000");
  open();
  pressTab(102);
  TrainOrderActivityLayer* page = goalPage();
  ASSERT_NE(page, nullptr);
  auto* icon = dynamic_cast<CCSprite*>(page->member("m_rewardIcon"));
  ASSERT_NE(icon, nullptr);
  CCSpriteFrame* coin =
      TillKeep::TKTextureController::shared()->createSpriteFrameTryFromSheet("100021.png");
  CCSpriteFrame* cash =
      TillKeep::TKTextureController::shared()->createSpriteFrameTryFromSheet("100020.png");
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(cash, nullptr);
  ASSERT_FALSE(coin->getRect().equals(cash->getRect()));
  EXPECT_TRUE(icon->isFrameDisplayed(coin));
  EXPECT_EQ(labelText(page->member("m_rewardNumTTF")), "x1000");
  CCNode* count = page->member("m_rewardNumTTF");
  CCNode* claim = page->member("m_rewardBtn");
  ASSERT_EQ(count->getParent(), claim->getParent());
  EXPECT_FALSE(count->boundingBox().intersectsRect(claim->boundingBox()));
}

TEST_F(EventBoard, TheGoalPageAsksForTheRankingAtMostEveryHalfHour) {
  const int bea = server.makeFriendPlayer(me(), "Bea");
  control("TrainOrderActivity", "start");
  control("TrainOrderActivity", "score", me(), 150);
  control("TrainOrderActivity", "score", bea, 90);
  loginForEvents(2);
  ASSERT_EQ(state()->getActivityKind(), "trainOrder");
  const int before = commandsSeen("other/ActivityBase");
  open();
  pressTab(102);
  TrainOrderActivityLayer* page = goalPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getRankListTime() > 0; }));
  pump.step(2, 0.1);
  EXPECT_EQ(commandsSeen("other/ActivityBase"), before + 1);
  EXPECT_NE(lastBodyWith("getRankLists").find("TrainOrderActivity"), std::string::npos);
  // The reply redrew the page: the total of both players, both rows.
  std::string digits;
  for (int k = 3; k >= 1; --k) digits += labelText(page->member("m_total" + std::to_string(k)));
  EXPECT_EQ(digits, "240");
  ASSERT_NE(page->getContributorList(), nullptr);
  EXPECT_EQ(page->getContributorList()->getTableView()->getContainer()->getChildrenCount(), 2u);
  // Goal 200 reached by a player who delivered: the all-players reward can
  // be claimed (the place's only after the run).
  EXPECT_TRUE(static_cast<CCControlButton*>(page->member("m_rewardBtn"))->isEnabled());
  EXPECT_TRUE(state()->canGetGlobalReward());
  EXPECT_FALSE(state()->canGetRankReward());

  // Shown again within the half hour: nothing asked.
  pressTab(100);
  pressTab(102);
  settled();
  EXPECT_EQ(commandsSeen("other/ActivityBase"), before + 1);
  // Past it: asked again.
  ASSERT_TRUE(server.advanceClock(1801));
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(TillKeep::TKGlobalDefine::shared()->getDeltaTime() - 1801);
  pressTab(100);
  pressTab(102);
  settled();
  EXPECT_EQ(commandsSeen("other/ActivityBase"), before + 2);
}

TEST_F(EventBoard, OnePressClaimsBothRewardsAndTheServerPaysThemOnce) {
  contributionWith(300, 250);
  control("ContributeActivity", "end");
  ASSERT_TRUE(server.advanceClock(5));
  loginForEvents(2);
  ASSERT_EQ(state()->getActivityKind(), "contributeActivity");
  const int cashBefore = player()->points;
  ASSERT_EQ(cashBefore, serverCash());
  GlobalActivityLayer* shown = open();
  ASSERT_EQ(shown->getTabIndex(), 100);
  EXPECT_TRUE(shown->getTabButton(3)->isEnabled()) << "the goal was reached";
  pressTab(102);
  TrainOrderActivityLayer* page = goalPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getKind(), "contributeActivity");
  EXPECT_EQ(page->getRewardNum(), "10");
  EXPECT_EQ(labelText(page->member("m_rewardNumTTF")), "x10");
  auto* claim = static_cast<CCControlButton*>(page->member("m_rewardBtn"));
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getRankListTime() > 0; }));
  pump.step(2, 0.1);
  EXPECT_TRUE(claim->isEnabled());
  EXPECT_TRUE(page->member("m_proStar5")->isVisible());
  ASSERT_TRUE(state()->canGetGlobalReward());
  ASSERT_TRUE(state()->canGetRankReward());
  ASSERT_EQ(state()->getMyRankReward(), "100020:50");  // first place
  pump.step(5, 0.1);
  screenshot("event_board_goal.png", 1024, 768);
  const int seen = commandsSeen("other/ActivityBase");

  page->onRewardBtn(claim, 0);
  // At once: both credited, both flags taken, both notices (the rank's last).
  EXPECT_FALSE(claim->isEnabled());
  EXPECT_EQ(player()->points, cashBefore + 10 + 50);
  EXPECT_TRUE(state()->isAllAwardTaken());
  EXPECT_EQ(state()->getRankAwardTaken(), 1);
  // (one floating text at a time: the rank's replaced the all-players')
  const std::string name = field(state()->getMyRankInfo(), "nickName");
  EXPECT_EQ(name, "Farmer");
  EXPECT_EQ(floated(), TillKeep::TKLocalization::sharedLocalization()->getTextEx(
                           "ge_ranklist_award", name.c_str()));
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("other/ActivityBase"), seen + 2);
  EXPECT_NE(lastBodyWith("getAllAward").find("ContributeActivity"), std::string::npos);
  const std::string rank = lastBodyWith("getRankAward");
  EXPECT_NE(rank.find("\"rank\":\"1\""), std::string::npos) << rank;
  EXPECT_EQ(player()->points, cashBefore + 60);

  // The server paid each once: a new login has the same cash and both taken.
  state()->reset();
  loginForEvents(3);
  EXPECT_EQ(serverCash(), cashBefore + 60);
  EXPECT_TRUE(state()->isAllAwardTaken());
  EXPECT_FALSE(state()->canGetGlobalReward());
}

// A contribution's claim flags do not carry over to the next event: after
// a contribution the player took part in, a train-order event the player
// delivered nothing to, ended with its goal reached, offers no claim (the
// contribution's "contributed" stood for it and sent a claim the server
// refused).
TEST_F(EventBoard, TheNextEventStartsWithoutTheLastEventsClaimFlags) {
  const int bea = contributionWith(300, 250);
  loginForEvents(2);
  ASSERT_EQ(state()->getActivityKind(), "contributeActivity");
  ASSERT_TRUE(state()->canGetGlobalReward());
  control("ContributeActivity", "end");
  const int past = 86400 + 10;  // the contribution's claims are over
  ASSERT_TRUE(server.advanceClock(past));
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(TillKeep::TKGlobalDefine::shared()->getDeltaTime() - past);
  control("TrainOrderActivity", "start");
  control("TrainOrderActivity", "score", bea, 210);
  control("TrainOrderActivity", "end");
  ASSERT_TRUE(server.advanceClock(5));
  loginForEvents(3);  // the same game, logged in again
  ASSERT_EQ(state()->getActivityKind(), "trainOrder");
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getAllTotalPoints() == 210; }));
  EXPECT_EQ(state()->getContributed(), 0);
  EXPECT_FALSE(state()->canGetGlobalReward());
  EXPECT_FALSE(state()->canGetRankReward());
  EXPECT_FALSE(state()->isAllAwardTaken());
  open();
  pressTab(102);
  TrainOrderActivityLayer* page = goalPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getRankListTime() > 0; }));
  pump.step(2, 0.1);
  EXPECT_FALSE(static_cast<CCControlButton*>(page->member("m_rewardBtn"))->isEnabled());
}

// After a train-order event the player delivered to: the goal page's one
// press claims the all-players reward and the place's reward under the train
// event, credited at once, the server's figures taken, each paid once.
TEST_F(EventBoard, AfterATrainEventTheGoalAndThePlaceAreClaimedOnce) {
  const int bea = server.makeFriendPlayer(me(), "Bea");
  control("TrainOrderActivity", "start");
  control("TrainOrderActivity", "score", me(), 90);
  control("TrainOrderActivity", "score", bea, 150);
  control("TrainOrderActivity", "end");
  ASSERT_TRUE(server.advanceClock(5));
  loginForEvents(2);
  ASSERT_EQ(state()->getActivityKind(), "trainOrder");
  // Known with the event's data: the place, what it pays, taking part.
  EXPECT_EQ(state()->getMyRank(), 2);
  ASSERT_EQ(state()->getMyRankReward(), "100020:30");
  ASSERT_TRUE(state()->canGetGlobalReward());
  ASSERT_TRUE(state()->canGetRankReward());
  const int cashBefore = player()->points;
  const int coinsBefore = player()->coin;
  GlobalActivityLayer* shown = open();
  EXPECT_EQ(shown->getTabIndex(), 100);
  EXPECT_TRUE(shown->getTabButton(3)->isEnabled());
  pressTab(102);
  TrainOrderActivityLayer* page = goalPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getKind(), "trainOrder");
  auto* claim = static_cast<CCControlButton*>(page->member("m_rewardBtn"));
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getRankListTime() > 0; }));
  pump.step(2, 0.1);
  ASSERT_TRUE(claim->isEnabled());
  pump.step(5, 0.1);
  screenshot("event_board_train_goal.png", 1024, 768);
  const int seen = commandsSeen("other/ActivityBase");

  page->onRewardBtn(claim, 0);
  EXPECT_FALSE(claim->isEnabled());
  EXPECT_EQ(player()->points, cashBefore + 30);
  EXPECT_EQ(player()->coin, coinsBefore + 1000);
  EXPECT_TRUE(state()->isAllAwardTaken());
  EXPECT_EQ(state()->getRankAwardTaken(), 1);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("other/ActivityBase"), seen + 2);
  EXPECT_NE(lastBodyWith("getAllAward").find("TrainOrderActivity"), std::string::npos);
  const std::string rank = lastBodyWith("getRankAward");
  EXPECT_NE(rank.find("TrainOrderActivity"), std::string::npos) << rank;
  EXPECT_NE(rank.find("\"rank\":\"2\""), std::string::npos) << rank;
  // Nothing refused: the credit stands.
  EXPECT_EQ(player()->points, cashBefore + 30);
  EXPECT_EQ(player()->coin, coinsBefore + 1000);
  // A second press claims nothing.
  page->onRewardBtn(claim, 0);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("other/ActivityBase"), seen + 2);

  // Paid once: a new login has the same figures, both taken, no claim left.
  gamekit::resetPopupManager();
  state()->reset();
  loginForEvents(3);
  EXPECT_EQ(serverCash(), cashBefore + 30);
  EXPECT_EQ(player()->coin, coinsBefore + 1000);
  EXPECT_TRUE(state()->isAllAwardTaken());
  EXPECT_EQ(state()->getRankAwardTaken(), 1);
  EXPECT_FALSE(state()->canGetGlobalReward());
  EXPECT_FALSE(state()->canGetRankReward());
}

// The invitation event after a train-order event is over (run and claims):
// the board opens on the invitation's reward tiers, with the invitation's
// own progress (no friend came yet: no claim, an empty bar), not on the
// goal tab the player left it on nor with the train event's count.
TEST_F(EventBoard, TheInvitationAfterATrainEventShowsItsOwnTiers) {
  const int bea = server.makeFriendPlayer(me(), "Bea");
  control("TrainOrderActivity", "start");
  control("TrainOrderActivity", "score", me(), 150);
  control("TrainOrderActivity", "score", bea, 60);
  loginForEvents(2);
  ASSERT_EQ(state()->getActivityKind(), "trainOrder");
  ASSERT_EQ(state()->getUserNum(), 150);
  open();
  pressTab(102);  // the player looks at the goal and closes the board there
  ASSERT_NE(goalPage(), nullptr);
  ASSERT_TRUE(settled());
  gamekit::resetPopupManager();
  pump.step(2, 0.1);

  control("TrainOrderActivity", "end");
  const int past = 86400 + 10;  // the train event's claims are over too
  ASSERT_TRUE(server.advanceClock(past));
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(TillKeep::TKGlobalDefine::shared()->getDeltaTime() - past);
  control("FacebookFeedActivity", "start");
  loginForEvents(3);  // the same game, logged in again
  ASSERT_TRUE(state()->hasFbInviteActivity());
  EXPECT_NE(state()->getActivityKind(), "trainOrder");

  GlobalActivityLayer* shown = open();
  EXPECT_EQ(shown->getTabIndex(), 101);
  EXPECT_EQ(labelText(shown->getTitleLabel()), text("EventNo_Title"));
  EXPECT_FALSE(shown->getNoEventLabel()->isVisible());
  auto* tiers = dynamic_cast<TillKeep::FBInviteActivityLayer*>(
      shown->getPage(GlobalActivityLayer::kInvitePage));
  ASSERT_NE(tiers, nullptr);
  EXPECT_EQ(tiers->getKind(), "fbInvite");
  EXPECT_EQ(tiers->getDisplyObject()->getParent(), shown->getDetailLayer());
  EXPECT_EQ(tiers->getThresholdList(), "1,3,5,10,20");
  for (int n = 0; n < 5; ++n) {
    auto* claim = tiers->member("sRewardBtn0" + std::to_string(n));
    ASSERT_NE(claim, nullptr);
    EXPECT_FALSE(claim->isVisible()) << "tier " << n;
  }
  EXPECT_FLOAT_EQ(tiers->getBar()->getPercentage(), 0.0f);
}

TEST_F(EventBoard, ARefusedClaimIsUndone) {
  contributionWith(300, 250);
  loginForEvents(2);
  ASSERT_TRUE(state()->canGetGlobalReward());
  // Taken already on another device: the screen does not know yet.
  auto* replies = new gamekit::CommandReplies();
  replies->autorelease();
  TillKeep::TKNetCommand* taken = TillKeep::TKNetCommand::create();
  taken->setCommand("other/ActivityBase");
  taken->add("activitykey", "ContributeActivity");
  taken->add("action", "getAllAward");
  replies->attachTo(taken);
  taken->doSend();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return replies->answers == 1; }));
  const int cashBefore = player()->points;
  open();
  pressTab(102);
  TrainOrderActivityLayer* page = goalPage();
  ASSERT_NE(page, nullptr);
  auto* claim = static_cast<CCControlButton*>(page->member("m_rewardBtn"));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return claim->isEnabled(); }));
  page->onRewardBtn(claim, 0);
  EXPECT_EQ(floated(), TillKeep::TKLocalization::sharedLocalization()->getTextEx(
                           "ge_everyone_got", field(state()->getMyRankInfo(), "nickName").c_str()));
  EXPECT_EQ(player()->points, cashBefore + 10);
  EXPECT_TRUE(state()->isAllAwardTaken());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cashBefore; }));
  gamekit::resetPopupManager();  // the refusal's message
  EXPECT_FALSE(state()->isAllAwardTaken());
}

// -- top-contributor cells ----------------------------------------------------------------

// A farm whose owner has no name yet.
class NamelessEventBoard : public EventBoard {
 protected:
  std::string seedFile() override {
    std::ifstream in(std::string(FARM_SOURCE_DIR) + "/server/seed_farm.json");
    std::stringstream all;
    all << in.rdbuf();
    std::string seed = all.str();
    const std::string named = "\"displayname\": \"Farmer\"";
    const std::size_t at = seed.find(named);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) seed.replace(at, named.size(), "\"displayname\": \"\"");
    path_ = std::string(FARM_TEST_OUTPUT_DIR) + "/nameless_seed.json";
    std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
    std::ofstream(path_) << seed;
    return path_;
  }
  std::string path_;
};

TEST_F(NamelessEventBoard, ContributorCellsShowTheRowsAndVisitOtherFarms) {
  const int bea = contributionWith(20, 90);
  loginForEvents(2);
  state()->getTrainOrderRankList("ContributeActivity");
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getRankRows()->count() == 2; }));
  ContributorCell* cell = ContributorCell::create();
  ASSERT_NE(cell, nullptr);
  cell->retain();
  const struct {
    std::string name;
    std::string score;
    int gameuid;
  } rows[] = {{"Bea", "90", bea}, {std::to_string(me()), "20", me()}};  // no name: the id
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    cell->drawCell(i);
    EXPECT_EQ(cell->getIndex(), i);
    EXPECT_EQ(labelText(cell->getNumLabel()), rows[i].score);
    EXPECT_EQ(labelText(cell->getNameLabel()), rows[i].name);
    EXPECT_EQ(field(cell->getRow(), "gameuid"), std::to_string(rows[i].gameuid));
  }
  // The own row: no visit.
  const int visitsBefore = commandsSeen("GetFriendInfo");
  cell->drawCell(1);
  cell->onGoContributorHomeBtn(cell->getHomeButton(), 0);
  // A swipe across Bea's row: no visit.
  cell->drawCell(0);
  cell->getHomeButton()->dragFarX = true;
  cell->onGoContributorHomeBtn(cell->getHomeButton(), 0);
  cell->getHomeButton()->dragFarX = false;
  settled();
  EXPECT_EQ(commandsSeen("GetFriendInfo"), visitsBefore);
  // A newer ranking replaces the state's rows while the cell still shows
  // Bea's; a press on it: the visit of the row it shows.
  CCObject* shownRow = state()->getRankRows()->objectAtIndex(0);
  const int asked = state()->getRankListTime();
  ASSERT_TRUE(server.advanceClock(2));
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(TillKeep::TKGlobalDefine::shared()->getDeltaTime() - 2);
  state()->getTrainOrderRankList("ContributeActivity");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return state()->getRankListTime() > asked; }));
  EXPECT_NE(state()->getRankRows()->objectAtIndex(0), shownRow);
  cell->onGoContributorHomeBtn(cell->getHomeButton(), 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("GetFriendInfo") == visitsBefore + 1; }));
  EXPECT_NE(lastBodyWith("GetFriendInfo").find(std::to_string(bea)), std::string::npos);
  settled();
  cell->release();
}

TEST_F(EventBoard, ALongNameIsCutToFit) {
  const int bea = server.makeFriendPlayer(me(), std::string(32, 'W'));
  ASSERT_GT(bea, 0);
  control("TrainOrderActivity", "start");
  control("TrainOrderActivity", "score", bea, 3);
  loginForEvents(2);
  state()->getTrainOrderRankList("TrainOrderActivity");
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getRankRows()->count() == 1; }));
  ContributorCell* cell = ContributorCell::create();
  ASSERT_NE(cell, nullptr);
  cell->retain();
  cell->drawCell(0);
  const std::string shown = labelText(cell->getNameLabel());
  EXPECT_LT(shown.size(), 32u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  cell->release();
}

// -- last result page ---------------------------------------------------------------------

TEST_F(EventBoard, TheLastResultPageAsksForTheRankingOnlyWhileNoneArrived) {
  contributionWith(300, 250);
  control("ContributeActivity", "end");
  ASSERT_TRUE(server.advanceClock(5));
  loginForEvents(2);
  ASSERT_EQ(state()->getRankListTime(), 0);
  GlobalActivityLayer* shown = open();
  ASSERT_TRUE(shown->getTabButton(3)->isEnabled());
  const int before = commandsSeen("other/ActivityBase");
  pressTab(103);
  EXPECT_EQ(labelText(shown->getTitleLabel()), text("EventOver_Title"));
  EXPECT_FALSE(shown->getNoEventLabel()->isVisible());
  auto* page =
      dynamic_cast<LastGlobalActivityLayer*>(shown->getPage(GlobalActivityLayer::kLastResultPage));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->getKind(), "contributeActivity");
  EXPECT_EQ(labelText(page->getRewardNumLabel()), "+10");
  EXPECT_EQ(labelText(page->getTopLabel()), text("G_Top"));
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getRankListTime() > 0; }));
  pump.step(2, 0.1);
  EXPECT_EQ(commandsSeen("other/ActivityBase"), before + 1);
  EXPECT_EQ(page->getContributorList()->getTableView()->getContainer()->getChildrenCount(), 2u);
  screenshot("event_board_last_result.png", 1024, 768);
  // Any later showing, however late: what the state holds, nothing asked.
  ASSERT_TRUE(server.advanceClock(3600));
  pressTab(100);
  pressTab(103);
  settled();
  EXPECT_EQ(commandsSeen("other/ActivityBase"), before + 1);
}

TEST_F(EventBoard, AnEmptyRankingGivesAnEmptyList) {
  control("TrainOrderActivity", "start");
  control("TrainOrderActivity", "end");
  ASSERT_TRUE(server.advanceClock(5));
  ASSERT_TRUE(login(2));
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getAwardEndTime() > 0; }));
  settled();
  open();
  pressTab(103);
  auto* page =
      dynamic_cast<LastGlobalActivityLayer*>(board()->getPage(GlobalActivityLayer::kLastResultPage));
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([] { return state()->getRankListTime() > 0; }));
  pump.step(2, 0.1);
  ASSERT_NE(page->getContributorList(), nullptr);
  EXPECT_EQ(page->getContributorList()->getTableView()->getContainer()->getChildrenCount(), 0u);
}

}  // namespace
