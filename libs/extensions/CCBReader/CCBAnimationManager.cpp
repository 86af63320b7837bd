/*
 * Builds and runs a document's timeline animations. Nodes register their per-sequence property
 * channels with `addNode` and their starting values with `setBaseValue`; both tables are keyed by
 * the node's address. Running a sequence stops current actions, then for each node sets each
 * channel's first frame and chains keyframe-to-keyframe actions from `getAction` and
 * `getEaseAction`. It then resets the properties that sequence leaves unanimated to their base
 * values, and schedules `sequenceCompleted` plus the callback and sound channels on the root.
 * `sequenceCompleted` tells the delegate and the completion target, then starts any chained
 * sequence. Nodes with sequences are retained in `mHeldNodes`, except the root.
 */
#include "CCBReader/CCBAnimationManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CCBReader/CCBAnimationActions.h"
#include "CCBReader/CCBHelpers.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCBValue.h"
#include "actions/CCActionInstant.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_EXT_BEGIN

using ::engine2d::CCActionInterval;
using ::engine2d::CCArray;
using ::engine2d::CCDictElement;
using ::engine2d::CCDictionary;
using ::engine2d::CCNode;
using ::engine2d::CCObject;
using ::engine2d::CCPoint;
using ::engine2d::CCSize;
using ::engine2d::CCString;

