/*
 * Opens the peddler service and hosts two helpers the other peddler dialogs share: placePeddler
 * draws the peddler figure into a layer, and countdownText builds the time-left line that all
 * three dialogs tick. onActive fills the texts and activates the service through TKPeddlersManager
 * if it is not active yet. It then reads the service end time and starts the tick. m_shown is set
 * there and cleared by close, which tells onActive whether the dialog was closed during
 * activation. The OK button opens the item chooser, and the peddler button opens the intro popup.
 */
#include "View/Dlg/Peddler/PeddlersBeginUI.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKPeddlersManager.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Widget/TKNpcSpinNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
const char* const kTick = "PeddlersBeginUI";
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
}  // namespace

PeddlersBeginUI* PeddlersBeginUI::s_shared = nullptr;

PeddlersBeginUI* PeddlersBeginUI::shared() {
  if (s_shared == nullptr) {
    s_shared = new PeddlersBeginUI();
    s_shared->init();
  }
  return s_shared;
}

// The layer is emptied first, so calling this again replaces the figure instead of adding a second
// one.
void PeddlersBeginUI::placePeddler(CCNode* layer) {
  if (layer == nullptr) return;
  layer->removeAllChildrenWithCleanup(true);
  TKNpcSpinNode* node = TKNpcSpinNode::create();
  node->init("Peddler", 1, true, nullptr);
  // A negative x scale mirrors the figure horizontally at 1.2 times its size.
  node->setScaleX(-1.2f);
  node->setScaleY(1.2f);
  layer->addChild(node);
}

std::string PeddlersBeginUI::countdownText(int end) {
  // With end 1000 and a current time of 940, left is 60 and the line shows the clock text for 60;
  // at a current time of 1001, left is -1 and the empty string tells callers to stop ticking.
  const int left = end - CommUtil::getCurrentTime();
  if (left < 0) return "";
  std::string out = text("peddlersBackCntText");
  const std::string clock = CommUtil::getClockTime(left);
  const size_t at = out.find("{0}");
  // Only the first {0} in the localized text is replaced; text without it is returned as is.
  if (at != std::string::npos) out.replace(at, 3, clock);
  return out;
}

PeddlersBeginUI::PeddlersBeginUI() {
  setCCBFileName("peddlersBegin.ccbi");
  setPopupTag(2440);
  setClassName("PeddlersBeginUI");
}

PeddlersBeginUI::~PeddlersBeginUI() {
  // The singleton is cleared only when it points here.
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(hiLabel);
  CC_SAFE_RELEASE(timeInfoLb);
  CC_SAFE_RELEASE(okbtn);
  CC_SAFE_RELEASE(npcLayer);
}

void PeddlersBeginUI::purgePopup() {
  if (s_shared != this) return;
  TKGameController::shared()->removeGameTickQueue(kTick);
  s_shared = nullptr;
  release();
}

void PeddlersBeginUI::initialize() {}

bool PeddlersBeginUI::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "hiLabel") {
    bindRetainedMember(hiLabel, node);
  } else if (n == "timeInfoLb") {
    bindRetainedMember(timeInfoLb, node);
  } else if (n == "okbtn") {
    bindRetainedMember(okbtn, node);
  } else if (n == "npcLayer") {
    bindRetainedMember(npcLayer, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler PeddlersBeginUI::onResolveCCBCCControlSelector(CCObject* target,
                                                                    const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onOkClick") return cccontrol_selector(PeddlersBeginUI::onOkClick);
  if (n == "onPedBtnClick") return cccontrol_selector(PeddlersBeginUI::onPedBtnClick);
  // The close button is wired to the base class handler.
  if (n == "onCloseBtn") return cccontrol_selector(GameUIFactory::onCloseButtonClick);
  return nullptr;
}

void PeddlersBeginUI::onActive() {
  GameUIFactory::onActive();
  // Kept to the end of the frame: a failure shown at once while the service
  // is activated below may close this dialog (and let go of it) before the
  // popup base has finished showing it.
  retain();
  autorelease();
  m_shown = true;
  placePeddler(npcLayer);
  if (timeInfoLb != nullptr) timeInfoLb->setString("");
  if (hiLabel != nullptr) {
    hiLabel->setFontSize(25);
    UIUtil::fitlabelForHeight(hiLabel, text("peddlersBeginInfoText"));
  }
  if (okbtn != nullptr) {
    okbtn->setTitleForState(CCString::create(text("peddlersBeginBtnText")), CCControlStateNormal);
  }
  TKPeddlersManager* peddler = TKPeddlersManager::shared();
  // Activation runs only once; when the service is already active, its stored record is read
  // directly.
  if (!peddler->getIsActivate()) {
    peddler->initData();
    // close() clears m_shown, so this skips reading the record and starting a tick for a dialog no
    // longer shown.
    if (!m_shown) return;  // closed meanwhile
  }
  CCDictionary* record = peddler->getPeddlersData();
  m_endTime = record != nullptr ? record->valueForKey("serviceTime")->intValue() : 0;
  TKGameController::shared()->addGameTickQueue(kTick, this);
}

void PeddlersBeginUI::onGameTick() {
  const std::string line = countdownText(m_endTime);
  if (line.empty()) {
    TKGameController::shared()->removeGameTickQueue(kTick);
    return;
  }
  if (timeInfoLb != nullptr) timeInfoLb->setString(line.c_str());
}

void PeddlersBeginUI::onOkClick(CCObject*, unsigned int) {
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  // The tutorial is notified only while the session's donkey guide flag is set.
  if (s != nullptr && s->isDonkeyGuide != 0) {
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("donkeyUiClosed"));
  }
  TKPeddlersManager::shared()->openChooseItemPopup();
}

void PeddlersBeginUI::onPedBtnClick(CCObject*, unsigned int) {
  TKPeddlersManager::shared()->openIntroPop();
}

void PeddlersBeginUI::close() {
  // Cleared before the base close, so an onActive still running sees the dialog as closed.
  m_shown = false;
  TKGameController::shared()->removeGameTickQueue(kTick);
  GameUIFactory::close();
}

}  // namespace TillKeep
