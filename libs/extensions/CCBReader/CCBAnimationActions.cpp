/*
 * Implements the extra timeline actions. Each `create` allocates the action, runs its init and
 * returns it through `autoreleasedAction`, so callers get a pooled object they must retain to
 * keep. Each `copyWithZone` builds the copy through `ActionCopy`, lets the base class copy its own
 * state, then re-inits the copy with this action's values. CCBRotateTo reads the start angle when
 * it is started and interpolates toward the target in `update`. The x and y kinds change only the
 * two virtual hooks that read and write the angle.
 */
#include "CCBReader/CCBAnimationActions.h"

#include "actions/CCActionCopyHelper.h"
#include "audio/SimpleAudioEngine.h"
#include "base_nodes/CCNode.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_EXT_BEGIN

using ::engine2d::CCActionInterval;
using ::engine2d::CCNode;
using ::engine2d::CCObject;
using ::engine2d::CCSpriteFrame;
using ::engine2d::CCZone;
using ::engine2d::actions_detail::ActionCopy;

namespace {
// Marks the new action for the autorelease pool and returns the same pointer, so each factory can
// end in one expression.
template <class T>
T* autoreleasedAction(T* action) {
  action->autorelease();
  return action;
}
}  // namespace

// --- CCBSetSpriteFrame ---

CCBSetSpriteFrame::~CCBSetSpriteFrame() { CC_SAFE_RELEASE(mSpriteFrame); }

CCBSetSpriteFrame* CCBSetSpriteFrame::create(CCSpriteFrame* pSpriteFrame) {
  // A null frame is refused before anything is allocated, so no empty action exists that would
  // show nothing.
  if (pSpriteFrame == nullptr) {
    return nullptr;
  }
  CCBSetSpriteFrame* ret = new CCBSetSpriteFrame();
  ret->initWithSpriteFrame(pSpriteFrame);
  return autoreleasedAction(ret);
}

bool CCBSetSpriteFrame::initWithSpriteFrame(CCSpriteFrame* pSpriteFrame) {
  // Retaining the new frame before releasing the old one keeps a re-init with the same frame from
  // freeing it in between.
  CC_SAFE_RETAIN(pSpriteFrame);
  CC_SAFE_RELEASE(mSpriteFrame);
  mSpriteFrame = pSpriteFrame;
  return true;
}

void CCBSetSpriteFrame::update(float time) {
  CC_UNUSED_PARAM(time);
  // Targets that are not sprites, and a missing frame, are passed over without effect.
  if (auto* sprite = dynamic_cast<::engine2d::CCSprite*>(m_pTarget)) {
    if (mSpriteFrame != nullptr) {
      sprite->setDisplayFrame(mSpriteFrame);
    }
  }
}

CCObject* CCBSetSpriteFrame::copyWithZone(CCZone* pZone) {
  ActionCopy<CCBSetSpriteFrame> copy(pZone);
  CCActionInstant::copyWithZone(copy.zone);
  // The copy takes its own retained reference to the same frame, which its destructor releases.
  copy.object->initWithSpriteFrame(mSpriteFrame);
  return copy.object;
}

// --- CCBSoundEffect ---

CCBSoundEffect* CCBSoundEffect::actionWithSoundFile(const std::string& file, float pitch, float pan,
                                                    float gain) {
  CCBSoundEffect* ret = new CCBSoundEffect();
  ret->initWithSoundFile(file, pitch, pan, gain);
  return autoreleasedAction(ret);
}

bool CCBSoundEffect::initWithSoundFile(const std::string& file, float pitch, float pan,
                                       float gain) {
  mSoundFile = file;
  mPitch = pitch;
  mPan = pan;
  mGain = gain;
  return true;
}

void CCBSoundEffect::update(float time) {
  CC_UNUSED_PARAM(time);
  ::engine2d::audio::SimpleAudioEngine::sharedEngine()->playEffect(mSoundFile.c_str(), false);
}

CCObject* CCBSoundEffect::copyWithZone(CCZone* pZone) {
  ActionCopy<CCBSoundEffect> copy(pZone);
  CCActionInstant::copyWithZone(copy.zone);
  copy.object->initWithSoundFile(mSoundFile, mPitch, mPan, mGain);
  return copy.object;
}

