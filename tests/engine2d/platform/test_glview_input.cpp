// Window-system input (synthetic SDL events) reaching the engine's touch,
// text-input and keypad dispatchers.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "testkit/GLTestEnv.h"
#include "text_input_node/CCIMEDelegate.h"
#include "text_input_node/CCIMEDispatcher.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace engine2d;

namespace {

// A targeted receiver that claims every touch.
class TouchLog : public CCObject, public CCTouchDelegate {
 public:
  std::vector<std::string> events;
  // Returning true claims the touch, so its later moved, ended or cancelled phases are delivered
  // to this log.
  bool ccTouchBegan(CCTouch* t, CCEvent*) override {
    events.push_back(describe("began", t));
    return true;
  }
  void ccTouchMoved(CCTouch* t, CCEvent*) override { events.push_back(describe("moved", t)); }
  void ccTouchEnded(CCTouch* t, CCEvent*) override { events.push_back(describe("ended", t)); }
  void ccTouchCancelled(CCTouch* t, CCEvent*) override {
    events.push_back(describe("cancelled", t));
  }

 private:
  static std::string describe(const char* phase, CCTouch* t) {
    const CCPoint p = t->getLocationInView();
    // Each entry reads "phase id x,y", with the view coordinates cut to whole numbers.
    return std::string(phase) + " " + std::to_string(t->getID()) + " " +
           std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
  }
};

class TextLog : public CCIMEDelegate {
 public:
  std::vector<std::string> inserted;
  int deletes = 0;
  bool canAttachWithIME() override { return true; }
  bool canDetachWithIME() override { return true; }
  // Stores the len bytes as given, so text that is not null-terminated or is multi-byte is kept
  // exactly.
  void insertText(const char* text, int len) override { inserted.emplace_back(text, len); }
  void deleteBackward() override { ++deletes; }
};

// Records the keyboard notices with their geometry.
class KeyboardLog : public CCIMEDelegate {
 public:
  std::vector<std::string> notices;
  bool canAttachWithIME() override { return true; }
  bool canDetachWithIME() override { return true; }
  void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) override { note("will-show", info); }
  void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) override { note("did-show", info); }
  void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) override { note("will-hide", info); }
  void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) override { note("did-hide", info); }

 private:
  void note(const char* what, const CCIMEKeyboardNotificationInfo& info) {
    // A notice counts as "empty" only when both the begin and end rectangles are zero, and as "0"
    // only when the duration is exactly zero.
    const bool empty = info.begin.equals(CCRectZero) && info.end.equals(CCRectZero);
    notices.push_back(std::string(what) + (empty ? " empty" : " sized") +
                      (info.duration == 0.0f ? " 0" : " timed"));
  }
};

class BackKeyLog : public CCObject, public CCKeypadDelegate {
 public:
  int back = 0;
  int menu = 0;
  void keyBackClicked() override { ++back; }
  void keyMenuClicked() override { ++menu; }
};

}  // namespace

class GLViewInput : public ::testing::Test {
 protected:
  void SetUp() override {
    CCPoolManager::purgePoolManager();
    view_ = testkit::ensureGLView(480, 320);
    ASSERT_TRUE(view_->isOpenGLReady());
    // Exact fit at the frame size gives a scale of 1, so touch positions equal window pixels
    // unless a test changes the design size.
    view_->setDesignResolutionSize(480, 320, kResolutionExactFit);
    dispatcher_ = new CCTouchDispatcher();
    ASSERT_TRUE(dispatcher_->init());
    log_ = new TouchLog();
    // The log is added at priority 0 with swallowing on; the dispatcher is then given to the view,
    // which feeds it.
    dispatcher_->addTargetedDelegate(log_, 0, true);
    view_->setTouchDelegate(dispatcher_);
    // Drops events still queued from earlier tests, so that each test sees only the events it
    // pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // Closes the keyboard and detaches the dispatcher from the view before the dispatcher and log
    // are released.
    view_->setIMEKeyboardState(false);
    view_->setTouchDelegate(nullptr);
    dispatcher_->removeAllDelegates();
    dispatcher_->release();
    log_->release();
    CCPoolManager::purgePoolManager();
  }

