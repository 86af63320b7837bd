/*
 * Looks up engine objects by text key in the wrapped TKDictionary. Text reads fall back to one
 * empty text, made once and kept for the process.
 */
#include "Util/Conf/TKDict.h"

NS_CC_EXT_BEGIN

namespace {

const CCString* sharedEmptyText() {
  static CCString* s_empty = new CCString("");
  return s_empty;
}

}  // namespace

TKDict* TKDict::create() {
  TKDict* dict = new TKDict();
  dict->autorelease();
  return dict;
}

TKDict::~TKDict() { m_dictionary.clear(); }

const CCString* TKDict::valueForKey(const std::string& key) const {
  auto it = m_dictionary.find(key);
  if (it == m_dictionary.end()) return sharedEmptyText();
  // A value of another engine class, or a null value, also reads as the shared empty text rather
  // than null.
  const CCString* text = dynamic_cast<const CCString*>(it->second);
  return text != nullptr ? text : sharedEmptyText();
}

CCObject* TKDict::objectForKey(const std::string& key) const {
  auto it = m_dictionary.find(key);
  return it == m_dictionary.end() ? nullptr : it->second;
}

NS_CC_EXT_END
