// The mine against the local game server: the closed mine of a farm without
// one, the level gate, the purchase confirmation and the purchase, digging
// with a tool from the package or bought in the shortage warning, the ore
// collected, and the refusals that put the screen back.

#include <gtest/gtest.h>

#include "MineWellEnv.h"
#include "Model/TKPlayer.h"
#include "Model/TKWorkshop.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/LevelOpen/TKLevelOpenLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Iso/TKIsoMine.h"
#include "gamekit/PopupKit.h"
#include "gamekit/WarnProbe.h"

using TillKeep::TKEntity;
using TillKeep::TKIsoMine;
using TillKeep::TKRechargeLayer;
using TillKeep::TKMineManager;

namespace {

class Mine : public minewell::MineWellTest {
 protected:
  // The locked mine the manager places on a farm without one.
  TKIsoMine* lockedMine() {
    TKMineManager::shared()->addLockedMine();
    return TKMineManager::shared()->getMine();
  }
  // A built mine the server keeps (placed through its control request),
  // shown from the farm's model after a new login.
  TKIsoMine* builtMine(const std::string& workInfo = "") {
    const int dataId = server.place(player()->gameuid, "buildings",
                                    "{\"itemid\":\"230025\",\"iso_x\":\"-38\",\"iso_y\":\"51\","
                                    "\"level\":\"1\",\"lv\":\"1\",\"grids\":\"3\","
                                    "\"place_time\":\"now-9000\",\"work_info\":\"" +
                                        workInfo + "\"}");
    if (dataId < 0 || !start()) return nullptr;
    TKMineManager::shared()->setHasMine(true);
    TKIsoMine* view = TKIsoMine::create();
    view->initData(workshopModel(dataId));
    view->initSkin();
    gamekit::isoStage()->getBuildingLayer()->addChild(view);
    return view;
  }
  bool hasOverlay(TKIsoMine* view, int tag) {
    return view->getOverlayNode()->getChildByTag(tag) != nullptr;
  }
};

TEST_F(Mine, AFarmWithoutMineShowsItClosedAtItsPlace) {
  ASSERT_TRUE(start());
  TKIsoMine* mine = lockedMine();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->getParent(), gamekit::isoStage()->getBuildingLayer());
  EXPECT_EQ(mine->getModel()->isoX, TKIsoMine::kGridX);
  EXPECT_EQ(mine->getModel()->isoY, TKIsoMine::kGridY);
  EXPECT_EQ(mine->getModel()->dataId, -1);
  EXPECT_EQ(mine->getMineState(), TKIsoMine::kClosed);
  EXPECT_TRUE(hasOverlay(mine, TKIsoMine::kCloseTag));
  EXPECT_FALSE(hasOverlay(mine, TKIsoMine::kConstructionTag));
  EXPECT_FALSE(hasOverlay(mine, TKIsoMine::kTipTag));
  EXPECT_FALSE(mine->canMove());
  // a mine model elsewhere is moved to the same place
  TillKeep::TKWorkshop* model = TillKeep::TKWorkshop::create();
  model->isoX = 3;
  model->isoY = 4;
  TKIsoMine* other = TKIsoMine::create();
  other->initData(model);
  EXPECT_EQ(model->isoX, TKIsoMine::kGridX);
  EXPECT_EQ(model->isoY, TKIsoMine::kGridY);
  EXPECT_EQ(other->getGridPoint().x, 3);  // where the model said it was
}

TEST_F(Mine, BelowLevel24ATapOnlyOpensTheLevelDialog) {
  ASSERT_TRUE(start());
  player()->level = 23;
  TKIsoMine* mine = lockedMine();
  mine->onClick();
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKLevelOpenLayer::shared());
  EXPECT_FALSE(mine->getIsUnlocking());
  EXPECT_FALSE(gamekit::confirmState().hasOk);
}

