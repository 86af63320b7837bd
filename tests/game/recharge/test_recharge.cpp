// The recharge dialog and its purchases, the payment switch and the
// first-recharge offer: the package cells as the records say, the coin
// shortfall price, and against the local game server the ways in from a
// shortage, a package bought through the local store and credited once,
// coins and energy bought for cash (a refusal taking back exactly that
// purchase), and the first-recharge reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKPayController.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/TKLocalStore.h"
#include "Support/Channel/TKPaySheet.h"
#include "Support/Channel/TKStoreBridge.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKJsonReply.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Dlg/rechargeActive/TKRecAcGame.h"
#include "View/Dlg/rechargeActive/TKRechargeActiveDlg.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/PopupKit.h"
#include "gamekit/RechargeProbe.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/WarnProbe.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using namespace TillKeep;

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKRechargeLayer* dialog() { return TKRechargeLayer::shared(); }

// A missing key gives an empty string, so comparisons never build a std::string from null.
std::string text(const char* key) {
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  return raw != nullptr ? raw : "";
}

// Builds one record the way the session's recharge lists hold them: an array of CCStrings in field
// order.
CCArray* record(const std::vector<std::string>& fields) {
  CCArray* r = CCArray::create();
  for (const std::string& f : fields) r->addObject(CCString::create(f));
  return r;
}

std::string labelText(CCNode* cell, int tag) {
  auto* label = dynamic_cast<CCLabelTTF*>(cell->getChildByTag(tag));
  return label != nullptr ? label->getString() : "<none>";
}

// True only when the child exists and is visible; hidden badges count as not shown.
bool shown(CCNode* cell, int tag) {
  CCNode* child = cell->getChildByTag(tag);
  return child != nullptr && child->isVisible();
}

class RechargeDialog : public dlgtest::DlgTest {
 protected:
  // The recharge and warn probes are reset, so opening and warning counts start at zero in each
  // test.
  void SetUp() override {
    DlgTest::SetUp();
    gamekit::resetRechargeLayer();
    gamekit::resetWarnLayer();
  }
  // Both singleton dialogs are purged after the popups close, so the next test builds them again
  // from its own lists.
  void TearDown() override {
    gamekit::resetPopupManager();
    TKRechargeLayer::shared()->purgePopup();
    TKRechargeActiveDlg::shared()->purgePopup();
    DlgTest::TearDown();
  }
  // Shows the dialog on `tab` with the session's lists.
  TKRechargeLayer* open(int tab) {
    // setTabIndex returns the dialog itself, so it is chosen and shown in one call. Twenty frames
    // at 1/60 second let the show finish before the dialog is checked as the current popup.
    TKPopupManager::shared()->showPopup(dialog()->setTabIndex(tab), true, nullptr, nullptr, true);
    pump.step(20, 1.0 / 60);
    EXPECT_EQ(gamekit::currentPopup(), dialog());
    return dialog();
  }
  // Only the contents are replaced; the session's own arrays stay in place, since the dialog reads
  // them from the session.
  void setLists(CCArray* cash, CCArray* coin) {
    session()->rechargeCashList->removeAllObjects();
    session()->rechargeCashList->addObjectsFromArray(cash);
    session()->rechargeCoinList->removeAllObjects();
    session()->rechargeCoinList->addObjectsFromArray(coin);
  }
};

