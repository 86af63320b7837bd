/*
 * Shows one tutorial speech at a time through a lazily created shared instance. A caller fills it
 * with setData, then onActive lays out the text, rebuilds the stretched speech box in tipBgLayer
 * and puts the speaker's picture in npcLayer. A half-second counter gates taps: ccTouchBegan
 * closes only once incCounter has run at least once, and close posts the notification after the
 * base close. The shared pointer is cleared by purgePopup and by the destructor, so a later
 * shared() builds a fresh instance.
 */
#include "View/Dlg/NewTutorialDlg/TKNewbieIntroLayer.h"

#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Widget/TKBushNode.h"
#include "View/Widget/TKIntroGirlNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKNewbieIntroLayer* TKNewbieIntroLayer::s_shared = nullptr;

// Created and initialised on the first call; later calls return the same object until purgePopup
// or the destructor clears s_shared.
TKNewbieIntroLayer* TKNewbieIntroLayer::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKNewbieIntroLayer();
    s_shared->init();
  }
  return s_shared;
}

TKNewbieIntroLayer::TKNewbieIntroLayer() {
  setCCBFileName("newIntroducedlg_test.ccbi");
  setClassName("TKNewbieIntroLayer");
  setPopupTag(kPopupTag);
}

// Clears the shared pointer only when it points at this instance, so destroying an older instance
// leaves a newer one reachable; then releases the three members retained by
// onAssignCCBMemberVariable.
TKNewbieIntroLayer::~TKNewbieIntroLayer() {
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(introduceTF);
  CC_SAFE_RELEASE(npcLayer);
  CC_SAFE_RELEASE(tipBgLayer);
}

// Only the shared instance purges itself. The tick is stopped before the release so incCounter
// stays off a freed object, and s_shared is cleared first so the destructor's own check does
// nothing.
void TKNewbieIntroLayer::purgePopup() {
  if (s_shared != this) return;
  unschedule(schedule_selector(TKNewbieIntroLayer::incCounter));
  s_shared = nullptr;
  release();
}

// Each of the three CCB names is retained into its field; another target, a null name or any other
// name gives false.
bool TKNewbieIntroLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                   CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "introduceTF") {
    bindRetainedMember(introduceTF, node);
  } else if (n == "npcLayer") {
    bindRetainedMember(npcLayer, node);
  } else if (n == "tipBgLayer") {
    bindRetainedMember(tipBgLayer, node);
  } else {
    return false;
  }
  return true;
}

// Only stores the values; they take effect at the next onActive.
void TKNewbieIntroLayer::setData(std::string key, std::string who) {
  tipKey = std::move(key);
  speaker = std::move(who);
}

// Fixed label box of 430 by 230 placed at (100, 146), kept across showings since onActive only
// changes its text and colour.
void TKNewbieIntroLayer::initialize() {
  if (introduceTF != nullptr) {
    introduceTF->setDimensions(CCSize(430, 230));
    introduceTF->setPosition(CCPoint(100, 146));
  }
}

// Resets the per-showing state first: the close flag allows one report again, and touchTicks
// restarts at 0 so the half-second tap guard applies anew. Unscheduling before scheduling keeps a
// repeated showing from running two timers.
void TKNewbieIntroLayer::onActive() {
  closeReported = false;
  touchTicks = 0;
  unschedule(schedule_selector(TKNewbieIntroLayer::incCounter));
  schedule(schedule_selector(TKNewbieIntroLayer::incCounter), 0.5f);
  if (introduceTF != nullptr) {
    UIUtil::fitlabelForHeight(introduceTF,
                              TKLocalization::sharedLocalization()->getRawText(tipKey.c_str()));
    introduceTF->setColor(ccc3(92, 64, 23));
  }
  if (tipBgLayer != nullptr) {
    tipBgLayer->removeAllChildrenWithCleanup(true);
    if (CCScale9Sprite* box =
            TKTextureController::shared()->createScale9Sprite("DlgTipVertical.png")) {
      // The whole picture stretched around its cap; a picture smaller than
      // the cap keeps its centre pixel as the stretching part.
      const CCSize original = box->getOriginalSize();
      // Caps start at (120, 40) with a 1 by 1 centre. For example, a 100 by 100 picture fails the
      // check (120 + 1 = 121 > 100) and gets insets (50, 50, 1, 1).
      CCRect insets(120, 40, 1, 1);
      if (insets.getMaxX() > original.width || insets.getMaxY() > original.height) {
        insets = CCRect(original.width / 2, original.height / 2, 1, 1);
      }
      box->setCapInsets(insets);
      // Stretched to 566 by 292 with its corner at the layer's origin.
      box->setPreferredSize(CCSize(566, 292));
      box->setAnchorPoint(CCPoint(0, 0));
      tipBgLayer->addChild(box);
    }
  }
  // Both cleared before the rebuild so the getters never return a node that
  // removeAllChildrenWithCleanup has freed.
  girlNode = nullptr;
  bushNode = nullptr;
  if (npcLayer != nullptr) {
    npcLayer->removeAllChildrenWithCleanup(true);
    // Any speaker other than exactly "Bush" gets the girl.
    if (speaker != "Bush") {
      girlNode = TKIntroGirlNode::create();
      girlNode->setState(0, true);
      girlNode->setPosition(CCPoint(143, 0));
      npcLayer->addChild(girlNode);
    } else {
      bushNode = TKBushNode::create();
      bushNode->setState("Man_UI", 2, true);
      bushNode->setPosition(CCPoint(105, 0));
      npcLayer->addChild(bushNode);
    }
  }
}

// Runs every 0.5 s while scheduled; ccTouchBegan only needs it above 0.
void TKNewbieIntroLayer::incCounter(float) { ++touchTicks; }

bool TKNewbieIntroLayer::ccTouchBegan(CCTouch*, CCEvent*) {
  // The first half second a tap is not taken: the dialog is not closed by
  // the tap that led to it.
  if (touchTicks < 1) return false;
  // Stops and resets the counter before closing, so further touches during the close are refused
  // by the guard above.
  unschedule(schedule_selector(TKNewbieIntroLayer::incCounter));
  touchTicks = 0;
  close();
  return true;
}

// Does nothing when the base class is already closing or this showing has already reported, so one
// showing posts at most one notification.
void TKNewbieIntroLayer::close() {
  if (isClosing() || closeReported) return;
  closeReported = true;
  // The message may free the dialog (a new showing purges the old one).
  retain();
  // Copied before the base close so the message carries this showing's key even if tipKey changes
  // meanwhile.
  const std::string key = tipKey;
  GameUIFactory::close();
  NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY",
                                         CCString::create("closeIntroTip:" + key));
  // Balances the retain and may free the object, so nothing may touch members after this line.
  release();
}

}  // namespace TillKeep
