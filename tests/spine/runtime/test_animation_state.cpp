// The animation state's rules the game's nodes rely on: unknown names, the
// END/START order, event windows, loop completion counts, time scale, written
// lastTime and duration, re-entrant listeners and mixing.
#include <gtest/gtest.h>

#include <cmath>

#include "SpineFixture.h"

namespace {

using spine::CCSkeletonAnimation;
using spinetest::Recorder;
using Log = std::vector<std::string>;

// Each test gets the Probe skeleton's data, one CCSkeletonAnimation on it, and a Recorder attached
// to that skeleton.
class AnimationState : public spinetest::SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    // If the GL view setup failed fatally, loading is skipped.
    if (HasFatalFailure()) return;
    data = load("Probe");
    ASSERT_NE(data, nullptr);
    skeleton = new CCSkeletonAnimation(data);
    recorder.attach(skeleton);
  }
  void TearDown() override {
    // Tests that hand the skeleton's last reference elsewhere set it to null, which stops a second
    // release here.
    if (skeleton != nullptr) skeleton->release();
    SpineFixture::TearDown();
  }
  void steps(int n, float dt) {
    // Each update is one event window; for example, steps(4, 0.25f) advances 1 s in four windows
    // of 0.25 s.
    for (int i = 0; i < n; ++i) skeleton->update(dt);
  }

  spSkeletonData* data = nullptr;
  CCSkeletonAnimation* skeleton = nullptr;
  Recorder recorder;
};

TEST_F(AnimationState, UnknownNameLogsChangesNothingAndFiresNothing) {
  spTrackEntry* tick = skeleton->setAnimation(0, "Tick", true);
  // Drops the Tick:start logged by the first setAnimation, so only calls caused by the unknown
  // name would remain.
  recorder.log.clear();
  testkit::LogSink sink;
  EXPECT_EQ(skeleton->setAnimation(0, "NoSuchAnimation", false), nullptr);
  EXPECT_EQ(sink.lines(), Log{"Spine: Animation not found: NoSuchAnimation"});
  EXPECT_EQ(skeleton->getCurrent(0), tick);
  EXPECT_TRUE(recorder.log.empty());
  EXPECT_EQ(skeleton->setAnimation(0, "", false), nullptr);  // the empty name of unknown states
  EXPECT_EQ(skeleton->getCurrent(0), tick);
}

TEST_F(AnimationState, ReplacingDeliversEndOfTheOldWhileCurrentThenStartOfTheNew) {
  skeleton->setAnimation(0, "Swing", true);
  steps(3, 0.1f);
  recorder.log.clear();
  // Both callbacks fire synchronously inside setAnimation: the old entry ends while it is still
  // current, then the new one starts.
  spTrackEntry* entry = skeleton->setAnimation(0, "Rest", false);
  EXPECT_EQ(recorder.log, (Log{"Swing:end", "Rest:start"}));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(skeleton->getCurrent(0), entry);
  EXPECT_FLOAT_EQ(entry->time, 0);
  // A lastTime of -1 makes the first window start before 0, so a key at time 0 fires on the first
  // update.
  EXPECT_FLOAT_EQ(entry->lastTime, -1);
  EXPECT_STREQ(entry->animation->name, "Rest");
}

TEST_F(AnimationState, LoopingDeliversEventsInTheirWindowsAndCountsLoops) {
  skeleton->setAnimation(0, "Tick", true);  // events at 0, 0.5 and 1.0 of 1 s
  recorder.log.clear();
  // 9 × 0.25 = 2.25 s: two full loops and a quarter of the third.
  steps(9, 0.25f);
  // At 1.0 the first loop ends and the second starts: the first loop's last
  // key, its completion, then the second loop's first key.
  EXPECT_EQ(recorder.log, (Log{"Tick:event:begin",                       // (-1, 0.25]
                               "Tick:event:middle",                      // (0.25, 0.5]
                               "Tick:event:end", "Tick:complete:1",      // (0.75, 1.0]
                               "Tick:event:begin", "Tick:event:middle",  // (1.25, 1.5]
                               "Tick:event:end", "Tick:complete:2",      // (1.75, 2.0]
                               "Tick:event:begin"}));
  // time is not wrapped to the loop; it keeps counting past the 1 s duration.
  EXPECT_FLOAT_EQ(skeleton->getCurrent(0)->time, 2.25f);
  EXPECT_FLOAT_EQ(skeleton->getCurrent(0)->lastTime, 2.25f);
}