TEST_F(Mine, TheConfirmationOpensAgainAfterCancelAndBuyingPaysAndBuilds) {
  ASSERT_TRUE(start());
  TKIsoMine* mine = lockedMine();
  mine->onClick();
  EXPECT_EQ(gamekit::confirmState().info, text("buyMineConfirm"));
  EXPECT_EQ(gamekit::confirmState().okText, text("startGrub"));
  EXPECT_TRUE(mine->getIsUnlocking());
  // a tap while it is open only says so
  gamekit::resetConfirmLayer();
  mine->onClick();
  EXPECT_EQ(toastShown(), text("buildingNotReadyToClick"));
  EXPECT_FALSE(gamekit::confirmState().hasOk);
  mine->cancelUnlockMine();
  mine->onClick();
  ASSERT_TRUE(gamekit::confirmState().hasOk);

  const int coins = player()->coin;
  ASSERT_TRUE(gamekit::pressConfirmOk());
  EXPECT_EQ(player()->coin, coins - 5000);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return mine->getModel()->dataId > 0; }));
  EXPECT_EQ(mine->getMineState(), TKIsoMine::kBuilding);
  EXPECT_TRUE(hasOverlay(mine, TKIsoMine::kConstructionTag));
  EXPECT_TRUE(hasOverlay(mine, TKIsoMine::kCloseTag));
  EXPECT_GT(mine->getModel()->placeTime, 0);
  const std::string body = lastBodyWith("building/Buy");
  EXPECT_NE(body.find("\"itemid\":\"230025\""), std::string::npos) << body;
  EXPECT_NE(body.find("\"iso_x\":-38"), std::string::npos) << body;
  // the server agrees: a mine at its place, the coins paid
  ASSERT_TRUE(start());
  EXPECT_EQ(player()->coin, coins - 5000);
  EXPECT_NE(workshopModel(mine->getModel()->dataId), nullptr);
}

TEST_F(Mine, TooFewCoinsOpenTheCoinPageAndSendNothing) {
  ASSERT_TRUE(start());
  player()->coin = 4999;
  TKIsoMine* mine = lockedMine();
  mine->onClick();
  ASSERT_TRUE(gamekit::pressConfirmOk());
  EXPECT_EQ(player()->coin, 4999);
  EXPECT_FALSE(mine->getIsUnlocking());
  // The recharge dialog's coin tab is what shows.
  gamekit::pumpFrames(10);
  EXPECT_EQ(gamekit::currentPopup(), TKRechargeLayer::shared());
  EXPECT_EQ(TKRechargeLayer::shared()->getCurrentTab(), 1);
  EXPECT_EQ(commandsSeen("building/Buy"), 0);
}

TEST_F(Mine, ARefusedPurchaseGivesTheCoinsBackAndLetsTheTapAskAgain) {
  ASSERT_TRUE(start());
  // The farm has bought its mine elsewhere meanwhile: the server refuses a
  // second.
  ASSERT_GT(server.place(player()->gameuid, "buildings",
                         "{\"itemid\":\"230025\",\"iso_x\":\"-38\",\"iso_y\":\"51\","
                         "\"level\":\"1\",\"place_time\":\"now-100\"}"),
            0);
  TKIsoMine* mine = lockedMine();
  const int coins = player()->coin;
  mine->onClick();
  ASSERT_TRUE(gamekit::pressConfirmOk());
  EXPECT_EQ(player()->coin, coins - 5000);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return player()->coin == coins; }));
  EXPECT_FALSE(mine->getIsUnlocking());
  EXPECT_EQ(mine->getModel()->dataId, -1);
  EXPECT_EQ(mine->getMineState(), TKIsoMine::kClosed);
}

TEST_F(Mine, AToolDroppedDigsAndTheOreIsCollected) {
  ASSERT_TRUE(start());
  TKIsoMine* mine = builtMine();
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->getMineState(), TKIsoMine::kBuilt);
  EXPECT_EQ(mine->getOverlayNode()->getChildrenCount(), 0u);
  const int picks = count(minewell::kPick);
  ASSERT_EQ(picks, 2);
  // a tool that is not the mine's does nothing
  mine->checkProduce(100010);
  EXPECT_FALSE(TillKeep::TKIsoWorkshop::m_dirtEnabled);

  drop(mine, minewell::kPick);
  EXPECT_EQ(count(minewell::kPick), picks - 1);
  EXPECT_TRUE(TillKeep::TKIsoWorkshop::m_dirtEnabled);
  EXPECT_EQ(TillKeep::CursorController::getCurrentCursor(), nullptr);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !mine->getModel()->producedList->empty(); }));
  EXPECT_FALSE(TillKeep::TKIsoWorkshop::m_dirtEnabled);
  EXPECT_NE(lastBodyWith("building/MineExcavation").find("\"useCash\":0"), std::string::npos);
  mine->getModel()->setState();
  ASSERT_EQ(mine->getModel()->getBuildState(), TKEntity::kReadyToHarvest);
  const std::string ore = mine->getModel()->producedList->front().itemIdText;

  const int before = count(std::stoi(ore));
  mine->onClick();
  EXPECT_TRUE(mine->getModel()->producedList->empty());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/MineHarvest") == 1; }));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return count(std::stoi(ore)) == before + 1; }));
  gamekit::pumpFrames(20);
  EXPECT_EQ(count(std::stoi(ore)), before + 1);  // the server kept it
  ASSERT_TRUE(start());
  EXPECT_EQ(count(std::stoi(ore)), before + 1);
  EXPECT_EQ(count(minewell::kPick), picks - 1);
}