// --- CCBRotateTo and its x and y kinds ---

CCBRotateTo* CCBRotateTo::create(float fDuration, float fAngle) {
  CCBRotateTo* ret = new CCBRotateTo();
  ret->initWithDuration(fDuration, fAngle);
  return autoreleasedAction(ret);
}

bool CCBRotateTo::initWithDuration(float fDuration, float fAngle) {
  CCActionInterval::initWithDuration(fDuration);
  mDstAngle = fAngle;
  return true;
}

void CCBRotateTo::startWithTarget(CCNode* pNode) {
  CCActionInterval::startWithTarget(pNode);
  // With no node, the base class still records the target, but the angles keep their earlier
  // values.
  if (pNode == nullptr) {
    return;
  }
  mStartAngle = currentAngle(pNode);
  // The difference is taken once here. For example, start 350 and target 10 give -340, so
  // update(0.5) sets 350 + (-340 × 0.5) = 180.
  mDiffAngle = mDstAngle - mStartAngle;
}

void CCBRotateTo::update(float time) {
  if (m_pTarget != nullptr) {
    // Goes through the virtual hooks, so the x and y kinds reuse this interpolation unchanged.
    applyAngle(m_pTarget, mStartAngle + mDiffAngle * time);
  }
}

float CCBRotateTo::currentAngle(CCNode* pNode) { return pNode->getRotation(); }

void CCBRotateTo::applyAngle(CCNode* pNode, float angle) { pNode->setRotation(angle); }

CCObject* CCBRotateTo::copyWithZone(CCZone* pZone) {
  ActionCopy<CCBRotateTo> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  // Only the target angle and duration are copied; the copy reads its own start angle when it is
  // started.
  copy.object->initWithDuration(m_fDuration, mDstAngle);
  return copy.object;
}

CCBRotateXTo* CCBRotateXTo::create(float fDuration, float fAngle) {
  CCBRotateXTo* ret = new CCBRotateXTo();
  ret->initWithDuration(fDuration, fAngle);
  return autoreleasedAction(ret);
}

float CCBRotateXTo::currentAngle(CCNode* pNode) { return pNode->getRotationX(); }

void CCBRotateXTo::applyAngle(CCNode* pNode, float angle) { pNode->setRotationX(angle); }

CCObject* CCBRotateXTo::copyWithZone(CCZone* pZone) {
  ActionCopy<CCBRotateXTo> copy(pZone);
  // Only the object type differs from the base. The duration and angle are filled in by
  // CCBRotateTo::copyWithZone, which is handed this copy's zone.
  CCBRotateTo::copyWithZone(copy.zone);
  return copy.object;
}

CCBRotateYTo* CCBRotateYTo::create(float fDuration, float fAngle) {
  CCBRotateYTo* ret = new CCBRotateYTo();
  ret->initWithDuration(fDuration, fAngle);
  return autoreleasedAction(ret);
}

float CCBRotateYTo::currentAngle(CCNode* pNode) { return pNode->getRotationY(); }

void CCBRotateYTo::applyAngle(CCNode* pNode, float angle) { pNode->setRotationY(angle); }

CCObject* CCBRotateYTo::copyWithZone(CCZone* pZone) {
  ActionCopy<CCBRotateYTo> copy(pZone);
  CCBRotateTo::copyWithZone(copy.zone);
  return copy.object;
}

// --- CCBEaseInstant ---

CCBEaseInstant* CCBEaseInstant::create(CCActionInterval* pAction) {
  if (pAction == nullptr) {
    return nullptr;
  }
  CCBEaseInstant* ret = new CCBEaseInstant();
  ret->initWithAction(pAction);
  return autoreleasedAction(ret);
}

// Any progress of zero or more drives the inner action to its end at once: update(0.3) gives 1.0,
// update(-0.1) gives 0.0.
void CCBEaseInstant::update(float dt) { m_pInner->update(dt < 0.0f ? 0.0f : 1.0f); }

CCObject* CCBEaseInstant::copyWithZone(CCZone* pZone) {
  ActionCopy<CCBEaseInstant> copy(pZone);
  CCActionEase::copyWithZone(copy.zone);
  return copy.object;
}

NS_CC_EXT_END
