// The plain store adapters: the numbered requests each operation sends, the
// price and extraInfo texts of a purchase, the labels and fixed answers, and
// the handling of the store's messages (a payment message credits nothing).

#include <gtest/gtest.h>

#include "ChannelTestEnv.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSChannelUtil.h"
#include "Support/Channel/SNSChannels.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/Net/TKNetDefault.h"
#include "View/Dlg/AddFriend/TKAddFriendLayer.h"
#include "Ext/TKPopupManager.h"
#include "gamekit/PopupKit.h"

using channeltest::ChannelTest;
using Request = channeltest::ScriptedBridge::Request;
using namespace TillKeep;

namespace {

// Checks the store adapters through the ScriptedBridge. AdapterTest stores uid "u100" and gameuid
// 42, which the extraInfo texts embed. select() switches the channel value and clears the recorded
// requests, so each case sees only the requests of its own calls. The tests compare the numbered
// request codes of each operation, the three texts of a purchase, the platform's labels and flags,
// and what each adapter does with LOGIN, PAY, SWITCHACCOUNT and LOGOUT messages delivered as the
// bridge posts them. kPlain holds the ten values PaymentMessagesCreditNothing walks.
const char* const kPlain[] = {"wq",   "kestrin", "mabbit", "rnx",      "tavi",
                              "plix", "quorvel", "orwal",  "marrowin", "ostrel"};

class AdapterTest : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    // These show up in extraInfo. For example, plix buying coin_2 sends
    // "u100:42:coin:5000:coin_2".
    TKNetDefault::setStringValueForKey("uid", "u100");
    player()->gameuid = 42;
  }
  SNSIChannel* select(const std::string& value) {
    SNSIChannel* adapter = useChannel(value);
    // Drops whatever the adapter sent while being selected, so the counts below cover only the
    // test's calls.
    bridge_.requests.clear();
    return adapter;
  }
};

TEST_F(AdapterTest, RequestsOfEachOperation) {
  struct Case {
    const char* value;
    // An operation missing from a list sends nothing for that value. For example, kestrin sends
    // nothing at all, and wq sends only its buy request.
    std::vector<std::string> codes;  // login, buy, invite, add friend, friends, switch, score
  } cases[] = {
      {"wq", {"3502"}},
      {"kestrin", {}},
      {"mabbit", {"3401", "3402", "3403", "3404", "3406", "3407", "3405"}},
      {"rnx", {"3501", "3502", "3503"}},
      {"tavi", {"3502", "3503", "3503", "3506", "3507"}},
      {"plix", {"3701", "3702", "3703"}},
      {"quorvel", {"3901", "3902", "3903"}},
      {"orwal", {"4402", "4403"}},
      {"marrowin", {"4201", "4202", "4203"}},
      {"ostrel", {"4001", "4002", "4003"}},
  };
  for (const Case& c : cases) {
    SNSIChannel* a = select(c.value);
    a->login();
    a->buy("coin_2", "600", "5000", "Coins");
    a->inviteFriend();
    a->addWanyouFriend();
    a->getChannalGameFriend();
    a->switchChannalAccount();
    a->uploadScore(1);
    EXPECT_EQ(bridge_.codes(), c.codes) << c.value;
    for (const Request& r : bridge_.requests) {
      // Compares the third and fourth characters of the code, so "3502", "3402" and "4202" count
      // as buys. Apart from buys and "3405", every request must carry three empty texts.
      bool buy = r.code.compare(2, 2, "02") == 0;
      if (!buy && r.code != "3405") {
        EXPECT_EQ(r.a + r.b + r.c, "") << c.value << " " << r;
      }
    }
  }
}

TEST_F(AdapterTest, TheTwoIosStoresShowTheGamesOwnAddFriendDialog) {
  for (const char* value : {"wq", "kestrin"}) {
    // Reset first so that currentPopup reflects only this call.
    gamekit::resetPopupManager();
    select(value)->addWanyouFriend();
    EXPECT_EQ(gamekit::currentPopup(), TKAddFriendLayer::shared()) << value;
    // The dialog is shown with no close callback.
    EXPECT_EQ(TKAddFriendLayer::shared()->getOnCloseCallback(), nullptr) << value;
  }
}

