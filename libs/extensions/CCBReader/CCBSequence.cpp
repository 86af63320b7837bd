/*
 * Keeps keyframe values, keyframe arrays and sequence channels alive by reference counting: each
 * setter retains the new object before it releases the old one, and each destructor releases what
 * it still holds.
 */
#include "CCBReader/CCBSequence.h"

#include "CCBReader/CCBKeyframe.h"

NS_CC_EXT_BEGIN

CCBKeyframe::~CCBKeyframe() { CC_SAFE_RELEASE(m_pValue); }

void CCBKeyframe::setValue(::engine2d::CCObject* pValue) {
  // Retaining first keeps the object alive when the pointer already held is set again.
  CC_SAFE_RETAIN(pValue);
  CC_SAFE_RELEASE(m_pValue);
  m_pValue = pValue;
}

CCBSequenceProperty::CCBSequenceProperty() { init(); }

CCBSequenceProperty::~CCBSequenceProperty() { CC_SAFE_RELEASE(m_pKeyframes); }

bool CCBSequenceProperty::init() {
  // The check stops a second init() from leaking the array that the constructor made.
  if (m_pKeyframes == nullptr) {
    m_pKeyframes = new ::engine2d::CCArray();
    m_pKeyframes->init();
  }
  return true;
}

CCBSequence::~CCBSequence() {
  CC_SAFE_RELEASE(m_pCallbackChannel);
  CC_SAFE_RELEASE(m_pSoundChannel);
}

void CCBSequence::setCallbackChannel(CCBSequenceProperty* callbackChannel) {
  CC_SAFE_RETAIN(callbackChannel);
  CC_SAFE_RELEASE(m_pCallbackChannel);
  m_pCallbackChannel = callbackChannel;
}

void CCBSequence::setSoundChannel(CCBSequenceProperty* soundChannel) {
  CC_SAFE_RETAIN(soundChannel);
  CC_SAFE_RELEASE(m_pSoundChannel);
  m_pSoundChannel = soundChannel;
}

NS_CC_EXT_END
