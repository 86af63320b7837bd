#pragma once
// The button that spends cash. While the confirm-cash setting is on it needs
// two taps: the first arms it (it pulses and a hint floats up) and disarms
// any other armed confirm button; the second confirms it (getCanhandle()).
// The button's action runs on every tap as usual, so the action checks:
//
//   if (TKConfirmCashLayer::needConfirm() && !button->getCanhandle()) return;
//   button->resetState(0);
//   ... spend ...

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKConfirmButton : public engine2d::extension::CCControlButton {
 public:
  static TKConfirmButton* create();
  static TKConfirmButton* create(engine2d::extension::CCScale9Sprite* background);

  TKConfirmButton();

  virtual bool getCanhandle();
  virtual void setCanhandle(bool value);
  virtual int getTotalTimes();
  virtual void setTotalTimes(int times);
  virtual float getdefaultScale();
  virtual void setdefaultScale(float scale);
  virtual float getrunToScale();
  virtual void setrunToScale(float factor);
  virtual float getrunTime();
  virtual void setrunTime(float seconds);

  void onEnter() override;
  void onExit() override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  /// Another confirm button was armed: disarm this one.
  void updateBtnState(engine2d::CCObject* sender);
  /// Back to idle: no taps counted, not confirmed, not pulsing.
  void resetState(float unused);

  bool isArmed() const { return m_armed; }
  int getTapCount() const { return m_tapCount; }

 private:
  bool m_canHandle = false;
  int m_totalTimes = 2;
  float m_defaultScale = 1.0f;
  float m_runToScale = 1.1f;
  float m_runTime = 0.8f;
  int m_tapCount = 0;
  bool m_armed = false;
};

}  // namespace TillKeep
