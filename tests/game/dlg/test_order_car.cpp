// The truck order dialog with its real layout against the local game
// server: the slots and the first-opening hint, a delivery that brings the
// slot's next order, a shortage handed to the shortage dialog, a delete that
// waits on the server's clock and the tick that then asks for the next
// order, the cash speed-up, and a speed-up the server refuses, undone.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKItemTipController.h"
#include "Controller/TKNpcManager.h"
#include "DlgTestEnv.h"
#include "Ext/TKLocalization.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "View/Widget/TKItemTipNode.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/OrderUtil.h"
#include "View/Dlg/Order/OrderCarLayer.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/WarnProbe.h"
#include "gamekit/RechargeProbe.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::OrderCarLayer;
using TillKeep::TKUserOrder;

class OrderCar : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::resetRechargeLayer();
    gamekit::resetWarnLayer();
    savedConfirm = TillKeep::TKStaticData::shared()->getConfirmCash();
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
    OrderCarLayer::orderTapCount() = 0;
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    // A farm at level 6: four truck order slots on the server.
    ASSERT_TRUE(loginAndLoad("dev:truck-board", "truck-board-device"));
    ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"level\":6,\"points\":20}"));
    TillKeep::TKNetCommand* fill = TillKeep::TKNetCommand::create();
    fill->setCommand("GeneratorNewData");
    fill->add("type", "order");
    fill->add("needData", 4);
    fill->add("isInit", 1);
    fill->doSend();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(loginAndLoad("dev:truck-board", "truck-board-device"));
    ASSERT_EQ(session()->orderList->count(), 4u);
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::pumpFrames(10);
    OrderCarLayer::shared()->purgePopup();
    TillKeep::OrderUtil::selectTab = nullptr;
    OrderCarLayer::orderTapCount() = 0;
    TillKeep::TKStaticData::shared()->setConfirmCash(savedConfirm);
    stopServer();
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
  TKUserOrder* slot(int index) {
    return dynamic_cast<TKUserOrder*>(session()->orderList->objectAtIndex(index));
  }
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  OrderCarLayer* open() {
    OrderCarLayer* dialog = OrderCarLayer::shared();
    dialog->setOpenEffect(false);
    manager()->showPopup(dialog, true, nullptr, nullptr, true);
    return dialog;
  }
  CCNode* member(const char* name) { return OrderCarLayer::shared()->member(name); }
  std::string labelOf(const char* name) {
    auto* label = dynamic_cast<CCLabelTTF*>(member(name));
    return label != nullptr ? label->getString() : "<none>";
  }
  void press(const char* name) {
    auto* button = dynamic_cast<CCControlButton*>(member(name));
    ASSERT_NE(button, nullptr) << name;
    button->sendActionsForControlEvents(CCControlEventTouchUpInside);
  }
  // A tap on slot `index` (touch down and up on it).
  void tapSlot(int index) {
    CCSprite* view = OrderCarLayer::shared()->getSlotViews().at(index).slot;
    const CCRect box = view->boundingBox();
    tapAt(view->getParent()->convertToWorldSpace(CCPoint(box.getMidX(), box.getMidY())));
  }
  // A touch down and up at a point of the world (y up).
  void tapAt(const CCPoint& at) {
    OrderCarLayer* dialog = OrderCarLayer::shared();
    CCTouch* touch = new CCTouch();
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    touch->setTouchInfo(1, at.x, size.height - at.y);
    dialog->ccTouchBegan(touch, nullptr);
    dialog->ccTouchEnded(touch, nullptr);
    touch->release();
  }
  // Gives the package what the order asks for (or `less` fewer of each).
  void stock(TKUserOrder* order, int less = 0) {
    std::vector<std::string> pieces;
    TillKeep::CommUtil::splitStr(order->orderInput, ",", pieces);
    for (const std::string& piece : pieces) {
      const std::string id = piece.substr(0, piece.find(':'));
      const int need = std::atoi(piece.substr(piece.find(':') + 1).c_str());
      session()->updatePackageItemCountById(
          id, need - less - session()->getItemCountInPackageById(id));
    }
  }
  int savedConfirm = 1;
};