TEST_F(AnimationState, NonLoopingCompletesOnce) {
  skeleton->setAnimation(0, "Swing", false);  // 2 s, no events
  recorder.log.clear();
  // 30 × 0.25 = 7.5 s, well past Swing's 2 s, yet a non-looping entry completes only once.
  steps(30, 0.25f);
  EXPECT_EQ(recorder.log, (Log{"Swing:complete:1"}));
}

TEST_F(AnimationState, TimeScaleMultipliesTheAdvance) {
  skeleton->timeScale = 2;
  skeleton->setAnimation(0, "Swing", true);
  recorder.log.clear();
  // A timeScale of 2 turns 4 × 0.25 s into 2 s of animation, exactly one Swing period.
  steps(4, 0.25f);  // 2 s of animation
  EXPECT_EQ(recorder.log, (Log{"Swing:complete:1"}));
  EXPECT_FLOAT_EQ(skeleton->getCurrent(0)->time, 2.0f);
}

TEST_F(AnimationState, WrittenLastTimeShiftsTheFirstWindow) {
  spTrackEntry* entry = skeleton->setAnimation(0, "Tick", false);
  // With the window starting at 0.5, the keys at 0 and 0.5 both fall outside (0.5, 0.75].
  entry->lastTime = 0.5f;
  recorder.log.clear();
  steps(1, 0.75f);
  EXPECT_EQ(recorder.log, Log{});  // nothing keyed in (0.5, 0.75]
  steps(1, 0.25f);
  EXPECT_EQ(recorder.log, (Log{"Tick:event:end", "Tick:complete:1"}));
}

TEST_F(AnimationState, WrittenDurationChangesTheLoopPeriodOfEverySkeletonOnTheData) {
  CCSkeletonAnimation* other = new CCSkeletonAnimation(data);
  Recorder otherRecorder;
  otherRecorder.attach(other);
  skeleton->setAnimation(0, "Swing", true);
  other->setAnimation(0, "Swing", true);
  // The spAnimation belongs to the shared data, so a duration of 0.5 applies to both skeletons.
  skeleton->getCurrent(0)->animation->duration = 0.5f;  // the current entry reads it live
  recorder.log.clear();
  otherRecorder.log.clear();
  steps(2, 0.25f);
  // other reaches 0.5 in a single update, and skeleton in two.
  other->update(0.5f);
  EXPECT_EQ(recorder.log, (Log{"Swing:complete:1"}));
  EXPECT_EQ(otherRecorder.log, (Log{"Swing:complete:1"}));
  other->release();
}

TEST_F(AnimationState, AnEntryOwnEndTimeLeavesTheSharedDurationAlone) {
  CCSkeletonAnimation* other = new CCSkeletonAnimation(data);
  Recorder otherRecorder;
  otherRecorder.attach(other);
  // endTime changes only this entry's period. 4 × 0.25 = 1 s makes two 0.5 s loops here, while
  // other's 1 s stays inside Swing's 2 s.
  skeleton->setAnimation(0, "Swing", true)->endTime = 0.5f;
  other->setAnimation(0, "Swing", true);
  recorder.log.clear();
  otherRecorder.log.clear();
  steps(4, 0.25f);
  other->update(1.0f);
  EXPECT_EQ(recorder.log, (Log{"Swing:complete:1", "Swing:complete:2"}));
  EXPECT_EQ(otherRecorder.log, Log{});
  EXPECT_FLOAT_EQ(spSkeletonData_findAnimation(data, "Swing")->duration, 2.0f);
  other->release();
}

