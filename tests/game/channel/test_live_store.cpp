// The live store channel and its glue: the store SDK's login token becomes
// the store user id through the login service (first a login, then account
// switches), the purchase bridge hands the payment sheet its seven texts,
// and the local store behind it pays through the game server.

#include <gtest/gtest.h>

#include <mutex>

#include "ChannelTestEnv.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/Pay/TKPay.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/QuellanManager.h"
#include "Support/Channel/SNSPlatform.h"
#include "Support/Channel/SNSQuellanChannel.h"
#include "Support/Channel/TKLocalStore.h"
#include "gamekit/GameEnv.h"
#include "gamekit/ConfirmKit.h"
#include "testkit/LoopbackHttpServer.h"

using channeltest::ChannelTest;
using Request = channeltest::ScriptedBridge::Request;
using namespace TillKeep;

namespace {

class LiveStoreTest : public ChannelTest {
 protected:
  // The game pointed at a login service of the test's own.
  void useLoginService(const std::string& base) {
    server_ = std::make_unique<gamekit::FarmServer>();
    ASSERT_TRUE(server_->start());
    server_->useAsGameServer("<key>quellan_login_url</key><string>" + base +
                             "</string>\n<key>store_game_id</key><string>4017</string>\n");
  }
};

TEST_F(LiveStoreTest, TokensBecomeTheStoreUserIdFirstLoginThenSwitches) {
  testkit::LoopbackHttpServer service;
  std::mutex lock;
  int served = 0;
  service.handle("POST", "/latest/sns/quellan/login.php",
                 [&](const testkit::LoopbackRequest&, testkit::LoopbackReply& reply) {
                   std::lock_guard<std::mutex> hold(lock);
                   ++served;
                   static const char* const kReplies[] = {"", R"({"data":{}})", "not json",
                                                          R"({"data":{"guid":"G1"}})",
                                                          R"({"data":{"guid":"G2"}})"};
                   reply.status = served == 1 ? 500 : 200;
                   reply.body = kReplies[(served - 1) % 5];
                 });
  ASSERT_TRUE(service.start());
  useLoginService(service.url(""));
  useChannel("quellan");
  SNSPlatform* platform = SNSPlatform::shared();

  platform->login();
  EXPECT_EQ(bridge_.userViews, 1);
  // The SDK reports logins; failed, empty and broken answers post nothing
  // and keep the first login pending.
  QuellanManager* manager = QuellanManager::sharedInstance();
  auto lookup = [&](const std::string& token, bool quick) {
    int before = served;
    if (quick) {
      manager->onQuickLoginFinished(token);
    } else {
      manager->onLoginFinished(token);
    }
    ASSERT_TRUE(gamekit::pumpUntil([&] { return served > before; }));
    gamekit::pumpFrames(5);
  };
  lookup("tok+en&x=1", false);
  lookup("t2", true);
  lookup("t3", false);
  EXPECT_TRUE(notes_->notes.empty());
  EXPECT_TRUE(SNSQuellanChannel::shared()->isFirstLogin());
  lookup("t4", true);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !notes_->notes.empty(); }));
  platform->switchChannalAccount();
  EXPECT_EQ(bridge_.setUps, 1);
  lookup("t5", false);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return notes_->notes.size() >= 2; }));
  std::vector<std::pair<std::string, std::string>> expected = {{"channelLoginSucc", "G1"},
                                                               {"switchAccountSucc", "G2"}};
  EXPECT_EQ(notes_->notes, expected);

  std::vector<testkit::LoopbackRequest> requests = service.requests();
  ASSERT_GE(requests.size(), 1u);
  // The token goes form-encoded: no token can add a field.
  EXPECT_EQ(requests[0].body, "tokenKey=tok%2Ben%26x%3D1");
  EXPECT_EQ(requests[1].body, "tokenKey=t2");
  manager->onLogout();
  EXPECT_EQ(bridge_.userViews, 2);
  // A platform made again (a new session) starts with a first login.
  useChannel("quellan");
  EXPECT_TRUE(SNSQuellanChannel::shared()->isFirstLogin());
}

TEST_F(LiveStoreTest, ChannelAnswersAndRequests) {
  useChannel("quellan");
  SNSIChannel* quellan = SNSPlatform::shared()->getChannel();
  EXPECT_EQ(quellan->getValueForKey("switchAccount"), "个人中心");
  EXPECT_EQ(quellan->getValueForKey("addWanYou"), "添加好友");
  EXPECT_EQ(quellan->getValueForKey("other"), "");
  EXPECT_EQ(quellan->getPayIcon(), "rmb");
  EXPECT_TRUE(quellan->isChannelLogout());
  EXPECT_FALSE(quellan->isGoogleOrIosChannal());
  quellan->buy("cash_3", "1999", "700", "Sack");
  deliver("LOGIN", "FAIL");
  std::vector<Request> expected = {{"3502", "cash_3", "19.99", "Sack"}, {"3501", "", "", ""}};
  EXPECT_EQ(bridge_.requests, expected);
  EXPECT_TRUE(notes_->notes.empty());
  deliver("LOGIN", "4711");
  ASSERT_EQ(notes_->notes.size(), 1u);
  EXPECT_EQ(notes_->notes[0].second, "4711");
  EXPECT_FALSE(SNSPlatform::shared()->isLogined());
}

TEST_F(LiveStoreTest, PurchaseBridgeHandsTheSheetItsSevenTexts) {
  useServer();
  useChannel("quellan");
  TKPay::purchase("cash_1", "0.99", "Handful of cash", 60, "order-7");
  EXPECT_EQ(QuellanManager::sharedInstance()->getPaystr(), "cash_1");
  ASSERT_EQ(bridge_.sheets.size(), 1u);
  std::string key =
      channeltest::md5("store-payment:" + std::string(gamekit::FarmServer::kTestSalt));
  std::vector<std::string> expected = {
      "order-7", "0.99", "4017", "", "Handful of cash", key, "com.vornlabs.tillkeepquellan"};
  EXPECT_EQ(bridge_.sheets[0], expected);
}

TEST_F(LiveStoreTest, LocalStoreLogsInAndPaysThroughTheGameServer) {
  useServer();
  loginPlayer();
  useChannel("quellan");
  TKStoreBridge::install(nullptr);
  SNSPlatform::shared()->login();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !notes_->notes.empty(); }));
  // The first login of the process, or an account switch when an earlier
  // test logged in already: either way under the store user id.
  EXPECT_EQ(notes_->notes[0].second, engine2d::extension::TKDevice::getDeviceUid());
  int cash = player()->points;
  TKPay::purchase("cash_1", "0.99", "Handful of cash", 60, "order-8");
  ASSERT_TRUE(channeltest::waitForPaySheet());
  EXPECT_EQ(channeltest::paySheetText(), "Pay 0.99 for 60 gems?");
  EXPECT_EQ(player()->points, cash);
  ASSERT_TRUE(channeltest::pressPay());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash + 60; }));
  EXPECT_EQ(TKLocalStore::shared()->lastOutcome(), "paid");
}

}  // namespace
