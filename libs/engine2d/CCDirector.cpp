/*
 * Runs one frame loop for the whole engine. sharedDirector makes a single CCDisplayLinkDirector,
 * and init builds its scheduler, action manager, input dispatchers and the bottom autorelease
 * pool. runWithScene, pushScene, replaceScene and popScene only edit the scene stack and set
 * m_pNextScene. The switch itself happens in setNextScene, partway through the next drawScene. The
 * platform's frame timer calls mainLoop. It either draws a frame and drains the autorelease pool,
 * or, once end() has been called, purges the director and the engine's caches.
 */
#include "CCDirector.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <typeinfo>

#include "CCConfiguration.h"
#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "draw_nodes/CCDrawingPrimitives.h"
#include "kazmath/GL/matrix.h"
#include "kazmath/vec3.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelBMFont.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransition.h"
#include "platform/CCAccelerometer.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "shaders/ccQuadBatch.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "support/ccStatsDigits.h"
#include "support/user_default/CCUserDefault.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

NS_CC_BEGIN

unsigned int g_uNumberOfDraws = 0;

namespace {

// The director returned by sharedDirector. The destructor clears it, so a later call builds a
// fresh director.
CCDisplayLinkDirector* s_SharedDirector = nullptr;

// Used when the configuration gives no usable rate: an interval of 1/60 ≈ 0.0167 s.
constexpr double kDefaultFPS = 60.0;
// Frames per second while paused.
constexpr double kPausedAnimationInterval = 1.0 / 4.0;
// Room for the formatted statistics texts.
constexpr size_t kStatsTextSize = 10;

// Whether `scene` is a transition between two scenes. Transitions make the
// new scene enter themselves and keep the old one until they end.
bool isTransitionScene(CCScene* scene) {
  // dynamic_cast of a null pointer yields null, so a missing scene counts as no transition.
  return dynamic_cast<CCTransitionScene*>(scene) != nullptr;
}

}  // namespace

const char* engine2dVersion() { return "engine2d 1.0"; }

// The product is projection × model-view, so a point is first placed by the camera and then
// projected; convertToGL inverts this product.
void GLToClipTransform(kmMat4* transformOut) {
  kmMat4 projection;
  kmGLGetMatrix(KM_GL_PROJECTION, &projection);
  kmMat4 modelview;
  kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
  kmMat4Multiply(transformOut, &projection, &modelview);
}

// ---------------------------------------------------------------------------
// Construction and destruction

CCDirector::CCDirector()
    : m_pScheduler(nullptr),
      m_pActionManager(nullptr),
      m_pTouchDispatcher(nullptr),
      m_pKeypadDispatcher(nullptr),
      m_pAccelerometer(nullptr),
      m_fDeltaTime(0.0f),
      m_bPurgeDirecotorInNextLoop(false),
      m_pobOpenGLView(nullptr),
      m_dAnimationInterval(1.0 / kDefaultFPS),
      m_dOldAnimationInterval(1.0 / kDefaultFPS),
      m_bDisplayStats(false),
      m_fAccumDt(0.0f),
      m_fFrameRate(0.0f),
      m_pFPSLabel(nullptr),
      m_pSPFLabel(nullptr),
      m_pDrawsLabel(nullptr),
      m_bPaused(false),
      m_uTotalFrames(0),
      m_uFrames(0),
      m_fSecondsPerFrame(0.0f),
      m_pRunningScene(nullptr),
      m_pNextScene(nullptr),
      m_bSendCleanupToScene(false),
      m_pobScenesStack(nullptr),
      m_pLastUpdate(nullptr),
      m_eProjection(kCCDirectorProjectionDefault),
      m_obWinSizeInPoints(CCSizeZero),
      m_fContentScaleFactor(1.0f),
      m_pszFPS(nullptr) {}

CCDirector* CCDirector::sharedDirector() {
  // init runs only here, on the first call, so callers never receive an uninitialised director.
  if (!s_SharedDirector) {
    s_SharedDirector = new CCDisplayLinkDirector();
    s_SharedDirector->init();
  }
  return s_SharedDirector;
}

