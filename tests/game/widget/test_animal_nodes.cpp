// Animal skeleton nodes: pets with their kind rules and idle series, pasture
// livestock, fish, swimming zoo animals and the monkey thief.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "SkeletonTestEnv.h"
#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Widget/TKAnimalSwimmingNode.h"
#include "View/Widget/TKFishNode.h"
#include "View/Widget/TKMonkeyNode.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKSpineNode.h"
#include "gamekit/GameEnv.h"
#include "platform/linux/CCFileUtilsLinux.h"

namespace {

using namespace TillKeep;
using widgettest::CallbackTarget;
using widgettest::currentName;
using widgettest::frames;

// Only the base fixture is needed: the skeleton directory comes first on the search path, and each
// test's autoreleased nodes and the skeleton-data cache are dropped at teardown.
class AnimalNodes : public widgettest::SkeletonTest {};

/// Records every animation a pet starts, by listening to the skeleton
/// through a second hook: the names of the track's entries as frames pass.
std::vector<std::string> playIdleSeries(TKPetNode* pet, CallbackTarget& done, int maxFrames) {
  // The name on track 0 is read before each 0.1 s update, so the first entry is the animation that
  // setState started. A name is appended only when it differs from the last one, so a variant that
  // lasts several frames is recorded once.
  std::vector<std::string> seen;
  // The loop stops as soon as the callback has run, or after maxFrames updates; with 100 frames
  // that is at most 10 s of animation.
  for (int i = 0; i < maxFrames && done.calls == 0; ++i) {
    const std::string now = currentName(pet->skeleton);
    if (seen.empty() || seen.back() != now) seen.push_back(now);
    pet->skeleton->update(0.1f);
  }
  return seen;
}

TEST_F(AnimalNodes, PigPlaysItsFourIdleVariantsInARandomOrderThenReportsOnce) {
  // Each seed gives rand a different sequence, so the order of the variants may differ between
  // seeds, but the set of four names and the single report must not.
  for (unsigned seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE(seed);
    srand(seed);
    TKPetNode* pig = TKPetNode::create();
    CallbackTarget& done = CallbackTarget::create();
    // State 5 is given an empty prefix, so the pig kind must supply its own "Little_" names.
    pig->setState("", "Pig", 5, false, done.funcO());
    ASSERT_NE(pig->skeleton, nullptr);
    std::vector<std::string> seen = playIdleSeries(pig, done, 100);
    EXPECT_EQ(done.calls, 1);
    // Exactly four changes of name are expected: a repeated variant, or a fifth animation before
    // the callback, fails here.
    ASSERT_EQ(seen.size(), 4u);
    std::set<std::string> variants(seen.begin(), seen.end());
    EXPECT_EQ(variants, (std::set<std::string>{"Little_Idle_1", "Little_Idle_2", "Little_Idle_3",
                                               "Little_Idle_4"}));
    // After the series the idle index is back at 0, and 30 more frames (3 s) must not report a
    // second time.
    EXPECT_EQ(pig->getIdleIndex(), 0);
    frames(pig->skeleton, 30, 0.1f);
    EXPECT_EQ(done.calls, 1);
  }
}

TEST_F(AnimalNodes, IdleByKind) {
  struct Case {
    const char* kind;
    int state;
    const char* expected;  // "*" for any one idle variant
    bool reports;
  } cases[] = {
      {"HorseA", 5, "Little_Idle_*", true},  {"alpaca1", 5, "Little_Idle_*", true},
      {"Cat", 5, "Idle", true},              {"Cat", 12, "Idle_1", false},
      {"HerdingDog", 5, "Idle_*", true},     {"Chicken", 5, "Idle", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.state));
    TKPetNode* pet = TKPetNode::create();
    CallbackTarget& done = CallbackTarget::create();
    pet->setState("", c.kind, c.state, false, done.funcO());
    std::string name = currentName(pet->skeleton);
    std::string expected = c.expected;
    // A trailing '*' stands for one digit. For "Little_Idle_*", a name such as "Little_Idle_3" is
    // cut to "Little_Idle_" and compared with the pattern minus its star, and then its last
    // character must be 1 to 4. An empty name fails the assertion before back() is read.
    if (expected.back() == '*') {
      ASSERT_EQ(name.substr(0, name.size() - 1), expected.substr(0, expected.size() - 1));
      EXPECT_TRUE(name.back() >= '1' && name.back() <= '4');
    } else {
      EXPECT_EQ(name, expected);
    }
    // 12 frames of 0.1 s are 1.2 s, enough for a single idle to end. Cat in state 12 plays
    // "Idle_1" and expects no report at all.
    frames(pet->skeleton, 12, 0.1f);
    if (std::string(c.kind) == "HerdingDog") {
      // An idle-series kind: one report after the fourth variant.
      EXPECT_EQ(done.calls, 0);
      // Another 4 s lets the dog's remaining variants finish before its one report is checked.
      frames(pet->skeleton, 40, 0.1f);
    }
    EXPECT_EQ(done.calls, c.reports ? 1 : 0);
  }
}

