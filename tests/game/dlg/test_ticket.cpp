// The ticket stall against the local game server: prices and owned counts,
// buying with exactly the price and then being sent to the recharge dialog,
// two purchases in a row, a refused purchase undone, the two-tap buttons
// disarmed by a new show, and the shop's ticket button that opens the stall.

#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "DlgTestEnv.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Ticket/TKTicketLayer.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/RechargeProbe.h"

namespace {

using namespace engine2d;
using TillKeep::TKConfirmButton;
using TillKeep::TKTicketLayer;

// Fixture pairing the dialog test scene with a local game server; each test logs in the same
// player and device, so counts and cash come from what the server loads.
class TicketStall : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    // Stops here when the base setup already failed, so no server starts on a broken scene.
    if (HasFatalFailure()) return;
    // Cleared first so later checks of recharge openings count only this test's openings.
    gamekit::resetRechargeLayer();
    // Kept so TearDown can restore it; with confirmation cash at 0, one tap on a buy button buys
    // at once.
    savedConfirm = TillKeep::TKStaticData::shared()->getConfirmCash();
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
    gamekit::FarmServer::Options options;
    options.control = true;
    // Search paths are emptied before the server starts, and useGameFiles then installs the game's
    // own files.
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    // Login runs last, after the game files are in place, so the session's package is the
    // server's.
    ASSERT_TRUE(loginAndLoad("dev:ticket-player", "ticket-device"));
  }
  // Popups are closed and frames pumped before the shared stall is purged, and the server is
  // stopped before the net defaults and the object manager are reset for the next test.
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::pumpFrames(10);
    TKTicketLayer::shared()->purgePopup();
    TillKeep::TKStaticData::shared()->setConfirmCash(savedConfirm);
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }
  // Writes the cash on the client and on the server so both agree; a failed server write ends only
  // this helper, not the test that called it.
  void setCash(int cash) {
    player()->points = cash;
    ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":" + std::to_string(cash) + "}"));
  }
  // Switches off the opening effect so labels and buttons are in place at once; every call shows
  // and returns the same shared stall.
  TKTicketLayer* open() {
    TKTicketLayer* stall = TKTicketLayer::shared();
    stall->setOpenEffect(false);
    manager()->showPopup(stall, true, nullptr, nullptr, true);
    return stall;
  }
  std::string labelOf(const std::string& name) {
    auto* label = dynamic_cast<CCLabelTTF*>(TKTicketLayer::shared()->member(name));
    return label != nullptr ? label->getString() : "<none>";
  }
  // A touch that begins and ends on the button (view coordinates: y down).
  void tap(TKConfirmButton* button) {
    const CCPoint at = button->getParent()->convertToWorldSpace(button->getPosition());
    CCTouch* touch = new CCTouch();
    // The button's world position has y up; the touch takes y down, so it is flipped against 768,
    // the height of the 1024x768 screenshots.
    touch->setTouchInfo(1, at.x, 768 - at.y);
    // The end is sent only if the button claims the touch at its start, as a touch dispatcher
    // would do.
    if (button->ccTouchBegan(touch, nullptr)) button->ccTouchEnded(touch, nullptr);
    touch->release();
  }
  // Pumps frames until every queued network request is answered and returns what pumpUntil
  // reports.
  bool settled() {
    return gamekit::pumpUntil([] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  // Holds the stored value once SetUp has run.
  int savedConfirm = 1;
};

TEST_F(TicketStall, PricesAndOwnedCountsFollowThePackage) {
  const int gold = session()->getItemCountInPackageById(100030);
  TKTicketLayer* stall = open();
  ASSERT_EQ(gamekit::currentPopup(), stall);
  // Expected prices for slots 0 to 3; slot s reads the labels generic_tf(s+1) and num(s+1), e.g.
  // slot 0 reads generic_tf1 and num1.
  const char* prices[] = {"15", "30", "50", "80"};
  for (int slot = 0; slot < TKTicketLayer::kSlots; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(labelOf("generic_tf" + std::to_string(slot + 1)), prices[slot]);
    EXPECT_EQ(labelOf("num" + std::to_string(slot + 1)),
              std::to_string(session()->getItemCountInPackageById(TKTicketLayer::itemOf(slot))));
    // Each buy button is tagged with its slot plus one, so slot 0 carries tag 1.
    EXPECT_EQ(stall->getBuyButton(slot)->getTag(), slot + 1);
  }
  // Ties slot 0's owned count to item 100030, counted before the stall opened.
  EXPECT_EQ(labelOf("num1"), std::to_string(gold));
  // Twenty frames at 60 per second let the stall draw in place before the screenshot.
  pump.step(20, 1.0 / 60);
  screenshot("ticket_stall.png", 1024, 768);
}

TEST_F(TicketStall, ExactlyTheLastFifteenCashBuyAGoldTicketTheNextTapOpensRecharge) {
  // Slot 0 costs 15, so one purchase leaves exactly 15 - 15 = 0.
  setCash(15);
  const int gold = session()->getItemCountInPackageById(100030);
  TKTicketLayer* stall = open();
  // The cash and the count change locally at once, before the server answers.
  tap(stall->getBuyButton(0));
  EXPECT_EQ(player()->points, 0);
  EXPECT_EQ(session()->getItemCountInPackageById(100030), gold + 1);
  EXPECT_EQ(labelOf("num1"), std::to_string(gold + 1));
  // With 0 cash the second tap opens the recharge dialog's cash page and buys nothing.
  tap(stall->getBuyButton(0));
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 1);
  EXPECT_EQ(player()->points, 0);
  ASSERT_TRUE(settled());
  // Only the first tap sent a command; its body names the item and a count of 1.
  EXPECT_EQ(commandsSeen("BuyItemCommand"), 1);
  EXPECT_NE(lastBodyWith("BuyItemCommand").find(R"("itemId":100030,"itemAccount":1)"),
            std::string::npos)
      << lastBodyWith("BuyItemCommand");
  // After the server's answer, cash and count still match the local purchase.
  EXPECT_EQ(player()->points, 0);
  EXPECT_EQ(session()->getItemCountInPackageById(100030), gold + 1);
}

