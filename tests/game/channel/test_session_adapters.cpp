// The store adapters whose logins the game server confirms, against the
// local game server: the session commands and their replies, re-logins, the
// order-first purchases, and the requests, texts and answers of the seven.

#include <gtest/gtest.h>

#include "ChannelTestEnv.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSChannels.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Net/TKNetDefault.h"
#include "gamekit/GameEnv.h"
#include "gamekit/ControllerState.h"

using channeltest::ChannelTest;
using Request = channeltest::ScriptedBridge::Request;
using namespace TillKeep;

namespace {

// The seven adapters whose logins the game server confirms; the forged-token and payment-message
// tests loop over all of them.
const char* const kSession[] = {"fernick", "sava",   "Zandra", "pellow",
                                "brelo",   "Tobbin", "Grindel"};

// Every test here starts against the local game server; select also clears the recorded bridge
// requests and notifications, so that each loop case sees only what followed its own selection.
class SessionAdapterTest : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    useServer();
  }
  SNSIChannel* select(const std::string& value) {
    SNSIChannel* adapter = useChannel(value);
    bridge_.requests.clear();
    notes_->notes.clear();
    return adapter;
  }
  // The login data the store of `value` sends with `token` for `user`.
  static std::string loginData(const std::string& value, const std::string& token,
                               const std::string& user) {
    if (value == "fernick") return token + ":local";
    if (value == "sava") return user + ":" + token;
    if (value == "Grindel") return token + "," + user;
    return token;
  }
  bool waitForNote() {
    return gamekit::pumpUntil([&] { return !notes_->notes.empty(); });
  }
  // Counts how many times the named command appears among the commands the fixture recorded as
  // seen by the server.
  int count(const std::string& name) {
    int n = 0;
    for (const auto& seen : commandsSeen()) n += seen == name ? 1 : 0;
    return n;
  }
};

// Each adapter gets a server-issued token for "store-user-1" in its own login form; the test
// expects a channelLoginSucc note naming that user, the adapter's parameters inside the recorded
// session command, and the platform flag given in the case.
TEST_F(SessionAdapterTest, LoginsAreConfirmedByTheServer) {
  struct Case {
    const char* value;
    const char* command;
    // "@T" marks where the real token goes; it is replaced before the substring search below.
    const char* params;  // the adapter's parameters as the server read them
    // Only brelo and Tobbin leave the platform flagged as logged in after a confirmed login; the
    // other five leave it down.
    bool loggedAfter;
  } cases[] = {
      {"fernick", "FernickSessionCmd", "\"token\":\"@T\",\"realm\":\"local\"", false},
      {"sava", "SavaneSessionCmd", "\"sava_uid\":\"store-user-1\",\"session\":\"@T\"", false},
      {"Zandra", "zandraSessionCmd", "\"access_token\":\"@T\"", false},
      {"pellow", "PellowSessionCmd", "\"access_token\":\"@T\"", false},
      {"brelo", "BreloSessionCmd", "\"access_token\":\"@T\"", true},
      {"Tobbin", "tobbinSessionCmd", "\"access_token\":\"@T\"", true},
      {"Grindel", "grindelSessionCmd", "\"access_token\":\"@T\",\"uin\":\"store-user-1\"", false},
  };
  for (const Case& c : cases) {
    select(c.value);
    // storeToken gives a token the local server accepts for this user; the next test uses one it
    // did not issue.
    std::string token = storeToken("store-user-1");
    ASSERT_FALSE(token.empty());
    deliver("LOGIN", loginData(c.value, token, "store-user-1"));
    // Nothing until the server has answered.
    EXPECT_TRUE(notes_->notes.empty()) << c.value;
    ASSERT_TRUE(waitForNote()) << c.value;
    EXPECT_EQ(notes_->notes[0],
              std::make_pair(std::string("channelLoginSucc"), std::string("store-user-1")))
        << c.value;
    std::string params = c.params;
    // Replaces the first "@T" only; each case has exactly one.
    params.replace(params.find("@T"), 2, token);
    // A substring match, so extra parameters the adapter sends besides these do not fail the case.
    EXPECT_NE(lastParams(c.command).find(params), std::string::npos)
        << c.value << ": " << lastParams(c.command);
    EXPECT_EQ(SNSPlatform::shared()->isLogined(), c.loggedAfter) << c.value;
  }
}

