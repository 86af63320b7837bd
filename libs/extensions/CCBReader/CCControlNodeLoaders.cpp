// The loaders of the GUI controls.

#include <cstring>

#include "CCBReader/CCControlButtonLoader.h"
#include "CCBReader/CCControlLoader.h"
#include "CCBReader/CCScale9SpriteLoader.h"
#include "CCBReader/CCScrollViewLoader.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"

// Every handler below follows one pattern. It casts the node to the class its loader builds, and
// acts only when the cast succeeds and the property name matches exactly. Otherwise it passes the
// same arguments unchanged to a base loader, so a name that no level claims ends up in
// CCNodeLoader.
NS_CC_EXT_BEGIN

using ::engine2d::ccBlendFunc;
using ::engine2d::ccColor3B;
using ::engine2d::CCNode;
using ::engine2d::CCPoint;
using ::engine2d::CCSize;
using ::engine2d::CCSpriteFrame;

namespace {
// Exact, case-sensitive match of whole names: "enabled" matches neither "isEnabled" nor
// "enabled|1". Both arguments must be non-null, NUL-terminated strings, as std::strcmp requires.
bool is(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

/// The control state named by a property's "|1", "|2" or "|3" suffix after
/// `stem`; 0 when the name is not the stem with one of them.
CCControlState stateOf(const char* name, const char* stem) {
  // Each test reads only a character that the previous test proved lies inside the string. A
  // successful strncmp shows the name has at least n characters, so name[n] is readable, and
  // name[n + 2] is read only when name[n + 1] is not '\0'. For stem "title", "title|2" gives n =
  // 5, name[5] = '|', name[6] = '2', name[7] = '\0', so Highlighted. "titleTTF|1" fails at name[5]
  // = 'T', so a stem that prefixes another never claims its properties.
  const size_t n = std::strlen(stem);
  // A name that ends right after the '|' has no state digit to read.
  if (std::strncmp(name, stem, n) != 0 || name[n] != '|' || name[n + 1] == '\0' ||
      name[n + 2] != '\0') {
    return 0;
  }
  // Only the digits 1 to 3 map to states, so "title|4" gives 0. The callers treat 0 as "not a
  // per-state property of this stem" and forward the call.
  switch (name[n + 1]) {
    case '1':
      return CCControlStateNormal;
    case '2':
      return CCControlStateHighlighted;
    case '3':
      return CCControlStateDisabled;
    default:
      return 0;
  }
}

// Calls autorelease() on the freshly allocated loader and returns it, so whoever keeps the loader
// must take its own reference.
template <class T>
T* madeLoader(T* loader) {
  loader->autorelease();
  return loader;
}
}  // namespace

// Factories for the three loaders whose handlers follow; each call returns a new autoreleased
// instance.
CCControlButtonLoader* CCControlButtonLoader::loader() {
  return madeLoader(new CCControlButtonLoader());
}
CCScale9SpriteLoader* CCScale9SpriteLoader::loader() {
  return madeLoader(new CCScale9SpriteLoader());
}
CCScrollViewLoader* CCScrollViewLoader::loader() { return madeLoader(new CCScrollViewLoader()); }

// --- CCControlLoader ---

void CCControlLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent,
                                            const char* pPropertyName, bool pCheck,
                                            CCBReader* pCCBReader) {
  // Handles the two switches that every CCControl shares. The call arrives here directly for a
  // control node, or from CCControlButtonLoader when the name is not zoomOnTouchDown.
  auto* control = dynamic_cast<CCControl*>(pNode);
  if (control != nullptr && is(pPropertyName, "enabled")) {
    control->setEnabled(pCheck);
  } else if (control != nullptr && is(pPropertyName, "selected")) {
    control->setSelected(pCheck);
  } else {
    // A non-control node, or any other check name, is left to CCNodeLoader.
    CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
  }
}

