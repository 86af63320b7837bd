// The truck orders' rules: the reward parse with the merchant buff, the
// order tests and counts, the reply that puts a slot's next order in place,
// and deliveries against the local game server: the server's next order
// fills the slot, and a delivery the server refuses (goods it knows the
// player no longer has, a truck still loaded) is undone on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Util/CommUtil.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/OrderUtil.h"
#include "VisitorTestEnv.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GuiProbe.h"
#include "gamekit/ServerFarmEnv.h"

using namespace TillKeep;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

std::string value(CCDictionary* dict, const char* key) {
  auto* text = dynamic_cast<CCString*>(dict->objectForKey(key));
  return text != nullptr ? text->m_sString : "<none>";
}

// Observer target whose count method adds one per delivered notification; the reply test registers
// it for "Board" to count how many posts finishBack makes.
class BoardCounter : public CCObject {
 public:
  void count(CCObject*) { ++posts; }
  int posts = 0;
};

// Each test starts with the game configuration read, four empty packages, no selected order, no
// pending buff skip and no merchant buff. TearDown clears the same statics again, because
// OrderUtil's static state outlives a test.
class TruckOrders : public visitortest::VisitorTest {
 protected:
  void SetUp() override {
    VisitorTest::SetUp();
    gamekit::ServerFarmEnv::readGameConfiguration();  // the items' rows
    // The package as a load leaves it: four empty dictionaries.
    for (CCDictionary** package : {&session()->cropPackage, &session()->materialPackage,
                                   &session()->ticketPackage, &session()->fishPackage}) {
      // Drops the session's previous package, then retains the new autoreleased one so it survives
      // the pool drain; the session keeps that reference.
      CC_SAFE_RELEASE(*package);
      *package = CCDictionary::create();
      (*package)->retain();
    }
    OrderUtil::selectTab = nullptr;
    OrderUtil::skipBuffOnce = false;
    // Buff id -1 with expiry 0 means no running buff: the parse case with buff -1 doubles nothing.
    session()->merchantBuffId = -1;
    session()->merchantBuffExpireTime = 0;
  }
  void TearDown() override {
    OrderUtil::selectTab = nullptr;
    OrderUtil::skipBuffOnce = false;
    session()->merchantBuffId = -1;
    session()->merchantBuffExpireTime = 0;
    VisitorTest::TearDown();
  }
  // Appends an autoreleased order to the session's order list, which keeps it. A coolTime of 0
  // means no wait is set, as the readiness test expects from isCoolOrder.
  TKUserOrder* addOrder(int dataId, int type, const std::string& input, int coolTime = 0) {
    TKUserOrder* order = TKUserOrder::create();
    order->dataId = dataId;
    order->orderType = type;
    order->orderInput = input;
    order->coolTime = coolTime;
    session()->orderList->addObject(order);
    return order;
  }
  // The session only takes a change in count, so this adds the difference: holding 4 and asking
  // for 5 adds 1, and asking for 4 while holding 5 adds -1.
  void setCount(const std::string& id, int count) {
    session()->updatePackageItemCountById(id, count - session()->getItemCountInPackageById(id));
  }
};