TEST_F(Mine, AGemPaysCashAndARefusedHarvestPutsTheOreBack) {
  ASSERT_TRUE(start());
  TKIsoMine* mine = builtMine("390014:100,390011:100");
  ASSERT_NE(mine, nullptr);
  TillKeep::TKEntity* model = mine->getModel();
  ASSERT_EQ(model->producedList->size(), 2u);
  const int cash = player()->points;
  const int exp = player()->exp;
  mine->onClick();  // the gem: 2 cash (flown to the HUD), 10 experience
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/MineHarvest") == 1; }));
  gamekit::pumpFrames(20);
  ASSERT_EQ(model->producedList->size(), 1u);
  // The screen takes the coal for iron, which the server does not have: the
  // harvest is refused and the ore waits on the mine again.
  ASSERT_TRUE(advance(1));
  const int coal = count(390011);
  model->producedList->front().itemIdText = "390012";
  mine->onClick();
  EXPECT_TRUE(model->producedList->empty());
  EXPECT_EQ(count(390012), 1);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !model->producedList->empty(); }));
  EXPECT_EQ(model->producedList->front().itemIdText, "390012");
  EXPECT_EQ(count(390012), 0);
  // the server paid the gem only
  ASSERT_TRUE(start());
  EXPECT_EQ(player()->points, cash + 2);
  EXPECT_EQ(player()->exp, exp + 10);
  EXPECT_EQ(count(390011), coal);
}

TEST_F(Mine, ARefusedHarvestWhoseFlightNeverLandedTakesNothingBack) {
  ASSERT_TRUE(start());
  TKIsoMine* mine = builtMine("390011:100,390011:100");
  ASSERT_NE(mine, nullptr);
  TillKeep::TKEntity* model = mine->getModel();
  ASSERT_EQ(model->producedList->size(), 2u);
  // The screen takes the coal for an ore the server does not have there:
  // iron (4 experience to the package's share) or a gem (2 cash, 10
  // experience). Its flights to the HUD never land (cut short, as leaving
  // the farm does; a scene without a loot layer starts none), so nothing
  // was ever credited.
  for (const char* shown : {"390012", "390014"}) {
    SCOPED_TRACE(shown);
    ASSERT_TRUE(advance(1));
    model->producedList->front().itemIdText = shown;
    const int exp = player()->exp;
    const int cash = player()->points;
    mine->onClick();
    ASSERT_EQ(model->producedList->size(), 1u);
    if (engine2d::CCNode* loot = TillKeep::UIUtil::getContainerByTag(2500)) {
      loot->removeAllChildrenWithCleanup(true);
    }
    ASSERT_TRUE(gamekit::pumpUntil([&] { return model->producedList->size() == 2u; }));
    gamekit::pumpFrames(20);
    EXPECT_EQ(model->producedList->front().itemIdText, shown);
    EXPECT_EQ(player()->exp, exp);
    EXPECT_EQ(player()->points, cash);
  }
}

TEST_F(Mine, WithoutTheToolTheWarningBuysItAndTheDigIsPaidInCash) {
  ASSERT_TRUE(start());
  TKIsoMine* mine = builtMine();
  ASSERT_NE(mine, nullptr);
  gamekit::resetWarnLayer();
  drop(mine, minewell::kPowder);
  ASSERT_EQ(gamekit::warnShows().size(), 1u);
  EXPECT_EQ(gamekit::warnShows()[0].at("380012"), "1");
  EXPECT_FALSE(TillKeep::TKIsoWorkshop::m_dirtEnabled);  // nothing dug yet
  gamekit::pumpFrames(5);
  EXPECT_EQ(commandsSeen("building/MineExcavation"), 0);
  const int cash = player()->points;
  mine->buyNeedSourceBack();  // bought in the warning
  ASSERT_TRUE(gamekit::pumpUntil([&] { return mine->getModel()->producedList->size() == 2u; }));
  EXPECT_NE(lastBodyWith("building/MineExcavation").find("\"useCash\":1"), std::string::npos);
  EXPECT_EQ(count(minewell::kPowder), 0);
  EXPECT_EQ(player()->points, cash);  // the warning takes the cash, not the mine
}