  // SDL_PushEvent returns 1 when the event was queued; any other result fails the test and prints
  // SDL's error.
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = view_->getWindowID();
    e.button.which = 0;
    e.button.button = button;
    // SDL_PRESSED on button down and SDL_RELEASED on button up, so each event is consistent with
    // its type.
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  void mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = view_->getWindowID();
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }
  // x and y are fractions of the window, so 0.5 on the 480-wide view comes out as 240.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = view_->getWindowID();
    push(e);
  }
  void text(const char* s) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = view_->getWindowID();
    // SDL_strlcpy cuts the text to the event's fixed buffer and always terminates it.
    SDL_strlcpy(e.text.text, s, sizeof(e.text.text));
    push(e);
  }
  void key(SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = view_->getWindowID();
    e.key.state = SDL_PRESSED;
    // A nonzero repeat marks the key press as an auto-repeat of a held key.
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    push(e);
  }
  // Pushed events only reach the engine here, so each test sees all of its events in one batch, in
  // the order they were pushed.
  void pump() { CCApplication::sharedApplication()->pumpEvents(); }

  CCEGLView* view_ = nullptr;
  CCTouchDispatcher* dispatcher_ = nullptr;
  TouchLog* log_ = nullptr;
};

TEST_F(GLViewInput, LeftMouseButtonIsTouchZero) {
  mouseMotion(5, 5);                                         // no button held: nothing
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1);  // not the left button
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50);
  mouseMotion(110, 60);
  mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 70);
  mouseMotion(130, 80);  // released: nothing
  pump();
  // Only the left button held down produces touches, and always with ID 0.
  EXPECT_EQ(log_->events,
            (std::vector<std::string>{"began 0 100,50", "moved 0 110,60", "ended 0 120,70"}));
}

TEST_F(GLViewInput, MouseCoordinatesFollowTheDesignResolution) {
  // A 960 x 640 design on a 480 x 320 frame with exact fit maps window (100, 50) to (200, 100).
  view_->setDesignResolutionSize(960, 640, kResolutionExactFit);  // scale 0.5
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50);
  mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 50);
  pump();
  ASSERT_EQ(log_->events.size(), 2u);
  EXPECT_EQ(log_->events[0], "began 0 200,100");
}

TEST_F(GLViewInput, FingersBecomeFurtherTouches) {
  finger(SDL_FINGERDOWN, 11, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 12, 0.25f, 0.5f);
  finger(SDL_FINGERMOTION, 12, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 11, 0.5f, 0.25f);
  finger(SDL_FINGERUP, 12, 0.5f, 0.5f);
  finger(SDL_FINGERMOTION, 12, 0.1f, 0.1f);  // lifted: nothing
  pump();
  // Finger 11 takes the free slot 0, at 0.5 x 480 = 240 and 0.25 x 320 = 80; finger 12 gets slot 1
  // because slot 0 is held, at 0.25 x 480 = 120 and 0.5 x 320 = 160.
  EXPECT_EQ(log_->events,
            (std::vector<std::string>{"began 0 240,80", "began 1 120,160", "moved 1 240,160",
                                      "ended 0 240,80", "ended 1 240,160"}));
}

TEST_F(GLViewInput, MouseAndFingerTogetherTakeTwoSlots) {
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
  finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);
  finger(SDL_FINGERUP, 11, 0.5f, 0.5f);
  mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
  pump();
  // The held mouse keeps slot 0, so the finger gets slot 1.
  EXPECT_EQ(log_->events, (std::vector<std::string>{"began 0 10,10", "began 1 240,160",
                                                    "ended 1 240,160", "ended 0 10,10"}));
}