TEST_F(AnimationState, ListenerReplacingTheEntryStopsItsRemainingEvents) {
  skeleton->setAnimation(0, "Tick", true);
  // The hook replaces Tick on its first event, inside the same update that has all three keys due.
  recorder.hook = [](CCSkeletonAnimation* s, spEventType type) {
    if (type == SP_ANIMATION_EVENT && s->getCurrent(0)->animation->name == std::string("Tick")) {
      s->setAnimation(0, "Rest", false);
    }
  };
  recorder.log.clear();
  steps(1, 1.0f);  // begin, middle and end are all due; only begin is delivered
  EXPECT_EQ(recorder.log, (Log{"Tick:event:begin", "Tick:end", "Rest:start"}));
  EXPECT_STREQ(skeleton->getCurrent(0)->animation->name, "Rest");
  // The new entry's lastTime is still -1, so its first update starts its window before 0.
  EXPECT_FLOAT_EQ(skeleton->getCurrent(0)->lastTime, -1);  // the new entry is untouched
}

TEST_F(AnimationState, ListenerThatRemovesAndReleasesItsSkeletonDoesNotCrash) {
  engine2d::CCNode* parent = engine2d::CCNode::create();
  parent->addChild(skeleton);
  skeleton->setAnimation(0, "Tick", true);
  CCSkeletonAnimation* owned = skeleton;
  // With skeleton null, TearDown skips the release that the hook performs.
  skeleton = nullptr;  // the listener drops the last owner reference
  recorder.hook = [&owned, parent](CCSkeletonAnimation* s, spEventType type) {
    if (type == SP_ANIMATION_EVENT && owned != nullptr) {
      // The listener is cleared first, so no further callbacks from this update reach the
      // recorder.
      s->setAnimationListener(nullptr, nullptr);
      // Removing the child drops the parent's reference, and owned->release() drops the test's, so
      // the skeleton is freed while its update is still running.
      parent->removeAllChildrenWithCleanup(true);
      s->setToSetupPose();
      owned->release();
      owned = nullptr;
    }
  };
  recorder.log.clear();
  owned->update(1.0f);
  EXPECT_EQ(owned, nullptr);
  EXPECT_EQ(recorder.log, (Log{"Tick:event:begin"}));
}

TEST_F(AnimationState, ListenerSettingAnimationsFromEndAndStartEndsEachOnce) {
  skeleton->setAnimation(0, "Swing", true);
  // once stops recursion. When Rest later replaces Hold, Hold's end would otherwise set Hold
  // again.
  bool once = true;
  recorder.hook = [&once](CCSkeletonAnimation* s, spEventType type) {
    if (type == SP_ANIMATION_END && once) {
      once = false;
      s->setAnimation(0, "Hold", false);
    }
  };
  recorder.log.clear();
  spTrackEntry* entry = skeleton->setAnimation(0, "Rest", false);
  // Order: Swing ends, and the hook sets Hold inside that END callback, so Hold starts. The outer
  // call then ends Hold and starts Rest.
  EXPECT_EQ(recorder.log, (Log{"Swing:end", "Hold:start", "Hold:end", "Rest:start"}));
  EXPECT_EQ(skeleton->getCurrent(0), entry);
  steps(5, 0.25f);
  EXPECT_EQ(recorder.log.back(), "Rest:complete:1");
}

TEST_F(AnimationState, MixBlendsThePoseAndAcceptsAnyPair) {
  // Mix times are keyed by the pair of names; a pair with an unknown name is skipped.
  skeleton->setMix("Hold", "Rest", 1.0f);
  skeleton->setMix("Rest", "Rest", 0.5f);          // the same animation on both ends
  skeleton->setMix("Hold", "NoSuchAnimation", 1);  // ignored, no crash
  skeleton->setAnimation(0, "Hold", false);        // turns b1 to 90 over 1 s
  steps(4, 0.25f);
  spBone* b1 = skeleton->findBone("b1");
  EXPECT_NEAR(b1->rotation, 90, 1e-3);
  // Resetting the bones shows that the 90 seen after switching comes from the mix out of Hold,
  // since Rest keys no bone.
  skeleton->setToSetupPose();  // Rest keys no bone: the mix carries Hold's pose
  skeleton->setAnimation(0, "Rest", false);
  // 0.5 s is halfway through the 1 s mix.
  steps(1, 0.5f);
  EXPECT_NEAR(b1->rotation, 90, 1e-3);       // Hold at its end holds 90 while mixing out
  skeleton->setAnimation(0, "Rest", false);  // Rest -> Rest mixes as well
  steps(2, 0.5f);
  EXPECT_NE(skeleton->getCurrent(0), nullptr);
}