bool CCDirector::init() {
  setDefaultValues();

  m_pRunningScene = nullptr;
  m_pNextScene = nullptr;
  // The last element is the scene that the next switch makes current.
  m_pobScenesStack = new CCArray();
  m_pobScenesStack->init();

  m_uFrames = 0;
  m_uTotalFrames = 0;
  m_fSecondsPerFrame = 0.0f;
  m_fAccumDt = 0.0f;
  m_fFrameRate = 0.0f;
  m_pFPSLabel = m_pSPFLabel = m_pDrawsLabel = nullptr;
  // One buffer shared by the three statistics labels; showStats fills it for one label at a time.
  m_pszFPS = new char[kStatsTextSize];
  memset(m_pszFPS, 0, kStatsTextSize);
  // Start time of the current frame. calculateDeltaTime measures from it, and startAnimation and
  // resume reset it.
  m_pLastUpdate = new cc_timeval();
  m_pLastUpdate->tv_sec = 0;
  m_pLastUpdate->tv_usec = 0;

  m_bPaused = false;
  m_bPurgeDirecotorInNextLoop = false;
  m_obWinSizeInPoints = CCSizeZero;
  m_pobOpenGLView = nullptr;
  m_fContentScaleFactor = 1.0f;

  m_pScheduler = new CCScheduler();
  // Actions step before every other per-frame update.
  m_pActionManager = new CCActionManager();
  m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);

  m_pTouchDispatcher = new CCTouchDispatcher();
  m_pTouchDispatcher->init();
  m_pKeypadDispatcher = new CCKeypadDispatcher();
  m_pAccelerometer = new CCAccelerometer();

  // The bottom autorelease pool, drained after every frame.
  CCPoolManager::sharedPoolManager()->push();
  return true;
}

CCDirector::~CCDirector() {
  CC_SAFE_RELEASE_NULL(m_pFPSLabel);
  CC_SAFE_RELEASE_NULL(m_pSPFLabel);
  CC_SAFE_RELEASE_NULL(m_pDrawsLabel);
  // Each pointer is cleared as it goes: objects dying below may still ask
  // the director for its parts.
  CC_SAFE_RELEASE_NULL(m_pRunningScene);
  CC_SAFE_RELEASE_NULL(m_pobScenesStack);
  CC_SAFE_RELEASE_NULL(m_pScheduler);
  CC_SAFE_RELEASE_NULL(m_pActionManager);
  CC_SAFE_RELEASE_NULL(m_pTouchDispatcher);
  CC_SAFE_RELEASE_NULL(m_pKeypadDispatcher);
  CC_SAFE_DELETE(m_pAccelerometer);

  // Pops the bottom pool pushed in init, then frees the pool manager itself.
  CCPoolManager::sharedPoolManager()->pop();
  CCPoolManager::purgePoolManager();

  CC_SAFE_DELETE(m_pLastUpdate);
  CC_SAFE_DELETE_ARRAY(m_pszFPS);

  // Only the shared director clears the global, so destroying any other director leaves the shared
  // one in place.
  if (s_SharedDirector == this) {
    s_SharedDirector = nullptr;
  }
}

long CCDirector::getClassTypeInfo() {
  // Computed once, on the first call, from the type's name, then reused.
  static const long id = getHashCodeByString(typeid(CCDirector).name());
  return id;
}

