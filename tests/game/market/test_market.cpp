// The market stalls against the local game server: goods put on sale with
// the sell chooser leave the package, a friend buys them from the stall row
// of the seller's farm, a second buyer of the same offer is refused and sees
// the offer again, and the seller collects the coins. Also the price levels
// and the kinds of stall entries.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Model/DAO/TKUserTrade.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/Trade/TKTradeLayerManager.h"
#include "View/Dlg/Trade/TradeInfoPopup.h"
#include "View/Dlg/Trade/TradePopup.h"
#include "View/Dlg/Trade/TradePopupItem.h"
#include "View/Dlg/Trade/TradeSelectPopup.h"
#include "View/Widget/TKShowScrollingText.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/ControllerState.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "gamekit/ServerFarmEnv.h"
#include "gamekit/RechargeProbe.h"

namespace {

using namespace engine2d;
using TillKeep::TKTradeLayerManager;
using TillKeep::TKUserTrade;
using TillKeep::TradePopup;
using TillKeep::TradePopupItem;
using TillKeep::TradeSelectPopup;

constexpr int kCarrot = 320001;  // a crop: sell_coin 3, maxsell_coin 4.50
constexpr int kTurnip = 100002;  // maxsell_coin 3.00

// Fixture: each test logs in against a local farm server started in SetUp and stopped in TearDown,
// with cash confirmation off unless a test turns it on.
class Market : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    // The confirm-cash setting lives on shared static data, so it is saved here and put back in
    // TearDown; one test turns it on.
    savedConfirm = TillKeep::TKStaticData::shared()->getConfirmCash();
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
    gamekit::FarmServer::Options options;
    options.control = true;
    // Search paths are emptied before the server starts, and useGameFiles afterwards points them
    // at the game files again.
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
  }
  void TearDown() override {
    // Popups and the visited neighbour go first, then the shared popups are purged, the server
    // stopped and the network defaults and object manager reset, all before the dialog
    // environment's own teardown.
    gamekit::resetPopupManager();
    gamekit::pumpFrames(10);
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
    TillKeep::TradeSelectPopup::shared()->purgePopup();
    TillKeep::TradeInfoPopup::shared()->purgePopup();
    TillKeep::TradePopup::shared()->purgePopup();
    TillKeep::TKStaticData::shared()->setConfirmCash(savedConfirm);
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }
  // True once the request queue is empty within pumpUntil's wait, i.e. every sent command has been
  // answered.
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  // A command's answer data (null on a failure).
  CCDictionary* ask(const std::string& name, int fgameuid) {
    // The replies object collects answers to this one command; the test waits until at least one
    // has come.
    gamekit::CommandReplies* replies = new gamekit::CommandReplies();
    TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
    command->setCommand(name);
    command->add("fgameuid", fgameuid);
    replies->attachTo(command);
    command->doSend();
    EXPECT_TRUE(gamekit::pumpUntil([&] { return replies->answers > 0; }));
    // The data is retained before the replies object is released, so it outlives the replies;
    // autorelease then hands it to the current pool.
    CCDictionary* data = replies->last;
    CC_SAFE_RETAIN(data);
    replies->release();
    if (data != nullptr) data->autorelease();
    return data;
  }
  // The stall list of a visited farm as the visit answer carries it.
  CCDictionary* visitStalls(int fgameuid) {
    CCDictionary* farm = ask("GetFriendInfo", fgameuid);
    // Null when the visit failed or its answer holds no dictionary under "tradelist".
    return farm != nullptr ? dynamic_cast<CCDictionary*>(farm->objectForKey("tradelist")) : nullptr;
  }
  TradePopup* openStalls() {
    TradePopup* dialog = TradePopup::shared();
    manager()->showPopup(dialog, true, nullptr, nullptr, true);
    return dialog;
  }
  // A tap on the stall cell of entry `index` (a touch down, then up).
  TradePopupItem* tapStall(int index) {
    // The cell is built off screen for entry index; highlight and click then act as a touch down
    // and up on it.
    TradePopupItem* cell = TradePopupItem::create();
    // The retain is paired with the autorelease below, so the returned cell stays alive at least
    // until the pool drains.
    cell->retain();
    cell->autorelease();
    cell->update(index);
    cell->onCellHighlight(index);
    cell->onClickBtn(nullptr, 32);
    return cell;
  }
  int packageCount(int item) { return session()->getItemCountInPackageById(item); }
  TKUserTrade* stall(CCArray* list, int index) {
    return dynamic_cast<TKUserTrade*>(list->objectAtIndex(static_cast<unsigned>(index)));
  }
  // Marker entries in stall lists are strings such as "empty" or "buylock"; anything that is not a
  // string returns false.
  bool isMarker(CCObject* entry, const char* text) {
    auto* s = dynamic_cast<CCString*>(entry);
    return s != nullptr && std::string(s->getCString()) == text;
  }
  int savedConfirm = 1;
};