void CCControlLoader::onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent,
                                                     const char* pPropertyName,
                                                     BlockCCControlData* pBlockCCControlData,
                                                     CCBReader* pCCBReader) {
  auto* control = dynamic_cast<CCControl*>(pNode);
  // Only the property named ccControl is claimed. A null pBlockCCControlData for it is swallowed:
  // nothing is registered and the call is not forwarded.
  if (control != nullptr && is(pPropertyName, "ccControl")) {
    if (pBlockCCControlData != nullptr) {
      // The stored target, handler selector and event mask are registered in one call, with the
      // int mask cast to CCControlEvent.
      control->addTargetWithActionForControlEvents(
          pBlockCCControlData->mTarget, pBlockCCControlData->mSELCCControlHandler,
          static_cast<CCControlEvent>(pBlockCCControlData->mControlEvents));
    }
  } else {
    // Other block-control names, and non-control nodes, go on to CCNodeLoader.
    CCNodeLoader::onHandlePropTypeBlockCCControl(pNode, pParent, pPropertyName, pBlockCCControlData,
                                                 pCCBReader);
  }
}

// --- CCControlButtonLoader ---

CCNode* CCControlButtonLoader::createCCNode(CCNode*, CCBReader*) {
  return CCControlButton::create();
}

void CCControlButtonLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent,
                                                  const char* pPropertyName, bool pCheck,
                                                  CCBReader* pCCBReader) {
  // Handles the one button-only switch. Any other check property, or any non-button node, goes to
  // CCControlLoader, so enabled and selected still apply to buttons.
  auto* button = dynamic_cast<CCControlButton*>(pNode);
  if (button != nullptr && is(pPropertyName, "zoomOnTouchDown")) {
    button->setZoomOnTouchDown(pCheck);
  } else {
    CCControlLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
  }
}

void CCControlButtonLoader::onHandlePropTypeString(CCNode* pNode, CCNode* pParent,
                                                   const char* pPropertyName, const char* pString,
                                                   CCBReader* pCCBReader) {
  auto* button = dynamic_cast<CCControlButton*>(pNode);
  // The state is parsed before the cast is tested, and both must hold. A "title|1" on a non-button
  // node, or a plain "title" with no suffix, is forwarded unchanged.
  const CCControlState state = stateOf(pPropertyName, "title");
  if (button != nullptr && state != 0) {
    // The raw text is wrapped in a new CCString because setTitleForState takes a string object.
    button->setTitleForState(::engine2d::CCString::create(pString), state);
  } else {
    CCControlLoader::onHandlePropTypeString(pNode, pParent, pPropertyName, pString, pCCBReader);
  }
}

void CCControlButtonLoader::onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent,
                                                    const char* pPropertyName, const char* pFontTTF,
                                                    CCBReader* pCCBReader) {
  auto* button = dynamic_cast<CCControlButton*>(pNode);
  // The stem "titleTTF" matches "titleTTF|2" but not "titleTTFSize|2", because stateOf requires
  // '|' right after the stem. The size keys reach the float-scale handler instead.
  const CCControlState state = stateOf(pPropertyName, "titleTTF");
  if (button != nullptr && state != 0) {
    button->setTitleTTFForState(pFontTTF, state);
  } else {
    CCControlLoader::onHandlePropTypeFontTTF(pNode, pParent, pPropertyName, pFontTTF, pCCBReader);
  }
}

void CCControlButtonLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent,
                                                       const char* pPropertyName, float pFloatScale,
                                                       CCBReader* pCCBReader) {
  auto* button = dynamic_cast<CCControlButton*>(pNode);
  // Uses the same per-state parsing as the title. The value arrives as a float through the
  // float-scale property type and is passed on unchanged.
  const CCControlState state = stateOf(pPropertyName, "titleTTFSize");
  if (button != nullptr && state != 0) {
    button->setTitleTTFSizeForState(pFloatScale, state);
  } else {
    CCControlLoader::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale,
                                                pCCBReader);
  }
}

void CCControlButtonLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent,
                                                  const char* pPropertyName, CCPoint pPoint,
                                                  CCBReader* pCCBReader) {
  auto* button = dynamic_cast<CCControlButton*>(pNode);
  // The anchor point of the button's label is matched by exact name; every other point property
  // goes to CCControlLoader.
  if (button != nullptr && is(pPropertyName, "labelAnchorPoint")) {
    button->setLabelAnchorPoint(pPoint);
  } else {
    CCControlLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
  }
}

void CCControlButtonLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent,
                                                 const char* pPropertyName, CCSize pSize,
                                                 CCBReader* pCCBReader) {
  auto* button = dynamic_cast<CCControlButton*>(pNode);
  // The key is matched with its single-r spelling "preferedSize". A name spelled "preferredSize"
  // would not match and would fall through to CCControlLoader.
  if (button != nullptr && is(pPropertyName, "preferedSize")) {
    button->setPreferredSize(pSize);
  } else {
    CCControlLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
  }
}

void CCControlButtonLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent,
                                                        const char* pPropertyName,
                                                        CCSpriteFrame* pCCSpriteFrame,
                                                        CCBReader* pCCBReader) {
  auto* button = dynamic_cast<CCControlButton*>(pNode);
  // For a matched per-state background, a null frame is consumed without a call. The state keeps
  // whatever background it had, and the base loader never sees the property.
  const CCControlState state = stateOf(pPropertyName, "backgroundSpriteFrame");
  if (button != nullptr && state != 0) {
    if (pCCSpriteFrame != nullptr) {
      button->setCCBButtonBackgroundSpriteFrameForState(pCCSpriteFrame, state);
    }
  } else {
    CCControlLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame,
                                                 pCCBReader);
  }
}

void CCControlButtonLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent,
                                                   const char* pPropertyName, ccColor3B pCCColor3B,
                                                   CCBReader* pCCBReader) {
  auto* button = dynamic_cast<CCControlButton*>(pNode);
  // Per-state title colour, parsed from "titleColor|1" to "titleColor|3" like the other per-state
  // keys.
  const CCControlState state = stateOf(pPropertyName, "titleColor");
  if (button != nullptr && state != 0) {
    button->setTitleColorForState(pCCColor3B, state);
  } else {
    CCControlLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
  }
}

// --- CCScale9SpriteLoader ---

CCNode* CCScale9SpriteLoader::createCCNode(CCNode*, CCBReader*) { return CCScale9Sprite::create(); }

void CCScale9SpriteLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent,
                                                       const char* pPropertyName,
                                                       CCSpriteFrame* pCCSpriteFrame,
                                                       CCBReader* pCCBReader) {
  auto* sprite = dynamic_cast<CCScale9Sprite*>(pNode);
  // Unmatched names go straight to CCNodeLoader, since this loader handles no control properties.
  if (sprite != nullptr && is(pPropertyName, "spriteFrame")) {
    sprite->setSpriteFrame(pCCSpriteFrame);
  } else {
    CCNodeLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame,
                                              pCCBReader);
  }
}

void CCScale9SpriteLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent,
                                                  const char* pPropertyName, ccColor3B pCCColor3B,
                                                  CCBReader* pCCBReader) {
  auto* sprite = dynamic_cast<CCScale9Sprite*>(pNode);
  // Colour and opacity arrive through separate property types, so a nine-slice sprite gets two
  // calls to set both.
  if (sprite != nullptr && is(pPropertyName, "color")) {
    sprite->setColor(pCCColor3B);
  } else {
    CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
  }
}

void CCScale9SpriteLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent,
                                                const char* pPropertyName, unsigned char pByte,
                                                CCBReader* pCCBReader) {
  auto* sprite = dynamic_cast<CCScale9Sprite*>(pNode);
  if (sprite != nullptr && is(pPropertyName, "opacity")) {
    sprite->setOpacity(pByte);
  } else {
    CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
  }
}

void CCScale9SpriteLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent,
                                                     const char* pPropertyName,
                                                     ccBlendFunc pCCBlendFunc,
                                                     CCBReader* pCCBReader) {
  // The cast result is only tested, because nothing is set. A matching blend function is dropped
  // here, and it reaches CCNodeLoader only for other names or node types.
  if (dynamic_cast<CCScale9Sprite*>(pNode) != nullptr && is(pPropertyName, "blendFunc")) {
    // Accepted: the nine-slice sprite draws with its pieces' blending.
  } else {
    CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc,
                                            pCCBReader);
  }
}

void CCScale9SpriteLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent,
                                                const char* pPropertyName, CCSize pSize,
                                                CCBReader* pCCBReader) {
  auto* sprite = dynamic_cast<CCScale9Sprite*>(pNode);
  // contentSize is consumed without any call and is not forwarded, so CCNodeLoader never applies
  // it to a nine-slice sprite.
  if (sprite != nullptr && is(pPropertyName, "contentSize")) {
    // Accepted: the preferred size sizes the sprite.
  } else if (sprite != nullptr && is(pPropertyName, "preferedSize")) {
    // The single-r "preferedSize" key is the one that sizes the sprite; a correctly spelled key
    // would go to CCNodeLoader.
    sprite->setPreferredSize(pSize);
  } else {
    CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
  }
}