TEST_F(RechargeDialog, CellsShowTheRecordsBadgesAndCurrencies) {
  // Record fields as the cells use them: price, amount including bonus, a store currency name, id,
  // then a bonus or badge marker. "v" marks best value, and a number above zero marks a bonus.
  CCArray* cash = CCArray::create(record({"30", "330", "", "cash_a", "30"}),
                                  record({"5", "60", "", "cash_b", "v"}),
                                  record({"6", "70", "", "cash_c", "0"}),
                                  record({"7", "80", "", "cash_d", "many"}),
                                  record({"8", "90", "Taviad", "cash_e"}), nullptr);
  CCArray* coin = CCArray::create(record({"1", "100", "", "coin_a"}),
                                  record({"2", "200", "", "coin_b"}),
                                  record({"10", "1100", "cash", "", "100"}), nullptr);
  setLists(cash, coin);
  TKRechargeLayer* d = open(0);
  ASSERT_NE(d->getCell(0), nullptr);
  EXPECT_TRUE(d->getRechargeLayer()->isVisible());
  EXPECT_FALSE(d->getEnergyLayer()->isVisible());
  EXPECT_EQ(std::string(d->getTitleLabel()->getString()), text("recharge_title_cash"));
  // A bonus inside the amount: the amount without it, the red bonus, the
  // hot and plus badges, the dollar icon, the price at its usual place.
  CCNode* cell = d->getCell(0);
  // The amount label shows 330 minus the bonus 30, which is 300, while tag 7 shows the bonus
  // itself.
  EXPECT_EQ(labelText(cell, 4), "300");
  EXPECT_EQ(labelText(cell, 7), "30");
  EXPECT_TRUE(shown(cell, 7) && shown(cell, 8) && shown(cell, 9));
  EXPECT_FALSE(shown(cell, 6));
  EXPECT_EQ(labelText(cell, 5), "30");
  const CCSize size = cell->getContentSize();
  const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
  // The usual price place is at 0.65 of the cell width and 0.15 of its height.
  EXPECT_NEAR(cell->getChildByTag(5)->getPositionX(), 0.65 * w, 0.01);
  EXPECT_NEAR(cell->getChildByTag(5)->getPositionY(), 0.15 * h, 0.01);
  // "v": the best-value badge only.
  cell = d->getCell(1);
  EXPECT_TRUE(shown(cell, 6));
  EXPECT_FALSE(shown(cell, 7) || shown(cell, 8) || shown(cell, 9));
  EXPECT_EQ(labelText(cell, 4), "60");
  // 0 and a text without digits: no badge, no bonus.
  for (int i : {2, 3}) {
    cell = d->getCell(i);
    EXPECT_FALSE(shown(cell, 6) || shown(cell, 7) || shown(cell, 8) || shown(cell, 9)) << i;
  }
  // A store's own currency: its suffix at p5.
  cell = d->getCell(4);
  // A non-empty third field makes the price carry that currency's suffix and moves it to 0.8 of
  // the width.
  EXPECT_EQ(labelText(cell, 5), "8个Tavi豆");
  EXPECT_NEAR(cell->getChildByTag(5)->getPositionX(), 0.8 * w, 0.01);
  // Five records: the sixth cell is hidden.
  EXPECT_TRUE(d->getCell(4)->isVisible());
  // There are kCells cells; with five records, the sixth is hidden.
  EXPECT_FALSE(d->getCell(5)->isVisible());
  // Shown again, the cells are rebuilt, not stacked.
  d->onTabBtn1Click(nullptr, 0);
  int amounts = 0;
  CCObject* child = nullptr;
  CCARRAY_FOREACH(d->getCell(0)->getChildren(), child) {
    if (static_cast<CCNode*>(child)->getTag() == 4) ++amounts;
  }
  EXPECT_EQ(amounts, 1);

  // The coin tab: coins sold for cash show the cash icon at 0.44.
  d->onTabBtn2Click(nullptr, 0);
  EXPECT_EQ(d->getCurrentTab(), 1);
  EXPECT_EQ(std::string(d->getTitleLabel()->getString()), text("recharge_title_coin"));
  EXPECT_FLOAT_EQ(d->getCell(2)->getChildByTag(3)->getScale(), 0.44f);
  EXPECT_FLOAT_EQ(d->getCell(0)->getChildByTag(3)->getScale(), 1.0f);
  EXPECT_FALSE(d->getCell(3)->isVisible());
}

