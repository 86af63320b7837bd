// Purchases through the local store, against the local game server: the
// order and its price come from the server, the player confirms a sheet
// naming the amount, and the cash or coins arrive only with the server's
// reply to the payment report; cancelled, unknown and forged purchases
// credit nothing.

#include <gtest/gtest.h>

#include "ChannelTestEnv.h"
#include "Ext/Device/TKDevice.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSChannels.h"
#include "Support/Channel/SNSIChannel.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/Channel/TKLocalStore.h"
#include "Util/Net/TKNetController.h"
#include "gamekit/GameEnv.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/PopupKit.h"

using channeltest::ChannelTest;
using engine2d::CCArray;
using engine2d::CCString;
using namespace TillKeep;

namespace {

class LocalStoreTest : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    useServer();
    loginPlayer();
  }
  SNSIChannel* select(const std::string& value) {
    SNSIChannel* adapter = useChannel(value);
    TKStoreBridge::install(nullptr);  // the local store
    return adapter;
  }
  bool waitForSheet() { return channeltest::waitForPaySheet(); }
  bool waitIdle() {
    return gamekit::pumpUntil([] { return !TKLocalStore::shared()->isBusy(); });
  }
  int count(const std::string& name) {
    int n = 0;
    for (const auto& seen : commandsSeen()) n += seen == name ? 1 : 0;
    return n;
  }
};

TEST_F(LocalStoreTest, DesktopPurchaseEndsWithTheCashTheServerCredited) {
  SNSIChannel* dev = select("dev");
  int cash = player()->points;
  dev->buy("cash_1", "99", "60", "Handful of cash");
  ASSERT_TRUE(waitForSheet());
  EXPECT_EQ(channeltest::paySheetText(), "Pay 0.99 for 60 gems?");
  EXPECT_EQ(player()->points, cash);
  ASSERT_TRUE(channeltest::pressPay());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash + 60; }));
  gamekit::pumpFrames(10);
  EXPECT_EQ(player()->points, cash + 60);
  EXPECT_EQ(count("UpayCmd"), 1);
}

TEST_F(LocalStoreTest, CancelledSheetPaysNothing) {
  SNSIChannel* dev = select("dev");
  int cash = player()->points;
  dev->buy("cash_2", "499", "320", "Purse of cash");
  ASSERT_TRUE(waitForSheet());
  EXPECT_EQ(channeltest::paySheetText(), "Pay 4.99 for 320 gems?");
  ASSERT_TRUE(channeltest::pressCancel());
  gamekit::pumpFrames(20);
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(count("UpayCmd"), 0);
  EXPECT_EQ(TKLocalStore::shared()->lastOutcome(), "not paid: cancelled");
}

TEST_F(LocalStoreTest, StorePurchaseIsCreditedOnceByTheServersReply) {
  struct Case {
    const char* value;
    const char* order;
    const char* price;
    const char* amount;
    const char* sheet;
    int coins;
    int cash;
  } cases[] = {
      {"plix", "coin_2", "600", "5000", "Pay 6.00 for 5000 coins?", 5000, 0},
      {"tavi", "cash_1", "99", "60", "Pay 0.99 for 60 gems?", 0, 60},
      {"sava", "coin_1", "99", "1000", "Pay 0.99 for 1000 coins?", 1000, 0},
      {"brelo", "coin_2", "600", "5000", "Pay 6.00 for 5000 coins?", 5000, 0},
      {"pellow", "cash_3", "1999", "700", "Pay 19.99 for 700 gems?", 0, 700},
  };
  for (const Case& c : cases) {
    gamekit::resetConfirmLayer();
    SNSIChannel* adapter = select(c.value);
    int coins = player()->coin;
    int cash = player()->points;
    adapter->buy(c.order, c.price, c.amount, "Package");
    ASSERT_TRUE(waitForSheet()) << c.value;
    EXPECT_EQ(channeltest::paySheetText(), c.sheet) << c.value;
    ASSERT_TRUE(channeltest::pressPay());
    ASSERT_TRUE(waitIdle()) << c.value;
    // The store's "PAY" answer follows on the next frame and adds nothing.
    gamekit::pumpFrames(10);
    EXPECT_EQ(player()->coin, coins + c.coins) << c.value;
    EXPECT_EQ(player()->points, cash + c.cash) << c.value;
    EXPECT_EQ(TKLocalStore::shared()->lastOutcome(), "paid") << c.value;
  }
  EXPECT_FALSE(SNSAndroidBreloChannel::shared()->isOrderInProgress());
}