void CCScale9SpriteLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent,
                                                 const char* pPropertyName, float pFloat,
                                                 CCBReader* pCCBReader) {
  auto* sprite = dynamic_cast<CCScale9Sprite*>(pNode);
  // Each inset has its own setter, called once for each matching property as it arrives. There are
  // four exact names; anything else goes to CCNodeLoader.
  if (sprite != nullptr && is(pPropertyName, "insetLeft")) {
    sprite->setInsetLeft(pFloat);
  } else if (sprite != nullptr && is(pPropertyName, "insetTop")) {
    sprite->setInsetTop(pFloat);
  } else if (sprite != nullptr && is(pPropertyName, "insetRight")) {
    sprite->setInsetRight(pFloat);
  } else if (sprite != nullptr && is(pPropertyName, "insetBottom")) {
    sprite->setInsetBottom(pFloat);
  } else {
    CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
  }
}

// --- CCScrollViewLoader ---

CCNode* CCScrollViewLoader::createCCNode(CCNode*, CCBReader*) { return CCScrollView::create(); }

void CCScrollViewLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent,
                                              const char* pPropertyName, CCSize pSize,
                                              CCBReader* pCCBReader) {
  auto* view = dynamic_cast<CCScrollView*>(pNode);
  // For a scroll view, contentSize sets the visible view size and is not forwarded, so
  // CCNodeLoader's own contentSize handling does not run for it.
  if (view != nullptr && is(pPropertyName, "contentSize")) {
    view->setViewSize(pSize);
  } else {
    CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
  }
}

void CCScrollViewLoader::onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent,
                                                 const char* pPropertyName, CCNode* pCCBFileNode,
                                                 CCBReader* pCCBReader) {
  auto* view = dynamic_cast<CCScrollView*>(pNode);
  if (view != nullptr && is(pPropertyName, "container")) {
    // The container comes from a sub-file node. setContainer must come before the size is read and
    // written back, so that the re-set applies to the new container.
    view->setContainer(pCCBFileNode);
    // Setting the container's own size again recomputes the scroll limits.
    const CCSize containerSize = view->getContentSize();
    view->setContentSize(containerSize);
  } else {
    CCNodeLoader::onHandlePropTypeCCBFile(pNode, pParent, pPropertyName, pCCBFileNode, pCCBReader);
  }
}

void CCScrollViewLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent,
                                               const char* pPropertyName, bool pCheck,
                                               CCBReader* pCCBReader) {
  auto* view = dynamic_cast<CCScrollView*>(pNode);
  // Both switches write the view's fields directly, so no setter logic runs for them. Other check
  // names go to CCNodeLoader.
  if (view != nullptr && is(pPropertyName, "clipsToBounds")) {
    view->m_bClippingToBounds = pCheck;
  } else if (view != nullptr && is(pPropertyName, "bounces")) {
    view->m_bBounceable = pCheck;
  } else {
    CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
  }
}

void CCScrollViewLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent,
                                               const char* pPropertyName, float pFloat,
                                               CCBReader* pCCBReader) {
  auto* view = dynamic_cast<CCScrollView*>(pNode);
  // scale is taken here with a single setScale call instead of being handed to CCNodeLoader.
  if (view != nullptr && is(pPropertyName, "scale")) {
    view->setScale(pFloat);
  } else {
    CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
  }
}

void CCScrollViewLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent,
                                                        const char* pPropertyName,
                                                        int pIntegerLabeled,
                                                        CCBReader* pCCBReader) {
  auto* view = dynamic_cast<CCScrollView*>(pNode);
  // The value 1 passes both bounds and becomes the enum value 1. A value of 3 or -1 is logged and
  // the handler returns, which leaves the direction as it was and does not forward the property.
  if (view != nullptr && is(pPropertyName, "direction")) {
    // The file's labels: 0 horizontal, 1 vertical, 2 both.
    if (pIntegerLabeled < kCCScrollViewDirectionHorizontal ||
        pIntegerLabeled > kCCScrollViewDirectionBoth) {
      ::engine2d::CCLog("CCBReader: scroll direction %d is not 0 to 2; ignored", pIntegerLabeled);
      return;
    }
    view->setDirection(static_cast<CCScrollViewDirection>(pIntegerLabeled));
  } else {
    CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled,
                                                 pCCBReader);
  }
}

NS_CC_EXT_END
