// The ten-day discount dialog with its real layout against the local game
// server: the first day's bundle, a purchase shown at once and confirmed by
// the server, a purchase the server refuses undone, the third day's box
// opened on the server's draw and paid with exactly that amount, and a box
// the server refuses closed again with nothing paid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Controller/TKActivityManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Shader/TKShaderCache.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetDefault.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Offers/TKDiscountLayer.h"
#include "game/dlg/DlgTestEnv.h"
#include "gamekit/ConfirmKit.h"
#include "gamekit/doubles/HudDoubles.h"
#include "gamekit/FarmServer.h"
#include "gamekit/ServerFarmEnv.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using TillKeep::TKDiscountLayer;

// Keeps the answer of one command.
class Answer : public CCObject {
 public:
  // Keeps the result dictionary only when the callback object is a TKNetResult, and null
  // otherwise; the retain keeps the dictionary alive for as long as this Answer lives, and the
  // destructor gives it back.
  void onReply(CCObject* result) {
    auto* reply = dynamic_cast<TillKeep::TKNetResult*>(result);
    data = reply != nullptr ? reply->getResultData() : nullptr;
    CC_SAFE_RETAIN(data);
    done = true;
  }
  // A failed command leaves data null, so send returns null and callers such as fetchOffer stop on
  // their ASSERT_NE.
  void onFail(CCObject*) { done = true; }
  ~Answer() override { CC_SAFE_RELEASE(data); }
  CCDictionary* data = nullptr;
  bool done = false;
};

class Discount : public dlgtest::DlgTest, protected gamekit::ServerFarmEnv {
 protected:
  // Order matters: the server must run before the first login, the purse is set to 100 on the
  // server, and the second login copies that purse to the client; fetchOffer comes last, so every
  // test starts with the record and points the server holds.
  void SetUp() override {
    DlgTest::SetUp();
    if (HasFatalFailure()) return;
    gamekit::resetConfirmLayer();
    gamekit::FarmServer::Options options;
    options.control = true;
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    ASSERT_TRUE(startServer(options));
    useGameFiles();
    ASSERT_TRUE(loginAndLoad("dev:ten-day", "ten-day-device"));
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML(dlgtest::resourceDir() +
                                                                        "text_en.xml");
    // grey() compares sprites with this program, so it must be cached before any dialog is built;
    // loading it only when it is absent keeps later tests from loading it again.
    if (CCShaderCache::sharedShaderCache()->programForKey("TKShaderDisableNodeRGBA") == nullptr) {
      TillKeep::TKShaderCache::shared()->loadAllShader();
    }
    ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":\"100\"}"));
    ASSERT_TRUE(loginAndLoad("dev:ten-day", "ten-day-device"));
    fetchOffer();
  }
  // Popups are closed and frames pumped before the dialog is purged, so no pending action touches
  // it; the offer is taken back from gamekit before m_offer is released.
  void TearDown() override {
    gamekit::resetPopupManager();
    gamekit::resetConfirmLayer();
    pump.step(10, 0.1);
    TKDiscountLayer::shared()->purgePopup();
    gamekit::setTenDayOffer(nullptr);
    CC_SAFE_RELEASE_NULL(m_offer);
    stopServer();
    TillKeep::TKNetDefault::clear();
    TillKeep::TKGameObjectManager::shared()->reset();
    DlgTest::TearDown();
  }
  TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }
  // True once the net controller's request queue empties within pumpUntil's limit, meaning every
  // sent command has been answered.
  bool settled() {
    return gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
  // Sends one ten-day action and waits for its answer.
  CCDictionary* send(const char* action, CCDictionary* params = nullptr) {
    // The reply dictionary belongs to this autoreleased Answer, so a caller that keeps any part of
    // it must retain it, as fetchOffer does with the offer record.
    auto* answer = new Answer();
    answer->autorelease();
    TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
    command->setCommand("other/ActivityBase");
    command->add("activitykey", "BuyTenDay");
    if (params != nullptr) command->add("activityParams", params);
    command->add("action", action);
    command->setSuccessCallback(
        CCCallFuncO::create(answer, callfuncO_selector(Answer::onReply), nullptr));
    command->setFailCallback(CCCallFuncO::create(answer, callfuncO_selector(Answer::onFail), nullptr));
    command->doSend();
    // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
    // value; on a timeout the null data is returned.
    EXPECT_TRUE(gamekit::pumpUntil([answer] { return answer->done; }));
    return answer->data;
  }
  // The offer record as the login queue keeps it.
  void fetchOffer() {
    CCDictionary* reply = send("getUserActivityData");
    ASSERT_NE(reply, nullptr);
    auto* data = dynamic_cast<CCDictionary*>(reply->objectForKey("data"));
    ASSERT_NE(data, nullptr);
    auto* offer = dynamic_cast<CCDictionary*>(data->objectForKey("BuyTenDay"));
    ASSERT_NE(offer, nullptr);
    // The old record is released before the new one is retained; both come from different replies,
    // so the order cannot free the new one.
    CC_SAFE_RELEASE(m_offer);
    m_offer = offer;
    m_offer->retain();
    gamekit::setTenDayOffer(m_offer);
  }
  std::string offerField(const char* key) { return m_offer->valueForKey(key)->getCString(); }
  // The open effect is turned off so the dialog stands at its final layout as soon as showPopup
  // returns, and tests can read it without running an animation.
  TKDiscountLayer* open() {
    TKDiscountLayer* dialog = TKDiscountLayer::shared();
    dialog->setOpenEffect(false);
    manager()->showPopup(dialog, true, nullptr, nullptr, true);
    return dialog;
  }
  // Buys the next day through the dialog, then moves the server a day on.
  void buyADay() {
    TKDiscountLayer* dialog = open();
    ASSERT_TRUE(dialog->getBuyBtn()->isEnabled());
    dialog->onBuyClick();
    ASSERT_TRUE(settled());
    // Closing the popup lets the next open() show the dialog fresh for the new day.
    gamekit::resetPopupManager();
    // 86400 seconds is one day, so the next fetch sees a new day and the buy button comes back;
    // three calls leave buyday at 3.
    ASSERT_TRUE(server.advanceClock(86400));
    fetchOffer();
  }
  // A missing tag or a non-sprite child counts as not grey.
  bool grey(CCNode* layer, int tag) {
    auto* mark = dynamic_cast<CCSprite*>(layer->getChildByTag(tag));
    return mark != nullptr && mark->getShaderProgram() == CCShaderCache::sharedShaderCache()->programForKey(
                                                              "TKShaderDisableNodeRGBA");
  }
  // A null label gives "", so a comparison fails with a message instead of crashing.
  static std::string label(CCLabelTTF* l) { return l != nullptr ? l->getString() : ""; }
  CCDictionary* m_offer = nullptr;
};

