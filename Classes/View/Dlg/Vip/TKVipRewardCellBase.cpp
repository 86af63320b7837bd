/*
 * Binds the named nodes of a VIP reward row layout to its fields as the layout loader reports
 * them. Each bound node is retained through bindRetainedMember and released in the destructor. No
 * button, menu or call handlers are resolved. member lets other code look up a bound node by its
 * layout name.
 */
#include "View/Dlg/Vip/TKVipRewardCellBase.h"

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKVipRewardCellBase::~TKVipRewardCellBase() {
  CC_SAFE_RELEASE(item);
  CC_SAFE_RELEASE(smallbg1);
  CC_SAFE_RELEASE(rewardSp);
  CC_SAFE_RELEASE(userPicSp);
  CC_SAFE_RELEASE(rewardTF);
  CC_SAFE_RELEASE(userNameTF);
  CC_SAFE_RELEASE(boxLevelLb);
}

// Only assignments aimed at this object are taken. Any other target, a null name or an unknown
// name returns false, so the node stays unbound here.
bool TKVipRewardCellBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName, CCNode* node) {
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
  if (name == "rewardSp") {
    bindRetainedMember(rewardSp, node);
    return true;
  }
  if (name == "userPicSp") {
    bindRetainedMember(userPicSp, node);
    return true;
  }
  if (name == "rewardTF") {
    bindRetainedMember(rewardTF, node);
    return true;
  }
  if (name == "userNameTF") {
    bindRetainedMember(userNameTF, node);
    return true;
  }
  if (name == "boxLevelLb") {
    bindRetainedMember(boxLevelLb, node);
    return true;
  }
  return false;
}

// Names must match the layout's names exactly. A name whose assignment never arrived still holds
// its initial null, so null comes back.
CCNode* TKVipRewardCellBase::member(const std::string& name) const {
  if (name == "item") return item;
  if (name == "smallbg1") return smallbg1;
  if (name == "rewardSp") return rewardSp;
  if (name == "userPicSp") return userPicSp;
  if (name == "rewardTF") return rewardTF;
  if (name == "userNameTF") return userNameTF;
  if (name == "boxLevelLb") return boxLevelLb;
  return nullptr;
}

SEL_CCControlHandler TKVipRewardCellBase::onResolveCCBCCControlSelector(CCObject* target, const char* name) {
  // The layout has no buttons.
  (void)target;
  (void)name;
  return nullptr;
}

// As with the control selectors, no menu items or call-func callbacks are resolved for this
// layout.
SEL_MenuHandler TKVipRewardCellBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CallFuncN TKVipRewardCellBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) { return nullptr; }

}  // namespace TillKeep