namespace {

// A channel's keyframes as one sequence: a delay for each positive time
// step, then the keyframe's own action (made from its value, an array of at
// least `minValues` entries; none when the value does not fit). Null when
// the sequence would be empty.
template <typename MakeAction>
CCObject* actionForChannel(::engine2d::extension::CCBSequenceProperty* channel,
                           unsigned int minValues, MakeAction makeAction) {
  // Delays accumulate from the previous keyframe. Keyframes at 0.5, 0.5 and 2.0 give delay 0.5,
  // action, action, delay 1.5, action. A delay is still added when a keyframe's value is skipped,
  // so later keyframes stay on time.
  float lastKeyframeTime = 0.0f;
  CCArray* actions = CCArray::create();
  CCObject* object = nullptr;
  CCARRAY_FOREACH(channel->getKeyframes(), object) {
    auto* keyframe = static_cast<::engine2d::extension::CCBKeyframe*>(object);
    const float timeSinceLastKeyframe = keyframe->getTime() - lastKeyframeTime;
    lastKeyframeTime = keyframe->getTime();
    if (timeSinceLastKeyframe > 0.0f) {
      actions->addObject(::engine2d::CCDelayTime::create(timeSinceLastKeyframe));
    }
    auto* keyVal = dynamic_cast<CCArray*>(keyframe->getValue());
    if (keyVal == nullptr || keyVal->count() < minValues) {
      continue;
    }
    if (CCObject* action = makeAction(keyVal)) {
      actions->addObject(action);
    }
  }
  // An empty channel yields null, and the callers then run nothing for it.
  if (actions->count() == 0) {
    return nullptr;
  }
  return ::engine2d::CCSequence::create(actions);
}

bool is(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

// The node's address serves as the integer dictionary key;
// `runAnimationsForSequenceIdTweenDuration` casts it back to a node.
long keyOf(const void* p) { return static_cast<long>(reinterpret_cast<intptr_t>(p)); }

// Unlike `CCArray::create`, this array is not autoreleased. The manager owns it and releases it in
// the destructor.
CCArray* newArray() {
  CCArray* array = new CCArray();
  array->init();
  return array;
}

/// The two floats of a "position", "scale" or "skew" value; false when the
/// value is not an array of at least two numbers.
bool pairOf(CCObject* value, float* x, float* y) {
  auto* array = dynamic_cast<CCArray*>(value);
  if (array == nullptr || array->count() < 2) {
    return false;
  }
  auto* vx = dynamic_cast<CCBValue*>(array->objectAtIndex(0));
  auto* vy = dynamic_cast<CCBValue*>(array->objectAtIndex(1));
  if (vx == nullptr || vy == nullptr) {
    return false;
  }
  *x = vx->getFloatValue();
  *y = vy->getFloatValue();
  return true;
}

}  // namespace

// All owned containers exist from construction on.
CCBAnimationManager::CCBAnimationManager() { init(); }

CCBAnimationManager::~CCBAnimationManager() {
  CC_SAFE_RELEASE(mSequences);
  CC_SAFE_RELEASE(mNodeSequences);
  CC_SAFE_RELEASE(mBaseValues);
  CC_SAFE_RELEASE(mDocumentOutletNames);
  CC_SAFE_RELEASE(mDocumentCallbackNames);
  CC_SAFE_RELEASE(mKeyframeCallbacks);
  CC_SAFE_RELEASE(mKeyframeCallFuncs);
  CC_SAFE_RELEASE(mTarget);
  // Passing null releases the reference `setDelegate` took on the current delegate, if it was a
  // CCObject.
  setDelegate(nullptr);
  // Balances the single retain that `holdNode` took on each node.
  for (CCNode* node : mHeldNodes) {
    node->release();
  }
}

bool CCBAnimationManager::init() {
  // A second call returns early rather than allocating the containers again.
  if (mSequences != nullptr) {
    return true;
  }
  mSequences = newArray();
  mNodeSequences = new CCDictionary();
  mBaseValues = new CCDictionary();
  mDocumentOutletNames = newArray();
  mDocumentCallbackNames = newArray();
  mKeyframeCallbacks = newArray();
  mKeyframeCallFuncs = new CCDictionary();
  return true;
}

const CCSize& CCBAnimationManager::getContainerSize(CCNode* pNode) {
  // A node with no parent measures against the root container size instead.
  return pNode != nullptr ? pNode->getContentSize() : mRootContainerSize;
}

void CCBAnimationManager::setDelegate(CCBAnimationManagerDelegate* pDelegate) {
  // The delegate is retained only when it is also a CCObject. Retaining the new one before
  // releasing the old keeps it alive when the same delegate is set again.
  CCObject* newObject = dynamic_cast<CCObject*>(pDelegate);
  CCObject* oldObject = dynamic_cast<CCObject*>(mDelegate);
  CC_SAFE_RETAIN(newObject);
  mDelegate = pDelegate;
  CC_SAFE_RELEASE(oldObject);
}

void CCBAnimationManager::addDocumentCallbackNode(CCNode* node) {
  if (node != nullptr) {
    // Callback and outlet nodes are stored as raw pointers and are not retained here.
    mDocumentCallbackNodes.push_back(node);
  }
}

CCArray* CCBAnimationManager::getDocumentCallbackNodes() {
  // Each call builds a fresh autoreleased array from the stored nodes.
  CCArray* nodes = CCArray::create();
  for (CCNode* node : mDocumentCallbackNodes) {
    nodes->addObject(node);
  }
  return nodes;
}

CCArray* CCBAnimationManager::getDocumentOutletNodes() {
  CCArray* nodes = CCArray::create();
  for (CCNode* node : mDocumentOutletNodes) {
    nodes->addObject(node);
  }
  return nodes;
}

void CCBAnimationManager::addDocumentCallbackName(std::string name) {
  mDocumentCallbackNames->addObject(CCString::create(name));
}

void CCBAnimationManager::addDocumentOutletNode(CCNode* node) {
  if (node != nullptr) {
    mDocumentOutletNodes.push_back(node);
  }
}

void CCBAnimationManager::addDocumentOutletName(std::string name) {
  mDocumentOutletNames->addObject(CCString::create(name));
}

void CCBAnimationManager::addNode(CCNode* pNode, CCDictionary* pSeq) {
  // A second call for the same node replaces its sequences under the same key.
  mNodeSequences->setObject(pSeq, keyOf(pNode));
  holdNode(pNode);
}

// Duplicates are ignored, so each held node carries exactly one retain, which matches the single
// release in `dropNode` and the destructor.
void CCBAnimationManager::holdNode(CCNode* pNode) {
  // The root holds this manager: holding the root back would be a cycle.
  if (pNode == nullptr || pNode == mRootNode ||
      std::find(mHeldNodes.begin(), mHeldNodes.end(), pNode) != mHeldNodes.end()) {
    return;
  }
  pNode->retain();
  mHeldNodes.push_back(pNode);
}

void CCBAnimationManager::dropNode(CCNode* pNode) {
  // A node that is not held is left untouched.
  auto it = std::find(mHeldNodes.begin(), mHeldNodes.end(), pNode);
  if (it != mHeldNodes.end()) {
    mHeldNodes.erase(it);
    pNode->release();
  }
}

void CCBAnimationManager::setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName) {
  // Each node's property dictionary is created on first use.
  auto* props = static_cast<CCDictionary*>(mBaseValues->objectForKey(keyOf(pNode)));
  if (props == nullptr) {
    props = CCDictionary::create();
    mBaseValues->setObject(props, keyOf(pNode));
  }
  props->setObject(pValue, pPropName);
}