TEST_F(Market, PriceLevelsAgainstTheItemsHighestPrice) {
  // Loads the item table whose highest prices calPriceLevel compares against.
  ServerFarmEnv::readGameConfiguration();
  // Carrots: a highest price of 4 coins each; 25 of them are worth 100.
  const struct {
    int item, price, count, level;
  } cases[] = {
      {kCarrot, 59, 25, 0}, {kCarrot, 60, 25, 1}, {kCarrot, 70, 25, 1}, {kCarrot, 71, 25, 2},
      {kCarrot, 80, 25, 2}, {kCarrot, 81, 25, 3}, {kCarrot, 90, 25, 3}, {kCarrot, 95, 25, 4},
      {kCarrot, 100, 25, 4},
      // A reference of 3: the cut shares are 1, 2, 2, 2.
      {kTurnip, 0, 1, 0},   {kTurnip, 1, 1, 1},   {kTurnip, 2, 1, 1},   {kTurnip, 3, 1, 4},
  };
  // With a reference of 100 for 25 carrots the cases give: 59 level 0; 60 and 70 level 1; 71 and
  // 80 level 2; 81 and 90 level 3; 95 and 100 level 4.
  for (const auto& c : cases) {
    EXPECT_EQ(TKTradeLayerManager::calPriceLevel(c.item, c.price, c.count), c.level)
        << c.item << " at " << c.price << " for " << c.count;
  }
  // Level 0 has its own special tip image; level 3 uses the 90 image.
  EXPECT_EQ(TKTradeLayerManager::initDiscountTipSp(0), "disTip_spe.png");
  EXPECT_EQ(TKTradeLayerManager::initDiscountTipSp(3), "disTip_90.png");
  CCSprite* tip = CCSprite::create();
  CCLabelTTF* label = CCLabelTTF::create("", "SecOrigBB.ttf", 16);
  tip->addChild(label, 0, 1);
  // 75 of 100 is level 2, shown as "80%" on the label stored under tag 1 of the tip sprite.
  TKTradeLayerManager::dealWithTipSpAndLb(kCarrot, 75, 25, tip);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_EQ(std::string(label->getString()), "80%");
  // 50 is level 0; with no language file the label shows the raw text key.
  TKTradeLayerManager::dealWithTipSpAndLb(kCarrot, 50, 25, tip);
  EXPECT_EQ(std::string(label->getString()), "spePrice");  // no language file
  // 100 is level 4, for which tip and label are both hidden.
  TKTradeLayerManager::dealWithTipSpAndLb(kCarrot, 100, 25, tip);
  EXPECT_FALSE(tip->isVisible());
  EXPECT_FALSE(label->isVisible());
  TKTradeLayerManager::dealWithTipSpAndLb(kCarrot, 100, 25, nullptr);  // nothing
}

