// Timelines: auto-play, first frames and tweens, base values, easing, the
// visible switch, rotations, callback and sound keyframes, completion and
// chaining; and what they draw.

#include "LayoutTestSupport.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using namespace engine2d::extension;
using layouttest::RecordingTarget;

namespace {

// Loads JSON layouts through the test compiler into a 480 by 320 root that joins the running
// scene. It then drives the root's timelines with fixed frames, so times and positions can be
// checked to the frame.
class Timelines : public layouttest::LayoutFixture {
 protected:
  /// Loads `json` (through the test library), adds the root to the running
  /// scene and gives back its timelines.
  CCBAnimationManager* show(const std::string& json, CCObject* owner = nullptr) {
    // The fixture keeps the root so it outlives the autorelease pool. The three nulls leave those
    // arguments unset, and the test library supplies the loaders.
    root = keep(layouttest::readBytes(layouttest::compile(json), owner, CCSize(480, 320), nullptr,
                                      nullptr, nullptr, layouttest::testLibrary()));
    if (root == nullptr) {
      ADD_FAILURE() << "the layout did not load";
      return nullptr;
    }
    scene->addChild(root);
    // Null when the reader attached no timelines to the root, which is why callers assert on it.
    return dynamic_cast<CCBAnimationManager*>(root->getUserObject());
  }
  /// Frames of 1/100 s until `seconds` have passed.
  void run(double seconds) { pump.step(static_cast<int>(seconds * 100 + 0.5), 0.01); }
  // Indexes root's children directly, with no range check.
  CCNode* child(unsigned int i) {
    return static_cast<CCNode*>(root->getChildren()->objectAtIndex(i));
  }

  CCNode* root = nullptr;
};

// Appends each completed sequence name in the order the manager reports them.
struct Delegate : public CCBAnimationManagerDelegate {
  void animationSequenceCompleted(const char* name) override { completed.push_back(name); }
  std::vector<std::string> completed;
};

// One child moves from x 0 to x 100 over the one-second Move sequence, which autoplays once
// loading ends.
const char* kMover = R"({
  "sequences": [{"name": "Move", "duration": 1}], "autoPlay": "Move",
  "root": {"class": "CCNode", "children": [{"class": "CCNode",
    "properties": [{"name": "position", "type": "Position", "value": [0, 0]}],
    "animations": {"Move": {"position": {"keyframes": [
      {"time": 0, "value": [0, 0]}, {"time": 1, "value": [100, 0]}]}}}}]}})";

TEST_F(Timelines, TheAutoPlaySequenceStartsAfterLoading) {
  CCBAnimationManager* manager = show(kMover);
  ASSERT_NE(manager, nullptr);
  EXPECT_STREQ(manager->getRunningSequenceName(), "Move");
  // At 0.5 s the linear segment is halfway, so x is 50 within a frame's error.
  run(0.5);
  EXPECT_NEAR(child(0)->getPosition().x, 50, 2);
  // 1.1 s in total passes the one-second end, so the last keyframe's value holds and no sequence
  // runs.
  run(0.6);
  EXPECT_FLOAT_EQ(child(0)->getPosition().x, 100);
  EXPECT_EQ(manager->getRunningSequence(), nullptr);
  EXPECT_EQ(manager->getLastCompletedSequenceName(), "Move");
}

TEST_F(Timelines, ASingleKeyframeIsSetAtTheStartWithoutAnAction) {
  CCBAnimationManager* manager = show(R"({"sequences": [{"name": "Tilt", "duration": 1}],
    "root": {"class": "CCNode", "children": [{"class": "CCNode",
      "animations": {"Tilt": {"rotation": {"keyframes": [{"time": 0.5, "value": 45}]}}}}]}})");
  ASSERT_NE(manager, nullptr);
  // The lone keyframe's 0.5 s time plays no part: its value is applied at once and no action is
  // scheduled.
  manager->runAnimationsForSequenceNamed("Tilt");
  EXPECT_FLOAT_EQ(child(0)->getRotation(), 45);
  EXPECT_EQ(child(0)->numberOfRunningActions(), 0u);
}

