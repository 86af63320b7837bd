// Interval actions stepped by the director's frames (60 per second unless a
// test needs other frame lengths): the time rule, the containers, and the
// leaf kinds that move, turn, skew, fade, tint and blink a node.

#include <limits>
#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCArray.h"

using namespace engine2d;
using namespace actions_test;
using Names = std::vector<std::string>;

namespace {

// The interval tests use SceneTest unchanged.
class IntervalActionTest : public SceneTest {};

// ---------------------------------------------------------------------------
// The time rule

TEST_F(IntervalActionTest, MoveToStartsAtTimeZeroAndArrivesExactlyInFrame61) {
  // A MoveTo and a one-second probe run side by side, so the probe's times show the time the move
  // is given in each frame.
  CCNode* node = runningNode();
  node->setPosition(CCPoint(20, 40));
  node->runAction(CCMoveTo::create(1.0f, CCPoint(420, 40)));
  Probe* probe = Probe::create(1.0f, &rec, "p");
  node->runAction(probe);

  std::vector<float> xs;
  // xs[f - 1] is the x position after frame f; 62 frames go one past the move's end.
  for (int f = 1; f <= 62; ++f) {
    frames(1);
    xs.push_back(node->getPositionX());
  }
  // Frame 1 is time 0: the node has not moved.
  EXPECT_EQ(20.0f, xs[0]);
  // Frames 2 to 60 move strictly forward and stay short of the target; frame 60 is 59/60 s in.
  for (int f = 2; f <= 60; ++f) {
    EXPECT_GT(xs[f - 1], xs[f - 2]) << "frame " << f;
    EXPECT_LT(xs[f - 1], 420.0f) << "frame " << f;
  }
  // 60 deltas of 1/60 s after the first frame: exactly there, and done.
  EXPECT_EQ(420.0f, xs[60]);
  // Frame 62: the move was removed after frame 61, so x stays at 420.
  EXPECT_EQ(420.0f, xs[61]);
  EXPECT_EQ(40.0f, node->getPositionY());
  EXPECT_EQ(0u, node->numberOfRunningActions());

  const std::vector<float> ts = rec.updatesOf("p");
  // One update per frame 1..61: the first at 0, frame 60's (ts[59]) still below 1, the last
  // exactly 1; stop and destruction follow in the same frame 61.
  ASSERT_EQ(61u, ts.size());
  EXPECT_EQ(0.0f, ts.front());
  EXPECT_EQ(1.0f, ts.back());
  EXPECT_LT(ts[59], 1.0f);
  EXPECT_EQ(61, rec.firstFrameOf("p.stop"));
  EXPECT_EQ(61, rec.firstFrameOf("p.destroyed"));
}

// A duration of 0 is stored as FLT_EPSILON. Frame 1 gives time 0; in frame 2 even a 0.001 s step
// is many times that duration, so the probe gets 1 and stops.
TEST_F(IntervalActionTest, ZeroDurationIsStoredAsEpsilonAndTakesTwoFrames) {
  CCDelayTime* delay = CCDelayTime::create(0.0f);
  EXPECT_EQ(FLT_EPSILON, delay->getDuration());

  CCNode* node = runningNode();
  node->runAction(Probe::create(0.0f, &rec, "p"));
  frames(1);
  EXPECT_EQ((std::vector<float>{0.0f}), rec.updatesOf("p"));
  frames(1, 0.001);
  EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), rec.updatesOf("p"));
  EXPECT_EQ(2, rec.firstFrameOf("p.stop"));
}

// A zero delay in front of an action pushes its start back by one frame.
TEST_F(IntervalActionTest, ZeroDelayInASequenceDelaysThePartnerByOneFrame) {
  // With no delay the probe starts in frame 1; with a zero delay in front, frame 1 is the delay's
  // time 0 and the probe starts in frame 2, once the sequence passes the delay's tiny share.
  struct Case {
    bool withDelay;
    int startFrame;
  };
  for (const Case& c : {Case{false, 1}, Case{true, 2}}) {
    Recorder local;
    CCNode* node = runningNode();
    CCFiniteTimeAction* p = Probe::create(1.0f, &local, "p");
    node->runAction(c.withDelay ? CCSequence::create(CCDelayTime::create(0.0f), p, nullptr)
                                : CCSequence::create(p, nullptr));
    // local.frame is set before each step so that every event is stamped with its frame.
    for (int f = 1; f <= 3; ++f) {
      local.frame = f;
      pump.step();
    }
    EXPECT_EQ(c.startFrame, local.firstFrameOf("p.start")) << "delay " << c.withDelay;
    // Stopping the node's actions keeps this case's sequence from running on through the next
    // case's frames.
    node->stopAllActions();
  }
}

// ---------------------------------------------------------------------------
// Sequences

TEST_F(IntervalActionTest, SequenceSwitchesAtTheSplitWithinOneFrame) {
  // Two one-second probes: the sequence lasts 2 s and hands over at sequence time 0.5; each probe
  // sees its half scaled to 0..1.
  CCNode* node = runningNode();
  CCSequence* seq =
      CCSequence::create(Probe::create(1.0f, &rec, "A"), Probe::create(1.0f, &rec, "B"), nullptr);
  EXPECT_FLOAT_EQ(2.0f, seq->getDuration());
  node->runAction(seq);

  // Elapsed 0, 0.25, 0.5 and 0.75 s: sequence times 0 to 0.375, and A's own times are those
  // doubled.
  frames(4, 0.25);  // t = 0 .. 0.375
  EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}), rec.updatesOf("A"));
  EXPECT_TRUE(rec.updatesOf("B").empty());

  // Frame 5: elapsed 1.0 s, time 0.5. A is given its end of 1 and stopped, then B starts and gets
  // 0, all in the same frame.
  frames(1, 0.25);  // t = 0.5 exactly
  EXPECT_EQ((Names{"A.update", "A.stop", "B.start", "B.update"}), rec.namesIn(5));
  EXPECT_EQ(1.0f, rec.updatesOf("A").back());
  EXPECT_EQ((std::vector<float>{0.0f}), rec.updatesOf("B"));

  // Frame 9: elapsed 2 s, B reaches 1 and stops, then both probes are freed with the finished
  // sequence.
  frames(4, 0.25);
  EXPECT_EQ((Names{"B.update", "B.stop", "A.destroyed", "B.destroyed"}), rec.namesIn(9));
  EXPECT_EQ(1.0f, rec.updatesOf("B").back());
  EXPECT_EQ(1, rec.count("A.stop"));
}

