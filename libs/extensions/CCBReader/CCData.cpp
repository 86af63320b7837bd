/*
 * Copies the caller's bytes into an owned array of at least one byte; a null source leaves the
 * size at zero.
 */
#include "CCBReader/CCData.h"

#include <cstring>

NS_CC_EXT_BEGIN

CCData::CCData(const unsigned char* pBytes, unsigned long size)
    : m_pBytes(new unsigned char[size > 0 ? size : 1]), m_nSize(size) {
  if (size > 0 && pBytes != nullptr) {
    std::memcpy(m_pBytes, pBytes, size);
  } else if (pBytes == nullptr) {
    m_nSize = 0;
  }
}

CCData::~CCData() { delete[] m_pBytes; }

NS_CC_EXT_END
