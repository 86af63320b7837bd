/*
 * Builds reference-counted frames and animations. CCAnimationFrame pairs a sprite frame with a
 * delay in units and optional user info. CCAnimation holds an array of such frames, the seconds
 * each unit lasts, a loop count and the restore flag. initWithAnimationFrames sums the frames'
 * units once, and getDuration multiplies that sum by the seconds per unit. Replacing the frames
 * later through setFrames therefore leaves the stored total unchanged.
 */
#include "sprite_nodes/CCAnimation.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "sprite_nodes/CCSpriteFrame.h"

NS_CC_BEGIN

// ---------------------------------------------------------------------------
// CCAnimationFrame

CCAnimationFrame::CCAnimationFrame()
    : m_pSpriteFrame(nullptr), m_fDelayUnits(0.0f), m_pUserInfo(nullptr) {}

CCAnimationFrame::~CCAnimationFrame() {
  // Either pointer may be null; the safe release skips null.
  CC_SAFE_RELEASE(m_pSpriteFrame);
  CC_SAFE_RELEASE(m_pUserInfo);
}

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits,
                                           CCDictionary* userInfo) {
  setSpriteFrame(spriteFrame);
  setDelayUnits(delayUnits);
  setUserInfo(userInfo);
  return true;
}

CCObject* CCAnimationFrame::copyWithZone(CCZone* pZone) {
  CCAnimationFrame* copy = nullptr;
  // A zone carrying an object has that object filled in; otherwise a new frame with one reference
  // is made.
  if (pZone != nullptr && pZone->m_pCopyObject != nullptr) {
    copy = static_cast<CCAnimationFrame*>(pZone->m_pCopyObject);
  } else {
    copy = new CCAnimationFrame();
  }
  CCSpriteFrame* frameCopy = nullptr;
  if (m_pSpriteFrame != nullptr) {
    // The copy gets its own sprite frame and user info. autorelease balances copy(), so the
    // setters' retain is the only reference the new frame keeps.
    frameCopy = static_cast<CCSpriteFrame*>(m_pSpriteFrame->copy());
    frameCopy->autorelease();
  }
  CCDictionary* infoCopy = nullptr;
  if (m_pUserInfo != nullptr) {
    infoCopy = static_cast<CCDictionary*>(m_pUserInfo->copy());
    infoCopy->autorelease();
  }
  copy->initWithSpriteFrame(frameCopy, m_fDelayUnits, infoCopy);
  return copy;
}

CCSpriteFrame* CCAnimationFrame::getSpriteFrame() { return m_pSpriteFrame; }

void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* spriteFrame) {
  // Retain before release, and the equality test, make setting the current frame again unable to
  // free it.
  if (spriteFrame != m_pSpriteFrame) {
    CC_SAFE_RETAIN(spriteFrame);
    CC_SAFE_RELEASE(m_pSpriteFrame);
    m_pSpriteFrame = spriteFrame;
  }
}

float CCAnimationFrame::getDelayUnits() { return m_fDelayUnits; }

void CCAnimationFrame::setDelayUnits(float delayUnits) { m_fDelayUnits = delayUnits; }

CCDictionary* CCAnimationFrame::getUserInfo() { return m_pUserInfo; }

void CCAnimationFrame::setUserInfo(CCDictionary* userInfo) {
  // Same retain-before-release order as setSpriteFrame; null clears the user info.
  if (userInfo != m_pUserInfo) {
    CC_SAFE_RETAIN(userInfo);
    CC_SAFE_RELEASE(m_pUserInfo);
    m_pUserInfo = userInfo;
  }
}

// ---------------------------------------------------------------------------
// CCAnimation

CCAnimation::CCAnimation()
    : m_fTotalDelayUnits(0.0f),
      m_fDelayPerUnit(0.0f),
      m_pFrames(nullptr),
      m_bRestoreOriginalFrame(false),
      m_uLoops(0) {}

CCAnimation::~CCAnimation() { CC_SAFE_RELEASE(m_pFrames); }

CCAnimation* CCAnimation::create(CCArray* frames, float delayPerUnit, unsigned int loops) {
  CCAnimation* animation = new CCAnimation();
  // The result of init is not checked; it always returns true.
  animation->initWithAnimationFrames(frames, delayPerUnit, loops);
  animation->autorelease();
  return animation;
}

bool CCAnimation::initWithAnimationFrames(CCArray* frames, float delayPerUnit, unsigned int loops) {
  m_fDelayPerUnit = delayPerUnit;
  m_uLoops = loops;
  // Stored through setFrames, which retains the new array and releases any previous one.
  setFrames(CCArray::createWithArray(frames));
  m_fTotalDelayUnits = 0.0f;
  if (m_pFrames != nullptr) {
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(m_pFrames, obj) {
      CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(obj);
      // Frames of 1, 2 and 1 units give a total of 4; at 0.1 s per unit, getDuration returns 0.4
      // s.
      m_fTotalDelayUnits += frame->getDelayUnits();
    }
  }
  return true;
}

CCObject* CCAnimation::copyWithZone(CCZone* pZone) {
  CCAnimation* copy = nullptr;
  if (pZone != nullptr && pZone->m_pCopyObject != nullptr) {
    copy = static_cast<CCAnimation*>(pZone->m_pCopyObject);
  } else {
    copy = new CCAnimation();
  }
  // Running init on the copy recomputes the total units from the frames rather than copying the
  // field.
  copy->initWithAnimationFrames(m_pFrames, m_fDelayPerUnit, m_uLoops);
  copy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
  return copy;
}

float CCAnimation::getTotalDelayUnits() { return m_fTotalDelayUnits; }

float CCAnimation::getDelayPerUnit() { return m_fDelayPerUnit; }

void CCAnimation::setDelayPerUnit(float delayPerUnit) { m_fDelayPerUnit = delayPerUnit; }

// Not cached: a later setDelayPerUnit or setFrames change shows up here at once, through the
// stored total.
float CCAnimation::getDuration() { return m_fTotalDelayUnits * m_fDelayPerUnit; }

CCArray* CCAnimation::getFrames() { return m_pFrames; }

void CCAnimation::setFrames(CCArray* frames) {
  if (frames != m_pFrames) {
    CC_SAFE_RETAIN(frames);
    CC_SAFE_RELEASE(m_pFrames);
    m_pFrames = frames;
  }
}

bool CCAnimation::getRestoreOriginalFrame() { return m_bRestoreOriginalFrame; }

void CCAnimation::setRestoreOriginalFrame(bool restoreOriginalFrame) {
  m_bRestoreOriginalFrame = restoreOriginalFrame;
}

unsigned int CCAnimation::getLoops() { return m_uLoops; }

void CCAnimation::setLoops(unsigned int loops) { m_uLoops = loops; }

NS_CC_END
