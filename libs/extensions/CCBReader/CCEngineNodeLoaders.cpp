// The loaders of the engine's own node classes.

#include <cstring>

#include "CCBReader/CCLabelBMFontLoader.h"
#include "CCBReader/CCLabelTTFLoader.h"
#include "CCBReader/CCLayerColorLoader.h"
#include "CCBReader/CCLayerGradientLoader.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCMenuItemImageLoader.h"
#include "CCBReader/CCMenuItemLoader.h"
#include "CCBReader/CCMenuLoader.h"
#include "CCBReader/CCParticleSystemQuadLoader.h"
#include "CCBReader/CCSpriteLoader.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"

// Every handler in this file checks the node's type with dynamic_cast and the property name with
// an exact match. Only when both hold does it set the value; otherwise it passes the same
// arguments to a base loader, and the chain ends in CCNodeLoader. The few handlers that swallow a
// matched property without setting anything are noted where they occur.
NS_CC_EXT_BEGIN

using ::engine2d::ccBlendFunc;
using ::engine2d::ccColor3B;
using ::engine2d::ccColor4F;
using ::engine2d::CCNode;
using ::engine2d::CCPoint;
using ::engine2d::CCSize;
using ::engine2d::CCSpriteFrame;
using ::engine2d::CCTexture2D;

namespace {
// Whole-name, case-sensitive comparison. Both arguments must be non-null, NUL-terminated strings.
bool is(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

// Calls autorelease() on the new loader and returns it, so a caller that keeps the loader must
// take its own reference.
template <class T>
T* madeLoader(T* loader) {
  loader->autorelease();
  return loader;
}
}  // namespace

// Defines the static T::loader() for a loader class T: allocate with new, autorelease, return. T
// needs a default constructor and a declared static loader(). The macro is undefined right after
// its uses.
#define LOADER_FACTORY(T) \
  T* T::loader() { return madeLoader(new T()); }

// For example, LOADER_FACTORY(CCSpriteLoader) expands to CCSpriteLoader* CCSpriteLoader::loader()
// { return madeLoader(new CCSpriteLoader()); }.
LOADER_FACTORY(CCLayerLoader)
LOADER_FACTORY(CCLayerColorLoader)
LOADER_FACTORY(CCLayerGradientLoader)
LOADER_FACTORY(CCMenuLoader)
LOADER_FACTORY(CCMenuItemImageLoader)
LOADER_FACTORY(CCSpriteLoader)
LOADER_FACTORY(CCLabelBMFontLoader)
LOADER_FACTORY(CCLabelTTFLoader)
LOADER_FACTORY(CCParticleSystemQuadLoader)

#undef LOADER_FACTORY

// --- CCLayerLoader ---

CCNode* CCLayerLoader::createCCNode(CCNode*, CCBReader*) { return ::engine2d::CCLayer::create(); }

void CCLayerLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          bool pCheck, CCBReader* pCCBReader) {
  // Touch and accelerometer map to setters. The mouse and keyboard names are consumed without a
  // call and are not forwarded, so CCNodeLoader never sees them for a layer. A non-layer node goes
  // straight to CCNodeLoader for every name.
  auto* layer = dynamic_cast<::engine2d::CCLayer*>(pNode);
  if (layer != nullptr && is(pPropertyName, "isTouchEnabled")) {
    layer->setTouchEnabled(pCheck);
  } else if (layer != nullptr && is(pPropertyName, "isAccelerometerEnabled")) {
    layer->setAccelerometerEnabled(pCheck);
  } else if (layer != nullptr &&
             (is(pPropertyName, "isMouseEnabled") || is(pPropertyName, "isKeyboardEnabled"))) {
    // Accepted; this system has no mouse or keyboard switches on layers.
  } else {
    CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
  }
}

// --- CCLayerColorLoader ---

CCNode* CCLayerColorLoader::createCCNode(CCNode*, CCBReader*) {
  return ::engine2d::CCLayerColor::create();
}

void CCLayerColorLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent,
                                                const char* pPropertyName, ccColor3B pCCColor3B,
                                                CCBReader* pCCBReader) {
  // Unmatched names go to CCLayerLoader rather than straight to CCNodeLoader, so the chain passes
  // through the layer loader's level first.
  auto* layer = dynamic_cast<::engine2d::CCLayerColor*>(pNode);
  if (layer != nullptr && is(pPropertyName, "color")) {
    layer->setColor(pCCColor3B);
  } else {
    CCLayerLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
  }
}

void CCLayerColorLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent,
                                              const char* pPropertyName, unsigned char pByte,
                                              CCBReader* pCCBReader) {
  auto* layer = dynamic_cast<::engine2d::CCLayerColor*>(pNode);
  // The value is a byte, so the opacity handed to setOpacity is always within 0 to 255.
  if (layer != nullptr && is(pPropertyName, "opacity")) {
    layer->setOpacity(pByte);
  } else {
    CCLayerLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
  }
}

void CCLayerColorLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent,
                                                   const char* pPropertyName,
                                                   ccBlendFunc pCCBlendFunc,
                                                   CCBReader* pCCBReader) {
  // The blend function is applied as read; names other than blendFunc continue to CCLayerLoader.
  auto* layer = dynamic_cast<::engine2d::CCLayerColor*>(pNode);
  if (layer != nullptr && is(pPropertyName, "blendFunc")) {
    layer->setBlendFunc(pCCBlendFunc);
  } else {
    CCLayerLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc,
                                             pCCBReader);
  }
}

// --- CCLayerGradientLoader ---

CCNode* CCLayerGradientLoader::createCCNode(CCNode*, CCBReader*) {
  return ::engine2d::CCLayerGradient::create();
}

void CCLayerGradientLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent,
                                                   const char* pPropertyName, ccColor3B pCCColor3B,
                                                   CCBReader* pCCBReader) {
  // The gradient handlers forward straight to CCLayerLoader, so CCLayerColorLoader's "color" and
  // "opacity" branches are never reached from here. A gradient gets its colours only through the
  // start and end names.
  auto* layer = dynamic_cast<::engine2d::CCLayerGradient*>(pNode);
  if (layer != nullptr && is(pPropertyName, "startColor")) {
    layer->setStartColor(pCCColor3B);
  } else if (layer != nullptr && is(pPropertyName, "endColor")) {
    layer->setEndColor(pCCColor3B);
  } else {
    CCLayerLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
  }
}

void CCLayerGradientLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent,
                                                 const char* pPropertyName, unsigned char pByte,
                                                 CCBReader* pCCBReader) {
  auto* layer = dynamic_cast<::engine2d::CCLayerGradient*>(pNode);
  // The start and end opacities are separate properties, each a byte from 0 to 255, set in
  // whatever order they arrive.
  if (layer != nullptr && is(pPropertyName, "startOpacity")) {
    layer->setStartOpacity(pByte);
  } else if (layer != nullptr && is(pPropertyName, "endOpacity")) {
    layer->setEndOpacity(pByte);
  } else {
    CCLayerLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
  }
}

void CCLayerGradientLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent,
                                                  const char* pPropertyName, CCPoint pPoint,
                                                  CCBReader* pCCBReader) {
  auto* layer = dynamic_cast<::engine2d::CCLayerGradient*>(pNode);
  // The gradient direction is passed as the CCPoint read from the file, without any change here.
  if (layer != nullptr && is(pPropertyName, "vector")) {
    layer->setVector(pPoint);
  } else {
    CCLayerLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
  }
}

void CCLayerGradientLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent,
                                                      const char* pPropertyName,
                                                      ccBlendFunc pCCBlendFunc,
                                                      CCBReader* pCCBReader) {
  auto* layer = dynamic_cast<::engine2d::CCLayerGradient*>(pNode);
  // The gradient's own blendFunc branch; other names fall to CCLayerLoader.
  if (layer != nullptr && is(pPropertyName, "blendFunc")) {
    layer->setBlendFunc(pCCBlendFunc);
  } else {
    CCLayerLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc,
                                             pCCBReader);
  }
}

// --- CCMenuLoader ---