// A token the server never issued: each adapter still sends a command (the wait needs one more
// seen command), but after 20 more frames there is no note and no logged-in flag.
TEST_F(SessionAdapterTest, ForgedTokensLogNobodyIn) {
  for (const char* value : kSession) {
    select(value);
    int before = static_cast<int>(commandsSeen().size());
    deliver("LOGIN", loginData(value, "0123456789abcdef0123456789abcdef", "store-user-1"));
    ASSERT_TRUE(
        gamekit::pumpUntil([&] { return static_cast<int>(commandsSeen().size()) > before; }));
    gamekit::pumpFrames(20);
    EXPECT_TRUE(notes_->notes.empty()) << value;
    EXPECT_FALSE(SNSPlatform::shared()->isLogined()) << value;
  }
}

// The login names store user "10086" while the token belongs to "store-user-1". The adapter
// records 10086 at once; on a later frame it sends only 3601, a fresh store login, and no note
// follows.
TEST_F(SessionAdapterTest, SavaLoginOfAnotherStoreUserLogsInAgain) {
  select("sava");
  std::string token = storeToken("store-user-1");
  deliver("LOGIN", "10086:" + token);
  EXPECT_EQ(SNSAndroidSavaChannel::shared()->getStoreUserId(), "10086");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !bridge_.requests.empty(); }));
  EXPECT_EQ(bridge_.codes(), std::vector<std::string>{"3601"});
  EXPECT_TRUE(notes_->notes.empty());
}

// Both logins are delivered before either reply. The first note still names store-user-1, although
// the second login arrived after it, so each reply is matched to the user of its own login.
TEST_F(SessionAdapterTest, SavaLoginsInFlightEachConfirmTheirOwnStoreUser) {
  select("sava");
  std::string first = storeToken("store-user-1");
  std::string second = storeToken("store-user-2");
  deliver("LOGIN", "store-user-1:" + first);
  deliver("LOGIN", "store-user-2:" + second);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return notes_->notes.size() >= 2; }));
  std::vector<std::pair<std::string, std::string>> expected = {
      {"channelLoginSucc", "store-user-1"}, {"channelLoginSucc", "store-user-2"}};
  EXPECT_EQ(notes_->notes, expected);
}

// A "FAIL" login makes each adapter send exactly its own retry code. The three whose login data
// has a separator also get data without one, which must bring no new server command within 20
// frames.
TEST_F(SessionAdapterTest, FailedAndMalformedLoginData) {
  struct Case {
    const char* value;
    const char* retry;
    // An empty string means the adapter uses the data whole, so there is no malformed form to try.
    const char* unsplittable;  // "" : the data is taken whole
  } cases[] = {{"fernick", "4301", "token-without-colon"},
               {"sava", "3601", "no-session"},
               {"Zandra", "4701", ""},
               {"pellow", "3801", ""},
               {"brelo", "4101", ""},
               {"Tobbin", "4601", ""},
               {"Grindel", "4801", "token-without-comma"}};
  for (const Case& c : cases) {
    select(c.value);
    deliver("LOGIN", "FAIL");
    EXPECT_EQ(bridge_.codes(), std::vector<std::string>{c.retry}) << c.value;
    if (*c.unsplittable != '\0') {
      std::size_t before = commandsSeen().size();
      deliver("LOGIN", c.unsplittable);
      gamekit::pumpFrames(20);
      EXPECT_EQ(commandsSeen().size(), before) << c.value;
    }
    EXPECT_TRUE(notes_->notes.empty()) << c.value;
  }
}