// A 1.5 s frame moves the sequence from time 0 to 0.75: A still gets its end of 1 and its stop
// before B starts at (0.75 - 0.5) / 0.5 = 0.5.
TEST_F(IntervalActionTest, ALongFrameFinishesTheFirstActionBeforeStartingTheSecond) {
  CCNode* node = runningNode();
  node->runAction(
      CCSequence::create(Probe::create(1.0f, &rec, "A"), Probe::create(1.0f, &rec, "B"), nullptr));
  frames(1);
  frames(1, 1.5);  // t jumps from 0 to 0.75
  EXPECT_EQ((Names{"A.update", "A.stop", "B.start", "B.update"}), rec.namesIn(2));
  EXPECT_FLOAT_EQ(0.5f, rec.updatesOf("B").back());
}

// Three parts make a 3 s sequence; one 2.5 s frame takes A and B through update(1) and stop, then
// starts C at (2.5 - 2) / 1 = 0.5.
TEST_F(IntervalActionTest, ALongFrameOverANestedSequenceRunsEveryPartToItsEnd) {
  CCNode* node = runningNode();
  node->runAction(CCSequence::create(Probe::create(1.0f, &rec, "A"), Probe::create(1.0f, &rec, "B"),
                                     Probe::create(1.0f, &rec, "C"), nullptr));
  frames(1);
  frames(1, 2.5);  // 2.5 of 3 seconds
  EXPECT_EQ((Names{"A.update", "A.stop", "B.start", "B.update", "B.stop", "C.start", "C.update"}),
            rec.namesIn(2));
  EXPECT_EQ(1.0f, rec.updatesOf("B").back());
  EXPECT_NEAR(0.5f, rec.updatesOf("C").back(), 1e-5f);
}

// A sequence driven by hand, with startWithTarget and update and no frames, so every event is
// stamped frame 0.
TEST_F(IntervalActionTest, SequenceDrivenDirectlySkipsAheadAndBack) {
  CCNode* node = CCNode::create();
  CCSequence* seq =
      CCSequence::create(Probe::create(1.0f, &rec, "A"), Probe::create(1.0f, &rec, "B"), nullptr);
  seq->startWithTarget(node);
  // The first action was never started: it still gets start, its end, stop.
  seq->update(0.75f);
  EXPECT_EQ((Names{"A.start", "A.update", "A.stop", "B.start", "B.update"}), rec.namesIn(0));
  EXPECT_EQ(1.0f, rec.updatesOf("A").back());
  EXPECT_FLOAT_EQ(0.5f, rec.updatesOf("B").back());

  // Time running backwards undoes and stops the second action.
  rec.events.clear();
  // Going back from 0.75 to 0.25: B is set back to 0 and stopped, then A is started again at 0.5.
  seq->update(0.25f);
  EXPECT_EQ((Names{"B.update", "B.stop", "A.start", "A.update"}), rec.namesIn(0));
  EXPECT_EQ(0.0f, rec.updatesOf("B").back());
  EXPECT_FLOAT_EQ(0.5f, rec.updatesOf("A").back());
  // Stopping the sequence stops the part that is current, A.
  seq->stop();
  EXPECT_EQ("A.stop", rec.events.back().what);
}

// A part whose own isDone() answer the test sets, counting its updates.
class SettableDonePart : public CCActionInterval {
 public:
  // Built like the engine's factories: initialised with its duration and autoreleased.
  static SettableDonePart* create(float duration) {
    SettableDonePart* p = new SettableDonePart();
    p->initWithDuration(duration);
    p->autorelease();
    return p;
  }
  // Reports done only when the test sets the flag.
  bool isDone() override { return done; }
  // Counts updates and keeps the last time, doing nothing else.
  void update(float t) override {
    updates++;
    lastT = t;
  }
  bool done = false;
  int updates = 0;
  float lastT = -1.0f;
};

