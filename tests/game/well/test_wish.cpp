// The wishing well's wish dialog and its slots against the local game
// server: where the slots stand, dragging items onto free slots, the coin
// total, the wish that the server takes, a slot bought, a wish sped up, the
// count-down, and a friend's well that only shows.

#include <gtest/gtest.h>

#include "WellDialogsEnv.h"
#include "Controller/TKGameController.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipCardData.h"
#include "View/Dlg/Vip/TKVipCardCell.h"
#include "View/Widget/TKWorkshopNode.h"
#include "GUI/CCControlExtension/CCControlUtils.h"

using TillKeep::WishWellVowCell;
using TillKeep::WishWellVowPopup;

namespace {

constexpr int kWheat = 100003;  // input 0, 50 coins, 10 wished
constexpr int kSugar = 334005;  // input 1, 100 coins

// Fixture for the wish dialog of the player's own opened well.
class WellWish : public welltest::WellDialogsTest {
 protected:
  // Opens the well, moves the clock one second and taps the well. It returns the well only once
  // the wish dialog is the current popup, and null otherwise.
  TillKeep::TKIsoWishingWell* shownWell() {
    TillKeep::TKIsoWishingWell* well = openedWell();
    if (well == nullptr || !advance(1)) return nullptr;
    well->onClick();
    // The unlock dialog may still be leaving: the wish dialog waits for it.
    return gamekit::pumpUntil([&] { return gamekit::currentPopup() == wishDialog(); }) ? well
                                                                                       : nullptr;
  }
};

// Slots fill the fixed places below, top row first. On the own farm one buy slot follows the owned
// slots until all four places are taken; on a friend's farm no buy slot shows. Traced: 1 grid
// gives 2 cells, 3 grids give 4, 4 grids give 4 with no buy slot, and 2 grids on a friend's farm
// give 2 empty cells.
TEST_F(WellWish, SlotsStandInTwoColumnsWithABuySlotOnTheOwnFarmOnly) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = shownWell();
  ASSERT_NE(well, nullptr);
  // x 190 and 250 are the two columns; y 160 is the top row and 90 the second.
  const engine2d::CCPoint places[] = {{190, 160}, {250, 160}, {190, 90}, {250, 90}};
  struct Case {
    int grids;
    bool friendFarm;
    int cells;
  } cases[] = {{1, false, 2}, {3, false, 4}, {4, false, 4}, {2, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grids << (c.friendFarm ? " on a friend's farm" : ""));
    well->getModel()->grids = c.grids;
    // A non-null neighbour makes the dialog treat the farm as a friend's; null brings back the own
    // farm, which the rest of the test needs.
    TillKeep::TKGameController::shared()->setNeighbor(c.friendFarm ? TillKeep::TKPlayer::create()
                                                                   : nullptr);
    wishDialog()->initCell();
    ASSERT_EQ(slotCount(), c.cells);
    for (int i = 0; i < c.cells; ++i) {
      WishWellVowCell* cell = slot(i);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->getPosition().x, places[i].x);
      EXPECT_EQ(cell->getPosition().y, places[i].y);
      EXPECT_EQ(cell->getCellType(), i < c.grids ? "empty" : "buy");
    }
  }
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
  // the buy slot of a well with 2 slots shows the third slot price (key 2)
  well->getModel()->grids = 2;
  wishDialog()->initCell();
  EXPECT_EQ(labelText(slot(2)->getBuyPrice()), "20");
  // a running wish shows in its own slot, whatever its place in the list
  TillKeep::TKEntity::ProducingInfo wish;
  wish.itemIdText = std::to_string(kSugar);
  wish.index = 1;
  // Ending ten minutes from now keeps the wish running while the cells are built.
  wish.time = TillKeep::CommUtil::getCurrentTime() + 600;
  well->getModel()->producingList->push_back(wish);
  wishDialog()->initCell();
  EXPECT_EQ(slot(0)->getCellType(), "empty");
  EXPECT_EQ(slot(1)->getCellType(), std::to_string(kSugar));
  EXPECT_TRUE(slot(1)->isInProgress());
  well->getModel()->producingList->clear();
}