TEST_F(Market, KindsOfStallEntries) {
  ASSERT_TRUE(loginAndLoad("dev:market-kinds", "market-kinds-device"));
  // Builds a stall record for the cases; a buyer of 0 means unsold, while a positive buyer or -1
  // means sold.
  auto record = [](int item, int count, int buyer, int dataId) {
    TKUserTrade* trade = TKUserTrade::create();
    trade->itemId = item;
    trade->itemCnt = count;
    trade->friendUid = buyer;
    trade->dataId = dataId;
    return trade;
  };
  // The "list" in npcBuyState holds data ids of stalls bought by the non-player buyer; the old
  // state is released before the new one is set and retained.
  CCDictionary* npc = CCDictionary::create();
  npc->setObject(CCString::create("3,5,7"), "list");
  CC_SAFE_RELEASE(session()->npcBuyState);
  session()->npcBuyState = npc;
  npc->retain();
  const struct {
    CCObject* entry;
    int kind;
  } cases[] = {
      {nullptr, TradePopupItem::kNone},
      {record(kCarrot, 2, 0, 1), TradePopupItem::kOnSale},
      {record(kCarrot, 2, 12, 1), TradePopupItem::kSold},
      {record(kCarrot, 2, -1, 1), TradePopupItem::kSold},
      {record(kCarrot, 2, -4, 1), TradePopupItem::kOnSale},
      {record(kCarrot, 0, 0, 1), TradePopupItem::kFree},
      {record(0, 2, 0, 1), TradePopupItem::kFree},
      {record(999999, 2, 0, 1), TradePopupItem::kFree},  // no item row
      {CCString::create("empty"), TradePopupItem::kFree},
      {CCString::create("fbempty"), TradePopupItem::kFree},
      {CCString::create("buylock"), TradePopupItem::kBuyLock},
      {CCString::create("fblock"), TradePopupItem::kFriendLock},
      {CCString::create("other"), TradePopupItem::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(TradePopupItem::getType(c.entry), c.kind);
  // Bought by the non-player buyer: sold on the own farm, its buyer 3006
  // once its kind is taken; on sale on a friend's farm.
  TKUserTrade* bought = record(kCarrot, 2, 0, 5);
  {
    // While a neighbour is set the record counts as a friend's offer, so the non-player purchase
    // is not applied and friendUid stays 0.
    gamekit::ScopedNeighbor visit(TillKeep::TKPlayer::create());
    EXPECT_EQ(TradePopupItem::getType(bought), TradePopupItem::kOnSale);
    EXPECT_EQ(bought->friendUid, 0);
  }
  // Back on the own farm, taking the kind marks the record sold and writes the buyer into
  // friendUid.
  EXPECT_EQ(TradePopupItem::getType(bought), TradePopupItem::kSold);
  EXPECT_EQ(bought->friendUid, 3006);
  // updateNpcBuyState drops one data id from the list: "3,5,7" loses 5 and becomes "3,7".
  session()->updateNpcBuyState(5);
  EXPECT_STREQ(session()->npcBuyState->valueForKey("list")->getCString(), "3,7");
}

TEST_F(Market, GoodsListedBoughtByAFriendRefusedToASecondBuyerAndCollected) {
  // The seller puts two of its four carrots on stall 0.
  ASSERT_TRUE(loginAndLoad("dev:market-seller", "market-seller-device"));
  const int seller = player()->gameuid;
  // own points at the session's list, so it is read again after each later login, which replaces
  // it.
  CCArray* own = session()->tradelist;
  ASSERT_GE(own->count(), 4u);
  for (int i = 0; i < 4; ++i) ASSERT_NE(stall(own, i), nullptr) << "four ordinary stalls";
  const int carrots = packageCount(kCarrot);
  ASSERT_GE(carrots, 2);
  // setDataId(0) aims the chooser at stall 0.
  TradeSelectPopup* chooser = TradeSelectPopup::shared()->setDataId(0);
  manager()->showPopup(chooser, true, nullptr, nullptr, true);
  ASSERT_EQ(gamekit::currentPopup(), chooser);
  EXPECT_FALSE(chooser->member("m_sellItemSp")->isVisible());
  CCDictionary* carrot = CCDictionary::create();
  carrot->setObject(CCString::create(std::to_string(carrots)), std::to_string(kCarrot));
  // Half the held carrots are offered (integer division) at the sell price of 3 coins each; with 4
  // carrots that is 2 for 6 coins.
  chooser->updateRightLayer(carrot);
  EXPECT_EQ(chooser->getCount(), carrots / 2);
  EXPECT_EQ(chooser->getPrice(), 3 * (carrots / 2));
  EXPECT_EQ(chooser->getMaxUnitPrice(), 4);
  const int count = chooser->getCount(), price = chooser->getPrice();
  // Listing takes the goods out of the package before the server answers, then returns to the
  // stall row.
  chooser->onAddBtn(chooser->member("m_addBtn"), 32);
  EXPECT_EQ(gamekit::currentPopup(), TradePopup::shared()) << "back to the stall row";
  EXPECT_EQ(packageCount(kCarrot), carrots - count) << "the goods leave at once";
  ASSERT_NE(stall(own, 0), nullptr);
  EXPECT_EQ(stall(own, 0)->itemId, kCarrot);
  EXPECT_EQ(TradePopupItem::getType(stall(own, 0)), TradePopupItem::kOnSale);
  ASSERT_TRUE(settled());
  // The sale reaches the server as a single order/TradeCmd whose sendTrade body carries an item
  // count.
  EXPECT_EQ(commandsSeen("order/TradeCmd"), 1);
  EXPECT_NE(lastBodyWith("sendTrade").find("\"itemcnt\""), std::string::npos);
  gamekit::resetPopupManager();

  // A friend visits and buys the offer.
  ASSERT_TRUE(loginAndLoad("neighbour:ada", "market-ada-device"));
  const int coins = player()->coin;
  const int adaCarrots = packageCount(kCarrot);
  // shown stands for the seller as the visited player; only its gameuid is set.
  TillKeep::TKPlayer* shown = TillKeep::TKPlayer::create();
  shown->gameuid = seller;
  CCDictionary* before = visitStalls(seller);
  ASSERT_NE(before, nullptr);
  // Retained because the same visit answer is reused for the second buyer below; it is released
  // after both visits.
  before->retain();
  {
    gamekit::ScopedNeighbor visit(shown);
    // initTradeList fills friendTradelist from the visit answer, and the stall row shows that list
    // while a neighbour is set.
    session()->initTradeList(before);
    TradePopup* row = openStalls();
    ASSERT_EQ(TradePopupItem::getType(row->getCurTradeByIdx(0)), TradePopupItem::kOnSale);
    // The tap marks the stall "empty" at once and sends the purchase; coins and goods change only
    // once the reply arrives.
    TradePopupItem* cell = tapStall(0);
    EXPECT_TRUE(cell->member("m_sellingBoxLayer")->isVisible());
    EXPECT_TRUE(isMarker(session()->friendTradelist->objectAtIndex(0), "empty"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(player()->coin, coins - price) << "the reply's price";
    EXPECT_EQ(packageCount(kCarrot), adaCarrots + count);
  }
  gamekit::resetPopupManager();

  // A second friend with the offer still on screen: refused, shown again.
  ASSERT_TRUE(loginAndLoad("neighbour:bram", "market-bram-device"));
  const int bramCoins = player()->coin;
  const int bramCarrots = packageCount(kCarrot);
  {
    gamekit::ScopedNeighbor visit(shown);
    // Bram gets the stale answer in which stall 0 is still on sale, though Ada has already bought
    // it.
    session()->initTradeList(before);
    openStalls();
    tapStall(0);
    EXPECT_TRUE(isMarker(session()->friendTradelist->objectAtIndex(0), "empty"));
    ASSERT_TRUE(settled());
    // The refusal restores the entry to on sale only once it is processed, so this waits instead
    // of checking once.
    ASSERT_TRUE(gamekit::pumpUntil([&] {
      return TradePopupItem::getType(session()->friendTradelist->objectAtIndex(0)) ==
             TradePopupItem::kOnSale;
    })) << "the refused purchase is undone on screen";
    EXPECT_EQ(player()->coin, bramCoins);
    EXPECT_EQ(packageCount(kCarrot), bramCarrots);
  }
  // The same visitor looking again sees the stall sold, with what it fetched.
  {
    gamekit::ScopedNeighbor visit(shown);
    // A fresh visit answer reports stall 0 as sold.
    CCDictionary* after = visitStalls(seller);
    ASSERT_NE(after, nullptr);
    session()->initTradeList(after);
    TradePopup* row = openStalls();
    ASSERT_EQ(TradePopupItem::getType(row->getCurTradeByIdx(0)), TradePopupItem::kSold);
    TradePopupItem* sold = TradePopupItem::create();
    sold->retain();
    sold->autorelease();
    sold->update(0);
    EXPECT_TRUE(sold->member("m_selledBoxLayer")->isVisible());
    auto* amount = dynamic_cast<CCLabelTTF*>(sold->member("m_selledBoxPriceTxT"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(std::string(amount->getString()), std::to_string(price))
        << "the coin icon of a sold stall has its amount beside it";
  }
  before->release();
  gamekit::resetPopupManager();

  // The seller, back, sees the sale and collects its coins once.
  ASSERT_TRUE(loginAndLoad("dev:market-seller", "market-seller-device"));
  own = session()->tradelist;
  ASSERT_EQ(TradePopupItem::getType(stall(own, 0)), TradePopupItem::kSold);
  const int sellerCoins = player()->coin;
  openStalls();
  // Tapping a sold stall on the own farm pays the price at once and frees the stall.
  TradePopupItem* cell = tapStall(0);
  EXPECT_EQ(player()->coin, sellerCoins + price);
  EXPECT_EQ(TradePopupItem::getType(own->objectAtIndex(0)), TradePopupItem::kFree);
  (void)cell;
  ASSERT_TRUE(settled());
  gamekit::resetPopupManager();
  // A new login reads coins and stalls from the server, so this checks the collection was stored
  // and the stall's item id is back to 0.
  ASSERT_TRUE(loginAndLoad("dev:market-seller", "market-seller-device"));
  EXPECT_EQ(player()->coin, sellerCoins + price) << "the server's purse";
  EXPECT_EQ(stall(session()->tradelist, 0)->itemId, 0);
}

// A friend's offer the buyer cannot take: a full barn is told first, then
// a purse one coin short; neither sends the purchase, and the offer stays on
// sale. Exactly the price in the purse sends it.
TEST_F(Market, AFriendsOfferBeyondTheBarnOrThePurseSendsNothing) {
  ASSERT_TRUE(loginAndLoad("dev:market-short", "market-short-device"));
  TillKeep::TKLocalization* texts = TillKeep::TKLocalization::sharedLocalization();
  // The two messages must differ, or the cases could not tell which check spoke.
  const std::string noRoom = texts->getRawText("not enough storage");
  const std::string noCoins = texts->getRawText("coinNotEnough");
  ASSERT_NE(noRoom, noCoins);
  const int crops = session()->getCropItemNum();
  const struct {
    int coins, room;
    std::string told;
    int sent;
  } cases[] = {
      {39, 5, noCoins, 0},  // one coin short
      {39, 4, noRoom, 0},   // the barn is told first
      {40, 4, noRoom, 0},
      {40, 5, "", 1},       // exactly the price: the purchase goes out
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins, room for " + std::to_string(c.room));
    // Purse and barn are set on the player directly; room is the free barn space above the crops
    // held, against an offer of 5 carrots for 40 coins.
    player()->coin = c.coins;
    player()->seedMax = crops + c.room;
    TillKeep::TKPlayer* seller = TillKeep::TKPlayer::create();
    seller->gameuid = 424242;
    gamekit::ScopedNeighbor visit(seller);
    CCDictionary* offer = CCDictionary::create();
    offer->setObject(CCString::create("3"), "dataid");
    offer->setObject(CCString::create(std::to_string(kCarrot)), "itemid");
    offer->setObject(CCString::create("5"), "itemcnt");
    offer->setObject(CCString::create("40"), "price");
    offer->setObject(CCString::create("0"), "frienduid");
    CCDictionary* stalls = CCDictionary::create();
    stalls->setObject(offer, "0");
    session()->initTradeList(stalls);
    openStalls();
    const int before = commandsSeen("order/TradeCmd");
    // Any message still on screen is dismissed first, so the one read after the tap comes from
    // this tap.
    if (auto* last = TillKeep::TKShowScrollingText::getCurrent()) last->disposeScrollingText();
    tapStall(0);
    auto* shown = TillKeep::TKShowScrollingText::getCurrent();
    // Empty when no message is shown, as in the case that sends.
    const std::string told =
        shown != nullptr && shown->getLabel() != nullptr ? shown->getLabel()->getString() : "";
    EXPECT_EQ(told, c.told);
    ASSERT_TRUE(settled());
    // Only the change in the TradeCmd count is checked, since earlier cases in the loop add to the
    // total.
    EXPECT_EQ(commandsSeen("order/TradeCmd") - before, c.sent);
    if (c.sent == 0) {
      EXPECT_EQ(TradePopupItem::getType(session()->friendTradelist->objectAtIndex(0)),
                TradePopupItem::kOnSale);
      EXPECT_EQ(player()->coin, c.coins);
    }
    gamekit::resetPopupManager();
  }
}

TEST_F(Market, SellChooserSlidersStartAtHalfTheGoodsAndStayInRange) {
  ASSERT_TRUE(loginAndLoad("dev:market-sliders", "market-sliders-device"));
  TradeSelectPopup* chooser = TradeSelectPopup::shared()->setDataId(1);
  manager()->showPopup(chooser, true, nullptr, nullptr, true);
  // left and width are the track's ends: a knob at fraction f of its range sits at left + width ×
  // f.
  const float left = chooser->getTrackLeft(), width = chooser->getTrackWidth();
  ASSERT_GT(width, 0);
  CCNode* countKnob = chooser->member("m_sellNumCircleSp");
  CCNode* priceKnob = chooser->member("m_sellPriceCircleSp");
  const struct {
    int held, most, count;
    float at;
  } cases[] = {{1, 1, 1, 1.0f}, {7, 7, 3, 3.0f / 7}, {15, 10, 7, 0.7f}, {25, 10, 10, 1.0f}};
  // From the cases: the most is the held goods capped at 10; the count starts at half the held
  // goods, at least 1 and at most the most (1 gives 1, 15 gives 7, 25 gives 12 capped to 10); the
  // count knob sits at count / most, the price knob in the middle, and the price is 3 coins each.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    CCDictionary* item = CCDictionary::create();
    item->setObject(CCString::create(std::to_string(c.held)), std::to_string(kCarrot));
    chooser->updateRightLayer(item);
    EXPECT_EQ(chooser->getMaxCount(), c.most);
    EXPECT_EQ(chooser->getCount(), c.count);
    EXPECT_NEAR(countKnob->getPositionX(), left + width * c.at, 0.01);
    EXPECT_NEAR(priceKnob->getPositionX(), left + width * 0.5f, 0.01);
    EXPECT_EQ(chooser->getPrice(), 3 * c.count);
    EXPECT_TRUE(chooser->member("m_pCountLayer")->isVisible());
    EXPECT_FALSE(chooser->member("m_maskLayer")->isVisible());
  }
  // 7 carrots: 3 for sale; the price track's ends ask 3 x 4 and 1 coin.
  CCDictionary* seven = CCDictionary::create();
  seven->setObject(CCString::create("7"), std::to_string(kCarrot));
  chooser->updateRightLayer(seven);
  // Twenty frames at 1/60 s let the layout settle before the screenshot.
  pump.step(20, 1.0 / 60);
  screenshot("market_sell_chooser.png", 1024, 768);
  CCNode* track = chooser->member("m_sellPriceBgSp");
  auto touchAt = [&](float x) {
    // The touch is placed on the price track's line in world space; setTouchInfo takes y measured
    // from the top, hence the window height minus world y.
    const CCPoint world = track->getParent()->convertToWorldSpace(CCPoint(x, track->getPositionY()));
    CCTouch* touch = new CCTouch();
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    touch->setTouchInfo(1, world.x, size.height - world.y);
    chooser->ccTouchBegan(touch, nullptr);
    chooser->ccTouchEnded(touch, nullptr);
    touch->release();
  };
  // With 3 carrots on offer the right end asks 3 × 4 = 12, the left end 1, and the middle 6.
  touchAt(left + width);
  EXPECT_EQ(chooser->getPrice(), 12);
  touchAt(left);
  EXPECT_EQ(chooser->getPrice(), 1);
  touchAt(left + width / 2);
  EXPECT_EQ(chooser->getPrice(), 6);
  // Goods without a highest price cannot be offered.
  CCDictionary* none = CCDictionary::create();
  // Item 999999 has no item row, so the chooser keeps the carrot chosen before.
  none->setObject(CCString::create("5"), "999999");
  chooser->updateRightLayer(none);
  EXPECT_EQ(chooser->getChosenItem(), std::to_string(kCarrot));
}

TEST_F(Market, StallInformationShowsTheAdvertStates) {
  ASSERT_TRUE(loginAndLoad("dev:market-info", "market-info-device"));
  const long long now = TillKeep::CommUtil::getCurrentTime();
  // The device clock is pinned to now and moves only through advance, so the countdown text is
  // exact.
  gamekit::ScopedDeviceTime clock(now);
  TKUserTrade* offer = TKUserTrade::create();
  offer->itemId = kCarrot;
  offer->itemCnt = 2;
  offer->price = 6;
  offer->putAdTime = 0;
  session()->tradelist->replaceObjectAtIndex(0, offer);
  session()->pointTime = 0;
  // The cool-down began 100 seconds ago; the shown 03:20 is 200 seconds left, so it lasts 300
  // seconds in all.
  session()->adCdStart = static_cast<int>(now) - 100;
  TillKeep::TradeInfoPopup* info = TillKeep::TradeInfoPopup::shared()->setClickId(0);
  manager()->showPopup(info, true, nullptr, nullptr, true);
  EXPECT_EQ(info->getTrade(), offer);
  auto text = [&](const char* name) {
    return std::string(static_cast<CCLabelTTF*>(info->member(name))->getString());
  };
  EXPECT_EQ(text("m_countTxT"), "2x");
  EXPECT_EQ(text("m_priceTxT"), "6");
  EXPECT_TRUE(info->member("m_cdTimeLayer")->isVisible()) << "a paid advert";
  EXPECT_FALSE(info->member("m_publishLayer")->isVisible());
  EXPECT_EQ(text("m_cdTime"), "03:20");
  // After 199 more seconds one second remains; the next second ends it, and onGameTick hides the
  // countdown and shows the free-advert layer.
  clock.advance(199);
  info->onGameTick();
  EXPECT_TRUE(info->member("m_cdTimeLayer")->isVisible());
  clock.advance(1);
  info->onGameTick();
  EXPECT_FALSE(info->member("m_cdTimeLayer")->isVisible()) << "free again by itself";
  EXPECT_TRUE(info->member("m_publishLayer")->isVisible());
  // A paid advert left over makes the advert free during the cool-down.
  session()->adCdStart = static_cast<int>(clock.now());
  session()->pointTime = 1;
  info->onActive();
  EXPECT_TRUE(info->member("m_publishLayer")->isVisible());
  // An advert running for 3 hours less a second hides the button.
  offer->putAdTime = static_cast<int>(clock.now()) - 10800 + 1;
  info->onActive();
  EXPECT_FALSE(info->member("m_addBtn")->isVisible());
  clock.advance(1);
  info->onActive();
  EXPECT_TRUE(info->member("m_addBtn")->isVisible());
  // Cancelling with no cash opens the recharge dialog and keeps the offer.
  gamekit::resetRechargeLayer();
  player()->points = 0;
  // With no cash, delete opens the recharge dialog once instead of sending a cancel, so the offer
  // stays and no command goes out.
  info->onDeleteBtn(info->member("m_deleteBtn"), 32);
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 1);
  EXPECT_EQ(session()->tradelist->objectAtIndex(0), offer);
  EXPECT_EQ(commandsSeen("order/TradeCmd"), 0);
}

TEST_F(Market, AdvertCancelAndARefusedSaleAgainstTheServer) {
  ASSERT_TRUE(loginAndLoad("dev:market-advert", "market-advert-device"));
  const int carrots = packageCount(kCarrot);
  TradeSelectPopup* chooser = TradeSelectPopup::shared()->setDataId(0);
  manager()->showPopup(chooser, true, nullptr, nullptr, true);
  ASSERT_TRUE(chooser->getAdvertise()) << "adverts are free outside the cool-down";
  // The sale below goes out without an advert, so its putAdTime stays 0.
  chooser->onPublishBtn(nullptr, 32);  // no advert with this sale
  CCDictionary* carrot = CCDictionary::create();
  carrot->setObject(CCString::create(std::to_string(carrots)), std::to_string(kCarrot));
  chooser->updateRightLayer(carrot);
  const int count = chooser->getCount();
  chooser->onAddBtn(chooser->member("m_addBtn"), 32);
  ASSERT_TRUE(settled());
  TKUserTrade* listed = stall(session()->tradelist, 0);
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->putAdTime, 0);

  // Advertised from the information dialog: free, the cool-down starts.
  TillKeep::TradeInfoPopup* info = TillKeep::TradeInfoPopup::shared()->setClickId(0);
  manager()->showPopup(info, true, nullptr, nullptr, true);
  EXPECT_TRUE(info->member("m_publishLayer")->isVisible());
  // Advertising returns to the stall row; after the reply the stall carries a put time and the
  // cool-down start is set.
  info->onAddBtn(info->member("m_addBtn"), 32);
  EXPECT_EQ(gamekit::currentPopup(), TradePopup::shared());
  ASSERT_TRUE(settled());
  TKUserTrade* advertised = stall(session()->tradelist, 0);
  ASSERT_NE(advertised, nullptr) << "the server took the advert";
  EXPECT_GT(advertised->putAdTime, 0);
  EXPECT_GT(session()->adCdStart, 0);

  // Cancelled for one cash: the goods come back.
  const int cash = player()->points;
  info = TillKeep::TradeInfoPopup::shared()->setClickId(0);
  manager()->showPopup(info, true, nullptr, nullptr, true);
  // Cancelling costs one cash and returns the goods at once, back to the count read before
  // listing; the stall stays empty after the reply.
  info->onDeleteBtn(info->member("m_deleteBtn"), 32);
  EXPECT_EQ(player()->points, cash - 1);
  EXPECT_TRUE(isMarker(session()->tradelist->objectAtIndex(0), "empty"));
  EXPECT_EQ(packageCount(kCarrot), carrots);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(isMarker(session()->tradelist->objectAtIndex(0), "empty")) << "not refused";

  // A sale the server refuses (the screen thinks stall 1 free while the
  // server holds an offer there) is undone: the stall and the goods.
  chooser = TradeSelectPopup::shared()->setDataId(1);
  manager()->showPopup(chooser, true, nullptr, nullptr, true);
  chooser->updateRightLayer(carrot);
  chooser->onAddBtn(chooser->member("m_addBtn"), 32);
  ASSERT_TRUE(settled());
  // After a listing on stall 1, the screen's entry is swapped for an "empty" marker while the
  // server still holds the offer there.
  CCObject* serverOffer = session()->tradelist->objectAtIndex(1);
  session()->tradelist->replaceObjectAtIndex(1, CCString::create("empty"));
  CCObject* shownFree = session()->tradelist->objectAtIndex(1);
  const int held = packageCount(kCarrot);
  chooser = TradeSelectPopup::shared()->setDataId(1);
  manager()->showPopup(chooser, true, nullptr, nullptr, true);
  CCDictionary* rest = CCDictionary::create();
  rest->setObject(CCString::create(std::to_string(held)), std::to_string(kCarrot));
  chooser->updateRightLayer(rest);
  const int second = chooser->getCount();
  // The goods leave the package at once; the refusal then returns them, and stall 1 keeps the
  // marker object put there.
  chooser->onAddBtn(chooser->member("m_addBtn"), 32);
  EXPECT_EQ(packageCount(kCarrot), held - second);
  ASSERT_TRUE(settled());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return packageCount(kCarrot) == held; }))
      << "the refused sale gives the goods back";
  EXPECT_EQ(session()->tradelist->objectAtIndex(1), shownFree);
  (void)serverOffer;
  (void)count;
}

