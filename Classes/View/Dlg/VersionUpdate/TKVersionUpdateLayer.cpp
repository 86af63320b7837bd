/*
 * Runs the prompt to update the game as one instance that is created on first use. shared() builds
 * it once, and the layout loader binds three labels and two buttons through the hooks below.
 * onActive() fills the labels, OK hands the store page link to the device, and onClose() reports
 * the "newVersion" activity as done before the base close runs. purgePopup() and the destructor
 * both clear the instance pointer, so the next shared() builds a fresh prompt.
 */
#include "View/Dlg/VersionUpdate/TKVersionUpdateLayer.h"

#include "Controller/TKActivityManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKVersionUpdateLayer* TKVersionUpdateLayer::m_pObjManager = nullptr;

TKVersionUpdateLayer* TKVersionUpdateLayer::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = new TKVersionUpdateLayer();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

TKVersionUpdateLayer::TKVersionUpdateLayer() {
  setCCBFileName("versionUpdateLayer.ccbi");
  setPopupTag(2454);
  setClassName("TKVersionUpdateLayer");
}

TKVersionUpdateLayer::~TKVersionUpdateLayer() {
  // Clears the pointer only when it still names this object, so destroying any other instance
  // leaves the shared one reachable.
  if (m_pObjManager == this) m_pObjManager = nullptr;
  CC_SAFE_RELEASE(infoTF);
  CC_SAFE_RELEASE(okText);
  CC_SAFE_RELEASE(canelText);
}

bool TKVersionUpdateLayer::init() { return true; }
void TKVersionUpdateLayer::initialize() {}

void TKVersionUpdateLayer::purgePopup() {
  // Only the shared instance releases itself here; any other instance returns untouched.
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

bool TKVersionUpdateLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                     CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "infoTF")
    bindRetainedMember(infoTF, node);
  else if (name == "okText")
    bindRetainedMember(okText, node);
  else if (name == "canelText")
    bindRetainedMember(canelText, node);
  else
    return false;
  return true;
}

SEL_CCControlHandler TKVersionUpdateLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                         const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onCancelClick") return cccontrol_selector(GameUIFactory::onCloseButtonClick);
  if (selector == "onOkClick") return cccontrol_selector(TKVersionUpdateLayer::onOkBtnclick);
  return nullptr;
}

void TKVersionUpdateLayer::onActive() {
  TKLocalization* texts = TKLocalization::sharedLocalization();
  std::string message = TKStaticData::shared()->getString("updateMsg");
  // The settings list's message wins, and the localized text is used only when that message is
  // missing or empty.
  if (message.empty()) message = texts->getRawText("versionUpdateInfo");
  UIUtil::fitTextForHeight(infoTF, message);
  UIUtil::fitTextForHeight(okText, texts->getRawText("marketPopupConfirm"));
  UIUtil::fitTextForHeight(canelText, texts->getRawText("cancel"));
}

std::string TKVersionUpdateLayer::storePageUrl() {
  const char* id = TKStaticData::shared()->stringFromKey("app_store_id");
  const std::string digits = id != nullptr ? id : "";
  // Accepts 1 to 20 decimal digits and nothing else: "12345" yields a link, while "", "12a" or a
  // 21-digit id yield an empty string, which onOkBtnclick treats as nothing to open.
  if (digits.empty() || digits.size() > 20 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return "";
  }
  return "https://apps.apple.com/app/id" + digits;
}

void TKVersionUpdateLayer::onOkBtnclick(CCObject*, unsigned int) {
  // Only an https link to the store leaves the game, through the device
  // bridge's list of openable links.
  const std::string url = storePageUrl();
  if (url.empty()) {
    CCLog("TKVersionUpdateLayer: no store id to open");
    return;
  }
  // The prompt is not closed here, so the player can tap OK again or cancel afterwards.
  TKDevice::openURL(url);
}

void TKVersionUpdateLayer::onClose() {
  // Runs on every close of the prompt, so the "newVersion" entry is finished however the player
  // leaves it.
  TKActivityManager::shared()->finish("newVersion");
  GameUIFactory::onClose();
}

}  // namespace TillKeep