TEST_F(RechargeDialog, EnergyTabGlittersOnceAndTellsAFullBar) {
  // 20 energy at level 1 is a full bar. Opening the energy tab then shows the "Recovery" text and
  // clears energyTime to 0.
  player()->level = 1;
  player()->visitEnergy = 20;  // level 1's maximum
  player()->energyTime = 123;
  TKRechargeLayer* d = open(2);
  EXPECT_TRUE(d->getEnergyLayer()->isVisible());
  EXPECT_FALSE(d->getRechargeLayer()->isVisible());
  EXPECT_EQ(std::string(d->getInfoLabel()->getString()), text("Recovery"));
  EXPECT_EQ(player()->energyTime, 0);
  // The third pack is shown with both price and amount 24.
  EXPECT_EQ(std::string(d->getPriceLabel(2)->getString()), "24");
  EXPECT_EQ(std::string(d->getNumLabel(2)->getString()), "x 24");
  // Leaving and reopening the energy tab must not add glitter again; each pack's glitter layer
  // keeps one child.
  d->onTabBtn1Click(nullptr, 0);
  d->onTabBtn3Click(nullptr, 0);
  for (int i = 0; i < TKRechargeLayer::kPacks; ++i) {
    EXPECT_EQ(d->getEnergyGlitterLayer(i)->getChildrenCount(), 1u) << i;
  }
  // The offer wall shows for the flag 1 only.
  for (int flag : {0, 1, 2}) {
    player()->offerWall = flag;
    d->onTabBtn3Click(nullptr, 0);
    EXPECT_EQ(d->getOfferWallButton()->isVisible(), flag == 1) << flag;
  }
}

TEST_F(RechargeDialog, ShortfallPriceAndOrderText) {
  struct Case {
    int coins, rate, cash;
  } cases[] = {{1, 1000, 1}, {1500, 1000, 2}, {1400, 1000, 1}, {250, 100, 3},
               {0, 100, 0},  {-5, 100, 0},    {100, 0, 0}};
  for (const Case& c : cases) {
    // lackCoinCash rounds coins/rate to the nearest whole cash with halves up: 1500/1000 gives 2,
    // 1400/1000 gives 1, 250/100 gives 3. Any positive shortfall costs at least 1, so 1/1000 gives
    // 1. Zero or negative coins and a zero rate give 0.
    EXPECT_EQ(TKRechargeLayer::lackCoinCash(c.coins, c.rate), c.cash) << c.coins << "/" << c.rate;
  }
  TKGlobalData::shared()->deviceUid = "dev-1";
  player()->gameuid = 4242;
  // The order text joins device uid, gameuid, type and amount with colons and ends with the
  // current time in seconds.
  const std::string order = TKRechargeLayer::orderText("points", "60.9");
  EXPECT_EQ(order.rfind("dev-1:4242:points:60.9:", 0), 0u) << order;
  EXPECT_NEAR(std::stoi(order.substr(order.rfind(':') + 1)), CommUtil::getCurrentTime(), 2);
  // Record readers: text and number, missing fields empty and 0.
  CCArray* r = record({"6.5", "60.9"});
  EXPECT_EQ(TKRechargeLayer::_getCashDataStr(r, 1), "60.9");
  EXPECT_DOUBLE_EQ(TKRechargeLayer::_getCashDataInt(r, 0), 6.5);
  EXPECT_EQ(TKRechargeLayer::_getCashDataStr(r, 4), "");
  EXPECT_DOUBLE_EQ(TKRechargeLayer::_getCashDataInt(r, 3), 0.0);
}

