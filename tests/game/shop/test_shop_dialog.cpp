// The shop dialog against the local game server and the game's own
// configuration: its tab lists, the unlock reminder, what a cell shows, the
// take (lift, tap, locked, limits, animal houses), the package offers and
// their flown rewards, the special tree the server draws, animals dragged
// into their pasture, the shop shown again after unused pictures were
// dropped, and purchases by touch from the cell to the farm. The shop is
// drawn into a picture for a look (test output folder).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPasture.h"
#include "Model/TKPlayer.h"
#include "../move/MoveTestEnv.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDBBaseDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetController.h"
#include "Util/ShopUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Shop/ShopItem.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/Ticket/TKTicketLayer.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "gamekit/PopupKit.h"
#include "gamekit/WarnProbe.h"
#include "testkit/Pixels.h"

using TillKeep::ShopItem;
using TillKeep::ShopUI;
using TillKeep::TKDBBaseDefault;

namespace movetest {
namespace {

const int kFence = 290001;
const int kGnome = 290005;      // level 5
const int kRoseArch = 290009;   // offer tab, 8 cash: not a package offer
const int kWheatPack = 615001;  // 6 cash: 20 wheat and 500 coins
const int kAxePack = 615002;    // 8 cash: 5 axes
const int kBakery = 230012;     // workshop, 150 coins
const int kChicken = 10002;     // needs the chicken coop 250002
const int kWheat = 100003;      // 1 coin
const int kRetired = 230072;    // a decoration the shop does not sell
const int kCow = 10001;         // 600 coins; 800 from level 10 with three owned
const int kCowPasture = 250001;
const int kChickenCoop = 250002;

std::string text(const char* key) {
  return TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
}

TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
TillKeep::TKGameSession* session() { return TillKeep::TKGameObjectManager::shared()->getSession(); }

std::vector<int> ids(const std::vector<TKDBBaseDefault*>& rows) {
  std::vector<int> out;
  for (TKDBBaseDefault* row : rows) out.push_back(row->id);
  return out;
}

int indexOf(const std::vector<TKDBBaseDefault*>& rows, int id) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->id == id) return static_cast<int>(i);
  }
  return -1;
}

class ShopDialog : public ServerMoveTest {
 protected:
  void SetUp() override {
    ServerMoveTest::SetUp();
    ASSERT_TRUE(login("dev:shop-dialog"));
    shop = ShopUI::shared();
    shop->scrollToItem(0, 0, false);
    shop->setItemTwink(false);
    TillKeep::TKStaticData::shared()->setString("unlockReminder", "");
    TillKeep::TKGlobalData::shared()->isBuyingFromShop = false;
    gamekit::resetWarnLayer();
  }
  void TearDown() override {
    gamekit::resetPopupManager();
    frames(60);
    TillKeep::TKGlobalData::shared()->isBuyingFromShop = false;
    TillKeep::TKGlobalData::shared()->isTouchInShop = false;
    TillKeep::UIUtil::setCursorDragging(false);
    stage->setIsBuy(false);
    TillKeep::TKGameController::shared()->setMagicFruitId(0);
    ServerMoveTest::TearDown();
  }
  // Shows the shop on `tab` (as the HUD's button does) and lets it settle.
  void open(int tab, int itemId = 0) {
    shop->scrollToItem(tab, itemId, false);
    TillKeep::TKPopupManager::shared()->showPopup(shop, false, nullptr, nullptr, true);
    frames(20);
  }
  // The cell the list draws for `index` of the selected tab.
  ShopItem* cellAt(int index) {
    auto* table = shop->getListView()->getTableView();
    auto* cell = dynamic_cast<ShopItem*>(table->cellAtIndex(static_cast<unsigned int>(index)));
    if (cell == nullptr) {
      cell = ShopItem::create();
      cell->drawCell(index);
    }
    return cell;
  }
  std::string labelOf(ShopItem* cell, const char* member) {
    auto* label = dynamic_cast<engine2d::CCLabelTTF*>(cell->member(member));
    return label != nullptr ? label->getString() : "<none>";
  }
  bool shown(ShopItem* cell, const char* member) {
    engine2d::CCNode* node = cell->member(member);
    return node != nullptr && node->isVisible();
  }
  bool settled() {
    return gamekit::pumpUntil([] {
      return TillKeep::TKGameController::shared()->getBuyingEntityArr()->count() == 0 &&
             TillKeep::TKNetController::shared()->requestQueueIsEmpty();
    });
  }
  ShopUI* shop = nullptr;
};

