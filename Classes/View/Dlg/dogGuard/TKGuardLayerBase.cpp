/*
 * Binds the guard dialog's named layout nodes to fields and its two handler names to the click
 * methods. Single nodes match by exact name. The four packages' buttons, cost labels and hour
 * labels match by a prefix plus one digit and land in their arrays by that digit. The destructor
 * releases every field bound here, including each array slot.
 */
#include "View/Dlg/dogGuard/TKGuardLayerBase.h"

#include <string>

#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKGuardLayerBase::~TKGuardLayerBase() {
  CC_SAFE_RELEASE(donkeyLayer);
  CC_SAFE_RELEASE(m_costLayer);
  CC_SAFE_RELEASE(closedBtn);
  CC_SAFE_RELEASE(m_contentLabel);
  CC_SAFE_RELEASE(m_hintLabel);
  CC_SAFE_RELEASE(m_remainTime);
  // Array slots the layout never bound stay nullptr and are skipped by the release.
  for (int i = 0; i < kPackages; ++i) {
    CC_SAFE_RELEASE(m_btn[i]);
    CC_SAFE_RELEASE(m_costLabel[i]);
    CC_SAFE_RELEASE(m_timeLabel[i]);
  }
}

bool TKGuardLayerBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                 CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "donkeyLayer") {
    bindRetainedMember(donkeyLayer, node);
  } else if (name == "m_costLayer") {
    bindRetainedMember(m_costLayer, node);
  } else if (name == "closedBtn") {
    bindRetainedMember(closedBtn, node);
  } else if (name == "m_contentLabel") {
    bindRetainedMember(m_contentLabel, node);
  } else if (name == "m_hintLabel") {
    bindRetainedMember(m_hintLabel, node);
  } else if (name == "m_remainTime") {
    bindRetainedMember(m_remainTime, node);
  } else {
    // "m_btn1" ... "m_btn4", "m_costLabel1" ..., "m_timeLabel1" ...
    const struct {
      const char* prefix;
      int kind;
    } numbered[] = {{"m_btn", 0}, {"m_costLabel", 1}, {"m_timeLabel", 2}};
    for (const auto& n : numbered) {
      const std::string prefix = n.prefix;
      // A prefix counts only when exactly one character follows it, so "m_btn" needs a
      // six-character name. Names of any other length try the next prefix.
      if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) continue;
      // The digit becomes the slot: "m_costLabel3" gives 2. "m_btn5" gives 4, which is past
      // kPackages, so the name is refused. Any suffix character outside '1' to '4' lands outside 0
      // to 3 and is refused the same way.
      const int i = name.back() - '1';
      if (i < 0 || i >= kPackages) return false;
      if (n.kind == 0) bindRetainedMember(m_btn[i], node);
      if (n.kind == 1) bindRetainedMember(m_costLabel[i], node);
      if (n.kind == 2) bindRetainedMember(m_timeLabel[i], node);
      return true;
    }
    return false;
  }
  return true;
}

SEL_CallFuncN TKGuardLayerBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKGuardLayerBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                     const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  // These are pointers to pure virtual members, so the button calls reach the derived dialog's
  // overrides.
  if (selector == "onBuyClick") return cccontrol_selector(TKGuardLayerBase::onBuyClick);
  if (selector == "onClosedClick") return cccontrol_selector(TKGuardLayerBase::onClosedClick);
  return nullptr;
}

}  // namespace TillKeep