// For brelo, a RELOGIN of "FAIL" asks the store again with 4104. A token for "77" makes the game
// log in again once, with true; the stored uid and the global user id both become the channel
// value plus the user, "brelo" + "77" = "brelo77". The platform is flagged logged in, and no note
// is posted.
TEST_F(SessionAdapterTest, ConfirmedReloginLogsTheWholeGameInAgain) {
  select("brelo");
  deliver("RELOGIN", "FAIL");
  EXPECT_EQ(bridge_.codes(), std::vector<std::string>{"4104"});
  EXPECT_FALSE(SNSPlatform::shared()->isLogined());
  std::string token = storeToken("77");
  deliver("RELOGIN", token);
  ASSERT_TRUE(gamekit::pumpUntil([] { return !gamekit::reloginCalls().empty(); }));
  EXPECT_EQ(gamekit::reloginCalls(), std::vector<bool>{true});
  EXPECT_EQ(TKNetDefault::getStringValueForKey("uid"), "brelo77");
  EXPECT_EQ(TKGlobalData::shared()->userId, "brelo77");
  EXPECT_TRUE(SNSPlatform::shared()->isLogined());
  EXPECT_TRUE(notes_->notes.empty());
}

// After Tobbin's first login the platform is flagged logged in; a RELOGIN lowers the flag at once
// and it stays down after the game's relogin, although the uid becomes "Tobbin6".
TEST_F(SessionAdapterTest, TobbinReloginKeepsTheFlagDown) {
  select("Tobbin");
  deliver("LOGIN", storeToken("5"));
  ASSERT_TRUE(waitForNote());
  EXPECT_TRUE(SNSPlatform::shared()->isLogined());
  deliver("RELOGIN", storeToken("6"));
  EXPECT_FALSE(SNSPlatform::shared()->isLogined());
  ASSERT_TRUE(gamekit::pumpUntil([] { return !gamekit::reloginCalls().empty(); }));
  EXPECT_EQ(TKNetDefault::getStringValueForKey("uid"), "Tobbin6");
  EXPECT_FALSE(SNSPlatform::shared()->isLogined());
}

// These three handle SWITCHACCOUNT themselves: "FAIL" sends exactly one request, and a valid
// switch relogs the game with the uid set to the value plus "sw1", such as "Zandrasw1".
TEST_F(SessionAdapterTest, AccountSwitchesOfTheThreeThatTreatThem) {
  for (const char* value : {"Zandra", "Tobbin", "Grindel"}) {
    select(value);
    gamekit::resetGameController();
    deliver("SWITCHACCOUNT", "FAIL");
    EXPECT_EQ(bridge_.requests.size(), 1u) << value;
    deliver("SWITCHACCOUNT", loginData(value, storeToken("sw1"), "sw1"));
    ASSERT_TRUE(gamekit::pumpUntil([] { return !gamekit::reloginCalls().empty(); })) << value;
    EXPECT_EQ(TKNetDefault::getStringValueForKey("uid"), std::string(value) + "sw1");
  }
  // The others leave the switch to the common handling: a notification.
  select("fernick");
  deliver("SWITCHACCOUNT", "next-user");
  ASSERT_EQ(notes_->notes.size(), 1u);
  EXPECT_EQ(notes_->notes[0].first, "switchAccountSucc");
  // and ignore a re-login.
  notes_->notes.clear();
  deliver("RELOGIN", "whatever");
  gamekit::pumpFrames(10);
  EXPECT_TRUE(notes_->notes.empty());
}

// A direct purchase sends the adapter's code with the product name, the price in whole units
// ("600" becomes "6") and a payload of stored uid, game uid, currency and amount; all but sava
// append the product id, giving "u100:<gameuid>:coin:5000:coin_2".
TEST_F(SessionAdapterTest, DirectPurchaseTexts) {
  loginPlayer();
  // The uid stored here is the first field of every payload.
  TKNetDefault::setStringValueForKey("uid", "u100");
  std::string g = CommUtil::int2String(player()->gameuid);
  struct Case {
    const char* value;
    Request expected;
  } cases[] = {
      {"sava", {"3602", "Coins", "6", "u100:" + g + ":coin:5000"}},
      {"fernick", {"4302", "Coins", "6", "u100:" + g + ":coin:5000:coin_2"}},
      {"Zandra", {"4702", "Coins", "6", "u100:" + g + ":coin:5000:coin_2"}},
      {"Tobbin", {"4602", "Coins", "6", "u100:" + g + ":coin:5000:coin_2"}},
      {"Grindel", {"4802", "Coins", "6", "u100:" + g + ":coin:5000:coin_2"}},
  };
  for (const Case& c : cases) {
    // select clears the requests first, so the single request checked is this buy's own.
    select(c.value)->buy("coin_2", "600", "5000", "Coins");
    ASSERT_EQ(bridge_.requests.size(), 1u) << c.value;
    EXPECT_EQ(bridge_.requests[0], c.expected) << c.value;
  }
}