TEST_F(AdapterTest, PurchaseTexts) {
  struct Case {
    const char* value;
    const char* order;
    const char* price;
    Request expected;
  } cases[] = {
      {"wq", "coin_2", "600", {"3502", "coin_2", "6", "Coins"}},
      {"tavi", "cash_3", "1999", {"3502", "cash_3", "19.99", "Coins"}},
      {"rnx", "cash_3", "abc", {"3502", "cash_3", "0", "Coins"}},
      {"mabbit", "cash_3", "1999", {"3402", "cash_3", "1999", "Coins"}},
      {"plix", "coin_2", "600", {"3702", "Coins", "6", "u100:42:coin:5000:coin_2"}},
      {"plix", "cash_7", "600", {"3702", "Coins", "6", "u100:42:points:5000:cash_7"}},
      {"plix", "gift_1", "600", {"3702", "Coins", "6", "u100:425000:gift_1"}},
      {"quorvel", "coin_2", "600", {"3902", "Coins", "6", "u100:42:coin:5000:coin_2"}},
      {"orwal", "coin_2", "600", {"4402", "Coins", "6", "u100:42:coin:5000:coin_2"}},
      {"marrowin", "coin_2", "1999", {"4202", "Coins", "19.99", "u100:42:coin:5000:coin_2"}},
      {"ostrel", "coin_2", "600", {"4002", "Coins", "6", "u100:42:coin:5000:coin_2"}},
  };
  for (const Case& c : cases) {
    // Amount "5000" and subject "Coins" are the same for every case. The price passes through
    // priceText except for mabbit, which keeps "1999".
    select(c.value)->buy(c.order, c.price, "5000", "Coins");
    // Exactly one request per purchase.
    ASSERT_EQ(bridge_.requests.size(), 1u) << c.value << " " << c.order;
    EXPECT_EQ(bridge_.requests[0], c.expected) << c.value << " " << c.order;
  }
  // An order id without "_" sends nothing.
  for (const char* value : {"plix", "quorvel", "orwal", "marrowin", "ostrel"}) {
    select(value)->buy("coin2", "600", "5000", "Coins");
    EXPECT_TRUE(bridge_.requests.empty()) << value;
  }
}

TEST_F(AdapterTest, PriceText) {
  // Reads the price as hundredths, with no trailing zeros: "1999" becomes "19.99", "99" becomes
  // "0.99", "600" becomes "6", and a non-number becomes "0".
  EXPECT_EQ(channel::priceText("600"), "6");
  EXPECT_EQ(channel::priceText("1999"), "19.99");
  EXPECT_EQ(channel::priceText("abc"), "0");
  EXPECT_EQ(channel::priceText("99"), "0.99");
}

TEST_F(AdapterTest, MabbitScoreAndTextMessagePurchase) {
  SNSIChannel* a = select("mabbit");
  a->uploadScore(1500);
  a->buySMS("a", "b", "c");
  // The score goes in the first text. buySMS sends code "8888" with its three texts in order.
  std::vector<Request> expected = {{"3405", "1500", "", ""}, {"8888", "a", "b", "c"}};
  EXPECT_EQ(bridge_.requests, expected);
  EXPECT_EQ(a->getNickName("someone"), "");
}

TEST_F(AdapterTest, LabelsAndFixedAnswers) {
  struct Case {
    const char* value;
    const char* addLabel;
    const char* switchLabel;
    const char* icon;
    bool logout;
    bool otherAdd;
    bool logged;
  } cases[] = {
      {"wq", "添加好友", "用户中心", "rmb", true, false, false},
      {"kestrin", "添加好友", "切换账号", "rmb", true, false, false},
      {"mabbit", "添加玩友", "切换账号", "rmb", false, true, false},
      {"tavi", "添加Tavi好友", "切换账号", "taviad", true, true, false},
      {"rnx", "", "注销账号", "rmb", false, false, false},
      {"plix", "", "切换账号", "rmb", false, false, false},
      {"quorvel", "", "切换账号", "rmb", false, false, false},
      {"orwal", "", "切换账号", "rmb", false, false, true},
      {"marrowin", "", "切换账号", "rmb", false, false, false},
      {"ostrel", "", "切换账号", "rmb", false, false, false},
  };
  for (const Case& c : cases) {
    SNSIChannel* a = select(c.value);
    SNSPlatform* p = SNSPlatform::shared();
    EXPECT_EQ(p->getValueForKey("addWanYou"), c.addLabel) << c.value;
    EXPECT_EQ(p->getValueForKey("switchAccount"), c.switchLabel) << c.value;
    EXPECT_EQ(p->getValueForKey("nothing"), "") << c.value;
    EXPECT_EQ(p->getPayIcon(), c.icon) << c.value;
    // False for every value in the table.
    EXPECT_FALSE(p->isGoogleOrIosChannal()) << c.value;
    EXPECT_EQ(a->isChannelLogout(), c.logout) << c.value;
    EXPECT_EQ(p->hasOrtherAddFriendMothed(), c.otherAdd) << c.value;
    EXPECT_EQ(p->isLogined(), c.logged) << c.value;
    // A logged-in adapter is not asked to log in.
    p->login();
    if (c.logged) {
      EXPECT_TRUE(bridge_.requests.empty()) << c.value;
    }
  }
}