CCObject* CCBAnimationManager::getBaseValue(CCNode* pNode, const char* pPropName) {
  auto* props = static_cast<CCDictionary*>(mBaseValues->objectForKey(keyOf(pNode)));
  return props != nullptr ? props->objectForKey(pPropName) : nullptr;
}

// Moves the base values and the sequences to the new node. The new node is retained before the old
// one is released.
void CCBAnimationManager::moveAnimationsFromNode(CCNode* fromNode, CCNode* toNode) {
  if (CCObject* baseValue = mBaseValues->objectForKey(keyOf(fromNode))) {
    mBaseValues->setObject(baseValue, keyOf(toNode));
    mBaseValues->removeObjectForKey(keyOf(fromNode));
  }
  if (CCObject* seqs = mNodeSequences->objectForKey(keyOf(fromNode))) {
    mNodeSequences->setObject(seqs, keyOf(toNode));
    mNodeSequences->removeObjectForKey(keyOf(fromNode));
    holdNode(toNode);
    dropNode(fromNode);
  }
}

// Linear scan by name. A null or unknown name gives -1, which the run methods then report as a
// missing sequence.
int CCBAnimationManager::getSequenceId(const char* pSequenceName) {
  CCObject* object = nullptr;
  CCARRAY_FOREACH(mSequences, object) {
    auto* seq = static_cast<CCBSequence*>(object);
    if (pSequenceName != nullptr && std::strcmp(pSequenceName, seq->getName()) == 0) {
      return seq->getSequenceId();
    }
  }
  return -1;
}

CCBSequence* CCBAnimationManager::getSequence(int nSequenceId) {
  CCObject* object = nullptr;
  CCARRAY_FOREACH(mSequences, object) {
    auto* seq = static_cast<CCBSequence*>(object);
    if (seq->getSequenceId() == nSequenceId) {
      return seq;
    }
  }
  return nullptr;
}

const char* CCBAnimationManager::getRunningSequenceName() {
  return mRunningSequence != nullptr ? mRunningSequence->getName() : nullptr;
}

int CCBAnimationManager::positionTypeOf(CCNode* pNode, const char* pPropName) {
  // The position or scale type is the optional third entry of the base value; it is 0 when that
  // entry is absent.
  auto* base = dynamic_cast<CCArray*>(getBaseValue(pNode, pPropName));
  if (base == nullptr || base->count() < 3) {
    return 0;
  }
  auto* type = dynamic_cast<CCBValue*>(base->objectAtIndex(2));
  return type != nullptr ? type->getIntValue() : 0;
}

