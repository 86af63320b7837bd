// The menu shown over a lifted object: its rotate button turns the object and
// tells the server, its put-back button takes a decoration into storage.
// Against the local game server.

#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKEntity.h"
#include "Model/TKPlayer.h"
#include "MoveTestEnv.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Iso/TKIsoEntity.h"
#include "engine2d.h"
#include "gamekit/ClickTipsProbe.h"
#include "gamekit/FarmServer.h"

using engine2d::CCPoint;
using engine2d::extension::CCControlButton;
using TillKeep::ClickTips;
using TillKeep::TKGameController;
using TillKeep::TKIsoEntity;

namespace movetest {
namespace {

const int kRoseArch = 290009;  // 2x1, 8 cash

TillKeep::TKPlayer* player() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }

class MoveMenu : public ServerMoveTest {
 protected:
  void SetUp() override {
    ServerMoveTest::SetUp();
    ASSERT_TRUE(login("dev:menu-player"));
    gamekit::useRealClickTips();  // the menu itself, not the recorder
  }
  // Lifts `view` as a long press does; the menu opens over it.
  ClickTips* lift(TKIsoEntity* view) {
    EXPECT_TRUE(stage->liftForMove(view));
    frames(20, 0.02);  // the menu's opening animation
    ClickTips* menu = ClickTips::peek();
    EXPECT_NE(menu, nullptr);
    return menu;
  }
  // Presses the menu's button of tool `id` (its touch-down event, as the
  // touch dispatcher sends it); false when the menu has none.
  bool press(ClickTips* menu, const std::string& id) {
    const auto& ids = menu->getToolIds();
    for (size_t i = 0; i < ids.size(); ++i) {
      if (ids[i] != id) continue;
      auto* button =
          static_cast<CCControlButton*>(menu->getActiveButtons()->objectAtIndex(i));
      if (!button->isVisible() || !button->isEnabled()) return false;
      button->sendActionsForControlEvents(engine2d::extension::CCControlEventTouchDown);
      frames(1);
      return true;
    }
    return false;
  }
};

TEST_F(MoveMenu, TheRotateButtonTurnsTheObjectAndTheServerKeepsIt) {
  TKIsoEntity* arch = buy(kRoseArch, 10, 10);
  ASSERT_TRUE(answered());
  ASSERT_EQ(arch->getModel()->dataId, 5);
  ClickTips* menu = lift(arch);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(press(menu, "refreshBtn"));
  EXPECT_EQ(arch->getModel()->direction, "1");
  EXPECT_LT(arch->getScaleX(), 0.0f);
  // Turned, the 2x1 arch covers (10, 11) instead of (11, 10).
  EXPECT_EQ(TillKeep::TKTileManager::shared()->getTile(10, 11, 1)->getOwner(), arch);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(5, "direction") == "1"; }))
      << commandLog();
  EXPECT_EQ(sent("building/Rotate").size(), 1u);
}

TEST_F(MoveMenu, ThePutBackButtonStoresTheDecorationAndEndsTheMove) {
  TKIsoEntity* arch = buy(kRoseArch, 10, 10);
  ASSERT_TRUE(answered());
  const int stored = player()->getDecorationInOwnCount(kRoseArch);
  arch->retain();
  ClickTips* menu = lift(arch);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(press(menu, "dec_recover"));
  EXPECT_EQ(arch->getParent(), nullptr);
  EXPECT_FALSE(stage->getIsMoveMode());
  EXPECT_EQ(stage->getMovingEntity(), nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(5, "itemid").empty(); }))
      << commandLog();
  const auto recovered = sent("building/DecorationRecover");
  ASSERT_EQ(recovered.size(), 1u);
  const Params want = {{"itemtype", "decoration"}, {"dataid", "5"}};
  EXPECT_EQ(recovered[0], want);
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return player()->getDecorationInOwnCount(kRoseArch) == stored + 1; }));
  arch->release();
}

}  // namespace
}  // namespace movetest
