#pragma once
// A named timeline of a layout file: its duration, its id, the sequence that
// follows it, and its callback and sound channels.

#include <string>

#include "CCBReader/CCBSequenceProperty.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCBSequence : public ::engine2d::CCObject {
 public:
  CCBSequence() = default;
  ~CCBSequence() override;
  CCBSequence(const CCBSequence&) = delete;
  CCBSequence& operator=(const CCBSequence&) = delete;

  float getDuration() const { return m_fDuration; }
  void setDuration(float fDuration) { m_fDuration = fDuration; }
  const char* getName() const { return m_strName.c_str(); }
  void setName(const char* pName) { m_strName = pName ? pName : ""; }
  int getSequenceId() const { return m_nSequenceId; }
  void setSequenceId(int nSequenceId) { m_nSequenceId = nSequenceId; }
  /// -1 when no sequence follows this one.
  int getChainedSequenceId() const { return m_nChainedSequenceId; }
  void setChainedSequenceId(int nChainedSequenceId) { m_nChainedSequenceId = nChainedSequenceId; }
  CCBSequenceProperty* getCallbackChannel() { return m_pCallbackChannel; }
  /// Retains the new channel, releases the old one.
  void setCallbackChannel(CCBSequenceProperty* callbackChannel);
  CCBSequenceProperty* getSoundChannel() { return m_pSoundChannel; }
  /// Retains the new channel, releases the old one.
  void setSoundChannel(CCBSequenceProperty* soundChannel);

 private:
  float m_fDuration = 0.0f;
  std::string m_strName;
  int m_nSequenceId = 0;
  int m_nChainedSequenceId = 0;
  CCBSequenceProperty* m_pCallbackChannel = nullptr;
  CCBSequenceProperty* m_pSoundChannel = nullptr;
};

NS_CC_EXT_END
