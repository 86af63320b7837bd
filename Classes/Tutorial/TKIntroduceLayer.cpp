/*
 * Builds the guide's speech bubble from a layout file, binds its label and background, and runs
 * its life. The constructor schedules a half-second tick. The first tick (incCounter) starts the
 * fades and stops any further ticks. The bubble then closes from its fade sequence, from a touch,
 * or when the owning action calls close. setData has to run before initialize and before the first
 * tick, because both read tipKey and stayOpen. The flags showStarted, reported and touchTicks keep
 * the show, the report and touch-closing from happening twice.
 */
#include "Tutorial/TKIntroduceLayer.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKViewport.h"
#include "Model/TKPlayer.h"
#include "Tutorial/TKTAManager.h"
#include "Tutorial/TKTNpc.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKIntroduceLayer::TKIntroduceLayer() {
  setCCBFileName("newIntroducedlg_old.ccbi");
  setClassName("TKIntroduceLayer");
  setWindowType(0);
  // The fade starts half a second after the bubble is made, shown or not:
  // the tick runs on the director's scheduler, not paused with the node.
  CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
      schedule_selector(TKIntroduceLayer::incCounter), this, 0.5f, false);
  // Marks the tick as scheduled, so stopCounter unschedules it only once however many paths call
  // it.
  counting = true;
}

// Both members were retained when they were bound in onAssignCCBMemberVariable, so each is
// released once here.
TKIntroduceLayer::~TKIntroduceLayer() {
  CC_SAFE_RELEASE(introduceTF);
  CC_SAFE_RELEASE(dialogBg);
}

void TKIntroduceLayer::stopCounter() {
  if (!counting) return;
  counting = false;
  // The scheduler holds a reference while it ticks the bubble.
  retain();
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(TKIntroduceLayer::incCounter), this);
  autorelease();
}

void TKIntroduceLayer::purgePopup() {}

bool TKIntroduceLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                 CCNode* node) {
  // Binds and retains only the two named members; any other target or name returns false.
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "introduceTF") {
    bindRetainedMember(introduceTF, node);
  } else if (n == "dialogBg") {
    bindRetainedMember(dialogBg, node);
  } else {
    return false;
  }
  return true;
}

void TKIntroduceLayer::setData(std::string key, bool open) {
  tipKey = std::move(key);
  stayOpen = open;
}

void TKIntroduceLayer::initialize() {
  if (introduceTF != nullptr) {
    introduceTF->setDimensions(CCSize(375, 160));
    introduceTF->setPosition(introduceTF->getPosition() + CCPoint(-10, -55));
    const std::string line =
        "    " + std::string(TKLocalization::sharedLocalization()->getRawText(tipKey.c_str()));
    UIUtil::fitlabelForHeight(introduceTF, line);
    introduceTF->setColor(ccc3(92, 64, 23));
    // Label and background start fully transparent, so the fade-ins in incCounter begin from
    // invisible.
    introduceTF->setOpacity(0);
  }
  if (dialogBg != nullptr) dialogBg->setOpacity(0);
}

void TKIntroduceLayer::onActive() {
  TKTNpc* girl = TKNpcManager::shared()->getTnpc();
  if (girl == nullptr || girl->getModel() == nullptr) return;
  CCNode* display = getDisplyObject();
  // The offset scales with the display: at scale 0.5 the bubble sits at (-200, 20) from the girl's
  // tile.
  const float s = display != nullptr ? display->getScale() : 1.0f;
  updatePos(girl->getModel()->isoX, girl->getModel()->isoY, static_cast<int>(s * -400),
            static_cast<int>(s * 40));
}