// Brelo asks the game server for an order before it contacts the store. A second buy while that
// order is pending makes no order of its own, and the one store request that follows still carries
// coin_2.
TEST_F(SessionAdapterTest, BreloOrdersFirstAndOneOrderAtATime) {
  loginPlayer();
  TKNetDefault::setStringValueForKey("uid", "u100");
  std::string g = CommUtil::int2String(player()->gameuid);
  auto* brelo = static_cast<SNSAndroidBreloChannel*>(select("brelo"));
  brelo->buy("coin_2", "600", "5000", "Coins");
  EXPECT_TRUE(bridge_.requests.empty());  // nothing to the store before the order
  // A second purchase before the store answered: no order, and the first
  // order's purchase keeps its own product.
  brelo->buy("cash_1", "99", "60", "Cash");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !bridge_.requests.empty(); }));
  // Extra frames give any second order or store request time to appear before the counts are
  // checked.
  gamekit::pumpFrames(10);
  EXPECT_EQ(count("BreloOrderCmd"), 1);
  ASSERT_EQ(bridge_.requests.size(), 1u);
  const Request& r = bridge_.requests[0];
  EXPECT_EQ(r.code, "4102");
  EXPECT_EQ(r.a, "Coins");
  EXPECT_EQ(r.b, "6");
  std::string prefix = "u100:" + g + ":coin:5000:coin_2:";
  ASSERT_EQ(r.c.compare(0, prefix.size(), prefix), 0) << r.c;
  std::vector<std::string> fields;
  CommUtil::splitStr(r.c, ":", fields);
  // Eight fields: the five of the direct payload, then the server's order id, which starts with
  // "T", and two more values that must not be empty.
  ASSERT_EQ(fields.size(), 8u) << r.c;
  EXPECT_EQ(fields[5].substr(0, 1), "T");
  EXPECT_FALSE(fields[6].empty());
  EXPECT_FALSE(fields[7].empty());
  EXPECT_TRUE(brelo->isOrderInProgress());
  // The store's answer, even "FAIL", frees the next order.
  deliver("PAY", "FAIL");
  // Delivering PAY lowers the flag synchronously, before any frame runs.
  EXPECT_FALSE(brelo->isOrderInProgress());
  brelo->buy("cash_1", "99", "60", "Cash");
  ASSERT_TRUE(waitForCommands("BreloOrderCmd", 2));
}

// The server gives no usable order for gem_5, so no store request follows; the in-progress flag
// still clears, and the next purchase reaches the store with 4102.
TEST_F(SessionAdapterTest, ARefusedOrderFreesTheNextOne) {
  loginPlayer();
  auto* brelo = static_cast<SNSAndroidBreloChannel*>(select("brelo"));
  brelo->buy("gem_5", "100", "5", "Gems");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !brelo->isOrderInProgress(); }));
  EXPECT_TRUE(bridge_.requests.empty());
  brelo->buy("coin_2", "600", "5000", "Coins");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !bridge_.requests.empty(); }));
  EXPECT_EQ(bridge_.requests[0].code, "4102");
}