TEST_F(AnimationState, BonesFollowTheAnimationAndSetupPoseRestoresThem) {
  skeleton->setAnimation(0, "Hold", false);
  // Hold turns b1 from 0 to 90 over 1 s, so 0.5 s gives 45.
  skeleton->update(0.5f);
  spBone* b1 = skeleton->findBone("b1");
  EXPECT_NEAR(b1->rotation, 45, 1e-3);
  skeleton->update(5.0f);
  EXPECT_NEAR(b1->rotation, 90, 1e-3);  // held at the last key
  // b2 sits 30 right and 15 above b1, turned by b1's 90 degrees.
  spBone* b2 = skeleton->findBone("b2");
  EXPECT_NEAR(b2->worldX, 30 - 15, 1e-3);
  EXPECT_NEAR(b2->worldY, 15 + 30, 1e-3);
  skeleton->setToSetupPose();
  EXPECT_FLOAT_EQ(b1->rotation, 0);
  // update(0) applies the current entry again at its time, putting b1 back at 90.
  skeleton->update(0);
  EXPECT_NEAR(b1->rotation, 90, 1e-3);  // the entry still poses it
}

TEST_F(AnimationState, HugeFrameAndZeroDurationStayBounded) {
  skeleton->setAnimation(0, "Tick", true);
  recorder.log.clear();
  // One update of 1e9 s of animation.
  skeleton->update(1e9f);
  ASSERT_FALSE(recorder.log.empty());
  // At most 17 loops' events and completions; the last completion counts
  // every loop, and the loop it starts opens with its first key.
  EXPECT_LE(recorder.log.size(), 17u * 4);
  ASSERT_GE(recorder.log.size(), 2u);
  // The completion count still counts all 1e9 loops, even though events are delivered for a
  // bounded number of loops only.
  EXPECT_EQ(recorder.log[recorder.log.size() - 2], "Tick:complete:1000000000");
  EXPECT_EQ(recorder.log.back(), "Tick:event:begin");
  spSkeletonData* zero = nullptr;
  {
    // Animation "z" has no timelines, so its duration is 0.
    const std::string text = R"({"bones":[{"name":"a"}],"animations":{"z":{}}})";
    spSkeletonJson* json = spSkeletonJson_create(nullptr);
    zero = spSkeletonJson_readSkeletonData(json, text.data(), text.size());
    spSkeletonJson_dispose(json);
  }
  ASSERT_NE(zero, nullptr);
  CCSkeletonAnimation* z = new CCSkeletonAnimation(zero);
  Recorder zr;
  zr.attach(z);
  z->setAnimation(0, "z", true);
  zr.log.clear();
  z->update(0.1f);
  z->update(0.1f);
  // Two updates of a zero-duration loop give a single completion, not one per update or an endless
  // loop.
  EXPECT_EQ(zr.log, (Log{"z:complete:1"}));
  z->release();
  spSkeletonData_dispose(zero);
}

TEST(AnimationStateNullData, SkeletonWithoutDataPlaysAndDrawsNothing) {
  // Without a fixture, the GL view has to be set up here before a node is created.
  testkit::ensureGLView();
  CCSkeletonAnimation* s = new CCSkeletonAnimation(nullptr);
  testkit::LogSink sink;
  // With null data, setAnimation returns null and the calls after it are expected not to crash;
  // there is no skeleton, and the bounding box has zero width.
  EXPECT_EQ(s->setAnimation(0, "Idle", true), nullptr);
  s->update(0.1f);
  s->setToSetupPose();
  s->draw();
  EXPECT_EQ(s->skeleton, nullptr);
  EXPECT_EQ(s->boundingBox().size.width, 0);
  s->release();
}

}  // namespace
