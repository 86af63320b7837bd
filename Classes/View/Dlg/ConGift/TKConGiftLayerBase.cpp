/*
 * Connects the dialog's layout to this class: the layout loader offers each named node and each
 * control callback name, and the methods here keep the nodes in the matching members and map the
 * names to the handlers TKConGiftLayer overrides.
 */
#include "View/Dlg/ConGift/TKConGiftLayerBase.h"

#include <string>

#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Each member was retained when bound, so each is released here; members that were never bound are
// null and skipped.
TKConGiftLayerBase::~TKConGiftLayerBase() {
  CC_SAFE_RELEASE(m_checkBoxBtn);
  CC_SAFE_RELEASE(m_closeBtn);
  CC_SAFE_RELEASE(m_sendBtn);
  CC_SAFE_RELEASE(m_tab1Btn);
  CC_SAFE_RELEASE(m_tab2Btn);
  CC_SAFE_RELEASE(m_cashNum);
  CC_SAFE_RELEASE(m_charmNum);
  CC_SAFE_RELEASE(m_checkBoxLb);
  CC_SAFE_RELEASE(m_confirmLb);
  CC_SAFE_RELEASE(m_friendName);
  CC_SAFE_RELEASE(m_itemName);
  CC_SAFE_RELEASE(m_sendInfo1);
  CC_SAFE_RELEASE(m_title);
  CC_SAFE_RELEASE(mailTxt);
  CC_SAFE_RELEASE(m_itemLayer);
  CC_SAFE_RELEASE(m_sendLayer);
  CC_SAFE_RELEASE(m_editBgSp);
  CC_SAFE_RELEASE(m_imteSp);
  CC_SAFE_RELEASE(oKSprite);
}

bool TKConGiftLayerBase::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                   CCNode* node) {
  // Nodes meant for another target, or without a name, are refused with false.
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  // Each known name is retained into its member and answered true; an unknown name falls through
  // to false.
  if (n == "m_checkBoxBtn") return bindRetainedMember(m_checkBoxBtn, node), true;
  if (n == "m_closeBtn") return bindRetainedMember(m_closeBtn, node), true;
  if (n == "m_sendBtn") return bindRetainedMember(m_sendBtn, node), true;
  if (n == "m_tab1Btn") return bindRetainedMember(m_tab1Btn, node), true;
  if (n == "m_tab2Btn") return bindRetainedMember(m_tab2Btn, node), true;
  if (n == "m_cashNum") return bindRetainedMember(m_cashNum, node), true;
  if (n == "m_charmNum") return bindRetainedMember(m_charmNum, node), true;
  if (n == "m_checkBoxLb") return bindRetainedMember(m_checkBoxLb, node), true;
  if (n == "m_confirmLb") return bindRetainedMember(m_confirmLb, node), true;
  if (n == "m_friendName") return bindRetainedMember(m_friendName, node), true;
  if (n == "m_itemName") return bindRetainedMember(m_itemName, node), true;
  if (n == "m_sendInfo1") return bindRetainedMember(m_sendInfo1, node), true;
  if (n == "m_title") return bindRetainedMember(m_title, node), true;
  if (n == "mailTxt") return bindRetainedMember(mailTxt, node), true;
  if (n == "m_itemLayer") return bindRetainedMember(m_itemLayer, node), true;
  if (n == "m_sendLayer") return bindRetainedMember(m_sendLayer, node), true;
  if (n == "m_editBgSp") return bindRetainedMember(m_editBgSp, node), true;
  if (n == "m_imteSp") return bindRetainedMember(m_imteSp, node), true;
  if (n == "oKSprite") return bindRetainedMember(oKSprite, node), true;
  return false;
}

SEL_CCControlHandler TKConGiftLayerBase::onResolveCCBCCControlSelector(CCObject* target,
                                                                       const char* name) {
  // Another target or a missing name resolves to no handler.
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCheckBoxClick") return cccontrol_selector(TKConGiftLayerBase::onCheckBoxClick);
  if (n == "onCloseBtnClick") return cccontrol_selector(TKConGiftLayerBase::onCloseBtnClick);
  // The layout calls this callback onCloseSubLayer, while the method is onCloseSubLayerClick.
  if (n == "onCloseSubLayer") return cccontrol_selector(TKConGiftLayerBase::onCloseSubLayerClick);
  // The handlers are pure virtuals of this class, so each call dispatches to the TKConGiftLayer
  // override.
  if (n == "onSendBtnClick") return cccontrol_selector(TKConGiftLayerBase::onSendBtnClick);
  if (n == "onTab1Click") return cccontrol_selector(TKConGiftLayerBase::onTab1Click);
  if (n == "onTab2Click") return cccontrol_selector(TKConGiftLayerBase::onTab2Click);
  return nullptr;
}

}  // namespace TillKeep
