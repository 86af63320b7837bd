#pragma once
// The game's input hub outside the touch handlers: enables touch handling
// for the game's main layers and keeps a record of them, answers the back
// key (Escape on the desktop: close the dialog, go home from a friend's farm,
// or quit on a second press), asks before quitting while commands still wait
// to be sent, and turns accelerometer readings into a shake notification
// ("MUserShake"). A singleton never added to the scene graph. On the desktop,
// which has no motion sensor, the shake key (F5) stands for shaking the
// device.

#include "engine2d.h"

namespace TillKeep {

class TKInputController : public engine2d::CCLayer {
 public:
  /// Presses of the back key at most this far apart quit, ms.
  static constexpr int kBackWindowMs = 1499;
  /// Readings of a shake: this many strong ones, then a calm one.
  static constexpr int kShakeReadings = 6;

  /// Made on first use; observes "MQuitGame" from then on.
  static TKInputController* shared();
  /// Forgets the one controller (tests): it leaves the keypad and the
  /// accelerometer and stops observing.
  static void purgeShared();

  ~TKInputController() override;

  /// Appends the layer to the standard list and enables its touches (it then
  /// registers its own delegates); a layer already listed is left alone.
  void addStandardTouchEnabledLayer(engine2d::CCLayer* layer);
  /// Takes a standard layer off the list (its own exit unregisters its
  /// delegates), so that entering again enables it again.
  void removeStandardTouchEnabledLayer(engine2d::CCLayer* layer);
  /// Registers the layer as a targeted delegate with that priority and
  /// swallow flag, keeping a record of the handler.
  void addTargetedTouchEnabledLayer(engine2d::CCLayer* layer, int priority, bool swallows);
  /// Removes the first kept targeted handler of the layer and its delegate.
  void removeTargetedTouchEnabledLayer(engine2d::CCLayer* layer);

  void keyBackClicked() override;
  /// Ends the game; with `confirm` and commands waiting to be sent, asks
  /// first ("surequitGame").
  void exitGame(bool confirm);
  void quitGameCB();
  void didAccelerate(engine2d::CCAcceleration* acceleration) override;
  /// Feeds the director's accelerometer the readings of one shake (strong
  /// ones, then a calm one); false when nobody listens to it.
  static bool shakeDevice();
  /// Watches the window's keys: each press of the shake key (F5) shakes the
  /// device once, on the game thread's next frame. Installed once.
  static void installShakeKey();
  void onQuitGameNotified(engine2d::CCObject* object);

  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  engine2d::CCArray* getStandardLayers() { return m_standardLayers; }
  engine2d::CCArray* getTargetedHandlers() { return m_targetedHandlers; }
  bool getIsBackPressedOnce() const { return isBackPressedOnce; }
  int getShakeCount() const { return shakeCount; }

  /// What ending the game runs (the device's exit by default); tests put a
  /// recorder here. Null restores the default.
  static void setExitAction(void (*exitAction)());

 private:
  TKInputController();

  engine2d::CCTouchDispatcher* m_dispatcher = nullptr;
  engine2d::CCArray* m_standardLayers = nullptr;
  engine2d::CCArray* m_targetedHandlers = nullptr;
  bool isBackPressedOnce = false;
  int lastBackTime = 0;
  int shakeCount = 0;
};

}  // namespace TillKeep
