/*
 * Reads the property records of one node from a layout stream and applies them. parseProperties
 * reads each record header and calls the parsePropType method for its type, which consumes the
 * value bytes and may set the node or record an animation base value. It then passes the value to
 * an overridable onHandlePropType method. The base handlers set a few standard node properties,
 * keep unrecognised floats, integers, checks and strings in a per-node custom property dictionary,
 * and log the rest. Nested layout files are read through a child CCBReader, limited by depth,
 * self-nesting and the number of nested reads. A failed read stops all further parsing.
 */
#include "CCBReader/CCNodeLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CCBReader/CCBFileLoader.h"
#include "CCBReader/CCBHelpers.h"
#include "CCBReader/CCBReader.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "textures/CCTextureCache.h"

NS_CC_EXT_BEGIN

using ::engine2d::CCArray;
using ::engine2d::CCDictionary;
using ::engine2d::CCNode;
using ::engine2d::CCObject;
using ::engine2d::CCPoint;
using ::engine2d::CCSize;
using ::engine2d::CCString;

namespace {
// Only logs the name. The base handlers call it for any name they do not apply; the record's bytes
// have already been consumed, so parsing goes on.
void unexpectedProperty(const char* name) {
  ::engine2d::CCLog("Unexpected property: '%s'!\n", name);
}

// The object a callback property binds to. In script-controlled files the
// binding is only recorded by name and there is no target.
CCObject* callbackTarget(CCNode* node, CCBReader* reader, const std::string& selectorName,
                         int selectorTarget) {
  // In script-controlled files nothing is resolved here. The node and selector name are queued on
  // the reader: under the document root when that is the target, and under the owner for every
  // other target type. Null is then returned, so no native callback is bound.
  if (reader->isJSControlled()) {
    if (selectorTarget == kCCBTargetTypeDocumentRoot) {
      reader->addDocumentCallbackNode(node);
      reader->addDocumentCallbackName(selectorName);
    } else {
      reader->addOwnerCallbackNode(node);
      reader->addOwnerCallbackName(selectorName);
    }
    return nullptr;
  }
  // In the native case the document root is the animation manager's root node and the owner is the
  // reader's owner; any other target type leaves target null.
  CCObject* target = nullptr;
  if (selectorTarget == kCCBTargetTypeDocumentRoot) {
    target = reader->getAnimationManager()->getRootNode();
  } else if (selectorTarget == kCCBTargetTypeOwner) {
    target = reader->getOwner();
  }
  // An empty selector name yields null even when a target exists, so callers bind nothing.
  return selectorName.empty() ? nullptr : target;
}

// True only when the reader has an animated-property set and the name is in it. A null set means
// nothing is animated, so no base value is recorded.
bool isAnimated(CCBReader* reader, const char* name) {
  std::set<std::string>* animated = reader->getAnimatedProperties();
  return animated != nullptr && animated->count(name) > 0;
}
}  // namespace

// The loader holds one reference to this dictionary. parseProperties replaces it for each node,
// and the destructor releases whichever one is current.
CCNodeLoader::CCNodeLoader() : m_pCustomProperties(new CCDictionary()) {}

CCNodeLoader::~CCNodeLoader() { CC_SAFE_RELEASE(m_pCustomProperties); }

// Returns an autoreleased plain CCNodeLoader, so whoever keeps it must retain it.
CCNodeLoader* CCNodeLoader::loader() {
  CCNodeLoader* ret = new CCNodeLoader();
  ret->autorelease();
  return ret;
}

// Returns the dictionary of the node parsed last, which parseProperties puts back before
// returning. The next parseProperties releases the loader's reference, so a caller keeping this
// dictionary longer must retain it.
CCDictionary* CCNodeLoader::getCustomProperties() { return m_pCustomProperties; }

// Stores value under name in the dictionary of the node being parsed. The base float, integer,
// check and string handlers call it.
void CCNodeLoader::setCustomProperty(const char* name, CCBValue* value) {
  m_pCustomProperties->setObject(value, name);
}

// Only creates the node; reading its properties is the separate parseProperties call.
CCNode* CCNodeLoader::loadCCNode(CCNode* pParent, CCBReader* pCCBReader) {
  return createCCNode(pParent, pCCBReader);
}

// The base version makes a plain CCNode and ignores both arguments. Subclass loaders override it
// to build their own node type.
CCNode* CCNodeLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pCCBReader);
  return CCNode::create();
}

