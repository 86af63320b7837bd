// The scheduler on its own: timers (interval, repeat, delay), per-frame
// updates by priority, and changes made from inside the callbacks.

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CCScheduler.h"
#include "cocoa/CCObject.h"

using namespace engine2d;

namespace {

struct Call {
  std::string what;  // "<name>.tick", "<name>.tock", "<name>.update"
  float dt;
};

// A target whose callbacks record themselves and then run an optional hook.
class Probe : public CCObject {
 public:
  Probe(std::vector<Call>* log, std::string name) : log_(log), name_(std::move(name)) {}

  void tick(float dt) {
    log_->push_back({name_ + ".tick", dt});
    if (onTick) onTick(dt);
  }
  void tock(float dt) {
    log_->push_back({name_ + ".tock", dt});
    if (onTock) onTock(dt);
  }
  void update(float dt) override {
    log_->push_back({name_ + ".update", dt});
    if (onUpdate) onUpdate(dt);
  }

  std::function<void(float)> onTick, onTock, onUpdate;

 private:
  std::vector<Call>* log_;
  std::string name_;
};

std::vector<std::string> names(const std::vector<Call>& log) {
  std::vector<std::string> out;
  for (const auto& c : log) out.push_back(c.what);
  return out;
}

// Owns a scheduler and a few probes; everything is released at the end so the
// leak checker sees any reference the scheduler kept.
class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override { sched = new CCScheduler(); }
  void TearDown() override {
    sched->release();
    for (Probe* p : probes) {
      EXPECT_EQ(1u, p->retainCount()) << "scheduler still holds a target";
      p->release();
    }
  }
  Probe* probe(const std::string& name) {
    probes.push_back(new Probe(&log, name));
    return probes.back();
  }
  void frames(int n, float dt) {
    for (int i = 0; i < n; ++i) sched->update(dt);
  }

  CCScheduler* sched = nullptr;
  std::vector<Probe*> probes;
  std::vector<Call> log;
};

struct TimerCase {
  const char* name;
  float interval;
  unsigned int repeat;
  float delay;
  std::vector<float> dts;
  // (frame index, argument) of every firing, in order.
  std::vector<std::pair<int, float>> fires;
  bool removedAtEnd;  // the timer removed itself and released the target
};

// Test listings show the case's name, not its bytes.
void PrintTo(const TimerCase& tc, std::ostream* os) { *os << tc.name; }

class TimerTable : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTable, FiresAtTheExpectedFramesWithTheElapsedTime) {
  const TimerCase& tc = GetParam();
  std::vector<Call> log;
  CCScheduler* sched = new CCScheduler();
  Probe* target = new Probe(&log, "t");
  int frame = 0;
  std::vector<std::pair<int, float>> fires;
  target->onTick = [&](float dt) { fires.push_back({frame, dt}); };

  sched->scheduleSelector(schedule_selector(Probe::tick), target, tc.interval, tc.repeat, tc.delay,
                          false);
  EXPECT_EQ(2u, target->retainCount());
  for (frame = 0; frame < static_cast<int>(tc.dts.size()); ++frame) {
    sched->update(tc.dts[frame]);
  }

  ASSERT_EQ(tc.fires.size(), fires.size());
  for (size_t i = 0; i < fires.size(); ++i) {
    EXPECT_EQ(tc.fires[i].first, fires[i].first) << "firing " << i;
    EXPECT_FLOAT_EQ(tc.fires[i].second, fires[i].second) << "firing " << i;
  }
  EXPECT_EQ(tc.removedAtEnd ? 1u : 2u, target->retainCount());
  sched->release();
  EXPECT_EQ(1u, target->retainCount());
  target->release();
}

const std::vector<float> kHalves(10, 0.5f);
const std::vector<float> kThreeQuarters(8, 0.75f);

