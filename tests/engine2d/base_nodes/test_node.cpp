// The node tree: children and draw order, lifecycle, scheduling glue,
// transforms and coordinate conversions, colour cascade, components and the
// scene root.

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "script_support/CCScriptSupport.h"
#include "support/component/CCComponent.h"
#include "testkit/FramePump.h"
#include "testkit/NullScriptEngine.h"
#include "testkit/RecordingNode.h"

using namespace engine2d;
using testkit::eventsOf;
using testkit::RecordingNode;
using testkit::RecordingScene;
using Log = std::vector<std::string>;

namespace {

// A fresh director per test; its purge at the end releases what it holds.
class NodeTest : public ::testing::Test {
 protected:
  // Creating the shared director here means every test starts with one, before any node or scene
  // is made.
  void SetUp() override { CCDirector::sharedDirector(); }
  void TearDown() override {
    // end() is only carried out when a frame runs, so the step below lets the director finish
    // ending inside this test rather than leaving it for the next one.
    CCDirector::sharedDirector()->end();
    pump.step();
  }

  // Each node made here appends "name.event" entries to the shared log. It comes from create, so
  // the frame's pool drain frees it unless a parent or the test holds a reference.
  RecordingNode* node(const std::string& name) { return RecordingNode::create(&log, name); }
  // Runs `s` as the director's scene and clears the log of its entry.
  void run(CCScene* s) {
    CCDirector::sharedDirector()->runWithScene(s);
    // The step lets the director take the scene over and enter it. Clearing afterwards leaves only
    // the events of later frames for the checks.
    pump.step();
    log.clear();
  }
  // Keeps only the draw entries, in the order they happened, so the visit order of a frame can be
  // compared as one list.
  Log draws() { return eventsOf(log, "draw"); }

  // Drives whole frames. step() runs one, step(n) runs n, and step(n, dt) gives each frame dt
  // seconds, as used in the scheduling tests.
  testkit::FramePump pump;
  Log log;
};

// Access to the dirty flags for the caching tests.
class PeekNode : public CCNode {
 public:
  // Follows the create pattern: new, init, then autorelease, so the pool owns the node until
  // something retains it.
  static PeekNode* create() {
    PeekNode* n = new PeekNode();
    n->init();
    n->autorelease();
    return n;
  }
  // These expose the protected flags, letting the caching test check when a transform is
  // recomputed without reading the matrices.
  bool transformDirty() const { return m_bTransformDirty; }
  bool inverseDirty() const { return m_bInverseDirty; }
  bool reorderDirty() const { return m_bReorderChildDirty; }
};

// --- children and draw order ---

struct DrawOrderCase {
  const char* name;
  std::vector<int> zOrders;  // children c0, c1, ... added in this order
  std::vector<int> reorder;  // after the first frame: reorderChild(c[i], z) for pairs (i, z)
  Log expected;              // the draws of the second frame
};

// Lets gtest print the case by its name instead of dumping the struct's bytes in failure messages.
void PrintTo(const DrawOrderCase& c, std::ostream* os) { *os << c.name; }

class DrawOrder : public NodeTest, public ::testing::WithParamInterface<DrawOrderCase> {};

TEST_P(DrawOrder, ChildrenDrawByZThenArrival) {
  const DrawOrderCase& tc = GetParam();
  RecordingScene* s = RecordingScene::create(&log, "S");
  RecordingNode* parent = node("P");
  s->addChild(parent);
  std::vector<RecordingNode*> c;
  for (size_t i = 0; i < tc.zOrders.size(); ++i) {
    c.push_back(node("c" + std::to_string(i)));
    parent->addChild(c.back(), tc.zOrders[i]);
  }
  run(s);
  // The reorder list is read in pairs (child index, new z). The i + 1 bound drops a trailing odd
  // entry instead of reading past the end.
  for (size_t i = 0; i + 1 < tc.reorder.size(); i += 2) {
    parent->reorderChild(c[tc.reorder[i]], tc.reorder[i + 1]);
  }
  // The second frame is the one compared, so the reorders made after the first frame are the only
  // change it sees.
  pump.step();
  EXPECT_EQ(tc.expected, draws());
}

// Children with negative z draw before the parent, the rest after it, sorted by z and then by
// arrival. In SortedByZ, for example, z -5 (c3), -2 (c1), the parent, 0 (c2), 1 (c4) and 3 (c0)
// give the expected list. In TwoReordersKeepTheirOrder, c1 moves to z 0 first and c0 second, so
// both land after c2 and c3 in that order.
INSTANTIATE_TEST_SUITE_P(
    Node, DrawOrder,
    ::testing::Values(
        DrawOrderCase{"EqualZInArrivalOrder",
                      {0, 0, 0},
                      {},
                      {"S.draw", "P.draw", "c0.draw", "c1.draw", "c2.draw"}},
        DrawOrderCase{
            "NegativeBelowPositiveAbove", {1, -1}, {}, {"S.draw", "c1.draw", "P.draw", "c0.draw"}},
        DrawOrderCase{"SortedByZ",
                      {3, -2, 0, -5, 1},
                      {},
                      {"S.draw", "c3.draw", "c1.draw", "P.draw", "c2.draw", "c4.draw", "c0.draw"}},
        // Reordering to the same z moves the child after its equal siblings.
        DrawOrderCase{"ReorderToSameZGoesLast",
                      {0, 0, 0},
                      {0, 0},
                      {"S.draw", "P.draw", "c1.draw", "c2.draw", "c0.draw"}},
        DrawOrderCase{"ReorderBelowTheParent",
                      {0, 0, 0},
                      {2, -1},
                      {"S.draw", "c2.draw", "P.draw", "c0.draw", "c1.draw"}},
        DrawOrderCase{"TwoReordersKeepTheirOrder",
                      {0, 0, 0, 0},
                      {1, 0, 0, 0},
                      {"S.draw", "P.draw", "c2.draw", "c3.draw", "c1.draw", "c0.draw"}}),
    [](const ::testing::TestParamInfo<DrawOrderCase>& info) { return info.param.name; });

TEST_F(NodeTest, SetZOrderReordersThroughTheParent) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  RecordingNode* a = node("a");
  RecordingNode* b = node("b");
  s->addChild(a);
  s->addChild(b);
  run(s);
  // setZOrder goes through the parent's reorderChild, so a, now at z 2, draws after b on the next
  // frame.
  a->setZOrder(2);
  EXPECT_EQ(2, a->getZOrder());
  pump.step();
  EXPECT_EQ((Log{"S.draw", "b.draw", "a.draw"}), draws());
  // The setter alone stores the value without re-sorting.
  log.clear();
  // b now holds z 5 against a's 2, yet it still draws first.
  b->_setZOrder(5);
  pump.step();
  EXPECT_EQ((Log{"S.draw", "b.draw", "a.draw"}), draws());
}