TEST_F(ShopDialog, TabListsFollowTheConfigurationOffersAndStoredDecorations) {
  player()->recoverDecoration(kRetired, 91);
  shop->refreshItemData();
  // Decorations of the shop (in_store 5), in the catalogue's order: by level.
  const std::vector<int> decorations = ids(shop->getTabList(5));
  ASSERT_FALSE(decorations.empty());
  EXPECT_EQ(decorations.front(), kRetired);  // stored, not sold: first
  EXPECT_NE(std::find(decorations.begin(), decorations.end(), kFence), decorations.end());
  for (std::size_t i = 2; i < shop->getTabList(5).size(); ++i) {
    EXPECT_LE(shop->getTabList(5)[i - 1]->unlock_level, shop->getTabList(5)[i]->unlock_level);
  }
  // The offer tab lists only the session's package offers.
  // By level, then the higher id first: the axes' offer leads.
  EXPECT_EQ(ids(shop->getTabList(6)), (std::vector<int>{kAxePack, kWheatPack}));
  for (int tab = 0; tab < ShopUI::kTabs; ++tab) {
    EXPECT_EQ(indexOf(shop->getTabList(tab), kRoseArch), -1) << tab;
  }
  EXPECT_NE(indexOf(shop->getTabList(2), kBakery), -1);
  EXPECT_NE(indexOf(shop->getTabList(0), kWheat), -1);
  // Goods are listed only with a price: the mine's ores are not sold.
  for (int tab = 0; tab < 6; ++tab) {
    for (TKDBBaseDefault* row : shop->getTabList(tab)) {
      TillKeep::TKItemDefault* good = TillKeep::TKModelRows::item(row->id);
      if (good == nullptr) continue;
      EXPECT_GE(std::max(good->coin_cost, good->cash_cost), 1) << row->id << " on tab " << tab;
    }
  }
  EXPECT_EQ(indexOf(shop->getTabList(0), 390012), -1);  // iron ore
  player()->displayDecoration(kRetired);
  shop->refreshItemData();
  EXPECT_EQ(indexOf(shop->getTabList(5), kRetired), -1);
}

TEST_F(ShopDialog, TheTicketButtonShowsFromLevelFourteenAndOpensTheStall) {
  player()->level = 13;
  open(0);
  ASSERT_NE(shop->getTicketBtn(), nullptr);
  EXPECT_FALSE(shop->getTicketBtn()->isVisible());
  gamekit::resetPopupManager();
  frames(30);
  player()->level = 14;
  open(0);
  EXPECT_TRUE(shop->getTicketBtn()->isVisible());
  EXPECT_EQ(shop->getTicketBtn()->getPreferredSize().width, 64);  // the red ticket's size
  // It stands clear of the panel that holds the cells.
  ASSERT_NE(shop->getShopBg(), nullptr);
  EXPECT_FALSE(shop->getTicketBtn()->boundingBox().intersectsRect(shop->getShopBg()->boundingBox()));
  shop->onTicketBtn(nullptr, 0);
  frames(20);
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKTicketLayer::shared());
}

TEST_F(ShopDialog, TheFirstUnlockedObjectOfATabIsPointedAtOncePerLevel) {
  // Two objects the level unlocked in the decorations' tab.
  engine2d::CCArray* unlocked = session()->getUnlockItemsInshop();
  ASSERT_NE(unlocked, nullptr);
  unlocked->removeAllObjects();
  unlocked->addObject(TillKeep::TKDatabaseDefault::shared()->objectForKey(kFence));
  unlocked->addObject(TillKeep::TKDatabaseDefault::shared()->objectForKey(kGnome));
  open(5);
  EXPECT_EQ(shop->getcurrentItemId(), kFence);
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getString("unlockReminder"), ",290001");
  EXPECT_TRUE(shop->getTabBadge(5)->isVisible());
  EXPECT_EQ(std::string(shop->getTabBadgeNumber(5)->getString()), "2");
  EXPECT_FALSE(shop->getTabBadge(0)->isVisible());
  // Another tab and back: nothing is pointed at any more.
  shop->selectTab(0);
  shop->selectTab(5);
  EXPECT_EQ(shop->getcurrentItemId(), 0);
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getString("unlockReminder"), ",290001");
  // Pressing the selected tab again reloads nothing.
  const int refreshes = shop->getRefreshCount();
  shop->selectTab(5);
  EXPECT_EQ(shop->getRefreshCount(), refreshes);
}

// The new-player guide teaches the tutorial's chicken coop (listed with
// the animals, tab 1) with a script that names tab 0: the shop, opened on
// the seeds as the HUD opens it, shows the coop's tab and blinks its cell;
// the player's own tab change is kept, and back on the coop's tab the cell
// blinks again. Without the guide the same state points at nothing.
TEST_F(ShopDialog, TheGuidesObjectOpensOnItsOwnTabAndBlinks) {
  const int kTutorialCoop = 220007;
  struct Restore {
    int guide = session()->useGuide1;
    ~Restore() {
      session()->useGuide1 = guide;
      TillKeep::TKTAConfig::shared()->setAction("ShopUI,-1");
    }
  } restore;
  auto blinks = [&](int id) {
    const int at = indexOf(shop->getCurListEx(), id);
    EXPECT_GE(at, 0) << id << " not in tab " << shop->getTabIndex();
    if (at < 0) return false;
    engine2d::CCNode* picture = cellAt(at)->member("testImg");
    return picture != nullptr && picture->numberOfRunningActions() > 0;
  };
  player()->level = std::max(player()->level, 2);
  TillKeep::TKTAConfig::shared()->setAction("ShopUI,220007,0");

  session()->useGuide1 = 0;
  open(0);
  EXPECT_EQ(shop->getTabIndex(), 0) << "no guide, no pointing";
  EXPECT_EQ(shop->getcurrentItemId(), 0);
  gamekit::resetPopupManager();
  frames(20);

  session()->useGuide1 = 1;
  open(0);
  ASSERT_EQ(shop->getTabIndex(), 1);
  EXPECT_EQ(shop->getcurrentItemId(), kTutorialCoop);
  EXPECT_TRUE(blinks(kTutorialCoop));
  const auto& animals = shop->getCurListEx();
  const int other = animals.front()->id != kTutorialCoop ? animals.front()->id : animals.back()->id;
  ASSERT_NE(other, kTutorialCoop);
  EXPECT_FALSE(blinks(other));
  // The player looks at the seeds: the shop stays there.
  shop->selectTab(0);
  EXPECT_EQ(shop->getTabIndex(), 0);
  EXPECT_EQ(shop->getcurrentItemId(), 0);
  shop->selectTab(1);
  EXPECT_EQ(shop->getcurrentItemId(), kTutorialCoop);
  EXPECT_TRUE(blinks(kTutorialCoop));
}