TEST_F(OrderCar, SlotsAndTheFirstOpeningHint) {
  OrderCarLayer* dialog = open();
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  EXPECT_EQ(dialog->getSlotCount(), 4);
  ASSERT_EQ(dialog->getSlotViews().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(dialog->getDisplyObject()->getChildByTag(OrderCarLayer::kSlotTag + i), nullptr);
  }
  EXPECT_EQ(labelOf("waitDetailsLabel"), "orderCarfirstOpen");  // no language file
  EXPECT_TRUE(member("waitDetailsLabel")->isVisible());
  for (const char* hidden : {"carbtn", "trashbtn", "energybtn", "goldLabel"}) {
    EXPECT_FALSE(member(hidden)->isVisible()) << hidden;
  }
  // A touched slot shows its items: one button per asked item.
  tapSlot(1);
  EXPECT_EQ(dialog->getSelectedIndex(), 1);
  EXPECT_EQ(OrderCarLayer::orderTapCount(), 1);
  std::vector<std::string> pieces;
  TillKeep::CommUtil::splitStr(slot(1)->orderInput, ",", pieces);
  EXPECT_EQ(dialog->getInputLayer()->getChildrenCount(), pieces.size());
  EXPECT_TRUE(member("carbtn")->isVisible());
  EXPECT_FALSE(member("waitDetailsLabel")->isVisible());
  // The same item tapped twice shows its tip, then takes it away.
  auto* item = static_cast<CCNode*>(dialog->getInputLayer()->getChildren()->objectAtIndex(0));
  tapAt(item->getParent()->convertToWorldSpace(item->getPosition()));
  EXPECT_EQ(dialog->getTooltipTag(), 1);
  ASSERT_NE(TillKeep::TKItemTipController::shared()->getCurrentTip(), nullptr);
  EXPECT_TRUE(TillKeep::TKItemTipController::shared()->getCurrentTip()->isVisible());
  tapAt(item->getParent()->convertToWorldSpace(item->getPosition()));
  EXPECT_EQ(dialog->getTooltipTag(), -1);
  EXPECT_FALSE(TillKeep::TKItemTipController::shared()->getCurrentTip()->isVisible());
  pump.step(20, 1.0 / 60);
  screenshot("truck_orders.png", 1024, 768);
}

TEST_F(OrderCar, DeliveryBringsTheSlotsNextOrderAShortageGoesToTheShortageDialog) {
  OrderCarLayer::orderTapCount() = 1;
  TKUserOrder* first = slot(0);
  // The screen's package is the server's as loaded: does the farm hold it?
  const bool farmHasIt = TillKeep::OrderUtil::isOrderReady(first);
  stock(first, 1);  // one short of each
  open();
  press("carbtn");
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  EXPECT_EQ(gamekit::warnShows()[0].begin()->second, "1");
  EXPECT_EQ(commandsSeen("order/OrderFinish"), 0);
  gamekit::resetPopupManager();

  gamekit::resetWarnLayer();
  stock(first, -1);  // one to spare: no last seed at stake
  const std::string before = first->orderInput;
  std::vector<std::string> pieces;
  TillKeep::CommUtil::splitStr(before, ",", pieces);
  const std::string item = pieces[0].substr(0, pieces[0].find(':'));
  const int held = session()->getItemCountInPackageById(item);
  open();
  press("carbtn");
  EXPECT_NE(gamekit::currentPopup(), OrderCarLayer::shared()) << "closed to watch the truck";
  EXPECT_LT(session()->getItemCountInPackageById(item), held) << "taken at once";
  EXPECT_TRUE(gamekit::warnShows().empty());
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("order/OrderFinish"), 1);
  if (farmHasIt) {
    ASSERT_TRUE(gamekit::pumpUntil([&] { return first->orderInput != before; }));
    EXPECT_FALSE(first->orderInput.empty()) << "the server's next order";
    EXPECT_EQ(first->coolTime, 0);
  } else {
    // The server knows the goods are not there: the screen gets them back.
    ASSERT_TRUE(gamekit::pumpUntil(
        [&] { return session()->getItemCountInPackageById(item) == held; }));
    EXPECT_EQ(first->orderInput, before);
    EXPECT_EQ(TillKeep::TKNpcManager::shared()->gettruckRewardData()->orderOutput, "");
    gamekit::resetPopupManager();  // the server's error notice
  }
}

TEST_F(OrderCar, DeleteWaitsOnTheServerClockThenTheTickAsksForTheNextOrder) {
  OrderCarLayer::orderTapCount() = 1;
  OrderCarLayer* dialog = open();
  tapSlot(2);
  TKUserOrder* third = slot(2);
  press("trashbtn");
  EXPECT_TRUE(third->orderInput.empty());
  EXPECT_GT(third->coolTime, TillKeep::CommUtil::getCurrentTime() + 890);
  EXPECT_TRUE(member("timeLabel")->isVisible()) << "the wait view";
  tapSlot(2);
  EXPECT_EQ(labelOf("diamondLabel"), "x3") << "the price of the wait";
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("order/OrderDelete"), 1);
  const std::string body = lastBodyWith("order/OrderDelete");
  EXPECT_NE(body.find("\"userDelete\":0"), std::string::npos) << body;

  // The tick asks nothing while the wait runs.
  dialog->getAddNewSuc()->setObject(CCInteger::create(third->dataId),
                                    std::to_string(third->dataId));
  dialog->onGameTick();
  EXPECT_EQ(commandsSeen("order/OrderAddNew"), 0);
  // The wait is over on both clocks: the tick asks once, the reply fills it.
  ASSERT_TRUE(server.advanceClock(901));
  third->coolTime = TillKeep::CommUtil::getCurrentTime() - 1;
  dialog->onGameTick();
  dialog->onGameTick();
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("order/OrderAddNew"), 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !third->orderInput.empty(); }));
  EXPECT_EQ(third->coolTime, 0);
}

