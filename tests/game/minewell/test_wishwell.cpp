// The wishing well against the local game server: the placeholder of a farm
// without a well (also on a friend's farm), the taps, opening, wishes that
// run, mature on the tick and are collected, the speed-up, the tables the
// dialogs read, and the refusals that put the screen back.

#include <gtest/gtest.h>

#include "MineWellEnv.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "Model/TKWishWell.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipCardData.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/CommUtil.h"
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"
#include "View/Dlg/Vip/TKVipCardCell.h"
#include "View/Iso/TKIsoWishingWell.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKWorkshopNode.h"

using TillKeep::TKEntity;
using TillKeep::TKIsoWishingWell;
using TillKeep::TKMineManager;
using TillKeep::TKWishWell;

namespace {

// Fixture over the local server. It finds wells on the stage, opens and fills them the way the
// dialogs do, and exposes the two lists of wishes.
class WishWell : public minewell::MineWellTest {
 protected:
  // Keeps the building-layer children that are wishing wells, in child order; a layer with no
  // children array gives an empty vector.
  std::vector<TKIsoWishingWell*> wellsOnStage() {
    std::vector<TKIsoWishingWell*> out;
    engine2d::CCArray* children = gamekit::isoStage()->getBuildingLayer()->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
      if (auto* well = dynamic_cast<TKIsoWishingWell*>(children->objectAtIndex(i))) {
        out.push_back(well);
      }
    }
    return out;
  }
  // Returns the last well on the stage after the manager's call, or null when nothing is there,
  // for example when the shown farm already owns a well.
  TKIsoWishingWell* placeholder() {
    TKMineManager::shared()->addLockedWishWell();
    auto wells = wellsOnStage();
    return wells.empty() ? nullptr : wells.back();
  }
  // Opens the placeholder as the unlock dialog does: the materials first.
  TKIsoWishingWell* openedWell() {
    TKIsoWishingWell* well = placeholder();
    if (well == nullptr) return nullptr;
    // The package loses exactly what the well asks for each material before openWishWell(0), the
    // same order the dialog uses.
    for (int id : {100007, 100008, 100009}) {
      session()->updatePackageItemCountById(id, -well->getUnlockItemCntById(id));
    }
    well->openWishWell(0);
    // Only the server's answer gives the well a positive dataId; null is returned if pumpUntil
    // gives up.
    if (!gamekit::pumpUntil([&] { return well->getModel()->dataId > 0; })) return nullptr;
    return well;
  }
  // Starts wishes as the wish dialog does: the coins first.
  void wish(TKIsoWishingWell* well, std::initializer_list<std::pair<int, const char*>> slots,
            int coins) {
    // Slots are dictionary keys holding item id strings. The player is charged `coins` before
    // addToWishAct receives the same amount, so a refusal must give them back.
    engine2d::CCDictionary* dict = engine2d::CCDictionary::create();
    for (const auto& slot : slots) dict->setObject(engine2d::CCString::create(slot.second), slot.first);
    player()->updateCashAndCoin(0, coins);
    well->addToWishAct(dict, coins);
  }
  // Wishes still running; a reference into the model, so tests see each change at once.
  TKEntity::ProducingList& running(TKIsoWishingWell* well) {
    return *well->getModel()->producingList;
  }
  // Wishes finished and waiting to be collected, also a live reference.
  TKEntity::ProducingList& finished(TKIsoWishingWell* well) {
    return *well->getModel()->producedList;
  }
};

