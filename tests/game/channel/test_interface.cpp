// The channel interface's handling of channel messages and the payment
// report: logins and account switches become notifications, a store's word
// credits nothing, and a card payment is credited only by the game server's
// reply to "UpayCmd", whose sign the server checks.

#include <gtest/gtest.h>

#include "ChannelTestEnv.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSDevChannel.h"
#include "Support/Channel/SNSIChannel.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "gamekit/GameEnv.h"
#include "testkit/LogSink.h"

using channeltest::ChannelTest;
using engine2d::CCArray;
using engine2d::CCString;
using TillKeep::SNSIChannel;
using TillKeep::SNSPaymentReceiver;

namespace {

// A channel with only the defaults, for the base handling.
class PlainChannel : public SNSIChannel {};

CCArray* row(const char* id, const char* amount, const char* price, const char* product) {
  return CCArray::create(CCString::create(id), CCString::create(amount), CCString::create(price),
                         CCString::create(product), nullptr);
}

class InterfaceTest : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    channel_ = new PlainChannel();
    TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
    CC_SAFE_RELEASE(session->rechargeCoinList);
    session->rechargeCoinList = CCArray::create(row("c1", "1000", "0.99", "coin_1"),
                                                row("c2", "5000", "6", "coin_2"), nullptr);
    session->rechargeCoinList->retain();
    CC_SAFE_RELEASE(session->rechargeCashList);
    session->rechargeCashList = CCArray::create(row("k1", "60", "0.99", "cash_1"), nullptr);
    session->rechargeCashList->retain();
  }
  void TearDown() override {
    channel_->release();
    ChannelTest::TearDown();
  }
  void handle(const std::string& kind, const std::string& data) {
    channel_->handle(CCArray::create(CCString::create(kind), CCString::create(data), nullptr));
  }
  SNSIChannel* channel_ = nullptr;
};

TEST_F(InterfaceTest, LoginAndSwitchBecomeNotificationsWithTheirText) {
  handle("LOGIN", "12345");
  handle("LOGIN", "FAIL");
  handle("SWITCHACCOUNT", "777");
  handle("SWITCHACCOUNT", "FAIL");
  handle("login", "lower-case kinds are other kinds");
  std::vector<std::pair<std::string, std::string>> expected = {{"channelLoginSucc", "12345"},
                                                               {"channelLoginSucc", "FAIL"},
                                                               {"switchAccountSucc", "777"},
                                                               {"switchAccountSucc", "FAIL"}};
  EXPECT_EQ(notes_->notes, expected);
}

TEST_F(InterfaceTest, StorePaymentMessagesCreditNothing) {
  player()->coin = 100;
  player()->points = 10;
  // Each of these credited a package or an amount before; a store message
  // is outside input, so none does now.
  for (const char* data : {"coin_2", "cash_1", "coin_1", "gem_1", "coin", "FAIL"}) {
    handle("PAY", data);
  }
  EXPECT_EQ(player()->coin, 100);
  EXPECT_EQ(player()->points, 10);
  EXPECT_TRUE(bridge_.requests.empty());
}

TEST_F(InterfaceTest, MalformedMessagesAreIgnored) {
  channel_->handle(nullptr);
  channel_->handle(CCString::create("LOGIN"));
  channel_->handle(CCArray::create(CCString::create("LOGIN"), CCString::create("1"),
                                   CCString::create("2"), nullptr));
  channel_->handle(CCArray::create(CCString::create("LOGIN"), CCArray::create(), nullptr));
  EXPECT_TRUE(notes_->notes.empty());
}

TEST_F(InterfaceTest, MessagesKeepTokensOutOfTheLog) {
  testkit::LogSink log;
  handle("LOGIN", "secret-token-abc");
  handle("UPAY", "points:60:T-secret-order");
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  }
}

TEST(SNSBaseTest, ReleaseAtCountOneDeletes) {
  struct Counted : PlainChannel {
    explicit Counted(bool* gone) : gone_(gone) {}
    ~Counted() override { *gone_ = true; }
    bool* gone_;
  };
  bool gone = false;
  auto* channel = new Counted(&gone);
  EXPECT_EQ(channel->retainCount(), 1);
  channel->retain();
  channel->release();
  EXPECT_FALSE(gone);
  EXPECT_EQ(channel->retainCount(), 1);
  channel->release();
  EXPECT_TRUE(gone);
}

