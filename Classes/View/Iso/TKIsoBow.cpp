/*
 * A pet house's bowl that draws one sprite, named from the house's picture name and the bowl's
 * state. setState redraws only when the state changes, and setImage replaces any earlier sprite.
 */
#include "View/Iso/TKIsoBow.h"

#include <algorithm>

#include "Ext/TKTextureController.h"

namespace TillKeep {

TKIsoBow* TKIsoBow::create() {
  auto* bowl = new TKIsoBow();
  if (!bowl->init()) {
    delete bowl;
    return nullptr;
  }
  bowl->autorelease();
  return bowl;
}

bool TKIsoBow::init() {
  if (!engine2d::CCNode::init()) return false;
  bowState = kNone;
  return true;
}

void TKIsoBow::initSkin(const std::string& name) {
  skinName = name;
  // A bowl that is already empty keeps its sprite; only the name changes.
  if (bowState != kEmpty) {
    bowState = kEmpty;
    setImage(0);
  }
}

// Filled and reserved both show picture 1.
void TKIsoBow::setState(int s) {
  if (s == bowState) return;
  bowState = s;
  setImage(std::min(s, 1));
}

void TKIsoBow::setImage(int index) {
  removeAllChildrenWithCleanup(true);
  image = nullptr;
  const std::string frame = skinName + "_1_SW_bow_" + std::to_string(index) + ".png";
  engine2d::CCSprite* sprite =
      TKTextureController::shared()->createSpriteTryFromSheet(frame.c_str());
  if (sprite == nullptr) return;
  sprite->setAnchorPoint(engine2d::CCPoint(0, 1));
  addChild(sprite);
  image = sprite;
}

}  // namespace TillKeep