CCActionInterval* CCBAnimationManager::getAction(CCBKeyframe* pKeyframe0, CCBKeyframe* pKeyframe1,
                                                 const char* pPropName, CCNode* pNode) {
  // A null first keyframe is allowed and means the segment starts at time 0, which is how
  // `setAnimatedProperty` builds a tween.
  if (pKeyframe1 == nullptr || pPropName == nullptr || pNode == nullptr) {
    return nullptr;
  }
  // Keyframes at 1.0 and 1.5 give 0.5; out-of-order keyframes are clamped to 0 rather than going
  // negative.
  float duration = pKeyframe1->getTime() - (pKeyframe0 ? pKeyframe0->getTime() : 0.0f);
  if (duration < 0.0f) {
    duration = 0.0f;
  }
  CCObject* value = pKeyframe1->getValue();
  auto* single = dynamic_cast<CCBValue*>(value);
  const char* name = pPropName;
  if (is(name, "rotationX") && single) {
    return CCBRotateXTo::create(duration, single->getFloatValue());
  }
  if (is(name, "rotationY") && single) {
    return CCBRotateYTo::create(duration, single->getFloatValue());
  }
  if (is(name, "rotation") && single) {
    return CCBRotateTo::create(duration, single->getFloatValue());
  }
  if (is(name, "opacity") && single) {
    return ::engine2d::CCFadeTo::create(duration, single->getByteValue());
  }
  if (is(name, "color")) {
    if (auto* color = dynamic_cast<ccColor3BWapper*>(value)) {
      const ::engine2d::ccColor3B& c = color->getColor();
      return ::engine2d::CCTintTo::create(duration, c.r, c.g, c.b);
    }
    return nullptr;
  }
  // Visibility and frame changes are instant, so they are wrapped behind a delay to fire at the
  // second keyframe's time.
  if (is(name, "visible") && single) {
    ::engine2d::CCFiniteTimeAction* toggle =
        single->getBoolValue()
            ? static_cast<::engine2d::CCFiniteTimeAction*>(::engine2d::CCShow::create())
            : ::engine2d::CCHide::create();
    return ::engine2d::CCSequence::createWithTwoActions(::engine2d::CCDelayTime::create(duration),
                                                        toggle);
  }
  if (is(name, "displayFrame")) {
    CCBSetSpriteFrame* set =
        CCBSetSpriteFrame::create(dynamic_cast<::engine2d::CCSpriteFrame*>(value));
    if (set == nullptr) {
      return nullptr;
    }
    return ::engine2d::CCSequence::createWithTwoActions(::engine2d::CCDelayTime::create(duration),
                                                        set);
  }
  float x = 0.0f;
  float y = 0.0f;
  if (is(name, "position") && pairOf(value, &x, &y)) {
    // The base value's type decides how `getAbsolutePosition` converts the stored pair against the
    // parent's size.
    const int type = positionTypeOf(pNode, pPropName);
    CCPoint to =
        getAbsolutePosition(CCPoint(x, y), type, getContainerSize(pNode->getParent()), pPropName);
    return ::engine2d::CCMoveTo::create(duration, to);
  }
  if (is(name, "scale") && pairOf(value, &x, &y)) {
    // Only that scale type is multiplied by the reader's resolution scale; other types pass the
    // stored pair unchanged.
    if (positionTypeOf(pNode, pPropName) == kCCBScaleTypeMultiplyResolution) {
      const float scale = CCBReader::getResolutionScale();
      x *= scale;
      y *= scale;
    }
    return ::engine2d::CCScaleTo::create(duration, x, y);
  }
  if (is(name, "skew") && pairOf(value, &x, &y)) {
    return ::engine2d::CCSkewTo::create(duration, x, y);
  }
  ::engine2d::CCLog("CCBReader: Failed to create animation for property: %s", pPropName);
  return nullptr;
}