// The card payment against the local game server.
class CardPaymentTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    useServer();
    loginPlayer();
  }
  int replies() { return SNSPaymentReceiver::shared()->replies(); }
  bool waitForReply(int before) {
    return gamekit::pumpUntil([&] { return replies() > before; });
  }
  std::string sign(const std::string& trade, const std::string& amount) {
    std::string key =
        channeltest::md5("channel-pay:" + std::string(gamekit::FarmServer::kTestSalt));
    return channeltest::md5(std::to_string(player()->gameuid) + trade + amount + key);
  }
  // An open order made on the server as the local store makes it.
  std::string openOrder(const std::string& goods) {
    struct Sink : engine2d::CCObject {
      void onReply(engine2d::CCObject* result) {
        auto* r = dynamic_cast<TillKeep::TKNetResult*>(result);
        auto* data = r ? r->getResultData() : nullptr;
        auto* id = data ? dynamic_cast<CCString*>(data->objectForKey("tradeId")) : nullptr;
        trade = id ? id->getCString() : "?";
      }
      std::string trade;
    };
    Sink* sink = new Sink();
    TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
    command->setCommand("StoreOrderCmd");
    command->add("goodsId", goods);
    command->setSuccessCallback(
        engine2d::CCCallFuncO::create(sink, callfuncO_selector(Sink::onReply), nullptr));
    command->doSend();
    EXPECT_TRUE(gamekit::pumpUntil([&] { return !sink->trade.empty(); }));
    std::string trade = sink->trade;
    sink->release();
    return trade;
  }
};

TEST_F(CardPaymentTest, UpayIsReportedWithItsSignAndCreditedByTheReplyOnly) {
  int cash = player()->points;
  int before = replies();
  handle("UPAY", "points:60:T100");
  // Nothing is credited on the message itself.
  EXPECT_EQ(player()->points, cash);
  ASSERT_TRUE(waitForReply(before));
  // The parameters after the built-in ones, in this order.
  std::string params = lastParams("UpayCmd");
  EXPECT_NE(
      params.find("\"tradeId\":\"T100\",\"points\":\"60\",\"sign\":\"" + sign("T100", "60") + "\""),
      std::string::npos)
      << params;
  // T100 is no order of this player: the server refuses, nothing is credited.
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(SNSPaymentReceiver::shared()->lastRefusal(), "unknown order");

  std::string trade = openOrder("cash_1");
  before = replies();
  handle("UPAY", "points:60:" + trade);
  ASSERT_TRUE(waitForReply(before));
  EXPECT_EQ(player()->points, cash + 60);
  // The same order again: refused as a replay, nothing more.
  before = replies();
  handle("UPAY", "points:60:" + trade);
  ASSERT_TRUE(waitForReply(before));
  EXPECT_EQ(player()->points, cash + 60);
  EXPECT_EQ(SNSPaymentReceiver::shared()->lastRefusal(), "order already paid (replayed order id)");
}

TEST_F(CardPaymentTest, TheOrderDecidesWhatIsCreditedNotTheMessage) {
  int cash = player()->points;
  int coins = player()->coin;
  std::string trade = openOrder("coin_1");
  int before = replies();
  // An unknown kind is still reported; the server credits what the order is.
  handle("UPAY", "gem:1000:" + trade);
  ASSERT_TRUE(waitForReply(before));
  EXPECT_EQ(player()->coin, coins + 1000);
  EXPECT_EQ(player()->points, cash);
  // A message claiming more than the order: refused.
  trade = openOrder("cash_1");
  before = replies();
  handle("UPAY", "points:6000:" + trade);
  ASSERT_TRUE(waitForReply(before));
  EXPECT_EQ(player()->points, cash);
}

TEST_F(CardPaymentTest, TwoFieldsOrFailSendNothing) {
  handle("UPAY", "points:60");
  handle("UPAY", "FAIL");
  gamekit::pumpFrames(10);
  for (const auto& name : commandsSeen()) EXPECT_NE(name, "UpayCmd");
}

}  // namespace
