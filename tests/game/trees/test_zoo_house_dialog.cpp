// The zoo-animal house dialog and the animal book: the house's tap opens the
// list of its animals (by kind, adults first, most petted first), the count
// against the room, the petting bars and bubbles of the rows, the upgrade
// page's figures, a material bought and a level-up against the local game
// server (kept, or refused and undone exactly), and the book's tabs,
// spreads, lit animals and swipes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "TreesTestEnv.h"
#include "Ext/webview/CCWebViewImpl.h"
#include "Ext/webview/CCWebViewImplLinux.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "View/Dlg/AnimalBook/TKAnimalBookCell2.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/NewAni/NewAniCell.h"
#include "View/Dlg/NewAni/NewAniLayer.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Widget/TKShowScrollingText.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCLabelTTF;
using engine2d::CCString;
using TillKeep::NewAniCell;
using TillKeep::NewAniLayer;
using TillKeep::TKConfirmLayer;
using TillKeep::TKIsoNewAnimal;
using TillKeep::PetManger;
using TillKeep::TKAnimalBookLayer;
using TillKeep::TKIsoNewAnimalHouse;
using TillKeep::TKNewAnimal;
using TillKeep::TKNewAnimalHouse;

namespace {

const int kHouse = 220051;
const int kPig = 10020;
const int kRabbit = 10021;

void releaseAnimals() {
  PetManger* manager = PetManger::shared();
  CCArray* views = manager->getAnimalList();
  while (views->count() > 0) {
    static_cast<engine2d::CCNode*>(views->lastObject())->removeFromParentAndCleanup(true);
    views->removeLastObject();
  }
  manager->stop();
  manager->clearMyPetData();
  manager->setAniHome(nullptr);
  manager->setAniHomeDataId(0);
  manager->initUpdate(CCDictionary::create());
}

std::string text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}

std::string shownText() {
  TillKeep::TKShowScrollingText* shown = TillKeep::TKShowScrollingText::getCurrent();
  return shown != nullptr && shown->getLabel() != nullptr ? shown->getLabel()->getString() : "";
}

// The zoo-animal views on the farm.
int zooViews() {
  int n = 0;
  CCArray* views = PetManger::shared()->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    n += dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i)) != nullptr ? 1 : 0;
  }
  return n;
}

std::string labelOf(engine2d::CCNode* node) {
  auto* label = dynamic_cast<CCLabelTTF*>(node);
  return label != nullptr ? label->getString() : "<none>";
}

class ZooDialog : public treestest::TreesTest {
 protected:
  void TearDown() override {
    gamekit::resetPopupManager();
    releaseAnimals();
    treestest::TreesTest::TearDown();
  }

  // A house of `level` on the stage with these animal texts.
  TKIsoNewAnimalHouse* house(int level, const std::vector<std::string>& animals) {
    TKNewAnimalHouse* model = TKNewAnimalHouse::create();
    model->itemId = kHouse;
    model->dataId = 5;
    model->isoX = 13;
    model->isoY = 81;
    model->buildingRow = TillKeep::TKModelRows::building(kHouse);
    model->houseLevel = level;
    for (const std::string& a : animals) model->addAnimal(a);
    TKIsoNewAnimalHouse* view = TKIsoNewAnimalHouse::create();
    view->initData(model);
    view->initSkin();
    gamekit::isoStage()->getBuildingLayer()->addChild(view);
    return view;
  }

  static std::string adult(int id, int caress) {
    return std::to_string(id) + ":1:1:" + std::to_string(caress) + ":0:1";
  }
  static std::string young(int id) { return std::to_string(id) + ":1:0:0:0:1"; }
};

// (row id, pettings) of every entry of a list row.
std::vector<std::pair<int, int>> rowOf(CCArray* row) {
  std::vector<std::pair<int, int>> out;
  for (unsigned int i = 0; row != nullptr && i < row->count(); ++i) {
    auto* entry = static_cast<CCDictionary*>(row->objectAtIndex(i));
    auto* key = static_cast<CCString*>(entry->allKeys()->objectAtIndex(0));
    auto* model = static_cast<TKNewAnimal*>(entry->objectForKey(key->getCString()));
    out.emplace_back(model->animalRow->id, model->caressCount);
  }
  return out;
}