CCActionInterval* CCBAnimationManager::getEaseAction(CCActionInterval* pAction, int nEasingType,
                                                     float fEasingOpt) {
  // Sequences from the visible and displayFrame cases are returned without easing, so their delay
  // and switch are never stretched.
  if (pAction == nullptr || dynamic_cast<::engine2d::CCSequence*>(pAction) != nullptr) {
    return pAction;
  }
  switch (nEasingType) {
    // The segment jumps straight to its end value at its first step.
    case kCCBKeyframeEasingInstant:
      return CCBEaseInstant::create(pAction);
    case kCCBKeyframeEasingLinear:
      return pAction;
    case kCCBKeyframeEasingCubicIn:
      return ::engine2d::CCEaseIn::create(pAction, fEasingOpt);
    case kCCBKeyframeEasingCubicOut:
      return ::engine2d::CCEaseOut::create(pAction, fEasingOpt);
    case kCCBKeyframeEasingCubicInOut:
      return ::engine2d::CCEaseInOut::create(pAction, fEasingOpt);
    case kCCBKeyframeEasingElasticIn:
      return ::engine2d::CCEaseElasticIn::create(pAction, fEasingOpt);
    case kCCBKeyframeEasingElasticOut:
      return ::engine2d::CCEaseElasticOut::create(pAction, fEasingOpt);
    case kCCBKeyframeEasingElasticInOut:
      return ::engine2d::CCEaseElasticInOut::create(pAction, fEasingOpt);
    case kCCBKeyframeEasingBounceIn:
      return ::engine2d::CCEaseBounceIn::create(pAction);
    case kCCBKeyframeEasingBounceOut:
      return ::engine2d::CCEaseBounceOut::create(pAction);
    case kCCBKeyframeEasingBounceInOut:
      return ::engine2d::CCEaseBounceInOut::create(pAction);
    case kCCBKeyframeEasingBackIn:
      return ::engine2d::CCEaseBackIn::create(pAction);
    case kCCBKeyframeEasingBackOut:
      return ::engine2d::CCEaseBackOut::create(pAction);
    case kCCBKeyframeEasingBackInOut:
      return ::engine2d::CCEaseBackInOut::create(pAction);
    // An unknown type is logged, and the action stays linear.
    default:
      ::engine2d::CCLog("CCBReader: Unkown easing type %d", nEasingType);
      return pAction;
  }
}

void CCBAnimationManager::setAnimatedProperty(const char* pPropName, CCNode* pNode,
                                              CCObject* pValue, float fTweenDuration) {
  if (pPropName == nullptr || pNode == nullptr) {
    return;
  }
  // A positive tween becomes one action from the node's current state to the value over
  // `fTweenDuration`. The easing type set on the keyframe is not read, since `getAction` applies
  // none.
  if (fTweenDuration > 0.0f) {
    CCBKeyframe* kf = new CCBKeyframe();
    kf->autorelease();
    kf->setValue(pValue);
    kf->setTime(fTweenDuration);
    kf->setEasingType(kCCBKeyframeEasingLinear);
    if (CCActionInterval* tween = getAction(nullptr, kf, pPropName, pNode)) {
      pNode->runAction(tween);
    }
    return;
  }
  const char* name = pPropName;
  float x = 0.0f;
  float y = 0.0f;
  // Without a tween, the value is applied at once. A value of the wrong shape is ignored.
  if (is(name, "position")) {
    if (pairOf(pValue, &x, &y)) {
      pNode->setPosition(getAbsolutePosition(CCPoint(x, y), positionTypeOf(pNode, pPropName),
                                             getContainerSize(pNode->getParent()), pPropName));
    }
    return;
  }
  if (is(name, "scale")) {
    if (pairOf(pValue, &x, &y)) {
      setRelativeScale(pNode, x, y, positionTypeOf(pNode, pPropName), pPropName);
    }
    return;
  }
  if (is(name, "skew")) {
    if (pairOf(pValue, &x, &y)) {
      pNode->setSkewX(x);
      pNode->setSkewY(y);
    }
    return;
  }
  auto* single = dynamic_cast<CCBValue*>(pValue);
  if (is(name, "rotation")) {
    if (single) pNode->setRotation(single->getFloatValue());
  } else if (is(name, "rotationX")) {
    if (single) pNode->setRotationX(single->getFloatValue());
  } else if (is(name, "rotationY")) {
    if (single) pNode->setRotationY(single->getFloatValue());
  } else if (is(name, "opacity")) {
    // Opacity and color apply only to nodes that implement the RGBA protocol; others ignore them.
    auto* rgba = dynamic_cast<::engine2d::CCRGBAProtocol*>(pNode);
    if (single && rgba) rgba->setOpacity(single->getByteValue());
  } else if (is(name, "color")) {
    auto* rgba = dynamic_cast<::engine2d::CCRGBAProtocol*>(pNode);
    auto* color = dynamic_cast<ccColor3BWapper*>(pValue);
    if (color && rgba) rgba->setColor(color->getColor());
  } else if (is(name, "visible")) {
    if (single) pNode->setVisible(single->getBoolValue());
  } else if (is(name, "displayFrame")) {
    auto* sprite = dynamic_cast<::engine2d::CCSprite*>(pNode);
    auto* frame = dynamic_cast<::engine2d::CCSpriteFrame*>(pValue);
    if (sprite && frame) sprite->setDisplayFrame(frame);
  } else {
    ::engine2d::CCLog("unsupported property name is %s", pPropName);
  }
}

