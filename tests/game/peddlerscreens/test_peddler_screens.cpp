// The peddler's dialogs drawn by the engine from the game's layouts, written
// as screenshots for review: his greeting, the wish chooser, his offers and
// the service-time offers.

#include <cstdio>
#include <string>

#include "../deco/DecoTestEnv.h"
#include "Controller/TKPeddlersManager.h"
#include "Ext/TKPopupManager.h"
#include "Util/CommUtil.h"
#include "View/Dlg/Peddler/PeddlerChooseUI.h"
#include "View/Dlg/Peddler/PeddlersBackUI.h"
#include "View/Dlg/Peddler/PeddlersBeginUI.h"
#include "View/Dlg/Peddler/PeddlersBuyTimesUI.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/PopupKit.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKPeddlersManager;

namespace {

using namespace decotest;

// These dialogs are drawn against a record built in place, with no server behind it.
class PeddlerScreens : public DialogScreenTest {
 protected:
  void SetUp() override {
    DialogScreenTest::SetUp();
    // If the base setup failed, nothing is built on top of it; gtest then skips the test body.
    if (HasFatalFailure()) return;
    // A day of service left (no server here to activate it with).
    TKPeddlersManager* peddlers = TKPeddlersManager::shared();
    peddlers->reset();
    CCDictionary* record = CCDictionary::create();
    const int now = TillKeep::CommUtil::getCurrentTime();
    record->setObject(CCString::create("0"), "perUseTime");
    // One second short of a full day, so the greeting's countdown shows a day that has already
    // started.
    record->setObject(CCString::create(std::to_string(now + 86399)), "serviceTime");
    record->setObject(CCDictionary::create(), "finalItem");
    record->setObject(CCArray::create(), "selectItem");
    CCDictionary* days = CCDictionary::create();
    days->setObject(CCString::create("15"), "1");
    days->setObject(CCString::create("60"), "5");
    days->setObject(CCString::create("100"), "10");
    // Day counts 1, 5 and 10 are keyed to the base prices 15, 60 and 100 that the service-time
    // dialog uses.
    record->setObject(days, "buyTimeData");
    peddlers->setPeddlersData(record);
    peddlers->setIsActivate(true);
    // With no rest, no offers and a future service end, the state is derived as IS_OPEN.
    peddlers->setPeddlerState();
    me()->level = 14;
  }
  void releaseDialogs() override { TKPeddlersManager::shared()->reset(); }
  void open(TillKeep::TKPopup* dialog) {
    dialog->setOpenEffect(false);  // drawn where it rests
    TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
    fit(dialog);
  }
};

TEST_F(PeddlerScreens, GreetingAndWishChooser) {
  TillKeep::PeddlersBeginUI* begin = TillKeep::PeddlersBeginUI::shared();
  open(begin);
  ASSERT_EQ(begin, gamekit::currentPopup());
  // The tick fills the countdown label before the screenshot is taken.
  begin->onGameTick();
  EXPECT_FALSE(shoot("peddler-greeting").empty());
  TillKeep::PeddlerChooseUI* chooser = TillKeep::PeddlerChooseUI::shared();
  open(chooser);
  ASSERT_EQ(chooser, gamekit::currentPopup());
  chooser->updateRightLayer(
      static_cast<CCDictionary*>(chooser->getCurListByIdx(0)->objectAtIndex(1)));
  EXPECT_FALSE(shoot("peddler-wish").empty());
}

TEST_F(PeddlerScreens, OffersAndServiceDays) {
  CCDictionary* record = TKPeddlersManager::shared()->getPeddlersData();
  CCArray* offers = CCArray::create();
  const char* counts[][2] = {{"3", "12"}, {"6", "22"}, {"10", "33"}};
  for (const auto& c : counts) {
    CCDictionary* o = CCDictionary::create();
    o->setObject(CCString::create("100002"), "id");
    o->setObject(CCString::create(c[0]), "cnt");
    o->setObject(CCString::create(c[1]), "price");
    offers->addObject(o);
  }
  record->setObject(offers, "selectItem");
  // Three offers in the record turn the state to IS_AVAIABLE before the offers dialog opens.
  TKPeddlersManager::shared()->setPeddlerState();
  open(TillKeep::PeddlersBackUI::shared());
  EXPECT_STREQ(TillKeep::PeddlersBackUI::shared()->getNumLabel(2)->getString(), "10x");
  EXPECT_FALSE(shoot("peddler-offers").empty());
  gamekit::resetPopupManager();
  session()->openparams =
      "expressActivity:" + std::to_string(TillKeep::CommUtil::getCurrentTime() + 3600);
  session()->expressPriceList->removeAllObjects();
  for (const char* p : {"10", "40", "70"}) session()->expressPriceList->addObject(CCString::create(p));
  open(TillKeep::PeddlersBuyTimesUI::shared());
  EXPECT_STREQ(TillKeep::PeddlersBuyTimesUI::shared()->getLabel("perlb1")->getString(), "-34%");
  EXPECT_FALSE(shoot("peddler-days").empty());
}

}  // namespace