namespace {

// The part of the screen a slot's visible pieces cover (a hair smaller, so
// neighbours that only touch do not count as overlapping).
engine2d::CCRect footprint(engine2d::CCNode* node, bool top = true) {
  // The box is the union of every visible child. A CCLayer that has children is measured by
  // recursing into what it holds. Any other node adds its content rectangle carried into world
  // space.
  engine2d::CCRect box;
  bool any = false;
  for (unsigned int i = 0; i < node->getChildrenCount(); ++i) {
    auto* child = static_cast<engine2d::CCNode*>(node->getChildren()->objectAtIndex(i));
    if (!child->isVisible()) continue;
    engine2d::CCRect part;
    if (child->getChildrenCount() > 0 && dynamic_cast<engine2d::CCLayer*>(child) != nullptr) {
      // Nested calls pass top = false, so only the outermost box is shrunk. A layer whose pieces
      // are all hidden comes back with zero width and is skipped.
      part = footprint(child, false);
      if (part.size.width <= 0) continue;
    } else {
      const engine2d::CCSize size = child->getContentSize();
      part = engine2d::CCRectApplyAffineTransform(engine2d::CCRect(0, 0, size.width, size.height),
                                                  child->nodeToWorldTransform());
    }
    box = any ? engine2d::extension::CCControlUtils::CCRectUnion(box, part) : part;
    any = true;
  }
  // Half a unit comes off each side, so two slots whose boxes only share an edge no longer
  // intersect.
  if (top && any) box = engine2d::CCRect(box.origin.x + 0.5f, box.origin.y + 0.5f,
                                         box.size.width - 1, box.size.height - 1);
  // A node with nothing visible gives an empty rectangle.
  return any ? box : engine2d::CCRect();
}

}  // namespace

TEST_F(WellWish, RunningWishSlotsStandApartAndShowTheirWholeTime) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = shownWell();
  ASSERT_NE(well, nullptr);
  well->getModel()->grids = 3;
  for (int i = 0; i < 3; ++i) {
    TillKeep::TKEntity::ProducingInfo wish;
    wish.itemIdText = std::to_string(kSugar);
    wish.index = i;
    wish.time = TillKeep::CommUtil::getCurrentTime() + 36000;  // "10:00:00"
    well->getModel()->producingList->push_back(wish);
  }
  wishDialog()->initCell();
  ASSERT_EQ(slotCount(), 4);  // three wishes and the buy slot
  for (int i = 0; i < 4; ++i) {
    for (int k = i + 1; k < 4; ++k) {
      // Each pair of the four slots is compared once, with k always after i.
      EXPECT_FALSE(footprint(slot(i)).intersectsRect(footprint(slot(k))))
          << "slots " << i << " and " << k;
    }
  }
  for (int i = 0; i < 3; ++i) {
    engine2d::CCLabelTTF* time = slot(i)->getTimeTTF();
    ASSERT_TRUE(time->isVisible());
    // A new label with the same text, font and size measures the text's natural width. That width
    // must fit in the width the slot's time label is given.
    engine2d::CCLabelTTF* probe =
        engine2d::CCLabelTTF::create(time->getString(), time->getFontName(), time->getFontSize());
    EXPECT_LE(probe->getContentSize().width, time->getDimensions().width) << time->getString();
  }
  well->getModel()->producingList->clear();
}

// The star info gives the level's wish time in hours, written short: level 1 gives "1", level 2's
// 50 minutes give "0.83", and level 4's 30 minutes give "0.5".
TEST_F(WellWish, TheStarLevelTellsTheWishTimeInShortHours) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = shownWell();
  ASSERT_NE(well, nullptr);
  struct Case {
    int level;
    const char* hours;
  } cases[] = {{1, "1"}, {2, "0.83"}, {4, "0.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    well->getModel()->level = c.level;
    wishDialog()->initStarLevel();
    EXPECT_EQ(labelText(wishDialog()->getStarInfo()),
              TillKeep::TKLocalization::sharedLocalization()->getTextEx("WishingDesc2", c.hours));
  }
}

