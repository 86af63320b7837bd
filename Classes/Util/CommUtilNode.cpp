// Touch tests, shader swaps, attention animations and scrolling the farm:
// the node functions of CommUtil.

#include "Controller/TKGameController.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKViewport.h"
#include "Util/CommUtil.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"

using engine2d::CCArray;
using engine2d::CCNode;
using engine2d::CCNodeRGBA;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCTouch;

namespace TillKeep {

namespace {

// These are shader cache keys. When a key has no program in the cache, useProgram leaves the
// node's shader as it is.
constexpr const char* kNormalProgram = kCCShader_PositionTextureColor;
constexpr const char* kDisabledProgram = "TKShaderDisableNodeRGBA";
constexpr const char* kHighlightedProgram = "TKShaderHighlightedNodeRGBA";

void useProgram(CCNodeRGBA* node, const char* key) {
  if (node == nullptr) {
    return;
  }
  engine2d::CCGLProgram* program =
      engine2d::CCShaderCache::sharedShaderCache()->programForKey(key);
  if (program != nullptr) {
    node->setShaderProgram(program);
  }
}

// Calls `visit` with every direct child, in child order, up to the first
// empty slot.
template <class Visit>
void eachChild(CCNode* node, Visit visit) {
  // A null node or a node without a children array visits nothing.
  CCArray* children = node != nullptr ? node->getChildren() : nullptr;
  const unsigned int count = children != nullptr ? children->count() : 0;
  for (unsigned int i = 0; i < count; ++i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (child == nullptr) {
      break;
    }
    visit(child);
  }
}

}  // namespace

bool CommUtil::isTouchInside(CCNode* node, CCTouch* touch) {
  if (node == nullptr || touch == nullptr || node->getParent() == nullptr) {
    return false;
  }
  // The touch is converted into the parent's space because boundingBox is expressed in parent
  // coordinates.
  const CCPoint point = node->getParent()->convertToNodeSpace(touch->getLocation());
  return node->boundingBox().containsPoint(point);
}

bool CommUtil::isRectTouchInside(CCNode* node, CCTouch* touch, int width, int height) {
  if (node == nullptr || touch == nullptr || node->getParent() == nullptr) {
    return false;
  }
  const CCPoint point = node->getParent()->convertToNodeSpace(touch->getLocation());
  // A width x height square centred on the touch, and any overlap counts as a hit. The integer
  // halving rounds odd sizes down, so width 25 puts the left edge 12 units left of the touch.
  const CCRect square(point.x - static_cast<float>(width / 2),
                      point.y - static_cast<float>(height / 2), static_cast<float>(width),
                      static_cast<float>(height));
  return node->boundingBox().intersectsRect(square);
}

bool CommUtil::isTouchInsideRecursive(CCNode* node, CCTouch* touch) {
  if (node == nullptr) {
    return false;
  }
  // With fewer than two children the node's own box decides. With two or more, only the children
  // are tested, recursively, and the node's own box is not. Once hit is true, the || skips testing
  // the remaining children.
  if (node->getChildrenCount() < 2) {
    return isTouchInside(node, touch);
  }
  bool hit = false;
  eachChild(node, [&](CCNode* child) { hit = hit || isTouchInsideRecursive(child, touch); });
  return hit;
}

engine2d::CCSprite* CommUtil::imageToSprite(const char* image, bool grey) {
  // The sprite sheet is tried first and the image file second; when both fail the result is null.
  engine2d::CCSprite* sprite = TKTextureController::shared()->createSpriteTryFromSheet(image);
  if (sprite == nullptr) {
    sprite = engine2d::CCSprite::create(image);
  }
  if (sprite != nullptr && grey) {
    disableSprite(sprite);
  }
  return sprite;
}

void CommUtil::enableSprite(CCNodeRGBA* node) {
  if (node == nullptr) {
    return;
  }
  engine2d::CCGLProgram* normal =
      engine2d::CCShaderCache::sharedShaderCache()->programForKey(kNormalProgram);
  // The program is set only when it differs from the node's current one.
  if (normal != nullptr && node->getShaderProgram() != normal) {
    node->setShaderProgram(normal);
  }
}

void CommUtil::disableSprite(CCNodeRGBA* node) { useProgram(node, kDisabledProgram); }

void CommUtil::highlightedSprite(CCNodeRGBA* node) { useProgram(node, kHighlightedProgram); }

void CommUtil::disableSprites(CCNode* node) {
  // Only direct children are changed. A child that is not a CCNodeRGBA becomes null, which
  // useProgram ignores.
  eachChild(node, [](CCNode* child) { disableSprite(dynamic_cast<CCNodeRGBA*>(child)); });
}

void CommUtil::enableSprites(CCNode* node) {
  eachChild(node, [](CCNode* child) { enableSprite(dynamic_cast<CCNodeRGBA*>(child)); });
}

void CommUtil::twinkSprite(CCNode* node, float duration, float factor) {
  if (node == nullptr) {
    return;
  }
  engine2d::CCActionInterval* scale = engine2d::CCScaleBy::create(duration, factor);
  // Running actions are not stopped here. The node scales by factor and back forever.
  node->runAction(engine2d::CCRepeatForever::create(
      engine2d::CCSequence::createWithTwoActions(scale, scale->reverse())));
  if (auto* rgba = dynamic_cast<CCNodeRGBA*>(node)) {
    rgba->setColor(engine2d::ccWHITE);
    // An RGBA node is reset to white and then tints to grey 200 and back, in 0.5 s each way,
    // forever.
    rgba->runAction(engine2d::CCRepeatForever::create(engine2d::CCSequence::createWithTwoActions(
        engine2d::CCTintTo::create(0.5f, 200, 200, 200),
        engine2d::CCTintTo::create(0.5f, 255, 255, 255))));
  }
}

void CommUtil::playScaleBtnAni(CCNode* node, bool repeat, float start, float factor,
                               float duration) {
  if (node == nullptr) {
    return;
  }
  node->setScale(start);
  node->stopAllActions();
  engine2d::CCActionInterval* scale = engine2d::CCScaleBy::create(duration, factor);
  engine2d::CCActionInterval* pulse =
      engine2d::CCSequence::createWithTwoActions(scale, scale->reverse());
  if (repeat) {
    node->runAction(engine2d::CCRepeatForever::create(pulse));
  } else {
    node->runAction(pulse);
  }
}

void CommUtil::addArrow(int tag, CCPoint position, CCNode* parent) {
  if (parent == nullptr) {
    return;
  }
  engine2d::CCSprite* arrow = TKTextureController::shared()->createSpriteTryFromSheet("DownArrow.png");
  if (arrow == nullptr) {
    return;
  }
  arrow->setTag(tag);
  arrow->setPosition(position);
  // A jump with zero displacement bounces in place, twice at height 40 over 1.5 s, and then the
  // reverse runs.
  engine2d::CCActionInterval* jump = engine2d::CCJumpBy::create(1.5f, CCPoint(0, 0), 40, 2);
  arrow->runAction(engine2d::CCRepeatForever::create(
      engine2d::CCSequence::createWithTwoActions(jump, jump->reverse())));
  // The same tag is passed to addChild, so removeArrow finds the arrow with removeChildByTag.
  parent->addChild(arrow, 0, tag);
}

void CommUtil::removeArrow(int tag, CCNode* parent) {
  if (parent != nullptr) {
    parent->removeChildByTag(tag, true);
  }
}

void CommUtil::recStopAction(CCNode* node) {
  if (node == nullptr) {
    return;
  }
  // Only this node's own isRunning is checked; every descendant is visited whatever its state.
  if (node->isRunning()) {
    node->stopAllActions();
  }
  eachChild(node, [](CCNode* child) { recStopAction(child); });
}

void CommUtil::addTip(engine2d::extension::CCControlButton* button, engine2d::CCLayer* tip,
                      unsigned int controlEvent) {
  if (button == nullptr || tip == nullptr) {
    return;
  }
  // Touch down and drag enter show the tip at the button's x. Drag exit and touch up inside hide
  // it, and any other event, such as a touch up outside, leaves it as it is.
  switch (controlEvent) {
    case engine2d::extension::CCControlEventTouchDown:
    case engine2d::extension::CCControlEventTouchDragEnter:
      tip->setVisible(true);
      tip->setPositionX(button->getPositionX());
      break;
    case engine2d::extension::CCControlEventTouchDragExit:
    case engine2d::extension::CCControlEventTouchUpInside:
      tip->setVisible(false);
      break;
    default:
      break;
  }
}

void CommUtil::isoScrollToPos(int gridX, int gridY, float duration) {
  // The grid cell becomes an OpenGL point, and then the viewport target that centres it. Without a
  // viewport nothing scrolls.
  const CCPoint point = TKMap::gridToOpengl(gridX, gridY);
  const CCPoint target = UIUtil::moveToCenterPostion(point);
  if (TKViewport* viewport = TKGameController::shared()->getMapViewport()) {
    viewport->scrollToSmooth(target, nullptr, duration);
  }
}

}  // namespace TillKeep