TEST_F(LocalStoreTest, AnErrorDialogOverTheSheetCancelsAndTheNextPurchaseWorks) {
  SNSIChannel* tavi = select("tavi");
  int cash = player()->points;
  tavi->buy("cash_1", "99", "60", "Handful of cash");
  ASSERT_TRUE(waitForSheet());
  // A command whose retries ran out brings up the server-error dialog.
  TKNetController::shared()->showServerErrorPopup("server_error", "ok", nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([] { return channeltest::paySheet() == nullptr; }));
  EXPECT_FALSE(TKLocalStore::shared()->isBusy());
  EXPECT_EQ(TKLocalStore::shared()->lastOutcome(), "not paid: cancelled");
  // The error dialog keeps its own text and button.
  EXPECT_EQ(gamekit::confirmState().type, "SERVER_ERROR");
  EXPECT_EQ(gamekit::confirmState().info.rfind("Pay ", 0), std::string::npos);
  ASSERT_TRUE(gamekit::pressConfirmOk());
  tavi->buy("cash_1", "99", "60", "Handful of cash");
  ASSERT_TRUE(waitForSheet());
  ASSERT_TRUE(channeltest::pressPay());
  ASSERT_TRUE(waitIdle());
  EXPECT_EQ(TKLocalStore::shared()->lastOutcome(), "paid");
  EXPECT_EQ(player()->points, cash + 60);
  EXPECT_EQ(count("UpayCmd"), 1);
}

TEST_F(LocalStoreTest, UnknownProductMakesNoSheetAndCreditsNothing) {
  SNSIChannel* tavi = select("tavi");
  int cash = player()->points;
  tavi->buy("cash_99", "99", "60", "Nothing");
  ASSERT_TRUE(waitIdle());
  gamekit::pumpFrames(10);
  // No payment sheet (the dialog shows the server's refusal instead).
  EXPECT_EQ(channeltest::paySheet(), nullptr);
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(TKLocalStore::shared()->lastOutcome().rfind("not paid: unknown product", 0), 0u)
      << TKLocalStore::shared()->lastOutcome();
}

TEST_F(LocalStoreTest, ForgedPaymentMessagesCreditNothing) {
  select("plix");
  int cash = player()->points;
  int coins = player()->coin;
  // A stranger's posting under the channel message name.
  deliverObject(
      CCArray::create(CCString::create("PAY"), CCString::create("points:999999"), nullptr));
  deliverObject(
      CCArray::create(CCString::create("UPAY"), CCString::create("points:60:T1"), nullptr));
  // Even from the bridge: a store's word alone, and a card payment of no
  // order the server made.
  deliver("PAY", "coin:500000");
  deliver("UPAY", "points:60:Tforged");
  ASSERT_TRUE(waitForCommands("UpayCmd", 1));
  gamekit::pumpFrames(20);
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(count("UpayCmd"), 1);
}

TEST_F(LocalStoreTest, SessionLoginThroughTheLocalStore) {
  for (const char* value : {"brelo", "sava", "Grindel", "fernick"}) {
    notes_->notes.clear();
    select(value);
    SNSPlatform::shared()->login();
    ASSERT_TRUE(gamekit::pumpUntil([&] { return !notes_->notes.empty(); })) << value;
    EXPECT_EQ(notes_->notes[0], std::make_pair(std::string("channelLoginSucc"),
                                               engine2d::extension::TKDevice::getDeviceUid()))
        << value;
  }
}

}  // namespace