// With no day bought, the three-mark stage is up and all three marks are grey; day 1 sells at 3
// against 10.
TEST_F(Discount, TheFirstDayShowsItsBundleWithEveryMarkGrey) {
  TKDiscountLayer* dialog = open();
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  ASSERT_EQ(dialog->getDayList()->count(), 10u);
  EXPECT_TRUE(dialog->getBuyBtn()->isEnabled());
  EXPECT_TRUE(dialog->getThreeLayer()->isVisible());
  EXPECT_FALSE(dialog->getSevenLayer()->isVisible());
  for (int t = 1; t <= 3; ++t) EXPECT_TRUE(grey(dialog->getThreeLayer(), t)) << t;
  EXPECT_EQ(label(dialog->getCell0CountLb()), "x500");
  EXPECT_EQ(label(dialog->getCell1CountLb()), "x10");
  EXPECT_EQ(label(dialog->getNewPriceLb()), "3");
  EXPECT_EQ(label(dialog->getOldPriceLb()), "10");
  EXPECT_EQ(label(dialog->getAttendNumLb()), "0");
  EXPECT_FALSE(dialog->getBoxInfoLayer()->isVisible());
  EXPECT_FALSE(dialog->getRewardLayer()->isVisible());
  screenshot("discount_day1.png", 1024, 768);
}