INSTANTIATE_TEST_SUITE_P(
    Scheduler, TimerTable,
    ::testing::Values(
        // Every frame from the second one on, with that frame's dt.
        TimerCase{"EveryFrame",
                  0.0f,
                  kCCRepeatForever,
                  0.0f,
                  {0.1f, 0.2f, 0.3f},
                  {{1, 0.2f}, {2, 0.3f}},
                  false},
        // Three firings one second apart, then gone.
        TimerCase{"IntervalOneRepeatTwo",
                  1.0f,
                  2,
                  0.0f,
                  kHalves,
                  {{2, 1.0f}, {4, 1.0f}, {6, 1.0f}},
                  true},
        // The overshoot of an interval firing is dropped.
        TimerCase{"OvershootDropped", 1.0f, 1, 0.0f, kThreeQuarters, {{2, 1.5f}, {4, 1.5f}}, true},
        // One firing after the delay, with the elapsed time including overshoot.
        TimerCase{"DelayOnce", 1.0f, 0, 2.0f, kThreeQuarters, {{3, 2.25f}}, true},
        // After the delay, interval firings forever; the delay's overshoot
        // carries into the first interval.
        TimerCase{"DelayThenForever",
                  1.0f,
                  kCCRepeatForever,
                  2.0f,
                  kThreeQuarters,
                  {{3, 2.25f}, {4, 1.0f}, {6, 1.5f}},
                  false},
        // Once, in the frame after scheduling.
        TimerCase{"OnceWithoutDelay", 0.0f, 0, 0.0f, {0.25f, 0.25f, 0.25f}, {{1, 0.25f}}, true},
        // Once after a delay (what a node's scheduleOnce asks for).
        TimerCase{"OnceAfterDelay", 0.0f, 0, 1.0f, kHalves, {{2, 1.0f}}, true},
        // A first frame of any length is not counted.
        TimerCase{"FirstFrameNotCounted",
                  1.0f,
                  kCCRepeatForever,
                  0.0f,
                  {5.0f, 0.5f, 0.5f},
                  {{2, 1.0f}},
                  false}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return info.param.name; });

TEST_F(SchedulerTest, ReschedulingOnlyChangesTheInterval) {
  Probe* t = probe("t");
  // Interval 1, fires twice in all.
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 1.0f, 1, 0.0f, false);
  frames(2, 0.5f);  // elapsed 0.5
  // A new interval and "forever": only the interval is taken.
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.6f, false);
  frames(1, 0.5f);  // elapsed 1.0 >= 0.6: fires with the kept elapsed time
  ASSERT_EQ(1u, log.size());
  EXPECT_FLOAT_EQ(1.0f, log[0].dt);
  frames(10, 0.5f);
  // Still the old repeat count: two firings in all, then removed.
  EXPECT_EQ(2u, log.size());
  EXPECT_EQ(1u, t->retainCount());
}

TEST_F(SchedulerTest, ReschedulingKeepsThePendingDelay) {
  Probe* t = probe("t");
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, 0, 2.0f, false);
  frames(2, 0.5f);
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, 0, 0.0f, false);
  frames(2, 0.5f);  // elapsed 1.5: the delay of 2 still holds
  EXPECT_TRUE(log.empty());
  frames(1, 0.5f);
  ASSERT_EQ(1u, log.size());
  EXPECT_FLOAT_EQ(2.0f, log[0].dt);
}

TEST_F(SchedulerTest, TimerUnschedulingItselfLetsTheNextTimerRunInTheSameFrame) {
  Probe* t = probe("t");
  // tick is the first timer: removing it moves tock into slot 0.
  t->onTick = [&](float) { sched->unscheduleSelector(schedule_selector(Probe::tick), t); };
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, false);
  sched->scheduleSelector(schedule_selector(Probe::tock), t, 0.0f, false);
  frames(3, 0.1f);
  EXPECT_EQ((std::vector<std::string>{"t.tick", "t.tock", "t.tock"}), names(log));
}

