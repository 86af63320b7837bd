/*
 * A confirmation dialog for a store payment that runs exactly one of two callbacks. The pay
 * callback runs from the OK button. The cancel callback runs from the cancel button, or from the
 * sheet closing any other way. Both callbacks stay retained until one is chosen; clearing both
 * pointers is what makes hasAnswered() true. The CCB loader binds the three labels and the two
 * button selectors, and onActive fills in their texts.
 */
#include "Support/Channel/TKPaySheet.h"

#include "View/Dlg/TKBindMember.h"

using engine2d::CCCallFunc;
using engine2d::CCLabelTTF;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::extension::SEL_CCControlHandler;

namespace TillKeep {

TKPaySheet* TKPaySheet::create(const std::string& text, CCCallFunc* pay, CCCallFunc* cancel) {
  auto* sheet = new TKPaySheet();
  sheet->m_info = text;
  // Each callback is kept retained here and released in the destructor, unless answering clears it
  // first.
  holdRetained(sheet->m_pay, pay);
  holdRetained(sheet->m_cancel, cancel);
  sheet->autorelease();
  return sheet;
}

TKPaySheet::TKPaySheet() {
  setClassName("TKPaySheet");
  setCCBFileName("confirm.ccbi");
  setPopupTag(kTag);
}

TKPaySheet::~TKPaySheet() {
  CC_SAFE_RELEASE(m_pay);
  CC_SAFE_RELEASE(m_cancel);
  CC_SAFE_RELEASE(m_infoLabel);
  CC_SAFE_RELEASE(m_okLabel);
  CC_SAFE_RELEASE(m_cancelLabel);
}

bool TKPaySheet::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                           CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // The layout's member names are matched as they stand, "canelText" included; any other name
  // returns false.
  if (name == "infoTF") {
    bindRetainedMember(m_infoLabel, node);
  } else if (name == "okText") {
    bindRetainedMember(m_okLabel, node);
  } else if (name == "canelText") {
    bindRetainedMember(m_cancelLabel, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler TKPaySheet::onResolveCCBCCControlSelector(CCObject* target,
                                                               const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onOkClick") return cccontrol_selector(TKPaySheet::onOkClick);
  if (selector == "onCancelClick") return cccontrol_selector(TKPaySheet::onCancelClick);
  return nullptr;
}

void TKPaySheet::onActive() {
  // Each label is null when the layout did not bind it, so each is set only if present.
  if (m_infoLabel != nullptr) m_infoLabel->setString(m_info.c_str());
  if (m_okLabel != nullptr) m_okLabel->setString("Pay");
  if (m_cancelLabel != nullptr) m_cancelLabel->setString("Cancel");
}

void TKPaySheet::onOkClick(CCObject*, unsigned int) { answer(true); }

void TKPaySheet::onCancelClick(CCObject*, unsigned int) { answer(false); }

void TKPaySheet::answer(bool pay) {
  // A second click, or a click after the sheet closed, does nothing because both callbacks are
  // already cleared.
  if (hasAnswered()) return;
  // The chosen callback is retained before both fields are cleared, so it outlives the release
  // those clears may cause.
  CCCallFunc* chosen = pay ? m_pay : m_cancel;
  CC_SAFE_RETAIN(chosen);
  holdRetained<CCCallFunc>(m_pay, nullptr);
  holdRetained<CCCallFunc>(m_cancel, nullptr);
  retain();  // closing lets the popup manager go of the sheet
  // close() ends in onClose, which returns at once because both callbacks are now null; the cancel
  // callback cannot also run.
  close();
  // The callback runs after the sheet has closed, so it may open another dialog without this one
  // in the way.
  if (chosen != nullptr) chosen->execute();
  CC_SAFE_RELEASE(chosen);
  release();
}

void TKPaySheet::onClose() {
  GameUIFactory::onClose();
  // Closed without a button (replaced by another dialog, the back key):
  // the player did not pay.
  if (hasAnswered()) return;
  // m_cancel is taken out and m_pay cleared before the callback runs, so a re-entrant close or
  // click sees the sheet as answered.
  CCCallFunc* cancel = m_cancel;
  m_cancel = nullptr;
  holdRetained<CCCallFunc>(m_pay, nullptr);
  if (cancel != nullptr) {
    cancel->execute();
    cancel->release();
  }
}

}  // namespace TillKeep