TEST_F(NodeTest, InvisibleSubtreeIsNotDrawnButStaysRunning) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  RecordingNode* hidden = node("hidden");
  RecordingNode* inner = node("inner");
  RecordingNode* shown = node("shown");
  hidden->addChild(inner);
  s->addChild(hidden);
  s->addChild(shown);
  // Scheduled before the scene runs, the update starts when the node enters.
  inner->scheduleUpdate();
  run(s);
  hidden->setVisible(false);
  pump.step();
  EXPECT_EQ((Log{"S.draw", "shown.draw"}), draws());
  EXPECT_TRUE(inner->isRunning());
  // One update in the single frame shows that hiding the parent stops only drawing, not the node's
  // scheduled update.
  EXPECT_EQ(1u, eventsOf(log, "update").size());
  hidden->setVisible(true);
  log.clear();
  pump.step();
  EXPECT_EQ((Log{"S.draw", "hidden.draw", "inner.draw", "shown.draw"}), draws());
}

TEST_F(NodeTest, ChildAppendedDuringTheVisitIsDrawnInTheSamePass) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  RecordingNode* a = node("a");
  s->addChild(a);
  run(s);
  RecordingNode* late = node("late");
  // The draw hook of a adds late to S while S is still visiting its children. The getParent guard
  // keeps later frames from adding it again, which would trip the assertion shown in
  // AChildWithAParentIsNotAddedTwice.
  a->on["draw"] = [&] {
    if (!late->getParent()) s->addChild(late);
  };
  pump.step();
  // late draws in the same pass, right after a, because the visit reaches children appended during
  // it.
  EXPECT_EQ((Log{"S.draw", "a.draw", "late.draw"}), draws());
}

TEST_F(NodeTest, ChildrenLookupAndTags) {
  CCNode* p = CCNode::create();
  // A new node has no children array until its first add. After removeAllChildren the array stays,
  // only emptied.
  EXPECT_EQ(nullptr, p->getChildren());
  EXPECT_EQ(0u, p->getChildrenCount());
  EXPECT_EQ(kCCNodeTagInvalid, p->getTag());

  CCNode* a = CCNode::create();
  CCNode* b = CCNode::create();
  CCNode* c = CCNode::create();
  a->setTag(7);
  a->setZOrder(3);
  p->addChild(a);        // keeps its own z and tag
  p->addChild(b, -2);    // keeps its tag (-1)
  p->addChild(c, 1, 7);  // tag given: stored directly
  EXPECT_EQ(3, a->getZOrder());
  EXPECT_EQ(7, a->getTag());
  EXPECT_EQ(-2, b->getZOrder());
  EXPECT_EQ(kCCNodeTagInvalid, b->getTag());
  EXPECT_EQ(7, c->getTag());
  EXPECT_EQ(3u, p->getChildrenCount());
  EXPECT_EQ(p, a->getParent());
  // The first in the array's current order.
  EXPECT_EQ(a, p->getChildByTag(7));
  EXPECT_EQ(nullptr, p->getChildByTag(99));
  // Order of arrival grows with every add.
  EXPECT_LT(a->getOrderOfArrival(), b->getOrderOfArrival());
  EXPECT_LT(b->getOrderOfArrival(), c->getOrderOfArrival());

  // Only the first child with tag 7 goes. c, which shares the tag, stays and is found by the next
  // lookup.
  p->removeChildByTag(7);
  EXPECT_EQ(nullptr, a->getParent());
  EXPECT_EQ(c, p->getChildByTag(7));
  p->removeChildByTag(99);  // nothing
  EXPECT_EQ(2u, p->getChildrenCount());
  p->removeFromParent();  // a root: nothing
  p->removeChild(a);      // not a child: nothing
  EXPECT_EQ(2u, p->getChildrenCount());

  p->removeAllChildren();
  EXPECT_EQ(0u, p->getChildrenCount());
  EXPECT_NE(nullptr, p->getChildren());  // the emptied array stays
}

TEST_F(NodeTest, AChildWithAParentIsNotAddedTwice) {
  // The failed checks print "Assert failed" on stderr and return instead of aborting, so the
  // output is captured and searched.
  testing::internal::CaptureStderr();
  CCNode* p1 = CCNode::create();
  CCNode* p2 = CCNode::create();
  CCNode* child = CCNode::create();
  p1->addChild(child);
  // Refused because child already has p1 as its parent. The null add on the next line is refused
  // the same way.
  p2->addChild(child);
  p2->addChild(nullptr);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("Assert failed"));
  EXPECT_EQ(p1, child->getParent());
  EXPECT_EQ(0u, p2->getChildrenCount());
  // Removing it from its real parent leaves no stale entry anywhere.
  child->removeFromParent();
  EXPECT_EQ(0u, p1->getChildrenCount());
}

TEST_F(NodeTest, DestroyingAParentOrphansTheChildrenWithoutLifecycleCalls) {
  RecordingNode* p = node("p");
  RecordingNode* child = node("child");
  // Both retains keep the nodes alive past the pool drain, so the release of p below is its last
  // reference.
  p->retain();
  child->retain();
  p->addChild(child);
  pump.step();  // drain the pool: p and child now live on our references
  log.clear();
  // p is destroyed at once, and only "p.destroyed" is logged: no onExit or cleanup reaches the
  // child. The child's parent pointer is cleared, and the child survives on the test's own
  // reference until the last line.
  p->release();
  EXPECT_EQ((Log{"p.destroyed"}), log);
  EXPECT_EQ(nullptr, child->getParent());
  child->release();
}

