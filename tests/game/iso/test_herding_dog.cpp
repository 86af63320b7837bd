// The herding dog on the farm: its roaming choice by its animal row's
// thresholds, the target draw near the animal zone, staying out when the
// animals are called, and a tap that offers the guard dog only while the
// feature is enabled.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "Controller/PetManger.h"
#include "Controller/TKGuardController.h"
#include "IsoTestEnv.h"
#include "Model/TKHerdingDog.h"
#include "Model/TKModelRows.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "View/Dlg/dogGuard/TKGuardLayer.h"
#include "View/Iso/TKIsoHerdingDog.h"
#include "View/Widget/TKPetNode.h"
#include "gamekit/PopupKit.h"

namespace {

using TillKeep::TKIsoHerdingDog;
using TillKeep::TKIsoPet;

// Draws in [0, 1) as the dog's source gives them; 0 once the queue is empty.
std::deque<float> g_draws;
int g_drawn = 0;

int nextDraw() {
  ++g_drawn;
  if (g_draws.empty()) return 0;
  const float u = g_draws.front();
  g_draws.pop_front();
  return static_cast<int>(u * 2147483648.0);
}

class HerdingDog : public isotest::IsoTest {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    g_draws.clear();
    g_drawn = 0;
    TKIsoHerdingDog::setRandomSource(nextDraw);
    TillKeep::TKGuardController::shared()->reset();
    row = TillKeep::TKModelRows::animal(10033);
    ASSERT_NE(row, nullptr);
    savedSingle = row->moveDis_single;
  }
  void TearDown() override {
    if (row != nullptr) row->moveDis_single = savedSingle;
    if (dog != nullptr) TillKeep::PetManger::shared()->removePet(dog);
    TKIsoHerdingDog::setRandomSource(nullptr);
    TillKeep::TKGuardController::shared()->reset();
    gamekit::resetPopupManager();
    TillKeep::TKGuardLayer::shared()->purgePopup();
    IsoTest::TearDown();
  }
  // The dog as the animal manager makes it; its first choice takes `first`.
  TKIsoHerdingDog* addDog(float first) {
    g_draws = {first};
    TillKeep::PetManger* pets = TillKeep::PetManger::shared();
    const unsigned int before = pets->getAnimalList()->count();
    pets->addHerdingdog();
    EXPECT_EQ(pets->getAnimalList()->count(), before + 1);
    dog = dynamic_cast<TKIsoHerdingDog*>(pets->getAnimalList()->lastObject());
    return dog;
  }
  int action() { return dog->getSkinNode()->getState(); }

  TillKeep::TKAnimalDefault* row = nullptr;
  int savedSingle = 0;
  TKIsoHerdingDog* dog = nullptr;
};

TEST_F(HerdingDog, MadeByTheManagerWithItsRowsRanges) {
  ASSERT_NE(addDog(0.5f), nullptr);
  EXPECT_EQ(dog->getClassName(), "TKIsoHerdingDog");
  EXPECT_NE(dynamic_cast<TillKeep::TKHerdingDog*>(dog->getModel()), nullptr);
  // It starts on its cell; its first choice (a rest) keeps it there.
  EXPECT_EQ(dog->getModel()->isoX, TKIsoHerdingDog::kHomeX);
  EXPECT_EQ(dog->getModel()->isoY, TKIsoHerdingDog::kHomeY);
  EXPECT_EQ(dog->getMoveRateLow(), 3);
  EXPECT_EQ(dog->getMoveRateHigh(), 7);
  EXPECT_EQ(dog->getMoveDisMin(), 0);
  EXPECT_EQ(dog->getMoveDisMax(), 10);
  // Never a product.
  EXPECT_EQ(dog->getLeftTime(), 32767);
}