CCNode* CCMenuLoader::createCCNode(CCNode*, CCBReader*) { return ::engine2d::CCMenu::create(); }

// --- CCMenuItemLoader ---

void CCMenuItemLoader::onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent,
                                             const char* pPropertyName, BlockData* pBlockData,
                                             CCBReader* pCCBReader) {
  // A null block for "block" is consumed: the item keeps its previous target and the base loader
  // is not called.
  auto* item = dynamic_cast<::engine2d::CCMenuItem*>(pNode);
  if (item != nullptr && is(pPropertyName, "block")) {
    if (pBlockData != nullptr) {
      // The stored target and menu-handler selector are installed together in one setTarget call.
      item->setTarget(pBlockData->mTarget, pBlockData->mSELMenuHandler);
    }
  } else {
    CCNodeLoader::onHandlePropTypeBlock(pNode, pParent, pPropertyName, pBlockData, pCCBReader);
  }
}

void CCMenuItemLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent,
                                             const char* pPropertyName, bool pCheck,
                                             CCBReader* pCCBReader) {
  auto* item = dynamic_cast<::engine2d::CCMenuItem*>(pNode);
  // Menu items use the key "isEnabled", unlike the controls' "enabled"; other names go to
  // CCNodeLoader.
  if (item != nullptr && is(pPropertyName, "isEnabled")) {
    item->setEnabled(pCheck);
  } else {
    CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
  }
}

// --- CCMenuItemImageLoader ---

CCNode* CCMenuItemImageLoader::createCCNode(CCNode*, CCBReader*) {
  return ::engine2d::CCMenuItemImage::create();
}

void CCMenuItemImageLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent,
                                                        const char* pPropertyName,
                                                        CCSpriteFrame* pCCSpriteFrame,
                                                        CCBReader* pCCBReader) {
  // Each of the three frames is set only when non-null; a null frame for a matched name is dropped
  // without forwarding. Unmatched names go through CCMenuItemLoader, one level up, before
  // CCNodeLoader.
  auto* item = dynamic_cast<::engine2d::CCMenuItemImage*>(pNode);
  if (item != nullptr && is(pPropertyName, "normalSpriteFrame")) {
    if (pCCSpriteFrame != nullptr) item->setNormalSpriteFrame(pCCSpriteFrame);
  } else if (item != nullptr && is(pPropertyName, "selectedSpriteFrame")) {
    if (pCCSpriteFrame != nullptr) item->setSelectedSpriteFrame(pCCSpriteFrame);
  } else if (item != nullptr && is(pPropertyName, "disabledSpriteFrame")) {
    if (pCCSpriteFrame != nullptr) item->setDisabledSpriteFrame(pCCSpriteFrame);
  } else {
    CCMenuItemLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame,
                                                  pCCBReader);
  }
}

// --- CCSpriteLoader ---

CCNode* CCSpriteLoader::createCCNode(CCNode*, CCBReader*) { return ::engine2d::CCSprite::create(); }

void CCSpriteLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent,
                                                 const char* pPropertyName,
                                                 CCSpriteFrame* pCCSpriteFrame,
                                                 CCBReader* pCCBReader) {
  auto* sprite = dynamic_cast<::engine2d::CCSprite*>(pNode);
  // A null display frame is skipped, so the sprite keeps its current frame and the property is not
  // forwarded.
  if (sprite != nullptr && is(pPropertyName, "displayFrame")) {
    if (pCCSpriteFrame != nullptr) sprite->setDisplayFrame(pCCSpriteFrame);
  } else {
    CCNodeLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame,
                                              pCCBReader);
  }
}

void CCSpriteLoader::onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          bool* pFlip, CCBReader* pCCBReader) {
  auto* sprite = dynamic_cast<::engine2d::CCSprite*>(pNode);
  // pFlip must point to at least two bools: index 0 drives setFlipX and index 1 drives setFlipY. A
  // file value of [true, false] therefore mirrors the sprite horizontally only.
  if (sprite != nullptr && is(pPropertyName, "flip")) {
    sprite->setFlipX(pFlip[0]);
    sprite->setFlipY(pFlip[1]);
  } else {
    CCNodeLoader::onHandlePropTypeFlip(pNode, pParent, pPropertyName, pFlip, pCCBReader);
  }
}

void CCSpriteLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent,
                                            const char* pPropertyName, ccColor3B pCCColor3B,
                                            CCBReader* pCCBReader) {
  auto* sprite = dynamic_cast<::engine2d::CCSprite*>(pNode);
  // Colour, opacity and blend function come through three different property types, so a sprite
  // needs a separate call for each.
  if (sprite != nullptr && is(pPropertyName, "color")) {
    sprite->setColor(pCCColor3B);
  } else {
    CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
  }
}

void CCSpriteLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          unsigned char pByte, CCBReader* pCCBReader) {
  auto* sprite = dynamic_cast<::engine2d::CCSprite*>(pNode);
  if (sprite != nullptr && is(pPropertyName, "opacity")) {
    sprite->setOpacity(pByte);
  } else {
    CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
  }
}

void CCSpriteLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent,
                                               const char* pPropertyName, ccBlendFunc pCCBlendFunc,
                                               CCBReader* pCCBReader) {
  auto* sprite = dynamic_cast<::engine2d::CCSprite*>(pNode);
  if (sprite != nullptr && is(pPropertyName, "blendFunc")) {
    sprite->setBlendFunc(pCCBlendFunc);
  } else {
    CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc,
                                            pCCBReader);
  }
}

// --- CCLabelBMFontLoader ---

CCNode* CCLabelBMFontLoader::createCCNode(CCNode*, CCBReader*) {
  return ::engine2d::CCLabelBMFont::create();
}

void CCLabelBMFontLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent,
                                                 const char* pPropertyName, ccColor3B pCCColor3B,
                                                 CCBReader* pCCBReader) {
  // The bitmap-font label's colour, opacity and blend handlers mirror the sprite's, each
  // forwarding unmatched names to CCNodeLoader.
  auto* label = dynamic_cast<::engine2d::CCLabelBMFont*>(pNode);
  if (label != nullptr && is(pPropertyName, "color")) {
    label->setColor(pCCColor3B);
  } else {
    CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
  }
}

void CCLabelBMFontLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent,
                                               const char* pPropertyName, unsigned char pByte,
                                               CCBReader* pCCBReader) {
  auto* label = dynamic_cast<::engine2d::CCLabelBMFont*>(pNode);
  if (label != nullptr && is(pPropertyName, "opacity")) {
    label->setOpacity(pByte);
  } else {
    CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
  }
}

void CCLabelBMFontLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent,
                                                    const char* pPropertyName,
                                                    ccBlendFunc pCCBlendFunc,
                                                    CCBReader* pCCBReader) {
  auto* label = dynamic_cast<::engine2d::CCLabelBMFont*>(pNode);
  if (label != nullptr && is(pPropertyName, "blendFunc")) {
    label->setBlendFunc(pCCBlendFunc);
  } else {
    CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc,
                                            pCCBReader);
  }
}

void CCLabelBMFontLoader::onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent,
                                                  const char* pPropertyName, const char* pFntFile,
                                                  CCBReader* pCCBReader) {
  auto* label = dynamic_cast<::engine2d::CCLabelBMFont*>(pNode);
  // The font file arrives through its own FntFile property type, separate from the label text.
  if (label != nullptr && is(pPropertyName, "fntFile")) {
    label->setFntFile(pFntFile);
  } else {
    CCNodeLoader::onHandlePropTypeFntFile(pNode, pParent, pPropertyName, pFntFile, pCCBReader);
  }
}

void CCLabelBMFontLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent,
                                               const char* pPropertyName, const char* pText,
                                               CCBReader* pCCBReader) {
  auto* label = dynamic_cast<::engine2d::CCLabelBMFont*>(pNode);
  // Label text arrives through the text property type under the name "string"; both label loaders
  // use that key.
  if (label != nullptr && is(pPropertyName, "string")) {
    label->setString(pText);
  } else {
    CCNodeLoader::onHandlePropTypeText(pNode, pParent, pPropertyName, pText, pCCBReader);
  }
}

