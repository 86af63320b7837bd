#pragma once
// The one scene of the running game. Its child with tag 88888 is the game
// scene layer, which holds the farm stage (TKGameIsoStageLayer, tag and
// z order 1000), the viewport that pans and zooms it (z order 1100) and the
// interface layer (TKGameUILayer, tag and z order 2000). Entering the screen
// it preloads, posts "MGameLoaded", places the player's map objects and
// starts the game's two ticks: every frame and every second.

#include "engine2d.h"

namespace TillKeep {

class TKGameIsoStageLayer;
class TKGameUILayer;
class TKViewport;

class TKGameScene : public engine2d::CCLayer {
 public:
  /// The tag of the game scene layer in the scene.
  static constexpr int kRootLayerTag = 88888;
  static constexpr int kStageTag = 1000;
  static constexpr int kViewportZ = 1100;
  static constexpr int kUiTag = 2000;
  /// The world the viewport may show, stage points.
  static constexpr float kWorldWidth = 7971.0f;
  static constexpr float kWorldHeight = 4412.0f;

  /// The scene, made at the first call and kept for the process.
  static engine2d::CCScene* scene();
  /// Makes `scene` the process-wide scene instead (tests that draw their own
  /// scene); null goes back to the game's own. Retains the scene given.
  static void useScene(engine2d::CCScene* scene);

  static TKGameScene* create();
  ~TKGameScene() override;

  bool init() override;
  void onEnter() override;
  /// The children are not told that the transition finished.
  void onEnterTransitionDidFinish() override;
  void onExit() override;

  /// Builds the stage, the interface layer and the viewport.
  void initGameLayers();
  void doPreload();
  /// Every frame: the stage's and the controller's frame work.
  void onEnterFrame(float dt);
  /// Every second: the stage's and the controller's second tick.
  void onGameTick(float dt);

  virtual TKViewport* getmapViewLayer() { return mapViewLayer; }
  virtual void setmapViewLayer(TKViewport* viewport) { mapViewLayer = viewport; }
  TKGameIsoStageLayer* getStageLayer() { return stageLayer; }
  TKGameUILayer* getUILayer() { return uiLayer; }

  /// The zoom limits for a GL frame of w x h pixels and resolution rate r.
  static float minimumZoom(float rate, float frameWidth, float frameHeight);
  static float maximumZoom(float rate);

 private:
  TKGameScene() = default;

  TKGameIsoStageLayer* stageLayer = nullptr;
  TKGameUILayer* uiLayer = nullptr;
  TKViewport* mapViewLayer = nullptr;
  // The farm is placed when the scene is first entered; entering it again
  // (a transition enters it once more) must not place it twice.
  bool worldPlaced = false;
};

}  // namespace TillKeep