namespace {

// The answer to the payment report goes missing after the server ran it (or
// before): the order is looked up, and the player gets what the server
// says, once.
class LostPaymentAnswerTest : public ChannelTest {};

TEST_F(LostPaymentAnswerTest, TheOrderIsLookedUpAndItsBalancesTaken) {
  struct Case {
    const char* value;
    const char* fault;  // on the payment report
    int credited;
    const char* outcome;  // the local store's ("" for the card payment)
  } cases[] = {
      {"tavi", R"({"kind":"5xx","command":"UpayCmd","after":true})", 60, "paid"},
      {"tavi", R"({"kind":"garbage","command":"UpayCmd","after":true})", 60, "paid"},
      {"tavi", R"({"kind":"5xx","command":"UpayCmd"})", 0, "not paid: "},
      {"dev", R"({"kind":"5xx","command":"UpayCmd","after":true})", 60, ""},
  };
  gamekit::FarmServer::Options options;
  options.control = true;
  useServer(options);
  loginPlayer();
  for (const Case& c : cases) {
    ASSERT_TRUE(server_->setFaults(std::string("[") + c.fault + "]"));
    SNSIChannel* adapter = useChannel(c.value);
    TKStoreBridge::install(nullptr);
    int cash = player()->points;
    int replies = SNSPaymentReceiver::shared()->replies();
    adapter->buy("cash_1", "99", "60", "Handful of cash");
    ASSERT_TRUE(channeltest::waitForPaySheet()) << c.value << " " << c.fault;
    ASSERT_TRUE(channeltest::pressPay());
    ASSERT_TRUE(gamekit::pumpUntil(
        [&] { return SNSPaymentReceiver::shared()->replies() > replies; }))
        << c.value << " " << c.fault;
    gamekit::pumpFrames(10);
    EXPECT_EQ(player()->points, cash + c.credited) << c.value << " " << c.fault;
    if (*c.outcome != '\0') {
      EXPECT_EQ(TKLocalStore::shared()->lastOutcome().rfind(c.outcome, 0), 0u)
          << c.fault << ": " << TKLocalStore::shared()->lastOutcome();
    }
    EXPECT_EQ(SNSPaymentReceiver::shared()->lastRefusal().empty(), c.credited != 0)
        << c.value << " " << c.fault;
    gamekit::resetPopupManager();  // the network layer's error dialog
  }
}

class LocalStoreDownTest : public ChannelTest {};

TEST_F(LocalStoreDownTest, FailedStoreLoginsAreNotRetriedWithoutEnd) {
  // Every store login is refused: the channel asks again on each "FAIL",
  // and the store stops answering after three in a row.
  gamekit::FarmServer::Options options;
  std::string refusal = R"({"json": {"response": [{"status": 0, "errorCode": 9201,
                            "errorMsg": "no"}]}})";
  options.script = "[" + refusal + "," + refusal + "," + refusal + "," + refusal + "," + refusal +
                   "," + refusal + "]";
  useServer(options);
  useChannel("brelo");
  TKStoreBridge::install(nullptr);
  SNSPlatform::shared()->login();
  ASSERT_TRUE(waitForCommands("StoreLoginCmd", 4));
  gamekit::pumpFrames(60);
  int logins = 0;
  for (const auto& name : commandsSeen()) logins += name == "StoreLoginCmd" ? 1 : 0;
  EXPECT_EQ(logins, 4);
  EXPECT_TRUE(notes_->notes.empty());
}

}  // namespace

namespace {

TEST(LocalStoreRequests, EachCodeAsksWhatItsChannelMeans) {
  using R = TKLocalStore::Request;
  struct Case {
    const char* channel;
    const char* code;
    R request;
  } cases[] = {
      {"rnx", "3503", R::SwitchAccount},  // the account switch of rnx
      {"tavi", "3503", R::None},          // tavi's friend invitation
      {"mabbit", "3403", R::None},        // an invitation, not a switch
      {"brelo", "4104", R::Relogin},
      {"dev", "1002", R::Purchase},
      {"plix", "8888", R::TextMessage},
      {"plix", "4502", R::None},  // no adapter sends it
      {"plix", "02", R::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TKLocalStore::requestOf(c.channel, c.code), c.request) << c.channel << " " << c.code;
  }
}

}  // namespace
