/*
 * Holds the cash-confirm question and the confirm-cash setting: needConfirm reads the setting, the
 * OK, cancel and close callbacks are retained while set, and the check box writes the setting
 * back. One shared instance is made by shared() and let go by purgePopup.
 */
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"

#include "Ext/TKLocalization.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKConfirmCashLayer* TKConfirmCashLayer::m_pObjManager = nullptr;

TKConfirmCashLayer* TKConfirmCashLayer::shared() {
  if (m_pObjManager == nullptr) {
    TKConfirmCashLayer* layer = new TKConfirmCashLayer();
    layer->init();
    m_pObjManager = layer;
  }
  return m_pObjManager;
}

// Any nonzero stored value means spending asks for confirmation.
bool TKConfirmCashLayer::needConfirm() { return TKStaticData::shared()->getConfirmCash() != 0; }

TKConfirmCashLayer::TKConfirmCashLayer() {
  setCCBFileName("confirmcash.ccbi");
  setClassName("TKConfirmCashLayer");
  setPopupTag(0);
}

TKConfirmCashLayer::~TKConfirmCashLayer() {
  // Clears the shared pointer only when it is this instance, then empties the callback slots.
  if (m_pObjManager == this) m_pObjManager = nullptr;
  clearFunctions();
}

bool TKConfirmCashLayer::init() { return true; }
void TKConfirmCashLayer::initialize() {}

void TKConfirmCashLayer::purgePopup() {
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

CCCallFunc* TKConfirmCashLayer::getOkFunction() { return m_okFunction; }
void TKConfirmCashLayer::setOkFunction(CCCallFunc* callback) {
  holdRetained(m_okFunction, callback);
}
CCCallFunc* TKConfirmCashLayer::getCancelFunction() { return m_cancelFunction; }
void TKConfirmCashLayer::setCancelFunction(CCCallFunc* callback) {
  holdRetained(m_cancelFunction, callback);
}
CCCallFunc* TKConfirmCashLayer::getCloseFunction() { return m_closeFunction; }
void TKConfirmCashLayer::setCloseFunction(CCCallFunc* callback) {
  holdRetained(m_closeFunction, callback);
}
std::string TKConfirmCashLayer::getInfo() { return m_info; }
void TKConfirmCashLayer::setInfo(std::string text) { m_info = std::move(text); }
int TKConfirmCashLayer::getclickTimes() { return m_clickTimes; }
void TKConfirmCashLayer::setclickTimes(int times) { m_clickTimes = times; }

void TKConfirmCashLayer::onActive() {
  TKLocalization* texts = TKLocalization::sharedLocalization();
  if (infoTF != nullptr) infoTF->setString(m_info.c_str());
  if (okTF != nullptr) okTF->setString(texts->getRawText("ok"));
  if (canelTF != nullptr) canelTF->setString(texts->getRawText("cancel"));
  if (checkTF != nullptr) UIUtil::fitlabelForHeight(checkTF, texts->getRawText("FBbindforbid"));
}

void TKConfirmCashLayer::clearFunctions() {
  // Setting each slot to null through holdRetained empties it.
  holdRetained<CCCallFunc>(m_okFunction, nullptr);
  holdRetained<CCCallFunc>(m_cancelFunction, nullptr);
  holdRetained<CCCallFunc>(m_closeFunction, nullptr);
}

void TKConfirmCashLayer::answer(CCCallFunc* chosen) {
  // As the OK/cancel question: the action runs once the question is gone and
  // cleared, so it may ask again.
  CC_SAFE_RETAIN(chosen);
  // Both are retained first so the callback outlives clearFunctions, which drops the layer's hold
  // on it, and the layer stays alive through close until the action has run.
  retain();
  clearFunctions();
  close();
  if (chosen != nullptr) chosen->execute();
  CC_SAFE_RELEASE(chosen);
  release();
}

// Both buttons go through answer, so the question closes the same way whichever is chosen.
void TKConfirmCashLayer::onOkClick(CCObject*, unsigned int) { answer(m_okFunction); }
void TKConfirmCashLayer::onCancelClick(CCObject*, unsigned int) { answer(m_cancelFunction); }

void TKConfirmCashLayer::onCheckBoxClick(CCObject*, unsigned int) {
  // Without the check sprite the setting is left untouched.
  if (checkedSp == nullptr) return;
  const bool ticked = !checkedSp->isVisible();
  checkedSp->setVisible(ticked);
  // A ticked box means: do not ask again.
  TKStaticData::shared()->setConfirmCash(ticked ? 0 : 1);
}

}  // namespace TillKeep