TEST_F(OrderCar, ADeleteShowsItsWaitAtOnceOnThePanelAndTheTickEndsIt) {
  OrderCarLayer::orderTapCount() = 1;
  OrderCarLayer* dialog = open();
  tapSlot(1);
  TKUserOrder* second = slot(1);
  ASSERT_EQ(dialog->getAddNewSuc()->count(), 0u);
  press("trashbtn");
  // Without a second tap: the time left and the price show at once.
  EXPECT_NE(labelOf("timeLabel"), "") << "the time left";
  EXPECT_EQ(labelOf("diamondLabel"), "x3");
  // The speed-up button and the time stand on the items' panel, not under it.
  CCNode* panel = member("inputBg");
  ASSERT_NE(panel, nullptr);
  EXPECT_GT(member("energybtn")->getZOrder(), panel->getZOrder());
  EXPECT_GE(member("timeLabel")->getZOrder(), panel->getZOrder());
  const CCRect panelBox = panel->boundingBox();
  EXPECT_GT(member("timeLabel")->boundingBox().getMinY(), panelBox.getMaxY())
      << "the time sits above the panel's edge";
  ASSERT_TRUE(settled());

  // The tick counts it down and, once it is over, asks for the next order
  // without anything else having marked the slot.
  dialog->onGameTick();
  EXPECT_EQ(commandsSeen("order/OrderAddNew"), 0);
  ASSERT_TRUE(server.advanceClock(901));
  second->coolTime = TillKeep::CommUtil::getCurrentTime() - 1;
  dialog->onGameTick();
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("order/OrderAddNew"), 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !second->orderInput.empty(); }));
}

TEST_F(OrderCar, AWaitThatEndedWhileTheDialogWasClosedIsFilledOnceItOpens) {
  OrderCarLayer::orderTapCount() = 1;
  OrderCarLayer* dialog = open();
  tapSlot(2);
  TKUserOrder* third = slot(2);
  press("trashbtn");
  ASSERT_TRUE(settled());
  gamekit::resetPopupManager();
  // As after a reload: nothing marks the slot; its wait is over meanwhile.
  dialog->getAddNewSuc()->removeAllObjects();
  ASSERT_TRUE(server.advanceClock(901));
  third->coolTime = TillKeep::CommUtil::getCurrentTime() - 1;
  open();
  EXPECT_EQ(dialog->getAddNewSuc()->count(), 1u) << "the opening marks the waiting slot";
  dialog->onGameTick();
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("order/OrderAddNew"), 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !third->orderInput.empty(); }));
  EXPECT_EQ(third->coolTime, 0);
}

TEST_F(OrderCar, TheVisitorsPlaceAndTheCheckMarksLeaveTheCountsReadable) {
  TillKeep::TKLocalization::sharedLocalization()->setLanguage("en");
  OrderCarLayer::orderTapCount() = 1;
  stock(slot(0));
  OrderCarLayer* dialog = open();
  tapSlot(0);
  const std::string from = labelOf("formLb");
  const std::string raw =
      TillKeep::TKLocalization::sharedLocalization()->getRawText("carComeFrom");
  if (raw != "carComeFrom") {  // the language file is there
    EXPECT_EQ(from.find("From: "), 0u) << from;
    EXPECT_EQ(from.find("{0}"), std::string::npos) << from;
  }
  // Every item the package covers has its check mark clear of its counts.
  ASSERT_GT(dialog->getInputLayer()->getChildrenCount(), 0u);
  for (unsigned int i = 0; i < dialog->getInputLayer()->getChildrenCount(); ++i) {
    auto* item = static_cast<CCNode*>(dialog->getInputLayer()->getChildren()->objectAtIndex(i));
    CCSprite* check = nullptr;
    std::vector<CCLabelTTF*> counts;
    for (unsigned int k = 0; k < item->getChildrenCount(); ++k) {
      CCObject* child = item->getChildren()->objectAtIndex(k);
      if (auto* label = dynamic_cast<CCLabelTTF*>(child)) counts.push_back(label);
      if (static_cast<CCNode*>(child)->getZOrder() == 1) check = dynamic_cast<CCSprite*>(child);
    }
    ASSERT_NE(check, nullptr) << "item " << i << " is covered";
    ASSERT_EQ(counts.size(), 2u);
    for (CCLabelTTF* count : counts) {
      // The glyphs' box: the label's text, not its whole fixed-width field.
      const CCRect box = count->boundingBox();
      const float textW = count->getTexture() != nullptr
                              ? count->getTexture()->getContentSize().width * count->getScale()
                              : box.size.width;
      const float right = count->getAnchorPoint().x > 0.5f ? box.getMaxX() : box.getMinX() + textW;
      const float left = count->getAnchorPoint().x > 0.5f ? box.getMaxX() - textW : box.getMinX();
      const CCRect glyphs(left, box.getMinY(), right - left, box.size.height);
      EXPECT_FALSE(check->boundingBox().intersectsRect(glyphs))
          << "item " << i << " count \"" << count->getString() << "\"";
    }
  }
  TillKeep::TKLocalization::sharedLocalization()->setLanguage("en");
}