void CCDirector::setDefaultValues() {
  CCConfiguration* conf = CCConfiguration::sharedConfiguration();

  // Example: engine2d.fps = 30 gives 1/30 ≈ 0.0333 s. Both the current and the saved interval take
  // this value.
  double fps = conf->getNumber("engine2d.fps", kDefaultFPS);
  // Negated so that a NaN from the configuration also falls back to 60.
  if (!(fps > 0.0)) {
    fps = kDefaultFPS;  // a frame rate of 0 or below would stop the clock
  }
  m_dOldAnimationInterval = m_dAnimationInterval = 1.0 / fps;

  m_bDisplayStats = conf->getBool("engine2d.display_fps", false);

  // Any other text leaves m_eProjection as it was, which is 3D from the constructor.
  const char* projection = conf->getCString("engine2d.gl.projection", "3d");
  if (strcmp(projection, "3d") == 0) {
    m_eProjection = kCCDirectorProjection3D;
  } else if (strcmp(projection, "2d") == 0) {
    m_eProjection = kCCDirectorProjection2D;
  } else if (strcmp(projection, "custom") == 0) {
    m_eProjection = kCCDirectorProjectionCustom;
  }

  // The pixel format of images with alpha; any other text leaves it alone.
  const char* pixelFormat = conf->getCString("engine2d.texture.pixel_format_for_png", "rgba8888");
  if (strcmp(pixelFormat, "rgba8888") == 0) {
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA8888);
  } else if (strcmp(pixelFormat, "rgba4444") == 0) {
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
  } else if (strcmp(pixelFormat, "rgba5551") == 0) {
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGB5A1);
  }

  CCTexture2D::PVRImagesHavePremultipliedAlpha(
      conf->getBool("engine2d.texture.pvrv2_has_alpha_premultiplied", false));
}

// ---------------------------------------------------------------------------
// Owned parts

void CCDirector::setScheduler(CCScheduler* pScheduler) {
  // The new object is retained before the old one is released, so an object kept alive only by the
  // old one survives. Setting the same object again does nothing.
  if (m_pScheduler != pScheduler) {
    CC_SAFE_RETAIN(pScheduler);
    CC_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = pScheduler;
  }
}

void CCDirector::setActionManager(CCActionManager* pActionManager) {
  if (m_pActionManager != pActionManager) {
    CC_SAFE_RETAIN(pActionManager);
    CC_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = pActionManager;
  }
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher) {
  if (m_pTouchDispatcher != pTouchDispatcher) {
    CC_SAFE_RETAIN(pTouchDispatcher);
    CC_SAFE_RELEASE(m_pTouchDispatcher);
    m_pTouchDispatcher = pTouchDispatcher;
  }
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* pKeypadDispatcher) {
  if (m_pKeypadDispatcher != pKeypadDispatcher) {
    CC_SAFE_RETAIN(pKeypadDispatcher);
    CC_SAFE_RELEASE(m_pKeypadDispatcher);
    m_pKeypadDispatcher = pKeypadDispatcher;
  }
}

void CCDirector::setAccelerometer(CCAccelerometer* pAccelerometer) {
  if (m_pAccelerometer != pAccelerometer) {
    // The accelerometer is not reference counted: the old one is deleted outright, so no one may
    // keep a pointer to it.
    CC_SAFE_DELETE(m_pAccelerometer);
    m_pAccelerometer = pAccelerometer;
  }
}

// ---------------------------------------------------------------------------
// The GL view and the projection

void CCDirector::setOpenGLView(CCEGLView* pobOpenGLView) {
  CCAssert(pobOpenGLView, "opengl view should not be null");
  // Returns early both on null and when this view is already installed, so the work below runs
  // once per new view.
  if (pobOpenGLView == nullptr || m_pobOpenGLView == pobOpenGLView) {
    return;
  }

  // The GL context exists from now on.
  CCConfiguration* conf = CCConfiguration::sharedConfiguration();
  // GPU information can be read only once a GL context exists, which installing a view implies.
  conf->gatherGPUInfo();
  conf->dumpInfo();

  // The previous view was owned and is deleted; the director now owns the new one.
  delete m_pobOpenGLView;
  m_pobOpenGLView = pobOpenGLView;

  // The window size in points is the design resolution; getWinSizeInPixels scales it by the
  // content scale factor.
  m_obWinSizeInPoints = m_pobOpenGLView->getDesignResolutionSize();

  // The labels are scaled from the design height, so they are made after the size is known.
  // setGLDefaultValues then builds the projection for that size.
  createStatsLabel();
  setGLDefaultValues();

  m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
  m_pTouchDispatcher->setDispatchEvents(true);
}