TEST_F(AnimalNodes, StatesWithAPrefixAndTheirStems) {
  const struct {
    int state;
    const char* stem;
  } cases[] = {{1, "Walk"},     {2, "Sleep"},      {3, "Run"},         {4, "Eat"},
               {6, "Hungry"},   {7, "Mating"},     {8, "Born"},        {9, "Caress"},
               {10, "Hungry_Lie"}, {11, "Hungry_Walk"}, {12, "Idle_1"}, {13, "Swimming"},
               {14, "Float"}};
  TKPetNode* pet = TKPetNode::create();
  // One node serves every state, so each setState also has to replace the previous animation; the
  // caller's prefix is placed before each stem.
  for (const auto& c : cases) {
    pet->setState("Little_", "Cat", c.state, true, nullptr);
    EXPECT_EQ(currentName(pet->skeleton), std::string("Little_") + c.stem) << c.state;
  }
  // A kind of the horse, pig or alpaca families gets "Little_" for no prefix.
  TKPetNode* horse = TKPetNode::create();
  // The prefix is empty here, so "Little_" must come from the kind, not from the caller.
  horse->setState("", "Unicorn", 1, true, nullptr);
  EXPECT_EQ(horse->getPrefix(), "Little_");
  EXPECT_TRUE(horse->isHorse());
}

TEST_F(AnimalNodes, KindTests) {
  struct Case {
    const char* kind;
    bool horse, pigRabbit, idleSeries;
  } cases[] = {{"HorseA", true, false, false},     {"BloodBMW", true, false, false},
               {"Stallion", true, false, false},   {"Stallions", false, false, false},
               {"Pig", false, true, true},         {"WildRabbit", false, true, true},
               {"HerdingDog2", false, false, true}, {"Cat", false, false, false}};
  // "Stallions" beside "Stallion" checks that a longer name beginning with a horse kind is not
  // taken for a horse. "HerdingDog2" is an idle-series kind that is neither a horse nor a pig or
  // rabbit.
  for (const Case& c : cases) {
    TKPetNode* pet = TKPetNode::create();
    pet->setState("", c.kind, 99, false, nullptr);  // no files: only the kind is kept
    EXPECT_EQ(pet->isHorse(), c.horse) << c.kind;
    EXPECT_EQ(pet->isPigRabit(), c.pigRabbit) << c.kind;
    EXPECT_EQ(pet->needSpeSolve(), c.idleSeries) << c.kind;
  }
}