TEST_F(AdapterTest, FailedLoginsAreAskedAgainWithoutANotification) {
  struct Case {
    const char* value;
    // With a retry code, a failed login re-sends that request and posts nothing. mabbit, with
    // none, passes "FAIL" on as a login notification.
    const char* retry;  // "" : the base posts "FAIL"
  } cases[] = {{"wq", "3501"},       {"tavi", "3501"},    {"rnx", "3501"},
               {"plix", "3701"},     {"quorvel", "3901"}, {"orwal", "4401"},
               {"marrowin", "4201"}, {"ostrel", "4001"},  {"mabbit", ""}};
  for (const Case& c : cases) {
    select(c.value);
    notes_->notes.clear();
    deliver("LOGIN", "FAIL");
    if (*c.retry != '\0') {
      EXPECT_EQ(bridge_.codes(), std::vector<std::string>{c.retry}) << c.value;
      EXPECT_TRUE(notes_->notes.empty()) << c.value;
    } else {
      EXPECT_TRUE(bridge_.requests.empty()) << c.value;
      ASSERT_EQ(notes_->notes.size(), 1u) << c.value;
      EXPECT_EQ(notes_->notes[0].second, "FAIL");
    }
    notes_->notes.clear();
    // For every value, a successful login reaches the recorder with its text unchanged.
    deliver("LOGIN", "12345");
    ASSERT_EQ(notes_->notes.size(), 1u) << c.value;
    EXPECT_EQ(notes_->notes[0],
              std::make_pair(std::string("channelLoginSucc"), std::string("12345")));
  }
}

TEST_F(AdapterTest, PaymentMessagesCreditNothing) {
  for (const char* value : kPlain) {
    select(value);
    // Starting balances. Every payload below, whether well formed or not, must leave them
    // unchanged and send no request.
    player()->points = 10;
    player()->coin = 100;
    for (const char* data :
         {"points:60", "coin:500", "gem:5", "FAIL", "points60", "cash_1", "coin_2"}) {
      deliver("PAY", data);
    }
    EXPECT_EQ(player()->points, 10) << value;
    EXPECT_EQ(player()->coin, 100) << value;
    EXPECT_TRUE(bridge_.requests.empty()) << value;
  }
}

TEST_F(AdapterTest, TaviClosesThePopupAfterAPurchase) {
  auto showDialog = [] {
    gamekit::resetPopupManager();
    TillKeep::TKPopupManager::shared()->showPopup(TKAddFriendLayer::shared(), true, nullptr,
                                                  nullptr, true);
    ASSERT_EQ(gamekit::currentPopup(), TKAddFriendLayer::shared());
  };
  select("tavi");
  showDialog();
  // Only tavi closes the dialog, and only for a payload with "_". "FAIL" and "cash3" leave it up,
  // and wq never closes it.
  deliver("PAY", "cash_3");
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  showDialog();
  deliver("PAY", "FAIL");
  deliver("PAY", "cash3");
  EXPECT_EQ(gamekit::currentPopup(), TKAddFriendLayer::shared());
  select("wq");
  showDialog();
  deliver("PAY", "cash_3");
  EXPECT_EQ(gamekit::currentPopup(), TKAddFriendLayer::shared());
  // Leaves no dialog up when the test ends.
  gamekit::resetPopupManager();
}

TEST_F(AdapterTest, AccountSwitchAnswers) {
  select("tavi");
  deliver("SWITCHACCOUNT", "FAIL");
  // tavi answers a failed switch by asking again with 3507 and posts nothing. A successful switch,
  // and plix's "FAIL", become notes with their text.
  EXPECT_EQ(bridge_.codes(), std::vector<std::string>{"3507"});
  EXPECT_TRUE(notes_->notes.empty());
  deliver("SWITCHACCOUNT", "99");
  select("plix");
  deliver("SWITCHACCOUNT", "FAIL");
  std::vector<std::pair<std::string, std::string>> expected = {{"switchAccountSucc", "99"},
                                                               {"switchAccountSucc", "FAIL"}};
  EXPECT_EQ(notes_->notes, expected);
}

TEST_F(AdapterTest, RnxAcknowledgesALogout) {
  select("rnx");
  deliver("LOGOUT", "now");
  deliver("LOGOUT", "FAIL");
  // rnx acknowledges only the non-FAIL logout, with one 3504. plix sends nothing.
  EXPECT_EQ(bridge_.codes(), std::vector<std::string>{"3504"});
  select("plix");
  deliver("LOGOUT", "now");
  EXPECT_TRUE(bridge_.requests.empty());
}

TEST_F(AdapterTest, KestrinIgnoresEveryMessage) {
  select("kestrin");
  // Every kind is delivered with both a success text and "FAIL", and none produces a note or a
  // request.
  for (const char* kind : {"LOGIN", "SWITCHACCOUNT", "PAY", "UPAY", "LOGOUT"}) {
    deliver(kind, "12345");
    deliver(kind, "FAIL");
  }
  EXPECT_TRUE(notes_->notes.empty());
  EXPECT_TRUE(bridge_.requests.empty());
}

}  // namespace