// --- lifecycle ---

TEST_F(NodeTest, ChildrenEnterBeforeTheirParentAndExitAfterIt) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  RecordingNode* a = node("a");
  RecordingNode* a1 = node("a1");
  RecordingNode* b = node("b");
  a->addChild(a1);
  s->addChild(a);
  s->addChild(b);
  // It starts true so that the check fails if the hook never runs.
  bool parentRunningWhenChildEntered = true;
  a1->on["onEnter"] = [&] { parentRunningWhenChildEntered = a->isRunning(); };
  CCDirector::sharedDirector()->runWithScene(s);
  pump.step();
  EXPECT_FALSE(parentRunningWhenChildEntered);
  // onEnter reaches the children before the node itself: a1 before a, and S last.
  // onEnterTransitionDidFinish goes the other way, the node first, then its children depth first.
  EXPECT_EQ((Log{"a1.onEnter", "a.onEnter", "b.onEnter", "S.onEnter"}), eventsOf(log, "onEnter"));
  EXPECT_EQ((Log{"S.onEnterTransitionDidFinish", "a.onEnterTransitionDidFinish",
                 "a1.onEnterTransitionDidFinish", "b.onEnterTransitionDidFinish"}),
            eventsOf(log, "onEnterTransitionDidFinish"));
  EXPECT_TRUE(s->isRunning() && a->isRunning() && a1->isRunning() && b->isRunning());

  log.clear();
  // The replacement takes effect on the next step. onExit and cleanup then go from the scene down,
  // parent before child.
  CCDirector::sharedDirector()->replaceScene(CCScene::create());
  pump.step();
  EXPECT_EQ((Log{"S.onExit", "a.onExit", "a1.onExit", "b.onExit"}), eventsOf(log, "onExit"));
  EXPECT_EQ((Log{"S.cleanup", "a.cleanup", "a1.cleanup", "b.cleanup"}), eventsOf(log, "cleanup"));
}

TEST_F(NodeTest, AddingToARunningParentEntersTheChildAtOnce) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  run(s);
  RecordingNode* child = node("child");
  RecordingNode* grandchild = node("grandchild");
  child->addChild(grandchild);
  s->addChild(child);
  // The child enters at once, inside addChild, with the same orders as runWithScene: grandchild
  // before child for onEnter, child before grandchild for the transition-finish call.
  EXPECT_EQ((Log{"grandchild.onEnter", "child.onEnter", "child.onEnterTransitionDidFinish",
                 "grandchild.onEnterTransitionDidFinish"}),
            log);
  EXPECT_TRUE(child->isRunning());

  // Not running: no lifecycle call at all.
  log.clear();
  RecordingNode* loose = node("loose");
  loose->addChild(node("x"));
  EXPECT_TRUE(log.empty());
}

TEST_F(NodeTest, RemovingFromARunningParentExitsAndCleansUp) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  RecordingNode* child = node("child");
  // The retain keeps child alive once the scene lets go of it, so it can be re-added to idle
  // below.
  child->retain();
  s->addChild(child);
  run(s);
  // Removal from a running parent starts the exit transition, exits, and then cleans up because
  // true was passed.
  s->removeChild(child, true);
  EXPECT_EQ((Log{"child.onExitTransitionDidStart", "child.onExit", "child.cleanup"}), log);
  EXPECT_FALSE(child->isRunning());
  EXPECT_EQ(nullptr, child->getParent());

  // From a parent that does not run: only the cleanup.
  log.clear();
  CCNode* idle = CCNode::create();
  idle->addChild(child);
  idle->removeChild(child, true);
  EXPECT_EQ((Log{"child.cleanup"}), log);
  log.clear();
  idle->addChild(child);
  idle->removeChild(child, false);
  EXPECT_TRUE(log.empty());
  child->release();
}

TEST_F(NodeTest, RemoveWithoutCleanupKeepsTheTimersPausedForTheNextParent) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  RecordingNode* mover = node("mover");
  mover->retain();
  s->addChild(mover);
  run(s);
  // With no interval given, the tick fires once per frame. The first frame only starts the timer,
  // so two frames give one tick.
  mover->schedule(schedule_selector(RecordingNode::tick));
  mover->scheduleUpdate();
  pump.step(2);
  EXPECT_EQ(1u, eventsOf(log, "tick").size());

  // Removal without cleanup exits the node, which pauses its timers but keeps them scheduled.
  s->removeChild(mover, false);
  log.clear();
  pump.step(3);
  EXPECT_TRUE(eventsOf(log, "tick").empty());
  EXPECT_TRUE(eventsOf(log, "update").empty());

  // Re-added to a running parent, the node continues.
  RecordingNode* other = node("other");
  s->addChild(other);
  // Adding the node under other, which is running, enters it again and resumes both the update and
  // the tick within the next frame.
  other->addChild(mover);
  log.clear();
  pump.step();
  EXPECT_EQ((Log{"mover.update"}), eventsOf(log, "update"));
  EXPECT_EQ((Log{"mover.tick"}), eventsOf(log, "tick"));

  // Removed with cleanup, the timers are gone for good.
  other->removeChild(mover, true);
  s->addChild(mover);
  log.clear();
  pump.step(3);
  EXPECT_TRUE(eventsOf(log, "tick").empty());
  EXPECT_TRUE(eventsOf(log, "update").empty());
  mover->release();
}

TEST_F(NodeTest, RemoveAllChildrenDetachesEachChild) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  RecordingNode* a = node("a");
  RecordingNode* b = node("b");
  s->addChild(a);
  s->addChild(b);
  run(s);
  // Each child exits in order without cleanup. Nothing else holds them, so both are destroyed
  // inside the call, b before a.
  s->removeAllChildrenWithCleanup(false);
  EXPECT_EQ((Log{"a.onExitTransitionDidStart", "a.onExit", "b.onExitTransitionDidStart", "b.onExit",
                 "b.destroyed", "a.destroyed"}),
            log);
  EXPECT_EQ(0u, s->getChildrenCount());
}

// --- scheduling glue ---

