#include "Model/DAO/TKUserSignIn.h"

#include "Util/AssignRetained.h"

namespace TillKeep {

using engine2d::CCDictionary;
using engine2d::CCObject;

TKUserSignIn::~TKUserSignIn() {
  CC_SAFE_RELEASE(itemDef);
  CC_SAFE_RELEASE(awardDef);
  CC_SAFE_RELEASE(remedyDef);
}

bool TKUserSignIn::init() {
  nowMonth.clear();
  nowDate.clear();
  monthDays.clear();
  signList.clear();
  remedyList.clear();
  awardGet.clear();
  signMonth.clear();
  itemDef = awardDef = remedyDef = nullptr;
  return true;
}

void TKUserSignIn::setData(CCDictionary* dict) {
  if (dict == nullptr) {
    return;
  }
  auto text = [dict](const char* key) { return std::string(dict->valueForKey(key)->getCString()); };
  // A replaced definition is released; the new one is retained first so that
  // storing the object already held keeps it alive.
  auto keep = [dict](const char* key, CCObject*& field) {
    assignRetained(field, dict->objectForKey(key));
  };
  nowMonth = text("nowMonth");
  nowDate = text("nowDate");
  monthDays = text("monthDays");
  keep("itemDef", itemDef);
  keep("awardDef", awardDef);
  keep("remedyDef", remedyDef);
  signList = text("sign_list");
  remedyList = text("remedy_list");
  awardGet = text("award_get");
  signMonth = text("sign_month");
}

}  // namespace TillKeep
