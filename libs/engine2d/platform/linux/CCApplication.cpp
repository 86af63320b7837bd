#include "platform/linux/CCApplication.h"

#include <SDL.h>

#include "CCDirector.h"
#include "platform/linux/CCEGLView.h"

NS_CC_BEGIN

namespace {

CCApplication* s_pSharedApplication = nullptr;
bool s_bMakingBuiltIn = false;

// Answers sharedApplication() in programs that made no application of their
// own: it keeps the frame interval and ignores the life-cycle hooks.
class BuiltInApplication : public CCApplication {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

CCApplication* builtInApplication() {
  static BuiltInApplication* app = [] {
    s_bMakingBuiltIn = true;
    static BuiltInApplication instance;
    s_bMakingBuiltIn = false;
    return &instance;
  }();
  return app;
}

void runOneFrame() { CCDirector::sharedDirector()->mainLoop(); }

// A stopped animation (a minimised game) has no frame to run, unless the
// director waits for its purge.
bool animationStopped() {
  CCDisplayLinkDirector* director =
      dynamic_cast<CCDisplayLinkDirector*>(CCDirector::sharedDirector());
  return director != nullptr && director->isAnimationStopped() && !director->isPurgePending();
}

// Lets the director release everything and drop the view.
void endDirector() {
  CCDirector::sharedDirector()->end();
  CCDirector::sharedDirector()->mainLoop();
}

}  // namespace

CCApplication::CCApplication()
    : m_dAnimationInterval(kDefaultAnimationInterval),
      m_bInBackground(false),
      m_bQuitRequested(false),
      m_uFramesRun(0) {
  if (!s_bMakingBuiltIn) {
    s_pSharedApplication = this;
  }
}

CCApplication::~CCApplication() {
  if (s_pSharedApplication == this) {
    s_pSharedApplication = nullptr;
  }
}

CCApplication* CCApplication::sharedApplication() {
  return s_pSharedApplication != nullptr ? s_pSharedApplication : builtInApplication();
}

void CCApplication::setAnimationInterval(double interval) { m_dAnimationInterval = interval; }

void CCApplication::enterBackground() {
  if (!m_bInBackground) {
    m_bInBackground = true;
    applicationDidEnterBackground();
  }
}

void CCApplication::enterForeground() {
  if (m_bInBackground) {
    m_bInBackground = false;
    applicationWillEnterForeground();
  }
}

bool CCApplication::pumpEvents() {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
    return !m_bQuitRequested;
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    handleEvent(event);
  }
  return !m_bQuitRequested;
}

void CCApplication::handleEvent(const SDL_Event& event) {
  {
    switch (event.type) {
      case SDL_QUIT:
        m_bQuitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        // Only the view's own window counts: a window the view replaced (a
        // new size opens a new window) reports itself hidden as it goes.
        if (CCEGLView* view = CCEGLView::existingOpenGLView()) {
          if (view->getWindowID() != 0 && event.window.windowID != view->getWindowID()) break;
        }
        switch (event.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            enterBackground();
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            enterForeground();
            break;
          case SDL_WINDOWEVENT_CLOSE:
            m_bQuitRequested = true;
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (CCEGLView* view = CCEGLView::existingOpenGLView()) view->windowWasResized();
            break;
          default:
            break;
        }
        break;
      default:
        if (CCEGLView* view = CCEGLView::existingOpenGLView()) {
          view->handleEvent(event);
        }
        break;
    }
  }
}

int CCApplication::run() {
  m_bQuitRequested = false;
  if (!applicationDidFinishLaunching()) {
    return 0;
  }

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 nextFrame = SDL_GetPerformanceCounter();
  while (pumpEvents()) {
    if (CCEGLView::existingOpenGLView() == nullptr) {
      return 0;  // the director ended the game and dropped the view
    }
    if (animationStopped()) {
      // No frame runs while stopped: block until the next event (a restore
      // restarts the animation from the application's foreground hook).
      SDL_Event event;
      if (SDL_WaitEvent(&event) != 0) {
        handleEvent(event);
      }
      nextFrame = SDL_GetPerformanceCounter();
      continue;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < nextFrame) {
      // Sleep until the next frame is due, waking early for input.
      const Uint64 waitMs = (nextFrame - now) * 1000 / SDL_GetPerformanceFrequency();
      if (waitMs > 0) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(waitMs));
        continue;
      }
    }
    runOneFrame();
    ++m_uFramesRun;
    const Uint64 step =
        m_dAnimationInterval > 0 ? static_cast<Uint64>(m_dAnimationInterval * frequency) : 0;
    // A late frame moves the schedule instead of causing a burst of frames.
    nextFrame = (nextFrame + step < now) ? now + step : nextFrame + step;
  }

  if (CCEGLView::existingOpenGLView() != nullptr) {
    endDirector();
  }
  return 0;
}

NS_CC_END
