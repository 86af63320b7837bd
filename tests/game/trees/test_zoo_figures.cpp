// The animal figures the zoo and the dog dialogs draw: every animation name
// their states ask of the drawn skeletons exists (a missing one leaves the
// figure frozen in its setup pose and logs "Animation not found"), and the
// chest dialog draws the herding dog that found the chest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ext/TKPopupManager.h"
#include "TreesTestEnv.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Dlg/Chest/CashChestUI.h"
#include "View/Widget/TKPetNode.h"
#include "Ext/Shader/TKSkeletonDataManager.h"
#include "spine/SkeletonData.h"
#include "View/Widget/TKSkeletonAnimation.h"
#include "testkit/LogSink.h"

namespace {

using TillKeep::TKAnimalDefault;
using TillKeep::TKPetNode;

constexpr const char* kMissing = "Spine: Animation not found";

std::vector<TKAnimalDefault*> animalRows() {
  std::vector<TKAnimalDefault*> rows;
  if (const auto* all = TillKeep::TKDatabaseDefault::shared()->rowsOfGroup(
          TKAnimalDefault::kGroupName)) {
    for (auto* base : *all) {
      if (auto* row = dynamic_cast<TKAnimalDefault*>(base)) rows.push_back(row);
    }
  }
  return rows;
}

// The figure of `kind` after state `state` with `prefix`: whether it plays
// an animation.
bool plays(const std::string& prefix, const std::string& kind, int state) {
  TKPetNode* node = TKPetNode::create();
  node->setState(prefix, kind, state, true, nullptr);
  return node->skeleton != nullptr && node->skeleton->getCurrent(0) != nullptr;
}

class ZooFigures : public treestest::TreesTest {};

// Zoo animals walk grown ("Big_") and young ("Little_"); pets grown (no
// prefix) and, for the kinds with an idle series, young. The idle state 5
// of the series kinds (pigs, rabbits, horses, alpacas) asks "Idle_1" to
// "Idle_4" in a random order: each is looked up in the skeleton too.
TEST_F(ZooFigures, EveryStateOfEveryAnimalHasItsAnimation) {
  testkit::LogSink sink;
  int zoo = 0;
  int pets = 0;
  for (TKAnimalDefault* row : animalRows()) {
    const bool isZoo = row->map_item_id == 220051;
    const bool isPet = row->pet == 1;
    if (!isZoo && !isPet) continue;
    (isZoo ? zoo : pets) += 1;
    const std::vector<std::string> prefixes =
        isZoo ? std::vector<std::string>{"Big_", "Little_"} : std::vector<std::string>{"", "Little_"};
    for (const std::string& prefix : prefixes) {
      for (int state = 1; state <= 14; ++state) {
        EXPECT_TRUE(plays(prefix, row->name, state)) << prefix << " " << row->name << " " << state;
      }
      spSkeletonData* data =
          TillKeep::TKSkeletonDataManager::shared()->getSkeletonData(row->name.c_str(), 1.0f);
      ASSERT_NE(nullptr, data) << row->name;
      for (int n = 1; n <= 4; ++n) {
        const std::string idle = prefix + "Idle_" + std::to_string(n);
        EXPECT_NE(nullptr, spSkeletonData_findAnimation(data, idle.c_str())) << row->name << " " << idle;
      }
    }
  }
  EXPECT_GE(zoo, 30);
  EXPECT_GE(pets, 7);
  EXPECT_EQ(0, sink.count(kMissing)) << (sink.lines().empty() ? "" : sink.lines().front());
}

TEST_F(ZooFigures, TheChestDialogDrawsTheDogThatFoundTheChest) {
  testkit::LogSink sink;
  TillKeep::CashChestUI* dialog = TillKeep::CashChestUI::shared();
  dialog->setPaid(false);
  dialog->setDogFound(1);
  dialog->show(nullptr, nullptr);
  TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
  ASSERT_EQ(gamekit::currentPopup(), dialog);
  ASSERT_TRUE(dialog->member("herdingDog")->isVisible());
  engine2d::CCNode* layer = dialog->member("dogLayer");
  ASSERT_NE(nullptr, layer);
  ASSERT_EQ(1u, layer->getChildrenCount());
  auto* dog = dynamic_cast<TKPetNode*>(layer->getChildren()->objectAtIndex(0));
  ASSERT_NE(nullptr, dog);
  ASSERT_NE(nullptr, dog->skeleton);
  ASSERT_NE(nullptr, dog->skeleton->getCurrent(0));
  EXPECT_STREQ("Idle_1", dog->skeleton->getCurrent(0)->animation->name);
  EXPECT_LT(dog->getScaleX(), 0);  // mirrored
  EXPECT_EQ(0, dialog->getDogFound());
  EXPECT_EQ(0, sink.count(kMissing));
  gamekit::resetPopupManager();
  // Opened without the dog: no dog.
  dialog->show(nullptr, nullptr);
  TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
  EXPECT_FALSE(dialog->member("herdingDog")->isVisible());
  gamekit::resetPopupManager();
}

}  // namespace