TEST_F(ZooDialog, TheHousesTapListsItsAnimalsByKindAdultsAndPettings) {
  // Young rabbits first on the stage, then pigs petted 3, 0, 3, 1 and 0 times.
  TKIsoNewAnimalHouse* view =
      house(4, {young(kRabbit), young(kRabbit), adult(kPig, 3), adult(kPig, 0), adult(kPig, 3),
                adult(kPig, 1), young(kRabbit), adult(kPig, 0)});
  PetManger::shared()->initUpdate(CCDictionary::create());
  view->onClick();
  NewAniLayer* dialog = NewAniLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  ASSERT_EQ(2u, dialog->getRows()->count());
  EXPECT_EQ((std::vector<std::pair<int, int>>{{kPig, 3}, {kPig, 3}, {kPig, 1}, {kPig, 0}}),
            rowOf(dialog->getCurListByIdx(0)));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{kPig, 0}, {kRabbit, 0}, {kRabbit, 0}, {kRabbit, 0}}),
            rowOf(dialog->getCurListByIdx(1)));
  // The two pigs petted three times keep the stage's order.
  auto* first = static_cast<CCDictionary*>(dialog->getCurListByIdx(0)->objectAtIndex(0));
  auto* second = static_cast<CCDictionary*>(dialog->getCurListByIdx(0)->objectAtIndex(1));
  EXPECT_EQ("10020:2", std::string(static_cast<CCString*>(first->allKeys()->objectAtIndex(0))
                                       ->getCString()));
  EXPECT_EQ("10020:4", std::string(static_cast<CCString*>(second->allKeys()->objectAtIndex(0))
                                       ->getCString()));
  // Level 4 holds 4 x 3 + 6 animals; without materials for level 4 there
  // is no upgrade page.
  EXPECT_EQ(text("newAniCnt") + ": 8/18", labelOf(dialog->member("progressInfo")));
  EXPECT_FALSE(dialog->member("switchBtn")->isVisible());
  EXPECT_EQ(NewAniLayer::kListPage, dialog->getPageMode());
}

TEST_F(ZooDialog, AnEmptyHouseOpensTheShopInstead) {
  TKIsoNewAnimalHouse* view = house(1, {});
  view->onClick();
  EXPECT_NE(gamekit::currentPopup(), NewAniLayer::shared());
}

TEST_F(ZooDialog, RowsShowPettingBarsAndOneBubbleAtATime) {
  // 3 of 5 pettings: 60 %; a row of three leaves the fourth slot empty.
  TKIsoNewAnimalHouse* view =
      house(1, {adult(kPig, 3), adult(kPig, 0), adult(kRabbit, 5), adult(kPig, 0), adult(kPig, 0)});
  view->onClick();
  NewAniLayer* dialog = NewAniLayer::shared();
  auto* cell = dynamic_cast<NewAniCell*>(
      dialog->getListView()->getTableView()->cellAtIndex(0));
  ASSERT_NE(nullptr, cell);
  auto bar = [&](NewAniCell* c, int slot) -> std::pair<float, std::string> {
    engine2d::CCNode* icon =
        static_cast<engine2d::CCNode*>(c->getCareLayer(slot)->getChildren()->objectAtIndex(0));
    auto* timer = dynamic_cast<engine2d::CCProgressTimer*>(icon->getChildByTag(0));
    return {timer != nullptr ? timer->getPercentage() : -1.0f, labelOf(icon->getChildByTag(1))};
  };
  EXPECT_EQ(std::make_pair(60.0f, std::string("3/5")), bar(cell, 0));
  EXPECT_EQ(std::make_pair(0.0f, std::string("0/5")), bar(cell, 1));
  auto* last = dynamic_cast<NewAniCell*>(dialog->getListView()->getTableView()->cellAtIndex(1));
  ASSERT_NE(nullptr, last);
  EXPECT_TRUE(last->getImage(0)->isVisible());
  EXPECT_FALSE(last->getImage(1)->isVisible());
  EXPECT_EQ(0u, last->getAnimalLayer(1)->getChildrenCount());

  // Slot 0 opens its bubble at x 110, slot 3 to the left of its slot.
  cell->onImageClick(cell->getImage(0), 0);
  ASSERT_NE(nullptr, cell->getChildByTag(NewAniCell::kBubbleTag));
  EXPECT_EQ(110.0f, cell->getChildByTag(NewAniCell::kBubbleTag)->getPositionX());
  EXPECT_EQ(0, dialog->getSelectedCellIdx());
  // Another row's bubble closes this one.
  last->onImageClick(last->getImage(0), 0);
  EXPECT_EQ(nullptr, cell->getChildByTag(NewAniCell::kBubbleTag));
  EXPECT_EQ(1, dialog->getSelectedCellIdx());
  // The same slot again closes it.
  last->onImageClick(last->getImage(0), 0);
  EXPECT_EQ(nullptr, last->getChildByTag(NewAniCell::kBubbleTag));
  cell->onImageClick(cell->getImage(3), 0);
  ASSERT_NE(nullptr, cell->getChildByTag(NewAniCell::kBubbleTag));
  EXPECT_EQ(370.0f, cell->getChildByTag(NewAniCell::kBubbleTag)->getPositionX());
}