TEST_F(SessionAdapterTest, AnOrderReplyTheStoreCannotUseEndsThePurchase) {
  // Each purchase's order reply is one the adapter sends nothing to the
  // store for; after each, the next purchase orders again (Brelo keeps one
  // order at a time).
  struct Case {
    const char* value;
    const char* what;
    const char* orderId;
    const char* reply;  // the scripted reply to the order command
  } cases[] = {
      {"brelo", "refused", "coin_2",
       R"({"json":{"response":[{"status":0,"errorCode":9202,"errorMsg":"no"}]}})"},
      {"brelo", "wrong status", "coin_2",
       R"({"json":{"response":[{"status":1,"data":{"status":"500"}}]}})"},
      {"brelo", "no status", "coin_2", R"({"json":{"response":[{"status":1,"data":{}}]}})"},
      {"brelo", "no data", "coin_2", R"({"json":{"response":[{"status":1}]}})"},
      {"brelo", "order id without _", "coins2",
       R"({"json":{"response":[{"status":1,"data":{"status":"200010000","out_order_no":"T1",)"
       R"("api_key":"k","submit_time":"1"}}]}})"},
      {"brelo", "unreadable", "coin_2", R"({"status":200,"body":"not json"})"},
      {"pellow", "wrong status", "coin_2",
       R"({"json":{"response":[{"status":1,"data":{"respCode":"500"}}]}})"},
      {"pellow", "no data", "coin_2", R"({"json":{"response":[{"status":1}]}})"},
  };
  std::string script;
  // Joins the replies with commas into one JSON array; the n-th case's reply is meant for the n-th
  // order command, so the cases must stay in script order.
  for (const Case& c : cases) script += (script.empty() ? "" : ",") + std::string(c.reply);
  gamekit::FarmServer::Options options;
  options.script = "[" + script + "]";
  useServer(options);
  std::size_t orders = 0;
  for (const Case& c : cases) {
    SNSIChannel* adapter = select(c.value);
    // Null for pellow, so the in-progress check below runs only for brelo, which must also lower
    // its flag after every unusable reply.
    auto* brelo = dynamic_cast<SNSAndroidBreloChannel*>(adapter);
    adapter->buy(c.orderId, "600", "5000", "Coins");
    ++orders;
    ASSERT_TRUE(gamekit::pumpUntil([&] {
      // `orders` counts the buys so far; waiting for the two command counts together to reach it
      // ties each case to its own order command.
      return static_cast<std::size_t>(count("BreloOrderCmd") + count("PellowOrderCmd")) >= orders;
    })) << c.value << ": " << c.what;
    if (brelo != nullptr) {
      EXPECT_TRUE(gamekit::pumpUntil([&] { return !brelo->isOrderInProgress(); }))
          << c.value << ": " << c.what;
    }
    gamekit::pumpFrames(5);
    // No case may reach the store, whatever went wrong with the reply.
    EXPECT_TRUE(bridge_.requests.empty()) << c.value << ": " << c.what;
  }
  // The server's own order this time: the purchase reaches the store.
  loginPlayer();
  auto* brelo = static_cast<SNSAndroidBreloChannel*>(select("brelo"));
  brelo->buy("coin_2", "600", "5000", "Coins");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !bridge_.requests.empty(); }));
  EXPECT_EQ(bridge_.requests[0].code, "4102");
}

// Pellow places an order for every purchase with no one-at-a-time rule: two back-to-back buys give
// two order commands and two 3802 requests. Each request has seven fields, with a 32-character
// signature at index 5 and a "T" order id at index 6.
TEST_F(SessionAdapterTest, PellowOrdersForEveryPurchase) {
  loginPlayer();
  TKNetDefault::setStringValueForKey("uid", "u100");
  SNSIChannel* pellow = select("pellow");
  pellow->buy("coin_2", "600", "5000", "Coins");
  pellow->buy("cash_1", "99", "60", "Cash");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return bridge_.requests.size() >= 2; }));
  EXPECT_EQ(count("PellowOrderCmd"), 2);
  for (const Request& r : bridge_.requests) {
    EXPECT_EQ(r.code, "3802");
    std::vector<std::string> fields;
    CommUtil::splitStr(r.c, ":", fields);
    ASSERT_EQ(fields.size(), 7u) << r.c;
    EXPECT_EQ(fields[6].substr(0, 1), "T");  // the server's order
    EXPECT_EQ(fields[5].size(), 32u);        // its signature
  }
}

