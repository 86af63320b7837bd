// The peddler's dialogs on their own layouts: the wish chooser's list by
// tab, level and the items' "peddlerChoose", choosing and the scroll guard;
// the offers' labels; the rest countdown closing itself; the service-time
// prices with and without the sale and for a VIP player.

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Controller/TKPeddlersManager.h"
#include "Ext/TKPopupManager.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/CommUtil.h"
#include "View/Dlg/Peddler/PeddlerChooseItem.h"
#include "View/Dlg/Peddler/PeddlerChooseUI.h"
#include "View/Dlg/Peddler/PeddlersBackUI.h"
#include "View/Dlg/Peddler/PeddlersBuyTimesUI.h"
#include "View/Dlg/Peddler/PeddlersRestUI.h"
#include "game/workshop/WorkshopServerEnv.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/RechargeProbe.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::CommUtil;
using TillKeep::PeddlerChooseUI;
using TillKeep::PeddlersBackUI;
using TillKeep::PeddlersBuyTimesUI;
using TillKeep::TKPeddlersManager;

namespace {

// Wraps a std::string as an engine string so offer fields and price-list entries can be stored in
// dictionaries and arrays.
CCString* str(const std::string& s) { return CCString::create(s); }

// Unlike the end-to-end peddler fixture, this one logs in during SetUp and leaves the building
// layer alone, so each test builds only the record and dialog it needs.
class PeddlerDialogs : public isotest::WorkshopServerTest {
 protected:
  std::string seedFile() override {
    return gamekit::gameTestDataDir() + "/peddler/peddler_farm.json";
  }
  void SetUp() override {
    WorkshopServerTest::SetUp();
    gamekit::resetPopupManager();
    gamekit::resetRechargeLayer();
    // The device clock is fixed before login, so the offset the login measures is taken against
    // this clock and now() stays in step with clock->advance().
    clock = std::make_unique<gamekit::ScopedDeviceTime>(static_cast<long long>(std::time(nullptr)));
    // A failed login is fatal here, so gtest skips the test body instead of running it against an
    // empty session.
    ASSERT_TRUE(login());
    // The reset comes after login so each test starts from a manager with no record or state left
    // by an earlier test.
    TKPeddlersManager::shared()->reset();
  }
  void TearDown() override {
    TKPeddlersManager::shared()->reset();
    gamekit::resetPopupManager();
    gamekit::resetIsoStage();
    gamekit::resetFeatureManagers();
    // The clock is released before the base teardown, so the server environment is taken down on
    // the real device time.
    clock.reset();
    WorkshopServerTest::TearDown();
  }
  // The game's server time: the device clock plus the offset the login measured.
  int now() const { return CommUtil::getCurrentTime(); }
  // Every dialog goes through the popup manager, so gamekit::currentPopup() reports it the way it
  // would in play.
  static void show(TillKeep::TKPopup* popup) {
    TillKeep::TKPopupManager::shared()->showPopup(popup, true, nullptr, nullptr, true);
  }
  // A running service with one free day's day offers, as activation makes it.
  CCDictionary* activeRecord() {
    // The returned dictionary is the manager's own record, so tests that edit it in place change
    // what the manager and its dialogs read.
    TKPeddlersManager::shared()->initData();
    return TKPeddlersManager::shared()->getPeddlersData();
  }
  // One entry per chooser row, holding that row's item count: five crops at two per row come out
  // as {2, 2, 1}.
  static std::vector<size_t> rowSizes(PeddlerChooseUI* chooser) {
    std::vector<size_t> sizes;
    for (unsigned int i = 0; i < chooser->getItemRows()->count(); ++i) {
      sizes.push_back(chooser->getCurListByIdx(static_cast<int>(i))->count());
    }
    return sizes;
  }
  // Chooser entries map an item id to its package stock, so the first key visited is the entry's
  // item id; an empty entry gives "".
  static std::string firstKey(CCDictionary* entry) {
    engine2d::CCDictElement* e = nullptr;
    CCDICT_FOREACH(entry, e) { return e->getStrKey(); }
    return "";
  }

