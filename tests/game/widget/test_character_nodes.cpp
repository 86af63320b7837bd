// Character and guide skeleton nodes: visiting characters (the peddler and
// its sale forms and follow-ups, the guide girl, trucks), the bush and the
// interface girl cycling between idle and reminder, and tutorial animations.
#include <gtest/gtest.h>

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "SkeletonTestEnv.h"
#include "Util/NotifyUtil.h"
#include "View/Widget/TKBushNode.h"
#include "View/Widget/TKIntroGirlNode.h"
#include "View/Widget/TKNpcSpinNode.h"
#include "View/Widget/TKTutorialNode.h"

namespace {

using namespace TillKeep;
using widgettest::CallbackTarget;
using widgettest::currentName;
using widgettest::frames;

/// Frames on whatever skeleton the node holds now (a character may replace
/// its skeleton from its own listener).
void nodeFrames(TKSkeletonNode* node, int n, float dt) {
  // The loop re-reads node->skeleton on every pass and stops once it is null, so frames keep going
  // to a skeleton a listener swaps in partway through; frames() is handed one skeleton pointer and
  // keeps advancing that one.
  for (int i = 0; i < n && node->skeleton != nullptr; ++i) node->skeleton->update(dt);
}

class CharacterNodes : public widgettest::SkeletonTest {
 protected:
  // The shared object manager is reset before the base fixture tears down, so the next test does
  // not start from the manager state this test left behind.
  void TearDown() override {
    TKGameObjectManager::shared()->reset();
    widgettest::SkeletonTest::TearDown();
  }
  // The session is fetched from the manager on each call, so it is always the manager's current
  // one.
  TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
};

/// Counts "NPCSTATEOVER" and keeps its object.
class OverLog : public engine2d::CCObject {
 public:
  // The observer is registered at construction and removed in the destructor, so the notifier
  // keeps no pointer to a destroyed log.
  OverLog() {
    NotifyUtil::shared()->addObserver(this, callfuncO_selector(OverLog::onOver), "NPCSTATEOVER",
                                      nullptr);
  }
  ~OverLog() override { NotifyUtil::shared()->removeObserver(this, "NPCSTATEOVER"); }
  // Only the last posted object is kept. The gift-box test expects exactly one post, with the node
  // itself as its object.
  void onOver(engine2d::CCObject* o) {
    ++count;
    object = o;
  }
  int count = 0;
  engine2d::CCObject* object = nullptr;
};

// Each row pairs a state with its plain and sale animation names. Rows where both are equal, such
// as 0, 3, 5, 10, 12, 16 and 17, have no sale variant. The sale pass puts "expressActivity" inside
// a comma-separated openparams.
TEST_F(CharacterNodes, StatesAndSaleForms) {
  const struct {
    int state;
    const char* plain;
    const char* sale;
  } cases[] = {{0, "Cheer", "Cheer"},   {1, "Wait", "Wait_Sale"},     {2, "Walk", "Walk_Sale"},
               {3, "Idle", "Idle"},     {4, "Back", "Back_Sale"},     {5, "Go", "Go"},
               {6, "Rest", "Rest_Sale"}, {7, "Wait_1", "Wait_1_Sale"}, {8, "Up", "Up_Sale"},
               {9, "Down", "Down_Sale"}, {10, "Put_GiftBox", "Put_GiftBox"},
               {12, "Send_GiftBox", "Send_GiftBox"}, {16, "Talk", "Talk"}, {17, "man", "man"}};
  for (bool sale : {false, true}) {
    // This is set before each init, and each name is asserted right after that init, so the form
    // is decided when init picks the animation.
    session()->openparams = sale ? "a,expressActivity,b" : "";
    for (const auto& c : cases) {
      TKNpcSpinNode* peddler = TKNpcSpinNode::create();
      ASSERT_TRUE(peddler->init("Peddler", c.state, true, nullptr));
      EXPECT_STREQ(currentName(peddler->skeleton), sale ? c.sale : c.plain) << c.state;
      // Only the peddler has sale forms.
      TKNpcSpinNode* girl = TKNpcSpinNode::create();
      girl->init("ShowMan", c.state, true, nullptr);
      EXPECT_STREQ(currentName(girl->skeleton), c.plain) << c.state;
    }
  }
  // Cleared so that the failing-name check and any later test run without the sale flag.
  session()->openparams = "";
  // An unknown character name makes init return false.
  EXPECT_FALSE(TKNpcSpinNode::create()->init("Nobody", 1, true, nullptr));
}

TEST_F(CharacterNodes, PeddlerContinuesByItselfAfterUpAndDown) {
  TKNpcSpinNode* peddler = TKNpcSpinNode::create();
  // State 8 ("Up") starts without looping. The node then moves on by itself, from "Up" to "Wait"
  // (state 1, looping), and from "Down" (9) to "Rest" (6).
  ASSERT_TRUE(peddler->init("Peddler", 8, false, nullptr));
  TKSkeletonAnimation* first = peddler->skeleton;
  // 12 frames of 0.1 s give 1.2 s, enough for "Up" to end and for the listener to switch states.
  // nodeFrames is needed because the skeleton is replaced mid-run.
  nodeFrames(peddler, 12, 0.1f);
  EXPECT_EQ(peddler->getState(), 1);
  EXPECT_STREQ(currentName(peddler->skeleton), "Wait");
  EXPECT_TRUE(peddler->skeleton->getCurrent(0)->loop);
  EXPECT_NE(peddler->skeleton, first);  // a new skeleton for every state
  // Still one child after the swap, so the replaced skeleton is no longer attached.
  EXPECT_EQ(peddler->getChildrenCount(), 1u);
  peddler->setState(9, false);
  nodeFrames(peddler, 12, 0.1f);
  EXPECT_EQ(peddler->getState(), 6);
  EXPECT_STREQ(currentName(peddler->skeleton), "Rest");
}

// The peddler plays states 2 and 5 at time scale 0.5 and state 3 at 1.0. A delivery truck is built
// at scale 2.2, while the peddler stays at 1.0.
TEST_F(CharacterNodes, PeddlerWalksAtHalfSpeedAndTrucksAreLarger) {
  TKNpcSpinNode* peddler = TKNpcSpinNode::create();
  peddler->init("Peddler", 2, true, nullptr);
  EXPECT_EQ(peddler->skeleton->timeScale, 0.5f);
  peddler->setState(3, true);
  EXPECT_EQ(peddler->skeleton->timeScale, 1.0f);
  peddler->setState(5, true);
  EXPECT_EQ(peddler->skeleton->timeScale, 0.5f);
  TKNpcSpinNode* truck = TKNpcSpinNode::create();
  truck->init("delivery_truck", 2, true, nullptr);
  EXPECT_FLOAT_EQ(truck->skeleton->getScale(), 2.2f);
  EXPECT_FLOAT_EQ(peddler->skeleton->getScale(), 1.0f);
}

TEST_F(CharacterNodes, GirlAndShowManKeepTheirSkeleton) {
  for (const char* name : {"Girl", "ShowMan"}) {
    TKNpcSpinNode* npc = TKNpcSpinNode::create();
    npc->init(name, 1, true, nullptr);
    TKSkeletonAnimation* first = npc->skeleton;
    npc->setState(2, true);
    EXPECT_EQ(npc->skeleton, first) << name;
  }
  TKNpcSpinNode* girl = TKNpcSpinNode::create();
  EXPECT_EQ(girl->getWidth(), 0);
  girl->init("Girl", 3, true, nullptr);
  TKNpcSpinNode* bare = TKNpcSpinNode::create();
  bare->init("Girl", 99, true, nullptr);
  // Even with state 99 the girl reports a 70 by 120 size. A node that was never initialised
  // reports width 0.
  EXPECT_EQ(bare->getWidth(), 70);
  EXPECT_EQ(bare->getHeight(), 120);
  TKNpcSpinNode* none = TKNpcSpinNode::create();
  none->init("Missing", 1, true, nullptr);
  EXPECT_EQ(none->getWidth(), 0);  // no skeleton: no size rather than a crash
}

// State 14 does not loop, and 25 frames of 0.1 s give 2.5 s. The callback fires once only when
// userGuidePending1 is nonzero, and never when it is 0.
TEST_F(CharacterNodes, GuideGirlReportsOnlyOnceTheUserGuideHasStarted) {
  for (bool started : {false, true}) {
    SCOPED_TRACE(started);
    session()->userGuidePending1 = started ? 1 : 0;
    TKNpcSpinNode* girl = TKNpcSpinNode::create();
    CallbackTarget& done = CallbackTarget::create();
    girl->init("Girl", 14, false, done.func());
    nodeFrames(girl, 25, 0.1f);
    EXPECT_EQ(done.calls, started ? 1 : 0);
  }
  // Restored so that later tests see no pending guide.
  session()->userGuidePending1 = 0;
}

TEST_F(CharacterNodes, GiftBoxPostsStateOverOnce) {
  // Created with new and balanced by the release at the end. The observer is removed when the
  // destructor runs.
  OverLog* log = new OverLog();
  TKNpcSpinNode* npc = TKNpcSpinNode::create();
  npc->init("Peddler", 10, true, nullptr);
  // State 10 ("Put_GiftBox") runs for 3.5 s here, and "NPCSTATEOVER" must be posted exactly once
  // in that time.
  nodeFrames(npc, 35, 0.1f);
  EXPECT_EQ(log->count, 1);
  EXPECT_EQ(log->object, npc);
  log->release();
}

TEST_F(CharacterNodes, BushIdlesFiveSecondsRemindsOnceAndIdlesAgain) {
  TKBushNode* bush = TKBushNode::create();
  EXPECT_EQ(bush->getWidth(), 80);
  // Until a skeleton exists the width is 80. setState stores the skeleton behind getSkeleton(),
  // leaving the base skeleton member null.
  bush->setState("Bush", 2, false);
  EXPECT_EQ(bush->skeleton, nullptr);  // kept in its own member
  ASSERT_NE(bush->getSkeleton(), nullptr);
  EXPECT_GT(bush->getWidth(), 0);
  TKSkeletonAnimation* s = bush->getSkeleton();
  // 49 frames of 0.1 s give 4.9 s, still idle in state 2. Two more frames reach 5.1 s and switch
  // to "Remind" (state 3). One second later it is back to "Idle".
  frames(s, 49, 0.1f);
  EXPECT_EQ(bush->getState(), 2);
  frames(s, 2, 0.1f);
  EXPECT_EQ(bush->getState(), 3);
  EXPECT_STREQ(currentName(s), "Remind");
  frames(s, 10, 0.1f);
  EXPECT_EQ(bush->getState(), 2);
  EXPECT_STREQ(currentName(s), "Idle");
  // A state outside the table replays the previous animation.
  bush->setState("Bush", 7, false);
  EXPECT_STREQ(currentName(s), "Idle");
}

TEST_F(CharacterNodes, IntroGirlCyclesLikeTheBush) {
  TKIntroGirlNode* girl = TKIntroGirlNode::create();
  girl->setState(0, false);
  TKSkeletonAnimation* s = girl->getSkeleton();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->getCurrent(0)->loop);
  // 51 frames give 5.1 s, one tenth past the five-second idle. As with the bush, "Remind" (state
  // 1) then returns to state 0 within one second.
  frames(s, 51, 0.1f);
  EXPECT_EQ(girl->getState(), 1);
  EXPECT_STREQ(currentName(s), "Remind");
  frames(s, 10, 0.1f);
  EXPECT_EQ(girl->getState(), 0);
}

