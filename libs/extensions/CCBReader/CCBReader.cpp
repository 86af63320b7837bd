/*
 * Reads a binary layout file into a node tree. readNodeGraphFromData resets the per-load state,
 * then readFileWithCleanUp reads the header, string table, sequences and recursive node records in
 * that order. All primitive reads share one cursor (mCurrentByte, mCurrentBit) and one sticky
 * failure flag. A failed read sets the flag and returns a zero value, so callers check the flag
 * after a batch of reads. Timelines go to the current animation manager, and each file's manager
 * is recorded in a dictionary keyed by the file's root node. The top-level read then attaches
 * those managers to the roots as user objects, or stops them all when the read fails.
 */
#include "CCBReader/CCBReader.h"

#include <climits>
#include <cstring>

#include "CCBReader/CCBFileLoader.h"
#include "CCBReader/CCBSequence.h"
#include "CCBReader/CCBValue.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"

NS_CC_EXT_BEGIN

using ::engine2d::CCArray;
using ::engine2d::CCDictElement;
using ::engine2d::CCDictionary;
using ::engine2d::CCNode;
using ::engine2d::CCObject;
using ::engine2d::CCSize;
using ::engine2d::CCString;

namespace {

// getResolutionScale returns this factor. Because it is 1, the multiply-resolution position and
// scale types leave their values unchanged.
const float kResolutionScale = 1.0f;

// Turns a node pointer into an integer dictionary key. readNodeGraphFromData casts that key back
// to the node.
long keyOf(const void* p) { return static_cast<long>(reinterpret_cast<intptr_t>(p)); }

// The array is not autoreleased. The caller owns it and balances it with CC_SAFE_RELEASE.
CCArray* newArray() {
  CCArray* array = new CCArray();
  array->init();
  return array;
}

/// Counts the reader's node-record depth for the length of one record.
class DepthScope {
 public:
  // Guards the depth counter so mNodeDepth drops again on every return from readNodeGraph,
  // including the early failure returns.
  explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
  ~DepthScope() { --depth_; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  int& depth_;
};

}  // namespace

::engine2d::SEL_CallFuncN CCBSelectorResolver::onResolveCCBCCCallFuncSelector(
    CCObject* pTarget, const char* pSelectorName) {
  // By default no call-func selector is resolved, for any target or name.
  CC_UNUSED_PARAM(pTarget);
  CC_UNUSED_PARAM(pSelectorName);
  return nullptr;
}

bool CCBMemberVariableAssigner::onAssignCCBCustomProperty(CCObject* pTarget,
                                                          const char* pMemberVariableName,
                                                          CCBValue* pCCBValue) {
  // Returning false makes readNodeGraph offer the property to the reader's own assigner instead.
  CC_UNUSED_PARAM(pTarget);
  CC_UNUSED_PARAM(pMemberVariableName);
  CC_UNUSED_PARAM(pCCBValue);
  return false;
}

CCBReader::CCBReader(CCNodeLoaderLibrary* pCCNodeLoaderLibrary,
                     CCBMemberVariableAssigner* pCCBMemberVariableAssigner,
                     CCBSelectorResolver* pCCBSelectorResolver,
                     CCNodeLoaderListener* pCCNodeLoaderListener)
    : mCCNodeLoaderLibrary(pCCNodeLoaderLibrary),
      mCCNodeLoaderListener(pCCNodeLoaderListener),
      mCCBMemberVariableAssigner(pCCBMemberVariableAssigner),
      mCCBSelectorResolver(pCCBSelectorResolver),
      mNestedLoad(std::make_shared<NestedLoad>()) {
  // The loader library is retained here and released in the destructor. The listener and the
  // assigners are not retained.
  CC_SAFE_RETAIN(mCCNodeLoaderLibrary);
  init();
}

CCBReader::CCBReader(CCBReader* pCCBReader)
    : mLoadedSpriteSheets(pCCBReader->mLoadedSpriteSheets),
      mCCNodeLoaderLibrary(pCCBReader->mCCNodeLoaderLibrary),
      mCCNodeLoaderListener(pCCBReader->mCCNodeLoaderListener),
      mCCBMemberVariableAssigner(pCCBReader->mCCBMemberVariableAssigner),
      mCCBSelectorResolver(pCCBReader->mCCBSelectorResolver),
      mOwnerOutletNames(pCCBReader->mOwnerOutletNames),
      mOwnerOutletNodes(pCCBReader->mOwnerOutletNodes),
      mOwnerCallbackNames(pCCBReader->mOwnerCallbackNames),
      mOwnerCallbackNodes(pCCBReader->mOwnerCallbackNodes),
      mNestingDepth(pCCBReader->mNestingDepth + 1),
      mNestedLoad(pCCBReader->mNestedLoad) {
  CC_SAFE_RETAIN(mCCNodeLoaderLibrary);
  // The owner node arrays are the parent's objects. These retains balance the releases in this
  // reader's destructor.
  CC_SAFE_RETAIN(mOwnerOutletNodes);
  CC_SAFE_RETAIN(mOwnerCallbackNodes);
  init();
}

CCBReader::~CCBReader() {
  CC_SAFE_RELEASE(mOwner);
  CC_SAFE_RELEASE(mData);
  CC_SAFE_RELEASE(mCCNodeLoaderLibrary);
  CC_SAFE_RELEASE(mOwnerOutletNodes);
  CC_SAFE_RELEASE(mOwnerCallbackNodes);
  CC_SAFE_RELEASE(mNodesWithAnimationManagers);
  CC_SAFE_RELEASE(mAnimationManagersForNodes);
  // Releases the current animation manager through the setter.
  setAnimationManager(nullptr);
}

bool CCBReader::init() {
  // The new manager starts owned by this code. The setter retains it and the release leaves the
  // reader as its only owner.
  CCBAnimationManager* manager = new CCBAnimationManager();
  setAnimationManager(manager);
  manager->release();
  // The window size is only a default until readNodeGraphFromData sets the parent size.
  mActionManager->setRootContainerSize(::engine2d::CCDirector::sharedDirector()->getWinSize());
  return true;
}

void CCBReader::setAnimationManager(CCBAnimationManager* pAnimationManager) {
  // Retaining before releasing keeps the manager alive when the same one is set again.
  CC_SAFE_RETAIN(pAnimationManager);
  CC_SAFE_RELEASE(mActionManager);
  mActionManager = pAnimationManager;
}

void CCBReader::setData(CCData* pData) {
  CC_SAFE_RETAIN(pData);
  CC_SAFE_RELEASE(mData);
  mData = pData;
  // mBytes points into the data's own buffer, so it stays valid only while mData is held.
  mBytes = pData != nullptr ? pData->getBytes() : nullptr;
  // The read position is an int: larger data is refused (the header cannot
  // be read and the read gives null).
  if (pData != nullptr && pData->getSize() > static_cast<unsigned long>(INT_MAX)) {
    ::engine2d::CCLog("CCBReader: %lu bytes are more than a layout may hold", pData->getSize());
    mBytes = nullptr;
  }
  // New data always starts being read at its first bit.
  mCurrentByte = 0;
  mCurrentBit = 0;
}

void CCBReader::setOwner(CCObject* pOwner) {
  CC_SAFE_RETAIN(pOwner);
  CC_SAFE_RELEASE(mOwner);
  mOwner = pOwner;
}

float CCBReader::getResolutionScale() { return kResolutionScale; }

CCNode* CCBReader::readNodeGraphFromData(CCData* pData, CCObject* pOwner,
                                         const CCSize& parentSize) {
  // Null data returns null before any reader state changes.
  if (pData == nullptr) {
    return nullptr;
  }
  setData(pData);
  *mNestedLoad = NestedLoad();
  setOwner(pOwner);
  mActionManager->setRootContainerSize(parentSize);
  mActionManager->setOwner(mOwner);
  // Each read gets new owner node arrays, which drops the previous read's nodes.
  CC_SAFE_RELEASE(mOwnerOutletNodes);
  mOwnerOutletNodes = newArray();
  CC_SAFE_RELEASE(mOwnerCallbackNodes);
  mOwnerCallbackNodes = newArray();

  // Autoreleased dictionary from root node key to animation manager. It is filled by
  // readFileWithCleanUp.
  CCDictionary* animationManagers = CCDictionary::create();
  CCNode* pNodeGraph = readFileWithCleanUp(true, animationManagers);

  if (pNodeGraph == nullptr) {
    // Nested files that did load may already run their own timelines, on
    // their roots and on nodes below them. Those actions wait paused on nodes
    // that never enter a scene, and the action manager keeps the nodes: all
    // of them stop, so the dropped tree goes.
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(animationManagers, element) {
      static_cast<CCBAnimationManager*>(element->getObject())->stopAllAnimatedNodes();
    }
    return nullptr;
  }

  // Auto-play runs only for files that are not script-controlled, and -1 means no auto-play
  // sequence. A tween of 0 puts every property straight at its first keyframe.
  if (mActionManager->getAutoPlaySequenceId() != -1 && !jsControlled) {
    mActionManager->runAnimationsForSequenceIdTweenDuration(mActionManager->getAutoPlaySequenceId(),
                                                            0.0f);
  }
  // These two arrays run in parallel: the node at index i owns the manager at index i.
  if (jsControlled) {
    CC_SAFE_RELEASE(mNodesWithAnimationManagers);
    mNodesWithAnimationManagers = newArray();
    CC_SAFE_RELEASE(mAnimationManagersForNodes);
    mAnimationManagersForNodes = newArray();
  }
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(animationManagers, element) {
    auto* node = reinterpret_cast<CCNode*>(element->getIntKey());
    auto* manager = static_cast<CCBAnimationManager*>(element->getObject());
    // This runs after cleanUpNodeGraph has cleared every user object in the tree, so only the file
    // roots end up holding a manager.
    node->setUserObject(manager);
    if (jsControlled) {
      mNodesWithAnimationManagers->addObject(node);
      mAnimationManagersForNodes->addObject(manager);
    }
  }
  return pNodeGraph;
}

CCNode* CCBReader::readFileWithCleanUp(bool bCleanUp, CCDictionary* am) {
  // The sections are read in file order, and a failure in any of them makes the whole read return
  // null.
  if (!readHeader()) {
    return nullptr;
  }
  if (!readStringCache() || !readSequences()) {
    return nullptr;
  }
  setAnimationManagers(am);
  CCNode* pNode = readNodeGraph(nullptr);
  if (pNode == nullptr || m_bReadFailed) {
    return nullptr;
  }
  // Records this reader's manager under its root. readNodeGraphFromData later reads it back from
  // the same dictionary.
  mActionManagers->setObject(mActionManager, keyOf(pNode));
  if (bCleanUp) {
    cleanUpNodeGraph(pNode);
  }
  return pNode;
}

void CCBReader::cleanUpNodeGraph(CCNode* pNode) {
  // Clears the user object of this node and of every descendant, depth first.
  pNode->setUserObject(nullptr);
  CCObject* child = nullptr;
  CCARRAY_FOREACH(pNode->getChildren(), child) { cleanUpNodeGraph(static_cast<CCNode*>(child)); }
}

// --- primitive reads ---

void CCBReader::setReadFailed() { m_bReadFailed = true; }

// A node dropped by a failed read stops what it started: particle systems
// schedule their update when made, and the scheduler would keep them (and
// step them every frame) for ever.
CCNode* CCBReader::dropNode(CCNode* node) {
  // Returning null lets a caller write "return dropNode(node)" to stop the node and report failure
  // in one step.
  node->cleanup();
  return nullptr;
}

unsigned long CCBReader::bytesLeft() const {
  // Gives 0 when there is no data, when the data was refused, or when the cursor is outside the
  // data. For example, with 10 bytes and the cursor at 7, it gives 3.
  if (mData == nullptr || mBytes == nullptr || mCurrentByte < 0 ||
      static_cast<unsigned long>(mCurrentByte) >= mData->getSize()) {
    return 0;
  }
  return mData->getSize() - static_cast<unsigned long>(mCurrentByte);
}

bool CCBReader::getBit() {
  if (bytesLeft() == 0) {
    setReadFailed();
    return false;
  }
  // Bits are taken from the least significant end of each byte. After bit 7 the cursor moves to
  // the next byte.
  const bool bit = (mBytes[mCurrentByte] & (1 << mCurrentBit)) != 0;
  mCurrentBit++;
  if (mCurrentBit >= 8) {
    mCurrentBit = 0;
    mCurrentByte++;
  }
  return bit;
}

int CCBReader::readInt(bool pSigned) {
  // Elias-gamma code of value + 1: some zero bits, a one bit, then as many
  // bits of the value below its top bit, most significant first.
  int numBits = 0;
  // A getBit past the end also returns false. Checking the failure flag here stops the loop there,
  // and a run of more than 32 zero bits is refused.
  while (!getBit()) {
    if (m_bReadFailed || numBits >= 32) {
      setReadFailed();
      return 0;
    }
    numBits++;
  }
  // Example with bits 0,0,1 then 0,1: numBits is 2 and the low bits give 1. Adding the top bit
  // gives current = 5, which reads as 4 unsigned and 2 signed.
  unsigned long long current = 0;
  for (int a = numBits - 1; a >= 0; a--) {
    if (getBit()) {
      current |= 1ULL << a;
    }
  }
  // The top bit is put back here. With at most 32 zero bits, current stays below 2^33, so it fits
  // in an unsigned long long.
  current |= 1ULL << numBits;
  // Skips to the next whole byte, so each integer ends byte-aligned and the byte reads that follow
  // stay aligned.
  if (mCurrentBit != 0) {
    mCurrentBit = 0;
    mCurrentByte++;
  }
  if (m_bReadFailed) {
    return 0;
  }
  long long num;
  if (pSigned) {
    // Odd codes map to non-negative values and even codes to negative ones. Codes 1, 2, 3 and 4
    // give 0, -1, 1 and -2.
    const long long s = static_cast<long long>(current % 2);
    num = s != 0 ? static_cast<long long>(current / 2) : -static_cast<long long>(current / 2);
  } else {
    num = static_cast<long long>(current) - 1;
  }
  // Only the low 32 bits are kept, so values outside the int range wrap modulo 2^32 instead of
  // overflowing.
  return static_cast<int>(static_cast<unsigned int>(num & 0xFFFFFFFFLL));
}

int CCBReader::readCount() {
  const int count = readInt(false);
  if (m_bReadFailed) {
    return 0;
  }
  // A count larger than the bytes left is refused, which keeps a corrupt count from driving a huge
  // loop or allocation.
  if (count < 0 || static_cast<unsigned long>(count) > bytesLeft()) {
    setReadFailed();
    return 0;
  }
  return count;
}

unsigned char CCBReader::readByte() {
  if (bytesLeft() == 0) {
    setReadFailed();
    return 0;
  }
  return mBytes[mCurrentByte++];
}

// Any nonzero byte reads as true.
bool CCBReader::readBool() { return readByte() != 0; }

float CCBReader::readFloat() {
  const unsigned char type = readByte();
  // The first byte either names a common constant, an integer coded as in readInt, or (for any
  // other value) four little-endian bytes holding the float's bits.
  switch (type) {
    case 0:
      return 0.0f;
    case 1:
      return 1.0f;
    case 2:
      return -1.0f;
    case 3:
      return 0.5f;
    case 4:
      return static_cast<float>(readInt(true));
    default: {
      if (bytesLeft() < 4) {
        setReadFailed();
        return 0.0f;
      }
      const unsigned int bits = static_cast<unsigned int>(mBytes[mCurrentByte]) |
                                (static_cast<unsigned int>(mBytes[mCurrentByte + 1]) << 8) |
                                (static_cast<unsigned int>(mBytes[mCurrentByte + 2]) << 16) |
                                (static_cast<unsigned int>(mBytes[mCurrentByte + 3]) << 24);
      mCurrentByte += 4;
      float f;
      // memcpy reinterprets the assembled bits as a float without breaking aliasing rules.
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
  }
}

std::string CCBReader::readUTF8() {
  if (bytesLeft() < 2) {
    setReadFailed();
    return std::string();
  }
  // The length is two bytes, big-endian. For example, the bytes 00 03 'a' 00 'b' give "a" and move
  // the cursor by 5.
  const unsigned long numBytes = (static_cast<unsigned long>(mBytes[mCurrentByte]) << 8) |
                                 static_cast<unsigned long>(mBytes[mCurrentByte + 1]);
  mCurrentByte += 2;
  if (bytesLeft() < numBytes) {
    setReadFailed();
    return std::string();
  }
  const char* text = reinterpret_cast<const char*>(mBytes + mCurrentByte);
  // The string ends at the first zero byte within its span, but the cursor still skips the whole
  // stated length.
  std::string ret(text, strnlen(text, numBytes));
  mCurrentByte += static_cast<int>(numBytes);
  return ret;
}

std::string CCBReader::readCachedString() {
  // A failed readInt returns 0, which is a valid index, so the failure flag must be checked before
  // the range check.
  const int n = readInt(false);
  if (m_bReadFailed) {
    return std::string();
  }
  if (n < 0 || static_cast<size_t>(n) >= mStringCache.size()) {
    ::engine2d::CCLog("CCBReader: string reference %d outside the string table", n);
    setReadFailed();
    return std::string();
  }
  return mStringCache[static_cast<size_t>(n)];
}

// --- file sections ---

bool CCBReader::readHeader() {
  // Too few bytes, or refused data, fail without reading anything.
  if (mBytes == nullptr || bytesLeft() < 4) {
    return false;
  }
  const unsigned int magic = static_cast<unsigned int>(mBytes[mCurrentByte]) |
                             (static_cast<unsigned int>(mBytes[mCurrentByte + 1]) << 8) |
                             (static_cast<unsigned int>(mBytes[mCurrentByte + 2]) << 16) |
                             (static_cast<unsigned int>(mBytes[mCurrentByte + 3]) << 24);
  mCurrentByte += 4;
  // The first four bytes, read little-endian, must equal this exact constant. The version that
  // follows must equal kCCBVersion exactly.
  if (magic != 0x63636269u) {
    return false;
  }
  const int version = readInt(false);
  if (m_bReadFailed) {
    return false;
  }
  if (version != kCCBVersion) {
    ::engine2d::CCLog("WARNING! Incompatible ccbi file version (file: %d reader: %d)", version,
                      kCCBVersion);
    return false;
  }
  // The script-controlled flag changes what readNodeGraph reads and how it assigns names, so it is
  // stored both in the reader and in the manager.
  jsControlled = readBool();
  mActionManager->setJSControlled(jsControlled);
  return !m_bReadFailed;
}

bool CCBReader::readStringCache() {
  const int numStrings = readCount();
  // Each string gets the next index, and readCachedString looks strings up by that index.
  for (int i = 0; i < numStrings && !m_bReadFailed; i++) {
    mStringCache.push_back(readUTF8());
  }
  return !m_bReadFailed;
}

bool CCBReader::readSequences() {
  CCArray* sequences = mActionManager->getSequences();
  const int numSeqs = readCount();
  for (int i = 0; i < numSeqs && !m_bReadFailed; i++) {
    CCBSequence* seq = new CCBSequence();
    seq->autorelease();
    // Fields come in file order: duration, name, id, then the chained id. The chained id is
    // signed, so it can be negative.
    seq->setDuration(readFloat());
    seq->setName(readCachedString().c_str());
    seq->setSequenceId(readInt(false));
    seq->setChainedSequenceId(readInt(true));
    if (!readCallbackKeyframesForSeq(seq) || !readSoundKeyframesForSeq(seq)) {
      return false;
    }
    // A sequence is added only after both of its keyframe channels were read without failure.
    sequences->addObject(seq);
  }
  // Signed, so -1 can mean that no sequence auto-plays.
  mActionManager->setAutoPlaySequenceId(readInt(true));
  return !m_bReadFailed;
}

bool CCBReader::readCallbackKeyframesForSeq(CCBSequence* seq) {
  const int numKeyframes = readCount();
  // With no keyframes, no channel is set on the sequence.
  if (numKeyframes == 0) {
    return !m_bReadFailed;
  }
  CCBSequenceProperty* channel = new CCBSequenceProperty();
  channel->autorelease();
  for (int i = 0; i < numKeyframes && !m_bReadFailed; ++i) {
    const float time = readFloat();
    const std::string callbackName = readCachedString();
    const int callbackType = readInt(false);
    CCArray* value = CCArray::create();
    value->addObject(CCString::create(callbackName));
    // The keyframe value is the array [name, type as decimal text].
    value->addObject(CCString::createWithFormat("%d", callbackType));
    CCBKeyframe* keyframe = new CCBKeyframe();
    keyframe->autorelease();
    keyframe->setTime(time);
    keyframe->setValue(value);
    if (jsControlled) {
      // Script-controlled files also list each callback as "type:name". For example, type 1 with
      // the name "onEnd" gives "1:onEnd".
      mActionManager->getKeyframeCallbacks()->addObject(
          CCString::createWithFormat("%d:%s", callbackType, callbackName.c_str()));
    }
    channel->getKeyframes()->addObject(keyframe);
  }
  seq->setCallbackChannel(channel);
  return !m_bReadFailed;
}

bool CCBReader::readSoundKeyframesForSeq(CCBSequence* seq) {
  const int numKeyframes = readCount();
  if (numKeyframes == 0) {
    return !m_bReadFailed;
  }
  CCBSequenceProperty* channel = new CCBSequenceProperty();
  channel->autorelease();
  for (int i = 0; i < numKeyframes && !m_bReadFailed; ++i) {
    const float time = readFloat();
    const std::string soundFile = readCachedString();
    const float pitch = readFloat();
    const float pan = readFloat();
    const float gain = readFloat();
    CCArray* value = CCArray::create();
    value->addObject(CCString::create(soundFile));
    // Pitch, pan and gain are stored as "%f" text, so 1.0 becomes "1.000000". The value array is
    // [file, pitch, pan, gain].
    value->addObject(CCString::createWithFormat("%f", pitch));
    value->addObject(CCString::createWithFormat("%f", pan));
    value->addObject(CCString::createWithFormat("%f", gain));
    CCBKeyframe* keyframe = new CCBKeyframe();
    keyframe->autorelease();
    keyframe->setTime(time);
    keyframe->setValue(value);
    channel->getKeyframes()->addObject(keyframe);
  }
  seq->setSoundChannel(channel);
  return !m_bReadFailed;
}

::engine2d::CCSpriteFrame* CCBReader::spriteFrameFor(const std::string& spriteSheet,
                                                     const std::string& spriteFile) {
  // An empty file name gives no frame.
  if (spriteFile.empty()) {
    return nullptr;
  }
  // Without a sheet, the whole image becomes one frame. It is loaded through the texture cache
  // from a path relative to mCCBRootPath.
  if (spriteSheet.empty()) {
    const std::string path = mCCBRootPath + spriteFile;
    ::engine2d::CCTexture2D* texture =
        ::engine2d::CCTextureCache::sharedTextureCache()->addImage(path.c_str());
    if (texture == nullptr) {
      return nullptr;
    }
    const CCSize size = texture->getContentSize();
    return ::engine2d::CCSpriteFrame::createWithTexture(
        texture, ::engine2d::CCRect(0.0f, 0.0f, size.width, size.height));
  }
  const std::string sheet = mCCBRootPath + spriteSheet;
  ::engine2d::CCSpriteFrameCache* frameCache =
      ::engine2d::CCSpriteFrameCache::sharedSpriteFrameCache();
  // Each sheet is added to the frame cache once per reader. Later frames of the same sheet are
  // just looked up by name.
  if (mLoadedSpriteSheets.find(sheet) == mLoadedSpriteSheets.end()) {
    frameCache->addSpriteFramesWithFile(sheet.c_str());
    mLoadedSpriteSheets.insert(sheet);
  }
  return frameCache->spriteFrameByName(spriteFile.c_str());
}

CCBKeyframe* CCBReader::readKeyframe(int type) {
  CCBKeyframe* keyframe = new CCBKeyframe();
  keyframe->autorelease();
  keyframe->setTime(readFloat());
  const int easingType = readInt(false);
  float easingOpt = 0.0f;
  // Only the cubic and elastic easings carry an option value in the file.
  if (easingType == kCCBKeyframeEasingCubicIn || easingType == kCCBKeyframeEasingCubicOut ||
      easingType == kCCBKeyframeEasingCubicInOut || easingType == kCCBKeyframeEasingElasticIn ||
      easingType == kCCBKeyframeEasingElasticOut || easingType == kCCBKeyframeEasingElasticInOut) {
    easingOpt = readFloat();
  }
  keyframe->setEasingType(easingType);
  keyframe->setEasingOpt(easingOpt);

  CCObject* value = nullptr;
  switch (type) {
    case kCCBPropTypeCheck:
      value = CCBValue::create(readBool());
      break;
    case kCCBPropTypeByte:
      value = CCBValue::create(readByte());
      break;
    case kCCBPropTypeColor3: {
      const unsigned char r = readByte();
      const unsigned char g = readByte();
      const unsigned char b = readByte();
      value = ccColor3BWapper::create(::engine2d::ccc3(r, g, b));
      break;
    }
    case kCCBPropTypeDegrees:
      value = CCBValue::create(readFloat());
      break;
    case kCCBPropTypeScaleLock:
    case kCCBPropTypePosition:
    case kCCBPropTypeFloatXY: {
      const float a = readFloat();
      const float b = readFloat();
      value = CCArray::create(CCBValue::create(a), CCBValue::create(b), nullptr);
      break;
    }
    case kCCBPropTypeSpriteFrame: {
      const std::string spriteSheet = readCachedString();
      const std::string spriteFile = readCachedString();
      if (!m_bReadFailed) {
        value = spriteFrameFor(spriteSheet, spriteFile);
      }
      break;
    }
    // Other property types read no value bytes and leave the keyframe value null.
    default:
      break;
  }
  // On failure the autoreleased keyframe is left for its pool and null is returned.
  if (m_bReadFailed) {
    return nullptr;
  }
  keyframe->setValue(value);
  return keyframe;
}

CCNode* CCBReader::readNodeGraph(CCNode* pParent) {
  if (m_bReadFailed) {
    return nullptr;
  }
  // The limit is checked before DepthScope counts this record, so at most kMaxNodeDepth records
  // are ever open.
  if (mNodeDepth >= kMaxNodeDepth) {
    ::engine2d::CCLog("CCBReader: node records nested deeper than %d", kMaxNodeDepth);
    setReadFailed();
    return nullptr;
  }
  DepthScope depth(mNodeDepth);

  const std::string className = readCachedString();
  std::string jsControlledName;
  // Only script-controlled files store a controller name in each node record.
  if (jsControlled) {
    jsControlledName = readCachedString();
  }
  const int memberVarAssignmentType = readInt(false);
  std::string memberVarAssignmentName;
  // A name follows only when the node is assigned to some target.
  if (memberVarAssignmentType != kCCBTargetTypeNone) {
    memberVarAssignmentName = readCachedString();
  }
  if (m_bReadFailed) {
    return nullptr;
  }

  CCNodeLoader* ccNodeLoader = mCCNodeLoaderLibrary->getCCNodeLoader(className.c_str());
  if (ccNodeLoader == nullptr) {
    ::engine2d::CCLog("no corresponding node loader for %s", className.c_str());
    setReadFailed();
    return nullptr;
  }
  CCNode* node = ccNodeLoader->loadCCNode(pParent, this);
  if (node == nullptr) {
    ::engine2d::CCLog("CCBReader: the loader of %s made no node", className.c_str());
    setReadFailed();
    return nullptr;
  }

  // The first node made by this reader is the file's root, because the root record is read first.
  if (mActionManager->getRootNode() == nullptr) {
    mActionManager->setRootNode(node);
  }
  if (jsControlled && node == mActionManager->getRootNode()) {
    mActionManager->setDocumentControllerName(jsControlledName);
  }

  // Timelines of this node: sequence id -> property name -> keyframes.
  CCDictionary* seqs = CCDictionary::create();
  std::set<std::string> animatedProps;
  // Points at this node's animated property names while its properties are parsed. It is cleared
  // before the children are read and on every failure return, so it never outlives the local set.
  mAnimatedProps = &animatedProps;
  const int numSequence = readCount();
  for (int i = 0; i < numSequence && !m_bReadFailed; ++i) {
    const int seqId = readInt(false);
    CCDictionary* seqNodeProps = CCDictionary::create();
    const int numProps = readCount();
    for (int j = 0; j < numProps && !m_bReadFailed; ++j) {
      CCBSequenceProperty* seqProp = new CCBSequenceProperty();
      seqProp->autorelease();
      seqProp->setName(readCachedString().c_str());
      seqProp->setType(readInt(false));
      animatedProps.insert(seqProp->getName());
      const int numKeyframes = readCount();
      for (int k = 0; k < numKeyframes && !m_bReadFailed; ++k) {
        // readKeyframe returns null only when the read failed, and the loop ends then.
        if (CCBKeyframe* keyframe = readKeyframe(seqProp->getType())) {
          seqProp->getKeyframes()->addObject(keyframe);
        }
      }
      seqNodeProps->setObject(seqProp, seqProp->getName());
    }
    // Sequence ids are integer keys, so a repeated id replaces the earlier property dictionary.
    seqs->setObject(seqNodeProps, static_cast<long>(seqId));
  }
  if (m_bReadFailed) {
    mAnimatedProps = nullptr;
    return dropNode(node);
  }
  // Only nodes that have timelines are added to the manager.
  if (seqs->count() > 0) {
    mActionManager->addNode(node, seqs);
  }

  ccNodeLoader->parseProperties(node, pParent, this);
  if (m_bReadFailed) {
    mAnimatedProps = nullptr;
    return dropNode(node);
  }

  // A nested file's root takes its container's place.
  bool isCCBFileNode = false;
  // A filled container gives way to the nested root. The root takes the container's position,
  // rotation, scales and tag, is made visible, inherits the container's timelines, and the
  // container lets go of its hold on it.
  if (auto* ccbFileNode = dynamic_cast<CCBFile*>(node)) {
    if (CCNode* embeddedNode = ccbFileNode->getCCBFileNode()) {
      embeddedNode->setPosition(ccbFileNode->getPosition());
      embeddedNode->setRotation(ccbFileNode->getRotation());
      embeddedNode->setScaleX(ccbFileNode->getScaleX());
      embeddedNode->setScaleY(ccbFileNode->getScaleY());
      embeddedNode->setTag(ccbFileNode->getTag());
      embeddedNode->setVisible(true);
      // The container is the root only when the file's own root record is a nested file.
      if (mActionManager->getRootNode() == ccbFileNode) {
        mActionManager->setRootNode(embeddedNode);
      }
      mActionManager->moveAnimationsFromNode(ccbFileNode, embeddedNode);
      ccbFileNode->setCCBFileNode(nullptr);
      node = embeddedNode;
      isCCBFileNode = true;
    }
  }

  // For files that are not script-controlled, the target itself is asked first and the reader's
  // assigner is asked only if the target declines. Script-controlled files instead collect outlet
  // names and nodes in matching order: root outlets in the manager, owner outlets in the reader.
  if (memberVarAssignmentType != kCCBTargetTypeNone) {
    if (!jsControlled) {
      CCObject* target = nullptr;
      if (memberVarAssignmentType == kCCBTargetTypeDocumentRoot) {
        target = mActionManager->getRootNode();
      } else if (memberVarAssignmentType == kCCBTargetTypeOwner) {
        target = mOwner;
      }
      if (target != nullptr) {
        bool assigned = false;
        if (auto* targetAsAssigner = dynamic_cast<CCBMemberVariableAssigner*>(target)) {
          assigned = targetAsAssigner->onAssignCCBMemberVariable(
              target, memberVarAssignmentName.c_str(), node);
        }
        if (!assigned && mCCBMemberVariableAssigner != nullptr) {
          mCCBMemberVariableAssigner->onAssignCCBMemberVariable(
              target, memberVarAssignmentName.c_str(), node);
        }
      }
    } else if (memberVarAssignmentType == kCCBTargetTypeDocumentRoot) {
      mActionManager->addDocumentOutletName(memberVarAssignmentName);
      mActionManager->addDocumentOutletNode(node);
    } else {
      addOwnerOutletName(memberVarAssignmentName);
      addOwnerOutletNode(node);
    }
  }

  CCDictionary* customProperties = ccNodeLoader->getCustomProperties();
  // Custom properties are offered only when the node itself is an assigner. The reader's assigner
  // is a fallback within that case only.
  if (customProperties != nullptr && customProperties->count() > 0 && !jsControlled) {
    if (auto* targetAsAssigner = dynamic_cast<CCBMemberVariableAssigner*>(node)) {
      CCDictElement* element = nullptr;
      CCDICT_FOREACH(customProperties, element) {
        auto* value = static_cast<CCBValue*>(element->getObject());
        const bool assigned =
            targetAsAssigner->onAssignCCBCustomProperty(node, element->getStrKey(), value);
        if (!assigned && mCCBMemberVariableAssigner != nullptr) {
          mCCBMemberVariableAssigner->onAssignCCBCustomProperty(node, element->getStrKey(), value);
        }
      }
    }
  }

  mAnimatedProps = nullptr;

  const int numChildren = readCount();
  // Each child is read with this node as its parent. A missing child sets the failure flag even if
  // the child did not, and this node is dropped as well.
  for (int i = 0; i < numChildren; i++) {
    CCNode* child = readNodeGraph(node);
    if (child == nullptr || m_bReadFailed) {
      setReadFailed();
      return dropNode(node);
    }
    node->addChild(child);
  }
  if (m_bReadFailed) {
    return dropNode(node);
  }

  // A swapped-in nested root gets no load notification here. Other nodes notify themselves if they
  // are listeners, otherwise the reader's listener.
  if (!isCCBFileNode) {
    if (auto* nodeAsListener = dynamic_cast<CCNodeLoaderListener*>(node)) {
      nodeAsListener->onNodeLoaded(node, ccNodeLoader);
    } else if (mCCNodeLoaderListener != nullptr) {
      mCCNodeLoaderListener->onNodeLoaded(node, ccNodeLoader);
    }
  }
  return node;
}

// --- owner and document lists ---

void CCBReader::addOwnerOutletName(std::string name) { mOwnerOutletNames.push_back(name); }

void CCBReader::addOwnerOutletNode(CCNode* node) {
  // A null node is ignored, while its name (added separately) stays in the name list.
  if (node == nullptr) {
    return;
  }
  if (mOwnerOutletNodes == nullptr) {
    mOwnerOutletNodes = newArray();
  }
  mOwnerOutletNodes->addObject(node);
}

void CCBReader::addOwnerCallbackName(std::string name) { mOwnerCallbackNames.push_back(name); }

void CCBReader::addOwnerCallbackNode(CCNode* node) {
  // The array is created even when the node is null.
  if (mOwnerCallbackNodes == nullptr) {
    mOwnerCallbackNodes = newArray();
  }
  if (node != nullptr) {
    mOwnerCallbackNodes->addObject(node);
  }
}

CCArray* CCBReader::getOwnerOutletNames() {
  // Returns a new autoreleased array of strings in the order the names were added.
  CCArray* ret = CCArray::createWithCapacity(static_cast<unsigned int>(mOwnerOutletNames.size()));
  for (const std::string& name : mOwnerOutletNames) {
    ret->addObject(CCString::create(name));
  }
  return ret;
}

CCArray* CCBReader::getOwnerCallbackNames() {
  CCArray* ret = CCArray::createWithCapacity(static_cast<unsigned int>(mOwnerCallbackNames.size()));
  for (const std::string& name : mOwnerCallbackNames) {
    ret->addObject(CCString::create(name));
  }
  return ret;
}

void CCBReader::addDocumentCallbackName(std::string name) {
  // Forwards to the current animation manager. The same applies to callback nodes below.
  mActionManager->addDocumentCallbackName(name);
}

void CCBReader::addDocumentCallbackNode(CCNode* node) {
  mActionManager->addDocumentCallbackNode(node);
}

std::string CCBReader::lastPathComponent(const char* pPath) {
  // Returns the part after the last '/', and null gives "". For example, "a/b/c.ccbi" gives
  // "c.ccbi".
  std::string path(pPath ? pPath : "");
  const size_t slashPos = path.find_last_of('/');
  if (slashPos != std::string::npos) {
    return path.substr(slashPos + 1);
  }
  return path;
}

std::string CCBReader::deletePathExtension(const char* pPath) {
  std::string path(pPath ? pPath : "");
  const size_t slashPos = path.find_last_of('/');
  const size_t dotPos = path.find_last_of('.');
  // A dot counts only when it comes after the last slash. "a/b.ccbi" gives "a/b", while
  // "dir.v2/file" is returned unchanged.
  if (dotPos != std::string::npos && (slashPos == std::string::npos || dotPos > slashPos)) {
    return path.substr(0, dotPos);
  }
  return path;
}

NS_CC_EXT_END