TEST_F(Timelines, ATweenFirstMovesFromTheCurrentStateThenTheChainWaitsForIt) {
  CCBAnimationManager* manager = show(R"({"sequences": [{"name": "Slide", "duration": 1}],
    "root": {"class": "CCNode", "children": [{"class": "CCNode",
      "animations": {"Slide": {"position": {"keyframes": [
        {"time": 0, "value": [100, 0]}, {"time": 1, "value": [200, 0]}]}}}}]}})");
  ASSERT_NE(manager, nullptr);
  // The node starts at 0, away from the first keyframe's 100, so the tween has a distance to
  // cover.
  child(0)->setPosition(CCPoint(0, 0));
  manager->runAnimationsForSequenceNamedTweenDuration("Slide", 0.5f);
  run(0.25);
  EXPECT_NEAR(child(0)->getPosition().x, 50, 3);  // halfway through the tween
  // At 0.55 s the chain has run 0.05 s of the 100-to-200 segment, so x is 100 + 0.05 × 100 = 105.
  run(0.3);
  EXPECT_NEAR(child(0)->getPosition().x, 105, 3);  // the chain started at 0.5 s
}

TEST_F(Timelines, PropertiesTheSequenceDoesNotAnimateReturnToTheirFileValues) {
  CCBAnimationManager* manager = show(R"({
    "sequences": [{"name": "Spin", "duration": 0.5}, {"name": "Slide", "duration": 0.5}],
    "root": {"class": "CCNode", "children": [{"class": "CCNode",
      "properties": [{"name": "rotation", "type": "Degrees", "value": 10},
                     {"name": "position", "type": "Position", "value": [5, 6]}],
      "animations": {
        "Spin": {"rotation": {"keyframes": [{"time": 0, "value": 10}, {"time": 0.5, "value": 90}]}},
        "Slide": {"position": {"keyframes": [{"time": 0, "value": [5, 6]}, {"time": 0.5, "value": [50, 6]}]}}}}]}})");
  ASSERT_NE(manager, nullptr);
  manager->runAnimationsForSequenceNamed("Spin");
  // Spin ends on its last keyframe, 90, and stays there once it finishes.
  run(0.6);
  EXPECT_FLOAT_EQ(child(0)->getRotation(), 90);
  // Slide does not animate rotation, so rotation goes back to the file value of 10.
  manager->runAnimationsForSequenceNamed("Slide");
  EXPECT_FLOAT_EQ(child(0)->getRotation(), 10);  // at once, with no tween
  run(0.6);
  EXPECT_FLOAT_EQ(child(0)->getPosition().x, 50);
  // With a tween, the way back is a linear move over the tween.
  manager->runAnimationsForSequenceIdTweenDuration(manager->getSequenceId("Spin"), 0);
  run(0.6);
  // A 0.4 s tween brings rotation from 90 back to 10. At 0.2 s it is halfway: 90 − 80 × 0.5 = 50.
  manager->runAnimationsForSequenceNamedTweenDuration("Slide", 0.4f);
  run(0.2);
  EXPECT_NEAR(child(0)->getRotation(), 50, 3);
}