TEST_F(ShopDialog, CellsShowPriceLockCountsAndOffers) {
  EXPECT_EQ(ShopItem::discountText(60, 100), "60%");
  EXPECT_EQ(ShopItem::discountText(100, 100), "0%");
  EXPECT_EQ(ShopItem::discountText(6, 10), "60%");
  open(2);
  const auto& workshops = shop->getCurListEx();
  // The bakery: unlocked, 150 coins, none owned of 1.
  ShopItem* bakery = cellAt(indexOf(workshops, kBakery));
  EXPECT_EQ(bakery->getItemId(), kBakery);
  EXPECT_EQ(bakery->getPictureName(), "230012.png");
  EXPECT_EQ(labelOf(bakery, "priceText"), "150");
  EXPECT_TRUE(shown(bakery, "coinImg"));
  EXPECT_EQ(labelOf(bakery, "num"), "0/" + std::to_string(bakery->getLimit()));
  EXPECT_FALSE(shown(bakery, "m_shopItemDisBgLayer"));
  // A workshop above the player's level: locked, with its level.
  int lockedIndex = -1;
  for (std::size_t i = 0; i < workshops.size(); ++i) {
    if (workshops[i]->unlock_level > player()->level && workshops[i]->unlock_charmLevel < 1) {
      lockedIndex = static_cast<int>(i);
      break;
    }
  }
  ASSERT_GE(lockedIndex, 0);
  ShopItem* locked = cellAt(lockedIndex);
  EXPECT_TRUE(shown(locked, "m_shopItemDisBgLayer"));
  EXPECT_FALSE(shown(locked, "priceText"));
  EXPECT_EQ(labelOf(locked, "m_unlockInfoLb"),
            text("requiresLevel") + " " + std::to_string(workshops[lockedIndex]->unlock_level));
  // The package offer: 6 of 10 cash, 20 wheat and 500 coins.
  shop->selectTab(6);
  frames(5);
  ShopItem* pack = cellAt(1);
  EXPECT_EQ(pack->getItemId(), kWheatPack);
  EXPECT_EQ(pack->getPictureName(), "615001.png");
  EXPECT_TRUE(shown(pack, "m_discountTipSp"));
  EXPECT_EQ(labelOf(pack, "saleText"), "10");
  EXPECT_EQ(labelOf(pack, "disCountText"), "6");
  EXPECT_EQ(labelOf(pack, "nameText"), text("wheat") + " X20");
  const std::string shot = testkit::dumpFramebuffer("shop-offers");
  EXPECT_FALSE(shot.empty());
}

// A cell locked by charm names the charm its level needs (not a player
// level); an animal kept one of a kind counts only those owned.
TEST_F(ShopDialog, ACharmLockAndTheOwnedCount) {
  TillKeep::TKBuildingDefault* fence = TillKeep::TKModelRows::building(kFence);
  ASSERT_NE(fence, nullptr);
  const int savedCharm = fence->unlock_charmLevel;
  const int savedBaseCharm = static_cast<TKDBBaseDefault*>(fence)->unlock_charmLevel;
  fence->unlock_charmLevel = 3;
  static_cast<TKDBBaseDefault*>(fence)->unlock_charmLevel = 3;
  player()->charm = 0;
  open(5);
  ShopItem* locked = cellAt(indexOf(shop->getCurListEx(), kFence));
  fence->unlock_charmLevel = savedCharm;
  static_cast<TKDBBaseDefault*>(fence)->unlock_charmLevel = savedBaseCharm;
  const std::vector<TillKeep::TKLevelDefault*> levels = TillKeep::TKModelRows::levelRows();
  ASSERT_GE(levels.size(), 3u);
  const std::string charm = std::to_string(TillKeep::TKModelRows::charmValueOf(levels[2]));
  EXPECT_TRUE(shown(locked, "m_shopItemDisBgLayer"));
  EXPECT_EQ(labelOf(locked, "m_unlockInfoLb"),
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("Store_levelOpen",
                                                                     charm.c_str()));
  gamekit::resetPopupManager();
  frames(30);

  TillKeep::TKAnimalDefault* cow = TillKeep::TKModelRows::animal(kCow);
  ASSERT_NE(cow, nullptr);
  const int savedSingle = cow->singleOwnNum;
  player()->level = 20;
  open(1);
  const int cowAt = indexOf(shop->getCurListEx(), kCow);
  ASSERT_GE(cowAt, 0);
  ShopItem* counted = cellAt(cowAt);
  const std::string both = labelOf(counted, "num");
  EXPECT_NE(both.find('/'), std::string::npos) << both;
  cow->singleOwnNum = 1;
  counted->drawCell(cowAt);
  cow->singleOwnNum = savedSingle;
  EXPECT_EQ(labelOf(counted, "num"), std::to_string(player()->getBuyableItemCount(kCow)));
}