TEST_F(SchedulerTest, UnschedulingAnEarlierTimerDoesNotSkipTheNextOne) {
  Probe* t = probe("t");
  // tock (second) removes tick (first): the third timer must still run.
  Probe* other = probe("o");
  t->onTock = [&](float) { sched->unscheduleSelector(schedule_selector(Probe::tick), t); };
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, false);
  sched->scheduleSelector(schedule_selector(Probe::tock), t, 0.0f, false);
  sched->scheduleSelector(schedule_selector(Probe::update), t, 0.0f, false);
  sched->scheduleSelector(schedule_selector(Probe::tick), other, 0.0f, false);
  frames(3, 0.1f);  // the first frame only starts the timers
  EXPECT_EQ((std::vector<std::string>{"t.tick", "t.tock", "t.update", "o.tick", "t.tock",
                                      "t.update", "o.tick"}),
            names(log));
}

TEST_F(SchedulerTest, UnscheduleAllForTargetInsideItsTimerRemovesTheEntryAfterItsLoop) {
  Probe* t = probe("t");
  Probe* after = probe("after");
  t->onTick = [&](float) {
    sched->unscheduleAllForTarget(t);
    // The entry is still held until the loop ends.
    EXPECT_EQ(2u, t->retainCount());
  };
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, false);
  sched->scheduleSelector(schedule_selector(Probe::tock), t, 0.0f, false);
  sched->scheduleSelector(schedule_selector(Probe::tick), after, 0.0f, false);
  frames(1, 0.1f);  // first frame starts the timers
  frames(1, 0.1f);
  EXPECT_EQ((std::vector<std::string>{"t.tick", "after.tick"}), names(log));
  EXPECT_EQ(1u, t->retainCount());
  frames(1, 0.1f);
  EXPECT_EQ((std::vector<std::string>{"t.tick", "after.tick", "after.tick"}), names(log));
}

TEST_F(SchedulerTest, UnscheduleAllFromACallbackStopsEverything) {
  Probe* a = probe("a");
  Probe* b = probe("b");
  Probe* c = probe("c");
  sched->scheduleUpdateForTarget(a, 0, false);
  sched->scheduleUpdateForTarget(c, 1, false);
  sched->scheduleSelector(schedule_selector(Probe::tick), a, 0.0f, false);
  sched->scheduleSelector(schedule_selector(Probe::tick), b, 0.0f, false);
  frames(1, 0.1f);
  log.clear();
  a->onTick = [&](float) { sched->unscheduleAll(); };
  frames(1, 0.1f);
  // b's timer comes after a's in the table and no longer runs.
  EXPECT_EQ((std::vector<std::string>{"a.update", "c.update", "a.tick"}), names(log));
  log.clear();
  frames(3, 0.1f);
  EXPECT_TRUE(log.empty());
  for (Probe* p : {a, b, c}) EXPECT_EQ(1u, p->retainCount());
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInRegistrationOrder) {
  Probe* p3 = probe("p3");
  Probe* z1 = probe("z1");
  Probe* m5 = probe("m5");
  Probe* sys = probe("sys");
  Probe* z2 = probe("z2");
  Probe* m5b = probe("m5b");
  Probe* p3b = probe("p3b");
  sched->scheduleUpdateForTarget(p3, 3, false);
  sched->scheduleUpdateForTarget(z1, 0, false);
  sched->scheduleUpdateForTarget(m5, -5, false);
  sched->scheduleUpdateForTarget(sys, INT_MIN, false);
  sched->scheduleUpdateForTarget(z2, 0, false);
  sched->scheduleUpdateForTarget(m5b, -5, false);
  sched->scheduleUpdateForTarget(p3b, 3, false);
  frames(1, 0.5f);
  EXPECT_EQ((std::vector<std::string>{"sys.update", "m5.update", "m5b.update", "z1.update",
                                      "z2.update", "p3.update", "p3b.update"}),
            names(log));
  // Updates get the frame's dt, from the first frame on.
  for (const auto& c : log) EXPECT_FLOAT_EQ(0.5f, c.dt);
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimers) {
  Probe* t = probe("t");
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, false);
  sched->scheduleUpdateForTarget(t, 5, false);
  frames(2, 0.1f);
  EXPECT_EQ((std::vector<std::string>{"t.update", "t.update", "t.tick"}), names(log));
}