// The node's box on the screen.
CCRect screenBox(CCNode* node) {
  // Converting two opposite corners and taking min/abs keeps the rect valid under flips: corners
  // (100,50) and (20,10) give origin (20,10) and size 80x40.
  const CCPoint a = node->convertToWorldSpace(CCPointZero);
  const CCPoint b = node->convertToWorldSpace(CCPoint(node->getContentSize().width,
                                                  node->getContentSize().height));
  return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The dialog's background: its largest nine-slice picture.
CCNode* background(CCNode* root) {
  // Walks the whole tree depth-first with an explicit stack; on equal heights the first one found
  // is kept, and with no nine-slice sprite the result is null.
  CCNode* best = nullptr;
  std::vector<CCNode*> open{root};
  while (!open.empty()) {
    CCNode* node = open.back();
    open.pop_back();
    if (dynamic_cast<CCScale9Sprite*>(node) != nullptr &&
        (best == nullptr || node->getContentSize().height > best->getContentSize().height)) {
      best = node;
    }
    if (node->getChildren() == nullptr) continue;
    for (unsigned int i = 0; i < node->getChildren()->count(); ++i) {
      open.push_back(static_cast<CCNode*>(node->getChildren()->objectAtIndex(i)));
    }
  }
  return best;
}

// The opened box's collect button and reward panel stand inside the dialog's
// frame (the button used to hang over its bottom edge) and apart.
TEST_F(Discount, TheOpenedBoxsButtonAndPanelStayInsideTheFrame) {
  TKDiscountLayer* dialog = open();
  // A few frames run before measuring, so scheduled layout has been applied.
  pump.step(5, 1.0 / 60);
  CCNode* frame = background(dialog->getCloseBtn()->getParent());
  ASSERT_NE(frame, nullptr);
  const CCRect outer = screenBox(frame);
  // The margin that the button and the panel must keep from the frame's edges.
  const float border = 12;
  const CCRect button = screenBox(dialog->getLastReceiveBtn());
  EXPECT_GE(button.getMinY(), outer.getMinY() + border);
  EXPECT_LE(button.getMaxX(), outer.getMaxX() - border);
  const CCRect panel = screenBox(dialog->getRewardLayer());
  EXPECT_GE(panel.getMinY(), button.getMaxY()) << "the panel over the button";
  EXPECT_LE(panel.getMaxX(), outer.getMaxX() - border);
}

// The local figures follow the day-1 bundle at once: 3 points paid, 500 coins and 10 energy
// gained, matching the x500 and x10 labels.
TEST_F(Discount, ABoughtDayShowsAtOnceAndTheServersFiguresStand) {
  TKDiscountLayer* dialog = open();
  const int cash = player()->points;
  const int coins = player()->coin;
  const int energy = player()->visitEnergy;
  dialog->onBuyClick();
  EXPECT_EQ(player()->points, cash - 3);
  EXPECT_EQ(player()->coin, coins + 500);
  EXPECT_EQ(player()->visitEnergy, energy + 10);
  EXPECT_EQ(offerField("buyday"), "1");
  EXPECT_EQ(offerField("isbuy"), "1");
  EXPECT_FALSE(dialog->getBuyBtn()->isEnabled());
  EXPECT_FALSE(grey(dialog->getThreeLayer(), 1));
  EXPECT_TRUE(grey(dialog->getThreeLayer(), 2));
  ASSERT_TRUE(settled());
  // Buying day 1 names day 2.
  EXPECT_NE(lastBodyWith("buyItemByDay").find("\"day\":\"2\""), std::string::npos)
      << lastBodyWith("buyItemByDay");
  // The same figures after the server's answer show that it confirmed the purchase without
  // changing them.
  EXPECT_EQ(player()->points, cash - 3);
  EXPECT_EQ(player()->coin, coins + 500);
  // A second purchase the same day is not offered.
  dialog->onBuyClick();
  // The fetch in SetUp and the purchase are the only ActivityBase commands, so the second click
  // sent nothing.
  EXPECT_EQ(commandsSeen("other/ActivityBase"), 2);  // the fetch and the purchase
}

TEST_F(Discount, APurchaseTheServerRefusesIsUndone) {
  // The server's purse holds less than the day's price.
  ASSERT_TRUE(server.setPlayer(player()->gameuid, "{\"points\":\"1\"}"));
  TKDiscountLayer* dialog = open();
  const int cash = player()->points;
  const int coins = player()->coin;
  dialog->onBuyClick();
  EXPECT_EQ(player()->points, cash - 3);
  // Waits for the refusal to give the 3 points back; the coins and offer fields checked next must
  // be rolled back too.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash; }));
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(offerField("buyday"), "0");
  EXPECT_EQ(offerField("isbuy"), "0");
  EXPECT_TRUE(dialog->getBuyBtn()->isEnabled());
}

// Three bought days, each on its own server day, bring the record to the fourth day.
TEST_F(Discount, TheThirdDaysBoxPaysTheServersDraw) {
  for (int d = 0; d < 3; ++d) {
    ASSERT_NO_FATAL_FAILURE(buyADay());
  }
  ASSERT_EQ(offerField("buyday"), "3");
  TKDiscountLayer* dialog = open();
  // Count 3 on a new day: the seven-mark stage, day 4 shown, the box ready.
  EXPECT_TRUE(dialog->getSevenLayer()->isVisible());
  // Day 4 sells at 8; the running action on the receive button marks the box as ready.
  EXPECT_EQ(label(dialog->getNewPriceLb()), "8");
  EXPECT_GT(dialog->getReceiveBtn()->numberOfRunningActions(), 0u);
  const int cash = player()->points;
  // While the server draws, the close and buy buttons stay disabled, so the dialog cannot be left
  // or used with the box half open.
  dialog->onReceiveClick();
  EXPECT_TRUE(dialog->isBoxOpen());
  EXPECT_FALSE(dialog->getCloseBtn()->isEnabled());
  EXPECT_FALSE(dialog->getBuyBtn()->isEnabled());
  EXPECT_TRUE(dialog->getRewardLayer()->isVisible());
  ASSERT_TRUE(settled());
  // The amount comes from the server's answer; only its 5 to 20 range is checked here.
  const int amount = dialog->getBoxAmount();
  EXPECT_GE(amount, 5);
  EXPECT_LE(amount, 20);
  EXPECT_EQ(label(dialog->getReceivePointLb()), "x" + std::to_string(amount));
  EXPECT_EQ(lastBodyWith("getAwardByKey").find("\"key\":\"3\"") != std::string::npos, true)
      << lastBodyWith("getAwardByKey");
  EXPECT_EQ(player()->points, cash);  // paid when collected
  ASSERT_TRUE(dialog->getLastReceiveBtn()->isEnabled());
  // Collecting pays the amount locally, marks box 3 as awarded and frees the buttons.
  dialog->onlastReceiveClick();
  EXPECT_FALSE(dialog->isBoxOpen());
  EXPECT_EQ(player()->points, cash + amount);
  EXPECT_EQ(offerField("hasaward"), "3");
  EXPECT_TRUE(dialog->getCloseBtn()->isEnabled());
  EXPECT_TRUE(dialog->getBuyBtn()->isEnabled());
  // The server paid the same amount.
  gamekit::resetPopupManager();
  // A fresh login reads the server's purse, so equal points mean the server paid the same draw.
  ASSERT_TRUE(loginAndLoad("dev:ten-day", "ten-day-device"));
  EXPECT_EQ(player()->points, cash + amount);
}

TEST_F(Discount, ABoxTheServerRefusesClosesWithNothingPaid) {
  for (int d = 0; d < 3; ++d) {
    ASSERT_NO_FATAL_FAILURE(buyADay());
  }
  // The box was taken elsewhere (another device); this record still offers it.
  CCDictionary* params = CCDictionary::create();
  params->setObject(CCString::create("3"), "key");
  ASSERT_NE(send("getAwardByKey", params), nullptr);
  TKDiscountLayer* dialog = open();
  const int cash = player()->points;
  dialog->onReceiveClick();
  ASSERT_TRUE(dialog->isBoxOpen());
  // The server's refusal closes the box without paying anything.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !dialog->isBoxOpen(); }));
  EXPECT_EQ(player()->points, cash);
  EXPECT_FALSE(dialog->getRewardLayer()->isVisible());
  EXPECT_FALSE(dialog->getLastReceiveBtn()->isEnabled());
  EXPECT_TRUE(dialog->getCloseBtn()->isEnabled());
  // The local record never gets the award mark.
  EXPECT_EQ(offerField("hasaward"), "");
}

}  // namespace