TEST_F(Timelines, EasingCodesMapToTheirKinds) {
  // A bare manager is enough here, since no layout is loaded. It is created with new and released
  // at the end.
  CCBAnimationManager* manager = new CCBAnimationManager();
  struct Case {
    int type;
    const std::type_info& kind;
  };
  // Codes 0 to 13 each map to their own kind. 14 and −1 lie outside that range, so they come back
  // as the plain move and log a message.
  const Case cases[] = {
      {0, typeid(CCBEaseInstant)},   {1, typeid(CCMoveTo)},           {2, typeid(CCEaseIn)},
      {3, typeid(CCEaseOut)},        {4, typeid(CCEaseInOut)},        {5, typeid(CCEaseElasticIn)},
      {6, typeid(CCEaseElasticOut)}, {7, typeid(CCEaseElasticInOut)}, {8, typeid(CCEaseBounceIn)},
      {9, typeid(CCEaseBounceOut)},  {10, typeid(CCEaseBounceInOut)}, {11, typeid(CCEaseBackIn)},
      {12, typeid(CCEaseBackOut)},   {13, typeid(CCEaseBackInOut)},   {14, typeid(CCMoveTo)},
      {-1, typeid(CCMoveTo)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    testkit::LogSink log;
    CCActionInterval* eased =
        manager->getEaseAction(CCMoveTo::create(1, CCPoint(1, 1)), c.type, 2.5f);
    ASSERT_NE(eased, nullptr);
    EXPECT_EQ(typeid(*eased), c.kind);
    // The message is expected for exactly the codes outside 0 to 13.
    const bool unknown = c.type < 0 || c.type > 13;
    EXPECT_EQ(log.contains("CCBReader: Unkown easing type " + std::to_string(c.type)), unknown);
  }
  auto* rate =
      dynamic_cast<CCEaseIn*>(manager->getEaseAction(CCMoveTo::create(1, CCPoint(1, 1)), 2, 2.5f));
  ASSERT_NE(rate, nullptr);
  EXPECT_FLOAT_EQ(rate->getRate(), 2.5f);
  // A switch segment keeps its timing whatever the easing.
  CCActionInterval* sequence =
      CCSequence::createWithTwoActions(CCDelayTime::create(1), CCShow::create());
  // The very same pointer comes back: a sequence is not wrapped, even for code 4.
  EXPECT_EQ(manager->getEaseAction(sequence, 4, 2), sequence);
  manager->release();
}

TEST_F(Timelines, InstantEasingJumpsAtTheStartOfItsSegment) {
  CCBAnimationManager* manager = show(R"({"sequences": [{"name": "Jump", "duration": 1}],
    "root": {"class": "CCNode", "children": [{"class": "CCNode",
      "animations": {"Jump": {"position": {"keyframes": [
        {"time": 0, "value": [0, 0], "easing": "instant"}, {"time": 1, "value": [80, 0]}]}}}}]}})");
  ASSERT_NE(manager, nullptr);
  manager->runAnimationsForSequenceNamed("Jump");
  // Only 0.05 s into the one-second segment, the instant easing has already jumped to the next
  // keyframe's 80.
  run(0.05);
  EXPECT_FLOAT_EQ(child(0)->getPosition().x, 80);
}

TEST_F(Timelines, VisibilitySwitchesAtTheEndKeyframeWhateverTheEasing) {
  CCBAnimationManager* manager = show(R"({"sequences": [{"name": "Blink", "duration": 1}],
    "root": {"class": "CCNode", "children": [{"class": "CCNode",
      "animations": {"Blink": {"visible": {"keyframes": [
        {"time": 0, "value": false, "easing": "easeIn", "easingOption": 3},
        {"time": 0.5, "value": true}]}}}}]}})");
  ASSERT_NE(manager, nullptr);
  manager->runAnimationsForSequenceNamed("Blink");
  // The first keyframe's false is applied as soon as the sequence runs.
  EXPECT_FALSE(child(0)->isVisible());
  // Still hidden at 0.45 s, just before the 0.5 s keyframe. At 0.55 s it shows.
  run(0.45);
  EXPECT_FALSE(child(0)->isVisible());
  run(0.1);
  EXPECT_TRUE(child(0)->isVisible());
}

