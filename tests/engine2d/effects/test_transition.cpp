// The fade-down transition: the hand-over calls, touches during it, its
// tile grid and what it draws.

#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "testkit/Pixels.h"
#include "testkit/TouchInput.h"

using namespace engine2d;
using namespace effectstest;
using testkit::RGBA;

namespace {

// Log shared by every LoggingScene, in call order. start() clears it once the out-scene is
// running, so each expectation in the hand-over tests sees only the calls that the transition and
// later replacements cause.
std::vector<std::string> g_calls;

// A scene that logs its name and each lifecycle hook to g_calls, then defers to CCScene. It also
// fills itself with one coloured layer, so pixel checks can tell which scene is on screen.
class LoggingScene : public CCScene {
 public:
  // Returns an autoreleased scene with the colour layer added after init(). A test that inspects a
  // scene after the director drops it has to retain it itself, as the tests below do.
  static LoggingScene* create(const std::string& name, const ccColor4B& colour) {
    LoggingScene* s = new LoggingScene();
    s->m_name = name;
    s->init();
    s->autorelease();
    CCLayerColor* layer = CCLayerColor::create(colour);
    s->addChild(layer);
    return s;
  }
  // The entry is pushed before the base call, so the log records the order in which the hooks are
  // entered.
  void onEnter() override {
    g_calls.push_back(m_name + " enter");
    CCScene::onEnter();
  }
  void onEnterTransitionDidFinish() override {
    g_calls.push_back(m_name + " enterDone");
    CCScene::onEnterTransitionDidFinish();
  }
  void onExitTransitionDidStart() override {
    g_calls.push_back(m_name + " exitStart");
    CCScene::onExitTransitionDidStart();
  }
  void onExit() override {
    g_calls.push_back(m_name + " exit");
    CCScene::onExit();
  }
  void cleanup() override {
    g_calls.push_back(m_name + " cleanup");
    CCScene::cleanup();
  }

 private:
  std::string m_name;
};

using TouchCounter = testkit::TouchCountingLayer;

// Builds on WindowFixture's window, director, view and pump. out, in and transition are plain
// pointers, not retained here: they stay valid only while the director or a test's own retain
// keeps them alive.
class TransitionTest : public WindowFixture {
 protected:
  // Runs `out` (red), then replaces it by a fade-down to `in` (blue).
  void start(float seconds) {
    // The red out-scene is made running first, and one pump step lets it enter. The log is then
    // cleared, so expectations start with the hand-over itself.
    out = LoggingScene::create("out", ccc4(255, 0, 0, 255));
    director->replaceScene(out);
    pump.step();
    g_calls.clear();
    in = LoggingScene::create("in", ccc4(0, 0, 255, 255));
    transition = CCTransitionFadeDown::create(seconds, in);
    // An ASSERT in a void helper returns only from start(), which is why every caller checks
    // HasFatalFailure() straight after.
    ASSERT_NE(transition, nullptr);
    director->replaceScene(transition);
  }

  // 240,160 is the centre of the 480x320 window that these tests open.
  void tapCentre() { testkit::tapAt(view, 240, 160); }