TEST_F(TicketStall, TwoPurchasesInARowSendTwoCommandsAndCountTwo) {
  setCash(200);
  const int red = session()->getItemCountInPackageById(100028);
  TKTicketLayer* stall = open();
  // Slot 3 costs 80; two taps cost 160, leaving 200 - 160 = 40.
  tap(stall->getBuyButton(3));
  tap(stall->getBuyButton(3));
  EXPECT_EQ(labelOf("num4"), std::to_string(red + 2));
  EXPECT_EQ(player()->points, 200 - 160);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("BuyItemCommand"), 2);
  EXPECT_EQ(player()->points, 40);
  EXPECT_EQ(session()->getItemCountInPackageById(100028), red + 2);
}

TEST_F(TicketStall, ARefusedPurchaseIsUndoneExactly) {
  // The server's cash is gone meanwhile; the client still shows 50.
  setCash(50);
  // Only the server's record drops to 0; the client keeps 50.
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":0}"));
  const int blue = session()->getItemCountInPackageById(100026);
  TKTicketLayer* stall = open();
  // Slot 1 costs 30, so the stall shows 50 - 30 = 20 until the refusal arrives.
  tap(stall->getBuyButton(1));
  EXPECT_EQ(player()->points, 20);
  EXPECT_EQ(labelOf("num2"), std::to_string(blue + 1));
  // The refusal restores the 50 and takes back the ticket.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == 50; }));
  EXPECT_EQ(session()->getItemCountInPackageById(100026), blue);
  // The protocol's error question took the stall's place; shown again, the
  // stall counts what the package holds.
  gamekit::resetPopupManager();
  open();
  EXPECT_EQ(labelOf("num2"), std::to_string(blue));
}

TEST_F(TicketStall, WithConfirmationOnTheFirstTapArmsAndANewShowDisarms) {
  // A confirmation cash of 1 makes each buy button need two taps.
  TillKeep::TKStaticData::shared()->setConfirmCash(1);
  setCash(100);
  const int green = session()->getItemCountInPackageById(100027);
  TKTicketLayer* stall = open();
  TKConfirmButton* button = stall->getBuyButton(2);
  // Slot 2 costs 50; the first tap only arms the button.
  tap(button);
  EXPECT_TRUE(button->isArmed());
  EXPECT_EQ(player()->points, 100);
  // Closed and opened again: every button starts over.
  gamekit::resetPopupManager();
  stall = open();
  // The same button object is checked after the new show, so disarming happens on show, not by a
  // new button.
  EXPECT_FALSE(button->isArmed());
  EXPECT_EQ(button->getTapCount(), 0);
  tap(button);
  EXPECT_EQ(player()->points, 100);
  tap(button);
  // After the reset, the first tap arms again and the second buys: 100 - 50 = 50.
  EXPECT_EQ(player()->points, 50);
  EXPECT_EQ(session()->getItemCountInPackageById(100027), green + 1);
}

TEST_F(TicketStall, TheShopsTicketButtonOpensTheStall) {
  // Calls the shop's handler directly, with a null sender.
  TillKeep::ShopUI::shared()->onTicketBtn(nullptr, 0);
  EXPECT_EQ(gamekit::currentPopup(), TKTicketLayer::shared());
}

}  // namespace
