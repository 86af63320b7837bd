#pragma once
// The director: owns the scheduler and the input dispatchers, holds the
// running scene and the scene stack, sets up the projection and runs one frame
// per display refresh.

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCTypeInfo.h"
#include "kazmath/mat4.h"
#include "platform/CCPlatformMacros.h"
#include "platform/CCTime.h"

NS_CC_BEGIN

class CCActionManager;
class CCArray;
class CCScene;
class CCScheduler;
class CCTouchDispatcher;
class CCKeypadDispatcher;
class CCAccelerometer;
class CCEGLView;
class CCEGLViewProtocol;
class CCLabelAtlas;

/// How the scene is projected onto the view.
typedef enum {
  kCCDirectorProjection2D = 0,
  kCCDirectorProjection3D = 1,
  kCCDirectorProjectionCustom = 2,
  kCCDirectorProjectionDefault = kCCDirectorProjection3D,
} ccDirectorProjection;

/// GL draw calls since the statistics last read it; every drawing class adds
/// one per draw call.
extern unsigned int g_uNumberOfDraws;

/// The engine's version string.
const char* engine2dVersion();

/// projection × model-view, the tops of the two matrix stacks.
void GLToClipTransform(kmMat4* transformOut);

class CCDirector : public CCObject, public TypeInfo {
 public:
  CCDirector();
  ~CCDirector() override;

  /// The one director of the process (a CCDisplayLinkDirector), made on first
  /// use.
  static CCDirector* sharedDirector();

  virtual bool init();
  long getClassTypeInfo() override;

  // --- the frame timer (implemented by the display-link director) ---
  virtual void setAnimationInterval(double dValue) = 0;
  virtual void stopAnimation() = 0;
  virtual void startAnimation() = 0;
  /// One frame; the platform's frame timer calls it.
  virtual void mainLoop() = 0;

  // --- owned parts ---
  virtual CCScheduler* getScheduler() { return m_pScheduler; }
  virtual void setScheduler(CCScheduler* pScheduler);
  /// Registered with the scheduler at the system priority, so actions step
  /// before every other update.
  virtual CCActionManager* getActionManager() { return m_pActionManager; }
  virtual void setActionManager(CCActionManager* pActionManager);
  virtual CCTouchDispatcher* getTouchDispatcher() { return m_pTouchDispatcher; }
  virtual void setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher);
  virtual CCKeypadDispatcher* getKeypadDispatcher() { return m_pKeypadDispatcher; }
  virtual void setKeypadDispatcher(CCKeypadDispatcher* pKeypadDispatcher);
  virtual CCAccelerometer* getAccelerometer() { return m_pAccelerometer; }
  /// Takes ownership; the previous accelerometer is deleted.
  virtual void setAccelerometer(CCAccelerometer* pAccelerometer);
  /// Seconds between the previous frame and this one.
  virtual float getDeltaTime() { return m_fDeltaTime; }

  // --- plain state ---
  CCScene* getRunningScene() { return m_pRunningScene; }
  bool isPaused() { return m_bPaused; }
  /// Whether end() was called and the next main loop purges the director.
  bool isPurgePending() const { return m_bPurgeDirecotorInNextLoop; }
  double getAnimationInterval() { return m_dAnimationInterval; }
  unsigned int getTotalFrames() { return m_uTotalFrames; }
  ccDirectorProjection getProjection() { return m_eProjection; }
  bool isSendCleanupToScene() { return m_bSendCleanupToScene; }
  float getSecondsPerFrame() { return m_fSecondsPerFrame; }
  CCEGLView* getOpenGLView() { return m_pobOpenGLView; }
  bool isDisplayStats() { return m_bDisplayStats; }
  void setDisplayStats(bool bDisplayStats) { m_bDisplayStats = bDisplayStats; }

  /// Installs the GL view (owned; a previous view is deleted): window size,
  /// GL defaults and touch delivery follow it. Must not be null.
  void setOpenGLView(CCEGLView* pobOpenGLView);

  // --- scenes ---
  /// The first scene; starts the animation. The switch happens at the next
  /// frame.
  void runWithScene(CCScene* pScene);
  /// Puts `pScene` on top of the stack; the running scene is suspended (not
  /// cleaned up) and comes back with popScene().
  void pushScene(CCScene* pScene);
  /// Drops the top scene (cleaned up at the switch) and returns to the one
  /// below; with no scene left the director ends.
  void popScene();
  /// Replaces the top of the stack; the outgoing scene is cleaned up at the
  /// switch.
  void replaceScene(CCScene* pScene);

  /// The next frame purges the director and the engine's caches.
  void end();
  /// Timers and actions stop; frames are still drawn, 4 per second.
  void pause();
  void resume();

  // --- geometry ---
  /// The window size in points.
  const CCSize& getWinSize() { return m_obWinSizeInPoints; }
  CCSize getWinSizeInPixels();
  float getContentScaleFactor() { return m_fContentScaleFactor; }
  /// Pixels per point of the game's pictures (1 unless a build ships
  /// double-density art).
  void setContentScaleFactor(float scaleFactor) { m_fContentScaleFactor = scaleFactor; }
  CCPoint getVisibleOrigin();
  /// A point in view coordinates (origin top left, y down) to GL coordinates.
  CCPoint convertToGL(const CCPoint& obPoint);
  void setViewport();
  void setProjection(ccDirectorProjection kProjection);
  void setGLDefaultValues();

  // --- the frame ---
  void drawScene();
  /// Re-makes the statistics labels (after a design-resolution change).
  void createStatsLabel();

 protected:
  friend class CCEGLViewProtocol;

  void purgeDirector();
  void setNextScene();
  void showStats();
  void calculateDeltaTime();
  void setDefaultValues();

  CCScheduler* m_pScheduler;
  CCActionManager* m_pActionManager;
  CCTouchDispatcher* m_pTouchDispatcher;
  CCKeypadDispatcher* m_pKeypadDispatcher;
  CCAccelerometer* m_pAccelerometer;
  float m_fDeltaTime;
  bool m_bPurgeDirecotorInNextLoop;
  CCEGLView* m_pobOpenGLView;
  double m_dAnimationInterval;
  double m_dOldAnimationInterval;
  bool m_bDisplayStats;
  float m_fAccumDt;
  float m_fFrameRate;
  // The three statistics labels (FPS, seconds per frame, draws) come with
  // the character-map label; they stay null until then.
  CCLabelAtlas* m_pFPSLabel;
  CCLabelAtlas* m_pSPFLabel;
  CCLabelAtlas* m_pDrawsLabel;
  bool m_bPaused;
  unsigned int m_uTotalFrames;
  unsigned int m_uFrames;
  float m_fSecondsPerFrame;
  CCScene* m_pRunningScene;
  CCScene* m_pNextScene;
  bool m_bSendCleanupToScene;
  CCArray* m_pobScenesStack;
  cc_timeval* m_pLastUpdate;
  ccDirectorProjection m_eProjection;
  CCSize m_obWinSizeInPoints;
  float m_fContentScaleFactor;
  char* m_pszFPS;
};

/// The director driven by the display-refresh timer of the platform.
class CCDisplayLinkDirector : public CCDirector {
 public:
  CCDisplayLinkDirector() : m_bInvalid(false) {}

  void mainLoop() override;
  void setAnimationInterval(double dValue) override;
  void startAnimation() override;
  void stopAnimation() override;
  /// Whether the animation is stopped (the application then runs no frames
  /// and waits for events).
  bool isAnimationStopped() const { return m_bInvalid; }

 protected:
  /// True while the animation is stopped: frames then do nothing.
  bool m_bInvalid;
};

NS_CC_END