// Three keyframes, the first after the start: each segment runs between its
// own keyframes' times, eased by the easing and the rate of the keyframe that
// starts it (the keyframe at its end has no say).
TEST_F(Timelines, EachSegmentTakesTheEasingAndRateOfItsFirstKeyframe) {
  CCBAnimationManager* manager = show(R"({"sequences": [{"name": "Ease", "duration": 2}],
    "root": {"class": "CCNode", "children": [{"class": "CCNode",
      "animations": {"Ease": {"position": {"keyframes": [
        {"time": 0.5, "value": [0, 0], "easing": "easeIn", "easingOption": 3},
        {"time": 1.5, "value": [100, 0], "easing": "linear"},
        {"time": 2, "value": [200, 0]}]}}}}]}})");
  ASSERT_NE(manager, nullptr);
  // The start position of −50 is overwritten by the first keyframe's value, even though that
  // keyframe sits at 0.5 s.
  child(0)->setPosition(CCPoint(-50, 0));
  manager->runAnimationsForSequenceNamed("Ease");
  EXPECT_FLOAT_EQ(child(0)->getPosition().x, 0) << "the first keyframe's value at once";
  run(0.4);
  EXPECT_FLOAT_EQ(child(0)->getPosition().x, 0) << "nothing moves before the first keyframe";
  run(0.6);  // 1.0 s: halfway through the first segment, t^3 puts it at 12.5 %
  EXPECT_NEAR(child(0)->getPosition().x, 12.5, 1);
  run(0.25);  // 1.25 s: 0.75^3
  EXPECT_NEAR(child(0)->getPosition().x, 42.2, 2.5);  // a frame of 0.01 s is 2.3 here
  run(0.5);  // 1.75 s: halfway through the linear second segment
  EXPECT_NEAR(child(0)->getPosition().x, 150, 2.5);
  // 2.05 s passes the two-second end, so x lands exactly on the last value.
  run(0.3);
  EXPECT_FLOAT_EQ(child(0)->getPosition().x, 200);
}