TEST_F(Market, ALockedStallIsBoughtWithASecondTapAtTheServersPrice) {
  ASSERT_TRUE(loginAndLoad("dev:market-cells", "market-cells-device"));
  // The player gets 20 cash on the server and logs in again so the session holds it.
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":20}"));
  ASSERT_TRUE(loginAndLoad("dev:market-cells", "market-cells-device"));
  // With confirmation on, the first tap on a locked stall only shows its price.
  TillKeep::TKStaticData::shared()->setConfirmCash(1);
  TradePopup* row = openStalls();
  int locked = -1;
  // locked ends at the last "buylock" entry in the row.
  for (unsigned int i = 0; i < row->getItems()->count(); ++i) {
    if (isMarker(row->getItems()->objectAtIndex(i), "buylock")) locked = static_cast<int>(i);
  }
  ASSERT_GE(locked, 4) << "behind the four ordinary stalls";
  EXPECT_EQ(row->getBuyCellPrice(), 5);
  TradePopupItem* cell = tapStall(locked);
  EXPECT_EQ(player()->points, 20) << "the first tap only asks";
  EXPECT_EQ(static_cast<CCLabelTTF*>(cell->member("m_buyBoxPriceTxT"))->getString(),
            std::string("5"));
  // The second tap buys the stall for 5 cash, and the server's reply keeps 15.
  cell->onClickBtn(nullptr, 32);
  EXPECT_EQ(player()->points, 15);
  ASSERT_TRUE(settled());
  EXPECT_EQ(player()->points, 15);
  // The new stall follows the ordinary ones; the locked ones come after it.
  EXPECT_TRUE(isMarker(session()->tradelist->objectAtIndex(4), "empty"));
  EXPECT_TRUE(isMarker(session()->tradelist->lastObject(), "buylock"));
  EXPECT_EQ(row->getBuyCellPrice(), 10) << "the next one";
  pump.step(20, 1.0 / 60);
  screenshot("market_stalls.png", 1024, 768);
  gamekit::resetPopupManager();
  // The server opened it: a fifth stall at the next load.
  ASSERT_TRUE(loginAndLoad("dev:market-cells", "market-cells-device"));
  // After the reload the fifth stall comes back as a stall record, not a marker.
  EXPECT_NE(stall(session()->tradelist, 4), nullptr);
  EXPECT_EQ(player()->points, 15);
}

}  // namespace
