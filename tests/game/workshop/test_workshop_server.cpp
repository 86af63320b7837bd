// Workshops against the local game server: the seed farm's sugar mill makes
// three sugars, one is sped up, the ripe ones are harvested, and the server
// agrees after a new login; refused commands put the screen back.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>

#include "Controller/CursorController.h"
#include "Dev/TKDevPanel.h"
#include "Model/TKModelRows.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKItemDefault.h"
#include "View/Dlg/ClickTips/ProgressBar.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Dlg/ClickTips/TKWorkshopPanel.h"
#include "WorkshopServerEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/TwoCommands.h"

using TillKeep::TKEntity;
using TillKeep::TKIsoWorkshop;

namespace {

constexpr int kMill = 4;  // the seed farm's sugar mill
constexpr int kSugar = 334005;
constexpr int kSugarcane = 100705;

class WorkshopServer : public isotest::WorkshopServerTest {
 protected:
  void SetUp() override {
    WorkshopServerTest::SetUp();
    gamekit::resetPopupManager();
  }
  void TearDown() override {
    if (view != nullptr) view->dispose();
    view = nullptr;
    TillKeep::CursorController::shared()->setCurrentTool(nullptr);
    gamekit::resetPopupManager();
    TillKeep::TKWarnLayer::shared()->purgePopup();
    clock.reset();
    WorkshopServerTest::TearDown();
  }
  // Logs in and shows the sugar mill; the device clock then moves only
  // with the server's.
  bool start() {
    clock.reset();
    if (!login()) return false;
    clock = std::make_unique<gamekit::ScopedDeviceTime>(static_cast<long long>(std::time(nullptr)) +
                                                        advanced);
    if (view != nullptr) view->dispose();
    view = TKIsoWorkshop::create();
    gamekit::isoStage()->getBuildingLayer()->addChild(view);
    if (workshopModel(kMill) == nullptr) return false;
    view->initData(workshopModel(kMill));
    workshopModel(kMill)->setState();
    view->initSkin();
    return true;
  }
  bool advance(int seconds) {
    advanced += seconds;
    clock->advance(seconds);
    return server.advanceClock(seconds);
  }
  void dropSugar() {
    TillKeep::GameTool* tool = TillKeep::GameTool::create();
    tool->item = TillKeep::TKModelRows::item(kSugar);
    tool->target = view;
    tool->imageName = "334005.png";
    TillKeep::CursorController::shared()->setCurrentTool(tool);
    view->setIsOverMyContent(true);
    view->doToolUpAction(nullptr);
  }
  TKEntity::ProducingList& producing() { return *view->getModel()->producingList; }
  TKEntity::ProducingList& ripe() { return *view->getModel()->producedList; }

