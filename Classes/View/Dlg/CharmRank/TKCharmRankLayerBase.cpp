/*
 * Binds the nodes of the charm-rank layout to this class's fields by their layout names. It also
 * maps the layout's four control callbacks onto pure virtual handlers, whose overrides do the
 * work. Member assignment and control resolution answer only when this object is the target;
 * callfunc and menu selectors are never resolved here. The destructor releases every bound field,
 * plus the portrait node that the derived dialog creates and retains.
 */
#include "View/Dlg/CharmRank/TKCharmRankLayerBase.h"

#include <string>

#include "Ext/webimage/TKHeadImgNode.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Every field is released whether or not the layout bound it; CC_SAFE_RELEASE skips the null ones.
TKCharmRankLayerBase::~TKCharmRankLayerBase() {
  CC_SAFE_RELEASE(m_charmTitleTxt);
  CC_SAFE_RELEASE(m_closeBtn);
  CC_SAFE_RELEASE(m_tabBtn1);
  CC_SAFE_RELEASE(m_tabBtn2);
  CC_SAFE_RELEASE(m_tabBtn3);
  CC_SAFE_RELEASE(m_itemLayer);
  CC_SAFE_RELEASE(teachLayer);
  CC_SAFE_RELEASE(m_selfSprite);
  CC_SAFE_RELEASE(m_helpBtn);
  CC_SAFE_RELEASE(onHelpBtn2);
  CC_SAFE_RELEASE(m_reciveBtn);
  CC_SAFE_RELEASE(m_rankTxt);
  CC_SAFE_RELEASE(m_weekTxt);
  CC_SAFE_RELEASE(m_levelTxt);
  CC_SAFE_RELEASE(m_nameTxt);
  CC_SAFE_RELEASE(m_charmTxt);
  CC_SAFE_RELEASE(m_rankHintTxt);
  CC_SAFE_RELEASE(m_RewardTimeTxt);
  CC_SAFE_RELEASE(m_pPortraitImage);
  CC_SAFE_RELEASE(lifeFriendbg);
  CC_SAFE_RELEASE(m_reward_Txt1);
  CC_SAFE_RELEASE(m_reward_Txt2);
  CC_SAFE_RELEASE(m_reward_Txt3);
  CC_SAFE_RELEASE(m_reward_Txt4);
  CC_SAFE_RELEASE(m_reward_Txt5);
  CC_SAFE_RELEASE(m_reward_Txt6);
  CC_SAFE_RELEASE(m_rewardText);
  CC_SAFE_RELEASE(m_reward_num1);
  CC_SAFE_RELEASE(m_reward_num2);
  CC_SAFE_RELEASE(m_reward_num3);
  CC_SAFE_RELEASE(m_reward_num4);
  CC_SAFE_RELEASE(m_reward_num5);
  CC_SAFE_RELEASE(m_reward_num6);
  CC_SAFE_RELEASE(m_reward_num12);
  CC_SAFE_RELEASE(m_extralSprite);
  // m_headImgNode is not a layout member: TKCharmRankLayer::updateUserRankInfo creates and retains
  // it.
  CC_SAFE_RELEASE(m_headImgNode);
}