// For all seven, PAY messages of any form leave points at 10 and coins at 100, the answers are the
// fixed ones shown, and the social calls send no request.
TEST_F(SessionAdapterTest, PaymentMessagesCreditNothingAndAnswersAreFixed) {
  for (const char* value : kSession) {
    SNSIChannel* a = select(value);
    player()->points = 10;
    player()->coin = 100;
    for (const char* data : {"points:60", "coin:500", "gem:5", "FAIL"}) deliver("PAY", data);
    EXPECT_EQ(player()->points, 10) << value;
    EXPECT_EQ(player()->coin, 100) << value;
    SNSPlatform* p = SNSPlatform::shared();
    EXPECT_EQ(p->getPayIcon(), "rmb") << value;
    EXPECT_EQ(p->getValueForKey("switchAccount"), "切换账号") << value;
    EXPECT_EQ(p->getValueForKey("addWanYou"), "") << value;
    EXPECT_FALSE(p->isGoogleOrIosChannal()) << value;
    EXPECT_FALSE(p->hasOrtherAddFriendMothed()) << value;
    EXPECT_FALSE(a->isChannelLogout()) << value;
    a->inviteFriend();
    a->addWanyouFriend();
    a->uploadScore(3);
    a->getChannalGameFriend();
    EXPECT_TRUE(bridge_.requests.empty()) << value;
  }
  // Only sava's own center call reaches the store, with 3604.
  static_cast<SNSAndroidSavaChannel*>(select("sava"))->showSavaCenter();
  EXPECT_EQ(bridge_.codes(), std::vector<std::string>{"3604"});
}

// Re-login replies that carry no user id, from a scripted server.
class UnusableReplyTest : public ChannelTest {};

// A re-login reply with no usable user id makes Zandra ask the store again with 4703 and Tobbin
// with 4601, and the game never logs in again.
TEST_F(UnusableReplyTest, AnUnusableReloginReplyAsksTheStoreAgain) {
  gamekit::FarmServer::Options options;
  options.script = R"([{"json": {"response": [{"status": 1, "data": {}}]}},
                       {"json": {"response": [{"status": 1, "data": {}}]}},
                       {"json": {"response": [{"status": 1, "data": {"code": "0"}}]}}])";
  useServer(options);
  useChannel("Zandra");
  bridge_.requests.clear();
  deliver("RELOGIN", "any-token");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !bridge_.requests.empty(); }));
  EXPECT_EQ(bridge_.codes(), std::vector<std::string>{"4703"});
  useChannel("Tobbin");
  bridge_.requests.clear();
  deliver("RELOGIN", "any-token");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !bridge_.requests.empty(); }));
  EXPECT_EQ(bridge_.codes(), std::vector<std::string>{"4601"});
  EXPECT_TRUE(gamekit::reloginCalls().empty());
}

}  // namespace

namespace {

// Order replies without the success value, from a scripted server.
class RefusedOrderReplyTest : public ChannelTest {};

// Brelo's status "1" and pellow's respCode "201" are not their success values, so after both order
// commands and 20 more frames the bridge has received nothing. The game uid is set directly,
// without loginPlayer.
TEST_F(RefusedOrderReplyTest, AnOrderReplyWithoutSuccessSendsNothingToTheStore) {
  gamekit::FarmServer::Options options;
  options.script = R"([{"json": {"response": [{"status": 1, "data": {"status": "1",
                          "out_order_no": "T1", "api_key": "k", "submit_time": "1"}}]}},
                       {"json": {"response": [{"status": 1, "data": {"respCode": "201",
                          "pellowSignature": "s", "pellowOrder": "T2"}}]}}])";
  useServer(options);
  player()->gameuid = 42;
  SNSIChannel* brelo = useChannel("brelo");
  bridge_.requests.clear();
  brelo->buy("coin_2", "600", "5000", "Coins");
  ASSERT_TRUE(waitForCommands("BreloOrderCmd"));
  SNSIChannel* pellow = useChannel("pellow");
  bridge_.requests.clear();
  pellow->buy("coin_2", "600", "5000", "Coins");
  ASSERT_TRUE(waitForCommands("PellowOrderCmd"));
  gamekit::pumpFrames(20);
  EXPECT_TRUE(bridge_.requests.empty());
}

}  // namespace