TEST_F(RechargeDialog, FirstRechargeRecordAndDialog) {
  // A fresh offer has endTime "-1" and join count 0.
  TKRecAcGame* offer = TKRecAcGame::create();
  EXPECT_EQ(offer->getEndTime(), "-1");
  EXPECT_EQ(offer->getJoinCount(), 0);
  const int now = CommUtil::getCurrentTime();
  const int end = now + 3 * 86400 + 5 * 3600;
  // All values arrive as strings. A missing price reads as "", the non-numeric canBuyCount "x" as
  // 0, and the remaining time is end minus now.
  offer->setData(TKJsonReply::parse(R"({"productId":"p","points":"100","joinCount":"1",)"
                                    R"("canBuyCount":"x","endTime":")" +
                                    std::to_string(end) + "\"}"));
  EXPECT_EQ(offer->getProductId(), "p");
  EXPECT_EQ(offer->getPoints(), "100");
  EXPECT_EQ(offer->getPrice(), "");
  EXPECT_EQ(offer->getJoinCount(), 1);
  EXPECT_EQ(offer->getCanBuyCount(), 0);
  EXPECT_NEAR(offer->getRemainTime(), end - now, 2);

  // The dialog shows the session record's time left: days, then hours.
  struct Case {
    int left;
    const char* unit;
    const char* number;
  } cases[] = {{3 * 86400 + 5 * 3600, "days", "3"}, {5 * 3600 + 60, "hours", "5"}};
  // Three days and five hours are shown as 3 days; five hours and a minute as 5 hours.
  for (const Case& c : cases) {
    session()->rechargeActivity->setEndTime(std::to_string(CommUtil::getCurrentTime() + c.left));
    TKPopupManager::shared()->showPopup(TKRechargeActiveDlg::shared(), true, nullptr, nullptr, true);
    pump.step(20, 1.0 / 60);
    ASSERT_EQ(gamekit::currentPopup(), TKRechargeActiveDlg::shared());
    const std::string left = TKRechargeActiveDlg::shared()->getEndTimeLabel()->getString();
    EXPECT_NE(left.find(text(c.unit)), std::string::npos) << left;
    EXPECT_NE(left.find(c.number), std::string::npos) << left;
    EXPECT_EQ(std::string(TKRechargeActiveDlg::shared()->getTitleLabel()->getString()),
              text("rechargeNewTitle"));
    // Close closes.
    TKRechargeActiveDlg::shared()->onCloseClick(nullptr, 0);
    pump.step(20, 1.0 / 60);
    EXPECT_EQ(gamekit::currentPopup(), nullptr);
  }
  // The recharge button takes the player to the recharge dialog's cash tab
  // (the offer closes), even when the dialog last showed the coin tab.
  TKRechargeLayer::shared()->setTabIndex(1);
  TKPopupManager::shared()->showPopup(TKRechargeActiveDlg::shared(), true, nullptr, nullptr, true);
  pump.step(20, 1.0 / 60);
  ASSERT_EQ(gamekit::currentPopup(), TKRechargeActiveDlg::shared());
  TKRechargeActiveDlg::shared()->onRechargeClick(nullptr, 0);
  pump.step(20, 1.0 / 60);
  ASSERT_EQ(gamekit::currentPopup(), TKRechargeLayer::shared());
  EXPECT_EQ(TKRechargeLayer::shared()->getCurrentTab(), 0);
  // isRunning false shows the offer dialog has left the scene, not merely been covered.
  EXPECT_FALSE(TKRechargeActiveDlg::shared()->isRunning());
  TKRechargeLayer::shared()->close();
  pump.step(20, 1.0 / 60);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
}

TEST(PayController, HooksBuyNothingAndTheSwitchIsKept) {
  // shared returns the same controller each time. With the switch off, initPayment and fortumoBuy
  // leave it off, and swithToVornPay turns it on. It is set back to false because the singleton
  // outlives the test.
  TKPayController* pay = TKPayController::shared();
  EXPECT_EQ(pay, TKPayController::shared());
  pay->setVornPay(false);
  pay->initPayment();
  pay->fortumoBuy("coins", "coin");
  EXPECT_FALSE(pay->isVornPay());
  pay->swithToVornPay();
  EXPECT_TRUE(pay->isVornPay());
  pay->setVornPay(false);
}

// -- against the local game server --------------------------------------------------

class RechargeServer : public RechargeDialog, protected gamekit::ServerFarmEnv {
 protected:
  // The dialog environment comes up first, then the server, which must start before the game files
  // are used. Confirm cash 0 makes every purchase pay on the first tap.
  void SetUp() override {
    RechargeDialog::SetUp();
    CCFileUtils::sharedFileUtils()->setSearchPaths({});  // the server's settings list
    gamekit::FarmServer::Options options;
    options.control = true;
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    TKStoreBridge::install(nullptr);
    TKStaticData::shared()->setConfirmCash(0);
  }
  // The test waits until the local store is idle before stopping the server, then clears the
  // network defaults and tears down the dialogs.
  void TearDown() override {
    gamekit::pumpUntil([] { return !TKLocalStore::shared()->isBusy(); });
    stopServer();
    TKNetDefault::clear();
    RechargeDialog::TearDown();
  }
  bool login() { return loginAndLoad("dev:recharge-player", "recharge-device"); }
  int gameuid() { return loginData()->valueForKey("gameuid")->intValue(); }
  // Waits for the request queue to empty, then runs five frames so the replies are applied.
  // Returns false if the queue never empties.
  bool settled() {
    if (!gamekit::pumpUntil([] { return TKNetController::shared()->requestQueueIsEmpty(); })) {
      return false;
    }
    gamekit::pumpFrames(5);
    return true;
  }
  // The server's cash and coins, by a new login.
  std::pair<int, int> serverPurses() {
    // A new login reloads the player from the server, so the pair returned is the server's
    // balance, not the client's.
    EXPECT_TRUE(login());
    return {player()->points, player()->coin};
  }
  // Null unless the current popup is the store's pay sheet.
  TKPaySheet* sheet() { return dynamic_cast<TKPaySheet*>(gamekit::currentPopup()); }
};