TEST_F(ShopDialog, TakingChecksUnlockLimitAndTheAnimalsHouse) {
  open(5);
  const auto& decorations = shop->getCurListEx();
  // A locked decoration: not taken, the shop closes.
  ShopItem* gnome = cellAt(indexOf(decorations, kGnome));
  EXPECT_EQ(gnome->checkCanBuy(kGnome), 0);
  EXPECT_TRUE(shop->isClosed());
  gamekit::resetPopupManager();
  frames(30);
  // An animal whose house the farm lacks: the house is given instead.
  open(1);
  ShopItem* any = cellAt(0);
  player()->level = 6;
  EXPECT_EQ(any->checkCanBuy(kChicken), 1);
  EXPECT_EQ(any->getChosenId(), 250002);
  // The new-player guide's coop (220007) houses chickens too: with it the
  // chicken itself is taken.
  {
    TillKeep::TKEntity* coop = player()->createTKEntityByItemId(220007);
    ASSERT_NE(coop, nullptr);
    player()->addBuilding(coop);
    ShopItem* second = cellAt(1);
    ASSERT_NE(second->getChosenId(), 250002);
    EXPECT_EQ(second->checkCanBuy(kChicken), 1);
    EXPECT_NE(second->getChosenId(), 250002) << "the house is given instead of the chicken";
    // A pasture of another animal is no house for chickens.
    player()->entityList->removeObject(coop);
    TillKeep::TKEntity* cows = player()->createTKEntityByItemId(250001);
    ASSERT_NE(cows, nullptr);
    player()->addBuilding(cows);
    EXPECT_EQ(second->checkCanBuy(kChicken), 1);
    EXPECT_EQ(second->getChosenId(), 250002);
    player()->entityList->removeObject(cows);
  }
  // At the limit: fruit and decorations may be taken, a workshop not.
  const int limit = player()->getShopItemLimitById(kBakery);
  for (int i = 0; i < limit; ++i) {
    TillKeep::TKEntity* model = player()->createTKEntityByItemId(kBakery);
    ASSERT_NE(model, nullptr);
    player()->addBuilding(model);
  }
  any->drawCell(0);
  EXPECT_EQ(any->checkCanBuy(kBakery), 0);
  EXPECT_EQ(any->checkCanBuy(kFence), 1);
}

TEST_F(ShopDialog, ALiftPlacesTheObjectATapTakesOnlyGoods) {
  open(5);
  const int fenceAt = indexOf(shop->getCurListEx(), kFence);
  ShopItem* fence = cellAt(fenceAt);
  // A lift: the object waits under the finger, the shop closes.
  fence->takeAt(fenceAt);
  EXPECT_TRUE(shop->isClosed());
  EXPECT_TRUE(TillKeep::TKGlobalData::shared()->isBuyingFromShop);
  engine2d::CCNode* dragged = TillKeep::UIUtil::getContainerByTag(1500)->getChildByTag(1501);
  ASSERT_NE(dragged, nullptr);
  auto* entity = dynamic_cast<TillKeep::TKIsoEntity*>(dragged);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->getModel()->itemId, kFence);
  dragged->removeFromParentAndCleanup(true);
  stage->setIsBuy(false);
  gamekit::resetPopupManager();
  frames(30);
  TillKeep::TKGlobalData::shared()->isBuyingFromShop = false;

  // Goods go into the package at the server's price.
  open(0);
  const int wheatAt = indexOf(shop->getCurListEx(), kWheat);
  const int wheat = session()->getItemCountInPackageById(kWheat);
  const int coins = player()->coin;
  cellAt(wheatAt)->takeAt(wheatAt);
  EXPECT_EQ(session()->getItemCountInPackageById(kWheat), wheat + 1);
  EXPECT_EQ(player()->coin, coins - 1);
  ASSERT_TRUE(settled());
  const auto buys = sent("BuyItemCommand");
  ASSERT_EQ(buys.size(), 1u);
  EXPECT_EQ(buys[0], (Params{{"itemId", "100003"}, {"itemAccount", "1"}}));
  EXPECT_EQ(serverLogin("coin"), std::to_string(coins - 1));
}