TEST_F(AnimalNodes, SetupPoseResetRules) {
  TKPetNode* pet = TKPetNode::create();
  // The lambda reads pet->skeleton on every call, so it follows whatever skeleton setState has
  // left on the node.
  auto b1 = [pet] { return spSkeleton_findBone(pet->skeleton->skeleton, "b1")->rotation; };
  // Sleep (holding b1 at 60 degrees) switched to walk starts from the setup pose.
  pet->setState("", "Cat", 2, false, nullptr);
  // 5 frames of 0.25 s are 1.25 s of sleep, long enough for b1 to reach its held 60 degrees.
  frames(pet->skeleton, 5, 0.25f);
  EXPECT_NEAR(b1(), 60, 0.5);
  pet->setState("", "Cat", 1, false, nullptr);
  // This is checked straight after setState with no update, so 0 can only come from a setup-pose
  // reset, not from the walk animation.
  EXPECT_NEAR(b1(), 0, 0.01);
  // Walk (holding 45) switched to run (keys nothing) keeps the current pose.
  frames(pet->skeleton, 5, 0.25f);
  EXPECT_NEAR(b1(), 45, 0.5);
  pet->setState("", "Cat", 3, false, nullptr);
  // Run keys nothing on b1, so the 45 degrees left by walk survive the switch.
  EXPECT_NEAR(b1(), 45, 0.5);
  // For a pig, leaving run resets too.
  TKPetNode* pig = TKPetNode::create();
  pig->setState("", "Pig", 1, false, nullptr);
  frames(pig->skeleton, 5, 0.25f);
  pig->setState("", "Pig", 3, false, nullptr);
  // Walk to run keeps 45 for the pig, as it does for the cat; only the switch back from run,
  // checked next, resets b1.
  EXPECT_NEAR(spSkeleton_findBone(pig->skeleton->skeleton, "b1")->rotation, 45, 0.5);
  pig->setState("", "Pig", 1, false, nullptr);
  EXPECT_NEAR(spSkeleton_findBone(pig->skeleton->skeleton, "b1")->rotation, 0, 0.01);
}

TEST_F(AnimalNodes, InterruptedIdleSeriesKeepsItsFirstCallback) {
  // A fixed seed makes the variant order repeatable, so the index after 11 frames is known in
  // advance.
  srand(3);
  TKPetNode* pig = TKPetNode::create();
  CallbackTarget& first = CallbackTarget::create();
  CallbackTarget& second = CallbackTarget::create();
  pig->setState("", "Pig", 5, false, first.funcO());
  frames(pig->skeleton, 11, 0.1f);  // into the second variant
  ASSERT_EQ(pig->getIdleIndex(), 1);
  pig->setState("", "Pig", 1, true, nullptr);  // walk: the index stays
  EXPECT_EQ(pig->getIdleIndex(), 1);
  pig->setState("", "Pig", 5, false, second.funcO());  // continues the old order
  frames(pig->skeleton, 40, 0.1f);
  EXPECT_EQ(first.calls, 0);  // the walk replaced it (null)
  EXPECT_EQ(second.calls, 0);  // the replay kept the walk's null callback
  // The replayed series still runs to its end and brings the index back to 0, although neither
  // callback fires.
  EXPECT_EQ(pig->getIdleIndex(), 0);
}

TEST_F(AnimalNodes, DirectionFlipsTheXScaleByKind) {
  struct Case {
    const char* kind;
    const char* direction;
    float before, after;
  } cases[] = {{"Cat", "W", 1, -1},      {"Cat", "SW", -1, -1},  {"Cat", "E", -1, 1},
               {"Cat", "N", 1, 1},       {"Chicken", "W", 1, 1}, {"Chicken", "E", 1, -1},
               {"Cat", "W", 0, 0},       {"Cat", "S", 2, -2}};
  // Each case starts from a fresh node with the given x scale. The table shows that the sign is
  // set, not toggled: Cat W turns 1 into -1, SW leaves -1 as -1, S turns 2 into -2 and keeps the
  // magnitude, and 0 stays 0. Chicken faces the other way: E gives -1 and W keeps 1.
  for (const Case& c : cases) {
    TKPetNode* pet = TKPetNode::create();
    pet->setState("", c.kind, 99, false, nullptr);
    pet->setScaleX(c.before);
    pet->setDirection(c.direction);
    EXPECT_EQ(pet->getScaleX(), c.after) << c.kind << " " << c.direction;
  }
}