// The period of an elastic easing travels from the file to the action: an
// elastic-out segment of period 0.45 is at 97.6 % halfway, where the default
// period 0.3 would put it at 101.6 %.
TEST_F(Timelines, TheElasticPeriodOfAFileReachesTheSegment) {
  // option is spliced into the first keyframe's JSON. The empty option leaves the period out, so
  // the default applies.
  struct Case {
    const char* option;
    double halfway;
  };
  // 101.5625 is 100 × (1 + 2⁻⁵ × 0.5): at t = 0.5 the decay factor is 2⁻⁵ and the sine term is 0.5
  // for period 0.3. Period 0.45 gives a sine of about −0.766, hence 97.607.
  for (const Case& c : {Case{R"(, "easingOption": 0.45)", 97.607}, Case{"", 101.5625}}) {
    SCOPED_TRACE(c.option);
    CCBAnimationManager* manager = show(std::string(R"({"sequences": [{"name": "Wobble",
      "duration": 1}], "root": {"class": "CCNode", "children": [{"class": "CCNode",
      "animations": {"Wobble": {"position": {"keyframes": [
        {"time": 0, "value": [0, 0], "easing": "elasticOut")") +
                                        c.option + R"(}, {"time": 1, "value": [100, 0]}]}}}}]}})");
    ASSERT_NE(manager, nullptr);
    manager->runAnimationsForSequenceNamed("Wobble");
    run(0.5);
    EXPECT_NEAR(child(0)->getPosition().x, c.halfway, 1);
    // Takes this case's root out of the running scene, so that only the next case's layout is
    // updated and drawn.
    root->removeFromParent();
  }
}

TEST_F(Timelines, RotationsTurnAlongThePlainDifference) {
  CCBAnimationManager* manager = show(R"({"sequences": [{"name": "Turn", "duration": 1}],
    "root": {"class": "CCNode", "children": [{"class": "CCNode",
      "animations": {"Turn": {"rotation": {"keyframes": [
        {"time": 0, "value": 350}, {"time": 1, "value": 10}]}}}}]}})");
  ASSERT_NE(manager, nullptr);
  manager->runAnimationsForSequenceNamed("Turn");
  // 350 to 10 is a plain difference of −340, so halfway is 350 − 170 = 180.
  run(0.5);
  EXPECT_NEAR(child(0)->getRotation(), 180, 4);  // back through 340 degrees, not forward 20
  run(0.6);
  EXPECT_FLOAT_EQ(child(0)->getRotation(), 10);
}

TEST_F(Timelines, CallbackKeyframesCallTheRootOrTheOwnerOnTime) {
  // The owner receives the callbacks that target it. The root, also a RecordingTarget, receives
  // the one aimed at the root.
  auto* owner = static_cast<RecordingTarget*>(keep(RecordingTarget::create()));
  CCBAnimationManager* manager = show(R"({
    "sequences": [{"name": "Talk", "duration": 1, "callbacks": [
      {"time": 0.2, "name": "onKeyframe", "target": "root"},
      {"time": 0.3, "name": "", "target": "owner"},
      {"time": 0.4, "name": "unknown", "target": "owner"},
      {"time": 0.6, "name": "onKeyframe", "target": "owner"}]}],
    "root": {"class": "RecordingTarget"}})",
                                      owner);
  ASSERT_NE(manager, nullptr);
  // The layout's root class is RecordingTarget, so the root can be cast to read its calls.
  auto* rootTarget = static_cast<RecordingTarget*>(root);
  manager->runAnimationsForSequenceNamed("Talk");
  // 0.15 s is before the first callback at 0.2 s.
  run(0.15);
  EXPECT_TRUE(rootTarget->calls.empty());
  // At 0.25 s only the callback aimed at the root has fired.
  run(0.1);
  EXPECT_EQ(rootTarget->calls, std::vector<std::string>{"onKeyframe"});
  EXPECT_TRUE(owner->calls.empty());
  run(0.3);  // 0.55 s: the empty and unknown names kept only their delays
  EXPECT_TRUE(owner->calls.empty());
  // At 0.65 s the 0.6 s callback reaches the owner, once.
  run(0.1);
  EXPECT_EQ(owner->calls, std::vector<std::string>{"onKeyframe"});
}

TEST_F(Timelines, SoundKeyframesPlayThroughTheAudioEngine) {
  // Records each play request's file name and loop flag.
  layouttest::RecordingAudio audio;
  CCBAnimationManager* manager = show(R"({
    "sequences": [{"name": "Open", "duration": 1, "sounds": [
      {"time": 0.1, "file": "PopUpOpen.caf", "pitch": 1.2, "pan": -0.5, "gain": 0.8},
      {"time": 0.3, "file": "LootPickupCoin.caf"}]}],
    "root": {"class": "CCNode"}})");
  ASSERT_NE(manager, nullptr);
  manager->runAnimationsForSequenceNamed("Open");
  // 0.05, 0.15 and 0.35 s fall just before, between and after the sound keyframes at 0.1 and 0.3
  // s.
  run(0.05);
  EXPECT_TRUE(audio.played.empty());
  run(0.1);
  EXPECT_EQ(audio.played, std::vector<std::string>{"PopUpOpen.caf"});
  run(0.2);
  EXPECT_EQ(audio.played, (std::vector<std::string>{"PopUpOpen.caf", "LootPickupCoin.caf"}));
  // Neither sound is played looping, whatever its pitch, pan or gain.
  EXPECT_EQ(audio.loops, (std::vector<bool>{false, false}));
}

TEST_F(Timelines, ACompletedSequenceIsReportedAndItsFollowerStarts) {
  // Intro chains to Loop and Loop chains to itself, so playback never stops on its own.
  CCBAnimationManager* manager = show(R"({
    "sequences": [{"name": "Intro", "duration": 0.3, "chainedTo": "Loop"},
                  {"name": "Loop", "duration": 0.2, "chainedTo": "Loop"}],
    "root": {"class": "CCNode"}})");
  ASSERT_NE(manager, nullptr);
  Delegate delegate;
  manager->setDelegate(&delegate);
  manager->runAnimationsForSequenceNamed("Intro");
  // At 0.35 s Intro has ended at 0.3 s and Loop has started.
  run(0.35);
  EXPECT_EQ(delegate.completed, std::vector<std::string>{"Intro"});
  EXPECT_STREQ(manager->getRunningSequenceName(), "Loop");
  // At 0.8 s in total, Loop has ended at 0.5 and at 0.7 s, so it is reported twice, and it runs
  // again.
  run(0.45);
  EXPECT_EQ(delegate.completed, (std::vector<std::string>{"Intro", "Loop", "Loop"}));
  EXPECT_STREQ(manager->getRunningSequenceName(), "Loop");
  // The delegate is a local, so the manager is unhooked from it before it goes out of scope.
  manager->setDelegate(nullptr);
}

TEST_F(Timelines, ANewRunCancelsTheOldOneWithoutACompletion) {
  CCBAnimationManager* manager = show(R"({
    "sequences": [{"name": "A", "duration": 0.5}, {"name": "B", "duration": 0.5}],
    "root": {"class": "CCNode", "children": [{"class": "CCNode",
      "animations": {"A": {"position": {"keyframes": [
        {"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [100, 0]}]}}}}]}})");
  ASSERT_NE(manager, nullptr);
  Delegate delegate;
  manager->setDelegate(&delegate);
  manager->runAnimationsForSequenceNamed("A");
  run(0.2);
  // About 40: 0.2 s into a 0.5 s move to 100.
  const float reached = child(0)->getPosition().x;
  manager->runAnimationsForSequenceNamed("B");
  run(0.6);
  // Only B is reported: A was cancelled, not completed.
  EXPECT_EQ(delegate.completed, std::vector<std::string>{"B"});
  EXPECT_FLOAT_EQ(child(0)->getPosition().x, reached);  // A's tween stopped
  manager->setDelegate(nullptr);
}

TEST_F(Timelines, AnUnknownSequenceIsRefusedWithAMessage) {
  CCBAnimationManager* manager = show(kMover);
  ASSERT_NE(manager, nullptr);
  run(0.2);
  const float before = child(0)->getPosition().x;
  testkit::LogSink log;
  // kMover has just the one sequence, so id 9 is refused.
  manager->runAnimationsForSequenceIdTweenDuration(9, 0);
  // An unknown name is looked up as id −1, which is then refused the same way.
  manager->runAnimationsForSequenceNamed("Nope");
  EXPECT_TRUE(log.contains("no sequence with id 9"));
  EXPECT_TRUE(log.contains("no sequence with id -1"));
  EXPECT_STREQ(manager->getRunningSequenceName(), "Move");  // still running
  run(0.2);
  // Move kept running through both refused calls.
  EXPECT_GT(child(0)->getPosition().x, before);
}

TEST_F(Timelines, UnknownPropertyNamesAreLogged) {
  CCBAnimationManager* manager = show(R"({"sequences": [{"name": "S", "duration": 1}],
    "root": {"class": "CCNode", "children": [{"class": "CCNode",
      "animations": {"S": {"wobble": {"type": "Degrees", "keyframes": [
        {"time": 0, "value": 1}, {"time": 1, "value": 2}]}}}}]}})");
  ASSERT_NE(manager, nullptr);
  testkit::LogSink log;
  // The log is opened after loading, so these messages come from running the sequence.
  manager->runAnimationsForSequenceNamed("S");
  EXPECT_TRUE(log.contains("unsupported property name is wobble"));
  EXPECT_TRUE(log.contains("CCBReader: Failed to create animation for property: wobble"));
}

// --- what the timelines draw ---

TEST_F(Timelines, APositionTimelineMovesTheSpriteAcrossTheScreen) {
  // A 20 by 20 red square, centred on its position by the half anchor, crosses from x 0 to x 480
  // at y 160 over one second.
  CCBAnimationManager* manager = show(R"({
    "sequences": [{"name": "Cross", "duration": 1}], "autoPlay": "Cross",
    "root": {"class": "CCNode", "children": [{"class": "CCLayerColor",
      "properties": [{"name": "contentSize", "type": "Size", "value": [20, 20]},
                     {"name": "color", "type": "Color3", "value": [255, 0, 0]},
                     {"name": "opacity", "type": "Byte", "value": 255},
                     {"name": "ignoreAnchorPointForPosition", "type": "Check", "value": false},
                     {"name": "anchorPoint", "type": "Point", "value": [0.5, 0.5]}],
      "animations": {"Cross": {"position": {"keyframes": [
        {"time": 0, "value": [0, 160]}, {"time": 1, "value": [480, 160]}]}}}}]}})");
  ASSERT_NE(manager, nullptr);
  pump.step(31);  // frame 31 at 60 frames a second: half a second in
  EXPECT_NEAR(child(0)->getPosition().x, 240, 10);
  // The pixel at the square's position is red. x 100 is well behind the square and shows black.
  testkit::expectPixel(static_cast<int>(child(0)->getPosition().x), 160, {255, 0, 0, 255}, 2);
  testkit::expectPixel(100, 160, {0, 0, 0, 255}, 2);
}

TEST_F(Timelines, AColourTimelineEndsOnItsKeyframeColour) {
  CCBAnimationManager* manager = show(R"({
    "sequences": [{"name": "Tint", "duration": 0.5}], "autoPlay": "Tint",
    "root": {"class": "CCLayerColor",
      "properties": [{"name": "color", "type": "Color3", "value": [0, 0, 0]},
                     {"name": "opacity", "type": "Byte", "value": 255}],
      "animations": {"Tint": {"color": {"keyframes": [
        {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 200, 100]}]}}}}})");
  ASSERT_NE(manager, nullptr);
  // Forty frames at 60 a second is about 0.67 s, past the 0.5 s end, so the last colour holds.
  pump.step(40);
  testkit::expectPixel(240, 160, {0, 200, 100, 255}, 2);
}

TEST_F(Timelines, AFrameKeyframeSwapsTheFrameAtItsTime) {
  // The frames named in the layout must be in the cache before the layout is read.
  CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sprites/farm.plist");
  CCBAnimationManager* manager = show(R"({
    "sequences": [{"name": "Walk", "duration": 1}], "autoPlay": "Walk",
    "root": {"class": "CCSprite",
      "properties": [{"name": "displayFrame", "type": "SpriteFrame", "value": ["sprites/farm.plist", "hen_1.png"]}],
      "animations": {"Walk": {"displayFrame": {"keyframes": [
        {"time": 0, "value": ["sprites/farm.plist", "hen_1.png"]},
        {"time": 0.5, "value": ["sprites/farm.plist", "hen_2.png"]}]}}}}})");
  ASSERT_NE(manager, nullptr);
  auto* sprite = static_cast<CCSprite*>(root);
  CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
  // 0.45 s is just before the 0.5 s frame keyframe, and 0.55 s is just after it.
  run(0.45);
  EXPECT_TRUE(sprite->isFrameDisplayed(frames->spriteFrameByName("hen_1.png")));
  run(0.1);
  EXPECT_TRUE(sprite->isFrameDisplayed(frames->spriteFrameByName("hen_2.png")));
}

}  // namespace

namespace {

TEST_F(Timelines, AnAnimatedNodeTakenOutOfTheTreeCanStillBeRun) {
  CCBAnimationManager* manager = show(kMover);
  ASSERT_NE(manager, nullptr);
  CCNode* mover = child(0);
  // Removing with cleanup stops the node's actions and unschedules it, and the root's reference
  // goes away.
  root->removeChild(mover, true);
  pump.step(2);  // the pool drains: only the timelines still hold the node
  // The manager still holds the node and can run on it. Actions on a node outside the scene do not
  // advance, though.
  manager->runAnimationsForSequenceNamed("Move");
  run(0.5);
  EXPECT_NEAR(mover->getPosition().x, 0, 0.01);  // not running: it is out of the scene
  // Stops what the run queued on the detached node before the test ends.
  mover->stopAllActions();
}

}  // namespace
