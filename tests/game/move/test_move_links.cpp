// Joining fence pieces moved and dropped on the stage with real touches,
// against the local game server: a piece dropped three cells from one of its
// kind joins it and takes the two cells between; lifted, it lets them go;
// dropped elsewhere, it joins its new neighbour.

#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameController.h"
#include "Dev/TKDevPanelMove.h"
#include "Model/TKEntity.h"
#include "MoveTestEnv.h"
#include "Util/Map/TKMap.h"
#include "Util/Map/TKTile.h"
#include "Util/Map/TKTileManager.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "gamekit/FarmServer.h"
#include "gamekit/PopupKit.h"

using engine2d::CCPoint;
using TillKeep::ShopUI;
using TillKeep::TKGameController;
using TillKeep::TKGameIsoStageLayer;
using TillKeep::TKIsoDecoration;
using TillKeep::TKIsoEntity;

namespace movetest {
namespace {

const int kFence = 290001;  // 1x1, 20 coins, joins pieces of its kind

TKIsoEntity* owner(int x, int y) {
  return TillKeep::TKTileManager::shared()->getTile(x, y, 1)->getOwner();
}

class MoveLinks : public ServerMoveTest {
 protected:
  void SetUp() override {
    ServerMoveTest::SetUp();
    ASSERT_TRUE(login("dev:links-player"));
  }
  // Drags a fence out of the shop and drops it on (x, y); the purchase
  // answered, and the shop it opened again put away.
  TKIsoDecoration* drop(int x, int y) {
    auto* piece = dynamic_cast<TKIsoDecoration*>(TillKeep::devPanelMakeView(kFence));
    EXPECT_NE(piece, nullptr);
    if (piece == nullptr) return nullptr;
    // The shop's take puts the shop away while the piece is dragged; an open
    // shop would have the drop's touches.
    putShopAway();
    stage->getMovableLayer()->addChild(piece, TKGameIsoStageLayer::kShopDragTag,
                                       TKGameIsoStageLayer::kShopDragTag);
    stage->setIsBuy(true);
    const CCPoint at = windowPointOfCell(x, y);
    touchDown(at.x, at.y);
    touchMove(at.x, at.y);
    touchUp(at.x, at.y);
    EXPECT_TRUE(gamekit::pumpUntil(
        [&] { return TKGameController::shared()->getBuyingEntityArr()->count() == 0; }));
    putShopAway();  // the player closes the shop the purchase opened again
    return piece;
  }
  // Closes the shop as its close button does, when it is shown.
  void putShopAway() {
    if (!ShopUI::hasShared() || gamekit::currentPopup() != ShopUI::shared()) return;
    ShopUI::shared()->hide();
    EXPECT_TRUE(gamekit::pumpUntil([] { return gamekit::currentPopup() != ShopUI::shared(); }));
  }
};

TEST_F(MoveLinks, LiftingFreesTheJoinsAndDroppingElsewhereJoinsTheNewNeighbour) {
  TKIsoDecoration* a = drop(2, 5);
  TKIsoDecoration* b = drop(5, 5);
  TKIsoDecoration* c = drop(8, 5);
  ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
  // Dropped three cells apart, each joins the one before it.
  EXPECT_EQ(b->getLinkSkin(), 1);
  EXPECT_EQ(c->getLinkSkin(), 1);
  EXPECT_EQ(owner(3, 5), b);
  EXPECT_EQ(owner(4, 5), b);
  EXPECT_EQ(owner(6, 5), c);
  EXPECT_EQ(owner(7, 5), c);

  // Lifting the middle piece frees its cells and those its neighbour held
  // towards it.
  ASSERT_TRUE(stage->liftForMove(b));
  for (int x : {3, 4, 6, 7}) EXPECT_EQ(owner(x, 5), nullptr) << "cell (" << x << ", 5)";

  // Dragged to (11, 5) and dropped there: it joins c, and c stands alone.
  const CCPoint from = windowPointOfCell(5, 5);
  const CCPoint to = windowPointOfCell(11, 5);
  touchDown(from.x, from.y);
  touchMove(to.x, to.y);
  ASSERT_FALSE(stage->getIsEdgeScrolling());
  EXPECT_EQ(b->getLinkSkin(), 1);
  EXPECT_EQ(c->getLinkSkin(), 0);
  touchUp(to.x, to.y);
  const CCPoint away = windowPointOfCell(2, 2);
  touchDown(away.x, away.y);
  touchUp(away.x, away.y);
  EXPECT_FALSE(stage->getIsMoveMode());
  EXPECT_EQ(b->getModel()->isoX, 11);
  EXPECT_EQ(owner(11, 5), b);
  EXPECT_EQ(owner(9, 5), b);
  EXPECT_EQ(owner(10, 5), b);
  for (int x : {3, 4, 6, 7}) EXPECT_EQ(owner(x, 5), nullptr) << "cell (" << x << ", 5)";
  ASSERT_TRUE(gamekit::pumpUntil([&] { return serverEntry(b->getModel()->dataId, "iso_x") == "11"; }))
      << commandLog();
}

TEST_F(MoveLinks, APieceDroppedBackOnATakenSpotTakesItsJoinsBack) {
  TKIsoDecoration* a = drop(0, 20);
  TKIsoDecoration* b = drop(3, 20);
  ASSERT_TRUE(a != nullptr && b != nullptr);
  ASSERT_EQ(owner(1, 20), b);
  ASSERT_TRUE(stage->liftForMove(b));
  ASSERT_EQ(owner(1, 20), nullptr);
  // Released on a: refused, it goes back to (3, 20) and joins a again.
  const CCPoint from = windowPointOfCell(3, 20);
  const CCPoint onA = windowPointOfCell(0, 20);
  touchDown(from.x, from.y);
  touchMove(onA.x, onA.y);
  EXPECT_TRUE(stage->getIsRedTint());
  touchUp(onA.x, onA.y);
  EXPECT_EQ(b->getModel()->isoX, 3);
  EXPECT_EQ(owner(3, 20), b);
  EXPECT_EQ(owner(1, 20), b);
  EXPECT_EQ(owner(2, 20), b);
  EXPECT_EQ(b->getLinkSkin(), 1);
}

}  // namespace
}  // namespace movetest