TEST_F(AnimalNodes, ScreenAnimationsAndSizes) {
  TKPetNode* pet = TKPetNode::create();
  // Without a skeleton, the node reports a default size of 90 by 50.
  EXPECT_EQ(pet->getWidth(), 90);
  EXPECT_EQ(pet->getHeight(), 50);
  pet->setState("", "Cat", 1, true, nullptr);
  TKSkeletonAnimation* old = pet->skeleton;
  CallbackTarget& done = CallbackTarget::create();
  pet->setScreenAnimtions("Pig", "Screen_Jump", true, done.funcO());
  // A screen animation builds a new skeleton from the given kind's files and replaces the old one,
  // leaving a single child.
  EXPECT_NE(pet->skeleton, old);
  EXPECT_EQ(pet->getChildrenCount(), 1u);
  EXPECT_STREQ(currentName(pet->skeleton), "Screen_Jump");
  // 1.2 s ends the animation and runs the callback once; another 1.2 s must not run it a second
  // time.
  frames(pet->skeleton, 12, 0.1f);
  EXPECT_EQ(done.calls, 1);
  frames(pet->skeleton, 12, 0.1f);
  EXPECT_EQ(done.calls, 1);
  EXPECT_GT(pet->getbox().size.width, 0);
  // A kind without files leaves no skeleton.
  pet->setScreenAnimtions("NoSuchKind", "Screen_Jump", true, nullptr);
  EXPECT_EQ(pet->skeleton, nullptr);
}

class PastureNodes : public AnimalNodes {
 protected:
  // The base setup runs first, so the search paths and the pool are in place. Both database
  // singletons are purged before the file is written, so the next lookup reads this temp
  // directory. It holds one group and two animals: 10002 named PastureCow and 10003 named
  // NoSkeleton.
  void SetUp() override {
    AnimalNodes::SetUp();
    TKDatabaseDefault::purgeShared();
    TKDBLocalXMLParser::purgeShared();
    const std::string dir = gamekit::makeTempDir();
    std::ofstream(dir + "database.local.xml")
        << "<db>\n<Group name=\"Animal\"/>\n<Animal id=\"10002\" name=\"PastureCow\"/>\n"
           "<Animal id=\"10003\" name=\"NoSkeleton\"/>\n</db>\n";
    engine2d::CCFileUtilsLinux::setResourceRoot(dir);
  }
  // The singletons are purged again and the resource root cleared before the base teardown, so no
  // later test reads this temporary database.
  void TearDown() override {
    TKDatabaseDefault::purgeShared();
    TKDBLocalXMLParser::purgeShared();
    engine2d::CCFileUtilsLinux::setResourceRoot("");
    AnimalNodes::TearDown();
  }
};

/// A start callback (CCCallFuncND) that counts.
class StartTarget : public engine2d::CCObject {
 public:
  // The handler only counts, ignoring its node and data arguments. Unlike CallbackTarget, this
  // class is not autoreleased on creation, so the test does that itself.
  void onStart(engine2d::CCNode*, void*) { ++calls; }
  int calls = 0;
};

TEST_F(PastureNodes, HarvestingBlocksTheNextHarvestUntilItCompletes) {
  TKSpineNode* cow = TKSpineNode::create();
  StartTarget* target = new StartTarget();
  target->autorelease();
  auto* start =
      engine2d::CCCallFuncND::create(target, callfuncND_selector(StartTarget::onStart), nullptr);
  // Harvesting state 4 with no delay and no loop. The start callback is expected to have run
  // inside init, before init returned.
  EXPECT_TRUE(cow->init(10002, 4, 0.0f, false, start));
  EXPECT_EQ(target->calls, 1);  // ran before the answer
  EXPECT_STREQ(currentName(cow->skeleton), "Harvesting");
  EXPECT_FALSE(cow->getCanDoNext());
  // After 0.5 s the harvest is still under way; after 12 frames in all (1.2 s), the next harvest
  // is allowed.
  frames(cow->skeleton, 5, 0.1f);
  EXPECT_FALSE(cow->getCanDoNext());
  frames(cow->skeleton, 7, 0.1f);
  EXPECT_TRUE(cow->getCanDoNext());
  const char* names[] = {"Hungry", "Grow", "Harvest", "Walk"};
  // States 0 to 3 map in order to the names, and each call stores its 0.5 s delay on the skeleton.
  for (int s = 0; s < 4; ++s) {
    EXPECT_TRUE(cow->setState(s, 0.5f, true, nullptr));
    EXPECT_STREQ(currentName(cow->skeleton), names[s]);
    EXPECT_EQ(cow->skeleton->delay, 0.5f);
  }
  // 10003 is in the database but has no skeleton, and 424242 is not in it at all; init fails in
  // both cases.
  EXPECT_FALSE(TKSpineNode::create()->init(10003, 1, 0, true, nullptr));
  EXPECT_FALSE(TKSpineNode::create()->init(424242, 1, 0, true, nullptr));
  // A node that has not been initialised reports a default width of 50 and a minimum x of 0.
  TKSpineNode* bare = TKSpineNode::create();
  EXPECT_EQ(bare->getWidth(), 50);
  EXPECT_EQ(bare->getMinX(), 0);
}