void CCBAnimationManager::setFirstFrame(CCNode* pNode, CCBSequenceProperty* pSeqProp,
                                        float fTweenDuration) {
  CCArray* keyframes = pSeqProp->getKeyframes();
  // A channel with no keyframes falls back to the node's base value, when it has one.
  if (keyframes->count() == 0) {
    CCObject* baseValue = getBaseValue(pNode, pSeqProp->getName());
    if (baseValue != nullptr) {
      setAnimatedProperty(pSeqProp->getName(), pNode, baseValue, fTweenDuration);
    }
  } else {
    auto* first = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(0));
    setAnimatedProperty(pSeqProp->getName(), pNode, first->getValue(), fTweenDuration);
  }
}

void CCBAnimationManager::stopAllAnimatedNodes() {
  if (mRootNode != nullptr) {
    // Stops the root and every retained node; callback and outlet nodes that are not held are not
    // touched.
    mRootNode->stopAllActions();
  }
  for (CCNode* node : mHeldNodes) {
    node->stopAllActions();
  }
}

void CCBAnimationManager::runAction(CCNode* pNode, CCBSequenceProperty* pSeqProp,
                                    float fTweenDuration) {
  CCArray* keyframes = pSeqProp->getKeyframes();
  const unsigned int count = keyframes->count();
  // Fewer than two keyframes form no segment; `setFirstFrame` has already applied the single
  // value.
  if (count < 2) {
    return;
  }
  CCArray* actions = CCArray::create();
  auto* first = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(0));
  // A tween of 0.25 and a first keyframe at 1.0 give a delay of 1.25 before the first segment
  // starts.
  const float delay = fTweenDuration + first->getTime();
  if (delay > 0.0f) {
    actions->addObject(::engine2d::CCDelayTime::create(delay));
  }
  for (unsigned int i = 1; i < count; ++i) {
    auto* kf0 = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(i - 1));
    auto* kf1 = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(i));
    if (CCActionInterval* action = getAction(kf0, kf1, pSeqProp->getName(), pNode)) {
      // Each segment's easing comes from the keyframe where it starts.
      actions->addObject(getEaseAction(action, kf0->getEasingType(), kf0->getEasingOpt()));
    }
  }
  if (::engine2d::CCSequence* seq = ::engine2d::CCSequence::create(actions)) {
    pNode->runAction(seq);
  }
}

void CCBAnimationManager::runAnimationsForSequenceNamed(const char* pName) {
  runAnimationsForSequenceIdTweenDuration(getSequenceId(pName), 0.0f);
}

void CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration(const char* pName,
                                                                     float fTweenDuration) {
  runAnimationsForSequenceIdTweenDuration(getSequenceId(pName), fTweenDuration);
}