TEST_F(WellWish, DroppedItemsBecomePendingWishesAndTheWishGoesToTheServer) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = shownWell();
  ASSERT_NE(well, nullptr);
  // A touch lands where it was aimed.
  const engine2d::CCPoint aim = dropPoint();
  EXPECT_NEAR(touchAt(aim)->getLocation().x, aim.x, 0.5f);
  EXPECT_NEAR(touchAt(aim)->getLocation().y, aim.y, 0.5f);
  EXPECT_EQ(labelText(wishDialog()->getLabel("tipInfo")), text("WishingDesc3"));
  EXPECT_FALSE(wishDialog()->getVowBtn()->isEnabled());

  // A drop outside the rectangle leaves the slot free and the icon back.
  drag(0, outsidePoint());
  EXPECT_TRUE(slot(0)->canUse());
  EXPECT_EQ(wishDialog()->getNeedCoin(), 0);
  EXPECT_EQ(wishDialog()->getDragIcon(), nullptr);
  auto* icon0 = static_cast<engine2d::CCNode*>(wishDialog()->getInputArray()->objectAtIndex(0));
  EXPECT_TRUE(icon0->isVisible());

  drag(0, aim);
  // After the drop, slot 0 holds a pending wheat wish. The coin total and the button label read
  // 50, the vow button is enabled, the first-open flag is stored as 1, and the tip switches to
  // WishWellOpen.
  EXPECT_TRUE(slot(0)->isPending());
  EXPECT_EQ(slot(0)->getCellType(), std::to_string(kWheat));
  EXPECT_EQ(wishDialog()->getNeedCoin(), 50);
  EXPECT_EQ(labelText(wishDialog()->getLabel("Btn_title2")), "50");
  EXPECT_TRUE(wishDialog()->getVowBtn()->isEnabled());
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getInt(WishWellVowPopup::kFirstOpenKey, 0), 1);
  EXPECT_EQ(labelText(wishDialog()->getLabel("tipInfo")), text("WishWellOpen"));
  // Only the first free slot takes a drop: the buy slot never does.
  drag(1, aim);
  EXPECT_EQ(wishDialog()->getNeedCoin(), 50);
  // The second drop adds nothing: the wish dictionary still holds one item and the total stays 50.
  EXPECT_EQ(wishDialog()->getWishItemDic()->count(), 1u);

  // Removing the pending wish frees the slot and its coins.
  slot(0)->onCloseBtn(nullptr, 0);
  EXPECT_TRUE(slot(0)->canUse());
  EXPECT_EQ(wishDialog()->getNeedCoin(), 0);
  EXPECT_FALSE(wishDialog()->getVowBtn()->isEnabled());

  drag(1, aim);
  ASSERT_EQ(wishDialog()->getNeedCoin(), 100);
  // Exactly the total in coins is not enough: the recharge dialog's coin page.
  const int coins = player()->coin;
  player()->coin = 100;
  wishDialog()->onVowBtn(nullptr, 0);
  EXPECT_TRUE(gamekit::pumpUntil(
      [] { return gamekit::currentPopup() == TillKeep::TKRechargeLayer::shared(); }));
  // Nothing is wished when the recharge dialog opens. Coins and the popup manager are then put
  // back before the well is tapped again.
  EXPECT_TRUE(well->getModel()->producingList->empty());
  player()->coin = coins;
  gamekit::resetPopupManager();

  well->onClick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == wishDialog(); }));
  EXPECT_EQ(wishDialog()->getNeedCoin(), 0);  // pending wishes end with the showing
  drag(1, aim);
  // The vow takes the coins at once: 100 leave the player, the pending wish becomes the running
  // sugar wish in slot 0, and costCoin records the 100 coins. costCoin is the count the upgrade
  // dialog measures its need against.
  wishDialog()->onVowBtn(nullptr, 0);
  EXPECT_EQ(player()->coin, coins - 100);
  EXPECT_FALSE(wishDialog()->getVowBtn()->isEnabled());
  ASSERT_EQ(well->getModel()->producingList->size(), 1u);
  EXPECT_TRUE(slot(0)->isInProgress());
  EXPECT_EQ(slot(0)->getCellType(), std::to_string(kSugar));
  EXPECT_EQ(well->getModel()->costCoin, 100);
  // the well's skeleton works while a wish runs
  wishDialog()->onGameTick();
  ASSERT_NE(wishDialog()->getSpineNode(), nullptr);
  EXPECT_EQ(wishDialog()->getSpineNode()->getState(), WishWellVowPopup::kSpineWorking);
  // Waits for the second WishingWellCmd and its reply. start() then reloads the farm, so the coin
  // check shows what the server kept.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 2; }));
  gamekit::pumpFrames(10);
  ASSERT_TRUE(start());
  EXPECT_EQ(player()->coin, coins - 100);
}