// -- against the local game server ------------------------------------------------------

class ZooDialogServer : public treestest::ServerTest {
 protected:
  void TearDown() override {
    gamekit::resetPopupManager();
    releaseAnimals();
    treestest::ServerTest::TearDown();
  }

  // A farm at level 14 with cash whose house holds a pig; its dialog open
  // on the upgrade page.
  TKIsoNewAnimalHouse* openUpgradePage() {
    EXPECT_TRUE(login());
    EXPECT_TRUE(server.setPlayer(gameuid(), "{\"level\":14,\"coin\":50000,\"points\":100}"));
    EXPECT_TRUE(login());
    PetManger::shared()->initUpdate(loadGameData()->objectForKey("zooUpdate"));
    TKNewAnimalHouse* model = treestest::farmAnimalHouse();
    EXPECT_NE(nullptr, model);
    if (model == nullptr) return nullptr;
    model->addAnimal("10020:1:1:0:0:1");
    TKIsoNewAnimalHouse* view = TKIsoNewAnimalHouse::create();
    view->initData(model);
    view->initSkin();
    gamekit::isoStage()->addChild(view);
    view->onClick();
    NewAniLayer::shared()->onSwitchBtnClick(nullptr, 0);
    return view;
  }

  // A level-20 farm whose house holds `records` (joined by ","), loaded,
  // on the stage with its animals, and its dialog open on the list.
  TKIsoNewAnimalHouse* openListWith(const std::string& records) {
    EXPECT_TRUE(login());
    EXPECT_GE(server.place(gameuid(), "zoos",
                           "{\"itemid\":220051,\"iso_x\":13,\"iso_y\":81,\"level\":1,"
                           "\"feed_info\":\"" + records +
                               "\",\"children\":\"\",\"get_twin\":0,\"friend\":\"\"}"),
              0);
    EXPECT_TRUE(server.setPlayer(gameuid(), "{\"level\":20,\"points\":100,\"coin\":5000}"));
    EXPECT_TRUE(login());
    PetManger::shared()->initUpdate(loadGameData()->objectForKey("zooUpdate"));
    TKNewAnimalHouse* model = treestest::farmAnimalHouse();
    EXPECT_NE(nullptr, model);
    if (model == nullptr) return nullptr;
    TKIsoNewAnimalHouse* view = TKIsoNewAnimalHouse::create();
    view->initData(model);
    view->initSkin();
    gamekit::isoStage()->getBuildingLayer()->addChild(view);
    view->onClick();
    return view;
  }

  // The first list row's cell with the bubble of `slot` open.
  NewAniCell* bubbleOf(int slot) {
    auto* cell = dynamic_cast<NewAniCell*>(
        NewAniLayer::shared()->getListView()->getTableView()->cellAtIndex(0));
    if (cell == nullptr) return nullptr;
    cell->onImageClick(cell->getImage(slot), 0);
    return cell;
  }

  int houseLevelOnServer() {
    EXPECT_TRUE(login());
    TKNewAnimalHouse* model = treestest::farmAnimalHouse();
    return model != nullptr ? model->houseLevel : -1;
  }
};

TEST_F(ZooDialogServer, ALevelUpPaysTheMissingMaterialsAndTheServerKeepsIt) {
  TKIsoNewAnimalHouse* view = openUpgradePage();
  ASSERT_NE(nullptr, view);
  NewAniLayer* dialog = NewAniLayer::shared();
  ASSERT_EQ(1, view->getHouseModel()->houseLevel);
  // Level 1 takes nails and bricks twice each, none owned: 4 x 2 cash.
  ASSERT_EQ("8", labelOf(dialog->member("pointAllTxt")));
  const int cash = treestest::player()->points;
  auto* upgrade = static_cast<TillKeep::TKConfirmButton*>(dialog->member("upgradeBtn"));
  upgrade->setCanhandle(true);
  dialog->onUpgradeBtnClick(upgrade, 0);
  EXPECT_NE(gamekit::currentPopup(), dialog);
  EXPECT_EQ(2, view->getHouseModel()->houseLevel);
  EXPECT_EQ(cash - 8, treestest::player()->points);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("ZooCmd") >= 1; }));
  EXPECT_EQ((std::vector<std::string>{"action", "dataid", "points"}), paramsOf("ZooCmd"));
  gamekit::pumpFrames(10);
  EXPECT_EQ(2, view->getHouseModel()->houseLevel);
  EXPECT_EQ(cash - 8, treestest::player()->points);
  view->removeFromParentAndCleanup(true);
  releaseAnimals();
  EXPECT_EQ(2, houseLevelOnServer());
  EXPECT_EQ(cash - 8, treestest::player()->points);
}