void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int nSeqId,
                                                                  float fTweenDuration) {
  CCBSequence* seq = getSequence(nSeqId);
  if (seq == nullptr) {
    ::engine2d::CCLog("CCBAnimationManager: no sequence with id %d", nSeqId);
    return;
  }
  if (mRootNode == nullptr) {
    ::engine2d::CCLog("CCBAnimationManager: no root node to run sequence %d on", nSeqId);
    return;
  }
  // Stopping the root also cancels a pending completion call from the previous sequence, so only
  // this run reports completion.
  mRootNode->stopAllActions();

  CCDictElement* nodeElement = nullptr;
  CCDICT_FOREACH(mNodeSequences, nodeElement) {
    auto* node = reinterpret_cast<CCNode*>(nodeElement->getIntKey());
    node->stopAllActions();
    auto* seqs = static_cast<CCDictionary*>(nodeElement->getObject());
    // Looks up this sequence's channels for the node, keyed by sequence id.
    auto* props = static_cast<CCDictionary*>(seqs->objectForKey(static_cast<long>(nSeqId)));
    // Names of the channels this sequence animates, used below to skip their base values.
    std::vector<const char*> animated;
    CCDictElement* propElement = nullptr;
    CCDICT_FOREACH(props, propElement) {
      auto* prop = static_cast<CCBSequenceProperty*>(propElement->getObject());
      animated.push_back(prop->getName());
      setFirstFrame(node, prop, fTweenDuration);
      runAction(node, prop, fTweenDuration);
    }
    auto* baseValues =
        static_cast<CCDictionary*>(mBaseValues->objectForKey(nodeElement->getIntKey()));
    CCDictElement* baseElement = nullptr;
    CCDICT_FOREACH(baseValues, baseElement) {
      const char* baseName = baseElement->getStrKey();
      const bool isAnimated = std::any_of(animated.begin(), animated.end(),
                                          [baseName](const char* n) { return is(n, baseName); });
      // Base values of properties this sequence does not animate are restored, undoing what an
      // earlier sequence left on the node.
      if (!isAnimated && baseElement->getObject() != nullptr) {
        setAnimatedProperty(baseElement->getStrKey(), node, baseElement->getObject(),
                            fTweenDuration);
      }
    }
  }

  ::engine2d::CCFiniteTimeAction* completion = ::engine2d::CCSequence::createWithTwoActions(
      ::engine2d::CCDelayTime::create(seq->getDuration() + fTweenDuration),
      ::engine2d::CCCallFunc::create(this,
                                     callfunc_selector(CCBAnimationManager::sequenceCompleted)));
  // Completion fires after the sequence duration plus the tween, on the root, so it is stopped
  // with the root.
  mRootNode->runAction(completion);

  if (seq->getCallbackChannel() != nullptr) {
    if (auto* action = dynamic_cast<::engine2d::CCAction*>(
            actionForCallbackChannel(seq->getCallbackChannel()))) {
      mRootNode->runAction(action);
    }
  }
  if (seq->getSoundChannel() != nullptr) {
    if (auto* action =
            dynamic_cast<::engine2d::CCAction*>(actionForSoundChannel(seq->getSoundChannel()))) {
      mRootNode->runAction(action);
    }
  }
  // Set last; `sequenceCompleted` does nothing while this is null.
  mRunningSequence = seq;
}

void CCBAnimationManager::setAnimationCompletedCallback(CCObject* target,
                                                        ::engine2d::SEL_CallFunc callbackFunc) {
  // The target is retained before the old one is released, so setting the same target again keeps
  // it alive.
  CC_SAFE_RETAIN(target);
  CC_SAFE_RELEASE(mTarget);
  mTarget = target;
  mAnimationCompleteCallbackFunc = callbackFunc;
}

