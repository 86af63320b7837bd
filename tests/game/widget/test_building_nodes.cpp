// Decoration, building and vehicle skeleton nodes: state tables, skeleton
// reuse, setup-pose resets, speeds, scales, delays, listeners and callbacks.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "SkeletonTestEnv.h"
#include "View/Widget/TKBuildingSpineNode.h"
#include "View/Widget/TKChestNode.h"
#include "View/Widget/TKCircusNode.h"
#include "View/Widget/TKComSpineNode.h"
#include "View/Widget/TKConstructCompleteAnimation.h"
#include "View/Widget/TKDecorationNode.h"
#include "View/Widget/TKNewAnimalHouseNode.h"
#include "View/Widget/TKTrainNode.h"
#include "View/Widget/TKTruckNode.h"
#include "View/Widget/TKWorkshopNode.h"
#include "gamekit/GameEnv.h"

namespace {

using namespace TillKeep;
using widgettest::CallbackTarget;
using widgettest::currentName;
using widgettest::frames;

// No extra setup is needed: skeletons come from the fixture's search path and are dropped with the
// cache at teardown.
class BuildingNodes : public widgettest::SkeletonTest {};

// Pairs a state number with the name of the animation expected on track 0 right after that state
// is set.
struct StateCase {
  int state;
  const char* animation;
};

TEST_F(BuildingNodes, StatesPlayTheirAnimations) {
  {
    TKDecorationNode* n = TKDecorationNode::create();
    // For states 0 to 6 the kind's name is played, on its own or with a suffix. States 7 to 10
    // play "Level_0" to "Level_3" without the kind. getState echoes each number.
    const StateCase cases[] = {{0, "Windmill"},       {1, "Windmill_Locked"}, {2, "Windmill_Ready"},
                               {3, "Windmill_Open"},  {4, "Windmill_play"},   {5, "Windmill_Click"},
                               {6, "Windmill_Close"}, {7, "Level_0"},         {8, "Level_1"},
                               {9, "Level_2"},        {10, "Level_3"}};
    for (const StateCase& c : cases) {
      n->setState_Decoration("Windmill", c.state, false, nullptr);
      EXPECT_STREQ(currentName(n->skeleton), c.animation) << "decoration " << c.state;
      EXPECT_EQ(n->getState(), c.state);
    }
  }
  {
    TKWorkshopNode* n = TKWorkshopNode::create();
    // The workshop names do not contain the kind that is passed in: "Bakery" yields these fixed
    // names, including the WishWell and xuyuanchi variants.
    const StateCase cases[] = {{0, "Click_Crown"},     {1, "Close_Crown"},
                               {2, "Working_Crown"},   {3, "Click"},
                               {4, "Close"},           {5, "Working"},
                               {6, "WishWell_Close"},  {7, "WishWell_Working"},
                               {8, "xuyuanchi_Close"}, {9, "xuyuanchi_Working"}};
    for (const StateCase& c : cases) {
      n->setState("Bakery", c.state, true);
      EXPECT_STREQ(currentName(n->skeleton), c.animation) << "workshop " << c.state;
    }
  }
  {
    TKTrainNode* n = TKTrainNode::create();
    // The train takes no kind, and getstate echoes each state number.
    const StateCase cases[] = {{0, "Empty"}, {1, "Full"}, {2, "Back"},
                               {3, "Leave"}, {4, "Idle"}, {5, "ConstructComplete"}};
    for (const StateCase& c : cases) {
      n->setState(c.state, true, nullptr);
      EXPECT_STREQ(currentName(n->skeleton), c.animation) << "train " << c.state;
      EXPECT_EQ(n->getstate(), c.state);
    }
  }
  {
    TKTruckNode* n = TKTruckNode::create();
    const StateCase cases[] = {{0, "Empty"},    {1, "Empty_Back_1"}, {2, "Empty_Back_2"},
                               {3, "FullLoad"}, {4, "Full_Back_1"},  {5, "Full_Back_2"},
                               {6, "Go_1"},     {7, "Go_2"},         {8, "FullLoad_getCoin"}};
    for (const StateCase& c : cases) {
      // Truck setState returns whether it could play; every state in this table is expected to
      // succeed.
      EXPECT_TRUE(n->setState(c.state, false)) << "truck " << c.state;
      EXPECT_STREQ(currentName(n->skeleton), c.animation) << "truck " << c.state;
    }
  }
  {
    TKConstructCompleteAnimation* n = TKConstructCompleteAnimation::create();
    const StateCase cases[] = {
        {0, "Idle"}, {1, "ConstructComplete"}, {2, "Train_Idle"}, {3, "Train_ConstructComplete"}};
    for (const StateCase& c : cases) {
      n->setState_workshop(c.state, false, nullptr);
      EXPECT_STREQ(currentName(n->skeleton), c.animation) << "construct " << c.state;
    }
  }
  {
    TKNewAnimalHouseNode* n = TKNewAnimalHouseNode::create();
    const StateCase cases[] = {{0, "Empty_1"},       {1, "Empty_Click_1"}, {2, "Empty_2"},
                               {3, "Empty_Click_2"}, {4, "Empty_3"},       {5, "Empty_Click_3"}};
    for (const StateCase& c : cases) {
      n->setState(c.state, false, nullptr);
      EXPECT_STREQ(currentName(n->skeleton), c.animation) << "animal house " << c.state;
    }
  }
  {
    TKCircusNode* n = TKCircusNode::create();
    // The colour goes into the name: "Red" with state 0 gives "circusBoxRed_Idle".
    n->setState(0, true, nullptr, "Red");
    EXPECT_STREQ(currentName(n->skeleton), "circusBoxRed_Idle");
    n->setState(1, false, nullptr, "Red");
    EXPECT_STREQ(currentName(n->skeleton), "circusBoxRed_Effect");
  }
  {
    TKChestNode* n = TKChestNode::create();
    const StateCase cases[] = {
        {0, "chest_appear"}, {1, "chest_disappear_C"}, {2, "chest_disappear_O"}, {3, "chest_open"}};
    for (const StateCase& c : cases) {
      // The chest plays each state through init, which is called again on the same node for every
      // case.
      n->init("Chest", c.state, false, nullptr);
      EXPECT_STREQ(currentName(n->skeleton), c.animation) << "chest " << c.state;
    }
  }
}

TEST_F(BuildingNodes, UnknownStatesPlayNothingButAreStored) {
  // Captures log output so that the message about the missing animation can be checked.
  testkit::LogSink sink;
  TKDecorationNode* n = TKDecorationNode::create();
  // Plays "Windmill_play" and marks it as over, so the next lines can show that an unknown state
  // clears the flag.
  n->setState_Decoration("Windmill", 4, true, nullptr);
  n->setisPlayOver(true);
  // State 11 is outside the table. It is stored and the play-over flag is reset, while the
  // previous animation keeps playing and the lookup of a missing name is logged.
  n->setState_Decoration("Windmill", 11, false, nullptr);
  EXPECT_EQ(n->getState(), 11);
  EXPECT_FALSE(n->getisPlayOver());
  EXPECT_STREQ(currentName(n->skeleton), "Windmill_play");
  EXPECT_TRUE(sink.contains("Spine: Animation not found: "));

  TKComSpineNode* com = TKComSpineNode::create();
  com->setState("Glitter", 0, 0, true);  // only index -1 selects an animation
  ASSERT_NE(com->skeleton, nullptr);
  // The skeleton is built even so, with nothing on track 0.
  EXPECT_EQ(com->skeleton->getCurrent(0), nullptr);
  com->setState("Glitter", 0, -1, true);
  // Index -1 plays an animation named after the kind.
  EXPECT_STREQ(currentName(com->skeleton), "Glitter");
}

TEST_F(BuildingNodes, ReuseOrRebuild) {
  TKDecorationNode* mischief = TKDecorationNode::create();
  mischief->setState_Decoration("Mischief", 5, false, nullptr);
  TKSkeletonAnimation* first = mischief->skeleton;
  ASSERT_NE(first, nullptr);
  // Retained so that the pointer stays valid after the node lets go of it.
  first->retain();
  mischief->setState_Decoration("Mischief", 5, false, nullptr);
  // Setting the same state again builds a new skeleton. The old one is detached, and its retain
  // count of 1 shows the node keeps no reference to it.
  EXPECT_NE(mischief->skeleton, first);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(first->retainCount(), 1u);  // only the test's reference is left
  EXPECT_EQ(mischief->getChildrenCount(), 1u);
  first->release();

  TKDecorationNode* windmill = TKDecorationNode::create();
  // The windmill keeps its skeleton across a change of state, and that skeleton carries tag 110.
  windmill->setState_Decoration("Windmill", 0, true, nullptr);
  TKSkeletonAnimation* kept = windmill->skeleton;
  windmill->setState_Decoration("Windmill", 5, true, nullptr);
  EXPECT_EQ(windmill->skeleton, kept);
  EXPECT_EQ(kept->getTag(), 110);

  TKTrainNode* train = TKTrainNode::create();
  train->setState(0, true, nullptr);
  TKSkeletonAnimation* trainFirst = train->skeleton;
  trainFirst->retain();
  // The train rebuilds even for an unchanged state, and it still has one child.
  train->setState(0, true, nullptr);
  EXPECT_NE(train->skeleton, trainFirst);
  EXPECT_EQ(train->getChildrenCount(), 1u);
  trainFirst->release();

  TKWorkshopNode* workshop = TKWorkshopNode::create();
  workshop->setState("Bakery", 1, true);
  TKSkeletonAnimation* ws = workshop->skeleton;
  // The workshop reuses its skeleton, which is tagged 110 and anchored at x = 1.
  workshop->setState("Bakery", 2, true);
  EXPECT_EQ(workshop->skeleton, ws);
  EXPECT_EQ(ws->getTag(), 110);
  EXPECT_EQ(ws->getAnchorPoint().x, 1);
}

// b1 of the skeleton after a frame mid-way through an animation that swings
// it, then right after the next state.
TEST_F(BuildingNodes, SetupPoseResetUnlessTheNodeKeepsThePose) {
  TKDecorationNode* fireworks = TKDecorationNode::create();
  fireworks->setState_Decoration("SpeFireWorks", 0, false, nullptr);  // b1 to 45
  // A single 5 s update carries the animation far enough for b1 to settle at 45.
  frames(fireworks->skeleton, 1, 5.0f);
  spBone* b1 = fireworks->skeleton->findBone("b1");
  EXPECT_NEAR(b1->rotation, 45, 1e-3);
  fireworks->setState_Decoration("SpeFireWorks", 4, false, nullptr);  // keys nothing on b1
  frames(fireworks->skeleton, 1, 0.1f);
  // The fireworks decoration keeps the pose across the switch instead of resetting it.
  EXPECT_NEAR(b1->rotation, 45, 1e-3);

  TKDecorationNode* windmill = TKDecorationNode::create();
  windmill->setState_Decoration("Windmill", 0, true, nullptr);
  frames(windmill->skeleton, 1, 0.625f);  // 0.5 s of animation at 0.8: b1 at 30
  spBone* wb1 = windmill->skeleton->findBone("b1");
  EXPECT_NEAR(wb1->rotation, 30, 1e-3);
  windmill->setState_Decoration("Windmill", 1, true, nullptr);
  // This is checked with no update after the switch, so 0 comes from the setup-pose reset.
  EXPECT_FLOAT_EQ(wb1->rotation, 0);

  struct Keeper {
    const char* name;
    std::function<TKSkeletonAnimation*(int)> play;
  };
  TKBuildingSpineNode* building = TKBuildingSpineNode::create();
  TKNewAnimalHouseNode* house = TKNewAnimalHouseNode::create();
  const Keeper keepers[] = {
      {"building",
       [&](int s) {
         // A delay of 0 leaves the building's delay alone; s picks the first or the second
         // animation.
         building->setState("Windmill", s == 0 ? "Windmill" : "Windmill_Locked", 0, true);
         return building->skeleton;
       }},
      {"animal house",
       [&](int s) {
         house->setState(s == 0 ? 1 : 3, true, nullptr);
         return house->skeleton;
       }},
  };
  // Each keeper plays a first state and advances 0.5 s so that b1 moves past 1 degree, then
  // switches state. b1 must stay where it was, because these nodes keep the pose.
  for (const Keeper& k : keepers) {
    TKSkeletonAnimation* s = k.play(0);
    frames(s, 1, 0.5f);
    spBone* bone = s->findBone("b1");
    const float before = bone->rotation;
    EXPECT_GT(before, 1) << k.name;
    k.play(1);
    EXPECT_FLOAT_EQ(bone->rotation, before) << k.name;
  }
}

TEST_F(BuildingNodes, SpeedsScalesAndDelays) {
  TKDecorationNode* deco = TKDecorationNode::create();
  deco->setState_Decoration("Windmill", 0, true, nullptr);
  // State 0 on the windmill runs at a time scale of 0.8.
  EXPECT_FLOAT_EQ(deco->skeleton->timeScale, 0.8f);
  // The skeleton's scale depends on the kind: 4 for Well, 0.6 for WindBell and 1 for Windmill.
  for (const auto& [name, scale] : std::vector<std::pair<std::string, float>>{
           {"Well", 4.0f}, {"WindBell", 0.6f}, {"Windmill", 1.0f}}) {
    TKDecorationNode* d = TKDecorationNode::create();
    d->setState_Decoration(name, 0, true, nullptr);
    ASSERT_NE(d->skeleton, nullptr) << name;
    EXPECT_FLOAT_EQ(d->skeleton->getScale(), scale) << name;
  }

  TKWorkshopNode* workshop = TKWorkshopNode::create();
  workshop->setState("Bakery", 5, true);
  EXPECT_FLOAT_EQ(workshop->skeleton->timeScale, 1.0f);
  workshop->setState("Bakery", 3, false);
  workshop->setState("Bakery", 5, true);  // half speed stays
  EXPECT_FLOAT_EQ(workshop->skeleton->timeScale, 0.5f);
  // At a time scale of 0.5, a 1 s update advances the track by 0.5 s.
  frames(workshop->skeleton, 1, 1.0f);
  EXPECT_FLOAT_EQ(workshop->skeleton->getCurrent(0)->time, 0.5f);

  TKConstructCompleteAnimation* cc = TKConstructCompleteAnimation::create();
  cc->setState_workshop(1, false, nullptr);
  EXPECT_FLOAT_EQ(cc->skeleton->timeScale, 1.0f);

  TKBuildingSpineNode* building = TKBuildingSpineNode::create();
  building->setState("Windmill", "Windmill", 0.7f, true);
  // The 0.7 s delay is stored on the skeleton, and the track's lastTime is expected to be 0.5
  // right after setState.
  EXPECT_FLOAT_EQ(building->skeleton->delay, 0.7f);
  EXPECT_FLOAT_EQ(building->skeleton->getCurrent(0)->lastTime, 0.5f);
  building->setState("Windmill", "Windmill_Ready", 0, true);
  EXPECT_FLOAT_EQ(building->skeleton->delay, 0.7f);  // 0 leaves it alone

  TKComSpineNode* com = TKComSpineNode::create();
  // A delay of 1.5 with index -1 plays the animation and tags the skeleton 110.
  com->setState("Glitter", 1.5f, -1, true);
  EXPECT_FLOAT_EQ(com->skeleton->delay, 1.5f);
  EXPECT_EQ(com->skeleton->getTag(), 110);

  TKNewAnimalHouseNode* house = TKNewAnimalHouseNode::create();
  house->setState(0, true, nullptr);
  // State 0 sets the entry's lastTime to 5.0, and state 1 sets it to -1.
  EXPECT_FLOAT_EQ(house->skeleton->getCurrent(0)->lastTime, 5.0f);
  house->setState(1, false, nullptr);
  EXPECT_FLOAT_EQ(house->skeleton->getCurrent(0)->lastTime, -1.0f);
}

TEST_F(BuildingNodes, DecorationPlayOverAndCallback) {
  CallbackTarget& target = CallbackTarget::create();
  TKDecorationNode* plain = TKDecorationNode::create();
  plain->setState_Decoration("Windmill", 5, false, nullptr);
  frames(plain->skeleton, 4, 0.25f);  // 0.8 s of 1 s
  EXPECT_FALSE(plain->getisPlayOver());
  frames(plain->skeleton, 1, 0.25f);
  // The fifth frame gives 1.25 s of real time at 0.8, which brings the animation to its 1 s end
  // and sets the play-over flag.
  EXPECT_TRUE(plain->getisPlayOver());

  TKDecorationNode* withCallback = TKDecorationNode::create();
  withCallback->setState_Decoration("Windmill", 5, false, target.func());
  // 5 s of frames pass the end; the callback runs once, and the flag is set just as it is without
  // a callback.
  frames(withCallback->skeleton, 20, 0.25f);
  EXPECT_EQ(target.calls, 1);
  EXPECT_TRUE(withCallback->getisPlayOver());

  TKDecorationNode* looping = TKDecorationNode::create();
  // This one loops: 5 frames give 1.25 s at 0.8, which is 1 s of animation, the end of the first
  // loop.
  looping->setState_Decoration("Windmill", 0, true, nullptr);
  frames(looping->skeleton, 5, 0.25f);
  EXPECT_TRUE(looping->getisPlayOver());  // at the end of its first loop

  TKDecorationNode* empty = TKDecorationNode::create();
  // Without a skeleton, the height defaults to 200.
  EXPECT_FLOAT_EQ(empty->getHeight(), 200);
}

TEST_F(BuildingNodes, TrainRunsItsCallbackAtTheFirstEventAfterEightSeconds) {
  CallbackTarget& target = CallbackTarget::create();
  TKTrainNode* train = TKTrainNode::create();
  train->setState(2, true, target.funcO());  // "Back": 2 s loop with an event at 1 s
  frames(train->skeleton, 31, 0.25f);        // 7.75 s
  EXPECT_EQ(target.calls, 0);
  frames(train->skeleton, 1, 0.25f);  // 8.0: the event and the completion
  EXPECT_EQ(target.calls, 1);
  // funcO hands over the target itself as the object.
  EXPECT_EQ(target.object, &target);
  frames(train->skeleton, 20, 0.25f);
  // Five more seconds pass further events and loop ends without another call.
  EXPECT_EQ(target.calls, 1);
}

TEST_F(BuildingNodes, TrainLoopsEmptyEveryFiveSecondsWithoutChangingOtherTrains) {
  TKTrainNode* a = TKTrainNode::create();
  TKTrainNode* b = TKTrainNode::create();
  a->setState(0, true, nullptr);
  b->setState(4, true, nullptr);
  spTrackEntry* entry = a->skeleton->getCurrent(0);
  // The entry lasts 5 s for this train, while the animation data itself keeps its 1 s.
  EXPECT_FLOAT_EQ(spTrackEntry_getDuration(entry), 5.0f);
  // The shared animation keeps its length for every other skeleton.
  EXPECT_FLOAT_EQ(entry->animation->duration, 1.0f);
  // A skeleton built directly from the same files, at scale 1, shows the unchanged 1 s duration.
  // It is created with new and released after the pose checks.
  TKSkeletonAnimation* other = new TKSkeletonAnimation("Train.json", "Train.atlas", 1.0f);
  EXPECT_FLOAT_EQ(spTrackEntry_getDuration(other->setAnimation(0, "Empty", true)), 1.0f);
  // The pose follows the 5-second period too: "Empty" swings b1 to 30
  // degrees and back within its second, then the train rests until the
  // period ends, while the other skeleton swings every second.
  spBone* b1 = a->skeleton->findBone("b1");
  spBone* otherB1 = other->findBone("b1");
  struct {
    float at;
    float train;
    float other;
  } poses[] = {{0.5f, 30, 30}, {1.0f, 0, 0}, {1.5f, 0, 30}, {4.5f, 0, 30}, {5.5f, 30, 30}};
  float now = 0;
  // Each step advances both skeletons by the gap to the next time (0.5, 0.5, 0.5, 3.0, then 1.0
  // s), so they are always compared at the same absolute time.
  for (const auto& p : poses) {
    frames(a->skeleton, 1, p.at - now);
    frames(other, 1, p.at - now);
    now = p.at;
    EXPECT_NEAR(b1->rotation, p.train, 1e-3) << p.at;
    EXPECT_NEAR(otherB1->rotation, p.other, 1e-3) << p.at;
  }
  other->release();
  // The width is the skeleton's own width if it is non-zero, and otherwise the 620 default.
  EXPECT_FLOAT_EQ(a->getWidth(), a->skeleton->width == 0 ? 620 : a->skeleton->width);
  TKTrainNode* none = TKTrainNode::create();
  // A train with no skeleton reports 620 by 390.
  EXPECT_FLOAT_EQ(none->getWidth(), 620);
  EXPECT_FLOAT_EQ(none->getHeight(), 390);
}

TEST_F(BuildingNodes, CallbacksOfWaitingStatesRunOnceAtTheEnd) {
  // One target is shared, so each check expects the running total to grow by one.
  CallbackTarget& target = CallbackTarget::create();
  TKNewAnimalHouseNode* house = TKNewAnimalHouseNode::create();
  house->setState(1, false, target.func());
  // 8 frames of 0.25 s are 2 s, past the end of each waiting state used here.
  frames(house->skeleton, 8, 0.25f);
  EXPECT_EQ(target.calls, 1);

  TKCircusNode* circus = TKCircusNode::create();
  circus->setState(1, false, target.func(), "Red");
  frames(circus->skeleton, 8, 0.25f);
  EXPECT_EQ(target.calls, 2);
  circus->setState(0, false, target.func(), "Red");  // idle: no listener
  frames(circus->skeleton, 8, 0.25f);
  EXPECT_EQ(target.calls, 2);

  TKChestNode* chest = TKChestNode::create();
  chest->init("Chest", 3, false, target.funcO());
  frames(chest->skeleton, 8, 0.25f);
  EXPECT_EQ(target.calls, 3);

  TKConstructCompleteAnimation* cc = TKConstructCompleteAnimation::create();
  cc->setState_workshop(1, false, target.funcO());
  frames(cc->skeleton, 8, 0.25f);
  EXPECT_EQ(target.calls, 4);
}

TEST_F(BuildingNodes, TruckFailsWithoutItsAtlasAndDefaultSizes) {
  const std::string dir = gamekit::makeTempDir();
  {
    // Only Truck.json is copied into the temp directory; its atlas is left out.
    std::ifstream src(widgettest::skeletonDir() + "Truck.json");
    std::ofstream(dir + "/Truck.json") << src.rdbuf();
  }
  auto* files = engine2d::CCFileUtils::sharedFileUtils();
  const std::vector<std::string> saved = files->getSearchPaths();
  // The search paths are replaced by the temp directory alone, so the atlas cannot be found.
  files->setSearchPaths({dir + "/"});
  TKTruckNode* truck = TKTruckNode::create();
  // Building fails: setState returns false, and neither a skeleton nor a child is left on the
  // node.
  EXPECT_FALSE(truck->setState(0, true));
  EXPECT_EQ(truck->skeleton, nullptr);
  EXPECT_EQ(truck->getChildrenCount(), 0u);
  files->setSearchPaths(saved);
  // With the saved paths restored, init builds the skeleton.
  EXPECT_TRUE(truck->init(0, true));  // a later call tries again
  ASSERT_NE(truck->skeleton, nullptr);
  EXPECT_FLOAT_EQ(truck->skeleton->width, 30);  // measured right after it was built

  TKChestNode* chest = TKChestNode::create();
  // Without skeletons, the chest defaults to 100 by 100 and the construct animation to 100 by 180.
  EXPECT_FLOAT_EQ(chest->getWidth(), 100);
  EXPECT_FLOAT_EQ(chest->getHeight(), 100);
  TKConstructCompleteAnimation* cc = TKConstructCompleteAnimation::create();
  EXPECT_FLOAT_EQ(cc->getWidth(), 100);
  EXPECT_FLOAT_EQ(cc->getHeight(), 180);
}

}  // namespace