TEST_F(GLViewInput, TouchesDownWhenTheWindowGoesAreCancelledAndTheirSlotsFreed) {
  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
  mouseMotion(35, 45);
  finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f);
  pump();
  ASSERT_EQ(log_->events.size(), 3u);

  view_->setFrameSize(640, 400);  // a new window of the new size
  // The cancellations arrive during setFrameSize itself, without a pump. Their order is not fixed,
  // so they are sorted before comparing, and the mouse reports its last motion position, 35,45.
  ASSERT_EQ(log_->events.size(), 5u);
  std::vector<std::string> cancelled(log_->events.begin() + 3, log_->events.end());
  std::sort(cancelled.begin(), cancelled.end());
  EXPECT_EQ(cancelled, (std::vector<std::string>{"cancelled 0 35,45", "cancelled 1 240,160"}));

  mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2);
  mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 2);
  pump();
  EXPECT_EQ(log_->events.back(), "ended 0 1,2");  // slot 0 was free again
  // Puts the shared view back to 480 x 320 for the tests that follow.
  view_ = testkit::ensureGLView(480, 320);
}

TEST_F(GLViewInput, TypedTextReachesTheAttachedDelegateOnlyWhileTheKeyboardIsOpen) {
  TextLog field;
  ASSERT_TRUE(field.attachWithIME());

  // Text and Backspace sent while the keyboard is closed both reach nothing, even though a
  // delegate is attached.
  text("closed");  // keyboard not open: dropped
  key(SDLK_BACKSPACE);
  pump();
  EXPECT_TRUE(field.inserted.empty());
  EXPECT_EQ(field.deletes, 0);

  view_->setIMEKeyboardState(true);
  text("h\xC3\xA9");  // UTF-8 passes through unchanged
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE, 1);  // held down: each repeat deletes
  key(SDLK_RETURN);
  pump();
  // Return arrives as the inserted text "\n"; Backspace, repeats included, only counts as
  // deletions.
  EXPECT_EQ(field.inserted, (std::vector<std::string>{"h\xC3\xA9", "\n"}));
  EXPECT_EQ(field.deletes, 2);
  field.detachWithIME();
}

TEST_F(GLViewInput, OpeningAndClosingTheKeyboardSendsTheNoticesToEveryDelegate) {
  KeyboardLog attached;
  KeyboardLog bystander;  // not attached: the notices reach every delegate
  ASSERT_TRUE(attached.attachWithIME());

  view_->setIMEKeyboardState(true);
  // Opening an already open keyboard sends no second pair of notices, and closing it twice below
  // behaves the same way.
  view_->setIMEKeyboardState(true);  // already open: no second pair
  const std::vector<std::string> shown = {"will-show empty 0", "did-show empty 0"};
  EXPECT_EQ(attached.notices, shown);
  // Both delegates receive zero rectangles and zero duration, which the log records as "empty 0".
  EXPECT_EQ(bystander.notices, shown);

  view_->setIMEKeyboardState(false);
  view_->setIMEKeyboardState(false);
  const std::vector<std::string> all = {"will-show empty 0", "did-show empty 0",
                                        "will-hide empty 0", "did-hide empty 0"};
  EXPECT_EQ(attached.notices, all);
  EXPECT_EQ(bystander.notices, all);
  attached.detachWithIME();
}

TEST_F(GLViewInput, EscapeIsTheBackKeyOfTheKeypadDispatcher) {
  BackKeyLog* keys = new BackKeyLog();
  CCKeypadDispatcher* keypad = CCDirector::sharedDirector()->getKeypadDispatcher();
  ASSERT_NE(keypad, nullptr);
  keypad->addDelegate(keys);
  key(SDLK_ESCAPE);
  // Only the first Escape counts as Back; auto-repeats and other keys such as 'a' reach neither
  // Back nor Menu.
  key(SDLK_ESCAPE, 1);  // auto-repeat of a held key is not a second press
  key(SDLK_a);
  pump();
  EXPECT_EQ(keys->back, 1);
  EXPECT_EQ(keys->menu, 0);
  keypad->removeDelegate(keys);
  keys->release();
}
