// The land-expansion dialog against the local game server and the game's own
// configuration and layout: opened by a tap on a locked patch, its price of
// three materials and coins, a missing material bought with cash, the
// purchase that opens the land at once, and what a refusal undoes.

#include <string>
#include <vector>

#include "DecoServerEnv.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Util/Net/TKNetController.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/EnlargeHome/EnlargeHome.h"
#include "View/Iso/TKisoExpaned.h"
#include "gamekit/PopupKit.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "gamekit/RechargeProbe.h"
#include "gamekit/doubles/TKShowScrollingText.h"

using engine2d::CCLabelTTF;
using engine2d::CCNode;
using TillKeep::EnlargeHome;
using TillKeep::TKisoExpaned;

namespace {

using namespace decotest;

std::string text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}

// The storage farm: 100007:2, 100008:1, 100009:0 of the patch's two of each,
// 2000 coins, 50 cash, level 20. Patch 111 (8 x 8 at 40, 40) may be bought,
// patch 112 beside it is locked.
class EnlargeDialog : public DecoServer {
 protected:
  void SetUp() override {
    seedFile = "storage_farm.json";
    DecoServer::SetUp();
    ASSERT_TRUE(login());
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
    gamekit::resetRechargeLayer();
    gamekit::resetScrollingTexts();
    gamekit::resetPopupManager();
  }
  void TearDown() override {
    settle();
    gamekit::resetPopupManager();
    if (EnlargeHome::hasShared()) EnlargeHome::shared()->purgePopup();
    TillKeep::TKStaticData::shared()->setConfirmCash(1);
    DecoServer::TearDown();
  }
  EnlargeHome* dialog() { return EnlargeHome::shared(); }
  int gameuid() { return loginData()->valueForKey("gameuid")->intValue(); }
  TKisoExpaned* patch(int dataId) {
    TKisoExpaned* view = TKisoExpaned::create();
    view->initData(garbage(dataId));
    view->initSkin();
    holder->addChild(view);
    return view;
  }
  // Taps patch 111: the dialog opens for it.
  TKisoExpaned* tapPatch() {
    TKisoExpaned* view = patch(111);
    view->onClick();
    return view;
  }
  void press(const char* member) {
    auto* button =
        dynamic_cast<engine2d::extension::CCControlButton*>(dialog()->member(member));
    ASSERT_NE(nullptr, button) << member;
    button->sendActionsForControlEvents(engine2d::extension::CCControlEventTouchUpInside);
  }
  std::string labelOf(const char* member) {
    auto* label = dynamic_cast<CCLabelTTF*>(dialog()->member(member));
    return label != nullptr ? label->getString() : "<none>";
  }
  bool shown(const char* member) {
    CCNode* node = dialog()->member(member);
    return node != nullptr && node->isVisible();
  }
  bool red(const char* member) {
    auto* label = dynamic_cast<CCLabelTTF*>(dialog()->member(member));
    return label != nullptr && label->getColor().r == 255 && label->getColor().g == 0;
  }
  bool confirmEnabled() {
    auto* button =
        dynamic_cast<engine2d::extension::CCControlButton*>(dialog()->member("warnConfirmBtn"));
    return button != nullptr && button->isEnabled();
  }
  bool settle() {
    const bool done = gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
    gamekit::pumpFrames(5);
    return done;
  }
};

TEST_F(EnlargeDialog, ATapOnAPatchShowsItsPrice) {
  TKisoExpaned* view = tapPatch();
  ASSERT_EQ(dialog(), gamekit::currentPopup());
  EXPECT_EQ(view, dialog()->getPatch());
  EXPECT_EQ(text("enlargelayer_title"), labelOf("title"));
  EXPECT_EQ(text("enlargelayer_confirm"), labelOf("Btn_title"));
  EXPECT_FALSE(shown("makeInfoLayer"));
  // (row, count label, met, price of the missing ones)
  struct Row {
    const char* num;
    const char* count;
    bool met;
    const char* price;
  } rows[] = {{"1", "2/2", true, ""}, {"2", "1/2", false, "2"}, {"3", "0/2", false, "4"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.num);
    const std::string n = r.num;
    EXPECT_EQ(r.count, labelOf(("num" + n).c_str()));
    EXPECT_EQ(!r.met, red(("num" + n).c_str()));
    EXPECT_EQ(r.met, shown(("img_ok" + n).c_str()));
    EXPECT_EQ(!r.met, shown(("buyBtn" + n).c_str()));
    EXPECT_EQ(!r.met, shown(("buySpr" + n).c_str()));
    EXPECT_EQ(!r.met, shown(("price" + n).c_str()));
    if (!r.met) {
      EXPECT_EQ(r.price, labelOf(("price" + n).c_str()));
    }
  }
  // The coin row shows the price alone, not the player's 2000.
  EXPECT_EQ("500", labelOf("num4"));
  EXPECT_FALSE(confirmEnabled());
  // A material's tip names it.
  auto* tip = engine2d::extension::CCControlButton::create();
  tip->setTag(1);
  dialog()->onTipBtnClick(tip, engine2d::extension::CCControlEventTouchDown);
  EXPECT_TRUE(shown("makeInfoLayer"));
  EXPECT_EQ(text("duct tape"), labelOf("titleTTF"));
  dialog()->onTipBtnClick(tip, engine2d::extension::CCControlEventTouchDragExit);
  EXPECT_FALSE(shown("makeInfoLayer"));
  // Closing forgets the patch.
  press("warnConfirmBtn");  // materials short: nothing is taken
  EXPECT_EQ(view, dialog()->getPatch());
  EXPECT_EQ(2, count(100007));
  EnlargeHome* current = dialog();
  current->retain();  // a closed dialog may be freed
  current->close();
  EXPECT_EQ(nullptr, current->getPatch());
  current->release();
  EXPECT_EQ(holder, view->getParent());
}

