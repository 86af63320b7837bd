/*
 * Builds autoreleased boxed values: each create overload stores its argument in the union or the
 * text and records its kind, and the getters read the union back without looking at that kind.
 */
#include "CCBReader/CCBValue.h"

#include <cstring>

NS_CC_EXT_BEGIN

namespace {
// Hands the new value, with a reference count of 1, to the autorelease pool, so a caller must
// retain it to keep it past the pool's drain.
CCBValue* made(CCBValue* value) {
  value->autorelease();
  return value;
}
}  // namespace

CCBValue* CCBValue::create(int nValue) {
  CCBValue* ret = new CCBValue();
  ret->m_value.nValue = nValue;
  ret->m_nType = kIntValue;
  return made(ret);
}

CCBValue* CCBValue::create(bool bValue) {
  CCBValue* ret = new CCBValue();
  // A bool is stored as 1 or 0, which getBoolValue reads back by testing for exactly 1.
  ret->m_value.nValue = bValue ? 1 : 0;
  ret->m_nType = kBoolValue;
  return made(ret);
}

CCBValue* CCBValue::create(float fValue) {
  CCBValue* ret = new CCBValue();
  ret->m_value.fValue = fValue;
  ret->m_nType = kFloatValue;
  return made(ret);
}

CCBValue* CCBValue::create(unsigned char byte) {
  CCBValue* ret = new CCBValue();
  ret->m_value.nValue = byte;
  ret->m_nType = kUnsignedCharValue;
  return made(ret);
}

CCBValue* CCBValue::create(const char* pStr) {
  CCBValue* ret = new CCBValue();
  // A null text is stored as an empty one.
  ret->m_strValue = pStr ? pStr : "";
  ret->m_nType = kStringValue;
  return made(ret);
}

int CCBValue::getIntValue() const { return m_value.nValue; }

float CCBValue::getFloatValue() const {
  float f;
  // Copying the bytes reads the stored 32 bits as a float, so a value made from the int 1 gives a
  // tiny denormal, not 1.0f.
  std::memcpy(&f, &m_value, sizeof f);
  return f;
}

bool CCBValue::getBoolValue() const { return m_value.nValue == 1; }

unsigned char CCBValue::getByteValue() const {
  // A stored int of 300 gives 300 & 0xFF = 44.
  return static_cast<unsigned char>(m_value.nValue & 0xFF);
}

ccColor3BWapper* ccColor3BWapper::create(const ::engine2d::ccColor3B& color) {
  ccColor3BWapper* ret = new ccColor3BWapper();
  ret->color = color;
  ret->autorelease();
  return ret;
}

CCBoolean* CCBoolean::create(bool v) {
  CCBoolean* ret = new CCBoolean(v);
  ret->autorelease();
  return ret;
}

NS_CC_EXT_END
