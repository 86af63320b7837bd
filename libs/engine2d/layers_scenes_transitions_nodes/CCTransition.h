#pragma once
// Scenes that hand over from the running scene to a new one with an
// animation: the transition base and the fade-down kind.

#include "actions/CCActionInterval.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Holds the outgoing scene (the director's running scene when it was made)
/// and the incoming one, draws both while its animation runs, then has the
/// director replace it with the incoming scene. Touches are not dispatched
/// while it runs. The outgoing scene gets onExitTransitionDidStart at the
/// start and onExit (and, after a replace, cleanup) at the end; the incoming
/// one gets onEnter at the start and onEnterTransitionDidFinish at the end.
class CCTransitionScene : public CCScene {
 public:
  CCTransitionScene();
  ~CCTransitionScene() override;

  static CCTransitionScene* create(float t, CCScene* scene);
  /// False only without a director. Passing the running scene itself is an
  /// error of the caller.
  virtual bool initWithDuration(float t, CCScene* scene);

  void draw() override;
  void onEnter() override;
  void onExit() override;
  void cleanup() override;

  /// Ends the animation: both scenes reset, the hand-over scheduled for a
  /// later scheduler tick.
  void finish();

  CCScene* getInScene() { return m_pInScene; }
  CCScene* getOutScene() { return m_pOutScene; }
  float getDuration() { return m_fDuration; }
  bool isInSceneOnTop() { return m_bIsInSceneOnTop; }

 protected:
  /// Which scene is drawn last; the base draws the incoming scene on top.
  virtual void sceneOrder();

  CCScene* m_pInScene;
  CCScene* m_pOutScene;
  float m_fDuration;
  bool m_bIsInSceneOnTop;
  bool m_bIsSendCleanupToScene;
  /// The transition has handed the director its in-scene; until then an exit
  /// cuts it short.
  bool m_bHandedOver = false;

 private:
  void setNewScene(float dt);
};

/// A transition whose action may be wrapped in an ease.
class CCTransitionEaseScene {
 public:
  virtual ~CCTransitionEaseScene() {}
  virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) = 0;
};

/// The outgoing scene breaks into tiles (12 rows, as many columns as keep
/// them square) that fade out over the incoming scene.
class CCTransitionFadeTR : public CCTransitionScene, public CCTransitionEaseScene {
 public:
  static CCTransitionFadeTR* create(float t, CCScene* scene);

  virtual CCActionInterval* actionWithSize(const CCSize& size);
  CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
  void onEnter() override;

  /// The tile grid for a window of that size: (trunc(w / h * 12), 12).
  static CCSize gridSizeForWindow(const CCSize& winSize);

 protected:
  void sceneOrder() override;
};

/// Tiles fade out from the top down, uncovering the incoming scene.
class CCTransitionFadeDown : public CCTransitionFadeTR {
 public:
  static CCTransitionFadeDown* create(float t, CCScene* scene);

  CCActionInterval* actionWithSize(const CCSize& size) override;
};

NS_CC_END