TEST_F(WellWish, ABoughtSlotReopensTheDialogWithOneMoreSlot) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = shownWell();
  ASSERT_NE(well, nullptr);
  const int cash = player()->points;
  ASSERT_EQ(slot(1)->getCellType(), "buy");
  // Buying the slot after the single owned one asks to pay 10 cash. OK takes the cash and sets
  // grids to 2, and the dialog shows again with slots 0 and 1 empty and a new buy slot at 2.
  slot(1)->onBuyBtn(nullptr, 0);
  EXPECT_EQ(gamekit::confirmState().info,
            TillKeep::TKLocalization::sharedLocalization()->getTextEx("Paycash", "10"));
  ASSERT_TRUE(gamekit::pressConfirmOk());
  EXPECT_EQ(player()->points, cash - 10);
  EXPECT_EQ(well->getModel()->grids, 2);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == wishDialog(); }));
  ASSERT_EQ(slotCount(), 3);
  EXPECT_EQ(slot(1)->getCellType(), "empty");
  EXPECT_EQ(slot(2)->getCellType(), "buy");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 2; }));
  gamekit::pumpFrames(10);
  // cancelled: nothing paid, the dialog comes back
  slot(2)->onBuyBtn(nullptr, 0);
  ASSERT_TRUE(gamekit::pressConfirmCancel());
  EXPECT_EQ(player()->points, cash - 10);
  EXPECT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == wishDialog(); }));
  // After the reload only the first purchase is charged.
  ASSERT_TRUE(start());
  EXPECT_EQ(player()->points, cash - 10);
}

// The price is the seconds left divided by 300, rounded up, and never below zero. 3600 gives 12;
// 3601 gives 12.003, so 13; 1 gives 1; 0 and -5, a wish already over, give 0.
TEST_F(WellWish, TheSpeedUpPriceIsTheTimeLeftInCashPeriods) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = shownWell();
  ASSERT_NE(well, nullptr);
  // "cdTime" 300: a cash buys five minutes
  const int now = TillKeep::CommUtil::getCurrentTime();
  const struct {
    int left;
    int cash;
  } cases[] = {{3600, 12}, {3601, 13}, {300, 1}, {1, 1}, {0, 0}, {-5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    WishWellVowCell* cell = WishWellVowCell::create();
    // Each case uses a new cell whose wish ends the case's seconds from now.
    cell->setData(std::to_string(kWheat), now + c.left, 0);
    EXPECT_EQ(cell->getNeedMoney(), c.cash);
  }
}

TEST_F(WellWish, ASpeedUpFinishesTheWishForItsCashAfterTheConfirmingTap) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = shownWell();
  ASSERT_NE(well, nullptr);
  drag(0, dropPoint());
  wishDialog()->onVowBtn(nullptr, 0);
  ASSERT_TRUE(slot(0)->isInProgress());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 2; }));
  gamekit::pumpFrames(10);
  const int cash = player()->points;
  // A new wish has 3600 seconds left, and 3600/300 = 12 cash.
  EXPECT_EQ(labelText(slot(0)->getSpeedPrice()), "12");
  // With setConfirmCash(1), a paid speed-up needs two taps, which the button's total of 2 shows.
  TillKeep::TKStaticData::shared()->setConfirmCash(1);
  WishWellVowCell* cell = slot(0);
  cell->onActive();
  EXPECT_EQ(cell->getSpeedBtn()->getTotalTimes(), 2);
  // The first onSpeedBtn call, made with the button's canhandle flag off, charges nothing and
  // leaves the wish running. The second, with the flag on, charges 12 cash and moves the wish from
  // producingList to producedList.
  cell->getSpeedBtn()->setCanhandle(false);
  cell->onSpeedBtn(cell->getSpeedBtn(), 0);
  EXPECT_EQ(player()->points, cash);
  EXPECT_TRUE(cell->isInProgress());
  cell->getSpeedBtn()->setCanhandle(true);
  cell->onSpeedBtn(cell->getSpeedBtn(), 0);
  EXPECT_EQ(player()->points, cash - 12);
  EXPECT_TRUE(well->getModel()->producingList->empty());
  EXPECT_EQ(well->getModel()->producedList->size(), 1u);
  // no wish left: the dialog closed
  EXPECT_NE(gamekit::currentPopup(), wishDialog());
  // The speed-up is the third WishingWellCmd; after the reload the points show a single charge of
  // 12.
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 3; }));
  gamekit::pumpFrames(10);
  ASSERT_TRUE(start());
  EXPECT_EQ(player()->points, cash - 12);
}