TEST_F(TruckOrders, RewardParseDoublesUnderTheRunningBuffOnly) {
  // Read once, so every expiry is relative to the same second. endsIn 0 puts the expiry at now,
  // and that case expects no doubling: the buff runs only while the expiry is still ahead.
  const int now = CommUtil::getCurrentTime();
  struct Case {
    int buff;
    int endsIn;
    bool skip;
    const char* text;
    const char* exp;
    const char* coin;
  } cases[] = {
      {1, 60, false, "exp:15,coin:15", "15", "30"},
      {2, 60, false, "exp:15,coin:15", "30", "15"},
      {1, 1, false, "exp:15,coin:15", "15", "30"},
      {1, 0, false, "exp:15,coin:15", "15", "15"},    // ends this second
      {2, 60, true, "exp:15,coin:15", "15", "15"},    // skipped once
      {1, 60, false, "coin:abc,exp:3", "3", "0"},     // not a number
      {3, 60, false, "exp:15,coin:15", "15", "15"},   // another buff
      {-1, 0, false, "coin:1,coin:7,exp:2", "2", "7"},  // the last repeat holds
  };
  // Buff 1 doubles coin and buff 2 doubles exp; the skip flag cancels one parse. A non-numeric
  // amount becomes "0", and a repeated key keeps its last value (coin 7, not 1 or 8).
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " buff " + std::to_string(c.buff));
    session()->merchantBuffId = c.buff;
    session()->merchantBuffExpireTime = now + c.endsIn;
    OrderUtil::skipBuffOnce = c.skip;
    CCDictionary* out = OrderUtil::getOneOrderOutput(c.text);
    EXPECT_EQ(value(out, "exp"), c.exp);
    EXPECT_EQ(value(out, "coin"), c.coin);
    EXPECT_FALSE(OrderUtil::skipBuffOnce) << "every parse clears it";
  }
  // The skip lasts one parse: the next doubles again; item ids never double.
  session()->merchantBuffId = 1;
  session()->merchantBuffExpireTime = now + 60;
  // With the skip set, the first parse gives 5. The next gives 10 because the skip was spent, and
  // the item id's count of 4 is never doubled.
  OrderUtil::skipBuffOnce = true;
  EXPECT_EQ(value(OrderUtil::getOneOrderOutput("coin:5"), "coin"), "5");
  EXPECT_EQ(value(OrderUtil::getOneOrderOutput("coin:5,100003:4"), "coin"), "10");
  EXPECT_EQ(value(OrderUtil::getOneOrderOutput("coin:5,100003:4"), "100003"), "4");
  // An empty text yields an empty dictionary, and a trailing comma adds no entry.
  EXPECT_EQ(OrderUtil::getOneOrderOutput("")->count(), 0u);
  EXPECT_EQ(OrderUtil::getOneOrderOutput("coin:5,")->count(), 1u) << "empty piece skipped";
}

// Holding 4, each order is ready on its own (2 and 3 asked), but lackedInCarOrder sums every order
// asking for the id: 2 + 3 = 5 is more than 4. At 5 held nothing is lacking.
TEST_F(TruckOrders, ReadinessWaitingLackAndCounts) {
  setCount("100003", 4);
  TKUserOrder* two = addOrder(1, 3, "100003:2");
  // Its coolTime is 10 s in the past, yet it still counts as cooling: any nonzero coolTime counts.
  TKUserOrder* waiting = addOrder(2, 5, "", CommUtil::getCurrentTime() - 10);
  TKUserOrder* three = addOrder(3, 6, "100003:3");
  TKUserOrder* empty = addOrder(4, 1, "");
  addOrder(5, 5, "320001:2");
  EXPECT_TRUE(OrderUtil::isOrderReady(two));
  EXPECT_TRUE(OrderUtil::isOrderReady(three));
  EXPECT_TRUE(OrderUtil::isOrderReady(empty)) << "nothing asked";
  EXPECT_TRUE(OrderUtil::isCoolOrder(waiting)) << "the clock is not asked";
  EXPECT_FALSE(OrderUtil::isCoolOrder(empty)) << "no wait set";
  EXPECT_FALSE(OrderUtil::isCoolOrder(two));
  EXPECT_TRUE(OrderUtil::lackedInCarOrder("100003")) << "2 + 3 asked, 4 held";
  setCount("100003", 5);
  EXPECT_FALSE(OrderUtil::lackedInCarOrder("100003"));
  EXPECT_FALSE(OrderUtil::lackedInCarOrder("100001")) << "asked by no order";
  // Each non-empty input is followed by a comma, and orders with empty input add nothing.
  EXPECT_EQ(std::string(OrderUtil::order_input_all()->getCString()),
            "100003:2,100003:3,320001:2,");
  EXPECT_EQ(OrderUtil::ore_order_count(), 4);
  EXPECT_EQ(OrderUtil::points_order_count(), 2);
  // With no orders the joined input is empty and the counts are zero.
  session()->orderList->removeAllObjects();
  EXPECT_EQ(std::string(OrderUtil::order_input_all()->getCString()), "");
  EXPECT_EQ(OrderUtil::ore_order_count(), 0);
}