TEST_F(ShopDialog, PackageOffersAreBoughtOnceAtTheServersPriceARefusalIsUndone) {
  open(6);
  const int cash = player()->points;
  const int coins = player()->coin;
  const int wheat = session()->getItemCountInPackageById(kWheat);
  EXPECT_EQ(ShopItem::calBuyNum(), 1);
  cellAt(1)->takeAt(1);
  EXPECT_TRUE(ShopItem::isBuyAlready(kWheatPack));
  EXPECT_EQ(player()->points, cash - 6);
  EXPECT_EQ(player()->coin, coins + 500);
  EXPECT_EQ(session()->getItemCountInPackageById(kWheat), wheat + 20);
  ASSERT_TRUE(settled());
  const auto buys = sent("other/ActivityBase");
  ASSERT_EQ(buys.size(), 1u);
  EXPECT_EQ(buys[0], (Params{{"activitykey", "PackageBuyActivity"},
                             {"action", "buyPackage"},
                             {"shopBuyNum", "1"},
                             {"activityParams", "{\"packid\":\"615001\"}"}}));
  EXPECT_EQ(serverLogin("points"), std::to_string(cash - 6));
  EXPECT_EQ(serverLogin("coin"), std::to_string(coins + 500));
  EXPECT_EQ(ShopItem::calBuyNum(), 2);

  // The second offer, refused: the server's cash is gone meanwhile.
  gamekit::resetPopupManager();
  frames(30);
  setServerLogin("points", "0");
  open(6);
  const int axes = session()->getItemCountInPackageById(100010);
  cellAt(0)->takeAt(0);
  EXPECT_EQ(player()->points, cash - 6 - 8);
  ASSERT_TRUE(settled());
  gamekit::resetPopupManager();
  EXPECT_EQ(player()->points, cash - 6);
  EXPECT_EQ(session()->getItemCountInPackageById(100010), axes);
  EXPECT_FALSE(ShopItem::isBuyAlready(kAxePack));
}

TEST_F(ShopDialog, TheShopShowsAgainAfterAFarmLoadDroppedThePicturesNothingShowed) {
  open(5);
  frames(60);  // the cells' entry animation ends
  engine2d::CCNode* layout = shop->getDisplyObject();
  const std::vector<uint8_t> before = testkit::readPixels(0, 0, width, height);
  shop->hide();
  frames(30);  // it slides away and closes, keeping its layout
  ASSERT_EQ(layout->getParent(), nullptr);
  // A farm load drops the pictures and frames nothing on the screen uses.
  TillKeep::TKTextureController::shared()->removeUnusedTextureCache();
  frames(2);
  open(5);
  ASSERT_EQ(shop->getDisplyObject(), layout);  // the same layout, shown again
  frames(60);
  const std::vector<uint8_t> after = testkit::readPixels(0, 0, width, height);
  ASSERT_EQ(after.size(), before.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    differing += std::abs(static_cast<int>(after[i]) - static_cast<int>(before[i])) > 8 ? 1 : 0;
  }
  EXPECT_LT(differing, after.size() / 200) << testkit::dumpFramebuffer("shop-shown-again");
}

TEST_F(ShopDialog, FlownPackageIconsGoWhenTheyLand) {
  engine2d::CCNode* loot = TillKeep::UIUtil::getContainerByTag(2500);
  ASSERT_NE(loot, nullptr);
  const unsigned int before = loot->getChildrenCount();
  open(6);
  cellAt(1)->takeAt(1);  // 20 wheat and 500 coins fly to the HUD
  EXPECT_EQ(loot->getChildrenCount(), before + 2);
  frames(180);
  EXPECT_EQ(loot->getChildrenCount(), before);
  ASSERT_TRUE(settled());
}

TEST_F(ShopDialog, ALiftedObjectDroppedOnTheFarmIsBoughtAndTheShopTakesTouchesAgain) {
  open(5);
  const int fenceAt = indexOf(shop->getCurListEx(), kFence);
  cellAt(fenceAt)->takeAt(fenceAt);
  ASSERT_TRUE(TillKeep::TKGlobalData::shared()->isBuyingFromShop);
  frames(30);  // the shop slides away
  const int coins = player()->coin;
  const engine2d::CCPoint target = windowPointOfCell(5, 5);
  touchDown(target.x, target.y);
  touchMove(target.x + 2, target.y);
  touchMove(target.x, target.y);
  touchUp(target.x, target.y);
  frames(2);
  EXPECT_EQ(player()->coin, coins - 20);
  // The drag is over: a touch on the shop is the shop's again.
  EXPECT_FALSE(TillKeep::TKGlobalData::shared()->isBuyingFromShop);
  ASSERT_TRUE(settled());
  const auto buys = sent("building/Buy");
  ASSERT_EQ(buys.size(), 1u) << commandLog();
  EXPECT_EQ(buys[0][0], (std::pair<std::string, std::string>("itemid", "290001")));
  EXPECT_EQ(serverLogin("coin"), std::to_string(coins - 20));
}

TEST_F(ShopDialog, ScrollingTheListFromALockedCellKeepsTheShopOpen) {
  open(2);
  const auto& workshops = shop->getCurListEx();
  int lockedIndex = -1;
  for (std::size_t i = 0; i < workshops.size() && i < 4; ++i) {
    if (workshops[i]->unlock_level > player()->level) lockedIndex = static_cast<int>(i);
  }
  ASSERT_GE(lockedIndex, 0);
  ShopItem* locked = cellAt(lockedIndex);
  const engine2d::CCPoint middle =
      locked->convertToWorldSpace(engine2d::CCPoint(ShopUI::kCellWidth / 2.0f, 140));
  const float y = static_cast<float>(height) - middle.y;
  touchDown(middle.x, y);
  for (int step = 1; step <= 5; ++step) {
    touchMove(middle.x - step * 30.0f, y);
    frames(1);
  }
  touchUp(middle.x - 150.0f, y);
  frames(30);
  EXPECT_FALSE(shop->isClosed());
  EXPECT_TRUE(ShopUI::getIsShopShow());
}