TEST_F(ZooDialogServer, ARefusedLevelUpLeavesLevelCashAndMaterialsAsTheyWere) {
  TKIsoNewAnimalHouse* view = openUpgradePage();
  ASSERT_NE(nullptr, view);
  NewAniLayer* dialog = NewAniLayer::shared();
  // The screen believes in a nail it does not have on the server, and the
  // server's purse is empty: the server refuses.
  treestest::session()->updatePackageItemCountById(100004, 2);
  dialog->updateUpgradeLayer();
  ASSERT_EQ("4", labelOf(dialog->member("pointAllTxt")));
  ASSERT_TRUE(server.setPlayer(gameuid(), "{\"points\":0}"));
  const int cash = treestest::player()->points;
  auto* upgrade = static_cast<TillKeep::TKConfirmButton*>(dialog->member("upgradeBtn"));
  upgrade->setCanhandle(true);
  dialog->onUpgradeBtnClick(upgrade, 0);
  EXPECT_EQ(2, view->getHouseModel()->houseLevel);
  EXPECT_EQ(0, treestest::session()->getItemCountInPackageById(100004));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return view->getHouseModel()->houseLevel == 1; }));
  EXPECT_EQ(cash, treestest::player()->points);
  EXPECT_EQ(2, treestest::session()->getItemCountInPackageById(100004));
  EXPECT_EQ(0, treestest::session()->getItemCountInPackageById(100007));
  view->removeFromParentAndCleanup(true);
  releaseAnimals();
  EXPECT_EQ(1, houseLevelOnServer());
}

TEST_F(ZooDialogServer, ABoughtMaterialCountsAtOnceAndARefusedOneGoesBack) {
  TKIsoNewAnimalHouse* view = openUpgradePage();
  ASSERT_NE(nullptr, view);
  NewAniLayer* dialog = NewAniLayer::shared();
  const int cash = treestest::player()->points;
  auto* buy = static_cast<TillKeep::TKConfirmButton*>(dialog->member("buyBtn2"));
  buy->setCanhandle(true);
  dialog->onBuyBtnClick(buy, 0);
  EXPECT_EQ("2/2", labelOf(dialog->member("numTxt2")));
  EXPECT_EQ(2, treestest::session()->getItemCountInPackageById(100007));
  EXPECT_EQ(cash - 4, treestest::player()->points);
  EXPECT_EQ("4", labelOf(dialog->member("pointAllTxt")));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("BuyItemCommand") == 1; }));
  EXPECT_EQ((std::vector<std::string>{"itemId", "itemAccount"}), paramsOf("BuyItemCommand"));
  gamekit::pumpFrames(10);
  EXPECT_EQ(2, treestest::session()->getItemCountInPackageById(100007));
  // With the server's purse empty the second purchase is refused and undone.
  ASSERT_TRUE(server.setPlayer(gameuid(), "{\"points\":0}"));
  buy = static_cast<TillKeep::TKConfirmButton*>(dialog->member("buyBtn1"));
  buy->setCanhandle(true);
  dialog->onBuyBtnClick(buy, 0);
  EXPECT_EQ(2, treestest::session()->getItemCountInPackageById(100004));
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return treestest::session()->getItemCountInPackageById(100004) == 0; }));
  EXPECT_EQ(cash - 4, treestest::player()->points);
  view->removeFromParentAndCleanup(true);
}

TEST_F(ZooDialogServer, AnAnimalSoldFromItsRowLeavesTheFarmAndTheServerPays) {
  // The pig petted three times heads the list.
  TKIsoNewAnimalHouse* view = openListWith("10020:0:1:0:0:1:0,10020:0:1:3:0:1:0");
  ASSERT_NE(nullptr, view);
  ASSERT_EQ(gamekit::currentPopup(), NewAniLayer::shared());
  treestest::EnteredLootLayer loot;
  NewAniCell* cell = bubbleOf(0);
  ASSERT_NE(nullptr, cell);
  ASSERT_EQ("10020:1", cell->keyAt(0));
  engine2d::extension::CCControlButton* sell = cell->getSellButton();
  ASSERT_NE(nullptr, sell);
  EXPECT_TRUE(sell->isEnabled());
  const int coins = treestest::player()->coin;
  cell->retain();  // the dialog redraws its list after the tap
  cell->onSellBtnClick(sell, 0);
  EXPECT_EQ(nullptr, cell->getChildByTag(NewAniCell::kBubbleTag));
  cell->release();
  // Nothing is sold before the question is answered.
  auto* confirm = dynamic_cast<TKConfirmLayer*>(gamekit::currentPopup());
  ASSERT_NE(nullptr, confirm);
  EXPECT_EQ(TillKeep::TKLocalization::sharedLocalization()->getTextEx(
                "newanimal_sell", "400", text("PinkPig").c_str()),
            confirm->getInfo());
  EXPECT_EQ(2, zooViews());
  EXPECT_EQ(0, commandsSeen("ZooCmd"));
  confirm->onOkClick(confirm->getOkButton(), 0);
  EXPECT_EQ(1, zooViews());
  // The house dialog is back, showing the one left.
  ASSERT_EQ(gamekit::currentPopup(), NewAniLayer::shared());
  EXPECT_EQ(1u, NewAniLayer::shared()->getCurListByIdx(0)->count());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("ZooCmd") >= 1; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return treestest::player()->coin == coins + 400; }));
  gamekit::resetPopupManager();
  view->removeFromParentAndCleanup(true);
  releaseAnimals();
  ASSERT_TRUE(login());
  EXPECT_EQ(coins + 400, treestest::player()->coin);
  TKNewAnimalHouse* kept = treestest::farmAnimalHouse();
  ASSERT_NE(nullptr, kept);
  ASSERT_EQ(1u, kept->getAnimalArray()->count());
  EXPECT_EQ("10020:0:1:0:0:1:0",
            std::string(static_cast<CCString*>(kept->getAnimalArray()->objectAtIndex(0))
                            ->getCString()));
}