// finishBack finds the slot by the reply's dataid and overwrites its input and output. It takes
// helped_uid only when the reply's order_type is not 2. Each well-formed reply posts "Board" once,
// even one that matches no slot, and a non-dictionary reply posts nothing.
TEST_F(TruckOrders, ReplyReplacesEveryMatchingSlotAndPostsBoard) {
  TKUserOrder* third = addOrder(3, 2, "100003:1", 0);
  third->helpedUid = 4;
  BoardCounter counter;
  // The counter lives on the stack, so it is removed from NotifyUtil at the end before it goes out
  // of scope.
  NotifyUtil::shared()->addObserver(&counter, callfuncO_selector(BoardCounter::count), "Board",
                                    nullptr);
  // Builds {"data": {...}} with a fixed next order and helped_uid 6, wrapped in a result with code
  // 0.
  auto reply = [](const char* dataId, const char* type) {
    CCDictionary* data = CCDictionary::create();
    data->setObject(CCString::create(dataId), "dataid");
    data->setObject(CCString::create(type), "order_type");
    data->setObject(CCString::create("100001:2"), "order_input");
    data->setObject(CCString::create("coin:40,exp:8"), "order_output");
    data->setObject(CCString::create("6"), "helped_uid");
    CCDictionary* body = CCDictionary::create();
    body->setObject(data, "data");
    return TKNetResult::create(0, body);
  };
  OrderUtil::finishBack(reply("3", "2"));
  EXPECT_EQ(third->orderInput, "100001:2");
  EXPECT_EQ(third->orderOutput, "coin:40,exp:8");
  EXPECT_EQ(third->helpedUid, 4) << "type 2 brings no visitor";
  OrderUtil::finishBack(reply("3", "1"));
  EXPECT_EQ(third->helpedUid, 6);
  OrderUtil::finishBack(reply("7", "1"));  // matches no slot
  EXPECT_EQ(counter.posts, 3);
  OrderUtil::finishBack(CCString::create("not a reply"));
  EXPECT_EQ(counter.posts, 3);
  NotifyUtil::shared()->removeAllObservers(&counter);
}

TEST_F(TruckOrders, NoSelectedOrderSendsNothing) {
  setCount("100003", 4);
  addOrder(1, 1, "100003:2");
  // No selected order (selectTab is null) and no callback: neither the package nor the truck's
  // reward changes.
  OrderUtil::doCompleteAction(nullptr, 0);
  EXPECT_EQ(session()->getItemCountInPackageById(100003), 4);
  EXPECT_EQ(manager()->gettruckRewardData()->orderOutput, "");
}

// Runs against a local farm server started for each test. ServerFarmEnv supplies the clock, the
// server, the login and the sent request bodies.
class TruckOrdersServer : public TruckOrders, protected gamekit::ServerFarmEnv {
 protected:
  void SetUp() override {
    TruckOrders::SetUp();
    clock.reset();  // the server checks envelope times against its own clock
    // Objects autoreleased during the test are freed when TearDown pops this pool, after the
    // server has stopped.
    engine2d::CCPoolManager::sharedPoolManager()->push();
    readGameConfiguration();
    gamekit::resetGui();
    gamekit::FarmServer::Options options;
    options.control = true;
    ASSERT_TRUE(startServer(options));
  }
  void TearDown() override {
    stopServer();
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    TruckOrders::TearDown();
  }
  // Logs in with a fixed dev account and loads the login and game data into the player and the
  // session. Sets level 6 both locally and on the server, and fails if either the login or
  // setPlayer fails.
  bool login() {
    if (!ServerFarmEnv::login("dev:truck-player", "truck-device")) return false;
    player()->setData(loginData());
    session()->setLoginData(loginData());
    session()->setLoadGameData(loadGameData());
    player()->level = 6;
    return server.setPlayer(player()->gameuid, "{\"level\":6}");
  }
  TKUserOrder* slot(int index) {
    return dynamic_cast<TKUserOrder*>(session()->orderList->objectAtIndex(index));
  }
  // Delivers the slot as the order dialog does; the reply goes to finishBack.
  void deliver(TKUserOrder* order) {
    // doCompleteAction delivers the order held in selectTab, so it must be set before the call.
    OrderUtil::selectTab = order;
    OrderUtil::doCompleteAction(
        engine2d::CCCallFuncO::create(replies, callfuncO_selector(Replies::got), nullptr), 0);
  }
  // The callbacks keep their target: it lives on the heap until the last goes.
  class Replies : public CCObject {
   public:
    // Counts first, then hands the reply to finishBack, so a test can wait on count to know the
    // reply was applied.
    void got(CCObject* reply) {
      ++count;
      OrderUtil::finishBack(reply);
    }
    int count = 0;
  };
  // Made at construction, before SetUp pushes its pool. new gives it 1 reference, retain makes 2,
  // and the drain of the current pool brings it back to 1. The destructor's release drops that
  // last reference.
  Replies* replies = [] {
    auto* made = new Replies();
    made->autorelease();
    made->retain();
    return made;
  }();
  ~TruckOrdersServer() override { replies->release(); }
};

