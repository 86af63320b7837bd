// The application: shared instance, frame interval, window life-cycle events
// and the run loop that drives the director.

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "testkit/GLTestEnv.h"

using namespace engine2d;

namespace {

class TestApp : public CCApplication {
 public:
  std::function<bool()> onLaunch = [] { return true; };
  int launched = 0;
  int background = 0;
  int foreground = 0;

  bool applicationDidFinishLaunching() override {
    ++launched;
    return onLaunch();
  }
  std::function<void()> onBackground = [] {};
  std::function<void()> onForeground = [] {};
  void applicationDidEnterBackground() override {
    ++background;
    onBackground();
  }
  void applicationWillEnterForeground() override {
    ++foreground;
    onForeground();
  }
};

// Runs `each` on every scheduler update (once per drawn frame).
class FrameProbe : public CCObject {
 public:
  explicit FrameProbe(std::function<void(int frame)> each) : each_(std::move(each)) {}
  void update(float) override { each_(++frames); }
  int frames = 0;

 private:
  std::function<void(int)> each_;
};

void pushWindowEvent(Uint8 what, Uint32 window = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = window != 0 ? window : CCEGLView::sharedOpenGLView()->getWindowID();
  SDL_PushEvent(&e);
}

void pushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

}  // namespace

TEST(Application, SharedApplicationIsTheLiveOneElseABuiltInOne) {
  CCApplication* builtIn = CCApplication::sharedApplication();
  ASSERT_NE(builtIn, nullptr);
  {
    TestApp app;
    EXPECT_EQ(CCApplication::sharedApplication(), &app);
  }
  EXPECT_EQ(CCApplication::sharedApplication(), builtIn);
}

TEST(Application, RecordsTheAnimationInterval) {
  TestApp app;
  EXPECT_DOUBLE_EQ(app.getAnimationInterval(), 1.0 / 60);
  CCApplication::sharedApplication()->setAnimationInterval(0.25);
  EXPECT_DOUBLE_EQ(app.getAnimationInterval(), 0.25);
}

TEST(Application, DirectorStartsTheTimerAtItsInterval) {
  TestApp app;
  CCDirector* director = CCDirector::sharedDirector();
  director->setAnimationInterval(1.0 / 30);
  EXPECT_DOUBLE_EQ(app.getAnimationInterval(), 1.0 / 30);
  director->pause();  // four frames per second while paused
  EXPECT_DOUBLE_EQ(app.getAnimationInterval(), 0.25);
  director->resume();
  EXPECT_DOUBLE_EQ(app.getAnimationInterval(), 1.0 / 30);
  director->setAnimationInterval(1.0 / 60);
}

TEST(Application, MinimiseAndRestoreEnterBackgroundAndForegroundOnce) {
  testkit::ensureGLView();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  TestApp app;
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);  // same state: no second notice
  EXPECT_TRUE(app.pumpEvents());
  EXPECT_TRUE(app.isInBackground());
  EXPECT_EQ(app.background, 1);
  EXPECT_EQ(app.foreground, 0);

  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  pushWindowEvent(SDL_WINDOWEVENT_SHOWN);
  EXPECT_TRUE(app.pumpEvents());
  EXPECT_FALSE(app.isInBackground());
  EXPECT_EQ(app.background, 1);
  EXPECT_EQ(app.foreground, 1);
}

TEST(Application, ClosingTheWindowAsksToQuit) {
  testkit::ensureGLView();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  TestApp app;
  EXPECT_TRUE(app.pumpEvents());
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_FALSE(app.pumpEvents());
  EXPECT_TRUE(app.isQuitRequested());
}

TEST(Application, AWindowTheViewReplacedNeitherPausesNorQuits) {
  // A new frame size opens a new window; the old one reports itself hidden
  // as it goes, after the view already shows the new one.
  CCEGLView* view = testkit::ensureGLView(480, 320);
  const Uint32 before = view->getWindowID();
  view = testkit::ensureGLView(320, 240);
  view = testkit::ensureGLView(480, 320);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  TestApp app;
  const Uint32 other = before != view->getWindowID() ? before : view->getWindowID() + 1000;
  pushWindowEvent(SDL_WINDOWEVENT_HIDDEN, other);
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE, other);
  EXPECT_TRUE(app.pumpEvents());
  EXPECT_FALSE(app.isInBackground());
  EXPECT_EQ(app.background, 0);
  EXPECT_FALSE(app.isQuitRequested());
}

TEST(Application, FailedLaunchEndsRunAtOnce) {
  TestApp app;
  app.onLaunch = [] { return false; };
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(app.launched, 1);
}