TEST_F(NodeTest, TimersOfANodeThatIsNotRunningStartWithOnEnter) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  RecordingNode* n = node("n");
  // Every 0.5 s. Then a once-timer after 1 s, and the per-frame update at priority -3.
  n->schedule(schedule_selector(RecordingNode::tick), 0.5f);
  n->scheduleOnce(schedule_selector(RecordingNode::tock), 1.0f);
  n->scheduleUpdateWithPriority(-3);
  s->addChild(n);
  // s is autoreleased, and the frames below drain the pool before the director takes it, so the
  // test holds it until runWithScene.
  s->retain();        // kept over the frames below
  // Five frames pass with nothing logged: timers of a node that is not running never fire.
  pump.step(5, 0.5);  // no scene runs yet: nothing
  EXPECT_TRUE(log.empty());

  CCDirector::sharedDirector()->runWithScene(s);
  s->release();
  pump.step(1, 0.5);  // enters; timers start counting from the next frame
  log.clear();
  pump.step(3, 0.5);
  Log calls;
  // Only the non-draw entries are kept, leaving the callbacks in firing order.
  for (const std::string& e : log) {
    if (e.find(".draw") == std::string::npos) calls.push_back(e);
  }
  // Frame 1 starts the timers; the tick comes every 0.5 s, the tock once
  // after 1 s.
  EXPECT_EQ((Log{"n.update", "n.update", "n.tick", "n.update", "n.tick", "n.tock"}), calls);
  // The 1.0 matches the tock's wait of two 0.5 s frames rather than one frame's 0.5.
  EXPECT_FLOAT_EQ(1.0f, n->lastDt);

  // unschedule and unscheduleUpdate stop them; a null selector is ignored.
  n->unschedule(schedule_selector(RecordingNode::tick));
  n->unschedule(nullptr);
  n->unscheduleUpdate();
  log.clear();
  pump.step(3, 0.5);
  EXPECT_TRUE(eventsOf(log, "tick").empty());
  EXPECT_TRUE(eventsOf(log, "update").empty());
}

TEST_F(NodeTest, PauseAndResumeSchedulerOfANode) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  run(s);
  s->schedule(schedule_selector(RecordingScene::tick), 0.0f, 1, 0.0f);  // twice in all
  // This frame only starts the timer, so no tick has fired yet when the node pauses.
  pump.step();
  s->pauseSchedulerAndActions();
  log.clear();
  pump.step(3);
  EXPECT_TRUE(eventsOf(log, "tick").empty());
  s->resumeSchedulerAndActions();
  pump.step(4);
  // Both firings come after the resume, so the paused frames cost neither repeat.
  EXPECT_EQ(2u, eventsOf(log, "tick").size());
}

TEST_F(NodeTest, SetSchedulerMovesNothingAndDropsTheOldEntries) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  run(s);
  s->schedule(schedule_selector(RecordingScene::tick));
  s->scheduleUpdate();
  // The test owns this scheduler through new and gives up its reference on the last line.
  CCScheduler* own = new CCScheduler();
  // The tick and update booked on the director's scheduler are dropped, not carried over, as the
  // three silent frames show.
  s->setScheduler(own);
  EXPECT_EQ(own, s->getScheduler());
  log.clear();
  pump.step(3);
  EXPECT_TRUE(eventsOf(log, "tick").empty());
  EXPECT_TRUE(eventsOf(log, "update").empty());
  // The node's scheduling now goes to its own scheduler.
  s->scheduleUpdate();
  // Nothing drives this scheduler but the test, so it is updated by hand.
  own->update(0.1f);
  EXPECT_EQ(1u, eventsOf(log, "update").size());
  // The director's scheduler is set back before the test's reference to own is released.
  s->setScheduler(CCDirector::sharedDirector()->getScheduler());
  own->release();
}

// --- transforms ---

TEST_F(NodeTest, AnchorAndContentSizeKeepTheAnchorInPoints) {
  PeekNode* n = PeekNode::create();
  n->setAnchorPoint(CCPoint(0.5f, 0.5f));
  n->setContentSize(CCSize(100, 40));
  // Anchor in points is the anchor times the size: (0.5 × 100, 0.5 × 40) = (50, 20). After the
  // next setter it is (1 × 100, 0.25 × 40) = (100, 10).
  EXPECT_FLOAT_EQ(50.0f, n->getAnchorPointInPoints().x);
  EXPECT_FLOAT_EQ(20.0f, n->getAnchorPointInPoints().y);
  n->setAnchorPoint(CCPoint(1.0f, 0.25f));
  EXPECT_FLOAT_EQ(100.0f, n->getAnchorPointInPoints().x);
  EXPECT_FLOAT_EQ(10.0f, n->getAnchorPointInPoints().y);

  // Computing the transforms clears the flags; equal values keep them clear.
  n->parentToNodeTransform();
  EXPECT_FALSE(n->transformDirty());
  EXPECT_FALSE(n->inverseDirty());
  // These repeat the current values, which the setters treat as no change.
  n->setAnchorPoint(CCPoint(1.0f, 0.25f));
  n->setContentSize(CCSize(100, 40));
  n->ignoreAnchorPointForPosition(false);
  EXPECT_FALSE(n->transformDirty());
  EXPECT_FALSE(n->inverseDirty());

  // Every placement setter marks both.
  const std::vector<std::function<void()>> setters = {
      [&] { n->setPosition(CCPoint(1, 2)); },
      [&] { n->setPositionX(3); },
      [&] { n->setPositionY(4); },
      [&] { n->setRotation(5); },
      [&] { n->setRotationX(6); },
      [&] { n->setRotationY(7); },
      [&] { n->setScale(2); },
      [&] { n->setScaleX(3); },
      [&] { n->setScaleY(4); },
      [&] { n->setSkewX(5); },
      [&] { n->setSkewY(6); },
      [&] { n->setAnchorPoint(CCPoint(0, 0)); },
      [&] { n->setContentSize(CCSize(1, 1)); },
      [&] { n->ignoreAnchorPointForPosition(true); },
  };
  for (size_t i = 0; i < setters.size(); ++i) {
    // The transforms are recomputed before each setter, so the flags start clear and only that
    // setter can set them.
    n->parentToNodeTransform();
    setters[i]();
    EXPECT_TRUE(n->transformDirty()) << "setter " << i;
    EXPECT_TRUE(n->inverseDirty()) << "setter " << i;
  }
  // Vertex z, visibility and tags don't touch the placement.
  n->parentToNodeTransform();
  n->setVertexZ(3);
  n->setVisible(false);
  n->setTag(4);
  n->setOrderOfArrival(9);
  EXPECT_FALSE(n->transformDirty());
}

