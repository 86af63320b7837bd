/*
 * Binds the four named nodes of the VIP function row's layout to the cell's fields and releases
 * them when the cell is destroyed; the layout has no handlers to resolve.
 */
#include "View/Dlg/Vip/TKVipInfoCellBase.h"

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Releases each bound node; a field the layout never bound is still null and is skipped.
TKVipInfoCellBase::~TKVipInfoCellBase() {
  CC_SAFE_RELEASE(item);
  CC_SAFE_RELEASE(smallbg1);
  CC_SAFE_RELEASE(vipFunSp);
  CC_SAFE_RELEASE(vipFunInfoTF);
}

bool TKVipInfoCellBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName, CCNode* node) {
  // Nodes for another target, a null name or an unknown name are refused with false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "item") {
    bindRetainedMember(item, node);
    return true;
  }
  if (name == "smallbg1") {
    bindRetainedMember(smallbg1, node);
    return true;
  }
  if (name == "vipFunSp") {
    bindRetainedMember(vipFunSp, node);
    return true;
  }
  if (name == "vipFunInfoTF") {
    bindRetainedMember(vipFunInfoTF, node);
    return true;
  }
  return false;
}

// Gives the bound node of that name, or null when none is bound.
CCNode* TKVipInfoCellBase::member(const std::string& name) const {
  if (name == "item") return item;
  if (name == "smallbg1") return smallbg1;
  if (name == "vipFunSp") return vipFunSp;
  if (name == "vipFunInfoTF") return vipFunInfoTF;
  return nullptr;
}

SEL_CCControlHandler TKVipInfoCellBase::onResolveCCBCCControlSelector(CCObject* target, const char* name) {
  // The layout has no buttons.
  (void)target;
  (void)name;
  return nullptr;
}

SEL_MenuHandler TKVipInfoCellBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CallFuncN TKVipInfoCellBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) { return nullptr; }

}  // namespace TillKeep
