// The GL view with a real window on an X server (Xvfb): the same SDL view
// class as the headless one, on SDL's x11 driver.
//
// The test starts its own Xvfb and runs the checks in a child process (this
// test program again, filtered to this test), so the window-system choice of
// the other tests is left alone.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "testkit/Pixels.h"
#include "testkit/XvfbSession.h"
#include "text_input_node/CCIMEDelegate.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace engine2d;

namespace {

constexpr const char* kChildFlag = "FARM_GLVIEW_X11_CHILD";
constexpr const char* kTestName = "GLViewUnderXvfb.WindowClearsReadsBackAndTakesInput";

class TouchLog : public CCObject, public CCTouchDelegate {
 public:
  std::vector<CCPoint> began;
  bool ccTouchBegan(CCTouch* t, CCEvent*) override {
    began.push_back(t->getLocationInView());
    return true;
  }
};

class TextLog : public CCIMEDelegate {
 public:
  std::string text;
  bool canAttachWithIME() override { return true; }
  bool canDetachWithIME() override { return true; }
  void insertText(const char* s, int len) override { text.append(s, static_cast<size_t>(len)); }
};

// The checks, run in the child with DISPLAY pointing at the Xvfb.
void checkWindowedView() {
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  ASSERT_TRUE(view->isOpenGLReady());
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  EXPECT_FALSE(view->isHeadless());
  view->setFrameSize(480, 320);
  ASSERT_EQ(view->getFrameSize().width, 480);

  glViewport(0, 0, 480, 320);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  view->swapBuffers();
  for (auto [x, y] : {std::pair{240, 160}, {0, 0}, {479, 0}, {0, 319}, {479, 319}}) {
    testkit::expectPixel(x, y, {255, 0, 0, 255});
  }

  // A mouse press and typed text through the window system's event queue.
  CCPoolManager::purgePoolManager();
  CCTouchDispatcher* dispatcher = new CCTouchDispatcher();
  ASSERT_TRUE(dispatcher->init());
  TouchLog* touches = new TouchLog();
  dispatcher->addTargetedDelegate(touches, 0, true);
  view->setTouchDelegate(dispatcher);
  view->setDesignResolutionSize(240, 160, kResolutionShowAll);  // scale 2
  TextLog field;
  ASSERT_TRUE(field.attachWithIME());
  view->setIMEKeyboardState(true);

  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = view->getWindowID();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 100;
  e.button.y = 60;
  SDL_PushEvent(&e);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  t.text.windowID = view->getWindowID();
  SDL_strlcpy(t.text.text, "ok", sizeof(t.text.text));
  SDL_PushEvent(&t);
  CCApplication::sharedApplication()->pumpEvents();

  ASSERT_EQ(touches->began.size(), 1u);
  EXPECT_FLOAT_EQ(touches->began[0].x, 50);
  EXPECT_FLOAT_EQ(touches->began[0].y, 30);
  EXPECT_EQ(field.text, "ok");

  int id = 0;
  float x = 0, y = 0;
  view->handleTouchesCancel(1, &id, &x, &y);
  view->setIMEKeyboardState(false);
  field.detachWithIME();
  view->setTouchDelegate(nullptr);
  dispatcher->removeAllDelegates();
  dispatcher->release();
  touches->release();
  CCPoolManager::purgePoolManager();
  view->end();
}

}  // namespace

TEST(GLViewUnderXvfb, WindowClearsReadsBackAndTakesInput) {
  if (std::getenv(kChildFlag) != nullptr) {
    checkWindowedView();
    return;
  }

  testkit::runTestUnderXvfb(kChildFlag, kTestName, "the windowed view is untested");
}