TEST_F(NodeTest, RotatedNodeTransformExample) {
  CCNode* n = CCNode::create();
  n->setContentSize(CCSize(20, 10));
  n->setAnchorPoint(CCPoint(0.5f, 0.0f));  // (10, 0) in points
  n->setRotation(90);
  // For 90° clockwise: a = cos 90 = 0, b = -sin 90 = -1, c = sin 90 = 1, d = 0. The translation
  // moves the anchor (10, 0) back to the position (0, 0): tx = -(a·10 + c·0) = 0 and ty = -(b·10 +
  // d·0) = 10.
  const CCAffineTransform t = n->nodeToParentTransform();
  EXPECT_NEAR(0.0f, t.a, 1e-6f);
  EXPECT_NEAR(-1.0f, t.b, 1e-6f);
  EXPECT_NEAR(1.0f, t.c, 1e-6f);
  EXPECT_NEAR(0.0f, t.d, 1e-6f);
  EXPECT_NEAR(0.0f, t.tx, 1e-5f);
  EXPECT_NEAR(10.0f, t.ty, 1e-5f);
  EXPECT_FLOAT_EQ(90.0f, n->getRotation());
  // setRotation sets both axis rotations, so the Y rotation reads 90 as well.
  EXPECT_FLOAT_EQ(90.0f, n->getRotationY());
}

// Independent model of the placement: the anchor offset first, then skew,
// scale and rotation (clockwise degrees, separately for the two axes), then
// the position (plus the anchor when it is ignored for the position).
glm::vec2 placed(const glm::vec2& p, const glm::vec2& pos, const glm::vec2& anchorPts, float rotX,
                 float rotY, float sx, float sy, float skewX, float skewY, bool ignoreAnchor) {
  // Negated because the node's angles turn clockwise, while the sine and cosine below turn
  // counter-clockwise.
  const double rx = -glm::radians(static_cast<double>(rotX));
  const double ry = -glm::radians(static_cast<double>(rotY));
  glm::dvec2 q = glm::dvec2(p) - glm::dvec2(anchorPts);
  // Skew shears each axis by the tangent of its angle: x gains tan(skewX)·y and y gains
  // tan(skewY)·x.
  q = glm::dvec2(q.x + std::tan(glm::radians(static_cast<double>(skewX))) * q.y,
                 std::tan(glm::radians(static_cast<double>(skewY))) * q.x + q.y);
  q = glm::dvec2(q.x * sx, q.y * sy);
  // x axis turned by the Y rotation, y axis by the X rotation.
  glm::dvec2 r(std::cos(ry) * q.x - std::sin(rx) * q.y, std::sin(ry) * q.x + std::cos(rx) * q.y);
  glm::dvec2 out = r + glm::dvec2(pos);
  // With the anchor ignored for the position, the position places the node's origin. So the anchor
  // offset subtracted at the start is added back.
  if (ignoreAnchor) out += glm::dvec2(anchorPts);
  return glm::vec2(out);
}

struct PlacementCase {
  const char* name;
  CCPoint position;
  CCSize size;
  CCPoint anchor;
  float rotX, rotY, scaleX, scaleY, skewX, skewY;
  bool ignoreAnchor;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class Placement : public NodeTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, MatchesTheModelAndRoundTrips) {
  const PlacementCase& c = GetParam();
  CCNode* n = CCNode::create();
  n->setPosition(c.position);
  n->setContentSize(c.size);
  n->setAnchorPoint(c.anchor);
  n->setRotationX(c.rotX);
  n->setRotationY(c.rotY);
  n->setScaleX(c.scaleX);
  n->setScaleY(c.scaleY);
  n->setSkewX(c.skewX);
  n->setSkewY(c.skewY);
  n->ignoreAnchorPointForPosition(c.ignoreAnchor);
  // The anchor in points is computed here from the case data, not read from the node, so the model
  // does not share the node's arithmetic.
  const glm::vec2 anchorPts(c.size.width * c.anchor.x, c.size.height * c.anchor.y);

  const CCAffineTransform t = n->nodeToParentTransform();
  const CCAffineTransform inv = n->parentToNodeTransform();
  // The sample points cover the origin, both unit-like axes and a point with a fractional negative
  // x, so translation, rotation and shear all show.
  for (const glm::vec2 p :
       {glm::vec2(0, 0), glm::vec2(10, 0), glm::vec2(0, 10), glm::vec2(-7, 3.5f)}) {
    const glm::vec2 want = placed(p, glm::vec2(c.position.x, c.position.y), anchorPts, c.rotX,
                                  c.rotY, c.scaleX, c.scaleY, c.skewX, c.skewY, c.ignoreAnchor);
    const CCPoint got = CCPointApplyAffineTransform(CCPoint(p.x, p.y), t);
    EXPECT_NEAR(want.x, got.x, 1e-3f) << "point " << p.x << "," << p.y;
    EXPECT_NEAR(want.y, got.y, 1e-3f) << "point " << p.x << "," << p.y;
    // Mapping back with the inverse must return the start point, which checks
    // parentToNodeTransform against nodeToParentTransform.
    const CCPoint back = CCPointApplyAffineTransform(got, inv);
    EXPECT_NEAR(p.x, back.x, 1e-3f);
    EXPECT_NEAR(p.y, back.y, 1e-3f);
  }
}

