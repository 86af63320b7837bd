#pragma once
// Boxed values of a layout file: the base values, keyframe values and custom
// properties of its nodes (CCBValue), a colour (ccColor3BWapper) and a flag
// (CCBoolean) where an object is expected.

#include <string>

#include "ccTypes.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

enum {
  kIntValue = 0,
  kFloatValue = 1,
  kBoolValue = 2,
  kUnsignedCharValue = 3,
  kStringValue = 4,
};

/// One int, float, bool, byte or text. The getters read the stored 32 bits
/// as their kind and never convert: a float asked for as an int gives its
/// bit pattern.
class CCBValue : public ::engine2d::CCObject {
 public:
  static CCBValue* create(int nValue);
  static CCBValue* create(bool bValue);
  static CCBValue* create(float fValue);
  static CCBValue* create(unsigned char byte);
  static CCBValue* create(const char* pStr);

  int getIntValue() const;
  float getFloatValue() const;
  /// True exactly when the stored int is 1.
  bool getBoolValue() const;
  /// The low 8 bits.
  unsigned char getByteValue() const;
  const char* getStringValue() const { return m_strValue.c_str(); }
  int getType() const { return m_nType; }

 private:
  union {
    int nValue;
    float fValue;
  } m_value{0};
  std::string m_strValue;
  int m_nType = kIntValue;
};

/// A colour held as an object: the base value and keyframe value of colour
/// properties.
class ccColor3BWapper : public ::engine2d::CCObject {
 public:
  static ccColor3BWapper* create(const ::engine2d::ccColor3B& color);
  const ::engine2d::ccColor3B& getColor() const { return color; }

 private:
  ::engine2d::ccColor3B color{0, 0, 0};
};

/// A bool held as an object.
class CCBoolean : public ::engine2d::CCObject {
 public:
  explicit CCBoolean(bool v) : m_bValue(v) {}
  static CCBoolean* create(bool v);
  bool getValue() const { return m_bValue; }

 private:
  bool m_bValue;
};

NS_CC_EXT_END
