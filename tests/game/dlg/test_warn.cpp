// The resource-shortage warning with its real layout, through the popup
// manager: the item area by the number of kinds, the price from the
// configuration, buying for the asking map object, the last-resource form,
// the callback form, the ask and SMS offers; a screenshot of three kinds.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "DlgTestEnv.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKIsoEntity.h"
#include "gamekit/RechargeProbe.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKWarnLayer;

// A map object that counts the warning's answers.
class Asker : public TillKeep::TKIsoEntity {
 public:
  // Two-step creation with autorelease: the object lives until the pool drains unless someone
  // retains it.
  static Asker* create() {
    auto* a = new Asker();
    a->init();
    a->autorelease();
    return a;
  }
  // Counts each buy answer the warning sends to its map object.
  void buyNeedSourceBack() override { ++bought; }
  // Counts each answer from the last-resource form.
  void useLastSeedBack() override { ++lastUsed; }
  int bought = 0;
  int lastUsed = 0;
};

// Target for the callback form's CCCallFuncO actions; counts buy and cancel calls.
class Answers : public CCObject {
 public:
  static Answers* create() {
    auto* a = new Answers();
    a->autorelease();
    return a;
  }
  void onBuy(CCObject*) { ++buy; }
  void onCancel(CCObject*) { ++cancel; }
  int buy = 0;
  int cancel = 0;
};

// Maps each item id to its lacking count as strings; an id given twice keeps the later count.
CCDictionary* lack(std::initializer_list<std::pair<const char*, const char*>> items) {
  CCDictionary* d = CCDictionary::create();
  for (const auto& item : items) d->setObject(CCString::create(item.second), item.first);
  return d;
}

// Runs without a game server; the object manager is reset so each test starts from the default
// active player.
class Warn : public dlgtest::DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    TillKeep::TKGameObjectManager::shared()->reset();
    gamekit::resetRechargeLayer();
    // Kept because the SMS test changes the channel id.
    savedChannel = TillKeep::TKGlobalData::shared()->channelId;
  }
  // The channel is restored before the base teardown, and the shared warning is purged after it.
  void TearDown() override {
    TillKeep::TKGlobalData::shared()->channelId = savedChannel;
    DlgTest::TearDown();
    TKWarnLayer::shared()->purgePopup();
    TillKeep::TKGameObjectManager::shared()->reset();
  }
  TKWarnLayer* warn() { return TKWarnLayer::shared(); }
  TillKeep::TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  // Fires touch-up-inside directly, without any hit test; a null button ends only this helper.
  void press(CCControlButton* button) {
    ASSERT_NE(nullptr, button);
    button->sendActionsForControlEvents(CCControlEventTouchUpInside);
  }
  // Null when the member is missing or is not a control button, which press then reports.
  CCControlButton* button(const char* name) {
    return dynamic_cast<CCControlButton*>(warn()->member(name));
  }
  // Which pictures of `area` (0..3) are visible.
  std::string shownCells(int area) {
    std::string out;
    CCArray* cells = warn()->getCellGroup(area);
    for (unsigned int i = 0; cells != nullptr && i < cells->count(); ++i) {
      out += static_cast<CCNode*>(cells->objectAtIndex(i))->isVisible() ? "x" : ".";
    }
    return out;
  }
  std::string savedChannel;
};

TEST_F(Warn, TheAreaFollowsTheNumberOfKinds) {
  struct Case {
    int kinds;
    int area;
    const char* cells;
  } cases[] = {{1, 0, "x"},      {2, 1, "xx"},    {3, 2, "xxx"}, {4, 3, "xxxx.."},
               {6, 3, "xxxxxx"}, {8, 3, "xxxxxx"}};  // more than six: the first six
  const char* ids[] = {"100003", "100004", "100005", "100006",
                       "100007", "100008", "100009", "100010"};
  for (const Case& c : cases) {
    CCDictionary* items = CCDictionary::create();
    // Every kind lacks "2", so the area's first count label reads "2".
    for (int i = 0; i < c.kinds; ++i) items->setObject(CCString::create("2"), ids[i]);
    Asker* asker = Asker::create();
    // A true third argument selects the shortage form; the last-resource tests pass false.
    warn()->show(asker, items, true, false);
    ASSERT_EQ(gamekit::currentPopup(), warn()) << c.kinds;
    for (int area = 0; area < TKWarnLayer::kAreas; ++area) {
      // Exactly one area is visible: the one for this number of kinds.
      EXPECT_EQ(area == c.area, warn()->getItemLayer(area)->isVisible()) << c.kinds << " " << area;
    }
    EXPECT_EQ(c.cells, shownCells(c.area)) << c.kinds;
    auto* label = static_cast<CCLabelTTF*>(warn()->getLabelGroup(c.area)->objectAtIndex(0));
    EXPECT_STREQ("2", label->getString());
    // Each case starts with no popup up.
    gamekit::resetPopupManager();
  }
}

