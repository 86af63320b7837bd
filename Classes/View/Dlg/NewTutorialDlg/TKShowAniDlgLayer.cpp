/*
 * Shows one tutorial animation in a popup reached through a lazily created shared instance.
 * setData stores the animation name and title key. onActive then hides the close button, empties
 * animationLayer, sets the title and adds three captions for the farm schematic before
 * showAnimation starts the animation. When the animation node calls spineCallBack, the close
 * button pops in with a bouncing scale. Pressing it clears the animation and goes through the base
 * close handler, while close posts the single notification for the showing.
 */
#include "View/Dlg/NewTutorialDlg/TKShowAniDlgLayer.h"

#include "Ext/TKLocalization.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Widget/TKTutorialNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Shared lookup for the title and the captions through TKLocalization's raw text.
const char* text(const std::string& key) {
  return TKLocalization::sharedLocalization()->getRawText(key.c_str());
}

// Size, position and z order of one caption label in animationLayer's coordinates; onActive
// anchors it at its top middle, so y is the caption's top edge.
struct SchematicTip {
  const char* key;
  float w, h, x, y;
  int z;
};
// Under the card, one caption below each of its three pictures (above the
// card they stood over the title and the close button).
const SchematicTip kFarmTips[] = {
    {"tutorial_displayTip1", 140, 80, -150, -125, 1},
    {"tutorial_displayTip2", 140, 80, 0, -125, 2},
    {"tutorial_displayTip3", 140, 80, 150, -125, 3},
};
}  // namespace

TKShowAniDlgLayer* TKShowAniDlgLayer::s_shared = nullptr;

// Created and initialised on the first call; later calls return the same object until purgePopup
// or the destructor clears s_shared.
TKShowAniDlgLayer* TKShowAniDlgLayer::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKShowAniDlgLayer();
    s_shared->init();
  }
  return s_shared;
}

TKShowAniDlgLayer::TKShowAniDlgLayer() {
  setCCBFileName("newTutorialDlg.ccbi");
  setClassName("TKShowAniDlgLayer");
  setPopupTag(kPopupTag);
}

// Clears s_shared only if it is this instance, then releases the three members retained during CCB
// loading.
TKShowAniDlgLayer::~TKShowAniDlgLayer() {
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(closeBtn);
  CC_SAFE_RELEASE(animationLayer);
  CC_SAFE_RELEASE(introTitle);
}

// Nothing is scheduled on this dialog, so purging only drops the shared pointer and the
// singleton's reference.
void TKShowAniDlgLayer::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

bool TKShowAniDlgLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "closeBtn") {
    bindRetainedMember(closeBtn, node);
  } else if (n == "animationLayer") {
    bindRetainedMember(animationLayer, node);
  } else if (n == "introTitle") {
    bindRetainedMember(introTitle, node);
  } else {
    return false;
  }
  return true;
}

// Only onCloseBtnClick is resolved here; other names fall through to the base class.
SEL_CCControlHandler TKShowAniDlgLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                      const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onCloseBtnClick") {
    return cccontrol_selector(TKShowAniDlgLayer::onCloseBtnClick);
  }
  return GameUIFactory::onResolveCCBCCControlSelector(target, name);
}

// Copies rather than moves, so the caller's strings stay unchanged; the values are shown at the
// next onActive.
void TKShowAniDlgLayer::setData(std::string& name, std::string& title) {
  aniName = name;
  titleKey = title;
}

void TKShowAniDlgLayer::initialize() {}

// The close button's running actions are stopped and it is hidden, so it only appears after this
// showing's spineCallBack.
void TKShowAniDlgLayer::onActive() {
  closeReported = false;
  if (closeBtn != nullptr) {
    closeBtn->stopAllActions();
    closeBtn->setVisible(false);
  }
  // Cleared before removeAllChildrenWithCleanup frees the old node, so getTutorialNode never
  // returns it.
  tutorialNode = nullptr;
  if (animationLayer != nullptr) animationLayer->removeAllChildrenWithCleanup(true);
  if (introTitle != nullptr) introTitle->setString(text(titleKey));
  // Captions exist only for the farm schematic; each is created fresh because the layer was just
  // emptied.
  if (aniName == "Tutorial_FarmSchematic" && animationLayer != nullptr) {
    for (const SchematicTip& tip : kFarmTips) {
      CCLabelTTF* label = CCLabelTTF::create("", "CCBackBeatRegular.ttf", 22, CCSize(tip.w, tip.h),
                                             kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
      UIUtil::standardLabelTTF(label, "CCBackBeatRegular.ttf", ccc3(92, 64, 23));
      label->setAnchorPoint(CCPoint(0.5f, 1.0f));
      label->setPosition(CCPoint(tip.x, tip.y));
      UIUtil::fitlabelForHeight(label, text(tip.key));
      // Z orders 1 to 3 come from the table; the tutorial node is added later without a z order,
      // so it keeps the default and the captions draw above it.
      animationLayer->addChild(label, tip.z);
    }
  }
  showAnimation();
}

// Without animationLayer no node is created, so spineCallBack never runs and the close button
// stays hidden.
void TKShowAniDlgLayer::showAnimation() {
  if (animationLayer == nullptr) return;
  tutorialNode = TKTutorialNode::create();
  tutorialNode->setState_Tutorial(
      aniName, true, CCCallFuncO::create(this, callfuncO_selector(TKShowAniDlgLayer::spineCallBack),
                                         nullptr));
  // Two schematics are scaled to 1.3 and the pig feed animation is lifted 30 points; every other
  // animation keeps the default placement.
  if (aniName == "Tutorial_FarmSchematic" || aniName == "Tutorial_AniMateSchematic") {
    tutorialNode->setScale(1.3f);
  } else if (aniName == "TutorialPigFeed") {
    tutorialNode->setPositionY(30);
  }
  animationLayer->addChild(tutorialNode);
}

void TKShowAniDlgLayer::spineCallBack(CCObject*) {
  if (closeBtn == nullptr) return;
  closeBtn->setVisible(true);
  closeBtn->setScale(0);
  // Grows from 0 to 0.9, then settles in shrinking swings through 0.7, 0.85, 0.75, 0.82 and 0.78,
  // ending at 0.8 after 0.56 s in all.
  closeBtn->runAction(CCSequence::create(
      CCScaleTo::create(0.15f, 0.9f), CCScaleTo::create(0.1f, 0.7f), CCScaleTo::create(0.08f, 0.85f),
      CCScaleTo::create(0.08f, 0.75f), CCScaleTo::create(0.05f, 0.82f),
      CCScaleTo::create(0.05f, 0.78f), CCScaleTo::create(0.05f, 0.8f), nullptr));
}

// The animation is removed before the base close handler runs, and the pointer is dropped so the
// getter never returns the freed node.
void TKShowAniDlgLayer::onCloseBtnClick(CCObject* sender, unsigned int event) {
  if (animationLayer != nullptr) animationLayer->removeAllChildrenWithCleanup(true);
  tutorialNode = nullptr;
  GameUIFactory::onCloseButtonClick(sender, event);
}

// Same guard as the intro dialog's close: at most one report per showing, with retain keeping the
// object alive while the base close and the notification run. The name is copied first so the
// message names this showing's animation.
void TKShowAniDlgLayer::close() {
  if (isClosing() || closeReported) return;
  closeReported = true;
  retain();
  const std::string name = aniName;
  GameUIFactory::close();
  NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY",
                                         CCString::create("closeAniDlg:" + name));
  release();
}

}  // namespace TillKeep