TEST_F(OrderCar, SpeedUpPaysTheServerAndARefusedOneIsRefunded) {
  OrderCarLayer::orderTapCount() = 1;
  player()->points = 20;
  open();
  tapSlot(3);
  TKUserOrder* fourth = slot(3);
  press("trashbtn");
  ASSERT_TRUE(settled());
  press("m_updateOrderBtn");
  // Three steps of five minutes; the screen's estimate may count a fourth
  // when its clock is a second behind the server's. The server's price
  // stands once it answers.
  EXPECT_GE(player()->points, 16) << "three steps of five minutes";
  EXPECT_LE(player()->points, 17) << "three steps of five minutes";
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !fourth->orderInput.empty(); }));
  EXPECT_EQ(player()->points, 17);
  EXPECT_EQ(commandsSeen("order/OrderSpeedUp"), 1);

  // The server's cash is gone; the screen still shows 17.
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":0}"));
  tapSlot(3);
  press("trashbtn");
  ASSERT_TRUE(settled());
  press("m_updateOrderBtn");
  EXPECT_GE(player()->points, 13);
  EXPECT_LE(player()->points, 14);
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == 17; })) << "refunded";
  EXPECT_TRUE(fourth->orderInput.empty()) << "still waiting";
  gamekit::resetPopupManager();  // the server's error notice
}

TEST_F(OrderCar, TenOrdersDrawNineSlotsAndAWaitingSlotOnlyItsClock) {
  for (int id = 5; id <= 10; ++id) {
    TKUserOrder* extra = TKUserOrder::create();
    extra->dataId = id;
    extra->orderType = 1;
    extra->orderInput = "100001:1";
    extra->orderOutput = "coin:10,exp:2";
    session()->orderList->addObject(extra);
  }
  slot(4)->orderInput.clear();
  slot(4)->orderOutput.clear();
  slot(4)->coolTime = TillKeep::CommUtil::getCurrentTime() + 500;
  OrderCarLayer* dialog = open();
  EXPECT_EQ(dialog->getSlotCount(), 9);
  ASSERT_EQ(dialog->getSlotViews().size(), 9u);
  CCNode* root = dialog->getDisplyObject();
  EXPECT_NE(root->getChildByTag(OrderCarLayer::kSlotTag + 8), nullptr);
  EXPECT_EQ(root->getChildByTag(OrderCarLayer::kSlotTag + 9), nullptr) << "no tenth place";
  const auto& waiting = dialog->getSlotViews()[4];
  EXPECT_EQ(waiting.coin, nullptr);
  EXPECT_EQ(waiting.slot->getChildrenCount(), 0u) << "only the clock";
  EXPECT_NE(dialog->getSlotViews()[5].coin, nullptr);
  EXPECT_EQ(std::string(dialog->getSlotViews()[5].coin->getString()), "10");
  // Tapping the waiting slot shows the wait and its price.
  tapSlot(4);
  EXPECT_TRUE(member("energybtn")->isVisible());
  EXPECT_FALSE(member("carbtn")->isVisible());
  EXPECT_EQ(labelOf("diamondLabel"), "x2");
}

TEST_F(OrderCar, PricesAndWaits) {
  for (auto c : {std::pair<int, int>{301, 2}, {300, 1}, {1, 1}, {0, 1}, {-5, 1}, {900, 3}}) {
    EXPECT_EQ(OrderCarLayer::speedUpPrice(c.first), c.second) << c.first;
  }
  EXPECT_EQ(OrderCarLayer::getNeedTime(), 900) << "not a VIP";
}

}  // namespace