TEST_F(Warn, PriceFromTheConfigurationAndBuyingForTheAsker) {
  // 100042 costs 5 cash, 350001 2, 100705 1; 100003 has no cash price
  CCDictionary* items = lack({{"100042", "2"}, {"350001", "3"}, {"100003", "4"}});
  Asker* asker = Asker::create();
  me()->points = 100;
  warn()->show(asker, items, true, false);
  // 2 x 5 + 3 x 2 + 4 x 0 = 16, since 100003 adds nothing.
  EXPECT_EQ(16, warn()->getPrice());
  EXPECT_STREQ("16", static_cast<CCLabelTTF*>(warn()->member("generic_tf2"))->getString());
  EXPECT_TRUE(warn()->member("cash")->isVisible());
  // Confirming charges 100 - 16 = 84, answers the asker once, closes the popup and clears the
  // stored entity.
  press(button("warnConfirmBtn"));
  EXPECT_EQ(1, asker->bought);
  EXPECT_EQ(84, me()->points);
  EXPECT_EQ(nullptr, gamekit::currentPopup());
  EXPECT_EQ(nullptr, warn()->getEntity());

  // too little cash: nothing bought, the recharge dialog's cash page
  me()->points = 3;
  warn()->show(asker, items, true, false);
  press(button("warnConfirmBtn"));
  EXPECT_EQ(1, asker->bought);
  EXPECT_EQ(3, me()->points);
  EXPECT_EQ(1, gamekit::rechargeCashOpenings());
}

TEST_F(Warn, LastResourceFormConfirmsWithoutPaying) {
  Asker* asker = Asker::create();
  me()->points = 50;
  // The last-resource form asks no price: the price is 0, its label blank and the cash icon
  // hidden.
  warn()->show(asker, lack({{"100003", "1"}}), false, false);
  EXPECT_EQ(0, warn()->getPrice());
  EXPECT_STREQ("", static_cast<CCLabelTTF*>(warn()->member("generic_tf2"))->getString());
  EXPECT_FALSE(warn()->member("cash")->isVisible());
  // Confirming here answers only through useLastSeedBack and takes no cash.
  press(button("warnConfirmBtn"));
  EXPECT_EQ(1, asker->lastUsed);
  EXPECT_EQ(0, asker->bought);
  EXPECT_EQ(50, me()->points);
}

TEST_F(Warn, TheTitleSaysWhetherItemsAreMissingOrTheLastOneIsUsed) {
  // Read after each show and compared with the raw localized text for that form.
  auto title = [&] {
    return std::string(static_cast<CCLabelTTF*>(warn()->member("titleTF"))->getString());
  };
  Asker* asker = Asker::create();
  warn()->show(asker, lack({{"100003", "1"}}), false, false);
  EXPECT_EQ(std::string(TillKeep::TKLocalization::sharedLocalization()->getRawText("resourceLastTitle")), title());
  warn()->show(asker, lack({{"100003", "2"}}), true, false);
  EXPECT_EQ(std::string(TillKeep::TKLocalization::sharedLocalization()->getRawText("ResourceDisc")), title());
}

TEST_F(Warn, CallbackFormRunsAndDropsItsCallbacks) {
  Answers* answers = Answers::create();
  // Without this retain, the pool drained during the pumped frames would free the object that both
  // callbacks target.
  answers->retain();  // lives past the frames pumped below
  // In the callback form the second argument is the price, here 0; confirming runs the buy
  // callback and not the cancel one.
  warn()->show(lack({{"100021", "40"}}), 0,
               CCCallFuncO::create(answers, callfuncO_selector(Answers::onBuy), nullptr),
               CCCallFuncO::create(answers, callfuncO_selector(Answers::onCancel), nullptr), false);
  press(button("warnConfirmBtn"));
  EXPECT_EQ(1, answers->buy);
  EXPECT_EQ(0, answers->cancel);
  pump.step(2, 1.0 / 60);
  EXPECT_EQ(1u, answers->retainCount());  // only the test holds it: both callbacks let go

  // closed by another popup: the next showing has no callbacks of the first
  warn()->show(lack({{"100021", "40"}}), 10,
               CCCallFuncO::create(answers, callfuncO_selector(Answers::onBuy), nullptr), nullptr,
               false);
  EXPECT_EQ(10, warn()->getPrice());
  gamekit::resetPopupManager();
  Asker* asker = Asker::create();
  // A new entity-form showing: the press reaches the asker only, and buy stays at 1.
  warn()->show(asker, lack({{"100003", "1"}}), false, false);
  press(button("warnConfirmBtn"));
  EXPECT_EQ(1, answers->buy);
  EXPECT_EQ(1, asker->lastUsed);
  answers->release();
}