TEST_F(EnlargeDialog, BuyingTheMissingMaterialsThenThePatchOpensTheLand) {
  const int cash = me()->points;
  const int coins = me()->coin;
  TKisoExpaned* view = tapPatch();
  withPurse = true;
  // One of two missing bought: the button stays off.
  press("buyBtn2");
  EXPECT_EQ(cash - 2, me()->points);
  EXPECT_EQ(2, count(100008));
  EXPECT_EQ("2/2", labelOf("num2"));
  EXPECT_TRUE(shown("img_ok2"));
  EXPECT_FALSE(shown("buyBtn2"));
  EXPECT_FALSE(confirmEnabled());
  // The last one bought: the button comes on.
  press("buyBtn3");
  EXPECT_EQ(cash - 6, me()->points);
  EXPECT_EQ(2, count(100009));
  EXPECT_TRUE(confirmEnabled());
  TillKeep::TKExpanedWallController* walls = TillKeep::TKExpanedWallController::shared();
  ASSERT_LT(0u, walls->getWallCount());
  press("warnConfirmBtn");
  // Paid and opened at once; the dialog closes.
  EXPECT_EQ(coins - 500, me()->coin);
  for (int id : {100007, 100008, 100009}) EXPECT_EQ(0, count(id)) << id;
  EXPECT_EQ(nullptr, view->getParent());
  EXPECT_TRUE(tile(41, 41)->getisExpaned());
  EXPECT_TRUE(gamekit::currentPopup() == nullptr || gamekit::currentPopup()->isClosing());
  if (EnlargeHome::hasShared()) {
    EXPECT_EQ(nullptr, dialog()->getPatch());
  }
  ASSERT_TRUE(settle());
  const auto buys = sent("BuyItemCommand");
  ASSERT_EQ(2u, buys.size());
  EXPECT_EQ("100008", param(buys[0], "itemId"));
  EXPECT_EQ("1", param(buys[0], "itemAccount"));
  EXPECT_EQ(std::to_string(cash), param(buys[0], "p_points"));  // before the payment
  EXPECT_EQ("100009", param(buys[1], "itemId"));
  EXPECT_EQ("2", param(buys[1], "itemAccount"));
  const auto expansions = sent("building/GarbageLockedSpaceDestroy");
  ASSERT_EQ(1u, expansions.size());
  EXPECT_EQ("600007", param(expansions[0], "itemid"));
  EXPECT_EQ("LockedSpace", param(expansions[0], "itemtype"));
  EXPECT_EQ("111", param(expansions[0], "dataid"));
  EXPECT_EQ(std::to_string(coins - 500), param(expansions[0], "p_coin"));  // after it
  EXPECT_EQ(std::vector<std::string>{text("enlarge_success")}, gamekit::scrollingTexts());
  EXPECT_EQ(nullptr, view->getParent());
  EXPECT_EQ(coins - 500, me()->coin);
  ASSERT_TRUE(login());
  EXPECT_EQ(nullptr, garbage(111));
  EXPECT_EQ(coins - 500, me()->coin);
  EXPECT_EQ(cash - 6, me()->points);
  for (int id : {100007, 100008, 100009}) EXPECT_EQ(0, count(id)) << id;
}