  std::unique_ptr<gamekit::ScopedDeviceTime> clock;
};

TEST_F(PeddlerDialogs, TheChooserListsWhatTheLevelAndTheTabAllow) {
  activeRecord();
  PeddlerChooseUI* chooser = PeddlerChooseUI::shared();
  // Level 3: barley, turnip, wheat, corn and carrot; two to a row.
  player()->level = 3;
  show(chooser);
  ASSERT_EQ(gamekit::currentPopup(), chooser);
  EXPECT_EQ(chooser->getCurTab(), PeddlerChooseUI::kCropTab);
  EXPECT_EQ(rowSizes(chooser), (std::vector<size_t>{2, 2, 1}));
  CCDictionary* turnip = static_cast<CCDictionary*>(chooser->getCurListByIdx(0)->objectAtIndex(1));
  EXPECT_EQ(firstKey(turnip), "100002");
  EXPECT_STREQ(turnip->valueForKey("100002")->getCString(), "3") << "the package's stock";
  // The third row's second place stays empty.
  TillKeep::PeddlerChooseItem* cell = TillKeep::PeddlerChooseItem::create();
  // A cell drawn for row index 2 reads the chooser's third row, which at level 3 holds only
  // carrot, so only the first picture tag is present.
  cell->drawCell(2);
  EXPECT_NE(cell->getChildByTag(TillKeep::PeddlerChooseItem::kPictureTag), nullptr);
  EXPECT_EQ(cell->getChildByTag(TillKeep::PeddlerChooseItem::kPictureTag + 1), nullptr);
  EXPECT_STREQ(cell->getNum(1)->getString(), "");

  // Level 30: every crop but golden wheat ("peddlerChoose" "0").
  player()->level = 30;
  // The rows are rebuilt for the new level without reopening the dialog.
  chooser->updateItemList();
  size_t crops = 0;
  for (size_t n : rowSizes(chooser)) crops += n;
  EXPECT_EQ(crops, 19u);
  for (unsigned int r = 0; r < chooser->getItemRows()->count(); ++r) {
    CCArray* row = chooser->getCurListByIdx(static_cast<int>(r));
    for (unsigned int j = 0; j < row->count(); ++j) {
      EXPECT_NE(firstKey(static_cast<CCDictionary*>(row->objectAtIndex(j))), "350011");
    }
  }

  // Choosing shows the pick; the same tab again keeps it, the other tab
  // drops it and lists the products.
  chooser->updateRightLayer(turnip);
  EXPECT_TRUE(chooser->getChoosedImg()->isVisible());
  EXPECT_TRUE(chooser->getAddBtn()->isEnabled());
  chooser->onTabBtn(chooser->getTabBtn(0), 0);
  EXPECT_TRUE(chooser->getChoosedImg()->isVisible());
  chooser->onTabBtn(chooser->getTabBtn(1), 0);
  EXPECT_EQ(chooser->getCurTab(), PeddlerChooseUI::kProductTab);
  EXPECT_FALSE(chooser->getChoosedImg()->isVisible());
  EXPECT_FALSE(chooser->getAddBtn()->isEnabled());
  EXPECT_EQ(rowSizes(chooser), (std::vector<size_t>{2, 1}));  // bolt, gear wheel, plank
  // Switching back leaves the shared chooser on the crop tab, so later tests do not find it on the
  // product tab.
  chooser->onTabBtn(chooser->getTabBtn(0), 0);
}

TEST_F(PeddlerDialogs, ACellChoosesOnReleaseButNotAfterAScroll) {
  activeRecord();
  player()->level = 3;
  PeddlerChooseUI* chooser = PeddlerChooseUI::shared();
  show(chooser);
  TillKeep::PeddlerChooseItem* cell = TillKeep::PeddlerChooseItem::create();
  // Row index 1 at level 3 is wheat and corn; the highlight and the click below both use slot 1,
  // which is corn.
  cell->drawCell(1);
  cell->onCellHighlight(1);
  auto* button = cell->getItemBtn(1);
  ASSERT_NE(button, nullptr);
  // Dragged up or down by more than 50 points: no choice.
  button->dragFarY = true;
  // The release event is sent directly, so the only thing that differs between this call and the
  // next is the drag flag.
  cell->onItemClick2(button, engine2d::extension::CCControlEventTouchUpInside);
  EXPECT_FALSE(chooser->getAddBtn()->isEnabled());
  button->dragFarY = false;
  cell->onItemClick2(button, engine2d::extension::CCControlEventTouchUpInside);
  EXPECT_TRUE(chooser->getAddBtn()->isEnabled());
  EXPECT_EQ(chooser->getChoosedId(),
            firstKey(static_cast<CCDictionary*>(chooser->getCurListByIdx(1)->objectAtIndex(1))));
  // Confirming sends the peddler off with the wish.
  chooser->onAddBtn(nullptr, 0);
  EXPECT_EQ(TKPeddlersManager::shared()->getState(), "IS_BUSY");
  EXPECT_NE(gamekit::currentPopup(), chooser);
}

TEST_F(PeddlerDialogs, OffersShowCountAndPriceAndAMissingOfferBuysNothing) {
  CCDictionary* record = activeRecord();
  CCArray* offers = CCArray::create();
  CCDictionary* o = CCDictionary::create();
  o->setObject(str("100002"), "id");
  o->setObject(str("5"), "cnt");
  o->setObject(str("120"), "price");
  offers->addObject(o);
  // The single offer replaces whatever the record held, and setPeddlerState then derives
  // IS_AVAIABLE from it.
  record->setObject(offers, "selectItem");
  TKPeddlersManager::shared()->setPeddlerState();
  PeddlersBackUI* back = PeddlersBackUI::shared();
  show(back);
  ASSERT_EQ(gamekit::currentPopup(), back);
  EXPECT_STREQ(back->getNumLabel(0)->getString(), "5x");
  EXPECT_STREQ(back->getCoinLabel(0)->getString(), "120");
  // Only one offer: the third button closes and buys nothing.
  const int coins = player()->coin;
  // The third button reads offer index 2, which this record does not have, so coins and state are
  // left as they were.
  back->onThreeClick(nullptr, 0);
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(TKPeddlersManager::shared()->getState(), "IS_AVAIABLE");
}

TEST_F(PeddlerDialogs, TheRestDialogClosesItselfWhenTheRestIsOver) {
  CCDictionary* record = activeRecord();
  // A rest of 7200 s that began 7199 s ago ends one second from now.
  record->setObject(str(std::to_string(now() - 7199)), "perUseTime");
  TillKeep::PeddlersRestUI* rest = TillKeep::PeddlersRestUI::shared();
  show(rest);
  ASSERT_EQ(gamekit::currentPopup(), rest);
  rest->onGameTick();
  EXPECT_EQ(gamekit::currentPopup(), rest) << "one second left";
  EXPECT_STRNE(rest->getTimeInfoLb()->getString(), "");
  // One more second reaches the rest's end, and the next tick closes the dialog by itself.
  clock->advance(1);
  rest->onGameTick();
  EXPECT_NE(gamekit::currentPopup(), rest);
}

TEST_F(PeddlerDialogs, ServiceDaysCostTheSaleTheVipOrTheBasePrice) {
  activeRecord();
  session()->expressPriceList->removeAllObjects();
  // These are the sale prices for the three day offers; the base prices the dialog is asked about
  // are 15, 60 and 100.
  for (const char* p : {"10", "40", "70"}) session()->expressPriceList->addObject(str(p));
  // A sale that ends an hour from now; the cases that leave openparams empty run without a sale.
  const std::string sale = "expressActivity:" + std::to_string(now() + 3600);
  const struct {
    const char* name;
    std::string openparams;
    int vipFunc;  // 0: no VIP
    const char* firstSale;
    int prices[3];
    bool discountShown;
  } cases[] = {
      {"sale", sale, 0, "10", {10, 40, 70}, true},
      {"no sale", "", 0, "10", {15, 60, 100}, false},
      {"sale price 1", sale, 0, "1", {15, 40, 70}, true},
      {"vip", sale, 35, "10", {4, 18, 30}, true},
      {"vip, no sale", "", 35, "10", {4, 18, 30}, true},
  };
  TillKeep::TKGameVip* vip = session()->vip;
  ASSERT_NE(vip, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    session()->openparams = c.openparams;
    session()->expressPriceList->replaceObjectAtIndex(0, str(c.firstSale));
    // The function list is cleared on every pass, and the VIP end time is set to an hour ahead or
    // to zero, so a VIP case never carries over into the next case.
    vip->getFuncDataList()->removeAllObjects();
    vip->getUserData()->vipEndTime = c.vipFunc != 0 ? now() + 3600 : 0;
    if (c.vipFunc != 0) vip->initFuncDataList(str("9|" + std::to_string(c.vipFunc)));
    PeddlersBuyTimesUI* days = PeddlersBuyTimesUI::shared();
    show(days);
    ASSERT_EQ(gamekit::currentPopup(), days);
    EXPECT_EQ(days->getLayer("discountLayer")->isVisible(), c.discountShown);
    if (c.vipFunc == 0) {
      EXPECT_STREQ(days->getLabel("perlb1")->getString(), "-34%");
      EXPECT_STREQ(days->getLabel("perlb2")->getString(), "-30%");
    } else {
      EXPECT_STREQ(days->getLabel("discountlb3")->getString(), "4");
      EXPECT_TRUE(days->getLayer("vipLayer")->isVisible());
    }
    for (int offer = 1; offer <= 3; ++offer) {
      // Offers 1, 2 and 3 are checked against base prices 15, 60 and 100, the same figures as the
      // "no sale" case.
      const int base = offer == 1 ? 15 : offer == 2 ? 60 : 100;
      EXPECT_EQ(days->priceOf(offer, base), c.prices[offer - 1]) << "offer " << offer;
    }
    // Closing the dialog here makes the next case's show open it afresh and recompute its labels
    // and prices.
    gamekit::resetPopupManager();
  }
  // Buying takes the cash at once; too little cash opens the recharge.
  session()->openparams = "";
  vip->getUserData()->vipEndTime = 0;
  const int cash = player()->points;
  show(PeddlersBuyTimesUI::shared());
  // With no sale and no VIP, the second offer is five days for 60 cash, counted from now.
  PeddlersBuyTimesUI::shared()->onTwoClick(nullptr, 0);
  EXPECT_EQ(player()->points, cash - 60);
  EXPECT_NEAR(TKPeddlersManager::shared()->getPeddlersData()->valueForKey("serviceTime")->intValue(),
              now() + 5 * 86400, 1);
  // 20 cash is below the third offer's base price of 100, so nothing is taken and the recharge
  // opens once.
  player()->points = 20;
  show(PeddlersBuyTimesUI::shared());
  PeddlersBuyTimesUI::shared()->onThreeClick(nullptr, 0);
  EXPECT_EQ(player()->points, 20);
  EXPECT_EQ(gamekit::rechargeCashOpenings(), 1);
}

}  // namespace