// In AnchoredCentre, point (0, 0) minus the anchor (20, 10) plus the position (100, 50) gives (80,
// 40). IgnoredAnchor adds the anchor back, giving (100, 50). Identity uses a zero size, so the
// anchor offset is zero.
INSTANTIATE_TEST_SUITE_P(
    Node, Placement,
    ::testing::Values(
        PlacementCase{"Identity", {0, 0}, {0, 0}, {0, 0}, 0, 0, 1, 1, 0, 0, false},
        PlacementCase{"Translated", {30, -12}, {10, 10}, {0, 0}, 0, 0, 1, 1, 0, 0, false},
        PlacementCase{"AnchoredCentre", {100, 50}, {40, 20}, {0.5f, 0.5f}, 0, 0, 1, 1, 0, 0, false},
        PlacementCase{"IgnoredAnchor", {100, 50}, {40, 20}, {0.5f, 0.5f}, 0, 0, 1, 1, 0, 0, true},
        PlacementCase{
            "RotatedScaled", {5, 6}, {30, 10}, {0.25f, 0.75f}, 30, 30, 2, 0.5f, 0, 0, false},
        PlacementCase{
            "SeparateRotations", {-4, 9}, {8, 8}, {0.5f, 0.5f}, 20, -35, 1.5f, 1, 0, 0, false},
        PlacementCase{"Skewed", {0, 0}, {0, 0}, {0, 0}, 0, 0, 1, 1, 20, 0, false},
        PlacementCase{"SkewedAnchoredRotated",
                      {12, 34},
                      {16, 24},
                      {0.5f, 0.25f},
                      45,
                      45,
                      1.25f,
                      0.8f,
                      10,
                      -15,
                      false},
        PlacementCase{
            "SkewedIgnoredAnchor", {12, 34}, {16, 24}, {0.5f, 0.5f}, 0, 0, 1, 1, 5, 25, true}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(NodeTest, WorldAndNodeSpaceConversions) {
  CCNode* root = CCNode::create();
  root->setPosition(CCPoint(100, 50));
  root->setScale(2.0f);
  CCNode* child = CCNode::create();
  child->setPosition(CCPoint(10, 5));
  child->setRotation(90);
  child->setContentSize(CCSize(20, 10));
  child->setAnchorPoint(CCPoint(0.5f, 0.5f));
  root->addChild(child);

  // The child's anchor sits at its position in the parent: (10, 5) -> world
  // (120, 60).
  const CCPoint anchorWorld = child->convertToWorldSpace(CCPoint(10, 5));
  EXPECT_NEAR(120.0f, anchorWorld.x, 1e-4f);
  EXPECT_NEAR(60.0f, anchorWorld.y, 1e-4f);
  // The AR variants measure from the anchor, so (0, 0) here is the same point as (10, 5) above.
  const CCPoint ar = child->convertToWorldSpaceAR(CCPoint(0, 0));
  EXPECT_NEAR(120.0f, ar.x, 1e-4f);
  EXPECT_NEAR(60.0f, ar.y, 1e-4f);
  // One unit along the child's x axis: turned clockwise (down), scaled by 2.
  const CCPoint xAxis = child->convertToWorldSpaceAR(CCPoint(1, 0));
  EXPECT_NEAR(120.0f, xAxis.x, 1e-4f);
  // Turned 90° clockwise, (1, 0) becomes (0, -1). Scaled by 2 that is (0, -2), and added to (120,
  // 60) it gives (120, 58).
  EXPECT_NEAR(58.0f, xAxis.y, 1e-4f);

  for (const CCPoint world : {CCPoint(0, 0), CCPoint(120, 60), CCPoint(-33, 250.5f)}) {
    const CCPoint local = child->convertToNodeSpace(world);
    const CCPoint again = child->convertToWorldSpace(local);
    EXPECT_NEAR(world.x, again.x, 1e-3f);
    EXPECT_NEAR(world.y, again.y, 1e-3f);
    const CCPoint localAR = child->convertToNodeSpaceAR(world);
    // Node-space points measured from the anchor differ by the anchor in points, (0.5 × 20, 0.5 ×
    // 10) = (10, 5).
    EXPECT_NEAR(local.x - 10.0f, localAR.x, 1e-3f);
    EXPECT_NEAR(local.y - 5.0f, localAR.y, 1e-3f);
  }
  // World transform = parent's after the child's.
  const CCAffineTransform w = child->nodeToWorldTransform();
  const CCAffineTransform expected =
      CCAffineTransformConcat(child->nodeToParentTransform(), root->nodeToParentTransform());
  EXPECT_FLOAT_EQ(expected.a, w.a);
  EXPECT_FLOAT_EQ(expected.tx, w.tx);
  EXPECT_FLOAT_EQ(expected.ty, w.ty);
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpace) {
  CCNode* n = CCNode::create();
  n->setContentSize(CCSize(100, 40));
  n->setAnchorPoint(CCPoint(0.5f, 0.5f));
  n->setPosition(CCPoint(200, 100));
  CCRect box = n->boundingBox();
  // The box starts at the position minus the anchor in points: (200 - 50, 100 - 20) = (150, 80).
  EXPECT_NEAR(150.0f, box.origin.x, 1e-4f);
  EXPECT_NEAR(80.0f, box.origin.y, 1e-4f);
  EXPECT_NEAR(100.0f, box.size.width, 1e-4f);
  EXPECT_NEAR(40.0f, box.size.height, 1e-4f);
  n->setRotation(90);
  box = n->boundingBox();
  // After a quarter turn, width and height swap around the same centre (200, 100), so the origin
  // becomes (200 - 20, 100 - 50) = (180, 50).
  EXPECT_NEAR(180.0f, box.origin.x, 1e-3f);
  EXPECT_NEAR(50.0f, box.origin.y, 1e-3f);
  EXPECT_NEAR(40.0f, box.size.width, 1e-3f);
  EXPECT_NEAR(100.0f, box.size.height, 1e-3f);
}

// --- colour and opacity ---

struct CascadeCase {
  const char* name;
  bool parentCascade;
  GLubyte parentOpacity;
  bool childCascade;
  GLubyte childOpacity;
  // The child's displayed opacity, which the parent's displayed opacity may reduce.
  GLubyte expectedChildDisplayed;
};

void PrintTo(const CascadeCase& c, std::ostream* os) { *os << c.name; }

class Cascade : public NodeTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(Cascade, ChildOpacityFollowsACascadingParent) {
  const CascadeCase& c = GetParam();
  CCNodeRGBA* parent = CCNodeRGBA::create();
  CCNodeRGBA* child = CCNodeRGBA::create();
  // The child is added before any opacity is set, so each later setOpacity sees the final parent.
  parent->addChild(child);
  parent->setCascadeOpacityEnabled(c.parentCascade);
  parent->setOpacity(c.parentOpacity);
  child->setCascadeOpacityEnabled(c.childCascade);
  // The child's set is the one that pulls in the parent's displayed opacity, so it must come after
  // the parent's.
  child->setOpacity(c.childOpacity);
  EXPECT_EQ(c.childOpacity, child->getOpacity());
  EXPECT_EQ(c.expectedChildDisplayed, child->getDisplayedOpacity());
}

// Cascading needs the flag on both the parent and the child. The blend is child × parent / 255,
// truncated: 128 × 128 / 255 = 64.25 → 64, 255 × 254 / 255 = 254, 1 × 254 / 255 = 0.996 → 0, and
// 77 × 255 / 255 = 77.
INSTANTIATE_TEST_SUITE_P(
    Node, Cascade,
    ::testing::Values(CascadeCase{"BothCascade", true, 128, true, 128, 64},
                      CascadeCase{"ParentDoesNotCascade", false, 128, true, 128, 128},
                      CascadeCase{"ChildDoesNotCascade", true, 128, false, 128, 128},
                      CascadeCase{"Truncates", true, 254, true, 255, 254},
                      CascadeCase{"TruncatesToZero", true, 254, true, 1, 0},
                      CascadeCase{"OpaqueParent", true, 255, true, 77, 77}),
    [](const ::testing::TestParamInfo<CascadeCase>& info) { return info.param.name; });

TEST_F(NodeTest, OpacityAndColourCascadeDownTheTree) {
  CCNodeRGBA* root = CCNodeRGBA::create();
  CCNodeRGBA* mid = CCNodeRGBA::create();
  CCNode* plain = CCNode::create();  // not a colour node: passed over
  CCNodeRGBA* leaf = CCNodeRGBA::create();
  root->addChild(mid);
  root->addChild(plain);
  mid->addChild(leaf);
  for (CCNodeRGBA* n : {root, mid, leaf}) {
    n->setCascadeOpacityEnabled(true);
    n->setCascadeColorEnabled(true);
  }
  // mid is set first, so root's later set has to reach it and lower its 128 to 64.
  mid->setOpacity(128);
  root->setOpacity(128);  // cascades: mid 64, leaf 64 * 255 / 255
  EXPECT_EQ(128, root->getDisplayedOpacity());
  EXPECT_EQ(64, mid->getDisplayedOpacity());
  EXPECT_EQ(64, leaf->getDisplayedOpacity());
  // Cascading changes only the displayed value; the leaf's own opacity stays at 255.
  EXPECT_EQ(255, leaf->getOpacity());

  leaf->setColor(ccc3(200, 100, 50));
  root->setColor(ccc3(128, 255, 0));
  EXPECT_EQ(128, mid->getDisplayedColor().r);
  EXPECT_EQ(255, mid->getDisplayedColor().g);
  EXPECT_EQ(0, mid->getDisplayedColor().b);
  EXPECT_EQ(100, leaf->getDisplayedColor().r);  // 200 * 128 / 255 = 100.39
  // Green: 100 × 255 / 255 = 100. Blue: 50 × 0 / 255 = 0.
  EXPECT_EQ(100, leaf->getDisplayedColor().g);
  EXPECT_EQ(0, leaf->getDisplayedColor().b);
  EXPECT_EQ(200, leaf->getColor().r);

  // Turning cascading off stores the flag only; the next set decides.
  mid->setCascadeColorEnabled(false);
  EXPECT_EQ(100, leaf->getDisplayedColor().r);
  leaf->setColor(ccc3(200, 100, 50));
  // With mid no longer cascading, the leaf's new colour is not blended with anything from above.
  EXPECT_EQ(200, leaf->getDisplayedColor().r);

  EXPECT_FALSE(leaf->isOpacityModifyRGB());
  leaf->setOpacityModifyRGB(true);
  // The setter leaves the flag false on a plain colour node.
  EXPECT_FALSE(leaf->isOpacityModifyRGB());
}

// --- components ---

class CountingComponent : public CCComponent {
 public:
  // The constructor is private, so create is the only way in: it sets the name the owner looks
  // components up by and hands the component to the pool.
  static CountingComponent* create(const char* name, Log* log) {
    CountingComponent* c = new CountingComponent(log);
    c->init();
    c->setName(name);
    c->autorelease();
    return c;
  }
  void onEnter() override { log_->push_back(std::string(getName()) + ".onEnter"); }
  void onExit() override { log_->push_back(std::string(getName()) + ".onExit"); }
  // Each update logs first and then runs the optional hook, so a hook's effects follow the
  // component's own entry.
  void update(float) override {
    log_->push_back(std::string(getName()) + ".update");
    if (onUpdate) onUpdate();
  }
  std::function<void()> onUpdate;

 private:
  explicit CountingComponent(Log* log) : log_(log) {}
  Log* log_;
};

TEST_F(NodeTest, ComponentsGetTheOwnersUpdate) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  run(s);
  // An empty container: nothing is scheduled for the node.
  pump.step();
  EXPECT_EQ((Log{"S.draw"}), log);
  log.clear();

  CountingComponent* a = CountingComponent::create("a", &log);
  CountingComponent* a2 = CountingComponent::create("a", &log);
  CountingComponent* b = CountingComponent::create("b", &log);
  a->retain();  // looked at after its removal
  EXPECT_TRUE(s->addComponent(a));
  EXPECT_FALSE(s->addComponent(a2));  // the name is taken
  EXPECT_TRUE(s->addComponent(b));
  EXPECT_EQ(s, a->getOwner());
  EXPECT_EQ(nullptr, a2->getOwner());
  // The owner is already running, so each component enters as it is added. The refused a2 gets no
  // onEnter.
  EXPECT_EQ((Log{"a.onEnter", "b.onEnter"}), log);

  // The first component scheduled the owner's update.
  log.clear();
  pump.step();
  // In each frame the owner's update comes first, then the components in the order they were
  // added.
  EXPECT_EQ((Log{"S.update", "a.update", "b.update", "S.draw"}), log);

  EXPECT_TRUE(s->removeComponent("a"));
  // A second removal of the same name, or a null name, reports false.
  EXPECT_FALSE(s->removeComponent("a"));
  EXPECT_FALSE(s->removeComponent(nullptr));
  EXPECT_EQ(nullptr, a->getOwner());
  log.clear();
  pump.step();
  EXPECT_EQ((Log{"S.update", "b.update", "S.draw"}), log);

  // removeAll also unschedules the owner's update, even one it asked for.
  s->scheduleUpdate();
  log.clear();
  s->removeAllComponents();
  // Only b is still held, so only b gets onExit.
  EXPECT_EQ((Log{"b.onExit"}), log);
  log.clear();
  pump.step();
  EXPECT_EQ((Log{"S.draw"}), log);

  // A component added after removeAll schedules the owner's update again.
  EXPECT_TRUE(s->addComponent(a));
  log.clear();
  pump.step();
  EXPECT_EQ((Log{"S.update", "a.update", "S.draw"}), log);
  a->release();
}

TEST_F(NodeTest, AComponentMayRemoveAnotherDuringTheUpdate) {
  RecordingScene* s = RecordingScene::create(&log, "S");
  run(s);
  CountingComponent* a = CountingComponent::create("a", &log);
  CountingComponent* b = CountingComponent::create("b", &log);
  s->addComponent(a);
  s->addComponent(b);
  // While the components update, a removes b.
  a->onUpdate = [&] { s->removeComponent("b"); };
  log.clear();
  pump.step();
  // b exits at once and gets no update in that frame.
  EXPECT_EQ((Log{"S.update", "a.update", "b.onExit", "S.draw"}), log);
}

// --- scene ---

TEST_F(NodeTest, SceneFillsTheWindowFromItsCentre) {
  CCScene* s = CCScene::create();
  ASSERT_NE(nullptr, s);
  // The scene ignores its anchor for the position and keeps it at the centre, and its size is the
  // window size.
  EXPECT_TRUE(s->isIgnoreAnchorPointForPosition());
  EXPECT_FLOAT_EQ(0.5f, s->getAnchorPoint().x);
  EXPECT_FLOAT_EQ(0.5f, s->getAnchorPoint().y);
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  EXPECT_FLOAT_EQ(win.width, s->getContentSize().width);
  EXPECT_FLOAT_EQ(win.height, s->getContentSize().height);
  // Its origin sits at its position.
  s->setContentSize(CCSize(480, 320));
  const CCPoint origin = s->convertToWorldSpace(CCPoint(0, 0));
  EXPECT_FLOAT_EQ(0.0f, origin.x);
  EXPECT_FLOAT_EQ(0.0f, origin.y);
}

// --- script hooks ---

class RecordingScriptEngine : public testkit::NullScriptEngine {
 public:
  explicit RecordingScriptEngine(Log* log) : log_(log) {}
  // Reporting a script type here marks the engine as one the node hooks talk to.
  ccScriptType getScriptType() override { return kScriptTypeLua; }
  // Each dropped handler is logged as "remove <handler>", so the test can see which handlers were
  // released and when.
  void removeScriptHandler(int h) override { log_->push_back("remove " + std::to_string(h)); }
  // Each node event is logged with its action code, which the test compares against
  // kCCNodeOnEnter.
  int executeNodeEvent(CCNode*, int action) override {
    log_->push_back("node event " + std::to_string(action));
    return 0;
  }

 private:
  Log* log_;
};

TEST_F(NodeTest, ScriptHooksDoNothingWithoutAnEngine) {
  // Without an installed engine, the hooks below must run without any engine calls.
  ASSERT_EQ(nullptr, CCScriptEngineManager::sharedManager()->getScriptEngine());
  CCTouchScriptHandlerEntry* e1 = CCTouchScriptHandlerEntry::create(11, true, -3, true);
  CCTouchScriptHandlerEntry* e2 = CCTouchScriptHandlerEntry::create(12, false, 0, false);
  // Each new entry takes the next id.
  EXPECT_EQ(e1->getEntryId() + 1, e2->getEntryId());
  EXPECT_EQ(11, e1->getHandler());
  EXPECT_TRUE(e1->isMultiTouches());
  EXPECT_EQ(-3, e1->getPriority());
  EXPECT_TRUE(e1->getSwallowsTouches());
  EXPECT_FALSE(e2->getSwallowsTouches());
  CCNode* n = CCNode::create();
  n->registerScriptHandler(5);
  EXPECT_EQ(5, n->getScriptHandler());
  n->unregisterScriptHandler();
  EXPECT_EQ(0, n->getScriptHandler());
  pump.step();  // the entries die with the frame; nothing else happens
}

TEST_F(NodeTest, AnInstalledScriptEngineHearsNodeEventsAndDroppedHandlers) {
  Log events;
  // The engine stays installed until removeScriptEngine on the last line.
  CCScriptEngineManager::sharedManager()->setScriptEngine(new RecordingScriptEngine(&events));
  {
    CCScene* s = CCScene::create();  // made with the engine: reports events
    s->registerScriptHandler(7);
    s->registerScriptHandler(8);  // replaces 7
    CCDirector::sharedDirector()->runWithScene(s);
    pump.step();
    CCScriptHandlerEntry* entry = CCScriptHandlerEntry::create(9);
    EXPECT_GT(entry->getEntryId(), 0);
    // The pool drain at this frame destroys the entry, which drops its handler 9.
    pump.step();  // the entry dies: its handler is dropped
  }
  // In order: the replaced handler 7 is dropped at registration, the scene's enter is reported in
  // the first frame, and the entry's handler 9 goes when the entry dies.
  EXPECT_EQ((Log{"remove 7", "node event " + std::to_string(kCCNodeOnEnter), "remove 9"}), events);
  // Ending the director lets go of the scene once the next frame runs, and handler 8 is dropped
  // with it.
  CCDirector::sharedDirector()->end();
  pump.step();
  EXPECT_EQ("remove 8", events.back());
  CCScriptEngineManager::sharedManager()->removeScriptEngine();
}

}  // namespace
