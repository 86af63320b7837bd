// The storage dialog against the local game server and the game's own
// configuration and layouts: opened by a tap on a barn, its list of what
// the storage holds, the upgrade page with its three materials, a missing
// material bought with cash, the upgrade itself, what the server answers
// (its figures win) and what a refusal undoes.

#include <algorithm>
#include <string>
#include <vector>

#include "DecoServerEnv.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Controller/TKItemTipController.h"
#include "View/Widget/TKItemTipNode.h"
#include "Util/Net/TKNetController.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Storage/StorageItem.h"
#include "View/Dlg/Storage/StorageLayer.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Iso/TKIsoDecoration.h"
#include "gamekit/PopupKit.h"
#include "gamekit/RechargeProbe.h"
#include "gamekit/doubles/TKShowScrollingText.h"
#include "testkit/LogSink.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCLabelTTF;
using engine2d::CCNode;
using engine2d::CCString;
using TillKeep::StorageItem;
using TillKeep::StorageLayer;
using TillKeep::TKIsoDecoration;

namespace {

using namespace decotest;

std::string text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}

// The storage farm: crops 100003:10, 100001:6, 320001:4, 100704:2, 100705:1
// and 100002:0; materials 100004:9, 100005:4, 100006:1, 100007:2, 100008:1,
// 100009:0; both storages at 100 (a step takes 4 of each, 2 cash apiece);
// 50 cash.
class StorageDialog : public DecoServer {
 protected:
  void SetUp() override {
    if (seedFile == "deco_farm.json") seedFile = "storage_farm.json";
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
    if (StorageLayer::hasShared()) {
      StorageLayer::shared()->setBuilding(nullptr);
      StorageLayer::shared()->purgePopup();
    }
    TillKeep::TKStaticData::shared()->setConfirmCash(1);
    DecoServer::TearDown();
  }
  StorageLayer* dialog() { return StorageLayer::shared(); }
  int gameuid() { return loginData()->valueForKey("gameuid")->intValue(); }
  // Taps the barn of `itemId` as the player does: the dialog opens on its list.
  TKIsoDecoration* tapBarn(int itemId) {
    TKIsoDecoration* barn = place(itemId, itemId == TKIsoDecoration::kSeedBarn ? 20 : 26, 40);
    barn->onClick();
    return barn;
  }
  // A barn tap and the page switch: the upgrade page.
  void openUpgrade(int itemId) {
    tapBarn(itemId);
    press("storagebtn");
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
  // Waits until every request was answered.
  bool settle() {
    const bool done = gamekit::pumpUntil(
        [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
    gamekit::pumpFrames(5);
    return done;
  }
  // The ids and counts of list row `row`, as "id:count" joined by ",".
  std::string rowText(int row) {
    CCArray* entries = dialog()->getCurListByIdx(row);
    std::string out;
    for (unsigned int i = 0; entries != nullptr && i < entries->count(); ++i) {
      auto* entry = dynamic_cast<CCDictionary*>(entries->objectAtIndex(i));
      auto* key = dynamic_cast<CCString*>(entry->allKeys()->objectAtIndex(0));
      if (!out.empty()) out += ",";
      out += std::string(key->getCString()) + ":" +
             entry->valueForKey(key->getCString())->getCString();
    }
    return out;
  }
};

TEST_F(StorageDialog, ABarnTapOpensItsListAndTheListDropsEmptyItems) {
  tapBarn(TKIsoDecoration::kSeedBarn);
  ASSERT_EQ(dialog(), gamekit::currentPopup());
  EXPECT_EQ(StorageLayer::kSeedStorage, dialog()->getStorageType());
  EXPECT_EQ(StorageLayer::kListPage, dialog()->getLayerType());
  // Five crops held and one at 0: rows of four and one, largest first.
  ASSERT_EQ(2u, dialog()->getItemRows()->count());
  EXPECT_EQ("100003:10,100001:6,320001:4,100704:2", rowText(0));
  EXPECT_EQ("100705:1", rowText(1));
  EXPECT_EQ("23/100", labelOf("m_progressInfo"));
  EXPECT_EQ(TillKeep::TKLocalization::sharedLocalization()->getTextEx("increase_storage_to", "125"),
            labelOf("upgradeTF"));
  EXPECT_TRUE(shown("itemLayer"));
  EXPECT_FALSE(shown("upgradeLayer"));
  EXPECT_TRUE(shown("storagebtn"));
  // The list's cells: the second row shows one item, the other slots empty.
  auto* list = dialog()->getListView();
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(2u, list->numberOfCellsInTableView(list->getTableView()));
  StorageItem* cell = StorageItem::create();
  ASSERT_NE(nullptr, cell);
  cell->drawCell(1);
  EXPECT_TRUE(cell->getImageButton(0)->isVisible());
  EXPECT_STREQ("1", cell->getNumLabel(0)->getString());
  for (int slot = 1; slot < StorageItem::kSlots; ++slot) {
    EXPECT_FALSE(cell->getImageButton(slot)->isVisible()) << slot;
    EXPECT_FALSE(cell->getSlotBackground(slot)->isVisible()) << slot;
    EXPECT_STREQ("", cell->getNumLabel(slot)->getString()) << slot;
  }
  // Holding a picture shows the item's tip; letting go hides it.
  cell->drawCell(0);
  cell->onImageBtn(cell->getImageButton(1), engine2d::extension::CCControlEventTouchDown);
  TillKeep::TKItemTipController* tips = TillKeep::TKItemTipController::shared();
  ASSERT_NE(nullptr, tips->getCurrentTip());
  EXPECT_TRUE(tips->getCurrentTip()->isVisible());
  cell->onImageBtn(cell->getImageButton(1), engine2d::extension::CCControlEventTouchUpInside);
  EXPECT_FALSE(tips->getCurrentTip()->isVisible());

  // The material barn: its own kind and list.
  gamekit::resetPopupManager();
  tapBarn(TKIsoDecoration::kMaterialBarn);
  EXPECT_EQ(StorageLayer::kMaterialStorage, dialog()->getStorageType());
  EXPECT_EQ("17/100", labelOf("m_progressInfo"));
  ASSERT_EQ(2u, dialog()->getItemRows()->count());
  // The two materials held once close the list in either order.
  const std::string rows = rowText(0) + "," + rowText(1);
  EXPECT_TRUE(rows == "100004:9,100005:4,100007:2,100006:1,100008:1" ||
              rows == "100004:9,100005:4,100007:2,100008:1,100006:1")
      << rows;
}

TEST_F(StorageDialog, TheStorageBarsUpgradeButtonOpensTheUpgradePage) {
  // The HUD's bar of the material storage, its barn on the farm.
  TKIsoDecoration* barn = TKIsoDecoration::create();
  barn->initData(decorationModel(TKIsoDecoration::kMaterialBarn, 26, 40));
  barn->initSkin();
  gamekit::isoStage()->getBuildingLayer()->addChild(barn);
  dialog()->setSeedStorage()->setNormalLayer();  // left from an earlier opening
  TillKeep::Gui::shared()->showStorageLayer("machine", 17, 100);
  TillKeep::Gui::shared()->onUpgradeBtnClick(nullptr, 0);
  ASSERT_EQ(dialog(), gamekit::currentPopup());
  EXPECT_EQ(StorageLayer::kMaterialStorage, dialog()->getStorageType());
  EXPECT_EQ(StorageLayer::kUpgradePage, dialog()->getLayerType());
  EXPECT_EQ(barn, dialog()->getBuilding());
  EXPECT_TRUE(shown("upgradeLayer"));
  EXPECT_EQ("100007:4,100008:4,100009:4", dialog()->getUpgradeStr());
  EXPECT_EQ(text("back"), std::string(dynamic_cast<engine2d::extension::CCControlButton*>(
                                          dialog()->member("storagebtn"))
                                          ->getTitleForState(
                                              engine2d::extension::CCControlStateNormal)
                                          ->getCString()));
  gamekit::resetPopupManager();
  barn->removeFromParentAndCleanup(true);
}

TEST_F(StorageDialog, TheUpgradePagePricesWhatIsMissing) {
  // The barn: 2, 1 and 0 of the four needed.
  openUpgrade(TKIsoDecoration::kMaterialBarn);
  EXPECT_EQ(StorageLayer::kUpgradePage, dialog()->getLayerType());
  EXPECT_TRUE(shown("upgradeLayer"));
  EXPECT_FALSE(shown("itemLayer"));
  EXPECT_EQ("100007:4,100008:4,100009:4", dialog()->getUpgradeStr());
  struct Row {
    const char* num;
    const char* count;
    const char* price;
  } rows[] = {{"1", "2/4", "4"}, {"2", "1/4", "6"}, {"3", "0/4", "8"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.num);
    const std::string n = r.num;
    EXPECT_EQ(r.count, labelOf(("numTxt" + n).c_str()));
    EXPECT_TRUE(red(("numTxt" + n).c_str()));
    EXPECT_FALSE(shown(("img_ok" + n).c_str()));
    EXPECT_TRUE(shown(("buyBtn" + n).c_str()));
    EXPECT_TRUE(shown(("buySpr" + n).c_str()));
    EXPECT_EQ(r.price, labelOf(("pointTxt" + n).c_str()));
  }
  EXPECT_EQ("18", labelOf("pointAllTxt"));
  EXPECT_TRUE(shown("buyAllSpr"));
  auto* upgrade = dynamic_cast<TillKeep::TKConfirmButton*>(dialog()->member("upgradeBtn"));
  EXPECT_EQ(2, upgrade->getTotalTimes());
  // The tip of a requirement names its item.
  auto* tip = engine2d::extension::CCControlButton::create();
  tip->setTag(2);
  dialog()->onTipBtnClick(tip, engine2d::extension::CCControlEventTouchDown);
  EXPECT_TRUE(shown("makeInfoLayer"));
  EXPECT_EQ(text("hinge"), labelOf("titleTTF"));
  dialog()->onTipBtnClick(tip, engine2d::extension::CCControlEventTouchUpInside);
  EXPECT_FALSE(shown("makeInfoLayer"));
  // Back to the list.
  press("storagebtn");
  EXPECT_EQ(StorageLayer::kListPage, dialog()->getLayerType());
  EXPECT_EQ(text("building_click_upgrade"),
            std::string(dynamic_cast<engine2d::extension::CCControlButton*>(
                            dialog()->member("storagebtn"))
                            ->getTitleForState(engine2d::extension::CCControlStateNormal)
                            ->getCString()));

  // The silo: 9 of 4 and 4 of 4 are met (white, ticked), 1 of 4 is short.
  gamekit::resetPopupManager();
  openUpgrade(TKIsoDecoration::kSeedBarn);
  EXPECT_EQ("9/4", labelOf("numTxt1"));
  EXPECT_FALSE(red("numTxt1"));
  EXPECT_TRUE(shown("img_ok1"));
  EXPECT_FALSE(shown("buyBtn1"));
  EXPECT_FALSE(shown("pointTxt1"));
  EXPECT_TRUE(shown("img_ok2"));
  EXPECT_TRUE(red("numTxt3"));
  EXPECT_EQ("6", labelOf("pointAllTxt"));
}

TEST_F(StorageDialog, AMissingMaterialIsBoughtWithCashAtTheServersPrice) {
  const int cash = me()->points;
  openUpgrade(TKIsoDecoration::kMaterialBarn);
  withPurse = true;
  press("buyBtn2");
  // Taken at once: the three of 100008 for 6 cash; the total then holds
  // the other two rows' prices only.
  EXPECT_EQ(cash - 6, me()->points);
  EXPECT_EQ(4, count(100008));
  EXPECT_EQ("4/4", labelOf("numTxt2"));
  EXPECT_FALSE(red("numTxt2"));
  EXPECT_TRUE(shown("img_ok2"));
  EXPECT_FALSE(shown("buyBtn2"));
  EXPECT_FALSE(shown("pointTxt2"));
  EXPECT_EQ("12", labelOf("pointAllTxt"));
  // The barn's list is drawn again when the list shows next.
  EXPECT_TRUE(dialog()->isListDirty());
  press("storagebtn");
  EXPECT_EQ("20/100", labelOf("m_progressInfo"));
  ASSERT_TRUE(settle());
  const auto buys = sent("BuyItemCommand");
  ASSERT_EQ(1u, buys.size());
  EXPECT_EQ("100008", param(buys[0], "itemId"));
  EXPECT_EQ("3", param(buys[0], "itemAccount"));
  // Made before the payment: the purse as it was.
  EXPECT_EQ(std::to_string(cash), param(buys[0], "p_points"));
  EXPECT_EQ(cash - 6, me()->points);
  ASSERT_TRUE(login());
  EXPECT_EQ(cash - 6, me()->points);
  EXPECT_EQ(4, count(100008));
}

TEST_F(StorageDialog, ASiloMaterialBoughtLeavesTheCropListAloneAndTheStepCostsNoCash) {
  const int cash = me()->points;
  openUpgrade(TKIsoDecoration::kSeedBarn);
  press("buyBtn3");
  EXPECT_EQ(4, count(100006));
  EXPECT_FALSE(dialog()->isListDirty());
  // Everything at hand: no cash, one tap, "points" 0.
  EXPECT_EQ("0", labelOf("pointAllTxt"));
  EXPECT_FALSE(shown("buyAllSpr"));
  EXPECT_EQ(1, dynamic_cast<TillKeep::TKConfirmButton*>(dialog()->member("upgradeBtn"))
                   ->getTotalTimes());
  press("upgradeBtn");
  ASSERT_TRUE(settle());
  const auto upgrades = sent("building/StorageUpgrade");
  ASSERT_EQ(1u, upgrades.size());
  EXPECT_EQ("crop", param(upgrades[0], "type"));
  EXPECT_EQ("0", param(upgrades[0], "points"));
  EXPECT_EQ(125, me()->seedMax);
  EXPECT_EQ(cash - 6, me()->points);
  ASSERT_TRUE(login());
  EXPECT_EQ(125, me()->seedMax);
  EXPECT_EQ(cash - 6, me()->points);
  EXPECT_EQ(0, count(100006));
}

TEST_F(StorageDialog, CashTooShortOpensTheRechargeAndChangesNothing) {
  me()->points = 3;  // 100007's two missing cost 4, the step 18
  // The recharge dialog comes up in the storage dialog's place.
  for (const char* button : {"buyBtn1", "upgradeBtn"}) {
    SCOPED_TRACE(button);
    gamekit::resetRechargeLayer();
    gamekit::resetPopupManager();
    openUpgrade(TKIsoDecoration::kMaterialBarn);
    press(button);
    EXPECT_EQ(1, gamekit::rechargeCashOpenings());
    EXPECT_EQ(3, me()->points);
    EXPECT_EQ(100, me()->materialMax);
    EXPECT_EQ(2, count(100007));
    EXPECT_EQ(1, count(100008));
  }
  ASSERT_TRUE(settle());
  EXPECT_EQ(0, commandsSeen("BuyItemCommand"));
  EXPECT_EQ(0, commandsSeen("building/StorageUpgrade"));
}

TEST_F(StorageDialog, TheUpgradeTakesTheMaterialsAndTheServerKeepsTheStep) {
  // 100004 held above the need keeps the rest; 100006 held below is paid in
  // cash and falls to 0.
  const int cash = me()->points;
  openUpgrade(TKIsoDecoration::kSeedBarn);
  ASSERT_EQ("6", labelOf("pointAllTxt"));
  press("upgradeBtn");
  // Closed (on a small screen the dialog is freed as it closes).
  EXPECT_TRUE(gamekit::currentPopup() == nullptr || gamekit::currentPopup()->isClosing());
  if (StorageLayer::hasShared()) {
    EXPECT_EQ(StorageLayer::kListPage, dialog()->getLayerType());
    EXPECT_EQ(nullptr, dialog()->getBuilding());
  }
  EXPECT_EQ(125, me()->seedMax);
  EXPECT_EQ(cash - 6, me()->points);
  EXPECT_EQ(5, count(100004));
  EXPECT_EQ(0, count(100005));
  EXPECT_EQ(0, count(100006));
  // The next step as the server's rule has it.
  EXPECT_EQ("100004:5,100005:5,100006:5", session()->seedMaterial);
  ASSERT_TRUE(settle());
  const auto upgrades = sent("building/StorageUpgrade");
  ASSERT_EQ(1u, upgrades.size());
  EXPECT_EQ((Params{{"itemArr",
                     "[{\"id\":\"100004\",\"count\":\"4\"},{\"id\":\"100005\",\"count\":\"4\"},"
                     "{\"id\":\"100006\",\"count\":\"1\"}]"},
                    {"type", "crop"},
                    {"points", "6"}}),
            upgrades[0]);
  EXPECT_EQ(std::vector<std::string>{text("seedStorageLevelup")}, gamekit::scrollingTexts());
  EXPECT_EQ(cash - 6, me()->points);
  EXPECT_EQ(5, count(100004));
  ASSERT_TRUE(login());
  EXPECT_EQ(125, me()->seedMax);
  EXPECT_EQ(cash - 6, me()->points);
  EXPECT_EQ(5, count(100004));
  EXPECT_EQ("100004:5,100005:5,100006:5", session()->seedMaterial);
}

TEST_F(StorageDialog, TheServersFiguresWinOverTheScreens) {
  // The screen believes in a silo of 75 and one 100004 (the server: 100 and
  // nine): it pays 12 cash, the server takes its own four and charges 6 for
  // 100006 alone, and names the step after 125.
  me()->seedMax = 75;
  setCount(100004, 1);
  const int cash = me()->points;
  openUpgrade(TKIsoDecoration::kSeedBarn);
  ASSERT_EQ("12", labelOf("pointAllTxt"));
  press("upgradeBtn");
  EXPECT_EQ(cash - 12, me()->points);
  EXPECT_EQ("100004:4,100005:4,100006:4", session()->seedMaterial);
  ASSERT_TRUE(settle());
  EXPECT_EQ("100004:5,100005:5,100006:5", session()->seedMaterial);
  EXPECT_EQ(cash - 6, me()->points);
}

TEST_F(StorageDialog, TheReplyNamesTheStepOfTheStorageItWasFor) {
  openUpgrade(TKIsoDecoration::kSeedBarn);
  press("upgradeBtn");
  const std::string barnStep = session()->freightMaterial;
  // The player turns to the barn before the answer comes.
  dialog()->setMaterialStorage();
  ASSERT_TRUE(settle());
  EXPECT_EQ("100004:5,100005:5,100006:5", session()->seedMaterial);
  EXPECT_EQ(barnStep, session()->freightMaterial);
  EXPECT_EQ(std::vector<std::string>{text("seedStorageLevelup")}, gamekit::scrollingTexts());
}

TEST_F(StorageDialog, CrossingALevelBoundaryRebuildsTheBarnsLook) {
  // (capacity before, skin rebuilt): the levels end at 200 and 400. The
  // screen's capacities only; the server's answers do not matter here.
  struct Case {
    int capacity;
    bool rebuilt;
  } cases[] = {{175, false}, {200, true}, {225, false}, {400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    gamekit::resetPopupManager();
    me()->materialMax = c.capacity;
    session()->freightMaterial =
        StorageLayer::requirementFor(StorageLayer::kMaterialStorage, c.capacity);
    for (int id : {100007, 100008, 100009}) setCount(id, 30);
    isotest::CountingView* barn = isotest::CountingView::create();
    TillKeep::TKEntity* model = TillKeep::TKEntity::create();
    model->itemId = TKIsoDecoration::kMaterialBarn;
    model->buildingRow = TillKeep::TKModelRows::building(TKIsoDecoration::kMaterialBarn);
    barn->initData(model);
    dialog()->setMaterialStorage()->setUpgradeLayer()->setBuilding(barn);
    TillKeep::TKPopupManager::shared()->showPopup(dialog(), true, nullptr, nullptr, true);
    ASSERT_EQ(dialog(), gamekit::currentPopup());
    const int skins = barn->skins;
    press("upgradeBtn");
    EXPECT_EQ(c.capacity + 25, me()->materialMax);
    EXPECT_EQ(c.rebuilt ? skins + 1 : skins, barn->skins);
    dialog()->setBuilding(nullptr);
    settle();
  }
}

class StorageDialogControlled : public StorageDialog {
 protected:
  void SetUp() override {
    control = true;
    StorageDialog::SetUp();
  }
};

TEST_F(StorageDialogControlled, ARefusedMaterialPurchaseIsUndone) {
  openUpgrade(TKIsoDecoration::kMaterialBarn);
  // The server's cash is gone meanwhile.
  const int cash = me()->points;
  ASSERT_TRUE(server.setPlayer(gameuid(), "{\"points\": 0}"));
  press("buyBtn3");
  EXPECT_EQ(cash - 8, me()->points);
  EXPECT_EQ(4, count(100009));
  ASSERT_TRUE(settle());
  EXPECT_EQ(cash, me()->points);
  EXPECT_EQ(0, count(100009));
  // The page shows the row short again.
  gamekit::resetPopupManager();
  openUpgrade(TKIsoDecoration::kMaterialBarn);
  EXPECT_TRUE(shown("buyBtn3"));
  EXPECT_EQ("18", labelOf("pointAllTxt"));
}

TEST_F(StorageDialogControlled, ARefusedUpgradeIsUndoneExactly) {
  // The barn needs 18 cash of the server, which has none.
  const int cash = me()->points;
  const std::string step = session()->freightMaterial;
  ASSERT_TRUE(server.setPlayer(gameuid(), "{\"points\": 0}"));
  openUpgrade(TKIsoDecoration::kMaterialBarn);
  press("upgradeBtn");
  EXPECT_EQ(125, me()->materialMax);
  EXPECT_EQ(0, count(100007));
  EXPECT_EQ(cash - 18, me()->points);
  EXPECT_NE(step, session()->freightMaterial);
  ASSERT_TRUE(settle());
  EXPECT_EQ(100, me()->materialMax);
  EXPECT_EQ(2, count(100007));
  EXPECT_EQ(1, count(100008));
  EXPECT_EQ(0, count(100009));
  EXPECT_EQ(cash, me()->points);
  EXPECT_EQ(step, session()->freightMaterial);
  EXPECT_TRUE(gamekit::scrollingTexts().empty());
}

class StorageDialogBigBarns : public StorageDialog {
 protected:
  void SetUp() override {
    seedFile = "deco_farm_big_barns.json";
    StorageDialog::SetUp();
  }
};

TEST_F(StorageDialogBigBarns, TheLastStepsReachSevenHundredFiftyAndNoFurther) {
  // Both barns at 700 with 60 of each material: 700 -> 725 takes 28 of
  // each, 725 -> 750 takes 29; at 750 no step is offered or sent.
  struct Barn {
    int itemId;
    int first;  // its first material
    int& (*capacity)();
  } barns[] = {{TKIsoDecoration::kSeedBarn, 100004, []() -> int& { return me()->seedMax; }},
               {TKIsoDecoration::kMaterialBarn, 100007,
                []() -> int& { return me()->materialMax; }}};
  struct Step {
    int before;
    int left;  // of each material afterwards
  } steps[] = {{700, 32}, {725, 3}};
  int sent = 0;
  for (const Barn& barn : barns) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::to_string(barn.itemId) + " at " + std::to_string(step.before));
      ASSERT_EQ(step.before, barn.capacity());
      openUpgrade(barn.itemId);
      EXPECT_EQ("0", labelOf("pointAllTxt"));
      press("upgradeBtn");
      ++sent;
      EXPECT_EQ(step.before + 25, barn.capacity());
      for (int id = barn.first; id < barn.first + 3; ++id) EXPECT_EQ(step.left, count(id)) << id;
      EXPECT_EQ(50, me()->points);
      ASSERT_TRUE(settle());
      EXPECT_EQ(sent, commandsSeen("building/StorageUpgrade"));
      gamekit::resetPopupManager();
    }
    // At 750: the list offers no upgrade; the page opened from the HUD's
    // bar takes nothing and sends nothing.
    tapBarn(barn.itemId);
    EXPECT_FALSE(shown("storagebtn"));
    gamekit::resetPopupManager();
    dialog()->setUpgradeLayer();
    TillKeep::TKPopupManager::shared()->showPopup(dialog(), true, nullptr, nullptr, true);
    EXPECT_EQ("", dialog()->getUpgradeStr());
    press("upgradeBtn");
    EXPECT_EQ(750, barn.capacity());
    EXPECT_EQ(3, count(barn.first));
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent, commandsSeen("building/StorageUpgrade"));
    gamekit::resetPopupManager();
  }
  ASSERT_TRUE(login());
  EXPECT_EQ(750, me()->seedMax);
  EXPECT_EQ(750, me()->materialMax);
  EXPECT_EQ(3, count(100004));
  EXPECT_EQ(3, count(100009));
}

TEST(StorageRequirement, TheNextStepFollowsTheCapacity) {
  // (kind, capacity, requirement of the step from that capacity)
  struct Case {
    int kind;
    int capacity;
    const char* requirement;
  } cases[] = {{StorageLayer::kSeedStorage, 100, "100004:4,100005:4,100006:4"},
               {StorageLayer::kMaterialStorage, 125, "100007:5,100008:5,100009:5"},
               {StorageLayer::kSeedStorage, 725, "100004:29,100005:29,100006:29"},
               {StorageLayer::kMaterialStorage, 750, ""},
               {StorageLayer::kSeedStorage, 760, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.requirement, StorageLayer::requirementFor(c.kind, c.capacity)) << c.capacity;
  }
  const auto pieces = StorageLayer::parseRequirement("100004:3,bad,100005:,:7,100006:12");
  ASSERT_EQ(3u, pieces.size());
  EXPECT_EQ("100004", pieces[0].first);
  EXPECT_EQ(3, pieces[0].second);
  EXPECT_EQ(0, pieces[1].second);
  EXPECT_EQ(12, pieces[2].second);
}

}  // namespace