TEST_F(ZooDialogServer, ABusyAnimalIsNotForSaleAndCancellingKeepsIt) {
  TKIsoNewAnimalHouse* view = openListWith("10020:0:1:3:0:1:0,10020:0:1:0:0:1:0");
  ASSERT_NE(nullptr, view);
  NewAniCell* cell = nullptr;
  CCArray* mine = PetManger::shared()->getMyPetArray();
  ASSERT_EQ(2u, mine->count());
  // On its way to the pool, a toy or the boat, mating or in rut: refused
  // with the message, no question asked, nothing sent.
  for (const std::string* busy :
       {&TillKeep::TKIsoPet::RUNTOSWIM, &TillKeep::TKIsoPet::RUNTOPLAY,
        &TillKeep::TKIsoPet::RUNTOBOAT, &TillKeep::TKIsoPet::MATEING,
        &TillKeep::TKIsoPet::INRUT}) {
    for (unsigned int i = 0; i < mine->count(); ++i) {
      static_cast<TillKeep::TKIsoPet*>(mine->objectAtIndex(i))->setStateText(*busy);
    }
    TillKeep::TKShowScrollingText::create("", engine2d::CCPoint(0, 0), 3.0f, engine2d::ccBLACK,
                                          32.0f);
    // The dialog redraws its list after a tap: the tapped cell is held.
    cell = bubbleOf(0);
    ASSERT_NE(nullptr, cell);
    ASSERT_NE(nullptr, cell->getSellButton()) << *busy;
    cell->retain();
    cell->onSellBtnClick(cell->getSellButton(), 0);
    EXPECT_EQ(text("Animal_sell_error"), shownText()) << *busy;
    EXPECT_EQ(nullptr, dynamic_cast<TKConfirmLayer*>(gamekit::currentPopup())) << *busy;
    EXPECT_EQ(nullptr, cell->getSellAnimal()) << *busy;
    cell->release();
  }
  // Free again, the question comes; cancelled, the animal stays.
  for (unsigned int i = 0; i < mine->count(); ++i) {
    static_cast<TillKeep::TKIsoPet*>(mine->objectAtIndex(i))
        ->setStateText(TillKeep::TKIsoPet::RUNFREE);
  }
  cell = bubbleOf(0);
  cell->onSellBtnClick(cell->getSellButton(), 0);
  auto* confirm = dynamic_cast<TKConfirmLayer*>(gamekit::currentPopup());
  ASSERT_NE(nullptr, confirm);
  confirm->onCancelClick(confirm->getCancelButton(), 0);
  gamekit::pumpFrames(10);
  EXPECT_EQ(2, zooViews());
  EXPECT_EQ(0, commandsSeen("ZooCmd"));
  view->removeFromParentAndCleanup(true);
}

TEST_F(ZooDialogServer, TheNewbieGuideGreysTheSellButton) {
  TKIsoNewAnimalHouse* view = openListWith("10020:0:1:0:0:1:0");
  ASSERT_NE(nullptr, view);
  treestest::session()->useGuide1 = 1;
  NewAniCell* cell = bubbleOf(0);
  ASSERT_NE(nullptr, cell);
  engine2d::extension::CCControlButton* sell = cell->getSellButton();
  treestest::session()->useGuide1 = 0;
  ASSERT_NE(nullptr, sell);
  EXPECT_FALSE(sell->isEnabled());
  EXPECT_EQ(text("marketPopupForSale"),
            std::string(sell->getTitleForState(engine2d::extension::CCControlStateDisabled)
                            ->getCString()));
  // Out of the guide the same bubble sells.
  cell = bubbleOf(1);  // another slot closes ...
  ASSERT_NE(nullptr, cell);
  cell->onImageClick(cell->getImage(0), 0);  // ... and this one opens anew
  ASSERT_NE(nullptr, cell->getSellButton());
  EXPECT_TRUE(cell->getSellButton()->isEnabled());
  view->removeFromParentAndCleanup(true);
}