void CCNodeLoader::parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
  // The custom properties belong to this node alone: a node is never offered
  // what an earlier node of the same class carried. A nested file read by
  // one of the properties may use this loader too, so the node's own
  // dictionary is put back before each property.
  CCDictionary* mine = new CCDictionary();  // the loader's reference
  CC_SAFE_RELEASE(m_pCustomProperties);
  m_pCustomProperties = mine;
  // This record's own reference, dropped however the record ends.
  mine->retain();
  // Held releases its object on every exit from this function, including the breaks below, so the
  // record's reference is always dropped.
  struct Held {
    CCObject* object;
    ~Held() { object->release(); }
  } held{mine};
  // A nested read may have put its own node's dictionary in place.
  const auto putMineBack = [this, mine] {
    // Worked count on mine: new gives 1 (the loader's) and the retain makes 2 (this record's). A
    // nested parse with this same loader releases the loader's reference, leaving 1, and installs
    // its own dictionary. This retain brings mine back to 2 before the nested dictionary is
    // released. Held's release at the end then leaves only the loader's single reference.
    if (m_pCustomProperties != mine) {
      mine->retain();
      CC_SAFE_RELEASE(m_pCustomProperties);
      m_pCustomProperties = mine;
    }
  };

  // The stream gives two counts, regular properties first and extra ones after. A record is extra
  // once its index reaches numRegularProps: with 5 regular and 2 extra, indices 5 and 6 are extra.
  const int numRegularProps = pCCBReader->readCount();
  const int numExtraProps = pCCBReader->readCount();
  const int propertyCount = numRegularProps + numExtraProps;

  // The reader's failure flag is checked on each pass, so the loop stops as soon as any parse, a
  // nested file included, marks the stream bad.
  for (int i = 0; i < propertyCount && !pCCBReader->hasReadFailed(); i++) {
    // Done first in each pass because the previous record may have been a nested file whose parse
    // installed another node's dictionary in this same loader.
    putMineBack();
    const bool isExtraProp = i >= numRegularProps;
    // Each record header is read in this order: type, cached name, then a platform byte.
    const int type = pCCBReader->readInt(false);
    const std::string propertyName = pCCBReader->readCachedString();
    const int platform = pCCBReader->readByte();
    // A header that failed to read has no usable type, so nothing is dispatched.
    if (pCCBReader->hasReadFailed()) {
      break;
    }
    // Records for other platforms are still parsed below, because their value bytes must be
    // consumed to keep the stream aligned; only the handler call is skipped.
    bool setProp = platform == kCCBPlatformAll || platform == kCCBPlatformIOS;
    const char* name = propertyName.c_str();

    // For a nested file container whose file was loaded, extra properties go to the nested root
    // rather than to the container. pNode stays reassigned for the rest of the loop.
    if (auto* ccbNode = dynamic_cast<CCBFile*>(pNode)) {
      if (ccbNode->getCCBFileNode() != nullptr && isExtraProp) {
        // From here on the properties go to the nested file's root, the
        // first one only when that file declared it.
        pNode = ccbNode->getCCBFileNode();
        // The root's user object is the list of extra property names that the nested file recorded
        // on its own root while it was read, in the branch below.
        auto* extraPropsNames = dynamic_cast<CCArray*>(pNode->getUserObject());
        bool found = false;
        CCObject* object = nullptr;
        CCARRAY_FOREACH(extraPropsNames, object) {
          auto* extraName = dynamic_cast<CCString*>(object);
          if (extraName != nullptr && extraName->compare(name) == 0) {
            found = true;
            break;
          }
        }
        // The &= keeps the platform filter: the property applies only when the platform matches
        // and the nested file also declared its name.
        setProp &= found;
      }
    } else if (isExtraProp && pNode == pCCBReader->getAnimationManager()->getRootNode()) {
      auto* extraPropsNames = dynamic_cast<CCArray*>(pNode->getUserObject());
      // The list is created on the first extra property and reused for the later ones.
      if (extraPropsNames == nullptr) {
        extraPropsNames = CCArray::create();
        pNode->setUserObject(extraPropsNames);
      }
      extraPropsNames->addObject(CCString::create(propertyName));
    }

    // Every case parses its value whatever setProp is, so the stream always advances by the same
    // bytes; setProp only gates the handler call. Some parsers also touch the node or the
    // animation manager before this gate.
    switch (type) {
      case kCCBPropTypePosition: {
        CCPoint position = parsePropTypePosition(pNode, pParent, pCCBReader, name);
        if (setProp) onHandlePropTypePosition(pNode, pParent, name, position, pCCBReader);
        break;
      }
      case kCCBPropTypePoint: {
        CCPoint point = parsePropTypePoint(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypePoint(pNode, pParent, name, point, pCCBReader);
        break;
      }
      case kCCBPropTypePointLock: {
        CCPoint pointLock = parsePropTypePointLock(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypePointLock(pNode, pParent, name, pointLock, pCCBReader);
        break;
      }
      case kCCBPropTypeSize: {
        CCSize size = parsePropTypeSize(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeSize(pNode, pParent, name, size, pCCBReader);
        break;
      }
      case kCCBPropTypeScaleLock: {
        float* scaleLock = parsePropTypeScaleLock(pNode, pParent, pCCBReader, name);
        if (setProp) onHandlePropTypeScaleLock(pNode, pParent, name, scaleLock, pCCBReader);
        // The scale lock, FloatXY, FloatVar, Color4FVar and Flip parsers return new[] arrays that
        // are freed right after the handler. A handler must therefore copy the values, not keep
        // the pointer.
        delete[] scaleLock;
        break;
      }
      case kCCBPropTypeFloat: {
        float f = parsePropTypeFloat(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeFloat(pNode, pParent, name, f, pCCBReader);
        break;
      }
      case kCCBPropTypeFloatXY: {
        float* xy = parsePropTypeFloatXY(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeFloatXY(pNode, pParent, name, xy, pCCBReader);
        delete[] xy;
        break;
      }
      case kCCBPropTypeDegrees: {
        float degrees = parsePropTypeDegrees(pNode, pParent, pCCBReader, name);
        if (setProp) onHandlePropTypeDegrees(pNode, pParent, name, degrees, pCCBReader);
        break;
      }
      case kCCBPropTypeFloatScale: {
        float floatScale = parsePropTypeFloatScale(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeFloatScale(pNode, pParent, name, floatScale, pCCBReader);
        break;
      }
      case kCCBPropTypeInteger: {
        int integer = parsePropTypeInteger(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeInteger(pNode, pParent, name, integer, pCCBReader);
        break;
      }
      case kCCBPropTypeIntegerLabeled: {
        int integerLabeled = parsePropTypeIntegerLabeled(pNode, pParent, pCCBReader);
        if (setProp) {
          onHandlePropTypeIntegerLabeled(pNode, pParent, name, integerLabeled, pCCBReader);
        }
        break;
      }
      case kCCBPropTypeFloatVar: {
        float* floatVar = parsePropTypeFloatVar(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeFloatVar(pNode, pParent, name, floatVar, pCCBReader);
        delete[] floatVar;
        break;
      }
      case kCCBPropTypeCheck: {
        bool check = parsePropTypeCheck(pNode, pParent, pCCBReader, name);
        if (setProp) onHandlePropTypeCheck(pNode, pParent, name, check, pCCBReader);
        break;
      }
      case kCCBPropTypeSpriteFrame: {
        ::engine2d::CCSpriteFrame* frame =
            parsePropTypeSpriteFrame(pNode, pParent, pCCBReader, name);
        if (setProp) onHandlePropTypeSpriteFrame(pNode, pParent, name, frame, pCCBReader);
        break;
      }
      case kCCBPropTypeAnimation: {
        ::engine2d::CCAnimation* animation = parsePropTypeAnimation(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeAnimation(pNode, pParent, name, animation, pCCBReader);
        break;
      }
      case kCCBPropTypeTexture: {
        ::engine2d::CCTexture2D* texture = parsePropTypeTexture(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeTexture(pNode, pParent, name, texture, pCCBReader);
        break;
      }
      case kCCBPropTypeByte: {
        unsigned char byte = parsePropTypeByte(pNode, pParent, pCCBReader, name);
        if (setProp) onHandlePropTypeByte(pNode, pParent, name, byte, pCCBReader);
        break;
      }
      case kCCBPropTypeColor3: {
        ::engine2d::ccColor3B color3B = parsePropTypeColor3(pNode, pParent, pCCBReader, name);
        if (setProp) onHandlePropTypeColor3(pNode, pParent, name, color3B, pCCBReader);
        break;
      }
      case kCCBPropTypeColor4FVar: {
        ::engine2d::ccColor4F* color4FVar = parsePropTypeColor4FVar(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeColor4FVar(pNode, pParent, name, color4FVar, pCCBReader);
        delete[] color4FVar;
        break;
      }
      case kCCBPropTypeFlip: {
        bool* flip = parsePropTypeFlip(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeFlip(pNode, pParent, name, flip, pCCBReader);
        delete[] flip;
        break;
      }
      case kCCBPropTypeBlendmode: {
        ::engine2d::ccBlendFunc blendFunc = parsePropTypeBlendFunc(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeBlendFunc(pNode, pParent, name, blendFunc, pCCBReader);
        break;
      }
      case kCCBPropTypeFntFile: {
        // Font file paths get the reader's CCB root path prepended here, while the texture,
        // animation and nested file parsers prepend it themselves.
        std::string fntFile =
            pCCBReader->getCCBRootPath() + parsePropTypeFntFile(pNode, pParent, pCCBReader);
        // fntFile is a local string, so the pointer passed to the handler is valid only during
        // this call.
        if (setProp) onHandlePropTypeFntFile(pNode, pParent, name, fntFile.c_str(), pCCBReader);
        break;
      }
      case kCCBPropTypeFontTTF: {
        std::string fontTTF = parsePropTypeFontTTF(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeFontTTF(pNode, pParent, name, fontTTF.c_str(), pCCBReader);
        break;
      }
      case kCCBPropTypeString: {
        std::string string = parsePropTypeString(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeString(pNode, pParent, name, string.c_str(), pCCBReader);
        break;
      }
      case kCCBPropTypeText: {
        std::string text = parsePropTypeText(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeText(pNode, pParent, name, text.c_str(), pCCBReader);
        break;
      }
      case kCCBPropTypeBlock: {
        BlockData* blockData = parsePropTypeBlock(pNode, pParent, pCCBReader);
        // parsePropTypeBlock returns null when no target or selector resolves, and the handler is
        // still called with that null here. The CCControl case below skips its handler instead.
        // Deleting null does nothing.
        if (setProp) onHandlePropTypeBlock(pNode, pParent, name, blockData, pCCBReader);
        delete blockData;
        break;
      }
      case kCCBPropTypeBlockCCControl: {
        BlockCCControlData* blockCCControlData =
            parsePropTypeBlockCCControl(pNode, pParent, pCCBReader);
        if (setProp && blockCCControlData != nullptr) {
          onHandlePropTypeBlockCCControl(pNode, pParent, name, blockCCControlData, pCCBReader);
        }
        delete blockCCControlData;
        break;
      }
      case kCCBPropTypeCCBFile: {
        CCNode* ccbFileNode = parsePropTypeCCBFile(pNode, pParent, pCCBReader);
        if (setProp) onHandlePropTypeCCBFile(pNode, pParent, name, ccbFileNode, pCCBReader);
        break;
      }
      default:
        ::engine2d::CCLog("Unexpected property type: '%d'!\n", type);
        // Its value bytes are unknown: nothing after it can be read.
        pCCBReader->setReadFailed();
        break;
    }
  }
  // Runs again after the last record, in case it was a nested file, so that getCustomProperties
  // then returns this node's dictionary.
  putMineBack();
}

// --- parse operations ---

CCPoint CCNodeLoader::parsePropTypePosition(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                            const char* pPropertyName) {
  const float x = pCCBReader->readFloat();
  const float y = pCCBReader->readFloat();
  const int type = pCCBReader->readInt(false);
  // The container size comes from the animation manager for this parent, and getAbsolutePosition
  // turns the stored value and its type into points.
  const CCSize containerSize = pCCBReader->getAnimationManager()->getContainerSize(pParent);
  CCPoint pt = getAbsolutePosition(CCPoint(x, y), type, containerSize, pPropertyName);
  // The node is positioned here during parsing, even when the platform filter later skips the
  // handler.
  pNode->setPosition(pt);
  // The base value is the raw x, y and type triple, not the converted point.
  if (isAnimated(pCCBReader, pPropertyName)) {
    CCArray* baseValue =
        CCArray::create(CCBValue::create(x), CCBValue::create(y), CCBValue::create(type), nullptr);
    pCCBReader->getAnimationManager()->setBaseValue(baseValue, pNode, pPropertyName);
  }
  return pt;
}

CCPoint CCNodeLoader::parsePropTypePoint(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  const float x = pCCBReader->readFloat();
  const float y = pCCBReader->readFloat();
  return CCPoint(x, y);
}

CCPoint CCNodeLoader::parsePropTypePointLock(CCNode* pNode, CCNode* pParent,
                                             CCBReader* pCCBReader) {
  return parsePropTypePoint(pNode, pParent, pCCBReader);
}

// Unlike position, size only converts the value; setting it on the node is left to the handler.
CCSize CCNodeLoader::parsePropTypeSize(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  float width = pCCBReader->readFloat();
  float height = pCCBReader->readFloat();
  const int type = pCCBReader->readInt(false);
  const CCSize containerSize = pCCBReader->getAnimationManager()->getContainerSize(pParent);
  // Worked with a container 480 wide. RelativeContainer with width 20 gives 460, and Percent with
  // 33 gives trunc(158.4) = 158. HorizontalPercent changes only the width and VerticalPercent only
  // the height. MultiplyResolution with a scale of 2 turns 100 into 200. An unknown type is logged
  // and the raw values are kept.
  switch (type) {
    case kCCBSizeTypeAbsolute:
      break;
    case kCCBSizeTypeRelativeContainer:
      width = containerSize.width - width;
      height = containerSize.height - height;
      break;
    case kCCBSizeTypePercent:
      width = std::trunc(containerSize.width * width / 100.0f);
      height = std::trunc(containerSize.height * height / 100.0f);
      break;
    case kCCBSizeTypeHorizontalPercent:
      width = std::trunc(containerSize.width * width / 100.0f);
      break;
    case kCCBSizeTypeVerticalPercent:
      height = std::trunc(containerSize.height * height / 100.0f);
      break;
    case kCCBSizeTypeMultiplyResolution: {
      const float resolutionScale = CCBReader::getResolutionScale();
      width *= resolutionScale;
      height *= resolutionScale;
      break;
    }
    default:
      ::engine2d::CCLog("Unknown CCB type.");
      break;
  }
  return CCSize(width, height);
}

float* CCNodeLoader::parsePropTypeScaleLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                            const char* pPropertyName) {
  CC_UNUSED_PARAM(pParent);
  float x = pCCBReader->readFloat();
  float y = pCCBReader->readFloat();
  const int type = pCCBReader->readInt(false);
  // setRelativeScale gets the raw values and the type, before the resolution multiply below.
  setRelativeScale(pNode, x, y, type, pPropertyName);
  if (isAnimated(pCCBReader, pPropertyName)) {
    CCArray* baseValue =
        CCArray::create(CCBValue::create(x), CCBValue::create(y), CCBValue::create(type), nullptr);
    pCCBReader->getAnimationManager()->setBaseValue(baseValue, pNode, pPropertyName);
  }
  // Only the returned pair is multiplied: 1.5 with a resolution scale of 2 becomes 3, while the
  // base value recorded above stays 1.5. The caller frees the array with delete[].
  if (type == kCCBScaleTypeMultiplyResolution) {
    x *= CCBReader::getResolutionScale();
    y *= CCBReader::getResolutionScale();
  }
  float* scaleLock = new float[2];
  scaleLock[0] = x;
  scaleLock[1] = y;
  return scaleLock;
}

float CCNodeLoader::parsePropTypeFloat(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  return pCCBReader->readFloat();
}

// Degrees are recorded as an animation base value when animated; the node itself is set only by
// the handler.
float CCNodeLoader::parsePropTypeDegrees(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                         const char* pPropertyName) {
  CC_UNUSED_PARAM(pParent);
  const float degrees = pCCBReader->readFloat();
  if (isAnimated(pCCBReader, pPropertyName)) {
    pCCBReader->getAnimationManager()->setBaseValue(CCBValue::create(degrees), pNode,
                                                    pPropertyName);
  }
  return degrees;
}

// Worked: 0.5 with MultiplyResolution and a resolution scale of 2 returns 1.0, and any other type
// returns the value as read. Unlike scale lock, no base value is kept.
float CCNodeLoader::parsePropTypeFloatScale(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  float f = pCCBReader->readFloat();
  const int type = pCCBReader->readInt(false);
  if (type == kCCBScaleTypeMultiplyResolution) {
    f *= CCBReader::getResolutionScale();
  }
  return f;
}

// Integers are read with readInt(true), while the type and enum fields in this file use
// readInt(false).
int CCNodeLoader::parsePropTypeInteger(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  return pCCBReader->readInt(true);
}

int CCNodeLoader::parsePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent,
                                              CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  return pCCBReader->readInt(true);
}

// Reads two floats in file order; the caller owns the new[] array.
float* CCNodeLoader::parsePropTypeFloatVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  float* floatVar = new float[2];
  floatVar[0] = pCCBReader->readFloat();
  floatVar[1] = pCCBReader->readFloat();
  return floatVar;
}

// FloatXY has the same wire form as FloatVar: two floats.
float* CCNodeLoader::parsePropTypeFloatXY(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
  return parsePropTypeFloatVar(pNode, pParent, pCCBReader);
}

bool CCNodeLoader::parsePropTypeCheck(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                      const char* pPropertyName) {
  CC_UNUSED_PARAM(pParent);
  const bool ret = pCCBReader->readBool();
  if (isAnimated(pCCBReader, pPropertyName)) {
    pCCBReader->getAnimationManager()->setBaseValue(CCBValue::create(ret), pNode, pPropertyName);
  }
  return ret;
}

::engine2d::CCSpriteFrame* CCNodeLoader::parsePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent,
                                                                  CCBReader* pCCBReader,
                                                                  const char* pPropertyName) {
  CC_UNUSED_PARAM(pParent);
  // Two cached strings are read, sheet name then file name. Both are read before the failure
  // check, so a bad stream returns null without a lookup.
  const std::string spriteSheet = pCCBReader->readCachedString();
  const std::string spriteFile = pCCBReader->readCachedString();
  if (pCCBReader->hasReadFailed()) {
    return nullptr;
  }
  ::engine2d::CCSpriteFrame* spriteFrame = pCCBReader->spriteFrameFor(spriteSheet, spriteFile);
  // The base value is kept only for a frame that was actually found.
  if (spriteFrame != nullptr && isAnimated(pCCBReader, pPropertyName)) {
    pCCBReader->getAnimationManager()->setBaseValue(spriteFrame, pNode, pPropertyName);
  }
  return spriteFrame;
}

::engine2d::CCAnimation* CCNodeLoader::parsePropTypeAnimation(CCNode* pNode, CCNode* pParent,
                                                              CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  // The root path is prepended before the animation name is read, and both names then pass through
  // lastPathComponent.
  std::string animationFile = pCCBReader->getCCBRootPath() + pCCBReader->readCachedString();
  std::string animation = pCCBReader->readCachedString();
  if (pCCBReader->hasReadFailed()) {
    return nullptr;
  }
  animation = CCBReader::lastPathComponent(animation.c_str());
  animationFile = CCBReader::lastPathComponent(animationFile.c_str());
  // An empty animation name returns null without touching the animation cache.
  if (animation.empty()) {
    return nullptr;
  }
  ::engine2d::CCAnimationCache* cache = ::engine2d::CCAnimationCache::sharedAnimationCache();
  // The file is loaded into the shared animation cache on every call, and the animation is then
  // looked up there by name.
  cache->addAnimationsWithFile(animationFile.c_str());
  return cache->animationByName(animation.c_str());
}

::engine2d::CCTexture2D* CCNodeLoader::parsePropTypeTexture(CCNode* pNode, CCNode* pParent,
                                                            CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  // The texture comes from the shared texture cache, keyed by the path with the root prefix.
  const std::string spriteFile = pCCBReader->getCCBRootPath() + pCCBReader->readCachedString();
  if (pCCBReader->hasReadFailed() || spriteFile.empty()) {
    return nullptr;
  }
  return ::engine2d::CCTextureCache::sharedTextureCache()->addImage(spriteFile.c_str());
}

unsigned char CCNodeLoader::parsePropTypeByte(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                              const char* pPropertyName) {
  CC_UNUSED_PARAM(pParent);
  const unsigned char ret = pCCBReader->readByte();
  if (isAnimated(pCCBReader, pPropertyName)) {
    pCCBReader->getAnimationManager()->setBaseValue(CCBValue::create(ret), pNode, pPropertyName);
  }
  return ret;
}

::engine2d::ccColor3B CCNodeLoader::parsePropTypeColor3(CCNode* pNode, CCNode* pParent,
                                                        CCBReader* pCCBReader,
                                                        const char* pPropertyName) {
  CC_UNUSED_PARAM(pParent);
  // Three bytes are read in red, green, blue order. When the property is animated, the base value
  // is the colour wrapped in ccColor3BWapper.
  const unsigned char red = pCCBReader->readByte();
  const unsigned char green = pCCBReader->readByte();
  const unsigned char blue = pCCBReader->readByte();
  const ::engine2d::ccColor3B color = ::engine2d::ccc3(red, green, blue);
  if (isAnimated(pCCBReader, pPropertyName)) {
    pCCBReader->getAnimationManager()->setBaseValue(ccColor3BWapper::create(color), pNode,
                                                    pPropertyName);
  }
  return color;
}

::engine2d::ccColor4F* CCNodeLoader::parsePropTypeColor4FVar(CCNode* pNode, CCNode* pParent,
                                                             CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  // Eight floats in file order fill two colours of r, g, b, a each: values 0 to 3 go to the first,
  // and 4 to 7 to the second. The caller frees the array with delete[].
  float values[8];
  for (float& v : values) {
    v = pCCBReader->readFloat();
  }
  ::engine2d::ccColor4F* colors = new ::engine2d::ccColor4F[2];
  colors[0].r = values[0];
  colors[0].g = values[1];
  colors[0].b = values[2];
  colors[0].a = values[3];
  colors[1].r = values[4];
  colors[1].g = values[5];
  colors[1].b = values[6];
  colors[1].a = values[7];
  return colors;
}

bool* CCNodeLoader::parsePropTypeFlip(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  // Reads two bools in file order; the caller owns the new[] array.
  bool* arr = new bool[2];
  arr[0] = pCCBReader->readBool();
  arr[1] = pCCBReader->readBool();
  return arr;
}

::engine2d::ccBlendFunc CCNodeLoader::parsePropTypeBlendFunc(CCNode* pNode, CCNode* pParent,
                                                             CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  // The source factor comes first, then the destination, each cast from int to GLenum.
  const int source = pCCBReader->readInt(false);
  const int destination = pCCBReader->readInt(false);
  ::engine2d::ccBlendFunc blendFunc;
  blendFunc.src = static_cast<GLenum>(source);
  blendFunc.dst = static_cast<GLenum>(destination);
  return blendFunc;
}

std::string CCNodeLoader::parsePropTypeFntFile(CCNode* pNode, CCNode* pParent,
                                               CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  // Font file, string, text and TTF font values are each a single cached string; these parsers
  // differ only in the handler they feed.
  return pCCBReader->readCachedString();
}

std::string CCNodeLoader::parsePropTypeString(CCNode* pNode, CCNode* pParent,
                                              CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  return pCCBReader->readCachedString();
}

std::string CCNodeLoader::parsePropTypeText(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  return pCCBReader->readCachedString();
}

std::string CCNodeLoader::parsePropTypeFontTTF(CCNode* pNode, CCNode* pParent,
                                               CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  return pCCBReader->readCachedString();
}

BlockData* CCNodeLoader::parsePropTypeBlock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pParent);
  // The selector name and target type are both read before any check, so the stream advances by
  // the same amount whatever the outcome.
  const std::string selectorName = pCCBReader->readCachedString();
  const int selectorTarget = pCCBReader->readInt(false);
  // Any null return means no binding. The causes are a read failure, no target type, script
  // control, an empty name, or a target type that is neither document root nor owner.
  if (pCCBReader->hasReadFailed() || selectorTarget == kCCBTargetTypeNone) {
    return nullptr;
  }
  CCObject* target = callbackTarget(pNode, pCCBReader, selectorName, selectorTarget);
  if (target == nullptr) {
    return nullptr;
  }
  ::engine2d::SEL_MenuHandler selMenuHandler = nullptr;
  // The target's own resolver is asked first; the reader's resolver is the fallback only when the
  // target gives no handler.
  if (auto* targetAsResolver = dynamic_cast<CCBSelectorResolver*>(target)) {
    selMenuHandler = targetAsResolver->onResolveCCBCCMenuItemSelector(target, selectorName.c_str());
  }
  if (selMenuHandler == nullptr && pCCBReader->getCCBSelectorResolver() != nullptr) {
    selMenuHandler = pCCBReader->getCCBSelectorResolver()->onResolveCCBCCMenuItemSelector(
        target, selectorName.c_str());
  }
  if (selMenuHandler == nullptr) {
    return nullptr;
  }
  // The caller owns the BlockData; parseProperties deletes it after the handler.
  BlockData* blockData = new BlockData();
  blockData->mSELMenuHandler = selMenuHandler;
  blockData->mTarget = target;
  return blockData;
}

BlockCCControlData* CCNodeLoader::parsePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent,
                                                              CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pParent);
  const std::string selectorName = pCCBReader->readCachedString();
  const int selectorTarget = pCCBReader->readInt(false);
  // The control events int is read before the checks, so all three fields are consumed even when
  // null is returned.
  const int controlEvents = pCCBReader->readInt(false);
  if (pCCBReader->hasReadFailed() || selectorTarget == kCCBTargetTypeNone) {
    return nullptr;
  }
  CCObject* target = callbackTarget(pNode, pCCBReader, selectorName, selectorTarget);
  if (target == nullptr) {
    return nullptr;
  }
  SEL_CCControlHandler selCCControlHandler = nullptr;
  if (auto* targetAsResolver = dynamic_cast<CCBSelectorResolver*>(target)) {
    selCCControlHandler =
        targetAsResolver->onResolveCCBCCControlSelector(target, selectorName.c_str());
  }
  if (selCCControlHandler == nullptr && pCCBReader->getCCBSelectorResolver() != nullptr) {
    selCCControlHandler = pCCBReader->getCCBSelectorResolver()->onResolveCCBCCControlSelector(
        target, selectorName.c_str());
  }
  if (selCCControlHandler == nullptr) {
    return nullptr;
  }
  BlockCCControlData* blockCCControlData = new BlockCCControlData();
  blockCCControlData->mSELCCControlHandler = selCCControlHandler;
  blockCCControlData->mTarget = target;
  // controlEvents is stored as read; nothing here interprets it.
  blockCCControlData->mControlEvents = controlEvents;
  return blockCCControlData;
}

CCNode* CCNodeLoader::parsePropTypeCCBFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  std::string ccbFileName = pCCBReader->getCCBRootPath() + pCCBReader->readCachedString();
  if (pCCBReader->hasReadFailed()) {
    return nullptr;
  }
  // The file is always the compiled one, whatever extension the layout gave.
  ccbFileName = CCBReader::deletePathExtension(ccbFileName.c_str()) + ".ccbi";
  // Nesting that is too deep only logs and returns null, without marking the read failed. The
  // container stays empty and the outer file goes on, whereas the self-nesting and read-count
  // refusals below fail the whole load.
  if (pCCBReader->getNestingDepth() + 1 >= CCBReader::kMaxFileDepth) {
    ::engine2d::CCLog("CCBReader: layout files nested deeper than %d at %s",
                      CCBReader::kMaxFileDepth, ccbFileName.c_str());
    return nullptr;
  }
  ::engine2d::CCFileUtils* fileUtils = ::engine2d::CCFileUtils::sharedFileUtils();
  // The cycle check compares this resolved full path, so two names with the same full path count
  // as the same file.
  const std::string path = fileUtils->fullPathForFilename(ccbFileName.c_str());
  // A file can never contain itself, and one load reads a bounded number of
  // nested files: either refusal fails the whole load.
  CCBReader::NestedLoad& load = pCCBReader->getNestedLoad();
  // load.paths holds only the files being read on the current chain of nesting. A file may
  // therefore appear twice as siblings, but never inside itself.
  if (std::find(load.paths.begin(), load.paths.end(), path) != load.paths.end()) {
    ::engine2d::CCLog("CCBReader: the layout file %s nests itself", ccbFileName.c_str());
    load.reported = true;
    pCCBReader->setReadFailed();
    return nullptr;
  }
  // The count is raised before the file is read, so attempts on missing or empty files also count
  // toward kMaxNestedReads.
  if (++load.reads > CCBReader::kMaxNestedReads) {
    ::engine2d::CCLog("CCBReader: more than %d nested layout files in one load at %s",
                      CCBReader::kMaxNestedReads, ccbFileName.c_str());
    load.reported = true;
    pCCBReader->setReadFailed();
    return nullptr;
  }
  unsigned long size = 0;
  unsigned char* pBytes = fileUtils->getFileData(path.c_str(), "rb", &size);
  // A missing or empty file is logged and leaves the container empty; the outer load continues.
  if (pBytes == nullptr || size == 0) {
    delete[] pBytes;
    ::engine2d::CCLog("CCBReader: cannot read the nested layout file %s", ccbFileName.c_str());
    return nullptr;
  }

  CCBReader* reader = new CCBReader(pCCBReader);
  reader->autorelease();
  // The child's root container is the parent node's content size, or the outer reader's root
  // container size when there is no parent.
  reader->getAnimationManager()->setRootContainerSize(
      pParent != nullptr ? pParent->getContentSize()
                         : pCCBReader->getAnimationManager()->getRootContainerSize());

  CCData* data = new CCData(pBytes, size);
  delete[] pBytes;
  reader->setData(data);
  data->release();
  // The child shares the outer owner, and its animation manager gets the same owner.
  reader->setOwner(pCCBReader->getOwner());
  reader->getAnimationManager()->setOwner(reader->getOwner());

  // The path is on the chain only while the child reads, so the child's own nested reads see it,
  // and later siblings do not.
  load.paths.push_back(path);
  // The child reads with the outer reader's animation managers passed in.
  CCNode* ccbFileNode = reader->readFileWithCleanUp(false, pCCBReader->getAnimationManagers());
  load.paths.pop_back();
  if (ccbFileNode == nullptr && reader->hasReadFailed()) {
    // A damaged file (its records began and then failed) may already have
    // bound owner members into the subtree it drops: the whole load fails,
    // so that no caller keeps those bindings. A file that is not a layout at
    // all (wrong magic or version) reads nothing and leaves the container
    // empty, as a missing one does.
    if (!load.reported) {
      ::engine2d::CCLog("CCBReader: the nested layout file %s is damaged", ccbFileName.c_str());
      // reported marks that this load has already logged its failure, so the outer levels
      // unwinding through here fail without logging again.
      load.reported = true;
    }
    pCCBReader->setReadFailed();
    return nullptr;
  }
  // -1 means no auto-play sequence; otherwise that sequence starts at once with a zero tween
  // duration.
  if (ccbFileNode != nullptr && reader->getAnimationManager()->getAutoPlaySequenceId() != -1) {
    reader->getAnimationManager()->runAnimationsForSequenceIdTweenDuration(
        reader->getAnimationManager()->getAutoPlaySequenceId(), 0.0f);
  }
  // The child's owner callbacks and outlets are copied up to the outer reader only when both
  // readers are script-controlled and an owner exists.
  if (ccbFileNode != nullptr && reader->isJSControlled() && pCCBReader->isJSControlled() &&
      reader->getOwner() != nullptr) {
    CCArray* ownerCallbackNames = reader->getOwnerCallbackNames();
    CCArray* ownerCallbackNodes = reader->getOwnerCallbackNodes();
    if (ownerCallbackNames != nullptr && ownerCallbackNames->count() > 0 &&
        ownerCallbackNodes != nullptr && ownerCallbackNodes->count() > 0) {
      // Names and nodes are paired by index up to the shorter list: 3 names and 2 nodes copy 2
      // pairs.
      const unsigned int n = std::min(ownerCallbackNames->count(), ownerCallbackNodes->count());
      for (unsigned int i = 0; i < n; i++) {
        pCCBReader->addOwnerCallbackName(
            static_cast<CCString*>(ownerCallbackNames->objectAtIndex(i))->getCString());
        pCCBReader->addOwnerCallbackNode(
            static_cast<CCNode*>(ownerCallbackNodes->objectAtIndex(i)));
      }
    }
    CCArray* ownerOutletNames = reader->getOwnerOutletNames();
    CCArray* ownerOutletNodes = reader->getOwnerOutletNodes();
    if (ownerOutletNames != nullptr && ownerOutletNames->count() > 0 &&
        ownerOutletNodes != nullptr && ownerOutletNodes->count() > 0) {
      const unsigned int n = std::min(ownerOutletNames->count(), ownerOutletNodes->count());
      for (unsigned int i = 0; i < n; i++) {
        pCCBReader->addOwnerOutletName(
            static_cast<CCString*>(ownerOutletNames->objectAtIndex(i))->getCString());
        pCCBReader->addOwnerOutletNode(static_cast<CCNode*>(ownerOutletNodes->objectAtIndex(i)));
      }
    }
  }
  // A null here comes from a file that read nothing without failing, which leaves the container
  // empty.
  return ccbFileNode;
}

// --- base handlers ---

void CCNodeLoader::onHandlePropTypePosition(CCNode* pNode, CCNode* pParent,
                                            const char* pPropertyName, CCPoint pPosition,
                                            CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pCCBReader);
  // The position was already set while parsing; this sets it again for the name "position" and
  // logs any other name.
  if (std::strcmp(pPropertyName, "position") == 0) {
    pNode->setPosition(pPosition);
  } else {
    unexpectedProperty(pPropertyName);
  }
}

void CCNodeLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCPoint pPoint, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pCCBReader);
  // Point records apply only as anchorPoint; any other name is logged.
  if (std::strcmp(pPropertyName, "anchorPoint") == 0) {
    pNode->setAnchorPoint(pPoint);
  } else {
    unexpectedProperty(pPropertyName);
  }
}

void CCNodeLoader::onHandlePropTypePointLock(CCNode* pNode, CCNode* pParent,
                                             const char* pPropertyName, CCPoint pPointLock,
                                             CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pPointLock);
  CC_UNUSED_PARAM(pCCBReader);
  // The base loader applies no point lock property, so every one is logged.
  unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                        CCSize pSize, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pCCBReader);
  // contentSize is the only size applied; any other name is logged.
  if (std::strcmp(pPropertyName, "contentSize") == 0) {
    pNode->setContentSize(pSize);
  } else {
    unexpectedProperty(pPropertyName);
  }
}

void CCNodeLoader::onHandlePropTypeScaleLock(CCNode* pNode, CCNode* pParent,
                                             const char* pPropertyName, float* pScaleLock,
                                             CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pCCBReader);
  // pScaleLock already includes the resolution multiply done in parsePropTypeScaleLock.
  if (std::strcmp(pPropertyName, "scale") == 0) {
    pNode->setScaleX(pScaleLock[0]);
    pNode->setScaleY(pScaleLock[1]);
  } else {
    unexpectedProperty(pPropertyName);
  }
}

void CCNodeLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         float pFloat, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pCCBReader);
  // Every float becomes a custom property under its name; the base loader applies no float name to
  // the node.
  setCustomProperty(pPropertyName, CCBValue::create(pFloat));
}

void CCNodeLoader::onHandlePropTypeDegrees(CCNode* pNode, CCNode* pParent,
                                           const char* pPropertyName, float pDegrees,
                                           CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pCCBReader);
  // The three degree names map to the three rotation setters; any other name is logged.
  if (std::strcmp(pPropertyName, "rotation") == 0) {
    pNode->setRotation(pDegrees);
  } else if (std::strcmp(pPropertyName, "rotationX") == 0) {
    pNode->setRotationX(pDegrees);
  } else if (std::strcmp(pPropertyName, "rotationY") == 0) {
    pNode->setRotationY(pDegrees);
  } else {
    unexpectedProperty(pPropertyName);
  }
}

void CCNodeLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent,
                                              const char* pPropertyName, float pFloatScale,
                                              CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pFloatScale);
  CC_UNUSED_PARAM(pCCBReader);
  // Float scale values are parsed, but the base loader applies none of them.
  unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent,
                                           const char* pPropertyName, int pInteger,
                                           CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pCCBReader);
  // tag is the only integer applied to the node; any other integer name becomes a custom property.
  if (std::strcmp(pPropertyName, "tag") == 0) {
    pNode->setTag(pInteger);
  } else {
    setCustomProperty(pPropertyName, CCBValue::create(pInteger));
  }
}

void CCNodeLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent,
                                                  const char* pPropertyName, int pIntegerLabeled,
                                                  CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pIntegerLabeled);
  CC_UNUSED_PARAM(pCCBReader);
  unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent,
                                            const char* pPropertyName, float* pFloatVar,
                                            CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pFloatVar);
  CC_UNUSED_PARAM(pCCBReader);
  unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeFloatXY(CCNode* pNode, CCNode* pParent,
                                           const char* pPropertyName, float* pFloatXY,
                                           CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pCCBReader);
  // skew takes both values, x first; any other name is logged.
  if (std::strcmp(pPropertyName, "skew") == 0) {
    pNode->setSkewX(pFloatXY[0]);
    pNode->setSkewY(pFloatXY[1]);
  } else {
    unexpectedProperty(pPropertyName);
  }
}

void CCNodeLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         bool pCheck, CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pCCBReader);
  // visible and ignoreAnchorPointForPosition are applied to the node; any other check becomes a
  // custom property.
  if (std::strcmp(pPropertyName, "visible") == 0) {
    pNode->setVisible(pCheck);
  } else if (std::strcmp(pPropertyName, "ignoreAnchorPointForPosition") == 0) {
    pNode->ignoreAnchorPointForPosition(pCheck);
  } else {
    setCustomProperty(pPropertyName, CCBValue::create(pCheck));
  }
}