TEST_F(HerdingDog, TheFirstChoiceUsesTheThresholdsZero) {
  // Before the row is read both thresholds are 0: any draw above 0 rests,
  // a draw of exactly 0 runs.
  addDog(0.05f);
  EXPECT_EQ(action(), 5);
  EXPECT_TRUE(dog->getWasIdle());
  TillKeep::PetManger::shared()->removePet(dog);
  addDog(0.0f);
  EXPECT_EQ(action(), 3);
}

TEST_F(HerdingDog, WalkRunOrRestByTheThresholds) {
  ASSERT_NE(addDog(0.5f), nullptr);
  struct Case {
    float draw;  // x 10 against 3 and 7
    bool restedBefore;
    int action;
    int speed;
  } cases[] = {
      {0.29f, false, 1, row->walkSpeed}, {0.30f, false, 3, row->runSpeed},
      {0.70f, false, 3, row->runSpeed},  {0.71f, false, 5, -1},
      {0.71f, true, 3, row->runSpeed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.draw << (c.restedBefore ? " after a rest" : ""));
    dog->stop(false);
    dog->setWasIdle(c.restedBefore);
    g_draws = {c.draw};
    dog->runFree(-1);
    EXPECT_EQ(action(), c.action);
    if (c.speed > 0) {
      EXPECT_EQ(dog->getSpeed(), c.speed);
      EXPECT_FALSE(dog->getWasIdle());
    } else {
      EXPECT_TRUE(dog->getWasIdle());
    }
  }
}

TEST_F(HerdingDog, TargetsLeftOfAndAboveTheZoneAreDrawnAgainTenTimesAtMost) {
  ASSERT_NE(addDog(0.5f), nullptr);
  row->moveDis_single = 20;  // far enough to reach x < 28 and y < 32
  // (0.5, 0.6) gives (24, 30): drawn again.
  g_draws = {0.5f, 0.6f, 0.1f, 0.1f};
  g_drawn = 0;
  engine2d::CCPoint p = dog->runFreeTarget();
  EXPECT_FLOAT_EQ(p.x, 32.0f);
  EXPECT_FLOAT_EQ(p.y, 40.0f);
  EXPECT_EQ(g_drawn, 4);
  // Only one side off is kept.
  g_draws = {0.5f, 0.1f};
  g_drawn = 0;
  p = dog->runFreeTarget();
  EXPECT_FLOAT_EQ(p.x, 24.0f);
  EXPECT_EQ(g_drawn, 2);
  // Ten off draws: the tenth is taken.
  g_draws.clear();
  for (int i = 0; i < 12; ++i) {
    g_draws.push_back(0.5f);
    g_draws.push_back(0.6f);
  }
  g_drawn = 0;
  p = dog->runFreeTarget();
  EXPECT_FLOAT_EQ(p.x, 24.0f);
  EXPECT_FLOAT_EQ(p.y, 30.0f);
  EXPECT_EQ(g_drawn, 20);
}

TEST_F(HerdingDog, StaysOutWhenTheAnimalsAreCalledHome) {
  ASSERT_NE(addDog(0.5f), nullptr);
  dog->runToHouse(20, 20);
  EXPECT_EQ(dog->getStateText(), TKIsoPet::RUNFREE);
  EXPECT_EQ(dog->getTargetPoint(), nullptr);
}

TEST_F(HerdingDog, ATapRoamsOnAndOffersTheGuardOnlyWhileEnabled) {
  ASSERT_NE(addDog(0.5f), nullptr);
  gamekit::resetPopupManager();
  g_draws = {0.29f};  // walk
  g_drawn = 0;
  dog->onClick();
  EXPECT_GT(g_drawn, 0);
  EXPECT_EQ(action(), 1);
  EXPECT_EQ(gamekit::currentPopup(), nullptr);

  TillKeep::TKGuardController::shared()->setOpenGuard(true);
  g_draws = {0.71f};  // rest
  dog->setWasIdle(false);
  dog->onClick();
  EXPECT_EQ(action(), 5);
  EXPECT_EQ(gamekit::currentPopup(), TillKeep::TKGuardLayer::shared());
}

}  // namespace