TEST_F(ZooDialogServer, TheUpgradePageShowsWhatIsOwnedAndWhatIsMissing) {
  TKIsoNewAnimalHouse* view = openUpgradePage();
  ASSERT_NE(nullptr, view);
  // At level 2 (nails and bricks as well) each material is needed three times.
  CCDictionary* update = CCDictionary::create();
  update->setObject(CCString::create("100004,100007"), "2");
  PetManger::shared()->initUpdate(update);
  view->getHouseModel()->houseLevel = 2;
  gamekit::resetPopupManager();
  ASSERT_TRUE(gamekit::pumpUntil([] { return gamekit::currentPopup() == nullptr; }));
  treestest::session()->updatePackageItemCountById(100004, 5);
  treestest::session()->updatePackageItemCountById(100007, 1);
  view->onClick();
  NewAniLayer* dialog = NewAniLayer::shared();
  ASSERT_TRUE(dialog->member("switchBtn")->isVisible());
  dialog->onSwitchBtnClick(nullptr, 0);
  EXPECT_EQ(NewAniLayer::kUpgradePage, dialog->getPageMode());
  EXPECT_EQ("5/3", labelOf(dialog->member("numTxt1")));
  EXPECT_TRUE(dialog->member("checkMarkSp1")->isVisible());
  EXPECT_FALSE(dialog->member("buyLayer1")->isVisible());
  EXPECT_EQ("1/3", labelOf(dialog->member("numTxt2")));
  EXPECT_FALSE(dialog->member("checkMarkSp2")->isVisible());
  EXPECT_TRUE(dialog->member("buyLayer2")->isVisible());
  // Two bricks at 2 cash each.
  EXPECT_EQ("4", labelOf(dialog->member("pointTxt2")));
  EXPECT_EQ("4", labelOf(dialog->member("pointAllTxt")));
  EXPECT_TRUE(dialog->member("buyAllSpr")->isVisible());
  EXPECT_FALSE(dialog->member("img3")->isVisible());
  // The level-up button and its price stand clear of the entries shown
  // below the page (a tap on the button's visible part must reach it).
  auto worldBox = [](engine2d::CCNode* node) {
    const engine2d::CCRect box = node->boundingBox();
    const engine2d::CCPoint a = node->getParent()->convertToWorldSpace(box.origin);
    const engine2d::CCPoint b = node->getParent()->convertToWorldSpace(
        engine2d::CCPoint(box.origin.x + box.size.width, box.origin.y + box.size.height));
    return engine2d::CCRect(a.x, a.y, b.x - a.x, b.y - a.y);
  };
  const engine2d::CCRect levelUp = worldBox(dialog->member("upgradeBtn"));
  const engine2d::CCPoint price =
      dialog->member("buyAllSpr")->getParent()->convertToWorldSpace(
          dialog->member("buyAllSpr")->getPosition());
  for (const char* entry : {"bookBtn", "puzzleBtn", "faqBtn"}) {
    engine2d::CCNode* button = dialog->member(entry);
    if (!button->isVisible()) continue;
    EXPECT_FALSE(levelUp.intersectsRect(worldBox(button))) << entry;
    EXPECT_FALSE(worldBox(button).containsPoint(price)) << entry;
  }
  EXPECT_FALSE(levelUp.containsPoint(price));
  // Every opening starts on the list.
  dialog->onCloseBtnClick(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil([] { return gamekit::currentPopup() == nullptr; }));
  view->onClick();
  EXPECT_EQ(NewAniLayer::kListPage, NewAniLayer::shared()->getPageMode());
  view->removeFromParentAndCleanup(true);
}