TEST_F(SchedulerTest, UnscheduleUpdateInsideAnUpdateTakesEffectAtOnceAndIsUndoable) {
  Probe* a = probe("a");
  Probe* b = probe("b");
  Probe* c = probe("c");
  sched->scheduleUpdateForTarget(a, -1, false);
  sched->scheduleUpdateForTarget(b, 2, false);
  sched->scheduleUpdateForTarget(c, 3, false);
  // a drops b (skipped this frame) and c, then takes c back with another
  // priority: c keeps its old place.
  a->onUpdate = [&](float) {
    sched->unscheduleUpdateForTarget(b);
    sched->unscheduleUpdateForTarget(c);
    sched->scheduleUpdateForTarget(c, -10, false);
    // The marked entry still holds its reference until the frame ends.
    EXPECT_EQ(2u, b->retainCount());
    a->onUpdate = nullptr;
  };
  frames(1, 0.1f);
  EXPECT_EQ((std::vector<std::string>{"a.update", "c.update"}), names(log));
  EXPECT_EQ(1u, b->retainCount());
  log.clear();
  frames(1, 0.1f);
  EXPECT_EQ((std::vector<std::string>{"a.update", "c.update"}), names(log));
}

TEST_F(SchedulerTest, UpdateAddedDuringThePassRunsOnlyWhenFurtherOn) {
  Probe* a = probe("a");
  Probe* right = probe("right");  // lands right after a: not called this pass
  Probe* later = probe("later");  // lands in the positive list: called
  Probe* b = probe("b");
  sched->scheduleUpdateForTarget(a, 0, false);
  sched->scheduleUpdateForTarget(b, 1, false);
  a->onUpdate = [&](float) {
    sched->scheduleUpdateForTarget(right, 0, false);
    sched->scheduleUpdateForTarget(later, 2, false);
    a->onUpdate = nullptr;
  };
  frames(1, 0.1f);
  EXPECT_EQ((std::vector<std::string>{"a.update", "b.update", "later.update"}), names(log));
  log.clear();
  frames(1, 0.1f);
  EXPECT_EQ((std::vector<std::string>{"a.update", "right.update", "b.update", "later.update"}),
            names(log));
}

TEST_F(SchedulerTest, PauseStopsTimersAndUpdateResumeContinuesTheTimer) {
  Probe* t = probe("t");
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 1.0f, false);
  sched->scheduleUpdateForTarget(t, 0, false);
  frames(2, 0.5f);  // timer elapsed 0.5
  log.clear();
  sched->pauseTarget(t);
  frames(5, 0.5f);
  EXPECT_TRUE(log.empty());
  sched->resumeTarget(t);
  frames(1, 0.5f);  // elapsed 1.0: fires
  EXPECT_EQ((std::vector<std::string>{"t.update", "t.tick"}), names(log));
  EXPECT_FLOAT_EQ(1.0f, log[1].dt);
}

