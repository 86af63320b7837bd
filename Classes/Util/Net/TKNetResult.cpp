/*
 * Builds command results and reads what they carry. create stores a code and retains the data in
 * an autoreleased object, and the dictionary form takes both from a server reply. The getters read
 * the data either as the reply dictionary or as message text.
 */
#include "Util/Net/TKNetResult.h"

using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace TillKeep {

TKNetResult* TKNetResult::create(TK_NET_ERROR code, CCObject* data) {
  TKNetResult* result = new TKNetResult();
  result->m_errorCode = code;
  result->m_data.setObject(data);
  result->autorelease();
  return result;
}

template <>
TKNetResult* TKNetResult::create<CCDictionary>(CCDictionary* dict) {
  // A null reply gives code 0 with no data.
  if (!dict) return create(0, nullptr);
  return create(dict->valueForKey("errorCode")->intValue(), dict->objectForKey("errorMsg"));
}

CCDictionary* TKNetResult::getResultData() {
  CCDictionary* dict = dynamic_cast<CCDictionary*>(getData());
  return dict ? dynamic_cast<CCDictionary*>(dict->objectForKey("data")) : nullptr;
}

std::string TKNetResult::getMessage() {
  CCString* text = dynamic_cast<CCString*>(getData());
  return text ? text->getCString() : "";
}

}  // namespace TillKeep