class TutorialNodes : public widgettest::SceneTest {};

TEST_F(TutorialNodes, SchematicReportsAfterHalfASecondOthersAfterTheFirstLoop) {
  TKTutorialNode* schematic = TKTutorialNode::create();
  TKTutorialNode* tutorial = TKTutorialNode::create();
  scene->addChild(schematic);
  scene->addChild(tutorial);
  CallbackTarget& a = CallbackTarget::create();
  CallbackTarget& b = CallbackTarget::create();
  a.retain();  // the frames drain the autorelease pool
  b.retain();
  schematic->setState_Tutorial("Schematic_1", false, a.funcO());
  tutorial->setState_Tutorial("Tutorial_1", false, b.funcO());
  EXPECT_TRUE(schematic->getSkeleton()->getCurrent(0)->loop);
  pump.step(9, 0.05);
  EXPECT_EQ(a.calls, 0);
  pump.step(2, 0.05);
  EXPECT_EQ(a.calls, 1);
  pump.step(26, 0.05);
  EXPECT_EQ(b.calls, 0);
  pump.step(6, 0.05);
  EXPECT_EQ(b.calls, 1);
  pump.step(80, 0.05);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
  // The nodes are removed before the targets are released, so the targets outlive every node
  // holding their callbacks.
  scene->removeAllChildrenWithCleanup(true);
  a.release();
  b.release();
}

}  // namespace