// a owns sequence times 0 to 0.5 and sees them doubled: 0.1 gives 0.2, 0.2 gives 0.4.
TEST_F(IntervalActionTest, SequenceHoldsAPartThatReportsDoneUntilItsShareIsOver) {
  CCNode* node = CCNode::create();
  SettableDonePart* a = SettableDonePart::create(1.0f);
  Probe* b = Probe::create(1.0f, &rec, "B");
  CCSequence* seq = CCSequence::createWithTwoActions(a, b);
  seq->startWithTarget(node);

  seq->update(0.1f);
  EXPECT_EQ(1, a->updates);
  EXPECT_FLOAT_EQ(0.2f, a->lastT);
  seq->update(0.2f);
  EXPECT_EQ(2, a->updates);
  EXPECT_FLOAT_EQ(0.4f, a->lastT);

  // Done while the sequence is still in its share: no further updates.
  a->done = true;
  seq->update(0.3f);
  seq->update(0.45f);
  // Still two updates: once a reported done, neither 0.3 nor 0.45 reached it, and B was not
  // started early.
  EXPECT_EQ(2, a->updates);
  EXPECT_TRUE(rec.events.empty());

  // Past the split it still gets its end, and the second part starts.
  seq->update(0.6f);
  EXPECT_EQ(3, a->updates);
  EXPECT_EQ(1.0f, a->lastT);
  // 0.6 is past the split: in that one update a got its end of 1 and B started at (0.6 - 0.5) /
  // 0.5 = 0.2.
  EXPECT_EQ((Names{"B.start", "B.update"}), rec.namesIn(0));
  EXPECT_NEAR(0.2f, rec.updatesOf("B").back(), 1e-6f);

  // The second part reports not done, so it keeps getting its updates.
  seq->update(0.8f);
  EXPECT_EQ(2u, rec.updatesOf("B").size());
  seq->stop();
  EXPECT_EQ("B.stop", rec.events.back().what);
}

// Sequence durations add up (1 + 2 + 4 = 7), from arguments or an array; a spawn lasts as long as
// its longest action (4). A null first action or an empty array gives null.
TEST_F(IntervalActionTest, SequenceFactoriesNestFromTheLeftAndRefuseMissingActions) {
  CCMoveBy* a = CCMoveBy::create(1.0f, CCPoint(1, 0));
  CCMoveBy* b = CCMoveBy::create(2.0f, CCPoint(1, 0));
  CCMoveBy* c = CCMoveBy::create(4.0f, CCPoint(1, 0));

  EXPECT_FLOAT_EQ(7.0f, CCSequence::create(a, b, c, nullptr)->getDuration());
  // A lone action gets an empty partner of no duration.
  EXPECT_FLOAT_EQ(2.0f, CCSequence::create(b, nullptr)->getDuration());
  EXPECT_EQ(nullptr, CCSequence::create(static_cast<CCFiniteTimeAction*>(nullptr), nullptr));

  CCArray* list = CCArray::create(a, b, c, nullptr);
  EXPECT_FLOAT_EQ(7.0f, CCSequence::create(list)->getDuration());
  EXPECT_EQ(nullptr, CCSequence::create(CCArray::create()));
  EXPECT_FLOAT_EQ(4.0f, CCSpawn::create(a, c, b, nullptr)->getDuration());
  EXPECT_FLOAT_EQ(1.0f, CCSpawn::create(a, nullptr)->getDuration());

  // A missing action is refused rather than dereferenced.
  EXPECT_EQ(nullptr, CCSequence::createWithTwoActions(a, nullptr));
  EXPECT_EQ(nullptr, CCSpawn::createWithTwoActions(nullptr, a));
  EXPECT_EQ(nullptr, CCRepeat::create(nullptr, 2));
  EXPECT_EQ(nullptr, CCRepeatForever::create(nullptr));
  EXPECT_EQ(nullptr, CCReverseTime::create(nullptr));
}

// The call actions take no time: the first runs in frame 1 with the move's start, the last in
// frame 61 when the move ends; the callees were made with new and are released at the end.
TEST_F(IntervalActionTest, InstantActionsInASequenceRunAtItsEdges) {
  Callee* first = new Callee(&rec, "first");
  Callee* last = new Callee(&rec, "last");
  CCNode* node = runningNode();
  node->runAction(CCSequence::create(CCCallFunc::create(first, callfunc_selector(Callee::call)),
                                     CCMoveBy::create(1.0f, CCPoint(10, 0)),
                                     CCCallFunc::create(last, callfunc_selector(Callee::call)),
                                     nullptr));
  frames(61);
  EXPECT_EQ(1, rec.firstFrameOf("first.call"));
  EXPECT_EQ(61, rec.firstFrameOf("last.call"));
  EXPECT_EQ(1, first->calls);
  EXPECT_EQ(1, last->calls);
  EXPECT_EQ(10.0f, node->getPositionX());
  first->release();
  last->release();
}

// ---------------------------------------------------------------------------
// Repeats

TEST_F(IntervalActionTest, RepeatRestartsTheInnerActionAtEachBoundary) {
  // runAction starts the inner probe at once, so A.start is recorded before frame 1.
  CCNode* node = runningNode();
  CCRepeat* repeat = CCRepeat::create(Probe::create(1.0f, &rec, "A"), 3);
  EXPECT_FLOAT_EQ(3.0f, repeat->getDuration());
  node->runAction(repeat);
  EXPECT_EQ((Names{"A.start"}), rec.namesIn(0));

  // Frames of 0.375 s: the repetitions end at 1 s and 2 s of 3.
  struct Step {
    int frame;
    Names names;
    float lastT;  // the inner action's time, in its own scale
  };
  // Frame n is at 0.375 x (n - 1) s. Frame 4, at 1.125 s, crosses a boundary: A gets 1, stops,
  // restarts and gets 0.125; frame 7 at 2.25 s gives 0.25; frame 9 at 3 s ends the repeat.
  const Step steps[] = {
      {1, {"A.update"}, 0.0f},
      {2, {"A.update"}, 0.375f},
      {3, {"A.update"}, 0.75f},
      {4, {"A.update", "A.stop", "A.start", "A.update"}, 0.125f},
      {5, {"A.update"}, 0.5f},
      {6, {"A.update"}, 0.875f},
      {7, {"A.update", "A.stop", "A.start", "A.update"}, 0.25f},
      {8, {"A.update"}, 0.625f},
      // The last repetition ends; the repeat's own stop stops it once more.
      {9, {"A.update", "A.stop", "A.stop", "A.destroyed"}, 1.0f},
  };
  for (const Step& s : steps) {
    frames(1, 0.375);
    EXPECT_EQ(s.names, rec.namesIn(s.frame)) << "frame " << s.frame;
    EXPECT_NEAR(s.lastT, rec.updatesOf("A").back(), 1e-5f) << "frame " << s.frame;
  }
  // The repetition that was passed got its end first.
  const std::vector<float> ts = rec.updatesOf("A");
  // ts[3] and ts[7] are the ends of 1 given when frames 4 and 7 crossed a boundary.
  EXPECT_EQ(1.0f, ts[3]);
  EXPECT_EQ(1.0f, ts[7]);
  EXPECT_EQ(0u, node->numberOfRunningActions());
}

