/*
 * Holds text in a std::string and converts it on demand to numbers and booleans; each conversion
 * returns zero or false for empty text. The create functions return autoreleased objects.
 * createWithFormat formats through a fixed-size heap buffer, and createWithData stops at the first
 * zero byte.
 */
#include "cocoa/CCString.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "cocoa/CCDataVisitor.h"

namespace engine2d {

CCString::CCString() {}

// A null pointer gives empty text instead of building a std::string from null.
CCString::CCString(const char* str) : m_sString(str ? str : "") {}

CCString::CCString(const std::string& str) : m_sString(str) {}

CCString::CCString(const CCString& str) : CCObject(str), m_sString(str.m_sString) {}

CCString::~CCString() { m_sString.clear(); }

// Copies only the text; the id and reference counts stay with this object.
CCString& CCString::operator=(const CCString& other) {
  m_sString = other.m_sString;
  return *this;
}

bool CCString::initWithFormatAndValist(const char* format, va_list ap) {
  // Allocates a heap buffer of kMaxStringLen bytes on each call; vsnprintf cuts longer output and
  // zero-terminates it.
  char* pBuf = static_cast<char*>(malloc(kMaxStringLen));
  if (!pBuf) {
    return false;
  }
  vsnprintf(pBuf, kMaxStringLen, format, ap);
  m_sString = pBuf;
  free(pBuf);
  return true;
}

int CCString::intValue() const {
  if (m_sString.empty()) {
    return 0;
  }
  // atoi, except that a value outside the int range is clamped to it (atoi
  // is undefined there).
  const long long v = std::strtoll(m_sString.c_str(), nullptr, 10);
  // Text with no leading number gives 0, and "3000000000" gives INT_MAX.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

unsigned int CCString::uintValue() const {
  if (m_sString.empty()) {
    return 0;
  }
  // As a cast of atoi, but defined for every text: clamped to the range
  // from INT_MIN to UINT_MAX first.
  long long v = std::strtoll(m_sString.c_str(), nullptr, 10);
  // Negative values wrap after clamping: "-1" gives 4294967295, and "-3000000000" becomes INT_MIN
  // and then 2147483648.
  if (v > static_cast<long long>(UINT_MAX)) v = UINT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return static_cast<unsigned int>(v);
}

float CCString::floatValue() const {
  if (m_sString.empty()) {
    return 0.0f;
  }
  return static_cast<float>(atof(m_sString.c_str()));
}

double CCString::doubleValue() const {
  if (m_sString.empty()) {
    return 0.0;
  }
  return atof(m_sString.c_str());
}

bool CCString::boolValue() const {
  if (m_sString.empty()) {
    return false;
  }
  // The match is case-sensitive, so "False" and "00" are true.
  return !(m_sString == "0" || m_sString == "false");
}

const char* CCString::getCString() const { return m_sString.c_str(); }

unsigned int CCString::length() const { return static_cast<unsigned int>(m_sString.length()); }

// A null argument compares as empty text.
int CCString::compare(const char* str) const { return strcmp(getCString(), str ? str : ""); }

CCObject* CCString::copyWithZone(CCZone* pZone) {
  CC_UNUSED_PARAM(pZone);
  // Built from c_str, so any text after an embedded zero byte is not copied.
  return new CCString(m_sString.c_str());
}

bool CCString::isEqual(const CCObject* pObject) {
  const CCString* pStr = dynamic_cast<const CCString*>(pObject);
  return pStr != nullptr && m_sString == pStr->m_sString;
}

void CCString::acceptVisitor(CCDataVisitor& visitor) { visitor.visit(this); }

CCString* CCString::create(const std::string& str) {
  CCString* pRet = new CCString(str);
  pRet->autorelease();
  return pRet;
}

CCString* CCString::createWithFormat(const char* format, ...) {
  // If formatting cannot get its buffer, the returned string stays empty.
  CCString* pRet = CCString::create("");
  va_list ap;
  va_start(ap, format);
  pRet->initWithFormatAndValist(format, ap);
  va_end(ap);
  return pRet;
}

CCString* CCString::createWithData(const unsigned char* pData, unsigned long nLen) {
  if (!pData) {
    return nullptr;
  }
  // The text ends at the first zero byte, or after nLen bytes.
  const void* pZero = memchr(pData, 0, nLen);
  // For the bytes "ab\0cd" with nLen 5, memchr finds the zero at index 2 and the string is "ab";
  // memchr never reads past nLen.
  size_t n = pZero ? static_cast<size_t>(static_cast<const unsigned char*>(pZero) - pData) : nLen;
  return CCString::create(std::string(reinterpret_cast<const char*>(pData), n));
}

}  // namespace engine2d
