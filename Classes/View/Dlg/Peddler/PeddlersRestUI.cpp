/*
 * Shows the peddler resting and counts down his rest until it ends. onActive() places the peddler,
 * reads the last use time from the peddler record and joins the game tick queue under kTick. Each
 * onGameTick() rewrites the countdown and closes the dialog once no time is left. close(),
 * purgePopup() and the destructor each leave the tick queue, so no tick reaches a closed or freed
 * dialog.
 */
#include "View/Dlg/Peddler/PeddlersRestUI.h"

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKPeddlersManager.h"
#include "Ext/TKLocalization.h"
#include "Util/CommUtil.h"
#include "View/Dlg/Peddler/PeddlersBeginUI.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Name under which this dialog joins and leaves the game tick queue.
const char* const kTick = "PeddlersRestUI";
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
}  // namespace

PeddlersRestUI* PeddlersRestUI::s_shared = nullptr;

PeddlersRestUI* PeddlersRestUI::shared() {
  if (s_shared == nullptr) {
    s_shared = new PeddlersRestUI();
    s_shared->init();
  }
  return s_shared;
}

PeddlersRestUI::PeddlersRestUI() {
  setCCBFileName("peddlersRest.ccbi");
  setPopupTag(2441);
  setClassName("PeddlersRestUI");
}

// Leaves the tick queue before the bound members are released.
PeddlersRestUI::~PeddlersRestUI() {
  if (s_shared == this) s_shared = nullptr;
  TKGameController::shared()->removeGameTickQueue(kTick);
  CC_SAFE_RELEASE(restLabel);
  CC_SAFE_RELEASE(timeInfoLb);
  CC_SAFE_RELEASE(donkeyLayer);
}

void PeddlersRestUI::purgePopup() {
  if (s_shared != this) return;
  TKGameController::shared()->removeGameTickQueue(kTick);
  s_shared = nullptr;
  release();
}

// A name outside the three members returns false so the loader can offer it elsewhere.
bool PeddlersRestUI::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "restLabel") {
    bindRetainedMember(restLabel, node);
  } else if (n == "timeInfoLb") {
    bindRetainedMember(timeInfoLb, node);
  } else if (n == "donkeyLayer") {
    bindRetainedMember(donkeyLayer, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler PeddlersRestUI::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onClosedClick") {
    return cccontrol_selector(PeddlersRestUI::onClosedClick);
  }
  return nullptr;
}

// The time label starts empty until the first tick fills it.
void PeddlersRestUI::initialize() {
  if (restLabel != nullptr) restLabel->setString(text("peddlersRestInfoText"));
  if (timeInfoLb != nullptr) timeInfoLb->setString("");
}

void PeddlersRestUI::onActive() {
  PeddlersBeginUI::placePeddler(donkeyLayer);
  CCDictionary* record = TKPeddlersManager::shared()->getPeddlersData();
  // A missing record gives a last use of 0, so the first tick finds the rest long over and closes
  // the dialog.
  m_lastUse = record != nullptr ? record->valueForKey("perUseTime")->intValue() : 0;
  TKGameController::shared()->addGameTickQueue(kTick, this);
}

void PeddlersRestUI::onGameTick() {
  // Seconds left are the last use plus the rest length minus now. For example, a last use of 1000,
  // a rest length of 7200 and a current time of 8000 leave 200.
  const int left = m_lastUse + TKPeddlersManager::kRest - CommUtil::getCurrentTime();
  if (left <= 0) {
    close();
    return;
  }
  // The first "{0}" of the text takes the time left as a clock string.
  std::string line = text("peddlersRestTimeText");
  const size_t at = line.find("{0}");
  if (at != std::string::npos) line.replace(at, 3, CommUtil::getClockTimeString(left));
  if (timeInfoLb != nullptr) timeInfoLb->setString(line.c_str());
}

void PeddlersRestUI::onClosedClick(CCObject*, unsigned int) { close(); }

// Leaves the tick queue first, so no tick runs on the closing dialog.
void PeddlersRestUI::close() {
  TKGameController::shared()->removeGameTickQueue(kTick);
  GameUIFactory::close();
}

}  // namespace TillKeep