TEST_F(Mine, SixOresWaitingStillDigSevenDoNot) {
  ASSERT_TRUE(start());
  TKIsoMine* mine = builtMine("390011:1,390011:1,390011:1,390011:1,390011:1,390011:1");
  ASSERT_NE(mine, nullptr);
  ASSERT_EQ(mine->getModel()->producedList->size(), 6u);
  drop(mine, minewell::kPick);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return mine->getModel()->producedList->size() == 7u; }));
  TillKeep::TKIsoWorkshop::m_dirtEnabled = true;
  drop(mine, minewell::kPick);
  EXPECT_EQ(toastShown(), text("workshopRipeFull"));
  EXPECT_FALSE(TillKeep::TKIsoWorkshop::m_dirtEnabled);
  EXPECT_EQ(count(minewell::kPick), 1);
  gamekit::pumpFrames(10);
  EXPECT_EQ(commandsSeen("building/MineExcavation"), 1);
}

TEST_F(Mine, ARefusedDigGivesTheToolBackAndStopsTheDust) {
  ASSERT_TRUE(start());
  TKIsoMine* mine = builtMine();
  ASSERT_NE(mine, nullptr);
  mine->getModel()->dataId += 100;  // a mine the server does not know
  drop(mine, minewell::kPick);
  EXPECT_EQ(count(minewell::kPick), 1);
  EXPECT_TRUE(TillKeep::TKIsoWorkshop::m_dirtEnabled);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return count(minewell::kPick) == 2; }));
  EXPECT_FALSE(TillKeep::TKIsoWorkshop::m_dirtEnabled);
  EXPECT_TRUE(mine->getModel()->producedList->empty());
}

TEST_F(Mine, TheToolsAreTheRowsInputsAndTheStatusNamesTheMineWhileBuilding) {
  ASSERT_TRUE(start());
  TKIsoMine* mine = builtMine();
  ASSERT_NE(mine, nullptr);
  engine2d::CCArray* tools = mine->currentActionTools();
  ASSERT_EQ(tools->count(), 2u);
  auto* offered = static_cast<engine2d::CCArray*>(tools->objectAtIndex(0));
  ASSERT_EQ(offered->count(), 4u);
  EXPECT_STREQ(static_cast<engine2d::CCString*>(offered->objectAtIndex(0))->getCString(), "380011");
  EXPECT_STREQ(static_cast<engine2d::CCString*>(offered->objectAtIndex(2))->getCString(), "380012");
  EXPECT_EQ(static_cast<engine2d::CCArray*>(tools->objectAtIndex(1))->count(), 0u);
  EXPECT_TRUE(mine->isRightToolItem(380012));
  EXPECT_FALSE(mine->isRightToolItem(100010));
  EXPECT_EQ(mine->getStatusTips(), nullptr);
  mine->getModel()->level = 0;
  mine->getModel()->placeTime = TillKeep::CommUtil::getCurrentTime();
  mine->getModel()->setState();
  engine2d::CCArray* tips = mine->getStatusTips();
  ASSERT_NE(tips, nullptr);
  EXPECT_STREQ(static_cast<engine2d::CCString*>(tips->objectAtIndex(0))->getCString(), "Ore");
}

// The mine's and the well's notices replace the one shown before; that one
// may have lost its container meanwhile (a farm shown anew) and be held only
// by its own flight.
TEST_F(Mine, ANoticeReplacesOneWhoseContainerWentAway) {
  ASSERT_TRUE(start());
  engine2d::CCPoolManager::sharedPoolManager()->push();
  TillKeep::TKShowScrollingText* first =
      TillKeep::TKShowScrollingText::create("first", engine2d::CCPoint(0, 0), 3.0f,
                                            engine2d::ccBLACK, 32.0f);
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  ASSERT_NE(first, nullptr);
  first->removeFromParentAndCleanup(false);  // its flight holds it now
  TKIsoMine* mine = lockedMine();
  mine->onClick();
  gamekit::resetConfirmLayer();
  mine->onClick();  // the confirmation is open: a notice
  EXPECT_EQ(toastShown(), text("buildingNotReadyToClick"));
}

}  // namespace