TEST_F(EnlargeDialog, TheCoinsMustReachThePriceNotOneLess) {
  // (coins, bought); the missing materials are bought first.
  struct Case {
    int coins;
    bool bought;
  } cases[] = {{499, false}, {500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    gamekit::resetPopupManager();
    gamekit::resetRechargeLayer();
    me()->coin = c.coins;
    TKisoExpaned* view = tapPatch();
    for (const char* buy : {"buyBtn2", "buyBtn3"}) {
      if (shown(buy)) press(buy);
    }
    ASSERT_TRUE(confirmEnabled());
    press("warnConfirmBtn");
    if (c.bought) {
      EXPECT_EQ(0, me()->coin);
      EXPECT_EQ(0, count(100008));
      EXPECT_EQ(nullptr, view->getParent());
      EXPECT_TRUE(gamekit::lackCoinOffers().empty());
      ASSERT_TRUE(settle());
      EXPECT_EQ(nullptr, view->getParent());  // the server kept it
      EXPECT_EQ(0, me()->coin);
    } else {
      // The missing coin is offered for cash; nothing is taken or sent.
      EXPECT_EQ(std::vector<int>{1}, gamekit::lackCoinOffers());
      EXPECT_EQ(c.coins, me()->coin);
      EXPECT_EQ(2, count(100008));
      EXPECT_EQ(holder, view->getParent());
      // The offer is the shortage dialog, in place of the expansion's.
      EXPECT_EQ(TillKeep::TKWarnLayer::shared(), gamekit::currentPopup());
      ASSERT_TRUE(settle());
      EXPECT_EQ(0, commandsSeen("building/GarbageLockedSpaceDestroy"));
      view->removeFromParentAndCleanup(true);
    }
  }
  EXPECT_EQ(1, commandsSeen("building/GarbageLockedSpaceDestroy"));
}

TEST_F(EnlargeDialog, ARefusedPatchComesBackWithItsWallsAndThePriceIsReturned) {
  // The locked patch: the server refuses it (its tap only says so).
  TKisoExpaned* view = patch(112);
  view->onClick();
  EXPECT_EQ(std::vector<std::string>{text("enlargelayer_next")}, gamekit::scrollingTexts());
  EXPECT_NE(dialog(), gamekit::currentPopup());
  for (int id : {100007, 100008, 100009}) setCount(id, 3);
  TillKeep::TKPopupManager::shared()->showPopup(dialog(), true, nullptr, nullptr, true);
  dialog()->initData(view);
  ASSERT_TRUE(confirmEnabled());
  TillKeep::TKExpanedWallController* walls = TillKeep::TKExpanedWallController::shared();
  const unsigned int standing = walls->getWallCount();
  const int coins = me()->coin;
  press("warnConfirmBtn");
  EXPECT_EQ(nullptr, view->getParent());
  EXPECT_EQ(1, count(100007));
  ASSERT_TRUE(settle());
  EXPECT_EQ(holder, view->getParent());
  EXPECT_EQ(standing, walls->getWallCount());
  EXPECT_FALSE(tile(50, 42)->getisExpaned());
  EXPECT_EQ(coins, me()->coin);
  for (int id : {100007, 100008, 100009}) EXPECT_EQ(3, count(id)) << id;
}

class EnlargeDialogControlled : public EnlargeDialog {
 protected:
  void SetUp() override {
    control = true;
    EnlargeDialog::SetUp();
  }
};

TEST_F(EnlargeDialogControlled, ARefusedMaterialPurchaseIsUndone) {
  tapPatch();
  const int cash = me()->points;
  ASSERT_TRUE(server.setPlayer(gameuid(), "{\"points\": 0}"));
  press("buyBtn3");
  EXPECT_EQ(cash - 4, me()->points);
  EXPECT_EQ(2, count(100009));
  ASSERT_TRUE(settle());
  EXPECT_EQ(cash, me()->points);
  EXPECT_EQ(0, count(100009));
  // The server's error closed the dialog; opened again it shows the row
  // short.
  gamekit::resetPopupManager();
  tapPatch();
  EXPECT_TRUE(shown("buyBtn3"));
  EXPECT_EQ("0/2", labelOf("num3"));
}

TEST_F(EnlargeDialog, CashTooShortForAMaterialOpensTheRecharge) {
  me()->points = 3;  // 100009's two cost 4
  tapPatch();
  press("buyBtn3");
  // The recharge dialog comes up in the expansion dialog's place.
  EXPECT_EQ(1, gamekit::rechargeCashOpenings());
  EXPECT_EQ(3, me()->points);
  EXPECT_EQ(0, count(100009));
  ASSERT_TRUE(settle());
  EXPECT_EQ(0, commandsSeen("BuyItemCommand"));
}

TEST(EnlargePrice, APatchPriceIsReadByItsKeys) {
  // (pieces, materials as "id:n" joined by ",", coins)
  struct Case {
    std::vector<std::string> pieces;
    const char* materials;
    int coins;
  } cases[] = {
      {{"100007", "2", "100008", "2", "100009", "2", "coin", "500"},
       "100007:2,100008:2,100009:2", 500},
      // One material only: the coins are still the coins.
      {{"100007", "2", "coin", "500"}, "100007:2", 500},
      {{"coin", "90", "100009", "1"}, "100009:1", 90},
      {{"100007", "2"}, "100007:2", -1},
      {{"x", "2", "100008"}, "", -1},
  };
  for (const Case& c : cases) {
    const EnlargeHome::Price price = EnlargeHome::readPrice(c.pieces);
    std::string materials;
    for (const auto& m : price.materials) {
      if (!materials.empty()) materials += ",";
      materials += m.first + ":" + std::to_string(m.second);
    }
    EXPECT_EQ(c.materials, materials);
    EXPECT_EQ(c.coins, price.coins);
  }
}

}  // namespace
