#pragma once
// One animated property of one node in one sequence: its name, its layout
// property type and its keyframes in time order. The callback and sound
// channels of a sequence are properties without a name.

#include <string>

#include "cocoa/CCArray.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCBSequenceProperty : public ::engine2d::CCObject {
 public:
  /// Calls init().
  CCBSequenceProperty();
  ~CCBSequenceProperty() override;
  CCBSequenceProperty(const CCBSequenceProperty&) = delete;
  CCBSequenceProperty& operator=(const CCBSequenceProperty&) = delete;

  /// Creates the keyframe array. Always true.
  virtual bool init();

  const char* getName() const { return m_strName.c_str(); }
  void setName(const char* pName) { m_strName = pName ? pName : ""; }
  int getType() const { return m_nType; }
  void setType(int type) { m_nType = type; }
  ::engine2d::CCArray* getKeyframes() { return m_pKeyframes; }

 private:
  std::string m_strName;
  int m_nType = 0;
  ::engine2d::CCArray* m_pKeyframes = nullptr;
};

NS_CC_EXT_END
