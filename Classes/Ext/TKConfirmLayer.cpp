/*
 * Implements the shared confirmation dialog. shared() builds it lazily, showShared() stores its
 * texts, type and actions and hands it to the popup manager, and the layout loader binds its
 * labels, buttons and backgrounds by name through onAssignCCBMemberVariable. Each activation or
 * re-show runs initSkin, which copies the stored strings into the labels and arranges the buttons
 * for the type. A click goes through answer(), which clears the actions and closes the dialog
 * before running the chosen action. The singleton pointer is cleared by purgePopup or by the
 * destructor, whichever runs first.
 */
#include "Ext/TKConfirmLayer.h"

#include <strings.h>

#include <cmath>

#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Of these, only SERVER_ERROR changes the layout here, compared without case; every other type
// string shows both buttons.
const char* const TKConfirmLayer::NORMAL = "NORMAL";
const char* const TKConfirmLayer::SERVER_ERROR = "SERVER_ERROR";
const char* const TKConfirmLayer::QUIT_GAME = "QUIT_GAME";

// Null until shared() runs, and null again after purgePopup or destruction, so the next shared()
// builds a fresh dialog.
TKConfirmLayer* TKConfirmLayer::m_pObjManager = nullptr;

namespace {
const int kConfirmTag = 2411;
// The wide sizes are twice the normal widths at the same heights, for the single server-error
// button.
const CCSize kOkSize(190, 74);
const CCSize kOkTextSize(180, 50);
const CCSize kWideOkSize(380, 74);
const CCSize kWideOkTextSize(360, 50);
}  // namespace

TKConfirmLayer* TKConfirmLayer::shared() {
  if (m_pObjManager == nullptr) {
    TKConfirmLayer* layer = new TKConfirmLayer();
    layer->init();
    m_pObjManager = layer;  // the singleton's reference
  }
  return m_pObjManager;
}

void TKConfirmLayer::showShared(const std::string& info, CCCallFunc* okFunction,
                                CCCallFunc* cancelFunction, const std::string& okText,
                                const std::string& cancelText, const std::string& type,
                                CCCallFunc* closeFunction, CCNode* container) {
  // Every field is set before showPopup, because showing a dialog that is already current calls
  // onShownAgain, which redraws from these fields at once.
  TKConfirmLayer* dialog = shared();
  dialog->setInfo(info);
  dialog->setOkTextStr(okText);
  dialog->setCancelTextStr(cancelText);
  dialog->setCancelFunction(cancelFunction);
  dialog->setOkFunction(okFunction);
  dialog->setCloseFunction(closeFunction);
  dialog->setType(type);
  TKPopupManager::shared()->showPopup(dialog, true, nullptr, container, true);
}

// Only names the layout file and the popup tag; init and initialize add nothing.
TKConfirmLayer::TKConfirmLayer() {
  setClassName("TKConfirmLayer");
  setCCBFileName("confirm.ccbi");
  setPopupTag(kConfirmTag);
}

TKConfirmLayer::~TKConfirmLayer() {
  // Clears the singleton only if it still points here, so shared() never hands out a destroyed
  // dialog.
  if (m_pObjManager == this) m_pObjManager = nullptr;
  clearFunctions();
  CC_SAFE_RELEASE(confirmBg);
  CC_SAFE_RELEASE(m_subBg);
  CC_SAFE_RELEASE(okBtn);
  CC_SAFE_RELEASE(cancelBtn);
  CC_SAFE_RELEASE(infoTF);
  CC_SAFE_RELEASE(okText);
  CC_SAFE_RELEASE(canelText);
}

bool TKConfirmLayer::init() { return true; }
void TKConfirmLayer::initialize() {}

// Does nothing for a dialog that is no longer the singleton.
void TKConfirmLayer::purgePopup() {
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  // Gives up the reference that shared() took with new; the destructor then finds the pointer
  // already cleared.
  release();
}

// --- properties

std::string TKConfirmLayer::getInfo() { return m_info; }
void TKConfirmLayer::setInfo(std::string text) { m_info = std::move(text); }
std::string TKConfirmLayer::getOkTextStr() { return m_okTextStr; }
void TKConfirmLayer::setOkTextStr(std::string text) { m_okTextStr = std::move(text); }
std::string TKConfirmLayer::getCancelTextStr() { return m_cancelTextStr; }
void TKConfirmLayer::setCancelTextStr(std::string text) { m_cancelTextStr = std::move(text); }
std::string TKConfirmLayer::getType() { return m_type; }
void TKConfirmLayer::setType(std::string type) { m_type = std::move(type); }
CCCallFunc* TKConfirmLayer::getOkFunction() { return m_okFunction; }
void TKConfirmLayer::setOkFunction(CCCallFunc* callback) { holdRetained(m_okFunction, callback); }
CCCallFunc* TKConfirmLayer::getCancelFunction() { return m_cancelFunction; }
void TKConfirmLayer::setCancelFunction(CCCallFunc* callback) {
  holdRetained(m_cancelFunction, callback);
}
CCCallFunc* TKConfirmLayer::getCloseFunction() { return m_closeFunction; }
void TKConfirmLayer::setCloseFunction(CCCallFunc* callback) {
  holdRetained(m_closeFunction, callback);
}

// --- layout

