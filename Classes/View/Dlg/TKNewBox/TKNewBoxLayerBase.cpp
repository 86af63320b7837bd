/*
 * Binds the treasure-box layout's nodes and callbacks to the dialog base by name. The layout
 * loader calls onAssignCCBMemberVariable once for each named node. Twenty-five names go to typed
 * members through bindTypedMember, the names in kOtherMembers are kept in one retained dictionary
 * keyed by member name, and every other name is refused. Callback names resolve to the nine
 * virtual handlers, so a subclass override receives the click; menu and call-func names never
 * resolve here. The destructor releases each typed member and the dictionary.
 */
#include "View/Dlg/TKNewBox/TKNewBoxLayerBase.h"

#include <string>

#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Members the layout binds that the code reaches only by their callbacks
// or not at all.
const char* const kOtherMembers[] = {
    "m_animationBtn", "m_boxBtn1",    "m_boxBtn2",    "m_boxBtn3",          "m_boxBtn4",
    "m_boxBtn5",      "m_closeBtn",   "m_monkeyCashLb", "m_monkeyDisLb",    "m_monkeyGetLb",
    "m_num1",         "m_num2",       "m_num3",       "m_num4",             "m_num5",
    "m_numTxt1",      "m_numTxt2",    "m_numTxt3",    "m_numTxt4",          "m_numTxt5",
    "m_monkeyUseCashLayer", "m_monkeySp", "m_rewardSP1", "m_rewardSP2",     "m_rewardSP3",
    "m_rewardSP4",    "m_rewardSP5",  "m_rewardBg1",  "m_rewardBg2",        "m_rewardBg3",
    "m_rewardBg4",    "m_rewardBg5"};
}  // namespace

// The list must name every member the binder fills plus m_others; CC_SAFE_RELEASE skips any member
// the layout never bound, because it is still nullptr.
TKNewBoxLayerBase::~TKNewBoxLayerBase() {
  for (CCObject* node : std::initializer_list<CCObject*>{
           m_title, m_openOneLayer, m_openOneBtn, m_openOneCashLb, m_openOneDIsLb, m_FIveBoxLayer,
           m_FiveRewardLayer, m_nextStageLayer, m_openContinueBtn, m_getOneBtn, m_animationLayer,
           m_animationColor, m_rewardSprite, _rainbow, m_rewardNum, m_monkeyRewardLayer,
           m_monkeyColor, m_monkeyCashBtn, m_monkeyGetRewardBtn, m_monkeyLb2, m_nomalRewardLayer,
           m_nomaColor, m_nomalRewardDisLb, m_endGetResultBtn, m_monkeySpriteIcon, m_others}) {
    CC_SAFE_RELEASE(node);
  }
}

bool TKNewBoxLayerBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  // Only requests aimed at this object with a name are answered; returning false reports the node
  // as not bound here.
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
// Each TK_BIND expands to a name comparison followed by an early return, so the first match wins
// and bindTypedMember's result becomes the answer.
#define TK_BIND(member) \
  if (n == #member) return bindTypedMember(member, node)
  TK_BIND(m_title);
  TK_BIND(m_openOneLayer);
  TK_BIND(m_openOneBtn);
  TK_BIND(m_openOneCashLb);
  TK_BIND(m_openOneDIsLb);
  TK_BIND(m_FIveBoxLayer);
  TK_BIND(m_FiveRewardLayer);
  TK_BIND(m_nextStageLayer);
  TK_BIND(m_openContinueBtn);
  TK_BIND(m_getOneBtn);
  TK_BIND(m_animationLayer);
  TK_BIND(m_animationColor);
  TK_BIND(m_rewardSprite);
  TK_BIND(_rainbow);
  TK_BIND(m_rewardNum);
  TK_BIND(m_monkeyRewardLayer);
  TK_BIND(m_monkeyColor);
  TK_BIND(m_monkeyCashBtn);
  TK_BIND(m_monkeyGetRewardBtn);
  TK_BIND(m_monkeyLb2);
  TK_BIND(m_nomalRewardLayer);
  TK_BIND(m_nomaColor);
  TK_BIND(m_nomalRewardDisLb);
  TK_BIND(m_endGetResultBtn);
  TK_BIND(m_monkeySpriteIcon);
#undef TK_BIND
  // A listed name that arrives with a null node is passed over and ends in false. The dictionary
  // is created and retained on the first extra node only, and a repeated name replaces the earlier
  // entry under that key.
  for (const char* other : kOtherMembers) {
    if (n != other || node == nullptr) continue;
    if (m_others == nullptr) {
      m_others = CCDictionary::create();
      m_others->retain();
    }
    m_others->setObject(node, n);
    return true;
  }
  return false;
}

SEL_CCControlHandler TKNewBoxLayerBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                     const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  // The selectors name the base's virtual handlers, so the dispatch reaches TKNewBoxLayer's
  // overrides.
  if (n == "onAnimationBtnClick") return cccontrol_selector(TKNewBoxLayerBase::onAnimationBtnClick);
  if (n == "onBoxClick") return cccontrol_selector(TKNewBoxLayerBase::onBoxClick);
  if (n == "onCloseBtnClick") return cccontrol_selector(TKNewBoxLayerBase::onCloseBtnClick);
  if (n == "onEndGetResultBtnClick") {
    return cccontrol_selector(TKNewBoxLayerBase::onEndGetResultBtnClick);
  }
  // Three layout names, "onGetOne", "onOpenContinue" and "onOpenOne", differ from their handler
  // names; the strings here must match the layout, not the methods.
  if (n == "onGetOne") return cccontrol_selector(TKNewBoxLayerBase::onGetOneClick);
  if (n == "onMonkeyGetRewardClick") {
    return cccontrol_selector(TKNewBoxLayerBase::onMonkeyGetRewardClick);
  }
  if (n == "onOpenContinue") return cccontrol_selector(TKNewBoxLayerBase::onOpenContinueClick);
  if (n == "onMonkeyUseCashClick") {
    return cccontrol_selector(TKNewBoxLayerBase::onMonkeyUseCashClick);
  }
  if (n == "onOpenOne") return cccontrol_selector(TKNewBoxLayerBase::onOpenOneClick);
  return nullptr;
}

// No menu item or call-func name is resolved; each gets nullptr.
SEL_MenuHandler TKNewBoxLayerBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CallFuncN TKNewBoxLayerBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

}  // namespace TillKeep