// Defines a handler that ignores its value and only logs the name, for property kinds the base
// node has no use for. Subclass loaders override the ones they accept.
#define LOG_ONLY_HANDLER(Kind, ValueType)                                                \
  void CCNodeLoader::onHandlePropType##Kind(CCNode* pNode, CCNode* pParent,              \
                                            const char* pPropertyName, ValueType pValue, \
                                            CCBReader* pCCBReader) {                     \
    CC_UNUSED_PARAM(pNode);                                                              \
    CC_UNUSED_PARAM(pParent);                                                            \
    CC_UNUSED_PARAM(pValue);                                                             \
    CC_UNUSED_PARAM(pCCBReader);                                                         \
    unexpectedProperty(pPropertyName);                                                   \
  }

LOG_ONLY_HANDLER(SpriteFrame, ::engine2d::CCSpriteFrame*)
LOG_ONLY_HANDLER(Animation, ::engine2d::CCAnimation*)
LOG_ONLY_HANDLER(Texture, ::engine2d::CCTexture2D*)
LOG_ONLY_HANDLER(Byte, unsigned char)
LOG_ONLY_HANDLER(Color3, ::engine2d::ccColor3B)
LOG_ONLY_HANDLER(Color4FVar, ::engine2d::ccColor4F*)
LOG_ONLY_HANDLER(Flip, bool*)
LOG_ONLY_HANDLER(BlendFunc, ::engine2d::ccBlendFunc)
LOG_ONLY_HANDLER(FntFile, const char*)
LOG_ONLY_HANDLER(Text, const char*)
LOG_ONLY_HANDLER(FontTTF, const char*)
LOG_ONLY_HANDLER(Block, BlockData*)
LOG_ONLY_HANDLER(BlockCCControl, BlockCCControlData*)
LOG_ONLY_HANDLER(CCBFile, CCNode*)

#undef LOG_ONLY_HANDLER

void CCNodeLoader::onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          const char* pString, CCBReader* pCCBReader) {
  // Every string becomes a custom property. pString points into a local string of parseProperties
  // and is valid only for this call.
  CC_UNUSED_PARAM(pNode);
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pCCBReader);
  setCustomProperty(pPropertyName, CCBValue::create(pString));
}

NS_CC_EXT_END