// --- CCLabelTTFLoader ---

CCNode* CCLabelTTFLoader::createCCNode(CCNode*, CCBReader*) {
  return ::engine2d::CCLabelTTF::create();
}

void CCLabelTTFLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent,
                                              const char* pPropertyName, ccColor3B pCCColor3B,
                                              CCBReader* pCCBReader) {
  auto* label = dynamic_cast<::engine2d::CCLabelTTF*>(pNode);
  // The TTF label repeats the colour, opacity and blend handlers with the same exact names as the
  // other labels.
  if (label != nullptr && is(pPropertyName, "color")) {
    label->setColor(pCCColor3B);
  } else {
    CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
  }
}

void CCLabelTTFLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent,
                                            const char* pPropertyName, unsigned char pByte,
                                            CCBReader* pCCBReader) {
  auto* label = dynamic_cast<::engine2d::CCLabelTTF*>(pNode);
  if (label != nullptr && is(pPropertyName, "opacity")) {
    label->setOpacity(pByte);
  } else {
    CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
  }
}

void CCLabelTTFLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent,
                                                 const char* pPropertyName,
                                                 ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader) {
  auto* label = dynamic_cast<::engine2d::CCLabelTTF*>(pNode);
  if (label != nullptr && is(pPropertyName, "blendFunc")) {
    label->setBlendFunc(pCCBlendFunc);
  } else {
    CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc,
                                            pCCBReader);
  }
}

void CCLabelTTFLoader::onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent,
                                               const char* pPropertyName, const char* pFontTTF,
                                               CCBReader* pCCBReader) {
  auto* label = dynamic_cast<::engine2d::CCLabelTTF*>(pNode);
  // The TTF font arrives under "fontName" for labels, while buttons use the per-state keys
  // "titleTTF|1" to "titleTTF|3".
  if (label != nullptr && is(pPropertyName, "fontName")) {
    label->setFontName(pFontTTF);
  } else {
    CCNodeLoader::onHandlePropTypeFontTTF(pNode, pParent, pPropertyName, pFontTTF, pCCBReader);
  }
}

void CCLabelTTFLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent,
                                            const char* pPropertyName, const char* pText,
                                            CCBReader* pCCBReader) {
  auto* label = dynamic_cast<::engine2d::CCLabelTTF*>(pNode);
  if (label != nullptr && is(pPropertyName, "string")) {
    label->setString(pText);
  } else {
    CCNodeLoader::onHandlePropTypeText(pNode, pParent, pPropertyName, pText, pCCBReader);
  }
}

void CCLabelTTFLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent,
                                                  const char* pPropertyName, float pFloatScale,
                                                  CCBReader* pCCBReader) {
  auto* label = dynamic_cast<::engine2d::CCLabelTTF*>(pNode);
  // fontSize comes through the float-scale property type and is passed to setFontSize without
  // further change.
  if (label != nullptr && is(pPropertyName, "fontSize")) {
    label->setFontSize(pFloatScale);
  } else {
    CCNodeLoader::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale,
                                             pCCBReader);
  }
}

void CCLabelTTFLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent,
                                                      const char* pPropertyName,
                                                      int pIntegerLabeled, CCBReader* pCCBReader) {
  auto* label = dynamic_cast<::engine2d::CCLabelTTF*>(pNode);
  // The name test is done once and reused both to claim the property and to choose the setter. For
  // "verticalAlignment" with 1, horizontal is false, the value is in range, and
  // setVerticalAlignment receives 1.
  const bool horizontal = is(pPropertyName, "horizontalAlignment");
  if (label != nullptr && (horizontal || is(pPropertyName, "verticalAlignment"))) {
    // Left, centre, right; top, centre, bottom: 0 to 2 either way.
    if (pIntegerLabeled < 0 || pIntegerLabeled > 2) {
      ::engine2d::CCLog("CCBReader: %s %d is not 0 to 2; ignored", pPropertyName,
                        pIntegerLabeled);
    } else if (horizontal) {
      label->setHorizontalAlignment(static_cast<::engine2d::CCTextAlignment>(pIntegerLabeled));
    } else {
      label->setVerticalAlignment(
          static_cast<::engine2d::CCVerticalTextAlignment>(pIntegerLabeled));
    }
  } else {
    CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled,
                                                 pCCBReader);
  }
}

void CCLabelTTFLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent,
                                            const char* pPropertyName, CCSize pSize,
                                            CCBReader* pCCBReader) {
  auto* label = dynamic_cast<::engine2d::CCLabelTTF*>(pNode);
  // Only "dimensions" is taken here; every other size property, including contentSize, goes to
  // CCNodeLoader.
  if (label != nullptr && is(pPropertyName, "dimensions")) {
    label->setDimensions(pSize);
  } else {
    CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
  }
}

// --- CCParticleSystemQuadLoader ---

CCNode* CCParticleSystemQuadLoader::createCCNode(CCNode*, CCBReader*) {
  return ::engine2d::CCParticleSystemQuad::create();
}

void CCParticleSystemQuadLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent,
                                                                const char* pPropertyName,
                                                                int pIntegerLabeled,
                                                                CCBReader* pCCBReader) {
  auto* system = dynamic_cast<::engine2d::CCParticleSystemQuad*>(pNode);
  // emitterMode is passed on as the raw labelled int, with no range check in this handler.
  if (system != nullptr && is(pPropertyName, "emitterMode")) {
    system->setEmitterMode(pIntegerLabeled);
  } else {
    CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled,
                                                 pCCBReader);
  }
}

void CCParticleSystemQuadLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent,
                                                       const char* pPropertyName, CCPoint pPoint,
                                                       CCBReader* pCCBReader) {
  auto* system = dynamic_cast<::engine2d::CCParticleSystemQuad*>(pNode);
  // Both the position variance and gravity are points, each set from its own exactly matched name.
  if (system != nullptr && is(pPropertyName, "posVar")) {
    system->setPosVar(pPoint);
  } else if (system != nullptr && is(pPropertyName, "gravity")) {
    system->setGravity(pPoint);
  } else {
    CCNodeLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
  }
}

void CCParticleSystemQuadLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent,
                                                       const char* pPropertyName, float pFloat,
                                                       CCBReader* pCCBReader) {
  auto* system = dynamic_cast<::engine2d::CCParticleSystemQuad*>(pNode);
  // The emission rate and duration are single floats, unlike the value-and-variance pairs handled
  // below.
  if (system != nullptr && is(pPropertyName, "emissionRate")) {
    system->setEmissionRate(pFloat);
  } else if (system != nullptr && is(pPropertyName, "duration")) {
    system->setDuration(pFloat);
  } else {
    CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
  }
}

void CCParticleSystemQuadLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent,
                                                         const char* pPropertyName, int pInteger,
                                                         CCBReader* pCCBReader) {
  auto* system = dynamic_cast<::engine2d::CCParticleSystemQuad*>(pNode);
  if (system != nullptr && is(pPropertyName, "totalParticles")) {
    // The system refuses counts it cannot draw (and negative ones).
    system->setTotalParticles(static_cast<unsigned int>(pInteger));
  } else {
    CCNodeLoader::onHandlePropTypeInteger(pNode, pParent, pPropertyName, pInteger, pCCBReader);
  }
}

