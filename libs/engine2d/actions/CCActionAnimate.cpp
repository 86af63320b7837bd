/*
 * Shows a sprite's animation frames as the interval's normalised time advances. Initialisation
 * works out each frame's start as a fraction of one loop. Update scales the time by the loop count
 * and resets the frame cursor at each new loop. It then shows, in order, every frame from the
 * cursor whose start has been reached. Starting and stopping save and restore the sprite's frame
 * when the animation's restore flag is set.
 */
#include "actions/CCActionAnimate.h"

#include <cmath>

#include "actions/CCActionCopyHelper.h"
#include "cocoa/CCArray.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

NS_CC_BEGIN

using actions_detail::ActionCopy;

CCAnimate::CCAnimate()
    : m_nextFrame(0), m_pAnimation(nullptr), m_pOrigFrame(nullptr), m_uExecutedLoops(0) {}

CCAnimate::~CCAnimate() {
  CC_SAFE_RELEASE(m_pAnimation);
  CC_SAFE_RELEASE(m_pOrigFrame);
}

CCAnimate* CCAnimate::create(CCAnimation* animation) {
  if (animation == nullptr) {
    return nullptr;
  }
  CCAnimate* action = new CCAnimate();
  action->initWithAnimation(animation);
  action->autorelease();
  return action;
}

bool CCAnimate::initWithAnimation(CCAnimation* animation) {
  if (animation == nullptr) {
    return false;
  }
  const float singleDuration = animation->getDuration();
  // The total duration covers every loop: 0.5 s per loop and 3 loops give 1.5 s.
  initWithDuration(singleDuration * animation->getLoops());
  m_nextFrame = 0;
  setAnimation(animation);
  CC_SAFE_RELEASE_NULL(m_pOrigFrame);
  m_uExecutedLoops = 0;

  // Each frame starts when the delay units before it are used up.
  m_splitTimes.clear();
  CCArray* frames = animation->getFrames();
  const float total = animation->getTotalDelayUnits();
  float accumulated = 0.0f;
  if (frames != nullptr) {
    m_splitTimes.reserve(frames->count());
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(frames, obj) {
      // With delay units 1, 2 and 1 (total 4) the starts are 0, 0.25 and 0.75. A zero total puts
      // every start at 0, so all frames are shown on the first update.
      m_splitTimes.push_back(total > 0.0f ? accumulated / total : 0.0f);
      accumulated += static_cast<CCAnimationFrame*>(obj)->getDelayUnits();
    }
  }
  return true;
}

void CCAnimate::setAnimation(CCAnimation* animation) {
  if (animation != m_pAnimation) {
    CC_SAFE_RETAIN(animation);
    CC_SAFE_RELEASE(m_pAnimation);
    m_pAnimation = animation;
  }
}

CCObject* CCAnimate::copyWithZone(CCZone* pZone) {
  ActionCopy<CCAnimate> copy(pZone);
  CCActionInterval::copyWithZone(copy.zone);
  CCAnimation* animation = static_cast<CCAnimation*>(m_pAnimation->copy());
  copy.object->initWithAnimation(animation);
  // initWithAnimation retains the copy, so this drops only the reference that copy() returned.
  animation->release();
  return copy.object;
}

void CCAnimate::startWithTarget(CCNode* pTarget) {
  CCActionInterval::startWithTarget(pTarget);
  CC_SAFE_RELEASE_NULL(m_pOrigFrame);
  CCSprite* sprite = dynamic_cast<CCSprite*>(pTarget);
  if (sprite != nullptr && m_pAnimation->getRestoreOriginalFrame()) {
    m_pOrigFrame = sprite->displayFrame();
    m_pOrigFrame->retain();
  }
  m_nextFrame = 0;
  m_uExecutedLoops = 0;
}

void CCAnimate::stop() {
  CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
  if (sprite != nullptr && m_pOrigFrame != nullptr && m_pAnimation->getRestoreOriginalFrame()) {
    sprite->setDisplayFrame(m_pOrigFrame);
  }
  CCActionInterval::stop();
}

void CCAnimate::update(float t) {
  CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
  if (sprite == nullptr) {
    return;
  }
  // At t = 1 the time is left unscaled, so the final frames of the last loop are still shown.
  // Otherwise, with 3 loops, t = 0.5 becomes 1.5: loop 1, at position 0.5 within it.
  if (t < 1.0f) {
    t *= m_pAnimation->getLoops();
    // A new loop starts again from the first frame.
    const unsigned int loopNumber = static_cast<unsigned int>(t);
    if (loopNumber > m_uExecutedLoops) {
      m_nextFrame = 0;
      ++m_uExecutedLoops;
    }
    t = std::fmod(t, 1.0f);
  }

  CCArray* frames = m_pAnimation->getFrames();
  const unsigned int count = frames ? frames->count() : 0;
  if (count > m_splitTimes.size()) {
    return;  // frames replaced since the action was made
  }
  // Starting at the cursor shows each reached frame once per loop, even when one update passes
  // several frame starts.
  for (unsigned int i = m_nextFrame; i < count; ++i) {
    if (m_splitTimes[i] > t) {
      break;
    }
    CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(i));
    sprite->setDisplayFrame(frame->getSpriteFrame());
    m_nextFrame = i + 1;
  }
}

CCActionInterval* CCAnimate::reverse() {
  CCArray* frames = m_pAnimation->getFrames();
  CCArray* reversed = CCArray::createWithCapacity(frames ? frames->count() : 1);
  if (frames != nullptr) {
    // Counting down from count to 1 and reading i - 1 keeps the unsigned index from wrapping below
    // zero.
    for (unsigned int i = frames->count(); i > 0; --i) {
      CCObject* copy = frames->objectAtIndex(i - 1)->copy();
      reversed->addObject(copy);
      copy->release();
    }
  }
  CCAnimation* animation =
      CCAnimation::create(reversed, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
  animation->setRestoreOriginalFrame(m_pAnimation->getRestoreOriginalFrame());
  return CCAnimate::create(animation);
}

NS_CC_END