// A frame that lands exactly on a boundary (1 s of 2, in frame 3) gives the inner 1 but no stop;
// the restart waits for the next frame, where 1.5 s gives stop, start and 0.5.
TEST_F(IntervalActionTest, RepeatEndsARepetitionExactlyAtItsBoundary) {
  CCNode* node = runningNode();
  node->runAction(CCRepeat::create(Probe::create(1.0f, &rec, "A"), 2));
  frames(1, 0.5);
  frames(2, 0.5);  // 1 s of 2: the first repetition is complete
  EXPECT_EQ(1.0f, rec.updatesOf("A").back());
  EXPECT_EQ(0, rec.count("A.stop"));
  frames(1, 0.5);  // 1.5 s
  EXPECT_EQ((Names{"A.update", "A.stop", "A.start", "A.update"}), rec.namesIn(4));
  EXPECT_FLOAT_EQ(0.5f, rec.updatesOf("A").back());
}

// A repeat of an instant call runs the call once per count, every run in frame 2 and none at all
// for a count of 0, and is gone by frame 3.
TEST_F(IntervalActionTest, RepeatOfAnInstantActionRunsItOncePerCount) {
  struct Case {
    unsigned int times;
    int calls;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
    Recorder local;
    Callee* callee = new Callee(&local, "c");
    CCNode* node = runningNode();
    CCRepeat* repeat =
        CCRepeat::create(CCCallFunc::create(callee, callfunc_selector(Callee::call)), c.times);
    // getTimes returns the count given, 0 included.
    EXPECT_EQ(c.times, repeat->getTimes());
    node->runAction(repeat);
    for (int f = 1; f <= 3; ++f) {
      local.frame = f;
      pump.step();
    }
    EXPECT_EQ(c.calls, callee->calls) << "times " << c.times;
    if (c.calls > 0) {
      // Every run happens when the repeat reaches its end, in its second frame.
      EXPECT_EQ(2, local.firstFrameOf("c.call"));
    }
    EXPECT_EQ(0u, node->numberOfRunningActions()) << "times " << c.times;
    callee->release();
  }
}

// Copy and reverse keep the count of 3; the reverse of a repeated show wraps a hide.
TEST_F(IntervalActionTest, RepeatCopiesAndReversesKeepTheCountGiven) {
  CCRepeat* repeat = CCRepeat::create(CCShow::create(), 3);
  CCRepeat* copy = static_cast<CCRepeat*>(repeat->copy()->autorelease());
  EXPECT_EQ(3u, copy->getTimes());
  CCRepeat* reversed = dynamic_cast<CCRepeat*>(repeat->reverse());
  ASSERT_NE(nullptr, reversed);
  EXPECT_EQ(3u, reversed->getTimes());
  EXPECT_NE(nullptr, dynamic_cast<CCHide*>(reversed->getInnerAction()));
}

TEST_F(IntervalActionTest, RepeatForeverCarriesTheOvershootIntoTheNextRound) {
  CCNode* node = runningNode();
  node->runAction(CCRepeatForever::create(Probe::create(1.0f, &rec, "P")));
  frames(1);
  frames(1, 1.25);
  EXPECT_EQ((Names{"P.update", "P.start", "P.update", "P.update"}), rec.namesIn(2));
  const std::vector<float> ts = rec.updatesOf("P");
  ASSERT_EQ(4u, ts.size());
  EXPECT_EQ(1.0f, ts[1]);
  EXPECT_EQ(0.0f, ts[2]);
  EXPECT_FLOAT_EQ(0.25f, ts[3]);
  frames(1, 0.5);
  EXPECT_FLOAT_EQ(0.75f, rec.updatesOf("P").back());
  // It never ends on its own.
  frames(100, 0.1);
  // After 100 more frames the repeat is still the node's one running action.
  EXPECT_EQ(1u, node->numberOfRunningActions());
  EXPECT_EQ(0, rec.count("P.destroyed"));
}

// ---------------------------------------------------------------------------
// Spawns

TEST_F(IntervalActionTest, SpawnPadsTheShorterActionWithADelay) {
  // A 1 s and a 2 s probe: the spawn lasts 2 s; A ends at 1 s in frame 5 and gets no further
  // updates while B runs on to frame 9.
  CCNode* node = runningNode();
  CCSpawn* spawn =
      CCSpawn::create(Probe::create(1.0f, &rec, "A"), Probe::create(2.0f, &rec, "B"), nullptr);
  EXPECT_FLOAT_EQ(2.0f, spawn->getDuration());
  node->runAction(spawn);
  frames(5, 0.25);  // 1 s of 2: A is over
  EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}), rec.updatesOf("A"));
  EXPECT_EQ(5, rec.firstFrameOf("A.stop"));
  frames(4, 0.25);
  EXPECT_EQ(5u, rec.updatesOf("A").size());
  EXPECT_EQ(1.0f, rec.updatesOf("B").back());
  EXPECT_EQ(9, rec.firstFrameOf("B.stop"));
  EXPECT_EQ(0u, node->numberOfRunningActions());
}