class ApplicationRun : public ::testing::Test {
 protected:
  void SetUp() override {
    CCPoolManager::purgePoolManager();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override { CCPoolManager::purgePoolManager(); }

  // Launch: the headless view goes to the director, which runs at `interval`;
  // `probe` sees every frame.
  static bool launch(FrameProbe* probe, double interval) {
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(testkit::ensureGLView());
    director->setAnimationInterval(interval);
    director->startAnimation();
    director->getScheduler()->scheduleUpdateForTarget(probe, 0, false);
    return true;
  }
};

TEST_F(ApplicationRun, DrivesTheDirectorAtTheIntervalUntilTheWindowCloses) {
  constexpr int kFrames = 10;
  constexpr double kInterval = 0.02;
  FrameProbe* probe = new FrameProbe([](int frame) {
    if (frame == kFrames) pushQuit();
  });
  TestApp app;
  app.onLaunch = [&] { return launch(probe, kInterval); };

  const Uint64 start = SDL_GetPerformanceCounter();
  EXPECT_EQ(app.run(), 0);
  const double elapsed =
      static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();

  EXPECT_EQ(app.launched, 1);
  // The quit was seen before another frame ran.
  EXPECT_EQ(probe->frames, kFrames);
  // Frames are never closer together than the interval.
  EXPECT_GE(elapsed, (kFrames - 1) * kInterval * 0.95);
  // Closing the window ended the director, which dropped the view.
  EXPECT_EQ(CCEGLView::existingOpenGLView(), nullptr);
  probe->release();
}

// A minimised game stops the animation: the loop then blocks on events and
// calls no frame at all until the restore starts the animation again.
TEST_F(ApplicationRun, NoFrameRunsWhileTheAnimationIsStopped) {
  std::thread restorer;
  FrameProbe* probe = new FrameProbe([&](int frame) {
    if (frame == 3) {
      pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
      const Uint32 window = CCEGLView::sharedOpenGLView()->getWindowID();
      restorer = std::thread([window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_RESTORED;
        e.window.windowID = window;
        SDL_PushEvent(&e);
      });
    }
    if (frame == 6) pushQuit();
  });
  // A regression must fail, not hang: the watchdog quits after 20 s.
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (!done.wait_for(lock, std::chrono::seconds(20), [&] { return finished; })) {
      pushQuit();
    }
  });

  TestApp app;
  app.onLaunch = [&] {
    launch(probe, 0.01);
    // The new window's own events (shown, hidden) are not part of the test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return true;
  };
  app.onBackground = [] { CCDirector::sharedDirector()->stopAnimation(); };
  app.onForeground = [] { CCDirector::sharedDirector()->startAnimation(); };
  EXPECT_EQ(app.run(), 0);
  {
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
  }
  done.notify_all();
  watchdog.join();
  if (restorer.joinable()) restorer.join();
  EXPECT_EQ(app.background, 1);
  EXPECT_EQ(app.foreground, 1);
  EXPECT_EQ(probe->frames, 6);
  // About 30 intervals passed while stopped; the loop ran no frame in them.
  EXPECT_EQ(app.getFramesRun(), 6u);
  probe->release();
}

TEST_F(ApplicationRun, EndsWhenTheDirectorEnds) {
  FrameProbe* probe = new FrameProbe([](int frame) {
    if (frame == 3) CCDirector::sharedDirector()->end();
  });
  TestApp app;
  app.onLaunch = [&] { return launch(probe, 0.001); };
  EXPECT_EQ(app.run(), 0);
  EXPECT_EQ(probe->frames, 3);
  EXPECT_FALSE(app.isQuitRequested());
  EXPECT_EQ(CCEGLView::existingOpenGLView(), nullptr);
  probe->release();
}

TEST(Application, AWindowResizedFromOutsideKeepsTheWholeDesignInView) {
  // A window manager (or a tool) gives the window another size: the frame
  // follows it and the design resolution is laid into it again, bordered,
  // instead of the old view staying anchored and cut off.
  CCEGLView* view = testkit::ensureGLView(1024, 768);
  ASSERT_TRUE(view->isOpenGLReady());
  view->setDesignResolutionSize(1024, 768, kResolutionShowAll);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  TestApp app;
  SDL_Window* window = SDL_GetWindowFromID(view->getWindowID());
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1136, 640);
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  ASSERT_EQ(w, 1136) << "the driver did not resize the window";
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  EXPECT_TRUE(app.pumpEvents());

  EXPECT_FLOAT_EQ(view->getFrameSize().width, 1136);
  EXPECT_FLOAT_EQ(view->getFrameSize().height, 640);
  EXPECT_FLOAT_EQ(view->getDesignResolutionSize().width, 1024);
  EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 768);
  EXPECT_EQ(view->getResolutionPolicy(), kResolutionShowAll);
  const float scale = 640.0f / 768.0f;
  EXPECT_NEAR(view->getScaleX(), scale, 1e-5);
  EXPECT_NEAR(view->getViewPortRect().origin.x, (1136 - 1024 * scale) / 2, 0.01);
  EXPECT_NEAR(view->getViewPortRect().size.height, 640, 0.01);
  // The director projects onto the design size still.
  EXPECT_FLOAT_EQ(CCDirector::sharedDirector()->getWinSize().width, 1024);

  // The same size again changes nothing.
  pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  EXPECT_TRUE(app.pumpEvents());
  EXPECT_NEAR(view->getScaleX(), scale, 1e-5);
  testkit::ensureGLView(480, 320);
}