// On the own farm only the own flag decides; on a friend's farm only the friend's flag does. Case
// three has its own well yet still gets a placeholder, and case four has none of its own yet gets
// nothing.
TEST_F(WishWell, APlaceholderStandsWhereTheShownFarmHasNoWell) {
  ASSERT_TRUE(start());
  TKMineManager* mines = TKMineManager::shared();
  struct Case {
    const char* name;
    bool friendFarm, ownHas, friendHas;
    bool placed;
  } cases[] = {
      {"own farm without a well", false, false, false, true},
      {"own farm with one", false, true, false, false},
      {"a friend's farm without one, though the own farm has one", true, true, false, true},
      {"a friend's farm with one", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The layer is cleared for each case, so wellsOnStage counts only the well this case adds.
    gamekit::isoStage()->getBuildingLayer()->removeAllChildrenWithCleanup(true);
    TillKeep::TKGameController::shared()->setNeighbor(c.friendFarm ? TillKeep::TKPlayer::create()
                                                                   : nullptr);
    mines->setHasWishWill(c.ownHas);
    mines->setNeiborHasWishWill(c.friendHas);
    mines->addLockedWishWell();
    auto wells = wellsOnStage();
    ASSERT_EQ(wells.size(), c.placed ? 1u : 0u);
    // A placeholder is level 0 and unsaved, sits at the fixed grid point, shows the construction
    // skin with no workshop node, and cannot be moved.
    if (!c.placed) continue;
    TKEntity* model = wells[0]->getModel();
    EXPECT_EQ(model->level, 0);
    EXPECT_EQ(model->dataId, -1);
    EXPECT_EQ(model->isoX, TKIsoWishingWell::kGridX);
    EXPECT_EQ(model->isoY, TKIsoWishingWell::kGridY);
    EXPECT_EQ(wells[0]->getSkinName(), "Machine_Construct_1_SW");
    EXPECT_EQ(wells[0]->getWorkshopNode(), nullptr);
    EXPECT_FALSE(wells[0]->canMove());
  }
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
  // without the settings of the load-game answer there is no well at all
  gamekit::isoStage()->getBuildingLayer()->removeAllChildrenWithCleanup(true);
  // Even with no well of its own, the farm gets no placeholder once the well settings are gone.
  mines->setHasWishWill(false);
  TillKeep::TKGameController::shared()->setWishWellDic(nullptr);
  mines->addLockedWishWell();
  EXPECT_TRUE(wellsOnStage().empty());
}

// Level 18 gets the level dialog and level 24 the unlock popup bound to this well. The popup
// manager is reset between taps, so currentPopup shows only the latest tap's popup.
TEST_F(WishWell, TapsByLevelStateAndFarm) {
  ASSERT_TRUE(start());
  TKIsoWishingWell* well = placeholder();
  ASSERT_NE(well, nullptr);
  player()->level = 18;
  well->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKLevelOpenLayer::shared());
  gamekit::resetPopupManager();
  player()->level = 24;
  well->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::WishWellUnlockPopup::shared());
  EXPECT_EQ(TillKeep::WishWellUnlockPopup::shared()->getBuild(), well);
  gamekit::resetPopupManager();
  // opened, the server's answer not come yet: not ready
  well->openWishWell(0);
  EXPECT_EQ(well->getModel()->dataId, -1);
  well->onClick();
  EXPECT_EQ(toastShown(), text("buildingNotReadyToClick"));
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  // the placeholder on a friend's farm is not ready either
  TillKeep::TKGameController::shared()->setNeighbor(TillKeep::TKPlayer::create());
  TKIsoWishingWell* other = TKIsoWishingWell::create();
  TKWishWell* model = TKWishWell::create();
  model->dataId = -1;
  model->buildingRow = TillKeep::TKModelRows::building(240004);
  other->initData(model);
  other->onClick();
  EXPECT_EQ(toastShown(), text("buildingNotReadyToClick"));
  EXPECT_EQ(gamekit::currentPopup(), nullptr);
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
  // Lets the pending opening answer arrive before the test ends; the result is not checked.
  gamekit::pumpUntil([&] { return well->getModel()->dataId > 0; });
}

// Each material costs 5, and an id the well does not use costs 0. Opening changes the screen
// before any answer: level 1 and one slot, the workshop node drawn in place of a skin, and the
// unicorn and completion animation present.
TEST_F(WishWell, OpeningShowsTheBuiltWellAtOnceAndTheServerNamesIt) {
  ASSERT_TRUE(start());
  TKIsoWishingWell* well = placeholder();
  ASSERT_NE(well, nullptr);
  EXPECT_EQ(well->getUnlockItemCntById(100007), 5);
  EXPECT_EQ(well->getUnlockItemCntById(1), 0);
  for (int id : {100007, 100008, 100009}) session()->updatePackageItemCountById(id, -5);
  well->openWishWell(0);
  EXPECT_EQ(well->getModel()->level, 1);
  EXPECT_EQ(well->getModel()->grids, 1);
  EXPECT_TRUE(well->getSkinName().empty());
  ASSERT_NE(well->getWorkshopNode(), nullptr);
  EXPECT_EQ(well->getShownState(), TKIsoWishingWell::kClosed);
  EXPECT_NE(well->getUnicorn(), nullptr);
  EXPECT_NE(well->getCompleteAnim(), nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return well->getModel()->dataId > 0; }));
  EXPECT_NE(lastBodyWith("WishingWellCmd").find("\"action\":\"open\""), std::string::npos);
  const int dataId = well->getModel()->dataId;
  // a new start finds the well open
  ASSERT_TRUE(start());
  // The stored well is looked for among all entities after a fresh start. Its dataId must match
  // the one the answer gave, and the five units of 100007 stay spent.
  TKWishWell* stored = nullptr;
  for (unsigned int i = 0; i < player()->entityList->count(); ++i) {
    if (auto* found = dynamic_cast<TKWishWell*>(player()->entityList->objectAtIndex(i))) {
      stored = found;
    }
  }
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->dataId, dataId);
  EXPECT_EQ(stored->level, 1);
  EXPECT_EQ(count(100007), 0);
}