// The FAQ entry shows the server's animal FAQ page in place of the list and
// hides it again; the page is built once and a new opening starts on the
// list.
TEST_F(ZooDialogServer, TheFaqEntryTogglesTheServersAnimalFaqPage) {
  TKIsoNewAnimalHouse* view = openUpgradePage();
  ASSERT_NE(nullptr, view);
  NewAniLayer* dialog = NewAniLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  engine2d::CCNode* faq = dialog->member("faqBtn");
  ASSERT_NE(nullptr, faq);
  EXPECT_EQ(text("newAniFaqBtn"),
            static_cast<engine2d::extension::CCControlButton*>(faq)
                ->getTitleForState(engine2d::extension::CCControlStateNormal)
                ->getCString());
  EXPECT_EQ(nullptr, dialog->getWebView());
  dialog->onTipClick(nullptr, 0);
  engine2d::extension::CCWebView* web = dialog->getWebView();
  ASSERT_NE(nullptr, web);
  EXPECT_TRUE(dialog->member("m_tipLayer")->isVisible());
  EXPECT_TRUE(web->isVisible());
  EXPECT_TRUE(faq->isVisible());
  for (const char* hidden : {"m_nomalLayer", "bookBtn", "puzzleBtn"}) {
    EXPECT_FALSE(dialog->member(hidden)->isVisible()) << hidden;
  }
  auto* page = web->getImpl()->getPlatformView();
  EXPECT_EQ(server.url("/latest/public/animalFaq.php?lang=") +
                TillKeep::TKStaticData::shared()->getLanguage(),
            page->getUrl());
  ASSERT_TRUE(gamekit::pumpUntil([page] { return !page->isLoading(); }));
  EXPECT_EQ("Animal house questions", page->getTitle());
  // A second tap: the list again, the same page kept hidden.
  dialog->onTipClick(nullptr, 0);
  EXPECT_EQ(web, dialog->getWebView());
  EXPECT_FALSE(web->isVisible());
  EXPECT_FALSE(dialog->member("m_tipLayer")->isVisible());
  for (const char* shown : {"m_nomalLayer", "bookBtn", "puzzleBtn"}) {
    EXPECT_TRUE(dialog->member(shown)->isVisible()) << shown;
  }
  // Shown, then closed with the page up: the next opening is the list.
  dialog->onTipClick(nullptr, 0);
  dialog->onCloseBtnClick(nullptr, 0);
  EXPECT_FALSE(web->isVisible());
  ASSERT_TRUE(gamekit::pumpUntil([] { return gamekit::currentPopup() == nullptr; }));
  TillKeep::TKPopupManager::shared()->showPopup(dialog->setBuilding(view), true, nullptr, nullptr,
                                                true);
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  EXPECT_FALSE(dialog->member("m_tipLayer")->isVisible());
  EXPECT_TRUE(dialog->member("m_nomalLayer")->isVisible());
}

// -- the animal book ----------------------------------------------------------------------

class AnimalBook : public ZooDialog {
 protected:
  TKAnimalBookLayer* open() {
    TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
    TillKeep::TKPopupManager::shared()->showPopup(book->getPopup(), true, nullptr, nullptr, true);
    return book;
  }
};

TEST_F(AnimalBook, EveryZooAnimalOfAKindByGradeOwnedOnesLit) {
  house(1, {adult(10024, 0)});
  TKAnimalBookLayer* book = open();
  ASSERT_EQ(gamekit::currentPopup(), book);
  std::vector<int> ids;
  for (unsigned int i = 0; i < book->getAnimalList()->count(); ++i) {
    ids.push_back(static_cast<TillKeep::TKAnimalDefault*>(book->getAnimalList()->objectAtIndex(i))->id);
  }
  // The farm's own pig (10012) is livestock, not a zoo animal; the jigsaw's
  // flower pig (10049) ranks with its grade.
  EXPECT_EQ((std::vector<int>{10020, 10040, 10024, 10044, 10028, 10049, 10032, 10036}), ids);
  EXPECT_EQ(3, book->getSpreadCount());
  EXPECT_TRUE(book->isAnimalLit(10024));
  EXPECT_FALSE(book->isAnimalLit(10020));
  EXPECT_FALSE(book->isAnimalLit(99999));
  // Spread 1: the statues on the left, the first two pigs on the right.
  EXPECT_TRUE(book->getLeftPage()->member("m_layer1")->isVisible());
  EXPECT_EQ(10020, book->getRightPage()->getAnimal1()->id);
  EXPECT_EQ(10040, book->getRightPage()->getAnimal2()->id);
}

