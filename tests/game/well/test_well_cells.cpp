// The wishing well's dialogs build their cells again whenever they show
// (the unlock dialog its material cells, the wish dialog its slots): the
// cells they replace go with everything their layouts made.

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "WellDialogsEnv.h"
#include "cocoa/CCLiveObjects.h"
#include "engine2d.h"

namespace {

std::string typeName(engine2d::CCObject* object) {
  const char* mangled = typeid(*object).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> plain(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && plain ? plain.get() : mangled;
}

// The objects made since tracking began and still alive, counted by type.
std::string survivors() {
  std::map<std::string, int> byType;
  for (engine2d::CCObject* object : engine2d::trackedLiveObjects()) ++byType[typeName(object)];
  std::ostringstream out;
  for (const auto& [type, n] : byType) out << "\n  " << n << " x " << type;
  return out.str();
}

class WellCells : public welltest::WellDialogsTest {
 protected:
  void TearDown() override {
    engine2d::setLiveObjectTracking(false);
    WellDialogsTest::TearDown();
  }
  // The nodes made since the count began that are still alive, once what
  // the last step autoreleased is gone (objects made before the count, and
  // caches such as textures, do not count).
  static long nodesMadeAndAlive() {
    gamekit::pumpFrames(2);
    engine2d::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    long n = 0;
    for (engine2d::CCObject* object : engine2d::trackedLiveObjects()) {
      if (dynamic_cast<engine2d::CCNode*>(object) != nullptr) ++n;
    }
    return n;
  }
  // Cells built again and again leave as many nodes alive as one build: the
  // cells shown.
  static void expectRebuildsFree(const std::string& name, int cells,
                                 const std::function<int()>& rebuild) {
    engine2d::setLiveObjectTracking(true);
    ASSERT_EQ(rebuild(), cells) << name;
    const long shown = nodesMadeAndAlive();
    EXPECT_GT(shown, cells) << name << ": the cells' layouts";
    for (int i = 0; i < 3; ++i) ASSERT_EQ(rebuild(), cells) << name;
    EXPECT_EQ(nodesMadeAndAlive() - shown, 0)
        << name
        << ": nodes left by three more builds of the cells; alive since the count:" << survivors();
    engine2d::setLiveObjectTracking(false);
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