// The server sends six records for each list, so every cell is shown; the first cash package is 60
// for 0.99.
TEST_F(RechargeServer, ShelvesComeWithTheFarm) {
  ASSERT_TRUE(login());
  ASSERT_EQ(session()->rechargeCashList->count(), 6u);
  ASSERT_EQ(session()->rechargeCoinList->count(), 6u);
  TKRechargeLayer* d = open(0);
  for (int i = 0; i < TKRechargeLayer::kCells; ++i) EXPECT_TRUE(d->getCell(i)->isVisible()) << i;
  EXPECT_EQ(labelText(d->getCell(0), 4), "60");
  EXPECT_EQ(labelText(d->getCell(0), 5), "0.99");
  screenshot("recharge_cash_tab.png", 1024, 768);
}

TEST_F(RechargeServer, AShortageOpensTheCashTab) {
  ASSERT_TRUE(login());
  player()->points = 0;
  // Short of coins: the offer of the missing coins for cash; the player's
  // cash does not reach it, so its OK opens the dialog on the cash tab.
  TKRechargeLayer::showLackCoin(250);
  ASSERT_EQ(gamekit::lackCoinOffers(), std::vector<int>{250});
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  EXPECT_EQ(gamekit::warnShows()[0].at("100021"), "250");
  EXPECT_EQ(dialog()->getLackCoinPrice(), 3);  // 100 coins a cash at level 3
  pump.step(20, 1.0 / 60);
  auto* warn = dynamic_cast<TKWarnLayer*>(gamekit::currentPopup());
  ASSERT_NE(warn, nullptr);
  warn->onBuyClick(nullptr, 0);
  pump.step(30, 1.0 / 60);
  EXPECT_EQ(gamekit::currentPopup(), dialog());
  EXPECT_EQ(dialog()->getCurrentTab(), 0);
  EXPECT_TRUE(dialog()->getRechargeLayer()->isVisible());
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 1);
  gamekit::pumpFrames(10);
  EXPECT_EQ(commandsSeen("BuySouceByCash"), 0);
}

TEST_F(RechargeServer, AShortfallBoughtForCashIsTheServers) {
  ASSERT_TRUE(login());
  const int cash = player()->points, coins = player()->coin;
  TKRechargeLayer::showLackCoin(250);
  // callCash2Coin charges 3 cash and credits 250 coins on the client at once. After the queue
  // settles, the lackCoinBuy body carries num 250 and a new login shows the same purses.
  dialog()->callCash2Coin(nullptr);
  EXPECT_EQ(player()->points, cash - 3);
  EXPECT_EQ(player()->coin, coins + 250);
  ASSERT_TRUE(settled());
  EXPECT_NE(lastBodyWith("lackCoinBuy").find(R"("num":"250")"), std::string::npos);
  EXPECT_EQ(serverPurses(), std::make_pair(cash - 3, coins + 250));
}

TEST_F(RechargeServer, ACashPackageIsPaidThroughTheStoreAndCreditedOnce) {
  ASSERT_TRUE(login());
  const int cash = player()->points;
  TKRechargeLayer* d = open(0);
  // The cell click records index 0 and leaves the store's sheet to come up; the balance must not
  // change before the sheet is answered.
  d->OnCellClick1(d->getCell(0), 0);
  EXPECT_EQ(d->getLastCellIndex(), 0);
  // The store's sheet comes first; the client has credited nothing.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return sheet() != nullptr; }));
  EXPECT_EQ(sheet()->getInfo(), "Pay 0.99 for 60 gems?");
  EXPECT_EQ(player()->points, cash);
  sheet()->onOkClick(nullptr, 0);
  // Then the after-payment question, once the sheet is done.
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return gamekit::currentPopup() == TKConfirmLayer::shared(); }));
  EXPECT_EQ(TKLocalStore::shared()->lastOutcome(), "paid");
  EXPECT_EQ(TKConfirmLayer::shared()->getInfo(), text("支付完成后请根据支付情况点击"));
  EXPECT_NE(TKConfirmLayer::shared()->getOkFunction(), nullptr);
  // The balance is the server's: credited once.
  EXPECT_EQ(player()->points, cash + 60);
  gamekit::resetPopupManager();
  EXPECT_EQ(commandsSeen("UpayCmd"), 1);
  EXPECT_EQ(serverPurses().first, cash + 60);
}