  TKIsoWorkshop* view = nullptr;
  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
  long long advanced = 0;
};

TEST_F(WorkshopServer, QueueThreeSpeedOneUpHarvestAndTheServerAgrees) {
  ASSERT_TRUE(start());
  const int cane = session()->getItemCountInPackageById(kSugarcane);
  ASSERT_GE(cane, 3);
  for (int i = 0; i < 3; ++i) dropSugar();
  ASSERT_EQ(3u, producing().size());
  EXPECT_EQ(cane - 3, session()->getItemCountInPackageById(kSugarcane));
  // a fourth finds every slot taken and sends nothing
  dropSugar();
  EXPECT_EQ(3u, producing().size());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopAdd") == 3; }));
  gamekit::pumpFrames(20);
  EXPECT_EQ(3u, producing().size());  // all kept

  // the first is sped up for cash
  const int cash = player()->points;
  ASSERT_GT(cash, 0);
  view->speedUpProducing(1);
  EXPECT_EQ(cash - 1, player()->points);
  EXPECT_EQ(1u, ripe().size());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopSpeedUp") == 1; }));
  gamekit::pumpFrames(20);
  EXPECT_EQ(1u, ripe().size());
  EXPECT_EQ(cash - 1, player()->points);

  // two minutes on the second is ripe too; the tick sees it
  ASSERT_TRUE(advance(125));
  for (int i = 0; i < 3; ++i) view->onGameTick();
  EXPECT_EQ(2u, ripe().size());
  EXPECT_EQ(TKEntity::kReadyToHarvest, view->getModel()->getBuildState());
  const int sugar = session()->getItemCountInPackageById(kSugar);
  view->onClick();
  // (a second later: two equal envelopes of the same second read as a
  // replay on the server)
  ASSERT_TRUE(advance(1));
  view->onClick();
  EXPECT_TRUE(ripe().empty());
  EXPECT_EQ(sugar + 2, session()->getItemCountInPackageById(kSugar));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopHarvest") == 2; }));
  gamekit::pumpFrames(20);
  EXPECT_EQ(sugar + 2, session()->getItemCountInPackageById(kSugar));

  // a new start finds the same: one product left, two sugars more
  ASSERT_TRUE(start());
  EXPECT_EQ(sugar + 2, session()->getItemCountInPackageById(kSugar));
  EXPECT_EQ(cane - 3, session()->getItemCountInPackageById(kSugarcane));
  EXPECT_EQ(1u, producing().size() + ripe().size());
}

TEST_F(WorkshopServer, RefusedCommandsRollBackOnScreen) {
  ASSERT_TRUE(start());
  dropSugar();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopAdd") == 1; }));
  gamekit::pumpFrames(20);
  ASSERT_EQ(1u, producing().size());

  // The screen thinks the sugar is done that the server still makes.
  producing()[0].time -= 600;
  view->onGameTick();
  view->onGameTick();
  ASSERT_EQ(1u, ripe().size());
  const int sugar = session()->getItemCountInPackageById(kSugar);
  view->onClick();
  EXPECT_EQ(sugar + 1, session()->getItemCountInPackageById(kSugar));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopHarvest") == 1; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return ripe().size() == 1; }));
  EXPECT_EQ(sugar, session()->getItemCountInPackageById(kSugar));

  // A speed-up of a product the server does not have: the cash and the
  // queue come back.
  ripe().clear();
  producing().clear();
  TKEntity::ProducingInfo ghost;
  ghost.itemIdText = "335002";
  ghost.time = TillKeep::CommUtil::getCurrentTime();
  producing().push_back(ghost);
  const int cash = player()->points;
  view->speedUpProducing(5);
  EXPECT_EQ(cash - 5, player()->points);
  EXPECT_EQ(1u, ripe().size());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopSpeedUp") == 1; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash; }));
  EXPECT_TRUE(ripe().empty());
  EXPECT_EQ(1u, producing().size());
  producing().clear();

  // An add of a product the workshop does not make is refused: the
  // materials come back and the queue shrinks again.
  const int cane = session()->getItemCountInPackageById(kSugarcane);
  view->getModel()->grids = 9;
  TillKeep::TKItemDefault* syrup = TillKeep::TKModelRows::item(335002);  // level 6
  ASSERT_NE(nullptr, syrup);
  player()->level = 10;
  session()->updatePackageItemCountById(kSugarcane, 3);
  view->setProduceItem(syrup);
  view->doWorshopAddAction(0, false);
  view->deleteCurrentToolMaterial(syrup);
  EXPECT_EQ(cane, session()->getItemCountInPackageById(kSugarcane));
  const size_t withSyrup = producing().size();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return producing().size() == withSyrup - 1; }));
  EXPECT_EQ(cane + 3, session()->getItemCountInPackageById(kSugarcane));
}

// Played as a player does, one request a second: the tap menu's product
// dropped three times, the progress bar's speed-up at its price, taps that
// harvest; the developer panel has no workshop actions left.
TEST_F(WorkshopServer, PlayedByTheTapMenuTheBarAndTaps) {
  using TillKeep::TKDevPanel;
  ASSERT_TRUE(start());
  for (int i = 0; i < 3; ++i) {
    dropSugar();
    ASSERT_TRUE(advance(1));
    ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopAdd") == i + 1; }));
  }
  TillKeep::CursorController::shared()->setCurrentTool(nullptr);
  view->setIsOverMyContent(false);
  gamekit::pumpFrames(20);
  ASSERT_EQ(3u, producing().size());
  // no merchant's buff ran: the adds carry none (not even -1)
  for (const auto& request : server.captured()) {
    EXPECT_EQ(std::string::npos, request.body.find("useBuff")) << request.body;
  }
  const int cash = player()->points;
  ASSERT_TRUE(view->isWorking());
  auto* row = dynamic_cast<TillKeep::TKItemDefault*>(view->getCurProduct());
  ASSERT_NE(row, nullptr);
  view->speedUpProducing(TillKeep::ProgressBar::speedUpPrice(row->speed_cash, view->getLeftTime(),
                                                             view->getTotalTime()));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopSpeedUp") == 1; }));
  gamekit::pumpFrames(20);
  EXPECT_EQ(1u, ripe().size());
  EXPECT_LT(player()->points, cash);
  const int sugar = session()->getItemCountInPackageById(kSugar);
  view->getModel()->setState();
  view->onClick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopHarvest") == 1; }));
  gamekit::pumpFrames(20);
  EXPECT_EQ(sugar + 1, session()->getItemCountInPackageById(kSugar));
  EXPECT_TRUE(ripe().empty());
  EXPECT_EQ(2u, producing().size());
  // with a buff the harvest names it
  session()->merchantBuffId = 3;
  ASSERT_TRUE(advance(130));
  for (int i = 0; i < 3; ++i) view->onGameTick();
  ASSERT_FALSE(ripe().empty());
  view->getModel()->setState();
  view->onClick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/WorkshopHarvest") == 2; }));
  EXPECT_NE(std::string::npos, server.captured().back().body.find("\"useBuff\":3"));
  session()->merchantBuffId = -1;
  EXPECT_EQ(1, view->getModel()->level);
  for (const char* gone : {"Queue a product", "Speed up the product being made",
                           "Harvest a ripe product", "Finish building a workshop"}) {
    EXPECT_FALSE(TKDevPanel::run("Workshops", gone)) << gone;
  }
}

