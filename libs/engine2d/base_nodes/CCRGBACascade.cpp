/*
 * Helpers for colour and opacity cascading. The two ccCascaded functions read what a parent hands
 * down, and the two ccScale functions combine a node's own value with it. The two ccPass functions
 * push a displayed value to each child that implements CCRGBAProtocol, and that child then
 * recomputes its own.
 */
#include "base_nodes/CCRGBACascade.h"

#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCArray.h"

NS_CC_BEGIN

GLubyte ccCascadedOpacityFrom(CCNode* parent) {
  // A null parent also yields null here, so it gets the default 255.
  CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
  if (rgba && rgba->isCascadeOpacityEnabled()) {
    return rgba->getDisplayedOpacity();
  }
  return 255;
}

ccColor3B ccCascadedColorFrom(CCNode* parent) {
  CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(parent);
  if (rgba && rgba->isCascadeColorEnabled()) {
    return rgba->getDisplayedColor();
  }
  return ccWHITE;
}

GLubyte ccScaleOpacity(GLubyte own, GLubyte parentOpacity) {
  // The result is truncated, not rounded: own 200 under parent 128 gives 25600 / 255 = 100.39, so
  // 100. A parent of 255 keeps own unchanged.
  return static_cast<GLubyte>(own * parentOpacity / 255.0);
}

ccColor3B ccScaleColor(const ccColor3B& own, const ccColor3B& parentColor) {
  ccColor3B scaled;
  scaled.r = static_cast<GLubyte>(own.r * parentColor.r / 255.0);
  scaled.g = static_cast<GLubyte>(own.g * parentColor.g / 255.0);
  scaled.b = static_cast<GLubyte>(own.b * parentColor.b / 255.0);
  return scaled;
}

void ccPassOpacityToChildren(CCArray* children, GLubyte opacity) {
  if (!children) return;
  CCObject* obj = nullptr;
  CCARRAY_FOREACH(children, obj) {
    if (CCRGBAProtocol* item = dynamic_cast<CCRGBAProtocol*>(obj)) {
      item->updateDisplayedOpacity(opacity);
    }
  }
}

void ccPassColorToChildren(CCArray* children, const ccColor3B& color) {
  if (!children) return;
  CCObject* obj = nullptr;
  CCARRAY_FOREACH(children, obj) {
    if (CCRGBAProtocol* item = dynamic_cast<CCRGBAProtocol*>(obj)) {
      item->updateDisplayedColor(color);
    }
  }
}

NS_CC_END