// ---------------------------------------------------------------------------
// Leaf kinds

TEST_F(IntervalActionTest, RotateToTakesTheShorterWayRound) {
  // Start, target and expected end. The ends fit a start reduced modulo 360 with its sign kept and
  // a difference folded into -180..180: 170 to -170 is -340, folded to +20, ending at 190; 720
  // reduces to 0 and turns +45.
  struct Case {
    float from;
    float to;
    float end;
  };
  const Case cases[] = {
      {350, 10, 370},    // +20, not -340
      {-350, 10, -350},  // -350 is already 10: no turn at all
      {0, 90, 90},      {170, -170, 190}, {-90, 180, -180}, {720, 45, 45},
  };
  for (const Case& c : cases) {
    CCNode* node = runningNode();
    node->setRotation(c.from);
    node->runAction(CCRotateTo::create(0.5f, c.to));
    // 40 frames are 0.667 s, past the 0.5 s turn.
    frames(40);
    EXPECT_FLOAT_EQ(c.end, node->getRotationX()) << c.from << " -> " << c.to;
    EXPECT_FLOAT_EQ(c.end, node->getRotationY()) << c.from << " -> " << c.to;
  }
}

// SkewTo reduces the starts first, X modulo 180 and Y modulo 360, so the first frame shows 200 as
// 20 and 200; the differences are then folded into -180..180: Y goes from 200 to 0 as -200 folded
// to +160, ending at 360.
TEST_F(IntervalActionTest, SkewToReducesXBy180AndYBy360) {
  struct Case {
    float fromX, fromY, toX, toY;
    float firstX, firstY;  // after the first frame (time 0)
    float endX, endY;
  };
  const Case cases[] = {
      {200, 200, 0, 0, 20, 200, 0, 360},
      {-200, -200, 0, 0, -20, -200, 0, -360},
      {30, 40, 60, 10, 30, 40, 60, 10},
  };
  for (const Case& c : cases) {
    CCNode* node = runningNode();
    node->setSkewX(c.fromX);
    node->setSkewY(c.fromY);
    node->runAction(CCSkewTo::create(1.0f, c.toX, c.toY));
    frames(1);
    EXPECT_FLOAT_EQ(c.firstX, node->getSkewX()) << c.fromX;
    EXPECT_FLOAT_EQ(c.firstY, node->getSkewY()) << c.fromY;
    // 61 more frames end the one-second skew.
    frames(61);
    EXPECT_FLOAT_EQ(c.endX, node->getSkewX()) << c.fromX;
    EXPECT_FLOAT_EQ(c.endY, node->getSkewY()) << c.fromY;
  }
}

// Each case starts at (10, 10); three 0.25 s frames are time 0.5, two more reach the end. The
// cubic at 0.5 weighs its points 1/8, 3/8, 3/8, 1/8: curve gives (50, 75), plus the start (60,
// 85); BezierTo takes its points relative to the start, (0, 100), (100, 100), (50, 60), giving
// (53.75, 92.5).
TEST_F(IntervalActionTest, MovesJumpsAndCurvesEndWhereTheyShould) {
  ccBezierConfig curve;
  curve.controlPoint_1 = CCPoint(0, 100);
  curve.controlPoint_2 = CCPoint(100, 100);
  curve.endPosition = CCPoint(100, 0);
  ccBezierConfig absolute;
  absolute.controlPoint_1 = CCPoint(10, 110);
  absolute.controlPoint_2 = CCPoint(110, 110);
  absolute.endPosition = CCPoint(60, 70);

  struct Case {
    const char* name;
    std::function<CCAction*()> make;
    CCPoint mid;  // at t = 0.5
    CCPoint end;
  };
  const Case cases[] = {
      {"MoveBy", [] { return CCMoveBy::create(1, CCPoint(30, -20)); }, CCPoint(25, 0),
       CCPoint(40, -10)},
      {"MoveTo", [] { return CCMoveTo::create(1, CCPoint(30, -20)); }, CCPoint(20, -5),
       CCPoint(30, -20)},
      // Two jumps: at t = 0.5 the first has landed.
      {"JumpBy", [] { return CCJumpBy::create(1, CCPoint(100, 0), 50, 2); }, CCPoint(60, 10),
       CCPoint(110, 10)},
      {"BezierBy", [&] { return CCBezierBy::create(1, curve); }, CCPoint(60, 85), CCPoint(110, 10)},
      {"BezierTo", [&] { return CCBezierTo::create(1, absolute); }, CCPoint(53.75f, 92.5f),
       CCPoint(60, 70)},
  };
  for (const Case& c : cases) {
    CCNode* node = runningNode();
    node->setPosition(CCPoint(10, 10));
    node->runAction(c.make());
    frames(3, 0.25);
    EXPECT_NEAR(c.mid.x, node->getPositionX(), 1e-4f) << c.name;
    EXPECT_NEAR(c.mid.y, node->getPositionY(), 1e-4f) << c.name;
    frames(2, 0.25);
    EXPECT_EQ(c.end.x, node->getPositionX()) << c.name;
    EXPECT_EQ(c.end.y, node->getPositionY()) << c.name;
    EXPECT_EQ(0u, node->numberOfRunningActions()) << c.name;
  }
}

// Two jumps of height 50 over 100: at t = 0.25 the node is a quarter of the way along and at the
// top of the first jump, (25, 50).
TEST_F(IntervalActionTest, JumpByPeaksHalfwayThroughEachJump) {
  CCNode* node = runningNode();
  node->runAction(CCJumpBy::create(1, CCPoint(100, 0), 50, 2));
  frames(1, 0.25);
  frames(1, 0.25);  // t = 0.25: top of the first jump
  EXPECT_NEAR(25.0f, node->getPositionX(), 1e-4f);
  EXPECT_NEAR(50.0f, node->getPositionY(), 1e-4f);
}