bool TKCharmRankLayerBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                     CCNode* node) {
  // Other targets and null names are left to the caller by returning false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_charmTitleTxt") {
    bindRetainedMember(m_charmTitleTxt, node);
  }   else if (name == "m_closeBtn") {
    bindRetainedMember(m_closeBtn, node);
  }   else if (name == "m_tabBtn1") {
    bindRetainedMember(m_tabBtn1, node);
  }   else if (name == "m_tabBtn2") {
    bindRetainedMember(m_tabBtn2, node);
  }   else if (name == "m_tabBtn3") {
    bindRetainedMember(m_tabBtn3, node);
  }   else if (name == "m_itemLayer") {
    bindRetainedMember(m_itemLayer, node);
  }   else if (name == "teachLayer") {
    bindRetainedMember(teachLayer, node);
  }   else if (name == "m_selfSprite") {
    bindRetainedMember(m_selfSprite, node);
  }   else if (name == "m_helpBtn") {
    bindRetainedMember(m_helpBtn, node);
  }   else if (name == "onHelpBtn2") {
    bindRetainedMember(onHelpBtn2, node);
  }   else if (name == "m_reciveBtn") {
    bindRetainedMember(m_reciveBtn, node);
  }   else if (name == "m_rankTxt") {
    bindRetainedMember(m_rankTxt, node);
  }   else if (name == "m_weekTxt") {
    bindRetainedMember(m_weekTxt, node);
  }   else if (name == "m_levelTxt") {
    bindRetainedMember(m_levelTxt, node);
  }   else if (name == "m_nameTxt") {
    bindRetainedMember(m_nameTxt, node);
  }   else if (name == "m_charmTxt") {
    bindRetainedMember(m_charmTxt, node);
  }   else if (name == "m_rankHintTxt") {
    bindRetainedMember(m_rankHintTxt, node);
  }   else if (name == "m_RewardTimeTxt") {
    bindRetainedMember(m_RewardTimeTxt, node);
  }   else if (name == "m_pPortraitImage") {
    bindRetainedMember(m_pPortraitImage, node);
  }   else if (name == "lifeFriendbg") {
    bindRetainedMember(lifeFriendbg, node);
  }   else if (name == "m_reward_Txt1") {
    bindRetainedMember(m_reward_Txt1, node);
  }   else if (name == "m_reward_Txt2") {
    bindRetainedMember(m_reward_Txt2, node);
  }   else if (name == "m_reward_Txt3") {
    bindRetainedMember(m_reward_Txt3, node);
  }   else if (name == "m_reward_Txt4") {
    bindRetainedMember(m_reward_Txt4, node);
  }   else if (name == "m_reward_Txt5") {
    bindRetainedMember(m_reward_Txt5, node);
  }   else if (name == "m_reward_Txt6") {
    bindRetainedMember(m_reward_Txt6, node);
  }   else if (name == "m_rewardText") {
    bindRetainedMember(m_rewardText, node);
  }   else if (name == "m_reward_num1") {
    bindRetainedMember(m_reward_num1, node);
  }   else if (name == "m_reward_num2") {
    bindRetainedMember(m_reward_num2, node);
  }   else if (name == "m_reward_num3") {
    bindRetainedMember(m_reward_num3, node);
  }   else if (name == "m_reward_num4") {
    bindRetainedMember(m_reward_num4, node);
  }   else if (name == "m_reward_num5") {
    bindRetainedMember(m_reward_num5, node);
  }   else if (name == "m_reward_num6") {
    bindRetainedMember(m_reward_num6, node);
  }   else if (name == "m_reward_num12") {
    bindRetainedMember(m_reward_num12, node);
  }   else if (name == "m_extralSprite") {
    bindRetainedMember(m_extralSprite, node);
  } else {
    // Unknown names return false, telling the loader that this class did not take the node.
    return false;
  }
  return true;
}

// The layout's callfunc and menu selectors are never resolved by this class.
SEL_CallFuncN TKCharmRankLayerBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_MenuHandler TKCharmRankLayerBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKCharmRankLayerBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                         const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  // Layout names differ from the handler names: "onCloseBtn" maps to onCloseClick and
  // "onReciveClick" to onReciveBtnClick. The handlers are pure virtual, so calls through these
  // pointers reach the derived overrides.
  if (selector == "onCloseBtn") return cccontrol_selector(TKCharmRankLayerBase::onCloseClick);
  if (selector == "onTabBtn") return cccontrol_selector(TKCharmRankLayerBase::onTabBtnClick);
  if (selector == "onHelpBtn") return cccontrol_selector(TKCharmRankLayerBase::onHelpBtnClick);
  if (selector == "onReciveClick") {
    return cccontrol_selector(TKCharmRankLayerBase::onReciveBtnClick);
  }
  return nullptr;
}

}  // namespace TillKeep
