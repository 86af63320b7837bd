/*
 * Counts taps on the button and flags when the needed count is reached, and uses a notification so
 * that arming this button disarms every other armed confirm button.
 */
#include "View/Dlg/Confirm/TKConfirmButton.h"

#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Util/CommUtil.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
const char* const kArmedNotice = "updateConfirmBtn";
}

TKConfirmButton* TKConfirmButton::create() {
  TKConfirmButton* button = new TKConfirmButton();
  if (!button->init()) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

TKConfirmButton* TKConfirmButton::create(CCScale9Sprite* background) {
  TKConfirmButton* button = new TKConfirmButton();
  if (!button->initWithBackgroundSprite(background)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

TKConfirmButton::TKConfirmButton() { noReleaseBounce = true; }

bool TKConfirmButton::getCanhandle() { return m_canHandle; }
void TKConfirmButton::setCanhandle(bool value) { m_canHandle = value; }
int TKConfirmButton::getTotalTimes() { return m_totalTimes; }
void TKConfirmButton::setTotalTimes(int times) { m_totalTimes = times; }
float TKConfirmButton::getdefaultScale() { return m_defaultScale; }
void TKConfirmButton::setdefaultScale(float scale) { m_defaultScale = scale; }
float TKConfirmButton::getrunToScale() { return m_runToScale; }
void TKConfirmButton::setrunToScale(float factor) { m_runToScale = factor; }
float TKConfirmButton::getrunTime() { return m_runTime; }
void TKConfirmButton::setrunTime(float seconds) { m_runTime = seconds; }

void TKConfirmButton::onEnter() {
  // The needed count is read again each time the button enters the scene: 2 with confirmation on,
  // otherwise 1.
  m_totalTimes = TKConfirmCashLayer::needConfirm() ? 2 : 1;
  CCControlButton::onEnter();
  CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(TKConfirmButton::updateBtnState), kArmedNotice, nullptr);
}

void TKConfirmButton::onExit() {
  CCControlButton::onExit();
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kArmedNotice);
}

bool TKConfirmButton::ccTouchBegan(CCTouch* touch, CCEvent* event) {
  const bool claimed = CCControlButton::ccTouchBegan(touch, event);
  // Touches the base class does not claim are not counted, and taps past the needed count change
  // nothing until resetState.
  if (!claimed || m_tapCount >= m_totalTimes) return claimed;
  ++m_tapCount;
  // With 2 needed, the first tap reaches 1 and arms; the second reaches 2, sets the confirm flag
  // and stops the pulse. With 1 needed, the first tap confirms at once.
  if (m_tapCount >= m_totalTimes) {
    m_canHandle = true;
    m_armed = false;
    stopAllActions();
    return claimed;
  }
  m_armed = true;
  CommUtil::playScaleBtnAni(this, true, m_defaultScale, m_runToScale, m_runTime);
  // Other confirm buttons receive this and disarm themselves.
  CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(kArmedNotice, this);
  TKShowScrollingText::create(
      TKLocalization::sharedLocalization()->getRawText("cashconfirm3"), CCPoint(0, 0), 3.0f,
      ccc3(0, 0, 0), 32.0f);
  return claimed;
}

void TKConfirmButton::updateBtnState(CCObject* sender) {
  // The button's own notice is ignored, and only an armed button resets.
  if (sender == this) return;
  if (m_armed) resetState(0);
}

void TKConfirmButton::resetState(float) {
  m_tapCount = 0;
  m_canHandle = false;
  m_armed = false;
  stopAllActions();
  setScale(m_defaultScale);
}

}  // namespace TillKeep