// Two commands on the sugar mill before either is answered, one failing:
// the screen then shows what a new login shows.
enum class MillStep { kSpeedUp, kAdd, kBuyCell };
struct TwoOnTheMill {
  const char* name;
  int queued;  // products added and answered before the two
  int cash;    // on the server and the screen; -1: as the farm has it
  MillStep first, second;
  bool dropSecond;  // the second command is dropped unsent
};

class WorkshopTwoCommands : public WorkshopServer,
                            public ::testing::WithParamInterface<TwoOnTheMill> {
 protected:
  void TearDown() override {
    TillKeep::TKWorkshopPanel::shared()->close();
    WorkshopServer::TearDown();
  }
  std::string figures() {
    gamekit::pumpFrames(120);  // the flights land
    return gamekit::figure("cane", session()->getItemCountInPackageById(kSugarcane)) +
           gamekit::figure("sugar", session()->getItemCountInPackageById(kSugar)) +
           gamekit::figure("cash", player()->points) + gamekit::figure("exp", player()->exp) +
           gamekit::figure("making", static_cast<long long>(producing().size())) +
           gamekit::figure("ripe", static_cast<long long>(ripe().size())) +
           gamekit::figure("cells", view->getModel()->grids);
  }
  // Both the server and the screen hold `cash`.
  void cashBoth(int cash) {
    ASSERT_TRUE(server.setPlayer(player()->gameuid,
                                 "{\"points\":" + std::to_string(cash) + "}"));
    player()->points = cash;
  }
  void queued(int products) {
    const int sent = commandsSeen("building/WorkshopAdd");
    for (int i = 0; i < products; ++i) dropSugar();
    ASSERT_TRUE(gamekit::pumpUntil(
        [&] { return commandsSeen("building/WorkshopAdd") == sent + products; }));
    gamekit::pumpFrames(20);
  }
  void buyCell() {
    TillKeep::TKWorkshopPanel* panel = TillKeep::TKWorkshopPanel::shared();
    panel->open(view);
    panel->_onConfirmCashLayer();
  }
};

TEST_P(WorkshopTwoCommands, TheScreenShowsWhatTheServerKept) {
  ASSERT_TRUE(start());
  gamekit::TwoCommands two;
  two.screen = [&] { return figures(); };
  two.reload = [&] { return start(); };
  const TwoOnTheMill& c = GetParam();
  if (c.queued > 0) queued(c.queued);
  if (c.cash >= 0) cashBoth(c.cash);
  auto step = [&](MillStep which) -> std::function<void()> {
    switch (which) {
      case MillStep::kSpeedUp:
        return [&] { view->speedUpProducing(5); };  // the server's price is 1
      case MillStep::kAdd:
        return [&] { dropSugar(); };
      case MillStep::kBuyCell:
        return [&] { buyCell(); };
    }
    return nullptr;
  };
  two.first = step(c.first);
  two.second = step(c.second);
  two.dropSecond = c.dropSecond;
  EXPECT_TRUE(gamekit::screenMatchesServer(two));
}

INSTANTIATE_TEST_SUITE_P(
    Mill, WorkshopTwoCommands,
    ::testing::Values(
        TwoOnTheMill{"TwoSpeedUpsTheFirstRefused", 2, 0, MillStep::kSpeedUp, MillStep::kSpeedUp,
                     false},
        TwoOnTheMill{"TwoSpeedUpsTheSecondRefused", 2, 1, MillStep::kSpeedUp, MillStep::kSpeedUp,
                     false},
        TwoOnTheMill{"ASpeedUpRefusedWhileTheAddAfterItIsKept", 1, 0, MillStep::kSpeedUp,
                     MillStep::kAdd, false},
        TwoOnTheMill{"ASpeedUpKeptTheAddAfterItDroppedUnsent", 1, -1, MillStep::kSpeedUp,
                     MillStep::kAdd, true},
        TwoOnTheMill{"TwoCellPurchasesTheFirstRefused", 0, 0, MillStep::kBuyCell,
                     MillStep::kBuyCell, false},
        // 6: the first cell's price
        TwoOnTheMill{"TwoCellPurchasesTheSecondRefused", 0, 6, MillStep::kBuyCell,
                     MillStep::kBuyCell, false}),
    [](const ::testing::TestParamInfo<TwoOnTheMill>& info) { return std::string(info.param.name); });

}  // namespace
