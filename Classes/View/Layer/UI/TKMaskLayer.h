#pragma once
// The full-screen mask shown while the game waits for the server: it takes
// every touch at once, and only after 2 s dims the screen and shows the
// connecting sign.

#include "engine2d.h"

namespace TillKeep {

class LoadingWindow;

class TKMaskLayer : public engine2d::CCLayerColor {
 public:
  static constexpr int kTouchPriority = -690;
  static constexpr float kShowDelay = 2.0f;
  static constexpr GLubyte kDimOpacity = 128;

  static TKMaskLayer* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  /// Claims every touch.
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  virtual LoadingWindow* getLoadingWindow() { return loadingWindow; }
  /// Shows the sign and dims the screen.
  void createLayer();

 private:
  LoadingWindow* loadingWindow = nullptr;
};

}  // namespace TillKeep