TEST_F(ShopDialog, ShownAgainBelowScaleOneThePanelIsCentredAcrossTheWindow) {
  // A 1136 x 640 window draws the 1024 x 768 panel at 5/6: shown again after
  // a purchase (not slid in by the HUD), the preloaded panel stood off the
  // middle, and hiding slid it to the window's left.
  const float before = TillKeep::TKPopup::getPopupScale();
  const float scale = 640.0f / 768.0f;
  TillKeep::TKPopup::setPopupScale(scale);
  open(5);
  engine2d::CCNode* bg = shop->getShopBg();
  ASSERT_NE(bg, nullptr);
  const engine2d::CCSize size = bg->getContentSize();
  const engine2d::CCPoint left = bg->convertToWorldSpace(engine2d::CCPoint(0, 0));
  const engine2d::CCPoint right = bg->convertToWorldSpace(engine2d::CCPoint(size.width, 0));
  EXPECT_NEAR((left.x + right.x) / 2, width / 2.0f, 1.0f);
  EXPECT_NEAR(right.x - left.x, size.width * scale, 1.0f);
  EXPECT_NEAR(left.y, 7 * scale, 1.0f);  // the panel's foot stays at the window's bottom
  const engine2d::CCPoint rest = ShopUI::restingPoint(
      engine2d::CCSize(static_cast<float>(width), static_cast<float>(height)), scale);
  shop->hide();
  frames(5);  // sliding down: straight down
  EXPECT_NEAR(shop->getDisplyObject()->getPositionX(), rest.x, 0.5f);
  TillKeep::TKPopup::setPopupScale(before);
}