bool TKConfirmLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  // Claims only this dialog's own member names; another target, a null name or an unknown name
  // gives false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "infoTF")
    bindRetainedMember(infoTF, node);
  else if (name == "okText")
    bindRetainedMember(okText, node);
  else if (name == "canelText")
    bindRetainedMember(canelText, node);
  else if (name == "okBtn")
    bindRetainedMember(okBtn, node);
  else if (name == "cancelBtn")
    bindRetainedMember(cancelBtn, node);
  else if (name == "confirmBg")
    bindRetainedMember(confirmBg, node);
  else if (name == "m_subBg")
    bindRetainedMember(m_subBg, node);
  else
    return false;
  return true;
}

SEL_CCControlHandler TKConfirmLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onOkClick") return cccontrol_selector(TKConfirmLayer::onOkClick);
  if (selector == "onCancelClick") return cccontrol_selector(TKConfirmLayer::onCancelClick);
  return nullptr;
}

SEL_MenuHandler TKConfirmLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

void TKConfirmLayer::onNodeLoaded(CCNode*, CCNodeLoader*) {}

// --- showing

void TKConfirmLayer::onActive() { initSkin(); }

void TKConfirmLayer::onShownAgain() {
  // Redraws only once the layout's display object exists.
  if (getDisplyObject() != nullptr) initSkin();
}

void TKConfirmLayer::initSkin() {
  // Records the layout's OK position the first time it is seen (while the home X is still 0), so a
  // later centred server-error layout can be undone.
  if (okBtn != nullptr && std::fabs(m_okHomeX) <= 0.00001f) m_okHomeX = okBtn->getPositionX();
  setCloseOnKeyBackPressed(false);
  const std::string okWords = m_okTextStr;
  const std::string cancelWords = m_cancelTextStr;
  if (infoTF != nullptr) infoTF->setString(m_info.c_str());
  if (okText != nullptr) okText->setString(okWords.c_str());
  if (canelText != nullptr) canelText->setString(cancelWords.c_str());
  // strcasecmp makes "server_error" match as well.
  const bool serverError = strcasecmp(m_type.c_str(), SERVER_ERROR) == 0;
  if (cancelBtn != nullptr) cancelBtn->setVisible(!serverError);
  if (canelText != nullptr) canelText->setVisible(!serverError);
  // The OK label's size is set once, to the one this question needs: each
  // change draws the label again.
  if (okBtn != nullptr) okBtn->setPreferredSize(serverError ? kWideOkSize : kOkSize);
  if (okText != nullptr) okText->setDimensions(serverError ? kWideOkTextSize : kOkTextSize);
  // Restores the home position first. Otherwise a second server error would centre again from the
  // already centred X: with OK at 300 and cancel at 700, 500 would become 600.
  if (okBtn != nullptr && okBtn->getPositionX() != m_okHomeX) {
    okBtn->setPositionX(m_okHomeX);
    if (okText != nullptr) okText->setPosition(okBtn->getPosition());
  }
  if (serverError && okBtn != nullptr) {
    const float okX = okBtn->getPositionX();
    const float cancelX = cancelBtn != nullptr ? cancelBtn->getPositionX() : okX;
    // Midpoint of the two buttons: 300 + (700 - 300) x 0.5 = 500. Without a cancel button, cancelX
    // equals okX and nothing moves.
    okBtn->setPositionX(okX + (cancelX - okX) * 0.5f);
    if (okText != nullptr) okText->setPosition(okBtn->getPosition());
  }
  if (confirmBg != nullptr) {
    // Removes any earlier picture, so re-shows do not stack copies and a normal question after an
    // error shows none.
    if (confirmBg->getChildByTag(kErrorPictureTag) != nullptr) {
      confirmBg->removeChildByTag(kErrorPictureTag, true);
    }
    if (serverError) {
      CCSprite* picture =
          TKTextureController::shared()->createSpriteTryFromSheet("server_error.png");
      if (picture != nullptr) {
        // Sits at x 0 on the background's top edge.
        picture->setPosition(CCPoint(0, confirmBg->getContentSize().height));
        confirmBg->addChild(picture, 0, kErrorPictureTag);
      }
    }
  }
  NotifyUtil::shared()->postNotification("HideMaskLayer");
}

// --- answers

void TKConfirmLayer::clearFunctions() {
  holdRetained<CCCallFunc>(m_okFunction, nullptr);
  holdRetained<CCCallFunc>(m_cancelFunction, nullptr);
  holdRetained<CCCallFunc>(m_closeFunction, nullptr);
}

void TKConfirmLayer::answer(CCCallFunc* chosen) {
  // The chosen action runs after the question is gone and every action is
  // cleared, so an action that asks the next question keeps that question's
  // actions and gets it shown.
  CC_SAFE_RETAIN(chosen);
  // Closing can lead the popup manager to release the dialog, so the dialog holds itself until the
  // end of this method.
  retain();
  clearFunctions();
  onCloseButtonClick(this, 0);
  if (chosen != nullptr) chosen->execute();
  // Balances the two retains above, in the same order.
  CC_SAFE_RELEASE(chosen);
  release();
}

// Passes the current member; answer takes its own reference before clearing it.
void TKConfirmLayer::onOkClick(CCObject*, unsigned int) { answer(m_okFunction); }
void TKConfirmLayer::onCancelClick(CCObject*, unsigned int) { answer(m_cancelFunction); }

}  // namespace TillKeep