TEST_F(WellWish, AVipCardSpeedsUpForFreeWithOneTapAndCountsOneUse) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = shownWell();
  ASSERT_NE(well, nullptr);
  drag(0, dropPoint());
  wishDialog()->onVowBtn(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 2; }));
  // A week's VIP card bought for cash: the server keeps the card.
  TillKeep::TKGameVip* vip = session()->vip;
  // The week's card is bought through the VIP cell's own path at its cash price. The test then
  // waits until the player counts as VIP and function 8 is available.
  TillKeep::TKVipCardData* week = vip->getCardData(951002);
  ASSERT_NE(week, nullptr);
  TillKeep::TKVipCardCell::buyCard(week, week->cashPrice);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return vip->isVip(); }));
  gamekit::pumpFrames(10);
  ASSERT_TRUE(vip->isFuncAvailable(8));
  const int cash = player()->points;
  TillKeep::TKStaticData::shared()->setConfirmCash(1);  // not asked for a free speed-up
  // initCell rebuilds the slots so the running wish's speed button picks up the VIP state. The
  // button needs one tap and carries the VIP mark and the free label; the price text is empty and
  // the speed sprite is hidden.
  wishDialog()->initCell();
  WishWellVowCell* cell = slot(0);
  ASSERT_TRUE(cell->isInProgress());
  EXPECT_EQ(cell->getSpeedBtn()->getTotalTimes(), 1);
  EXPECT_NE(cell->getSpeedBtn()->getChildByTag(WishWellVowCell::kVipMarkTag), nullptr);
  EXPECT_NE(cell->getSpeedBtn()->getChildByTag(WishWellVowCell::kFreeLabelTag), nullptr);
  EXPECT_EQ(labelText(cell->getSpeedPrice()), "");
  EXPECT_FALSE(cell->getSpeedSpr()->isVisible());
  ASSERT_TRUE(advance(1));
  // Even with the canhandle flag off, this single tap finishes the wish. No cash is taken and the
  // VIP use count for function 8 becomes 1.
  cell->getSpeedBtn()->setCanhandle(false);
  cell->onSpeedBtn(cell->getSpeedBtn(), 0);
  EXPECT_EQ(player()->points, cash);
  EXPECT_EQ(vip->getFuncUsed(8), 1);  // one use, not two
  EXPECT_TRUE(well->getModel()->producingList->empty());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 3; }));
  // The request marks the card as used and charges 0 cash, and the points stay the same once the
  // reply is handled.
  const std::string body = lastBodyWith("WishingWellCmd");
  EXPECT_NE(body.find("\"useVipCard\":1"), std::string::npos) << body;
  EXPECT_NE(body.find("\"s_points\":0"), std::string::npos) << body;
  gamekit::pumpFrames(10);
  EXPECT_EQ(player()->points, cash);
}

// The wish lasts 3600 seconds, so the clock starts at one hour. Halfway through, the price is
// 1800/300 = 6 cash, and the tick after the full hour frees slot 0 for a new drop.
TEST_F(WellWish, AnEndedWishFreesItsSlotOnTheNextTick) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = shownWell();
  ASSERT_NE(well, nullptr);
  drag(0, dropPoint());
  wishDialog()->onVowBtn(nullptr, 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("WishingWellCmd") == 2; }));
  wishDialog()->onGameTick();
  EXPECT_EQ(labelText(slot(0)->getTimeTTF()), TillKeep::CommUtil::getClockTimeString(3600));
  ASSERT_TRUE(advance(1800));
  wishDialog()->onGameTick();
  EXPECT_EQ(labelText(slot(0)->getSpeedPrice()), "6");
  ASSERT_TRUE(advance(1800));
  wishDialog()->onGameTick();
  EXPECT_EQ(slot(0)->getCellType(), "empty");
  EXPECT_TRUE(slot(0)->canUse());
}

TEST_F(WellWish, OnAFriendsFarmTheDialogOnlyShows) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = shownWell();
  ASSERT_NE(well, nullptr);
  // A wish is vowed on the own farm first, so the well has a running wish when it is shown as a
  // friend's. There the upgrade button, the buy slot, the speed layer and the clock are all
  // hidden.
  drag(0, dropPoint());
  wishDialog()->onVowBtn(nullptr, 0);
  gamekit::resetPopupManager();
  TillKeep::TKGameController::shared()->setNeighbor(TillKeep::TKPlayer::create());
  well->onFriendClick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == wishDialog(); }));
  EXPECT_FALSE(wishDialog()->getUpdateBtn()->isVisible());
  ASSERT_EQ(slotCount(), 1);  // no buy slot
  EXPECT_FALSE(slot(0)->getSpeedLayer()->isVisible());
  EXPECT_FALSE(slot(0)->getTimeTTF()->isVisible());
  // a touch on an input starts no drag, and the dialog still takes it
  auto* button = static_cast<engine2d::CCNode*>(
      wishDialog()->getInputArray()->objectAtIndex(WishWellVowPopup::kInputs));
  // worldOf gives the button's point on screen, so touchAt aims the touch at the input stored at
  // index kInputs.
  EXPECT_TRUE(wishDialog()->ccTouchBegan(touchAt(worldOf(button)), nullptr));
  EXPECT_EQ(wishDialog()->getDragIcon(), nullptr);
  // The neighbour is cleared, so the own farm is back.
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
}

}  // namespace