TEST_F(AnimalBook, SwipesTurnOnePagePerTouchAndWrapAcrossTabs) {
  TKAnimalBookLayer* book = open();
  const float w = 1024;
  // 30 points turn nothing; 31 turn one page, once per touch.
  book->startTouch(engine2d::CCPoint(800, 300));
  book->swipe(800, 770, w);
  EXPECT_EQ(1, book->getCurrentSpread());
  book->swipe(800, 769, w);
  EXPECT_EQ(2, book->getCurrentSpread());
  // Spread 2: pigs 3 and 4 on the left (drawn once the page has turned),
  // pig 5 on the right.
  EXPECT_EQ(10028, book->getRightPage()->getAnimal1()->id);
  book->changePageCallBack(nullptr);
  EXPECT_EQ(10024, book->getLeftPage()->getAnimal1()->id);
  EXPECT_EQ(10044, book->getLeftPage()->getAnimal2()->id);
  book->swipe(800, 600, w);
  EXPECT_EQ(2, book->getCurrentSpread());
  // Back on spread 1 a swipe to the right opens the horse tab at its end.
  gamekit::resetPopupManager();
  ASSERT_TRUE(gamekit::pumpUntil([] { return gamekit::currentPopup() == nullptr; }));
  book = open();
  ASSERT_EQ(0, book->getCurrentTab());
  book->startTouch(engine2d::CCPoint(100, 300));
  book->swipe(100, 200, w);
  EXPECT_EQ(3, book->getCurrentTab());
  EXPECT_EQ(book->getSpreadCount(), book->getCurrentSpread());
  book->changePageCallBack(nullptr);
  // And forward from the horse tab's last spread comes back to the pigs.
  gamekit::resetPopupManager();
  ASSERT_TRUE(gamekit::pumpUntil([] { return gamekit::currentPopup() == nullptr; }));
  book->setCurpage(book->getSpreadCount(), "horse");
  book = open();
  book->startTouch(engine2d::CCPoint(800, 300));
  book->swipe(800, 700, w);
  EXPECT_EQ(0, book->getCurrentTab());
  EXPECT_EQ(1, book->getCurrentSpread());
  book->changePageCallBack(nullptr);
}

TEST_F(AnimalBook, TheHouseDialogsBookEntryLeadsBackToTheHouse) {
  TKIsoNewAnimalHouse* view = house(1, {adult(kPig, 0)});
  view->onClick();
  NewAniLayer::shared()->onBookBtnClick(nullptr, 0);
  TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
  ASSERT_EQ(gamekit::currentPopup(), book);
  EXPECT_TRUE(book->getCanOpenAniDlg());
  book->onBookCloseClick(nullptr, 0);
  EXPECT_TRUE(gamekit::pumpUntil([] { return gamekit::currentPopup() == NewAniLayer::shared(); }));
  EXPECT_FALSE(book->getCanOpenAniDlg());
}

// Every animal of the book, turned to with its page number, is on the
// spread the book opens at (a page number past the tab's spreads opened
// an empty spread).
TEST_F(AnimalBook, EveryAnimalIsOnThePageTheBookTurnsTo) {
  const char* const kinds[] = {"pig", "rabbit", "alpaca", "horse"};
  int seen = 0;
  const auto* rows = TillKeep::TKDatabaseDefault::shared()->rowsOfGroup(
      TillKeep::TKAnimalDefault::kGroupName);
  ASSERT_NE(nullptr, rows);
  for (int tab = 0; tab < 4; ++tab) {
    for (auto* base : *rows) {
      auto* row = dynamic_cast<TillKeep::TKAnimalDefault*>(base);
      if (row == nullptr || row->breed != kinds[tab] || row->picPageNum == 0 || row->mate_level <= 0) {
        continue;
      }
      ++seen;
      TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
      ASSERT_TRUE(book->flipToNeedPage(std::to_string(row->id))) << row->id;
      open();
      ASSERT_EQ(gamekit::currentPopup(), book);
      EXPECT_EQ(tab, book->getCurrentTab()) << row->id;
      EXPECT_LE(book->getCurrentSpread(), book->getSpreadCount()) << row->id;
      std::vector<int> shown;
      for (TillKeep::TKAnimalBookCell2* page : {book->getLeftPage(), book->getRightPage()}) {
        if (page == book->getLeftPage() && book->getCurrentSpread() == 1) continue;  // statues
        if (!page->getDisplyObject()->isVisible()) continue;
        for (auto* animal : {page->getAnimal1(), page->getAnimal2()}) {
          if (animal != nullptr) shown.push_back(animal->id);
        }
      }
      EXPECT_NE(std::find(shown.begin(), shown.end(), row->id), shown.end())
          << row->id << " page " << row->picPageNum;
      book->onBookCloseClick(nullptr, 0);
      ASSERT_TRUE(gamekit::pumpUntil([] { return gamekit::currentPopup() == nullptr; }));
    }
  }
  EXPECT_GE(seen, 29);
}

TEST_F(AnimalBook, ANewAnimalOpensItsPage) {
  TKAnimalBookLayer* book = TKAnimalBookLayer::shared();
  EXPECT_FALSE(book->flipToNeedPage("99999"));
  ASSERT_TRUE(book->flipToNeedPage("10032"));
  open();
  EXPECT_EQ(0, book->getCurrentTab());
  EXPECT_EQ(TillKeep::TKModelRows::animal(10032)->picPageNum, book->getCurrentSpread());
  EXPECT_EQ("10032", book->getNewAnimalid());
  book->onBookCloseClick(nullptr, 0);
  EXPECT_EQ("", book->getNewAnimalid());
}

}  // namespace