TEST_F(ShopDialog, TheCellsDragButtonStaysSeeThroughInTheList) {
  // The list's reset of interrupted fade-ins made the cell-wide drag button
  // opaque: its background covered the cell and turned it grey while pressed.
  open(5);
  auto* table = shop->getListView()->getTableView();
  int seen = 0;
  for (unsigned int i = 0; i < 4; ++i) {
    auto* cell = dynamic_cast<ShopItem*>(table->cellAtIndex(i));
    if (cell == nullptr) continue;
    auto* button = dynamic_cast<engine2d::extension::CCControlButton*>(cell->member("m_clickBtn"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getOpacity(), 0) << i;
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

TEST_F(ShopDialog, ASeedDraggedUpOutOfItsCellIsBoughtOncePerTouch) {
  // The cell's button reports each move of the drag; goods stay in the shop,
  // so every move after the lift bought one more seed.
  const int wheat = session()->getItemCountInPackageById(kWheat);
  const int coins = player()->coin;
  for (int touch = 1; touch <= 2; ++touch) {
    // The touch ends over the farm, which puts the shop away: it is opened
    // again for the next one.
    open(0);
    const int wheatAt = indexOf(shop->getCurListEx(), kWheat);
    ASSERT_GE(wheatAt, 0);
    shop->getListView()->scrollToTargetPositon(wheatAt, false, 0);
    frames(5);
    const engine2d::CCPoint middle = cellAt(wheatAt)->convertToWorldSpace(
        engine2d::CCPoint(ShopUI::kCellWidth / 2.0f, 140));
    const float x = middle.x;
    const float y = static_cast<float>(height) - middle.y;  // window pixels, y down
    touchDown(x, y);
    frames(2);
    for (int step = 1; step <= 8; ++step) {
      touchMove(x, y - step * 30.0f);
      frames(1);
    }
    touchUp(x, y - 240.0f);
    frames(2);
    EXPECT_EQ(session()->getItemCountInPackageById(kWheat), wheat + touch) << touch;
    EXPECT_EQ(player()->coin, coins - touch) << touch;
  }
  ASSERT_TRUE(settled());
  EXPECT_EQ(sent("BuyItemCommand").size(), 2u) << commandLog();
  EXPECT_EQ(serverLogin("coin"), std::to_string(coins - 2));
}

TEST_F(ShopDialog, ADecorationDraggedFromItsCellToTheFarmIsBought) {
  open(5);
  const int fenceAt = indexOf(shop->getCurListEx(), kFence);
  shop->getListView()->scrollToTargetPositon(fenceAt, false, 0);
  frames(5);
  const std::string shopShot = testkit::dumpFramebuffer("shop-decorations");
  EXPECT_FALSE(shopShot.empty());
  ShopItem* cell = cellAt(fenceAt);
  const engine2d::CCPoint middle =
      cell->convertToWorldSpace(engine2d::CCPoint(ShopUI::kCellWidth / 2.0f, 140));
  const float x = middle.x;
  const float y = static_cast<float>(height) - middle.y;  // window pixels, y down
  const int coins = player()->coin;
  touchDown(x, y);
  frames(2);
  for (int step = 1; step <= 6; ++step) {
    touchMove(x, y - step * 40.0f);
    frames(2);
  }
  ASSERT_TRUE(TillKeep::TKGlobalData::shared()->isBuyingFromShop);
  frames(30);  // the shop slides away
  const engine2d::CCPoint target = windowPointOfCell(5, 5);
  for (int step = 1; step <= 4; ++step) {
    touchMove(x + (target.x - x) * step / 4, (y - 240) + (target.y - (y - 240)) * step / 4);
    frames(2);
  }
  touchUp(target.x, target.y);
  frames(2);
  EXPECT_EQ(player()->coin, coins - 20);
  ASSERT_TRUE(settled());
  const auto buys = sent("building/Buy");
  ASSERT_EQ(buys.size(), 1u) << commandLog();
  EXPECT_EQ(buys[0][0], (std::pair<std::string, std::string>("itemid", "290001")));
  EXPECT_EQ(serverLogin("coin"), std::to_string(coins - 20));
  const std::string farmShot = testkit::dumpFramebuffer("shop-fence-placed");
  EXPECT_FALSE(farmShot.empty());
}

TEST_F(ShopDialog, ACellDraggedOutOfTheShopIsAtRestWhenTheShopShowsAgain) {
  // The shop goes off the screen while the drag's touch is still down, so the
  // touch never ends on the cell's button: it stayed pressed, grey and shrunk.
  open(5);
  const int fenceAt = indexOf(shop->getCurListEx(), kFence);
  shop->getListView()->scrollToTargetPositon(fenceAt, false, 0);
  frames(5);
  auto* button = dynamic_cast<engine2d::extension::CCControlButton*>(
      cellAt(fenceAt)->member("m_clickBtn"));
  ASSERT_NE(button, nullptr);
  const float restScale = button->getScale();
  const engine2d::CCPoint middle =
      cellAt(fenceAt)->convertToWorldSpace(engine2d::CCPoint(ShopUI::kCellWidth / 2.0f, 140));
  const float x = middle.x;
  const float y = static_cast<float>(height) - middle.y;  // window pixels, y down
  touchDown(x, y);
  frames(2);
  ASSERT_TRUE(button->isHighlighted());
  for (int step = 1; step <= 6; ++step) {
    touchMove(x, y - step * 40.0f);
    frames(2);
  }
  ASSERT_TRUE(TillKeep::TKGlobalData::shared()->isBuyingFromShop);
  frames(30);  // the shop slides away with the touch still down
  const engine2d::CCPoint target = windowPointOfCell(5, 5);
  touchMove(target.x, target.y);
  frames(2);
  touchUp(target.x, target.y);
  ASSERT_TRUE(settled());

  open(5);
  shop->getListView()->scrollToTargetPositon(fenceAt, false, 0);
  frames(40);
  button = dynamic_cast<engine2d::extension::CCControlButton*>(
      cellAt(fenceAt)->member("m_clickBtn"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_FALSE(button->isPushed());
  EXPECT_FLOAT_EQ(button->getScale(), restScale);
  EXPECT_EQ(button->getState(), engine2d::extension::CCControlStateNormal);
}

TEST_F(ShopDialog, TheServerDrawsTheSpecialTreeTheShopShowedAPreviewOf) {
  setServerLogin("level", "8");
  setServerLogin("points", "25");
  player()->level = 8;
  player()->points = 25;
  // The screen's weights favour the second tree; the server's farm has
  // none, so it gives the first.
  engine2d::CCDictionary* weights = engine2d::CCDictionary::create();
  weights->setObject(engine2d::CCString::create("0"), "0");
  weights->setObject(engine2d::CCString::create("100"), "1");
  session()->settreeRate(weights);
  std::srand(7);
  open(0);
  const int at = indexOf(shop->getCurListEx(), 210011);
  ASSERT_GE(at, 0);
  cellAt(at)->takeAt(at);
  auto* tree = dynamic_cast<TillKeep::TKIsoEntity*>(
      TillKeep::UIUtil::getContainerByTag(1500)->getChildByTag(1501));
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->getModel()->itemId, 210009);
  frames(30);
  const engine2d::CCPoint target = windowPointOfCell(5, 5);
  touchDown(target.x, target.y);
  touchMove(target.x + 2, target.y);
  touchMove(target.x, target.y);
  touchUp(target.x, target.y);
  frames(2);
  EXPECT_EQ(player()->points, 5);  // the offer's price
  ASSERT_TRUE(settled());
  const auto buys = sent("building/Buy");
  ASSERT_EQ(buys.size(), 1u) << commandLog();
  EXPECT_EQ(buys[0][0], (std::pair<std::string, std::string>("magicFruitId", "210011")));
  EXPECT_EQ(buys[0][1], (std::pair<std::string, std::string>("itemid", "210009")));
  EXPECT_EQ(tree->getModel()->itemId, 210008);
  EXPECT_EQ(tree->getModel()->buildingRow, TillKeep::TKModelRows::building(210008));
  EXPECT_EQ(serverEntry(tree->getModel()->dataId, "itemid"), "210008");
  EXPECT_EQ(serverLogin("points"), "5");
  session()->settreeRate(nullptr);
}

// -- animals: dragged from the shop into their pasture ------------------------------

class ShopAnimals : public ShopDialog {
 protected:
  // A pasture of `itemId` with `feedInfo` on the server's farm around the
  // cells the drops use ((5, 5) lies inside it), and its view on the stage.
  TillKeep::TKIsoPasture* pasture(int itemId, const std::string& feedInfo) {
    const int id = server.place(gameuid, "pasture",
                                "{\"itemid\":\"" + std::to_string(itemId) +
                                    "\",\"iso_x\":\"4\",\"iso_y\":\"4\",\"feed_info\":\"" +
                                    feedInfo + "\"}");
    EXPECT_GT(id, 0);
    if (!login("dev:shop-dialog")) return nullptr;
    auto* model = gamekit::farmModel<TillKeep::TKPasture>(id);
    EXPECT_NE(model, nullptr);
    if (model == nullptr) return nullptr;
    TillKeep::TKIsoPasture* view = TillKeep::TKIsoPasture::create();
    view->initData(model);
    view->initSkin();
    place(view);
    return view;
  }
  // Lifts the animal's cell of tab 1 and drops what it gives on cell (5, 5).
  void dragIntoPasture(int animalId) {
    open(1);
    const int at = indexOf(shop->getCurListEx(), animalId);
    ASSERT_GE(at, 0);
    cellAt(at)->takeAt(at);
    engine2d::CCNode* dragged = TillKeep::UIUtil::getContainerByTag(1500)->getChildByTag(1501);
    ASSERT_NE(dynamic_cast<TillKeep::TKIsoPastureAnimal*>(dragged), nullptr);
    frames(30);  // the shop slides away
    const engine2d::CCPoint target = windowPointOfCell(5, 5);
    touchDown(target.x, target.y);
    touchMove(target.x + 2, target.y);
    touchMove(target.x, target.y);
    touchUp(target.x, target.y);  // no frame yet: the server has not answered
  }
};

TEST_F(ShopAnimals, ACowDraggedIntoItsPastureIsBoughtAtTheServersPrice) {
  // The screen believes in level 20, where a fourth cow costs 800; the
  // server's farm is level 6, where it costs 600.
  setServerLogin("level", "6");
  TillKeep::TKIsoPasture* cows = pasture(kCowPasture, "10001:0,10001:0,10001:0");
  ASSERT_NE(cows, nullptr);
  player()->level = 20;
  ASSERT_EQ(player()->getBuyableItemCoinPrice(kCow), 800);
  const int coins = player()->coin;
  dragIntoPasture(kCow);
  EXPECT_EQ(cows->getAnimalCount(), 4);
  EXPECT_EQ(player()->coin, coins - 800);  // at once, the screen's price
  ASSERT_TRUE(settled());
  const auto adds = sent("building/PastureAdd");
  ASSERT_EQ(adds.size(), 1u) << commandLog();
  EXPECT_EQ(adds[0][0], (std::pair<std::string, std::string>("itemid", "10001")));
  EXPECT_EQ(cows->getAnimalCount(), 4);
  EXPECT_EQ(cows->getModel()->feedInfo, "10001:0,10001:0,10001:0,10001:0");
  EXPECT_EQ(player()->coin, coins - 600);
  EXPECT_EQ(serverLogin("coin"), std::to_string(coins - 600));
}

TEST_F(ShopAnimals, ARefusedAnimalLeavesThePastureAndItsCoinsComeBack) {
  TillKeep::TKIsoPasture* coop = pasture(kChickenCoop, "");
  ASSERT_NE(coop, nullptr);
  setServerLogin("coin", "0");  // spent elsewhere meanwhile
  const int coins = player()->coin;
  dragIntoPasture(kChicken);
  EXPECT_EQ(coop->getAnimalCount(), 1);
  EXPECT_EQ(player()->coin, coins - 150);
  ASSERT_TRUE(settled());
  gamekit::resetPopupManager();  // the server's error message
  EXPECT_EQ(commandsSeen("building/PastureAdd"), 1);
  EXPECT_EQ(coop->getAnimalCount(), 0);
  EXPECT_EQ(coop->getModel()->feedInfo, "");
  EXPECT_EQ(player()->coin, coins);
}

TEST_F(ShopAnimals, AnAnimalShortOfCoinsWaitsForTheCoinOfferThenJoins) {
  TillKeep::TKIsoPasture* coop = pasture(kChickenCoop, "");
  ASSERT_NE(coop, nullptr);
  player()->coin = 100;
  player()->points = 5;
  setServerLogin("coin", "100");
  setServerLogin("points", "5");
  dragIntoPasture(kChicken);
  // Not paid for yet: the offer of the 50 missing coins holds the animal.
  EXPECT_EQ(coop->getAnimalCount(), 0);
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  EXPECT_EQ(gamekit::warnShows()[0].at("100021"), "50");
  EXPECT_TRUE(TillKeep::ShopUtil::shared()->getIsAnimalBuy());
  EXPECT_EQ(TillKeep::ShopUtil::shared()->getIsoEntity(), coop);
  engine2d::CCDictionary* record = engine2d::CCDictionary::create();
  record->setObject(engine2d::CCString::create("50"), "coin");
  record->setObject(engine2d::CCString::create("1"), "point");
  TillKeep::ShopUtil::shared()->coinToCashBack(record);
  EXPECT_EQ(coop->getAnimalCount(), 1);
  EXPECT_EQ(TillKeep::ShopUtil::shared()->getNode(), nullptr);
  ASSERT_TRUE(settled());
  EXPECT_EQ(commandsSeen("BuySouceByCash"), 1);
  EXPECT_EQ(commandsSeen("building/PastureAdd"), 1);
  EXPECT_EQ(coop->getAnimalCount(), 1);
  EXPECT_EQ(player()->points, 4);
  EXPECT_EQ(player()->coin, 0);
  EXPECT_EQ(serverLogin("coin"), "0");
  EXPECT_EQ(serverLogin("points"), "4");
}

}  // namespace
}  // namespace movetest
