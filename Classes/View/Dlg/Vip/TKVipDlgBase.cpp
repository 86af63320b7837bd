/*
 * Connects the VIP dialog's layout file to its fields and buttons. When the layout loads, each
 * named node is handed to onAssignCCBMemberVariable, which finds the matching field in a name
 * table and binds it. Each button's selector name is turned by onResolveCCBCCControlSelector into
 * one of the pure virtual click handlers that the derived dialog implements. member and getTabBtn
 * later read those fields back by name or tab number, and releaseMembers, run by the destructor,
 * releases them all. A new layout node needs an entry in the binder table, in member and in
 * releaseMembers, or it is not bound, not found or not released.
 */
#include "View/Dlg/Vip/TKVipDlgBase.h"

#include <functional>
#include <map>

#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Releasing here covers every field the binder table can fill, even those the layout never bound,
// since each release skips a null field.
TKVipDlgBase::~TKVipDlgBase() { releaseMembers(); }

// Each field is released and set to null, so a second call, or a later member lookup, sees null
// rather than a released node.
void TKVipDlgBase::releaseMembers() {
  CC_SAFE_RELEASE_NULL(titleTF);
  CC_SAFE_RELEASE_NULL(tabTF1);
  CC_SAFE_RELEASE_NULL(tabTF2);
  CC_SAFE_RELEASE_NULL(tabTF3);
  CC_SAFE_RELEASE_NULL(tabBtn1);
  CC_SAFE_RELEASE_NULL(tabBtn2);
  CC_SAFE_RELEASE_NULL(tabBtn3);
  CC_SAFE_RELEASE_NULL(tabLayer1);
  CC_SAFE_RELEASE_NULL(tabLayer2);
  CC_SAFE_RELEASE_NULL(tabLayer3);
  CC_SAFE_RELEASE_NULL(contentLayer1);
  CC_SAFE_RELEASE_NULL(contentLayer2);
  CC_SAFE_RELEASE_NULL(contentLayer3);
  CC_SAFE_RELEASE_NULL(itemLayer1);
  CC_SAFE_RELEASE_NULL(itemLayer2);
  CC_SAFE_RELEASE_NULL(itemLayer3);
  CC_SAFE_RELEASE_NULL(timeInfo);
  CC_SAFE_RELEASE_NULL(unVipLb);
  CC_SAFE_RELEASE_NULL(itemTitleTF);
  CC_SAFE_RELEASE_NULL(boxLayer);
  CC_SAFE_RELEASE_NULL(closeBoxSp);
  CC_SAFE_RELEASE_NULL(openBoxSp);
  CC_SAFE_RELEASE_NULL(rainbow);
  CC_SAFE_RELEASE_NULL(rewardLayer);
  CC_SAFE_RELEASE_NULL(getRewardBtn);
  CC_SAFE_RELEASE_NULL(rewardNumLb);
  CC_SAFE_RELEASE_NULL(greenBigBtnLayer);
  CC_SAFE_RELEASE_NULL(againBtn);
  CC_SAFE_RELEASE_NULL(btnTitleTF);
  CC_SAFE_RELEASE_NULL(cashNumTF);
  CC_SAFE_RELEASE_NULL(openNumTF);
  CC_SAFE_RELEASE_NULL(levelBar);
  CC_SAFE_RELEASE_NULL(caressprogressbar);
  CC_SAFE_RELEASE_NULL(caressprogressTTF);
  CC_SAFE_RELEASE_NULL(m_charmLevel);
  CC_SAFE_RELEASE_NULL(charmSp);
  CC_SAFE_RELEASE_NULL(moneyCon);
  CC_SAFE_RELEASE_NULL(charmIntroBtn);
  CC_SAFE_RELEASE_NULL(closebtn);
}

// Binds one named layout node for the loader. It claims only nodes meant for this dialog and
// reports false for any other target, a null name or a name not in the table, leaving that node
// unbound.
bool TKVipDlgBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                             CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  using Binder = void (*)(TKVipDlgBase*, CCNode*);
  // The table is built once, on the first call, and shared by every dialog. The lambdas capture
  // nothing, so each converts to a plain function pointer; for example the name "againBtn" selects
  // the entry that stores the node in againBtn.
  static const std::map<std::string, Binder> binders = {
      {"titleTF", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->titleTF, n); }},
      {"tabTF1", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->tabTF1, n); }},
      {"tabTF2", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->tabTF2, n); }},
      {"tabTF3", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->tabTF3, n); }},
      {"tabBtn1", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->tabBtn1, n); }},
      {"tabBtn2", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->tabBtn2, n); }},
      {"tabBtn3", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->tabBtn3, n); }},
      {"tabLayer1", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->tabLayer1, n); }},
      {"tabLayer2", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->tabLayer2, n); }},
      {"tabLayer3", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->tabLayer3, n); }},
      {"contentLayer1", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->contentLayer1, n); }},
      {"contentLayer2", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->contentLayer2, n); }},
      {"contentLayer3", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->contentLayer3, n); }},
      {"itemLayer1", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->itemLayer1, n); }},
      {"itemLayer2", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->itemLayer2, n); }},
      {"itemLayer3", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->itemLayer3, n); }},
      {"timeInfo", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->timeInfo, n); }},
      {"unVipLb", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->unVipLb, n); }},
      {"itemTitleTF", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->itemTitleTF, n); }},
      {"boxLayer", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->boxLayer, n); }},
      {"closeBoxSp", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->closeBoxSp, n); }},
      {"openBoxSp", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->openBoxSp, n); }},
      {"rainbow", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->rainbow, n); }},
      {"rewardLayer", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->rewardLayer, n); }},
      {"getRewardBtn", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->getRewardBtn, n); }},
      {"rewardNumLb", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->rewardNumLb, n); }},
      {"greenBigBtnLayer", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->greenBigBtnLayer, n); }},
      {"againBtn", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->againBtn, n); }},
      {"btnTitleTF", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->btnTitleTF, n); }},
      {"cashNumTF", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->cashNumTF, n); }},
      {"openNumTF", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->openNumTF, n); }},
      {"levelBar", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->levelBar, n); }},
      {"caressprogressbar", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->caressprogressbar, n); }},
      {"caressprogressTTF", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->caressprogressTTF, n); }},
      {"m_charmLevel", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->m_charmLevel, n); }},
      {"charmSp", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->charmSp, n); }},
      {"moneyCon", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->moneyCon, n); }},
      {"charmIntroBtn", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->charmIntroBtn, n); }},
      {"closebtn", [](TKVipDlgBase* d, CCNode* n) { bindRetainedMember(d->closebtn, n); }},
  };
  auto found = binders.find(memberName);
  if (found == binders.end()) return false;
  // The entry writes the field through the dialog pointer passed in, which is how one static table
  // serves every instance.
  found->second(this, node);
  return true;
}