void CCParticleSystemQuadLoader::onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent,
                                                          const char* pPropertyName,
                                                          float* pFloatVar, CCBReader* pCCBReader) {
  // Here the node type is tested once up front. A non-particle node is forwarded and the function
  // returns before pFloatVar is read.
  auto* s = dynamic_cast<::engine2d::CCParticleSystemQuad*>(pNode);
  if (s == nullptr) {
    CCNodeLoader::onHandlePropTypeFloatVar(pNode, pParent, pPropertyName, pFloatVar, pCCBReader);
    return;
  }
  // pFloatVar holds two floats, the base value and then its variance. For "life" with [2.0, 0.5],
  // setLife(2.0) and then setLifeVar(0.5) are called.
  const float v = pFloatVar[0];
  const float var = pFloatVar[1];
  // Twelve names are matched in turn, each setting a base and variance pair. A name that matches
  // none goes to CCNodeLoader in the final branch.
  if (is(pPropertyName, "life")) {
    s->setLife(v);
    s->setLifeVar(var);
  } else if (is(pPropertyName, "startSize")) {
    s->setStartSize(v);
    s->setStartSizeVar(var);
  } else if (is(pPropertyName, "endSize")) {
    s->setEndSize(v);
    s->setEndSizeVar(var);
  } else if (is(pPropertyName, "startSpin")) {
    s->setStartSpin(v);
    s->setStartSpinVar(var);
  } else if (is(pPropertyName, "endSpin")) {
    s->setEndSpin(v);
    s->setEndSpinVar(var);
  } else if (is(pPropertyName, "angle")) {
    s->setAngle(v);
    s->setAngleVar(var);
  } else if (is(pPropertyName, "speed")) {
    s->setSpeed(v);
    s->setSpeedVar(var);
  } else if (is(pPropertyName, "tangentialAccel")) {
    s->setTangentialAccel(v);
    s->setTangentialAccelVar(var);
  } else if (is(pPropertyName, "radialAccel")) {
    s->setRadialAccel(v);
    s->setRadialAccelVar(var);
  } else if (is(pPropertyName, "startRadius")) {
    s->setStartRadius(v);
    s->setStartRadiusVar(var);
  } else if (is(pPropertyName, "endRadius")) {
    s->setEndRadius(v);
    s->setEndRadiusVar(var);
  } else if (is(pPropertyName, "rotatePerSecond")) {
    s->setRotatePerSecond(v);
    s->setRotatePerSecondVar(var);
  } else {
    CCNodeLoader::onHandlePropTypeFloatVar(pNode, pParent, pPropertyName, pFloatVar, pCCBReader);
  }
}

void CCParticleSystemQuadLoader::onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent,
                                                            const char* pPropertyName,
                                                            ccColor4F* pCCColor4FVar,
                                                            CCBReader* pCCBReader) {
  auto* system = dynamic_cast<::engine2d::CCParticleSystemQuad*>(pNode);
  // pCCColor4FVar holds two colours: index 0 is the base colour and index 1 its variance, like the
  // float pairs above.
  if (system != nullptr && is(pPropertyName, "startColor")) {
    system->setStartColor(pCCColor4FVar[0]);
    system->setStartColorVar(pCCColor4FVar[1]);
  } else if (system != nullptr && is(pPropertyName, "endColor")) {
    system->setEndColor(pCCColor4FVar[0]);
    system->setEndColorVar(pCCColor4FVar[1]);
  } else {
    CCNodeLoader::onHandlePropTypeColor4FVar(pNode, pParent, pPropertyName, pCCColor4FVar,
                                             pCCBReader);
  }
}

void CCParticleSystemQuadLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent,
                                                           const char* pPropertyName,
                                                           ccBlendFunc pCCBlendFunc,
                                                           CCBReader* pCCBReader) {
  auto* system = dynamic_cast<::engine2d::CCParticleSystemQuad*>(pNode);
  // The particle system's blend function is set directly; other blend names fall to CCNodeLoader.
  if (system != nullptr && is(pPropertyName, "blendFunc")) {
    system->setBlendFunc(pCCBlendFunc);
  } else {
    CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc,
                                            pCCBReader);
  }
}

void CCParticleSystemQuadLoader::onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent,
                                                         const char* pPropertyName,
                                                         CCTexture2D* pCCTexture2D,
                                                         CCBReader* pCCBReader) {
  auto* system = dynamic_cast<::engine2d::CCParticleSystemQuad*>(pNode);
  // The texture pointer from the reader is handed to setTexture as given; other texture properties
  // go to CCNodeLoader.
  if (system != nullptr && is(pPropertyName, "texture")) {
    system->setTexture(pCCTexture2D);
  } else {
    CCNodeLoader::onHandlePropTypeTexture(pNode, pParent, pPropertyName, pCCTexture2D, pCCBReader);
  }
}

NS_CC_EXT_END
