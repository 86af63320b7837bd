#pragma once
// The wishing well's dialogs against the local game server: the mine and
// well tests' set-up on a farm with 200 cash, 2 of the 5 bricks, 7 duct
// tapes and 5 hinges; helpers that tap the well, open it through the unlock
// dialog, find a dialog's slot cells and drag an input item with touches.

#include <string>

#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "Model/TKWishWell.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/WishWell/WishWellUnlockCell.h"
#include "View/Dlg/WishWell/WishWellUnlockPopup.h"
#include "View/Dlg/WishWell/WishWellUpgradePopup.h"
#include "View/Dlg/WishWell/WishWellVowCell.h"
#include "View/Dlg/WishWell/WishWellVowPopup.h"
#include "View/Iso/TKIsoWishingWell.h"
#include "game/minewell/MineWellEnv.h"
#include "gamekit/PopupKit.h"

namespace welltest {

constexpr int kBrick = 100007;
constexpr int kTape = 100008;
constexpr int kHinge = 100009;

class WellDialogsTest : public minewell::MineWellTest {
 protected:
  void serverOptions(gamekit::FarmServer::Options& options) override {
    options.seed = gamekit::gameTestDataDir() + "/well/well_farm.json";
  }
  void SetUp() override {
    MineWellTest::SetUp();
    // Touches map back through the director's view (the dialog's drags).
    engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
    if (director->getOpenGLView() == nullptr) {
      director->setOpenGLView(engine2d::CCEGLView::sharedOpenGLView());
    }
  }
  void TearDown() override {
    if (TillKeep::WishWellVowPopup::hasShared()) TillKeep::WishWellVowPopup::shared()->clearCursor();
    TillKeep::TKStaticData::shared()->setInt(TillKeep::WishWellVowPopup::kFirstOpenKey, 0);
    TillKeep::TKStaticData::shared()->setConfirmCash(0);
    MineWellTest::TearDown();
  }

  TillKeep::TKIsoWishingWell* placeWell() {
    TillKeep::TKMineManager::shared()->addLockedWishWell();
    TillKeep::TKIsoWishingWell* well = nullptr;
    engine2d::CCArray* children = gamekit::isoStage()->getBuildingLayer()->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
      if (auto* found = dynamic_cast<TillKeep::TKIsoWishingWell*>(children->objectAtIndex(i))) {
        well = found;
      }
    }
    return well;
  }
  // The well opened through its unlock dialog, its data id answered.
  TillKeep::TKIsoWishingWell* openedWell() {
    TillKeep::TKIsoWishingWell* well = placeWell();
    if (well == nullptr) return nullptr;
    well->onClick();
    TillKeep::WishWellUnlockPopup* unlock = TillKeep::WishWellUnlockPopup::shared();
    if (!gamekit::pumpUntil([&] { return gamekit::currentPopup() == unlock; })) return nullptr;
    unlock->onBuyBtnClick(unlock->getConfirmBtn(), 0);
    if (!gamekit::pumpUntil([&] { return well->getModel()->dataId > 0; })) return nullptr;
    return well;
  }
  // The well the last login loaded, or null.
  TillKeep::TKWishWell* loadedWell() {
    engine2d::CCArray* entities = player() != nullptr ? player()->entityList : nullptr;
    for (unsigned int i = 0; entities != nullptr && i < entities->count(); ++i) {
      if (auto* well = dynamic_cast<TillKeep::TKWishWell*>(entities->objectAtIndex(i))) return well;
    }
    return nullptr;
  }
  TillKeep::WishWellVowPopup* wishDialog() { return TillKeep::WishWellVowPopup::shared(); }
  TillKeep::WishWellVowCell* slot(int tag) { return wishDialog()->cellAt(tag); }
  int slotCount() {
    engine2d::CCNode* layer = wishDialog()->getCellLayer();
    return layer != nullptr ? static_cast<int>(layer->getChildrenCount()) : 0;
  }

  // A touch at a point of the window in GL coordinates.
  static engine2d::CCTouch* touchAt(const engine2d::CCPoint& world) {
    auto* touch = new engine2d::CCTouch();
    touch->autorelease();
    // Touches come in design units, y down.
    const float height = engine2d::CCDirector::sharedDirector()->getWinSize().height;
    touch->setTouchInfo(0, world.x, height - world.y);
    return touch;
  }
  static engine2d::CCPoint worldOf(engine2d::CCNode* node) {
    return node->getParent() != nullptr ? node->getParent()->convertToWorldSpace(node->getPosition())
                                        : node->getPosition();
  }
  // The middle of the drop rectangle (x 360 to 620, y 180 to 440 in the
  // space of the cell layer's parent).
  engine2d::CCPoint dropPoint() {
    engine2d::CCNode* parent = wishDialog()->getCellLayer()->getParent();
    return parent->convertToWorldSpace(engine2d::CCPoint(490, 310));
  }
  engine2d::CCPoint outsidePoint() {
    engine2d::CCNode* parent = wishDialog()->getCellLayer()->getParent();
    return parent->convertToWorldSpace(engine2d::CCPoint(700, 600));
  }
  // Drags input item `k` to `to` with the dialog's touch handlers.
  void drag(int k, const engine2d::CCPoint& to) {
    auto* button = static_cast<engine2d::CCNode*>(
        wishDialog()->getInputArray()->objectAtIndex(TillKeep::WishWellVowPopup::kInputs + k));
    wishDialog()->ccTouchBegan(touchAt(worldOf(button)), nullptr);
    wishDialog()->ccTouchMoved(touchAt(to), nullptr);
    wishDialog()->ccTouchEnded(touchAt(to), nullptr);
  }
  static std::string labelText(engine2d::CCLabelTTF* label) {
    return label != nullptr ? label->getString() : std::string("<none>");
  }
};

}  // namespace welltest