TEST_F(Warn, AskOfferStopsAfterFiveSendsOfTheDay) {
  const bool channel = TillKeep::SNSPlatform::shared()->isGoogleOrIosChannal();
  // Counts on both sides of 5: 0 and 4 leave the button enabled, and 5 or more disable it.
  for (int sent : {0, 4, 5, 7, 8, 12}) {
    TillKeep::TKStaticData::shared()->setInt("send_gift_times", sent);
    warn()->show(Asker::create(), lack({{"100003", "1"}}), true, false);
    // Visibility follows the channel alone; enabling is checked only where the button is shown.
    EXPECT_EQ(channel, button("askGiftBtn")->isVisible()) << sent;
    if (channel) {
      EXPECT_EQ(sent < 5, button("askGiftBtn")->isEnabled()) << sent;
    }
    gamekit::resetPopupManager();
  }
  // Puts the stored counter back so later tests start from no sends.
  TillKeep::TKStaticData::shared()->setInt("send_gift_times", 0);
}

TEST_F(Warn, SmsOfferOnlyForASmallCoinShortfallOnItsChannel) {
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  // Each row gives the open params, the channel, the lacking item, the price passed to show, the
  // player's cash and whether the SMS button shows.
  struct Case {
    const char* params;
    const char* channel;
    const char* item;
    int cash;
    int playerCash;
    bool shown;
  } cases[] = {
      {"fortumopay:1", "googleplay", "100021", 34, 10, true},
      {"fortumopay:1", "googleplay", "100021", 35, 10, false},
      {"fortumopay:1", "googleplay", "100021", 40, 10, false},
      {"fortumopay:0", "googleplay", "100021", 34, 10, false},
      {"other:1,fortumopay:1", "googleplay", "100021", 34, 10, true},
      {"fortumopay:1", "ios", "100021", 34, 10, false},
      {"fortumopay:1", "googleplay", "100003", 34, 10, false},
      {"fortumopay:1", "googleplay", "100021", 34, 34, false},
      {"fortumopay:1", "googleplay", "100021", 0, 10, false},
  };
  for (const Case& c : cases) {
    // Each case sets the session's open params, the channel and the cash before showing.
    session->openparams = c.params;
    TillKeep::TKGlobalData::shared()->channelId = c.channel;
    me()->points = c.playerCash;
    // Callback form with no callbacks; the price is the row's cash.
    warn()->show(lack({{c.item, "100"}}), c.cash, nullptr, nullptr, false);
    EXPECT_EQ(c.shown, button("fortumoPayBtn")->isVisible())
        << c.params << " " << c.channel << " " << c.item << " " << c.cash << " " << c.playerCash;
    EXPECT_EQ(c.shown, warn()->getSmsPayShown());
    gamekit::resetPopupManager();
  }
  // Called directly with 10 after the last case's params and channel.
  EXPECT_FALSE(TKWarnLayer::checkAndBuySms(10));
}

TEST_F(Warn, ShownAgainWhileUpItShowsTheNewItems) {
  me()->points = 100;
  Asker* first = Asker::create();
  warn()->show(first, lack({{"100003", "1"}}), false, false);
  ASSERT_EQ(gamekit::currentPopup(), warn());
  Asker* second = Asker::create();
  // A second show while the first is up replaces both the items and the asker; the same popup
  // stays current.
  warn()->show(second, lack({{"100042", "2"}, {"350001", "3"}}), true, false);
  ASSERT_EQ(gamekit::currentPopup(), warn());
  EXPECT_TRUE(warn()->getItemLayer(1)->isVisible());
  EXPECT_EQ("xx", shownCells(1));
  EXPECT_EQ(16, warn()->getPrice());  // 2 x 5 + 3 x 2 cash
  EXPECT_TRUE(warn()->member("cash")->isVisible());
  // The buy goes to the second asker at 100 - 16 = 84, and the first one's form is gone.
  press(button("warnConfirmBtn"));
  EXPECT_EQ(1, second->bought);
  EXPECT_EQ(0, first->lastUsed);
  EXPECT_EQ(84, me()->points);
}

TEST_F(Warn, ScreenshotOfThreeMissingKinds) {
  // Without the opening effect, twenty frames leave the dialog fully in place for the shot.
  warn()->setOpenEffect(false);
  warn()->show(Asker::create(), lack({{"100042", "2"}, {"350001", "3"}, {"100705", "1"}}), true,
               false);
  pump.step(20, 1.0 / 60);
  const std::string path = screenshot("dlg_warn_three_kinds.png", 1024, 768);
  EXPECT_TRUE(std::filesystem::exists(path));
  // One pixel at the centre of the 1024x768 frame; a channel sum above 200 means something other
  // than dark is drawn there.
  std::vector<uint8_t> px = testkit::readPixels(512, 384, 1, 1);
  EXPECT_GT(px[0] + px[1] + px[2], 200);
}

}  // namespace