// A refused opening: the screen first shows the well open, then the answer puts it back to a
// placeholder and returns both the cash and the materials.
TEST_F(WishWell, ARefusedOpeningLocksTheWellAgainAndGivesEverythingBack) {
  ASSERT_TRUE(start());
  TKIsoWishingWell* well = placeholder();
  ASSERT_NE(well, nullptr);
  // Another device opened the well meanwhile: the server refuses a second
  // opening.
  TillKeep::TKNetCommand* command = TillKeep::TKNetCommand::create();
  // A direct open request makes the server's well already open. The test waits until the request
  // is seen and its answer has had frames, then moves the clock on by one second.
  command->setCommand("WishingWellCmd");
  command->add("action", "open");
  command->add("useCash", 0);
  command->add("s_points", 0);
  command->doSend();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 1; }));
  gamekit::pumpFrames(10);
  ASSERT_TRUE(advance(1));
  // The dialog took the materials and two cash.
  for (int id : {100007, 100008, 100009}) session()->updatePackageItemCountById(id, -5);
  player()->updateCashAndCoin(2, 0);
  const int cash = player()->points;
  well->openWishWell(2);
  // Level 1 is the screen's own guess. After the refusal the well is level 0 again with dataId -1,
  // no slots and the construction skin, and the 2 cash and 5 of each material are back.
  EXPECT_EQ(well->getModel()->level, 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return well->getModel()->level == 0; }));
  EXPECT_EQ(well->getModel()->dataId, -1);
  EXPECT_EQ(well->getModel()->grids, 0);
  EXPECT_EQ(well->getSkinName(), "Machine_Construct_1_SW");
  EXPECT_EQ(well->getWorkshopNode(), nullptr);
  EXPECT_EQ(player()->points, cash + 2);
  EXPECT_EQ(count(100007), 5);
}