// Looks fields up by the same names the layout binds. An unknown name, or one whose node the
// layout has not bound yet or that releaseMembers has cleared, gives null. It compares the name
// against each entry in turn, so a lookup costs up to 39 string comparisons.
CCNode* TKVipDlgBase::member(const std::string& name) const {
  if (name == "titleTF") return titleTF;
  if (name == "tabTF1") return tabTF1;
  if (name == "tabTF2") return tabTF2;
  if (name == "tabTF3") return tabTF3;
  if (name == "tabBtn1") return tabBtn1;
  if (name == "tabBtn2") return tabBtn2;
  if (name == "tabBtn3") return tabBtn3;
  if (name == "tabLayer1") return tabLayer1;
  if (name == "tabLayer2") return tabLayer2;
  if (name == "tabLayer3") return tabLayer3;
  if (name == "contentLayer1") return contentLayer1;
  if (name == "contentLayer2") return contentLayer2;
  if (name == "contentLayer3") return contentLayer3;
  if (name == "itemLayer1") return itemLayer1;
  if (name == "itemLayer2") return itemLayer2;
  if (name == "itemLayer3") return itemLayer3;
  if (name == "timeInfo") return timeInfo;
  if (name == "unVipLb") return unVipLb;
  if (name == "itemTitleTF") return itemTitleTF;
  if (name == "boxLayer") return boxLayer;
  if (name == "closeBoxSp") return closeBoxSp;
  if (name == "openBoxSp") return openBoxSp;
  if (name == "rainbow") return rainbow;
  if (name == "rewardLayer") return rewardLayer;
  if (name == "getRewardBtn") return getRewardBtn;
  if (name == "rewardNumLb") return rewardNumLb;
  if (name == "greenBigBtnLayer") return greenBigBtnLayer;
  if (name == "againBtn") return againBtn;
  if (name == "btnTitleTF") return btnTitleTF;
  if (name == "cashNumTF") return cashNumTF;
  if (name == "openNumTF") return openNumTF;
  if (name == "levelBar") return levelBar;
  if (name == "caressprogressbar") return caressprogressbar;
  if (name == "caressprogressTTF") return caressprogressTTF;
  if (name == "m_charmLevel") return m_charmLevel;
  if (name == "charmSp") return charmSp;
  if (name == "moneyCon") return moneyCon;
  if (name == "charmIntroBtn") return charmIntroBtn;
  if (name == "closebtn") return closebtn;
  return nullptr;
}

// Maps a tab number to its button: 1, 2 and 3 give tabBtn1 to tabBtn3, and anything else, such as
// 0, gives null, so callers must check the result.
CCControlButton* TKVipDlgBase::getTabBtn(int tab) const {
  switch (tab) {
    case 1:
      return tabBtn1;
    case 2:
      return tabBtn2;
    case 3:
      return tabBtn3;
    default:
      return nullptr;
  }
}

// The layout's menu items get no handler from this class: every name resolves to null.
SEL_MenuHandler TKVipDlgBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

// Likewise no call-function action in the layout gets a handler here.
SEL_CallFuncN TKVipDlgBase::onResolveCCBCCCallFuncSelector(CCObject*, const char*) {
  return nullptr;
}

// Turns a button's selector name from the layout into a handler, and the names differ from the
// method names: "onTabBtn2" gives onTabBtn2Click and "getRwardAction" gives ongetRwardActionClick.
// The handlers are pure virtual here, so the member pointer dispatches to the derived dialog's
// override when the button fires. Other targets, a null name or an unknown name give null.
SEL_CCControlHandler TKVipDlgBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                 const char* name) {
  if (target != this || name == nullptr) return nullptr;
  // The name is copied into a string so each comparison is by content, not by pointer.
  const std::string selector = name;
  if (selector == "getRwardAction") return cccontrol_selector(TKVipDlgBase::ongetRwardActionClick);
  if (selector == "onCharmIntroBtnClick") {
    return cccontrol_selector(TKVipDlgBase::onCharmIntroBtnClick);
  }
  if (selector == "onCloseBtnClick") return cccontrol_selector(TKVipDlgBase::onCloseBtnClick);
  if (selector == "onConfirmButtonClick") {
    return cccontrol_selector(TKVipDlgBase::onConfirmButtonClick);
  }
  if (selector == "onTabBtn1") return cccontrol_selector(TKVipDlgBase::onTabBtn1Click);
  if (selector == "onTabBtn2") return cccontrol_selector(TKVipDlgBase::onTabBtn2Click);
  if (selector == "onTabBtn3") return cccontrol_selector(TKVipDlgBase::onTabBtn3Click);
  return nullptr;
}

}  // namespace TillKeep
