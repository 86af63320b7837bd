#pragma once
// A byte buffer that keeps its own copy of the bytes it was made from: what
// the layout reader reads.

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCData : public ::engine2d::CCObject {
 public:
  /// Copies `size` bytes of `pBytes` (the caller keeps its buffer). Made with
  /// new, not autoreleased: the owner releases it.
  CCData(const unsigned char* pBytes, unsigned long size);
  ~CCData() override;
  CCData(const CCData&) = delete;
  CCData& operator=(const CCData&) = delete;

  unsigned char* getBytes() { return m_pBytes; }
  unsigned long getSize() const { return m_nSize; }

 private:
  unsigned char* m_pBytes;
  unsigned long m_nSize;
};

NS_CC_EXT_END
