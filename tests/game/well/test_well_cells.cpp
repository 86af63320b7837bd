// The wishing well's dialogs build their cells again whenever they show
// (the unlock dialog its material cells, the wish dialog its slots): the
// cells they replace go with everything their layouts made.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "WellDialogsEnv.h"
#include "cocoa/CCLiveObjects.h"
#include "engine2d.h"

namespace {

class WellCells : public welltest::WellDialogsTest {
 protected:
  // Engine objects alive once what the last step autoreleased is gone.
  static long alive() {
    gamekit::pumpFrames(2);
    engine2d::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    return static_cast<long>(engine2d::liveObjectCount());
  }
  // Cells built again and again leave as many objects alive as one build.
  static void expectRebuildsFree(const std::string& name, int cells,
                                 const std::function<int()>& rebuild) {
    ASSERT_EQ(rebuild(), cells) << name;
    const long once = alive();
    for (int i = 0; i < 3; ++i) ASSERT_EQ(rebuild(), cells) << name;
    EXPECT_EQ(alive() - once, 0) << name << ": objects left by three rebuilds of the cells";
  }
};

TEST_F(WellCells, CellsBuiltAgainFreeTheCellsTheyReplace) {
  ASSERT_TRUE(start());
  TillKeep::TKIsoWishingWell* well = placeWell();
  ASSERT_NE(well, nullptr);
  well->onClick();
  TillKeep::WishWellUnlockPopup* unlock = TillKeep::WishWellUnlockPopup::shared();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == unlock; }));
  // Three materials to open the well.
  expectRebuildsFree("material cells", 3, [&] {
    unlock->onActive();
    return static_cast<int>(unlock->getCellLayer()->getChildrenCount());
  });

  unlock->onBuyBtnClick(unlock->getConfirmBtn(), 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return well->getModel()->dataId > 0; }));
  ASSERT_TRUE(advance(1));
  well->onClick();
  ASSERT_TRUE(gamekit::pumpUntil([&] { return gamekit::currentPopup() == wishDialog(); }));
  // One slot and the slot to buy.
  expectRebuildsFree("wish slots", 2, [&] {
    wishDialog()->initCell();
    return slotCount();
  });
}

}  // namespace