TEST_F(WishWell, WishesRunMatureOneATickAndAreCollectedOldestFirst) {
  ASSERT_TRUE(start());
  TKIsoWishingWell* well = openedWell();
  ASSERT_NE(well, nullptr);
  // a second slot, paid by the slot cell before
  player()->updateCashAndCoin(10, 0);
  // The slot cell's 10 cash are taken first; buying one more slot brings the well from one slot to
  // two.
  well->dobuyGridAct(10);
  EXPECT_EQ(well->getModel()->grids, 2);
  ASSERT_TRUE(advance(1));
  const int coins = player()->coin;
  wish(well, {{0, "100003"}, {1, "334005"}}, 150);
  EXPECT_EQ(player()->coin, coins - 150);
  ASSERT_EQ(running(well).size(), 2u);
  EXPECT_EQ(static_cast<TKWishWell*>(well->getModel())->costCoin, 150);
  // Each wish is due one level-1 wish time from now and yields 10. Its index is its slot key.
  EXPECT_EQ(running(well)[0].time, TillKeep::CommUtil::getCurrentTime() + 3600);
  EXPECT_EQ(running(well)[0].extra, 10);
  EXPECT_EQ(running(well)[1].index, 1);
  EXPECT_EQ(well->getShownState(), TKIsoWishingWell::kWorking);
  // Three commands reach the server: the opening, the slot and the wishes. The items field has one
  // entry per slot, so two wishes fill the first two of four fields.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 3; }));
  EXPECT_NE(lastBodyWith("WishingWellCmd").find("\"items\":\"100003,334005,,\""),
            std::string::npos);
  gamekit::pumpFrames(20);
  EXPECT_EQ(running(well).size(), 2u);  // the server kept them

  // Both wishes are due after 3600 s, yet each tick moves only one to the finished list, the
  // oldest first.
  ASSERT_TRUE(advance(3600));
  well->onGameTick();
  EXPECT_EQ(running(well).size(), 1u);  // both are due: one a tick
  EXPECT_EQ(finished(well).size(), 1u);
  well->onGameTick();
  EXPECT_TRUE(running(well).empty());
  ASSERT_EQ(finished(well).size(), 2u);
  EXPECT_EQ(finished(well)[0].itemIdText, "100003");
  EXPECT_EQ(well->getShownState(), TKIsoWishingWell::kClosed);
  // setState must run before getBuildState reports a well ready to harvest.
  well->getModel()->setState();
  ASSERT_EQ(well->getModel()->getBuildState(), TKEntity::kReadyToHarvest);

  const int wheat = count(minewell::kWheat);
  // A tap credits the first finished wish's 10 at once and leaves the other entry waiting. The
  // fourth command is that harvest, and a restart shows the server kept both the wheat and the
  // coin cost.
  well->onClick();
  EXPECT_EQ(count(minewell::kWheat), wheat + 10);
  ASSERT_EQ(finished(well).size(), 1u);
  EXPECT_EQ(finished(well)[0].itemIdText, "334005");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 4; }));
  gamekit::pumpFrames(20);
  EXPECT_EQ(finished(well).size(), 1u);
  ASSERT_TRUE(start());
  EXPECT_EQ(count(minewell::kWheat), wheat + 10);
  EXPECT_EQ(player()->coin, coins - 150);
}

TEST_F(WishWell, ASpeedUpFinishesTheWishAndClosesTheDialogAnEmptySlotCostsNothing) {
  ASSERT_TRUE(start());
  TKIsoWishingWell* well = openedWell();
  ASSERT_NE(well, nullptr);
  ASSERT_TRUE(advance(1));
  wish(well, {{0, "330001"}}, 150);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 2; }));
  gamekit::pumpFrames(10);
  const int cash = player()->points;
  // no wish in slot 3: nothing is paid or sent
  well->doSpeedAct(3, 5);
  EXPECT_EQ(player()->points, cash);
  gamekit::pumpFrames(10);
  EXPECT_EQ(commandsSeen("WishingWellCmd"), 2);

  // The vow popup is shown first so the test can check that the speed-up closes it.
  TillKeep::TKPopupManager::shared()->showPopup(TillKeep::WishWellVowPopup::shared(), true,
                                                nullptr, nullptr, true);
  ASSERT_EQ(gamekit::currentPopup(), TillKeep::WishWellVowPopup::shared());
  ASSERT_TRUE(advance(1));
  well->doSpeedAct(0, 12);  // 3600 s left at 300 s a cash
  // The wish moves to the finished list and the 12 cash are taken before any answer comes. A
  // restart shows the server charged the same.
  EXPECT_TRUE(running(well).empty());
  ASSERT_EQ(finished(well).size(), 1u);
  EXPECT_EQ(player()->points, cash - 12);
  EXPECT_NE(gamekit::currentPopup(), TillKeep::WishWellVowPopup::shared());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 3; }));
  gamekit::pumpFrames(20);
  EXPECT_EQ(finished(well).size(), 1u);
  ASSERT_TRUE(start());
  EXPECT_EQ(player()->points, cash - 12);
}

