/*
 * Shows a radial ring counted in whole steps. initPercent animates the ring to a base step count
 * and addPercent jumps it one step further. Every percentage that is set goes through
 * setPercentage, which clamps it and recolours the sprite.
 */
#include "View/Dlg/PetChoose/TKPetChooseProgressNode.h"

#include <algorithm>

namespace TillKeep {

using namespace engine2d;

TKPetChooseProgressNode* TKPetChooseProgressNode::create(CCSprite* sprite, int maxPercent) {
  auto* ring = new TKPetChooseProgressNode();
  // A null sprite or a failed init deletes the half-made node and returns null, so callers must
  // check the result.
  if (sprite == nullptr || !ring->initWithSprite(sprite)) {
    delete ring;
    return nullptr;
  }
  ring->autorelease();
  ring->setMaxPercent(maxPercent);
  ring->setType(kCCProgressTimerTypeRadial);
  ring->setReverseDirection(true);
  return ring;
}

// The bands are half-open: 29.9 is red, 30 and 62.9 are yellow, and 63 is green.
ccColor3B TKPetChooseProgressNode::colourOf(float percentage) {
  if (percentage < 30.0f) return ccc3(194, 0, 0);
  if (percentage < 63.0f) return ccc3(194, 173, 0);
  return ccc3(105, 194, 0);
}

void TKPetChooseProgressNode::initPercent(int base) {
  addedPercent = 0;
  basePercent = base;
  setPercentage(0);
  // Stops a fill that is still running before the new one starts, so two fills never fight over
  // the ring.
  stopAllActions();
  runAction(CCProgressTo::create(
      2.0f, static_cast<float>(base) / static_cast<float>(maxPercent) * 100.0f));
}

bool TKPetChooseProgressNode::addPercent() {
  // The cap counts base and added steps together. At 7 one more step is allowed, reaching
  // kTopSteps 8; at 8 the call refuses. maxPercent is not checked here.
  if (basePercent + addedPercent > kTopSteps - 1) return false;
  ++addedPercent;
  stopAllActions();
  setPercentage(static_cast<float>(basePercent + addedPercent) /
                static_cast<float>(maxPercent) * 100.0f);
  return true;
}

void TKPetChooseProgressNode::setPercentage(float percentage) {
  if (percentage == getPercentage()) return;
  // Values past either end are held at 0 or 100 before the colour is picked.
  const float p = std::min(100.0f, std::max(0.0f, percentage));
  if (getSprite() != nullptr) getSprite()->setColor(colourOf(p));
  CCProgressTimer::setPercentage(p);
}

}  // namespace TillKeep
