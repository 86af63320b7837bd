// Text typed through SDL text input on a real window (Xvfb) reaches the edit
// box, shows in its pixels and fires the delegate.
//
// The test starts its own Xvfb and runs the checks in a child process (this
// test program again, filtered to this test), so the headless driver of the
// other tests is left alone.

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EditBoxTestSupport.h"
#include "testkit/FramePump.h"
#include "testkit/XvfbSession.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace {

constexpr const char* kChildFlag = "FARM_EDITBOX_X11_CHILD";
constexpr const char* kTestName = "EditBoxUnderXvfb.TypedTextShowsAndReachesTheDelegate";

// Takes every event the window system has queued into the view.
void drainEvents(CCEGLView* view) {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    view->handleEvent(e);
  }
}

void pushMouse(CCEGLView* view, Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = view->getWindowID();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

// The checks, run in the child with DISPLAY pointing at the Xvfb.
void checkTyping() {
  CCEGLView* view = CCEGLView::sharedOpenGLView();
  ASSERT_TRUE(view->isOpenGLReady());
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  view->setFrameSize(480, 320);
  CCDirector* director = CCDirector::sharedDirector();
  director->setOpenGLView(view);
  view->setDesignResolutionSize(480, 320, kResolutionExactFit);
  testkit::FramePump pump;

  CCScene* scene = CCScene::create();
  CCEditBox* box = CCEditBox::create(CCSize(200, 40), controltest::solidNineSlice(ccc3(0, 0, 160)));
  ASSERT_NE(box, nullptr);
  box->setPosition(CCPoint(240, 160));  // covers 140..340 x 140..180
  box->setFontName("Helvetica");
  box->setFontSize(24);
  box->setFontColor(ccc3(255, 255, 255));
  editboxtest::RecordingDelegate delegate;
  box->setDelegate(&delegate);
  scene->addChild(box);
  director->runWithScene(scene);
  pump.step();

  // A click on the box opens the keyboard; typed text arrives as text input.
  pushMouse(view, SDL_MOUSEBUTTONDOWN, 240, 160);
  pushMouse(view, SDL_MOUSEBUTTONUP, 240, 160);
  drainEvents(view);
  ASSERT_TRUE(view->isIMEKeyboardOpen());
  ASSERT_TRUE(SDL_IsTextInputActive());
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  t.text.windowID = view->getWindowID();
  SDL_strlcpy(t.text.text, "WWW", sizeof(t.text.text));
  SDL_PushEvent(&t);
  drainEvents(view);
  EXPECT_STREQ(box->getText(), "WWW");
  ASSERT_FALSE(delegate.log.empty());
  EXPECT_EQ(delegate.log.back(), "changed WWW");

  pump.step();
  glClear(GL_COLOR_BUFFER_BIT);
  scene->visit();
  EXPECT_GT(editboxtest::countPixels(140, 140, 200, 40, editboxtest::whitish), 40);
  EXPECT_EQ(editboxtest::countPixels(0, 0, 130, 320, editboxtest::whitish), 0);

  box->setDelegate(nullptr);
  director->end();
  pump.step();
}

}  // namespace

TEST(EditBoxUnderXvfb, TypedTextShowsAndReachesTheDelegate) {
  if (std::getenv(kChildFlag) != nullptr) {
    checkTyping();
    return;
  }

  testkit::runTestUnderXvfb(kChildFlag, kTestName, "typing on a real window is untested");
}