// The first slot from the server asks for two of item 100001. The delivery removes them at once
// and loads the truck before any reply. After the reply the slot holds the server's next order
// with no wait, and the sent body carries the keys the server reads.
TEST_F(TruckOrdersServer, DeliveryBringsTheServersNextOrderIntoTheSlot) {
  ASSERT_TRUE(login());
  ASSERT_GE(session()->orderList->count(), 1u);
  TKUserOrder* first = slot(0);
  ASSERT_EQ(first->dataId, 1);
  ASSERT_EQ(first->orderInput, "100001:2");
  const int barley = session()->getItemCountInPackageById(100001);
  ASSERT_GE(barley, 2);
  deliver(first);
  EXPECT_EQ(session()->getItemCountInPackageById(100001), barley - 2) << "shown at once";
  EXPECT_EQ(manager()->gettruckRewardData()->orderOutput, "coin:40,exp:6");
  // The reply comes back through the scheduler, so the test pumps until the callback has run once.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return replies->count == 1; }));
  EXPECT_NE(first->orderInput, "100001:2") << "the server's next order";
  EXPECT_FALSE(first->orderInput.empty());
  EXPECT_EQ(first->coolTime, 0);
  EXPECT_EQ(session()->getItemCountInPackageById(100001), barley - 2);
  const std::string body = lastBodyWith("order/OrderFinish");
  for (const char* key : {"\"ordertype\"", "\"itemindex\"", "\"use_cash\"", "\"order_input\"",
                          "\"ore_order_count\"", "\"points_order_count\""}) {
    EXPECT_NE(body.find(key), std::string::npos) << key << " in " << body;
  }
  EXPECT_EQ(body.find("guideKey1"), std::string::npos) << "no tutorial runs";

  // The truck still carries the reward (it is not on the map to pay it out):
  // the server refuses the next delivery, and the screen takes it back.
  std::vector<std::string> pieces;
  // Pieces look like "id:count", and the id is the text before the colon: "100003:4" gives
  // "100003".
  CommUtil::splitStr(first->orderInput, ",", pieces);
  std::vector<std::pair<std::string, int>> asked;
  for (const std::string& piece : pieces) {
    const std::string id = piece.substr(0, piece.find(':'));
    // Each asked item is held at 50, so the next delivery is sent for every item it asks for.
    setCount(id, 50);
    asked.emplace_back(id, 50);
  }
  deliver(first);
  // The truck is loaded with the new order's output as soon as the delivery is sent.
  EXPECT_EQ(manager()->gettruckRewardData()->orderOutput, first->orderOutput);
  // First waits for the server to receive the second finish, then waits until the first asked item
  // is back at 50, the sign that the refusal was undone on screen.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("order/OrderFinish") == 2; }));
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return session()->getItemCountInPackageById(asked[0].first) == 50; }));
  for (const auto& item : asked) {
    EXPECT_EQ(session()->getItemCountInPackageById(item.first), 50) << item.first;
  }
  EXPECT_EQ(manager()->gettruckRewardData()->orderOutput, "") << "the truck was never loaded";
  EXPECT_EQ(replies->count, 1);
}

}  // namespace