// Two moves-by on one node add up: (5, 5) + (100, 0) + (0, 50), with 62 frames past both ends.
TEST_F(IntervalActionTest, ConcurrentMovesAddUp) {
  CCNode* node = runningNode();
  node->setPosition(CCPoint(5, 5));
  node->runAction(CCMoveBy::create(1, CCPoint(100, 0)));
  node->runAction(CCMoveBy::create(0.5f, CCPoint(0, 50)));
  frames(62);
  EXPECT_NEAR(105.0f, node->getPositionX(), 1e-3f);
  EXPECT_NEAR(55.0f, node->getPositionY(), 1e-3f);
}

// Scale-by multiplies (2 x 2 = 4, 3 x 0.5 = 1.5); rotate-by adds per axis (10 + 30 = 40, 10 - 40 =
// -30); scale-to 1 then sets both axes.
TEST_F(IntervalActionTest, ScalesAndRotationsByAndTo) {
  CCNode* node = runningNode();
  node->setScaleX(2);
  node->setScaleY(3);
  node->setRotation(10);
  node->runAction(CCScaleBy::create(0.5f, 2, 0.5f));
  node->runAction(CCRotateBy::create(0.5f, 30, -40));
  frames(40);
  EXPECT_FLOAT_EQ(4.0f, node->getScaleX());
  EXPECT_FLOAT_EQ(1.5f, node->getScaleY());
  EXPECT_FLOAT_EQ(40.0f, node->getRotationX());
  EXPECT_FLOAT_EQ(-30.0f, node->getRotationY());

  node->runAction(CCScaleTo::create(0.5f, 1));
  frames(40);
  EXPECT_EQ(1.0f, node->getScaleX());
  EXPECT_EQ(1.0f, node->getScaleY());
}

// A subclass to read the opacity a fade started from.
class FadeToProbe : public CCFadeTo {
 public:
  // Built like CCFadeTo's own factory, so the protected start opacity can be read.
  static FadeToProbe* create(float d, GLubyte to) {
    FadeToProbe* f = new FadeToProbe();
    f->initWithDuration(d, to);
    f->autorelease();
    return f;
  }
  GLubyte from() const { return m_fromOpacity; }
};

// A plain CCNode has no opacity: the fade records a start of 0, and fade, fade-in and tint all
// still finish and are removed. The extra retain keeps the fade readable after its removal.
TEST_F(IntervalActionTest, FadesLeaveANodeWithoutColourAlone) {
  CCNode* node = runningNode();
  FadeToProbe* fade = FadeToProbe::create(1.0f, 100);
  fade->retain();
  node->runAction(fade);
  node->runAction(CCFadeIn::create(1.0f));
  node->runAction(CCTintTo::create(1.0f, 1, 2, 3));
  frames(62);
  EXPECT_EQ(0, fade->from());
  EXPECT_EQ(0u, node->numberOfRunningActions());
  fade->release();
}

// Values at t = 0.5 are cut to whole bytes: fade-in 255 x 0.5 = 127.5 gives 127, fade-out also
// gives 127 counting down from 255 rather than the node's 200, fade-to 200 -> 100 gives 150, and a
// tint from white to (0, 128, 255) gives (127, 191, 255) with opacity left at 200.
TEST_F(IntervalActionTest, FadesAndTintsTruncateToBytes) {
  struct Case {
    const char* name;
    std::function<CCAction*()> make;
    GLubyte midOpacity, endOpacity;
    ccColor3B midColor, endColor;
  };
  const ccColor3B white = ccWHITE;
  const Case cases[] = {
      {"FadeIn", [] { return CCFadeIn::create(1); }, 127, 255, white, white},
      {"FadeOut", [] { return CCFadeOut::create(1); }, 127, 0, white, white},
      {"FadeTo", [] { return CCFadeTo::create(1, 100); }, 150, 100, white, white},
      {"TintTo", [] { return CCTintTo::create(1, 0, 128, 255); }, 200, 200, ccc3(127, 191, 255),
       ccc3(0, 128, 255)},
  };
  for (const Case& c : cases) {
    CCNodeRGBA* node = CCNodeRGBA::create();
    node->setOpacity(200);
    scene->addChild(node);
    node->runAction(c.make());
    frames(3, 0.25);  // t = 0.5
    EXPECT_EQ(c.midOpacity, node->getOpacity()) << c.name;
    EXPECT_EQ(c.midColor.r, node->getColor().r) << c.name;
    EXPECT_EQ(c.midColor.g, node->getColor().g) << c.name;
    EXPECT_EQ(c.midColor.b, node->getColor().b) << c.name;
    frames(2, 0.25);
    EXPECT_EQ(c.endOpacity, node->getOpacity()) << c.name;
    EXPECT_EQ(c.endColor.r, node->getColor().r) << c.name;
    EXPECT_EQ(c.endColor.g, node->getColor().g) << c.name;
    EXPECT_EQ(c.endColor.b, node->getColor().b) << c.name;
  }
}