TEST_F(SchedulerTest, PausedTargetsAndTheirFlags) {
  Probe* t = probe("t");
  // Created paused: nothing runs.
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, true);
  sched->scheduleUpdateForTarget(t, 0, true);
  frames(3, 0.1f);
  EXPECT_TRUE(log.empty());
  // A further timer on the existing entry keeps the entry's paused flag, and
  // a second update registration keeps the update's.
  sched->scheduleSelector(schedule_selector(Probe::tock), t, 0.0f, false);
  sched->scheduleUpdateForTarget(t, 0, false);
  frames(3, 0.1f);
  EXPECT_TRUE(log.empty());
  sched->resumeTarget(t);
  frames(2, 0.1f);
  EXPECT_EQ((std::vector<std::string>{"t.update", "t.update", "t.tick", "t.tock"}), names(log));
  // Pausing a target without entries is harmless.
  Probe* none = probe("none");
  sched->pauseTarget(none);
  sched->resumeTarget(none);
  sched->pauseTarget(nullptr);
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriorityKeepsLowerUpdates) {
  Probe* sys = probe("sys");
  Probe* neg = probe("neg");
  Probe* zero = probe("zero");
  Probe* pos = probe("pos");
  Probe* timed = probe("timed");
  sched->scheduleUpdateForTarget(sys, INT_MIN, false);
  sched->scheduleUpdateForTarget(neg, -3, false);
  sched->scheduleUpdateForTarget(zero, 0, false);
  sched->scheduleUpdateForTarget(pos, 4, false);
  sched->scheduleSelector(schedule_selector(Probe::tick), timed, 0.0f, false);
  sched->unscheduleAllWithMinPriority(-3);
  frames(2, 0.1f);
  EXPECT_EQ((std::vector<std::string>{"sys.update", "sys.update"}), names(log));
  log.clear();
  sched->unscheduleAll();
  frames(1, 0.1f);
  EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, NullAndUnknownArgumentsAreIgnored) {
  testing::internal::CaptureStderr();
  Probe* t = probe("t");
  sched->unscheduleSelector(schedule_selector(Probe::tick), t);
  sched->unscheduleSelector(nullptr, t);
  sched->unscheduleSelector(schedule_selector(Probe::tick), nullptr);
  sched->unscheduleUpdateForTarget(nullptr);
  sched->unscheduleUpdateForTarget(t);
  sched->unscheduleAllForTarget(nullptr);
  sched->unscheduleAllForTarget(t);
  sched->scheduleUpdateForTarget(nullptr, 0, false);
  sched->scheduleSelector(nullptr, t, 0.0f, false);
  testing::internal::GetCapturedStderr();
  frames(2, 0.1f);
  EXPECT_TRUE(log.empty());
  // Unscheduling a selector the target doesn't have leaves the others.
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, false);
  sched->unscheduleSelector(schedule_selector(Probe::tock), t);
  frames(2, 0.1f);
  EXPECT_EQ(1u, log.size());
}

TEST_F(SchedulerTest, LastFiringThatReschedulesItsSelectorKeepsTheNewTimer) {
  Probe* t = probe("t");
  int fired = 0;
  // A one-shot that re-arms itself from its own call: the finished timer must
  // remove itself, not the new timer of the same selector.
  t->onTick = [&](float) {
    ++fired;
    if (fired < 3) {
      sched->unscheduleSelector(schedule_selector(Probe::tick), t);
      sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, 0, 1.0f, false);
    }
  };
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, 0, 1.0f, false);
  frames(20, 0.5f);
  EXPECT_EQ(3, fired);
  EXPECT_EQ(1u, t->retainCount());
}

TEST_F(SchedulerTest, TargetReleasedByItsOwnerLivesUntilUnscheduled) {
  std::vector<Call> local;
  Probe* t = new Probe(&local, "t");
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, false);
  sched->scheduleUpdateForTarget(t, 0, false);
  t->release();  // only the scheduler holds it now
  frames(2, 0.1f);
  EXPECT_EQ((std::vector<std::string>{"t.update", "t.update", "t.tick"}), names(local));
  // A callback unscheduling everything of its own target: the target dies at
  // the end of the frame, after its update returned (ASan checks the rest).
  t->onTick = [&](float) { sched->unscheduleAllForTarget(t); };
  frames(1, 0.1f);
  frames(1, 0.1f);
  EXPECT_EQ(5u, local.size());
}

TEST_F(SchedulerTest, TimerFiringAfterItsTargetsUpdateWasDroppedStillWorks) {
  Probe* t = probe("t");
  sched->scheduleUpdateForTarget(t, 0, false);
  sched->scheduleSelector(schedule_selector(Probe::tick), t, 0.0f, false);
  t->onUpdate = [&](float) { sched->unscheduleUpdateForTarget(t); };
  frames(3, 0.1f);
  EXPECT_EQ((std::vector<std::string>{"t.update", "t.tick", "t.tick"}), names(log));
}

}  // namespace
