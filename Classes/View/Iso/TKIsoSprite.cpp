/*
 * Keeps a display rectangle (boundBox) in step with the node's position, so that visit can skip
 * nodes lying outside the stage's viewport. The setDisplayContent* calls size the rectangle, and
 * contentOffset records where the drawn content sits relative to the node. Every position setter
 * then rebuilds the rectangle's origin from the new position plus that offset, one height lower.
 */
#include "View/Iso/TKIsoSprite.h"

#include "Controller/TKGameController.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;

namespace TillKeep {

namespace {
// Nodes parented to the layer with this tag are never culled.
const int kMovableLayerTag = 1500;
}

bool TKIsoSprite::init() {
  if (!CCNode::init()) {
    return false;
  }
  isDrawGrid = false;
  isGridToRed = false;
  hasDisplaySize = false;
  boundBox = CCRect(0, 0, 0, 0);
  contentOffset = CCPoint(0, 0);
  return true;
}

bool TKIsoSprite::isInViewPort() {
  if (!hasDisplaySize) {
    return true;
  }
  // A node in the movable layer is drawn wherever it is.
  if (getParent() != nullptr && getParent()->getTag() == kMovableLayerTag) {
    return true;
  }
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (stage == nullptr) {
    return true;  // no stage to cull against
  }
  // Visibility is set as a side effect of this check, so each call re-hides or re-shows the node.
  const bool inside = stage->getViewPort().intersectsRect(boundBox);
  setVisible(inside);
  return inside;
}

bool TKIsoSprite:: instanceof (const char* name) { return name != nullptr && className == name; }

void TKIsoSprite::setDisplayContentSize(CCNode* node, bool adjust) {
  if (node == nullptr) {
    return;
  }
  boundBox.size = node->getContentSize();
  hasDisplaySize = true;
  boundBox.origin = getPosition();
  setContentPositionOffset(node);
  if (adjust) {
    adjustByAnchorPoint(node->getAnchorPoint());
  }
}

void TKIsoSprite::setDisplayContentSize(float width, float height) {
  boundBox.size = CCSize(width, height);
  hasDisplaySize = true;
}

void TKIsoSprite::setDisplayContentSize(const CCSize& size) {
  setDisplayContentSize(size.width, size.height);
}

void TKIsoSprite::setDisplayContentRect(const CCRect& rect) {
  boundBox = rect;
  hasDisplaySize = true;
}

void TKIsoSprite::setContentPosition(float x, float y) { boundBox.origin = CCPoint(x, y); }

void TKIsoSprite::setContentPosition(const CCPoint& point) { boundBox.origin = point; }

void TKIsoSprite::setContentPositionOffset(CCNode* node) {
  if (node == nullptr) {
    return;
  }
  const CCPoint p = node->getPosition();
  contentOffset = p;
  boundBox.origin.x += p.x;
  // The node's position is taken as the top of the content, so the origin drops by one height.
  // Position (100, 200), child at (10, 50), height 40 gives origin (110, 210).
  boundBox.origin.y = boundBox.origin.y + p.y - boundBox.size.height;
}

void TKIsoSprite::setContentPositionOffset(float x, float y, bool subtractHeight) {
  contentOffset = CCPoint(x, y);
  boundBox.origin.x += x;
  boundBox.origin.y += y;
  if (subtractHeight) {
    boundBox.origin.y -= boundBox.size.height;
  }
}

void TKIsoSprite::adjustByAnchorPoint(const CCPoint& anchor) {
  // A top-left anchor (0, 1) needs no shift. Anchor (0.5, 0.5) on an 80 by 40 box moves the origin
  // 40 left and 20 up, and moves the offset by the same amounts.
  if (anchor.x == 0.0f && anchor.y == 1.0f) {
    return;
  }
  const float w = boundBox.size.width;
  const float h = boundBox.size.height;
  boundBox.origin.x -= anchor.x * w;
  contentOffset.x -= anchor.x * w;
  boundBox.origin.y += (1.0f - anchor.y) * h;
  contentOffset.y += (1.0f - anchor.y) * h;
}

void TKIsoSprite::setPosition(const CCPoint& position) {
  CCNode::setPosition(position);
  boundBox.origin.x = position.x + contentOffset.x;
  // This is the same formula the offset setters use, so moving the node keeps the rectangle over
  // its picture.
  boundBox.origin.y = position.y + contentOffset.y - boundBox.size.height;
}

void TKIsoSprite::setPosition(float x, float y) { TKIsoSprite::setPosition(CCPoint(x, y)); }

void TKIsoSprite::setPositionX(float x) {
  CCNode::setPosition(CCPoint(x, getPositionY()));
  boundBox.origin.x = x + contentOffset.x;
}

void TKIsoSprite::setPositionY(float y) {
  CCNode::setPosition(CCPoint(getPositionX(), y));
  boundBox.origin.y = y + contentOffset.y - boundBox.size.height;
}

void TKIsoSprite::draw() { CCNode::draw(); }

// A culled node skips CCNode::visit, and its children with it.
void TKIsoSprite::visit() {
  if (isInViewPort()) {
    CCNode::visit();
  }
}

}  // namespace TillKeep