// An eased fade whose easing leaves the range (a timeline's hostile rate)
// hands the fade times far outside 0..1 or not numbers at all: the byte
// wraps for finite values and is 0 otherwise, with no conversion beyond the
// range of int (the layout fuzz target found one).
TEST_F(IntervalActionTest, FadeTimesFarOutsideTheRangeWrapOrGiveZero) {
  struct Case {
    float time;
    GLubyte opacity;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {{-inf, 0},  {inf, 0},
                        {std::nanf(""), 0},
                        {2.0f, 44},    // 100 + 100 x 2 = 300: low byte 44
                        {-1.5f, 206},  // 100 - 150 = -50: low byte 206
                        {1e10f, 0}};   // 1e12, a multiple of 256
  // A fresh node at opacity 100 per case; the fade is started and updated by hand with no frames.
  for (const Case& c : cases) {
    CCNodeRGBA* node = CCNodeRGBA::create();
    node->setOpacity(100);
    FadeToProbe* fade = FadeToProbe::create(1, 200);
    fade->startWithTarget(node);
    // The time goes to the fade as given, with nothing holding it to 0..1.
    fade->update(c.time);
    EXPECT_EQ(c.opacity, node->getOpacity()) << c.time;
  }
}

// From 10 towards 0, half way: 5.
TEST_F(IntervalActionTest, FadeToFromTheCurrentOpacity) {
  CCNodeRGBA* node = CCNodeRGBA::create();
  scene->addChild(node);
  node->setOpacity(10);
  node->runAction(CCFadeTo::create(1, 0));
  frames(3, 0.25);
  EXPECT_EQ(5, node->getOpacity());
}

// Three blinks in 3 s, one per second. Checks at 0.25 s and then every 0.5 s up to 2.75 s
// alternate hidden and shown; at 3 s the action ends and the node's starting visibility returns,
// for both starting states.
TEST_F(IntervalActionTest, BlinkHidesTheFirstHalfOfEachBlinkAndRestoresVisibility) {
  for (bool startVisible : {true, false}) {
    CCNode* node = runningNode();
    node->setVisible(startVisible);
    node->runAction(CCBlink::create(3.0f, 3));
    // 0.25 s into each second: hidden; 0.75 s into it: shown.
    frames(2, 0.25);
    EXPECT_FALSE(node->isVisible()) << "at 0.25 s, start " << startVisible;
    for (int i = 1; i < 6; ++i) {
      frames(2, 0.25);
      EXPECT_EQ(i % 2 == 1, node->isVisible()) << "at " << 0.25 + 0.5 * i << " s";
    }
    frames(1, 0.25);  // 3 s: over
    EXPECT_EQ(0u, node->numberOfRunningActions());
    EXPECT_EQ(startVisible, node->isVisible());
  }
}

// The inner probe gets 1 - t: 1 in frame 1, down to 0 in frame 5, where it stops. A reversed move
// jumps to its end of 40 in frame 1 and comes back to 0.
TEST_F(IntervalActionTest, ReverseTimePlaysTheInnerActionBackwards) {
  CCNode* node = runningNode();
  node->runAction(CCReverseTime::create(Probe::create(1.0f, &rec, "P")));
  frames(5, 0.25);
  EXPECT_EQ((std::vector<float>{1.0f, 0.75f, 0.5f, 0.25f, 0.0f}), rec.updatesOf("P"));
  EXPECT_EQ(5, rec.firstFrameOf("P.stop"));

  node->setPosition(CCPoint(0, 0));
  node->runAction(CCReverseTime::create(CCMoveBy::create(1, CCPoint(40, 0))));
  frames(1, 0.25);
  EXPECT_FLOAT_EQ(40.0f, node->getPositionX());
  frames(4, 0.25);
  EXPECT_FLOAT_EQ(0.0f, node->getPositionX());
}

// ---------------------------------------------------------------------------
// Reverses and copies

TEST_F(IntervalActionTest, KindsWithoutAReverseReturnNull) {
  // The "to" kinds return null from reverse.
  CCActionInterval* kinds[] = {CCRotateTo::create(1, 10), CCScaleTo::create(1, 2),
                               CCSkewTo::create(1, 10, 20), CCFadeTo::create(1, 9),
                               CCTintTo::create(1, 1, 2, 3)};
  for (CCActionInterval* a : kinds) {
    EXPECT_EQ(nullptr, a->reverse()) << typeid(*a).name();
  }
  // A container of one of them has no reverse either.
  EXPECT_EQ(nullptr, CCSequence::create(CCMoveBy::create(1, CCPoint(1, 1)),
                                        CCRotateTo::create(1, 10), nullptr)
                         ->reverse());
}

// Each action followed by its own reverse must leave position, rotation, scale and skew as they
// were; 70 frames cover the longest pair, 2 x 0.5 s. The reverse also keeps kind and duration.
TEST_F(IntervalActionTest, ReversesUndoTheirAction) {
  ccBezierConfig curve;
  curve.controlPoint_1 = CCPoint(0, 100);
  curve.controlPoint_2 = CCPoint(100, 100);
  curve.endPosition = CCPoint(100, 0);
  const std::function<CCActionInterval*()> makers[] = {
      [] { return CCMoveBy::create(0.5f, CCPoint(30, -20)); },
      [] { return CCJumpBy::create(0.5f, CCPoint(-40, 10), 30, 3); },
      [&] { return CCBezierBy::create(0.5f, curve); },
      [] { return CCRotateBy::create(0.5f, 45, 30); },
      [] { return CCScaleBy::create(0.5f, 2, 4); },
      [] { return CCSkewBy::create(0.5f, 20, -10); },
      [] {
        return CCSequence::create(CCMoveBy::create(0.25f, CCPoint(5, 0)),
                                  CCRotateBy::create(0.25f, 90), nullptr);
      },
      [] {
        return CCSpawn::create(CCMoveBy::create(0.25f, CCPoint(5, 0)), CCScaleBy::create(0.5f, 2),
                               nullptr);
      },
      [] { return CCRepeat::create(CCMoveBy::create(0.1f, CCPoint(1, 2)), 3); },
  };
  for (const auto& make : makers) {
    CCActionInterval* a = make();
    CCNode* node = runningNode();
    node->setPosition(CCPoint(7, 9));
    CCActionInterval* back = a->reverse();
    ASSERT_NE(nullptr, back) << typeid(*a).name();
    EXPECT_EQ(typeid(*a), typeid(*back));
    EXPECT_FLOAT_EQ(a->getDuration(), back->getDuration());
    node->runAction(CCSequence::create(a, back, nullptr));
    frames(70);
    EXPECT_NEAR(7.0f, node->getPositionX(), 1e-3f) << typeid(*a).name();
    EXPECT_NEAR(9.0f, node->getPositionY(), 1e-3f) << typeid(*a).name();
    EXPECT_NEAR(0.0f, node->getRotationX(), 1e-3f) << typeid(*a).name();
    EXPECT_NEAR(0.0f, node->getRotationY(), 1e-3f) << typeid(*a).name();
    EXPECT_NEAR(1.0f, node->getScaleX(), 1e-5f) << typeid(*a).name();
    EXPECT_NEAR(1.0f, node->getScaleY(), 1e-5f) << typeid(*a).name();
    EXPECT_NEAR(0.0f, node->getSkewX(), 1e-3f) << typeid(*a).name();
    EXPECT_NEAR(0.0f, node->getSkewY(), 1e-3f) << typeid(*a).name();
  }
}

// Fades swap; blink, delay and repeat-forever reverse into their own kind; a reversed time
// reverses into its inner move; durations are kept.
TEST_F(IntervalActionTest, OtherReversesKeepDurationAndKind) {
  struct Case {
    CCActionInterval* action;
    const std::type_info& reversedType;
  };
  const Case cases[] = {
      {CCFadeIn::create(2), typeid(CCFadeOut)},
      {CCFadeOut::create(2), typeid(CCFadeIn)},
      {CCBlink::create(2, 4), typeid(CCBlink)},
      {CCDelayTime::create(2), typeid(CCDelayTime)},
      {CCRepeatForever::create(CCMoveBy::create(2, CCPoint(1, 0))), typeid(CCRepeatForever)},
      {CCReverseTime::create(CCMoveBy::create(2, CCPoint(1, 0))), typeid(CCMoveBy)},
  };
  for (const Case& c : cases) {
    CCActionInterval* back = c.action->reverse();
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(c.reversedType, typeid(*back)) << typeid(*c.action).name();
    EXPECT_FLOAT_EQ(c.action->getDuration(), back->getDuration());
  }
  // The sequence runs its actions reversed and in reverse order.
  CCNode* node = runningNode();
  // The reversed sequence starts B's reverse first, recorded under the primed name, and A's
  // reverse has not started in frame 1.
  node->runAction(
      CCSequence::create(Probe::create(0.5f, &rec, "A"), Probe::create(0.5f, &rec, "B"), nullptr)
          ->reverse());
  frames(1);
  const Names first = rec.namesIn(1);
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ((Names{"B'.start", "B'.update"}), Names(first.begin(), first.begin() + 2));
  EXPECT_EQ(0, rec.count("A'.start"));
}

// The three originals are retained so that they outlive the pool.
TEST_F(IntervalActionTest, CopiesCarryTheirParametersAndTag) {
  CCMoveTo* move = CCMoveTo::create(1, CCPoint(50, 60));
  move->setTag(7);
  move->retain();
  CCSequence* seq = CCSequence::create(CCMoveBy::create(0.5f, CCPoint(10, 0)),
                                       CCScaleTo::create(0.5f, 3), nullptr);
  seq->setTag(8);
  seq->retain();
  CCSkewBy* skew = CCSkewBy::create(0.5f, 30, 0);
  skew->retain();

  // A run of the skew first: its end values then differ from its skews.
  CCNode* first = runningNode();
  first->setSkewX(10);
  first->runAction(skew);
  // 40 frames end the 0.5 s skew: 10 + 30.
  frames(40);
  ASSERT_FLOAT_EQ(40.0f, first->getSkewX());

  CCAction* moveCopy = static_cast<CCAction*>(move->copy()->autorelease());
  CCAction* seqCopy = static_cast<CCAction*>(seq->copy()->autorelease());
  CCAction* skewCopy = static_cast<CCAction*>(skew->copy()->autorelease());
  EXPECT_EQ(typeid(CCMoveTo), typeid(*moveCopy));
  EXPECT_EQ(typeid(CCSkewBy), typeid(*skewCopy));
  EXPECT_EQ(7, moveCopy->getTag());
  EXPECT_EQ(8, seqCopy->getTag());
  // The copy's only reference is the one the pool will drop.
  EXPECT_EQ(1u, moveCopy->retainCount());

  CCNode* node = runningNode();
  node->runAction(moveCopy);
  CCNode* other = runningNode();
  other->runAction(seqCopy);
  other->runAction(skewCopy);
  // Each copy runs from the state of its own node: move to (50, 60), move by 10, scale to 3, and
  // skew by 30 from 0, the same +30 as the original's run.
  frames(62);
  EXPECT_EQ(50.0f, node->getPositionX());
  EXPECT_EQ(60.0f, node->getPositionY());
  EXPECT_EQ(10.0f, other->getPositionX());
  EXPECT_EQ(3.0f, other->getScale());
  EXPECT_FLOAT_EQ(30.0f, other->getSkewX());
  // The originals were never started by the copies' runs.
  EXPECT_EQ(nullptr, move->getTarget());
  EXPECT_EQ(nullptr, seq->getOriginalTarget());
  move->release();
  seq->release();
  skew->release();
}

}  // namespace