TEST_F(WishWell, AVipCardSpeedsAWishUpForFreeTheServerSaysSo) {
  ASSERT_TRUE(start());
  TKIsoWishingWell* well = openedWell();
  ASSERT_NE(well, nullptr);
  ASSERT_TRUE(advance(1));
  wish(well, {{0, "330001"}}, 150);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 2; }));
  // A week's VIP card bought for cash: the server keeps the card.
  TillKeep::TKGameVip* vip = TillKeep::TKGameObjectManager::shared()->getSession()->vip;
  // The week card is bought at its cash price through the card cell, and the test waits for the
  // VIP state. Function 8 must be on offer before the speed-up.
  TillKeep::TKVipCardData* week = vip->getCardData(951002);
  ASSERT_NE(week, nullptr);
  TillKeep::TKVipCardCell::buyCard(week, week->cashPrice);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return vip->isVip(); }));
  gamekit::pumpFrames(10);
  ASSERT_TRUE(vip->isFuncAvailable(8));
  const int cash = player()->points;
  ASSERT_TRUE(advance(1));
  // The screen charges 12 and counts one use of function 8. The server's answer then restores the
  // cash, and the sent request names the card.
  well->doSpeedAct(0, 12);
  EXPECT_EQ(player()->points, cash - 12) << "the screen's guess";
  EXPECT_EQ(vip->getFuncUsed(8), 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash; }))
      << "the server charged nothing";
  EXPECT_NE(lastBodyWith("WishingWellCmd").find("useVipCard"), std::string::npos)
      << lastBodyWith("WishingWellCmd");
  EXPECT_TRUE(running(well).empty());
}

TEST_F(WishWell, ARefusedWishAndARefusedSpeedUpPutTheScreenBack) {
  ASSERT_TRUE(start());
  TKIsoWishingWell* well = openedWell();
  ASSERT_NE(well, nullptr);
  ASSERT_TRUE(advance(1));
  const int coins = player()->coin;
  // a slot key above 3 goes into the fourth field and keeps its slot
  wish(well, {{5, "100003"}}, 50);
  ASSERT_EQ(running(well).size(), 1u);
  EXPECT_EQ(running(well)[0].index, 5);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return running(well).empty(); }));  // slot not bought
  EXPECT_NE(lastBodyWith("WishingWellCmd").find("\"items\":\",,,100003\""), std::string::npos);
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(static_cast<TKWishWell*>(well->getModel())->costCoin, 0);
  EXPECT_EQ(well->getShownState(), TKIsoWishingWell::kClosed);

  ASSERT_TRUE(advance(1));
  wish(well, {{0, "100003"}}, 50);
  // The third command is this valid wish, after the opening and the refused one.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 3; }));
  gamekit::pumpFrames(10);
  ASSERT_TRUE(advance(1));
  const int cash = player()->points;
  // The 1 cash taken at once comes back after the refusal. The wish keeps running and nothing is
  // finished.
  well->doSpeedAct(0, 1);  // below the server's price
  EXPECT_EQ(player()->points, cash - 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->points == cash; }));
  EXPECT_EQ(running(well).size(), 1u);
  EXPECT_TRUE(finished(well).empty());
}

TEST_F(WishWell, TheTablesTheDialogsRead) {
  ASSERT_TRUE(start());
  TKIsoWishingWell* well = placeholder();
  ASSERT_NE(well, nullptr);
  TKEntity* model = well->getModel();
  struct Level {
    int level, seconds;
  } levels[] = {{1, 3600}, {2, 3000}, {5, 1200}, {7, 1200}, {0, 0}};
  for (const Level& l : levels) {
    model->level = l.level;
    EXPECT_EQ(well->getItemWishTime(), l.seconds) << "star level " << l.level;
  }
  EXPECT_EQ(well->getItemCostCoin(minewell::kSugar), 100);
  EXPECT_EQ(well->getItemCount(minewell::kSugar), 3);
  // An item outside the wish list costs 0 coins, and its count defaults to 1.
  EXPECT_EQ(well->getItemCostCoin(100705), 0);  // not wishable
  EXPECT_EQ(well->getItemCount(100705), 1);

  // Eleven waiting entries leave room; the twelfth makes the ripe list full.
  model->producedList->assign(11, TKEntity::ProducingInfo());
  EXPECT_FALSE(well->isRipeFull());
  model->producedList->push_back(TKEntity::ProducingInfo());
  EXPECT_TRUE(well->isRipeFull());

  // the storage takes the oldest product's yield up to the limit
  model->producedList->clear();
  TKEntity::ProducingInfo milk;
  milk.itemIdText = "330001";  // 2 a wish
  model->producedList->push_back(milk);
  const int stored = session()->getMaterialItemNum();
  // A milk yield of 2 fits only when the storage limit is at least the stored amount plus 2; one
  // less refuses the harvest.
  player()->materialMax = stored + 2;
  EXPECT_TRUE(well->canHarvest());
  player()->materialMax = stored + 1;
  EXPECT_FALSE(well->canHarvest());
}

}  // namespace
