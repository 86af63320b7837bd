// Effect and interface skeleton nodes.
#include <gtest/gtest.h>

#include "SkeletonTestEnv.h"
#include "View/Widget/TKCropHarvestNode.h"
#include "View/Widget/TKDirtyNode.h"
#include "View/Widget/TKFruitNode.h"
#include "View/Widget/TKGuiPigNode.h"
#include "View/Widget/TKHitAnimalNode.h"
#include "View/Widget/TKPageFlipNode.h"
#include "View/Widget/TKSplashWaterNode.h"
#include "View/Widget/TKStandaloneProgressAnimation.h"

namespace {

using namespace TillKeep;
using widgettest::CallbackTarget;
using widgettest::currentName;
using widgettest::frames;

class EffectNodes : public widgettest::SkeletonTest {};

// The fruit plays named animations for states 1 to 6 and none of them loop. The page flips at half
// speed. The mole is scaled 1.2 in every state. The pig runs at 0.8. The dirt node always loops
// "TheFly".
TEST_F(EffectNodes, StatesPlayTheirAnimations) {
  TKFruitNode* fruit = TKFruitNode::create();
  const std::pair<int, const char*> fruitCases[] = {
      {1, "AppleTree_1"},     {2, "AppleTree_2"},     {3, "AppleTree_3"}, {4, "AppleTree_1HALF"},
      {5, "AppleTree_2HALF"}, {6, "AppleTree_3HALF"}, {0, "AppleTree"},   {9, "AppleTree"}};
  // States 0 and 9 are not in the list, and both play the bare name passed in, "AppleTree".
  for (const auto& [state, animation] : fruitCases) {
    fruit->setState("AppleTree", state);
    EXPECT_STREQ(currentName(fruit->skeleton), animation) << "fruit " << state;
    EXPECT_FALSE(fruit->skeleton->getCurrent(0)->loop);
  }
  EXPECT_EQ(fruit->skeleton->getTag(), 110);

  TKPageFlipNode* page = TKPageFlipNode::create();
  EXPECT_TRUE(page->setState(0, false, nullptr));
  EXPECT_STREQ(currentName(page->skeleton), "PageLeft");
  EXPECT_TRUE(page->setState(1, false, nullptr));
  EXPECT_STREQ(currentName(page->skeleton), "PageRight");
  EXPECT_FLOAT_EQ(page->skeleton->timeScale, 0.5f);

  TKHitAnimalNode* mole = TKHitAnimalNode::create();
  const std::pair<int, const char*> moleCases[] = {
      {0, "Dead"}, {1, "Exist"}, {2, "Beat"}, {3, "Show"}};
  for (const auto& [state, animation] : moleCases) {
    EXPECT_TRUE(mole->init("Mole", state, false, nullptr));
    EXPECT_STREQ(currentName(mole->skeleton), animation) << "hit animal " << state;
    EXPECT_FLOAT_EQ(mole->skeleton->getScale(), 1.2f);
  }

  TKGuiPigNode* pig = TKGuiPigNode::create();
  pig->setState_littlePig("GuiPig", true);
  EXPECT_STREQ(currentName(pig->skeleton), "GuiPig");
  EXPECT_FLOAT_EQ(pig->skeleton->timeScale, 0.8f);

  TKDirtyNode* dirty = TKDirtyNode::create();
  dirty->setState(nullptr);
  EXPECT_STREQ(currentName(dirty->skeleton), "TheFly");
  EXPECT_TRUE(dirty->skeleton->getCurrent(0)->loop);
}

// "OakTree" uses the tree file and "Stone_1" the stone file, both at scale 2. "Stone_MushroomTree"
// uses its own file at scale 1, even though it starts with "Stone_". The cache returns one data
// object per name, so comparing data pointers identifies the file.
TEST_F(EffectNodes, DestroyEffectChoosesItsFileAndScaleByTheObjectName) {
  struct Case {
    std::string object;
    float scale;
    const char* bone0File;  // the data the skeleton was built on
  };
  const Case cases[] = {{"OakTree", 2.0f, "TreeDestroy.json"},
                        {"Stone_1", 2.0f, "StoneDestroy.json"},
                        {"Stone_MushroomTree", 1.0f, "MushroomTree.json"}};
  for (const Case& c : cases) {
    std::string name = c.object;
    TKStandaloneProgressAnimation* n = TKStandaloneProgressAnimation::create();
    n->setState(name, nullptr);
    ASSERT_NE(n->skeleton, nullptr) << c.object;
    // In every case the animation played is named after the object itself.
    EXPECT_STREQ(currentName(n->skeleton), c.object.c_str());
    EXPECT_FLOAT_EQ(n->skeleton->getScale(), c.scale) << c.object;
    EXPECT_EQ(n->skeleton->skeleton->data,
              TKSkeletonDataManager::shared()->getSkeletonData(c.bone0File, "", 1))
        << c.object;
  }
}

// Each callback node runs 8 frames of 0.25 s, which is 2 s. Splash and destroy each add one call,
// and the dirt node adds none.
TEST_F(EffectNodes, CallbacksRunOnceAtTheEnd) {
  CallbackTarget& target = CallbackTarget::create();
  TKSplashWaterNode* splash = TKSplashWaterNode::create();
  splash->setState(target.funcO());
  frames(splash->skeleton, 8, 0.25f);
  EXPECT_EQ(target.calls, 1);

  std::string oak = "OakTree";
  TKStandaloneProgressAnimation* destroy = TKStandaloneProgressAnimation::create();
  destroy->setState(oak, target.func());
  frames(destroy->skeleton, 8, 0.25f);
  EXPECT_EQ(target.calls, 2);

  TKDirtyNode* dirty = TKDirtyNode::create();
  dirty->setState(target.funcO());  // never listens
  frames(dirty->skeleton, 8, 0.25f);
  EXPECT_EQ(target.calls, 2);

  TKPageFlipNode* page = TKPageFlipNode::create();
  EXPECT_TRUE(page->setState(1, false, target.funcO()));
  frames(page->skeleton, 7, 0.25f);  // 0.875 s of "PageRight" at half speed
  EXPECT_EQ(target.calls, 2);
  // The total reaches 17 frames, or 4.25 s, which at half speed is 2.125 s of "PageRight". That is
  // past its end, so the third call arrives.
  frames(page->skeleton, 10, 0.25f);
  EXPECT_EQ(target.calls, 3);
}

// The crop runs at time scale 0.8, and its first callback fires within 2 s. A second setState_Crop
// switches the animation to "Corn", but neither target is called afterwards.
TEST_F(EffectNodes, CropHarvestListensOnlyUntilItsFirstCallback) {
  CallbackTarget& first = CallbackTarget::create();
  CallbackTarget& second = CallbackTarget::create();
  TKCropHarvestNode* crop = TKCropHarvestNode::create();
  crop->setState_Crop("Wheat", false, first.funcO());
  EXPECT_FLOAT_EQ(crop->skeleton->timeScale, 0.8f);
  frames(crop->skeleton, 8, 0.25f);
  EXPECT_EQ(first.calls, 1);
  crop->setState_Crop("Corn", false, second.funcO());
  EXPECT_STREQ(currentName(crop->skeleton), "Corn");
  frames(crop->skeleton, 8, 0.25f);
  EXPECT_EQ(second.calls, 0);  // the listener is not attached again
  EXPECT_EQ(first.calls, 1);
}

TEST_F(EffectNodes, HitAnimalReturnsToExistAndKeepsItsBeatSpeed) {
  TKHitAnimalNode* mole = TKHitAnimalNode::create();
  ASSERT_TRUE(mole->init("Mole", 1, true, nullptr));
  EXPECT_FLOAT_EQ(mole->skeleton->timeScale, 1.0f);
  ASSERT_TRUE(mole->setState(2, false, nullptr));
  EXPECT_FLOAT_EQ(mole->skeleton->timeScale, 0.7f);
  // 6 frames of 0.25 s at time scale 0.7 give 1.05 s of "Beat". The mole is then back in looping
  // "Exist", in state 1, and keeps the 0.7 speed.
  frames(mole->skeleton, 6, 0.25f);  // 1.05 s of "Beat"
  EXPECT_STREQ(currentName(mole->skeleton), "Exist");
  EXPECT_TRUE(mole->skeleton->getCurrent(0)->loop);
  EXPECT_EQ(mole->getState(), 1);
  EXPECT_FLOAT_EQ(mole->skeleton->timeScale, 0.7f);

  CallbackTarget& target = CallbackTarget::create();
  // "Show" (state 3) calls its callback once within 2 s and then falls back to "Exist".
  ASSERT_TRUE(mole->setState(3, false, target.funcO()));
  frames(mole->skeleton, 8, 0.25f);
  EXPECT_EQ(target.calls, 1);
  EXPECT_STREQ(currentName(mole->skeleton), "Exist");

  TKHitAnimalNode* missing = TKHitAnimalNode::create();
  // An unknown animal makes init return false, and the node keeps the 100 by 100 default size.
  EXPECT_FALSE(missing->init("NoSuchAnimal", 1, true, nullptr));
  EXPECT_FLOAT_EQ(missing->getWidth(), 100);
  EXPECT_FLOAT_EQ(missing->getHeight(), 100);
  TKPageFlipNode* page = TKPageFlipNode::create();
  testkit::LogSink quiet;
  EXPECT_TRUE(page->setState(7, false, nullptr));  // plays nothing, still true
}

}  // namespace