void CCDirector::setViewport() {
  if (m_pobOpenGLView) {
    m_pobOpenGLView->setViewPortInPoints(0, 0, m_obWinSizeInPoints.width,
                                         m_obWinSizeInPoints.height);
  }
}

void CCDirector::setGLDefaultValues() {
  // Premultiplied-alpha blending.
  ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ccQuadBatchFlush();
  glDisable(GL_DEPTH_TEST);
  setProjection(m_eProjection);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CCDirector::setProjection(ccDirectorProjection kProjection) {
  // The same size feeds the viewport and both projections.
  const CCSize size = m_obWinSizeInPoints;
  setViewport();

  // Without a window size there is nothing to project onto (both
  // projections would divide by zero and fill the matrices with NaN): the
  // identity stays in both matrices.
  const bool hasWindow = size.width > 0 && size.height > 0;
  if (!hasWindow && kProjection != kCCDirectorProjectionCustom) {
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
  }

  // (Without a window the matrices are left as set above.)
  switch (hasWindow ? kProjection : kCCDirectorProjectionCustom) {
    case kCCDirectorProjection2D: {
      kmGLMatrixMode(KM_GL_PROJECTION);
      kmGLLoadIdentity();
      kmMat4 orthoMatrix;
      // Example: a 480×320 window maps x 0..480 and y 0..320 onto clip space, with the origin at
      // the bottom left.
      kmMat4OrthographicProjection(&orthoMatrix, 0, size.width, 0, size.height, -1024, 1024);
      kmGLMultMatrix(&orthoMatrix);
      kmGLMatrixMode(KM_GL_MODELVIEW);
      kmGLLoadIdentity();
      break;
    }
    case kCCDirectorProjection3D: {
      // Example: a height of 320 gives zeye ≈ 276.7. The eye then sits that far above the window
      // centre, and the far plane lies at ≈ 553.3.
      const float zeye = size.height / 1.1566f;
      kmGLMatrixMode(KM_GL_PROJECTION);
      kmGLLoadIdentity();
      kmMat4 matrixPerspective;
      kmMat4PerspectiveProjection(&matrixPerspective, 60, size.width / size.height, 0.1f, zeye * 2);
      kmGLMultMatrix(&matrixPerspective);

      kmGLMatrixMode(KM_GL_MODELVIEW);
      kmGLLoadIdentity();
      kmVec3 eye, center, up;
      kmVec3Fill(&eye, size.width / 2, size.height / 2, zeye);
      kmVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
      kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
      kmMat4 matrixLookup;
      kmMat4LookAt(&matrixLookup, &eye, &center, &up);
      kmGLMultMatrix(&matrixLookup);
      break;
    }
    case kCCDirectorProjectionCustom:
    default:
      // The game has set the matrices itself.
      break;
  }

  // The requested projection is stored even without a window, so a later call, such as the one
  // from setGLDefaultValues, builds it once a size exists.
  m_eProjection = kProjection;
  ccSetProjectionMatrixDirty();
}

CCSize CCDirector::getWinSizeInPixels() {
  // Example: 480×320 points at a factor of 2 give 960×640 pixels.
  return CCSize(m_obWinSizeInPoints.width * m_fContentScaleFactor,
                m_obWinSizeInPoints.height * m_fContentScaleFactor);
}

CCPoint CCDirector::getVisibleOrigin() {
  if (m_pobOpenGLView) {
    return m_pobOpenGLView->getVisibleOrigin();
  }
  return CCPointZero;
}

CCPoint CCDirector::convertToGL(const CCPoint& uiPoint) {
  const CCSize glSize =
      m_pobOpenGLView ? m_pobOpenGLView->getDesignResolutionSize() : m_obWinSizeInPoints;
  if (!(glSize.width > 0 && glSize.height > 0)) {
    // No window: nothing to map back (and no division by a zero size).
    return CCPointZero;
  }
  kmMat4 transform;
  GLToClipTransform(&transform);

  kmMat4 transformInv;
  if (kmMat4Inverse(&transformInv, &transform) == nullptr) {
    // A singular projection maps nothing back.
    return CCPointZero;
  }

  // The z of the node plane (z = 0) in clip space.
  const kmScalar zClip = transform.mat[14] / transform.mat[15];
  kmVec3 clipCoord;
  // Example: with a 480×320 design size, the view point (240, 80) becomes clip (0, 0.5). The y
  // value is flipped as 1 − 2·80/320 because view y grows downward.
  kmVec3Fill(&clipCoord, 2.0f * uiPoint.x / glSize.width - 1.0f,
             1.0f - 2.0f * uiPoint.y / glSize.height, zClip);
  kmVec3 glCoord;
  kmVec3TransformCoord(&glCoord, &clipCoord, &transformInv);
  return CCPoint(glCoord.x, glCoord.y);
}

// ---------------------------------------------------------------------------
// Scenes

void CCDirector::runWithScene(CCScene* pScene) {
  CCAssert(pScene != nullptr,
           "This command can only be used to start the CCDirector. There is "
           "already a scene present.");
  CCAssert(m_pRunningScene == nullptr, "m_pRunningScene should be null");
  if (pScene == nullptr) {
    return;
  }
  // No cleanup flag, since no scene is running yet. The scene enters at the next drawScene, once
  // startAnimation has started the frame timer.
  m_bSendCleanupToScene = false;
  m_pobScenesStack->addObject(pScene);
  m_pNextScene = pScene;
  startAnimation();
}

void CCDirector::replaceScene(CCScene* pScene) {
  CCAssert(pScene != nullptr, "the scene should not be null");
  if (pScene == nullptr) {
    return;
  }
  const unsigned int count = m_pobScenesStack->count();
  m_bSendCleanupToScene = true;
  if (count == 0) {
    // Nothing to replace: the scene simply becomes the first one.
    CCAssert(false, "replaceScene needs a running scene; use runWithScene first");
    // With asserts compiled out, the scene still starts as the only stack entry.
    m_pobScenesStack->addObject(pScene);
  } else {
    // The top slot takes the new scene. The outgoing scene stays current, held by the director's
    // own reference, until the switch.
    m_pobScenesStack->replaceObjectAtIndex(count - 1, pScene);
  }
  m_pNextScene = pScene;
}

void CCDirector::pushScene(CCScene* pScene) {
  CCAssert(pScene, "the scene should not null");
  if (pScene == nullptr) {
    return;
  }
  // The running scene is exited at the switch but not cleaned up, so its timers and actions
  // survive until popScene brings it back.
  m_bSendCleanupToScene = false;
  m_pobScenesStack->addObject(pScene);
  m_pNextScene = pScene;
}

void CCDirector::popScene() {
  CCAssert(m_pRunningScene != nullptr, "running scene should not null");
  if (m_pobScenesStack->count() == 0) {
    return;
  }
  m_pobScenesStack->removeLastObject();
  const unsigned int count = m_pobScenesStack->count();
  if (count == 0) {
    // Popping the last scene ends the director; m_pNextScene is left as it was.
    end();
  } else {
    m_bSendCleanupToScene = true;
    // Example: with stack [A, B] and B running, B is removed and A becomes the next scene. B is
    // cleaned up at the switch.
    m_pNextScene = static_cast<CCScene*>(m_pobScenesStack->objectAtIndex(count - 1));
  }
}

void CCDirector::setNextScene() {
  // Both checks run before any pointer changes, because the running scene may be released below.
  const bool runningIsTransition = isTransitionScene(m_pRunningScene);
  const bool newIsTransition = isTransitionScene(m_pNextScene);

  // A transition keeps its own reference to the outgoing scene and sends it
  // the exit calls itself.
  if (!newIsTransition && m_pRunningScene) {
    m_pRunningScene->onExitTransitionDidStart();
    m_pRunningScene->onExit();
    if (m_bSendCleanupToScene) {
      m_pRunningScene->cleanup();
    }
  }
  if (m_pRunningScene) {
    // Drops the reference taken when this scene became current.
    m_pRunningScene->release();
  }
  m_pRunningScene = m_pNextScene;
  // The director's own reference to the current scene. It is dropped at the next switch or in
  // purgeDirector.
  m_pNextScene->retain();
  m_pNextScene = nullptr;

  // After a transition its in-scene has already entered; a scene that
  // replaced a transition before its end has not.
  if (m_pRunningScene && (!runningIsTransition || !m_pRunningScene->isRunning())) {
    m_pRunningScene->onEnter();
    m_pRunningScene->onEnterTransitionDidFinish();
  }
}

// Sets a flag only, so the current frame finishes with every part still alive.
void CCDirector::end() { m_bPurgeDirecotorInNextLoop = true; }

void CCDirector::pause() {
  // A second pause is ignored, so the saved interval is never overwritten by the paused one.
  if (m_bPaused) {
    return;
  }
  m_dOldAnimationInterval = m_dAnimationInterval;
  // Drawing goes on at 4 frames per second.
  setAnimationInterval(kPausedAnimationInterval);
  m_bPaused = true;
}

void CCDirector::resume() {
  if (!m_bPaused) {
    return;
  }
  setAnimationInterval(m_dOldAnimationInterval);
  // Without this reset, the time spent paused would arrive as one large delta in the next frame.
  CCTime::gettimeofdayEngine2d(m_pLastUpdate, nullptr);
  m_bPaused = false;
  m_fDeltaTime = 0;
}

// ---------------------------------------------------------------------------
// The frame

void CCDirector::calculateDeltaTime() {
  cc_timeval now;
  // If the clock fails, the frame runs with zero delta and the last update time is kept.
  if (CCTime::gettimeofdayEngine2d(&now, nullptr) != 0) {
    m_fDeltaTime = 0;
    return;
  }
  // Example: last time 5 s 900000 µs and now 6 s 16000 µs give 1 + (16000 − 900000)/1e6 = 0.116 s.
  // The microsecond difference may be negative.
  m_fDeltaTime = static_cast<float>(now.tv_sec - m_pLastUpdate->tv_sec) +
                 static_cast<float>(now.tv_usec - m_pLastUpdate->tv_usec) / 1000000.0f;
  // A clock that steps back, or a NaN, gives zero instead of a negative step.
  if (!(m_fDeltaTime > 0.0f)) {
    m_fDeltaTime = 0.0f;
  }
  *m_pLastUpdate = now;
}

void CCDirector::drawScene() {
  calculateDeltaTime();

  // Timers, updates and actions run before the scene switch and the drawing,
  // and not at all while paused.
  if (!m_bPaused) {
    // The scheduler runs before setNextScene, so a scene switch requested by a timer or action
    // shows in this same frame.
    m_pScheduler->update(m_fDeltaTime);
  }

  ccQuadBatchFlush();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (m_pNextScene) {
    setNextScene();
  }

  // The model-view stack is restored after the scene and the statistics have drawn.
  kmGLPushMatrix();
  if (m_pRunningScene) {
    m_pRunningScene->visit();
  }
  // The scene's last sprites are drawn before the statistics count the frame.
  ccQuadBatchFlush();
  if (m_bDisplayStats) {
    showStats();
  }
  kmGLPopMatrix();

  // Paused frames count too, since drawing continues while paused.
  m_uTotalFrames++;

  ccQuadBatchFlush();
  if (m_pobOpenGLView) {
    m_pobOpenGLView->swapBuffers();
  }

  if (m_bDisplayStats) {
    // The time this frame took to compute and present.
    cc_timeval now;
    CCTime::gettimeofdayEngine2d(&now, nullptr);
    // Measured from this frame's start, so the figure covers updates, drawing and the swap. The
    // labels show it in a later frame.
    m_fSecondsPerFrame = static_cast<float>(now.tv_sec - m_pLastUpdate->tv_sec) +
                         static_cast<float>(now.tv_usec - m_pLastUpdate->tv_usec) / 1000000.0f;
  }
}

void CCDirector::showStats() {
  m_uFrames++;
  m_fAccumDt += m_fDeltaTime;
  if (m_bDisplayStats && m_pFPSLabel && m_pSPFLabel && m_pDrawsLabel) {
    // Example: 31 frames over 0.516 s give 31/0.516 ≈ 60.1, shown as "60.1". The frame count and
    // the accumulated time then restart from zero.
    if (m_fAccumDt > 0.5f) {
      // Formatted with room to spare, then cut to the label's text size.
      char text[64];
      snprintf(text, sizeof(text), "%.3f", m_fSecondsPerFrame);
      // At most 9 characters plus the terminator fit the 10-byte buffer.
      snprintf(m_pszFPS, kStatsTextSize, "%.9s", text);
      m_pSPFLabel->setString(m_pszFPS);
      m_fFrameRate = static_cast<float>(m_uFrames) / m_fAccumDt;
      m_uFrames = 0;
      m_fAccumDt = 0;
      snprintf(text, sizeof(text), "%.1f", m_fFrameRate);
      snprintf(m_pszFPS, kStatsTextSize, "%.9s", text);
      m_pFPSLabel->setString(m_pszFPS);
      // Pads the count to four places, so 57 becomes "  57".
      snprintf(text, sizeof(text), "%4lu", static_cast<unsigned long>(g_uNumberOfDraws));
      snprintf(m_pszFPS, kStatsTextSize, "%.9s", text);
      m_pDrawsLabel->setString(m_pszFPS);
    }
    // The labels are drawn every frame with their last text, even when that text was not
    // refreshed.
    m_pDrawsLabel->visit();
    m_pFPSLabel->visit();
    m_pSPFLabel->visit();
  }
  // The labels' own draws count in the next frame.
  g_uNumberOfDraws = 0;
}

void CCDirector::createStatsLabel() {
  // Only on a repeat call: the old labels, the digit texture and the cached file entries go, so
  // the texture is rebuilt.
  if (m_pFPSLabel && m_pSPFLabel) {
    CC_SAFE_RELEASE_NULL(m_pFPSLabel);
    CC_SAFE_RELEASE_NULL(m_pSPFLabel);
    CC_SAFE_RELEASE_NULL(m_pDrawsLabel);
    CCTextureCache::sharedTextureCache()->removeTextureForKey("cc_fps_images");
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
  }

  const CCTexture2DPixelFormat currentFormat = CCTexture2D::defaultAlphaPixelFormat();
  // The digit texture is built as RGBA4444; the previous default format is restored at the end.
  CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
  CCImage* image = new CCImage();
  if (ccInitStatsDigitsImage(image)) {
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addUIImage(image, "cc_fps_images");
    const float factor =
        m_pobOpenGLView ? m_pobOpenGLView->getDesignResolutionSize().height / 320.0f : 1.0f;
    CCLabelAtlas** labels[3] = {&m_pFPSLabel, &m_pSPFLabel, &m_pDrawsLabel};
    const char* texts[3] = {"00.0", "0.000", "000"};
    // If no texture was made, no label is created. All three then stay null, which showStats
    // checks.
    for (int i = 0; i < 3 && texture; ++i) {
      CCLabelAtlas* label = new CCLabelAtlas();
      label->setIgnoreContentScaleFactor(true);
      label->initWithString(texts[i], texture, 12, 32, '.');
      label->setScale(factor);
      *labels[i] = label;
    }
    if (m_pFPSLabel && m_pSPFLabel && m_pDrawsLabel) {
      const CCPoint origin = getVisibleOrigin();
      m_pDrawsLabel->setPosition(origin + CCPoint(0, 34 * factor));
      m_pSPFLabel->setPosition(origin + CCPoint(0, 17 * factor));
      m_pFPSLabel->setPosition(origin);
    }
  }
  // Released whether or not the digit image initialised.
  image->release();
  CCTexture2D::setDefaultAlphaPixelFormat(currentFormat);
}

void CCDirector::purgeDirector() {
  // Nothing is scheduled or dispatched any more.
  m_pScheduler->unscheduleAll();
  m_pTouchDispatcher->removeAllDelegates();

  if (m_pRunningScene) {
    m_pRunningScene->onExitTransitionDidStart();
    m_pRunningScene->onExit();
    // The running scene gets the full exit sequence, including cleanup, before the director drops
    // its reference.
    m_pRunningScene->cleanup();
    m_pRunningScene->release();
  }
  m_pRunningScene = nullptr;
  // The next scene is not released, because the director takes a reference only in setNextScene.
  m_pNextScene = nullptr;

  m_pobScenesStack->removeAllObjects();

  stopAnimation();

  CC_SAFE_RELEASE_NULL(m_pFPSLabel);
  CC_SAFE_RELEASE_NULL(m_pSPFLabel);
  CC_SAFE_RELEASE_NULL(m_pDrawsLabel);

  // Caches and singletons, in this order.
  CCLabelBMFont::purgeCachedData();
  ccDrawFree();
  CCAnimationCache::purgeSharedAnimationCache();
  CCSpriteFrameCache::purgeSharedSpriteFrameCache();
  CCTextureCache::purgeSharedTextureCache();
  CCShaderCache::purgeSharedShaderCache();
  CCFileUtils::purgeFileUtils();
  CCConfiguration::purgeConfiguration();
  CCUserDefault::purgeSharedUserDefault();
  CCNotificationCenter::purgeNotificationCenter();
  ccGLInvalidateStateCache();

  if (m_pobOpenGLView) {
    // The platform stops the frame timer and removes the view.
    m_pobOpenGLView->end();
    // Cleared without delete; end() is the view's own teardown.
    m_pobOpenGLView = nullptr;
  }

  // The last reference: the director is destroyed here.
  release();
}

// ---------------------------------------------------------------------------
// CCDisplayLinkDirector

void CCDisplayLinkDirector::startAnimation() {
  // Deltas count from this moment, so the first frame ignores the time before the start.
  if (CCTime::gettimeofdayEngine2d(m_pLastUpdate, nullptr) != 0) {
    CCLog("engine2d: DisplayLinkDirector: Error on gettimeofday");
  }
  m_bInvalid = false;
  // The application's frame timer runs at this interval.
  CCApplication::sharedApplication()->setAnimationInterval(m_dAnimationInterval);
}

void CCDisplayLinkDirector::mainLoop() {
  if (m_bPurgeDirecotorInNextLoop) {
    // The flag is cleared first, because purgeDirector ends with release and nothing on this
    // object may be touched afterwards.
    m_bPurgeDirecotorInNextLoop = false;
    purgeDirector();  // destroys this director
  } else if (!m_bInvalid) {
    // While stopped, no frame is drawn and no pool is drained, but a pending purge still happens.
    drawScene();
    // Objects autoreleased during the frame go now.
    CCPoolManager::sharedPoolManager()->pop();
  }
}

// Sets the flag only; mainLoop then draws nothing.
void CCDisplayLinkDirector::stopAnimation() { m_bInvalid = true; }

void CCDisplayLinkDirector::setAnimationInterval(double dValue) {
  m_dAnimationInterval = dValue;
  // While stopped, the new interval is only stored, and the next startAnimation applies it. While
  // running, the restart passes it to the application and resets the frame clock.
  if (!m_bInvalid) {
    stopAnimation();
    startAnimation();
  }
}

NS_CC_END
