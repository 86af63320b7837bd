/*
 * Keeps a process-wide store of strings and integers in one CCDictionary owned by the lazily
 * created shared instance. Every accessor works on shared()'s dictionary. Reading a missing key,
 * or one holding the other type, gives "" or 0.
 */
#include "Util/Net/TKNetDefault.h"

using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCString;

namespace TillKeep {

TKNetDefault::TKNetDefault() : m_values(new CCDictionary()) {}

TKNetDefault::~TKNetDefault() { m_values->release(); }

TKNetDefault* TKNetDefault::shared() {
  // Created once and never deleted, so the destructor does not run for this instance.
  static TKNetDefault* s_instance = new TKNetDefault();
  return s_instance;
}

void TKNetDefault::setStringValueForKey(const std::string& key, const std::string& value) {
  shared()->m_values->setObject(CCString::create(value), key);
}

void TKNetDefault::setIntValueForKey(const std::string& key, int value) {
  shared()->m_values->setObject(CCInteger::create(value), key);
}

std::string TKNetDefault::getStringValueForKey(const std::string& key) {
  CCString* value = dynamic_cast<CCString*>(shared()->m_values->objectForKey(key));
  return value ? value->getCString() : "";
}

int TKNetDefault::getIntValueForKey(const std::string& key) {
  CCInteger* value = dynamic_cast<CCInteger*>(shared()->m_values->objectForKey(key));
  return value ? value->getValue() : 0;
}

void TKNetDefault::clear() { shared()->m_values->removeAllObjects(); }

}  // namespace TillKeep