void CCBAnimationManager::sequenceCompleted() {
  // A second completion for the same run, or one with no sequence running, does nothing.
  if (mRunningSequence == nullptr) {
    return;
  }
  // The delegate may run another sequence or drop the last reference of this
  // manager's root; keep this manager alive to the end.
  retain();
  // Name and chain id are read before `mRunningSequence` is cleared and before the callbacks can
  // start another sequence.
  const std::string name = mRunningSequence->getName();
  const int nextSeqId = mRunningSequence->getChainedSequenceId();
  // Cleared before the callbacks, so a sequence they start stays recorded as the running one.
  mRunningSequence = nullptr;
  if (lastCompletedSequenceName != name) {
    lastCompletedSequenceName = name;
  }
  if (mDelegate != nullptr) {
    mDelegate->animationSequenceCompleted(name.c_str());
  }
  if (mTarget != nullptr && mAnimationCompleteCallbackFunc != nullptr) {
    (mTarget->*mAnimationCompleteCallbackFunc)();
  }
  // A chained id other than -1 starts that sequence after every callback has run, with no tween.
  if (nextSeqId != -1) {
    runAnimationsForSequenceIdTweenDuration(nextSeqId, 0.0f);
  }
  // Balances the `retain` above; the manager may be freed here.
  release();
}

CCObject* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* channel) {
  // Callback keyframes need two strings: the selector name and the target type as a number.
  return actionForChannel(channel, 2, [this](CCArray* keyVal) -> CCObject* {
    auto* nameText = dynamic_cast<CCString*>(keyVal->objectAtIndex(0));
    auto* typeText = dynamic_cast<CCString*>(keyVal->objectAtIndex(1));
    if (nameText == nullptr || typeText == nullptr) {
      return nullptr;
    }
    const std::string selectorName = nameText->getCString();
    const int selectorTarget = std::atoi(typeText->getCString());
    // Under script control, a prepared CCCallFunc is looked up by target type and name; type 2
    // with name onEnd gives the key "2:onEnd". An autoreleased copy is returned, so each run gets
    // its own action.
    if (jsControlled) {
      const std::string key =
          CCString::createWithFormat("%d:%s", selectorTarget, selectorName.c_str())->getCString();
      auto* callback =
          dynamic_cast<::engine2d::CCCallFunc*>(mKeyframeCallFuncs->objectForKey(key));
      return callback != nullptr ? callback->copy()->autorelease() : nullptr;
    }
    CCObject* target = nullptr;
    // Only the document root and the owner can receive callbacks; any other target type gives no
    // action.
    if (selectorTarget == kCCBTargetTypeDocumentRoot) {
      target = mRootNode;
    } else if (selectorTarget == kCCBTargetTypeOwner) {
      target = mOwner;
    }
    if (target == nullptr || selectorName.empty()) {
      return nullptr;
    }
    // The target must resolve the name itself; a target that is not a selector resolver gives no
    // action.
    auto* resolver = dynamic_cast<CCBSelectorResolver*>(target);
    ::engine2d::SEL_CallFuncN selector =
        resolver != nullptr ? resolver->onResolveCCBCCCallFuncSelector(target, selectorName.c_str())
                            : nullptr;
    return selector != nullptr ? ::engine2d::CCCallFuncN::create(target, selector) : nullptr;
  });
}

CCObject* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* channel) {
  // Sound keyframes need four strings: the file, then pitch, pan and gain, each parsed as a float.
  return actionForChannel(channel, 4, [](CCArray* keyVal) -> CCObject* {
    auto* file = dynamic_cast<CCString*>(keyVal->objectAtIndex(0));
    auto* pitch = dynamic_cast<CCString*>(keyVal->objectAtIndex(1));
    auto* pan = dynamic_cast<CCString*>(keyVal->objectAtIndex(2));
    auto* gain = dynamic_cast<CCString*>(keyVal->objectAtIndex(3));
    if (file == nullptr || pitch == nullptr || pan == nullptr || gain == nullptr) {
      return nullptr;
    }
    return CCBSoundEffect::actionWithSoundFile(file->getCString(), pitch->floatValue(),
                                               pan->floatValue(), gain->floatValue());
  });
}

NS_CC_EXT_END