  LoggingScene* out = nullptr;
  LoggingScene* in = nullptr;
  CCTransitionFadeDown* transition = nullptr;
};

using Calls = std::vector<std::string>;

// In each case the column count is 12 times width over height: 12*480/320 = 18, 12*1024/768 = 16,
// 12*320/480 = 8. The hand-over test expects the same 18 by 12 grid on its 480x320 window.
TEST(TransitionGrid, TwelveRowsAndSquareishColumnsForTheWindowShape) {
  struct Case {
    CCSize window;
    float columns;
  } cases[] = {{CCSize(480, 320), 18}, {CCSize(1024, 768), 16}, {CCSize(320, 480), 8}};
  for (const Case& c : cases) {
    const CCSize g = CCTransitionFadeTR::gridSizeForWindow(c.window);
    EXPECT_EQ(g.width, c.columns) << c.window.width << "x" << c.window.height;
    EXPECT_EQ(g.height, 12);
  }
}

TEST_F(TransitionTest, HandOverCallsTouchesAndTheFinalPose) {
  openWindow(480, 320);
  // openWindow can fail fatally inside a helper, so the test body has to return by hand.
  if (HasFatalFailure()) {
    return;
  }
  start(1.0f);
  if (HasFatalFailure()) {
    return;
  }
  // One counter per scene, so a tap shows which scene's layer received it.
  TouchCounter* outTouches = TouchCounter::create();
  TouchCounter* inTouches = TouchCounter::create();
  out->addChild(outTouches);
  // Released at the end of the test; without this retain, out could be freed when the transition
  // finishes, before its grid and actions are checked.
  out->retain();  // looked at after the hand-over drops it
  in->addChild(inTouches);
  // The in-scene is moved and scaled before the fade so the final checks can show that its pose is
  // put back to the origin at scale 1.
  in->setPosition(CCPoint(30, 40));
  in->setScale(2);

  pump.step(2);  // the tile action starts at the first tick after the switch
  EXPECT_EQ(g_calls, (Calls{"out exitStart", "in enter"}));
  ASSERT_NE(out->getGrid(), nullptr);
  EXPECT_EQ(out->getGrid()->getGridSize().width, 18);
  EXPECT_EQ(out->getGrid()->getGridSize().height, 12);

  // 21 steps in all. The next test counts 31 steps as half of a one-second fade, so this point is
  // still inside the fade.
  pump.step(19);
  tapCentre();
  EXPECT_EQ(outTouches->touches + inTouches->touches, 0) << "no touches during the transition";

  // 81 steps in all, well past the end. The log adds out's exit before in's enterDone, and out's
  // cleanup comes last.
  pump.step(60);
  EXPECT_EQ(director->getRunningScene(), in);
  EXPECT_EQ(g_calls,
            (Calls{"out exitStart", "in enter", "out exit", "in enterDone", "out cleanup"}));
  tapCentre();
  EXPECT_EQ(inTouches->touches, 1) << "touches flow again";
  EXPECT_EQ(outTouches->touches, 0);

  EXPECT_TRUE(in->isVisible());
  EXPECT_EQ(in->getPosition().x, 0);
  EXPECT_EQ(in->getPosition().y, 0);
  EXPECT_EQ(in->getScale(), 1);
  EXPECT_EQ(in->getRotation(), 0);
  // The grid object outlives the effect, but it is switched off and no action is left on out.
  EXPECT_EQ(director->getActionManager()->numberOfRunningActionsInTarget(out), 0u);
  EXPECT_FALSE(out->getGrid()->isActive());
  out->release();
}

TEST_F(TransitionTest, MidFrameShowsTheInSceneAtTheTopAndEndsAllBlue) {
  openWindow(480, 320);
  if (HasFatalFailure()) {
    return;
  }
  start(1.0f);
  if (HasFatalFailure()) {
    return;
  }
  // The top 8-pixel strip already shows the blue in-scene, while the bottom row is still red.
  pump.step(31);  // half way
  testkit::expectRegion(0, 312, 480, 8, RGBA{0, 0, 255, 255});
  testkit::expectRegion(0, 0, 480, 1, RGBA{255, 0, 0, 255});

  // 71 steps in all, past the end of the fade.
  pump.step(40);
  EXPECT_EQ(director->getRunningScene(), in);
  testkit::expectRegion(0, 0, 480, 320, RGBA{0, 0, 255, 255});
}

TEST_F(TransitionTest, WithoutARunningSceneTheTransitionFadesAnEmptyScene) {
  // A director with a view but no scene yet.
  view = testkit::ensureGLView(480, 320);
  ASSERT_TRUE(view->isOpenGLReady());
  director = CCDirector::sharedDirector();
  director->setOpenGLView(view);
  CCScene* target = CCScene::create();
  CCTransitionFadeDown* t = CCTransitionFadeDown::create(0.2f, target);
  ASSERT_NE(t, nullptr);
  // The transition makes its own empty out-scene, distinct from the target.
  ASSERT_NE(t->getOutScene(), nullptr);
  EXPECT_NE(t->getOutScene(), target);
  EXPECT_EQ(t->getOutScene()->getChildrenCount(), 0u);
  // runWithScene rather than replaceScene, since no scene is running yet.
  director->runWithScene(t);
  // 30 steps cover the 0.2-second duration with time to spare.
  pump.step(30);
  EXPECT_EQ(director->getRunningScene(), target);
}

TEST_F(TransitionTest, EndingTheDirectorMidTransitionLeavesNothingBehind) {
  openWindow(480, 320);
  if (HasFatalFailure()) {
    return;
  }
  start(1.0f);
  if (HasFatalFailure()) {
    return;
  }
  // 10 steps leave the fade well before its end.
  pump.step(10);
  // TearDown ends the director here; the leak check sees what is left.
}

// Another scene replaces the transition before its end: the in-scene, which
// entered with the transition, leaves with it (its layers stop taking
// touches), and the new scene enters.
TEST_F(TransitionTest, ASceneThatReplacesTheTransitionMidFadeEntersAndTheInSceneLeaves) {
  openWindow(480, 320);
  if (HasFatalFailure()) {
    return;
  }
  start(1.0f);
  if (HasFatalFailure()) {
    return;
  }
  TouchCounter* inTouches = TouchCounter::create();
  in->addChild(inTouches);
  // Replacing the transition drops the in-scene, which is checked afterwards; the release at the
  // end balances this retain.
  in->retain();
  pump.step(10);
  EXPECT_EQ(g_calls, (Calls{"out exitStart", "in enter"}));
  g_calls.clear();

  LoggingScene* other = LoggingScene::create("other", ccc4(0, 255, 0, 255));
  TouchCounter* otherTouches = TouchCounter::create();
  other->addChild(otherTouches);
  // The running scene is the transition itself, so this cuts the transition off.
  director->replaceScene(other);
  pump.step(2);
  EXPECT_EQ(director->getRunningScene(), other);
  // The in-scene gets exitStart and exit but no enterDone or cleanup, and out finishes its exit
  // and cleanup before other enters.
  EXPECT_EQ(g_calls, (Calls{"out exit", "in exitStart", "in exit", "out cleanup", "other enter",
                            "other enterDone"}));
  EXPECT_FALSE(in->isRunning());
  EXPECT_TRUE(other->isRunning());
  tapCentre();
  EXPECT_EQ(otherTouches->touches, 1);
  EXPECT_EQ(inTouches->touches, 0) << "the in-scene's layer left the touch dispatcher";
  pump.step(70);  // the cut transition's actions are gone: nothing switches back
  EXPECT_EQ(director->getRunningScene(), other);
  testkit::expectRegion(0, 0, 480, 320, RGBA{0, 255, 0, 255});
  in->release();
}

TEST_F(TransitionTest, ANullSceneMakesNoTransition) {
  openWindow(480, 320);
  if (HasFatalFailure()) {
    return;
  }
  // Passing no in-scene yields no transition rather than one with nothing to fade to.
  EXPECT_EQ(CCTransitionFadeDown::create(1, nullptr), nullptr);
}

}  // namespace
