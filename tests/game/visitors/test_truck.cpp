// The order truck: its 22-second delivery trip and the flags the rest of the
// game reads, taps during and after a trip, the reward split of the
// double-reward activity, and a pending reward after a reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Controller/TKWorldCupController.h"
#include "Ext/TKPopupManager.h"
#include "Util/Map/TKMap.h"
#include "View/Dlg/Order/OrderCarLayer.h"
#include "View/Widget/TKTruckNode.h"
#include "gamekit/PopupKit.h"
#include "testkit/LogSink.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "VisitorTestEnv.h"
#include "gamekit/ActivityKit.h"
#include "gamekit/doubles/VisitorDialogs.h"

using namespace TillKeep;
using namespace engine2d;

namespace {

using Truck = visitortest::VisitorTest;

// The "+n" labels of the icons flying to the HUD.
std::vector<std::string> flying() {
  std::vector<std::string> out;
  CCNode* loot = UIUtil::getContainerByTag(2500);
  CCArray* icons = loot != nullptr ? loot->getChildren() : nullptr;
  for (unsigned int i = 0; icons != nullptr && i < icons->count(); ++i) {
    auto* icon = static_cast<CCNode*>(icons->objectAtIndex(i));
    CCArray* kids = icon->getChildren();
    for (unsigned int k = 0; kids != nullptr && k < kids->count(); ++k) {
      if (auto* label = dynamic_cast<CCLabelBMFont*>(kids->objectAtIndex(k))) {
        out.push_back(label->getString());
      }
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

void clearFlights() {
  if (CCNode* loot = UIUtil::getContainerByTag(2500)) loot->removeAllChildrenWithCleanup(true);
}

TEST_F(Truck, DeliveryTripTakesTwentyTwoSeconds) {
  player()->level = 5;
  ASSERT_NE(session()->orderList, nullptr);  // the session makes it empty
  manager()->start();
  TKIsoTruck* truck = truckOnStage();
  ASSERT_NE(truck, nullptr);
  EXPECT_TRUE(manager()->hasTruck());
  const GridPoint home = TKMap::openGlToGrid(truck->getPosition());
  EXPECT_EQ(home, GridPoint(37, 25));
  // The order dialog shown once keeps its layout; its deliver button is off
  // while the truck is away.
  OrderCarLayer::shared()->purgePopup();  // made anew in this test's scene
  OrderCarLayer::shared()->setOpenEffect(false);
  TKPopupManager::shared()->showPopup(OrderCarLayer::shared(), true, nullptr, nullptr, true);
  ASSERT_EQ(gamekit::currentPopup(), OrderCarLayer::shared());
  ASSERT_NE(OrderCarLayer::shared()->getDisplyObject(), nullptr) << "its layout";
  gamekit::resetPopupManager();
  auto* deliver = dynamic_cast<engine2d::extension::CCControlButton*>(OrderCarLayer::shared()->member("carbtn"));
  ASSERT_NE(deliver, nullptr);
  OrderCarLayer::shared()->updateSendBtnEnable(false);

  manager()->truckLeave();
  EXPECT_TRUE(manager()->getisLeaving());
  EXPECT_TRUE(manager()->getcanGetReward());
  EXPECT_FALSE(manager()->hasTruck());
  run(10.0f);
  // Off the map with the goods; taps are ignored during the trip.
  EXPECT_EQ(TKMap::openGlToGrid(truck->getPosition()), GridPoint(59, 138));
  truck->onClick();
  EXPECT_TRUE(gamekit::visitorDialogCalls().empty());
  run(11.5f);
  EXPECT_TRUE(manager()->getisLeaving());
  run(1.0f);
  EXPECT_FALSE(manager()->getisLeaving());
  EXPECT_FALSE(truck->getIsMoving());
  EXPECT_TRUE(manager()->getcanGetReward());
  EXPECT_EQ(TKMap::openGlToGrid(truck->getPosition()), home);
  EXPECT_TRUE(deliver->isEnabled()) << "the truck is back";
  EXPECT_TRUE(manager()->hasTruck());
  manager()->stop();
}

TEST_F(Truck, TapCollectsAPendingRewardOrOpensTheOrders) {
  player()->level = 5;
  ASSERT_NE(session()->orderList, nullptr);  // the session makes it empty
  manager()->start();
  TKIsoTruck* truck = truckOnStage();
  ASSERT_NE(truck, nullptr);
  // Empty truck: the truck-order dialog for the order car.
  truck->onClick();
  EXPECT_EQ(gamekit::currentPopup(), OrderCarLayer::shared());
  EXPECT_EQ(OrderCarLayer::shared()->getbuilding(), nullptr) << "no order car placed";
  gamekit::resetPopupManager();
  // Reward flag without a reward: nothing.
  manager()->setcanGetReward(true);
  truck->onClick();
  EXPECT_TRUE(gamekit::visitorDialogCalls().empty());
  EXPECT_TRUE(manager()->getcanGetReward());
  // With the reward: the truck collects it.
  manager()->gettruckRewardData()->orderOutput = "coin:15";
  testkit::LogSink log;
  truck->onClick();
  EXPECT_TRUE(gamekit::visitorDialogCalls().empty()) << "collected, not opened";
  // The truck asked the server for its reward (no server here: unsent,
  // so the reward stays to collect).
  EXPECT_TRUE(log.contains("order/OrderGetReward not sent")) << "the truck collects";
  landFlights();  // the coins' flight ends here, not in a later case
  // Below level 4 nothing opens.
  gamekit::resetVisitorDialogs();
  player()->level = 3;
  truck->onClick();
  EXPECT_TRUE(gamekit::visitorDialogCalls().empty());
  manager()->stop();
}

TEST_F(Truck, RewardSplitsDuringTheDoubleRewardActivity) {
  player()->level = 5;
  const struct {
    bool doubled;
    std::vector<std::string> first, later;
  } cases[] = {
      {false, {"+15", "+8"}, {}},
      {true, {"+4", "+7"}, {"+4", "+8"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doubled ? "doubled" : "plain");
    gamekit::resetIsoStage();
    clearFlights();
    gamekit::setGlobalActivity("", c.doubled);
    manager()->addTruck();
    TKIsoTruck* truck = truckOnStage();
    ASSERT_NE(truck, nullptr);
    manager()->gettruckRewardData()->orderOutput = "coin:15,exp:8";
    manager()->truckRewardBack();
    std::vector<std::string> first = c.first;
    std::sort(first.begin(), first.end());
    EXPECT_EQ(flying(), first);
    clearFlights();
    run(2.1f);
    std::vector<std::string> later = c.later;
    std::sort(later.begin(), later.end());
    EXPECT_EQ(flying(), later);
  }
  clearFlights();
}

TEST_F(Truck, FootballsAreCountedOnlyWhileTheSecondFootballPeriodRuns) {
  player()->level = 5;
  auto* cup = TKWorldCupController::shared();
  const struct {
    bool running;
    int counted;
  } cases[] = {{false, 0}, {true, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.running ? "running" : "over");
    gamekit::resetIsoStage();
    clearFlights();
    gamekit::setGlobalActivity("", false);
    gamekit::setWorldCupRunning(c.running);
    manager()->addTruck();
    ASSERT_NE(truckOnStage(), nullptr);
    const int before = cup->getFootballs();
    manager()->gettruckRewardData()->orderOutput = "coin:15,football:3";
    manager()->truckRewardBack();
    EXPECT_EQ(cup->getFootballs(), before + c.counted);
  }
  gamekit::setWorldCupRunning(false);
  clearFlights();
}

TEST_F(Truck, ACollectionRefusedAtOnceLeavesTheTruckLoaded) {
  clearFlights();
  player()->level = 5;
  manager()->addTruck();
  TKIsoTruck* truck = truckOnStage();
  ASSERT_NE(truck, nullptr);
  ASSERT_NE(truck->getTruckNode(), nullptr);
  gamekit::setGlobalActivity("", true);
  manager()->gettruckRewardData()->orderOutput = "coin:15";
  manager()->setcanGetReward(true);
  truck->initSkin();
  EXPECT_EQ(truck->getTruckNode()->getState(), 3) << "loaded with the reward";
  // The request cannot leave here (no signing key): refused before the tap ends.
  truck->onClick();
  EXPECT_TRUE(manager()->getcanGetReward()) << "still to collect";
  EXPECT_EQ(manager()->gettruckRewardData()->orderOutput, "coin:15");
  run(TKIsoTruck::kCoinPopSeconds + 0.2f);
  EXPECT_EQ(truck->getTruckNode()->getState(), 3) << "still loaded";
  landFlights();
  clearFlights();
}

TEST_F(Truck, RefusedCollectionPutsTheRewardBackOnTheTruck) {
  clearFlights();
  player()->level = 5;
  player()->coin = 100;
  manager()->addTruck();
  TKIsoTruck* truck = truckOnStage();
  ASSERT_NE(truck, nullptr);
  gamekit::setGlobalActivity("", true);
  manager()->gettruckRewardData()->orderOutput = "coin:15,exp:8";
  manager()->truckRewardBack();
  // The request cannot leave here (no signing key): it fails at once, before
  // the second halves have flown. Once every flight has landed, nothing of
  // the reward is left with the player; a second failure changes nothing.
  truck->orderRewardFail(nullptr);
  EXPECT_TRUE(manager()->getcanGetReward());
  EXPECT_EQ(manager()->gettruckRewardData()->orderOutput, "coin:15,exp:8");
  EXPECT_EQ(player()->coin, 85);
  run(2.1f);
  EXPECT_EQ(flying().size(), 4u) << "the halves still fly, and are taken back with the rest";
  clearFlights();
}

TEST_F(Truck, ReplyPackageAndRewardsFly) {
  clearFlights();
  player()->level = 5;
  manager()->addTruck();
  TKIsoTruck* truck = truckOnStage();
  ASSERT_NE(truck, nullptr);
  CCDictionary* first = CCDictionary::create();
  first->setObject(CCString::create("2"), "count");
  first->setObject(CCString::create("100003"), "id");
  CCDictionary* package = CCDictionary::create();
  package->setObject(first, "0");
  CCDictionary* extra = CCDictionary::create();
  extra->setObject(CCString::create("5"), "coin");
  CCDictionary* data = CCDictionary::create();
  data->setObject(package, "Package");
  data->setObject(extra, "reward");
  CCDictionary* reply = CCDictionary::create();
  reply->setObject(data, "data");
  // The package as a load leaves it: four empty dictionaries.
  for (CCDictionary** kind : {&session()->cropPackage, &session()->materialPackage,
                              &session()->ticketPackage, &session()->fishPackage}) {
    CC_SAFE_RELEASE(*kind);
    *kind = CCDictionary::create();
    (*kind)->retain();
  }
  const int wheat = session()->getItemCountInPackageById(100003);
  truck->orderRewardSuc(TKNetResult::create(0, reply));
  EXPECT_EQ(flying(), (std::vector<std::string>{"+2", "+5"}));
  EXPECT_EQ(session()->getItemCountInPackageById(100003), wheat + 2);
  truck->orderRewardSuc(TKNetResult::create(0, CCDictionary::create()));  // no data: nothing
  EXPECT_EQ(flying().size(), 2u);
  clearFlights();
}

TEST_F(Truck, PendingRewardAfterAReloadShowsTheTruckFull) {
  player()->level = 5;
  manager()->gettruckRewardData()->orderOutput = "coin:40";
  manager()->start();
  ASSERT_NE(truckOnStage(), nullptr);
  EXPECT_TRUE(manager()->getcanGetReward());
  EXPECT_FALSE(manager()->getisLeaving());
  manager()->stop();
}

}  // namespace