TEST_F(RechargeServer, ACancelledSheetCreditsNothing) {
  ASSERT_TRUE(login());
  const int cash = player()->points;
  TKRechargeLayer* d = open(0);
  // Cancelling the sheet still leads to the after-payment question but sends no UpayCmd, so the
  // server's cash is unchanged.
  d->OnCellClick2(d->getCell(1), 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return sheet() != nullptr; }));
  sheet()->onCancelClick(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return gamekit::currentPopup() == TKConfirmLayer::shared(); }));
  EXPECT_EQ(commandsSeen("UpayCmd"), 0);
  gamekit::resetPopupManager();
  EXPECT_EQ(serverPurses().first, cash);
}

TEST_F(RechargeServer, CoinsForCashFromTheCoinTab) {
  ASSERT_TRUE(login());
  const int cash = player()->points, coins = player()->coin;  // 25 cash
  TKRechargeLayer* d = open(1);
  // Cell 5 costs 100 cash: not enough, the cash tab opens, nothing shows.
  d->OnCellClick5(d->getCell(4), 0);
  EXPECT_EQ(d->getCurrentTab(), 0);
  EXPECT_TRUE(gamekit::warnShows().empty());
  // Cell 3: 1100 coins for 10 cash, through the shortage dialog.
  d->onTabBtn2Click(nullptr, 0);
  // Back on the coin tab, cell 3 sells 1100 coins for 10 cash through the warn. Buying applies
  // both at once, returns to the dialog on the coin tab, and sends BuySouceByCash with type coin,
  // num 1100 and id 2.
  d->OnCellClick3(d->getCell(2), 0);
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  EXPECT_EQ(gamekit::warnShows()[0].at("100021"), "1100");
  pump.step(20, 1.0 / 60);
  auto* warn = dynamic_cast<TKWarnLayer*>(gamekit::currentPopup());
  ASSERT_NE(warn, nullptr);
  EXPECT_EQ(warn->getPrice(), 10);
  warn->onBuyClick(nullptr, 0);
  EXPECT_EQ(player()->points, cash - 10);
  EXPECT_EQ(player()->coin, coins + 1100);
  pump.step(30, 1.0 / 60);
  EXPECT_EQ(gamekit::currentPopup(), dialog());
  EXPECT_EQ(dialog()->getCurrentTab(), 1);
  ASSERT_TRUE(settled());
  const std::string body = lastBodyWith("BuySouceByCash");
  EXPECT_NE(body.find(R"("type":"coin","num":"1100")"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("id":"2")"), std::string::npos) << body;
  EXPECT_EQ(serverPurses(), std::make_pair(cash - 10, coins + 1100));
}

TEST_F(RechargeServer, ARefusedCoinPackageIsTakenBack) {
  ASSERT_TRUE(login());
  // The screen believes in more cash than the server has (25).
  player()->points = 500;
  const int coins = player()->coin;
  TKRechargeLayer* d = open(1);
  // 30000 coins for 250 cash are applied locally, 500 to 250. The server refuses since it holds
  // 25, and settling restores exactly the 500 cash and the coins from before this purchase.
  d->OnCellClick6(d->getCell(5), 0);  // 30000 coins for 250 cash
  d->callexchangecoinconfirm(nullptr);
  EXPECT_EQ(player()->points, 250);
  EXPECT_EQ(player()->coin, coins + 30000);
  ASSERT_TRUE(settled());
  EXPECT_EQ(player()->points, 500);
  EXPECT_EQ(player()->coin, coins);
}

TEST_F(RechargeServer, EnergyPacksAskTwiceWhenConfirmingAndFillPastTheMaximum) {
  ASSERT_TRUE(login());
  // The server's cash is set to 24 and a new login loads it, so the third pack's 24 uses up all
  // the cash.
  ASSERT_TRUE(server.setPlayer(gameuid(), R"({"points":24})"));
  ASSERT_TRUE(login());
  const int energy = player()->visitEnergy;
  TKRechargeLayer* d = open(2);
  TKStaticData::shared()->setConfirmCash(1);
  TKConfirmButton* button = d->getEnergyButton(2);
  ASSERT_NE(button, nullptr);
  // The first tap arms the button only.
  d->onEnergyAddClick3(button, 0);
  EXPECT_EQ(player()->points, 24);
  button->setCanhandle(true);  // the second tap
  d->onEnergyAddClick3(button, 0);
  EXPECT_EQ(player()->points, 0);
  EXPECT_EQ(player()->visitEnergy, energy + 24);
  EXPECT_EQ(std::string(d->getInfoLabel()->getString()), text("Recovery"));
  EXPECT_EQ(player()->energyTime, 0);
  ASSERT_TRUE(settled());
  // Button index 2 is sent as energyId 3, and the energy stays after the reply.
  EXPECT_NE(lastBodyWith("EnergyCmd").find(R"("action":"buy","energyId":3)"), std::string::npos);
  EXPECT_EQ(player()->visitEnergy, energy + 24);
  // Without the cash, the next pack opens the cash tab and buys nothing.
  TKStaticData::shared()->setConfirmCash(0);
  // With 0 cash the first pack switches to the cash tab; a new login shows the server kept 0 cash
  // and the energy.
  d->onEnergyAddClick1(d->getEnergyButton(0), 0);
  EXPECT_EQ(d->getCurrentTab(), 0);
  ASSERT_TRUE(login());
  EXPECT_EQ(player()->points, 0);
  EXPECT_EQ(player()->visitEnergy, energy + 24);
}

TEST_F(RechargeServer, ARefusedEnergyPackIsTakenBack) {
  ASSERT_TRUE(login());
  ASSERT_TRUE(server.setPlayer(gameuid(), R"({"points":0})"));
  ASSERT_TRUE(login());
  player()->points = 100;  // the server has none
  const int energy = player()->visitEnergy;
  TKRechargeLayer* d = open(2);
  // The client believes in 100 cash and pays 24 at once, 100 to 76. The server has none and
  // refuses, so settling restores 100 and leaves the energy as before.
  d->onEnergyAddClick3(d->getEnergyButton(2), 0);
  EXPECT_EQ(player()->points, 76);
  ASSERT_TRUE(settled());
  EXPECT_EQ(player()->points, 100);
  EXPECT_EQ(player()->visitEnergy, energy);
}

TEST_F(RechargeServer, TheFirstRechargeRewardIsPaidOnce) {
  ASSERT_TRUE(login());
  // At level 6 the new login brings an offer not yet joined, buyable once, with about seven days
  // left.
  ASSERT_TRUE(server.setPlayer(gameuid(), R"({"level":6})"));
  ASSERT_TRUE(login());
  TKRecAcGame* offer = session()->rechargeActivity;
  EXPECT_EQ(offer->getJoinCount(), 0);
  EXPECT_EQ(offer->getCanBuyCount(), 1);
  EXPECT_NEAR(offer->getRemainTime(), 7 * 86400, 5);
  const int cash = player()->points;
  // Each round buys the first cash package through the sheet, then waits for the store and the
  // request queue before the next round.
  for (int round = 0; round < 2; ++round) {
    gamekit::resetPopupManager();
    TKRechargeLayer* d = open(0);
    d->OnCellClick1(d->getCell(0), 0);
    ASSERT_TRUE(gamekit::pumpUntil([&] { return sheet() != nullptr; }));
    sheet()->onOkClick(nullptr, 0);
    ASSERT_TRUE(gamekit::pumpUntil([] { return !TKLocalStore::shared()->isBusy(); }));
    ASSERT_TRUE(settled());
  }
  // 60 and 60 again for the first package, 60 for the second.
  gamekit::resetPopupManager();
  EXPECT_EQ(serverPurses().first, cash + 180);
  // After both rounds the offer counts one join.
  EXPECT_EQ(session()->rechargeActivity->getJoinCount(), 1);
}

}  // namespace