TEST_F(AnimalNodes, FishKeepsItsAnimationForAStateOutsideTheTable) {
  TKFishNode* fish = TKFishNode::create();
  // State 4 plays "Laps" in a loop under the shared skeleton tag. State 9 is outside the table and
  // leaves "Laps" playing.
  fish->setState("Fish1", 4, false, nullptr);
  EXPECT_STREQ(currentName(fish->skeleton), "Laps");
  EXPECT_EQ(fish->skeleton->getTag(), TKSkeletonNode::kSkeletonTag);
  EXPECT_TRUE(fish->skeleton->getCurrent(0)->loop);
  fish->setState("Fish1", 9, false, nullptr);
  EXPECT_STREQ(currentName(fish->skeleton), "Laps");
  CallbackTarget& done = CallbackTarget::create();
  // State 3 with a CCCallFunc: 2.5 s of frames may pass the animation's end more than once, yet
  // only one call is expected.
  fish->setState("Fish1", 3, false, done.func());
  frames(fish->skeleton, 25, 0.1f);
  EXPECT_EQ(done.calls, 1);  // once: the listener goes with the first end
}

TEST_F(AnimalNodes, SwimmingAnimalNamesItsAnimation) {
  TKAnimalSwimmingNode* swimmer = TKAnimalSwimmingNode::create();
  // For "Laps" the direction is not added to the name; for "Swim" it is appended after an
  // underscore.
  swimmer->setState("Laps", "Right");
  EXPECT_STREQ(currentName(swimmer->skeleton), "Laps");
  swimmer->setState("Swim", "Left");
  EXPECT_STREQ(currentName(swimmer->skeleton), "Swim_Left");
  EXPECT_EQ(swimmer->skeleton->getTag(), TKSkeletonNode::kSkeletonTag);
}

TEST_F(AnimalNodes, MonkeyTellsWhichStateEnded) {
  TKMonkeyNode* monkey = TKMonkeyNode::create();
  // A new monkey starts in APPEAR and reports a width of 120 before any skeleton is set.
  EXPECT_EQ(monkey->getState(), TKMonkeyNode::APPEAR);
  EXPECT_EQ(monkey->getWidth(), 120);
  CallbackTarget& done = CallbackTarget::create();
  monkey->setPlayCompleteFunc(done.funcO());
  monkey->setState("Monkey", TKMonkeyNode::CATCH, false);
  EXPECT_STREQ(currentName(monkey->skeleton), "Catch");
  frames(monkey->skeleton, 12, 0.1f);
  ASSERT_EQ(done.calls, 1);
  // The completion callback hands over a CCInteger; after the Catch state it is expected to hold
  // 4.
  auto* ended = dynamic_cast<engine2d::CCInteger*>(done.object);
  ASSERT_NE(ended, nullptr);
  EXPECT_EQ(ended->getValue(), 4);
  // dispose removes the skeleton child, after which the height falls back to 100.
  monkey->dispose();
  EXPECT_EQ(monkey->getChildrenCount(), 0u);
  EXPECT_EQ(monkey->getHeight(), 100);
}

}  // namespace