void TKIntroduceLayer::updatePos(int gx, int gy, int dx, int dy) {
  CCNode* display = getDisplyObject();
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (display == nullptr || display->getParent() == nullptr || stage == nullptr) return;
  const CCPoint world = stage->convertToWorldSpace(TKMap::gridToOpengl(gx, gy));
  const CCPoint at = display->getParent()->convertToNodeSpace(world);
  display->setAnchorPoint(CCPoint(0, 0));
  display->setPosition(at + CCPoint(static_cast<float>(dx), static_cast<float>(dy)));
  if (dialogBg == nullptr) return;
  const CCRect box = dialogBg->boundingBox();
  const CCSize size = dialogBg->getContentSize();
  // The top left corner of the bubble in the window.
  const CCPoint corner = dialogBg->getParent()->convertToWorldSpace(
      CCPoint(box.origin.x, box.origin.y + size.height));
  const float winH = CCDirector::sharedDirector()->getWinSize().height;
  // Only overflow past the left or top edge is corrected. A corner at x = -30 gives ox = -30,
  // which moves the bubble 30 to the right. A corner at y = winH + 20 gives oy = 20, which moves
  // it 20 down. The map viewport then scrolls the stage by the same shift over 0.5 s.
  const int ox = corner.x < 0 ? static_cast<int>(corner.x) : 0;
  const int oy = corner.y > winH ? static_cast<int>(corner.y - winH) : 0;
  if (ox == 0 && oy == 0) return;
  display->setPosition(display->getPosition() -
                       CCPoint(static_cast<float>(ox), static_cast<float>(oy)));
  if (TKViewport* viewport = TKGameController::shared()->getMapViewport()) {
    viewport->scrollToSmooth(
        stage->getPosition() - CCPoint(static_cast<float>(ox), static_cast<float>(oy)), nullptr,
        0.5f);
  }
}

void TKIntroduceLayer::incCounter(float) {
  // Counts ticks so that a touch closes the bubble only after the first tick; touches before then
  // are claimed but ignored.
  ++touchTicks;
  if (showStarted) return;
  showStarted = true;
  // Stops further ticks, so only the first tick ever runs the show.
  stopCounter();
  if (introduceTF != nullptr) {
    if (stayOpen) {
      introduceTF->runAction(
          CCSequence::create(CCFadeIn::create(0.4f), CCDelayTime::create(3.0f), nullptr));
    } else {
      introduceTF->runAction(CCSequence::create(CCFadeIn::create(0.4f), CCDelayTime::create(3.0f),
                                                CCFadeOut::create(0.4f), nullptr));
    }
  }
  if (stayOpen) {
    if (dialogBg != nullptr) {
      dialogBg->runAction(
          CCSequence::create(CCFadeIn::create(0.4f), CCDelayTime::create(3.0f), nullptr));
    }
    // The guide goes on while the bubble stays.
    reported = true;
    NotifyUtil::shared()->postNotification("TUTORIALNOTIFY",
                                           CCString::create("closeNpcTip:" + tipKey));
    return;
  }
  // The fades take 0.4 s in, 3 s held and 0.4 s out, 3.8 s in all, which is why the fallback below
  // waits 3.8 s before closing.
  if (dialogBg != nullptr) {
    dialogBg->runAction(CCSequence::create(
        CCFadeIn::create(0.4f), CCDelayTime::create(3.0f), CCFadeOut::create(0.4f),
        CCCallFunc::create(this, callfunc_selector(TKIntroduceLayer::close)), nullptr));
  } else {
    // Without its picture the bubble still closes when its time is up.
    runAction(CCSequence::create(CCDelayTime::create(3.8f),
                                 CCCallFunc::create(this, callfunc_selector(TKIntroduceLayer::close)),
                                 nullptr));
  }
}

bool TKIntroduceLayer::ccTouchBegan(CCTouch*, CCEvent*) {
  // Always claims the touch. After the first tick, it stops the counter and closes at once.
  if (touchTicks > 0) {
    touchTicks = 0;
    stopCounter();
    close();
  }
  return true;
}

void TKIntroduceLayer::close() {
  // Guards against closing twice, whether the close comes from the fade's callback, a touch or the
  // owning action.
  if (isClosing()) return;
  // The retain/release pair keeps the bubble alive to the end of this method, whatever the base
  // close lets go of.
  retain();
  stopCounter();
  GameUIFactory::close();
  // A stay-open bubble already reported when it faded in; otherwise reported stops a second
  // report.
  if (!stayOpen && !reported) {
    reported = true;
    NotifyUtil::shared()->postNotification("TUTORIALNOTIFY",
                                           CCString::create("closeNpcTip:" + tipKey));
  }
  TKTAManager* guides = TKTAManager::shared();
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  // A pending level-up dialog is shown only for a known player above level 1. The flag is cleared
  // first so the dialog shows once.
  if (guides->getneedShowLevelUp() && player != nullptr && player->level > 1) {
    guides->setneedShowLevelUp(false);
    TKLevelUpLayer1* dialog = TKLevelUpLayer1::shared()->setLevel(player->level);
    TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
  }
  showStarted = false;
  release();
}

}  // namespace TillKeep
