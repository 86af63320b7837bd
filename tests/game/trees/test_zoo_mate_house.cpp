// The mate house against the local game server: an animal dropped on it
// goes into rut at once and the one waiting there leaves; a refusal of the
// server takes back exactly what its command changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/PetManger.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "TreesTestEnv.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Iso/TKIsoUnmoveable2.h"

using engine2d::CCArray;
using TillKeep::PetManger;
using TillKeep::TKIsoNewAnimal;
using TillKeep::TKIsoNewAnimalHouse;
using TillKeep::TKIsoPet;
using TillKeep::TKIsoUnmoveable2;
using TillKeep::TKNewAnimalHouse;

namespace {

const int kPig = 10020;

class MateHouseServer : public treestest::ServerTest {
 protected:
  void TearDown() override {
    if (mateHouse != nullptr) mateHouse->removeFromParentAndCleanup(true);
    if (house != nullptr) house->removeFromParentAndCleanup(true);
    PetManger* manager = PetManger::shared();
    CCArray* views = manager->getAnimalList();
    for (unsigned int i = 0; i < views->count(); ++i) {
      static_cast<engine2d::CCNode*>(views->objectAtIndex(i))->removeFromParentAndCleanup(true);
    }
    manager->stop();
    manager->clearMyPetData();
    manager->setAniHome(nullptr);
    manager->setAniHomeDataId(0);
    TillKeep::CursorController::shared()->setCurrentTool(nullptr);
    treestest::ServerTest::TearDown();
  }

  std::vector<TKIsoNewAnimal*> zooAnimals() {
    std::vector<TKIsoNewAnimal*> out;
    CCArray* views = PetManger::shared()->getAnimalList();
    for (unsigned int i = 0; i < views->count(); ++i) {
      if (auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i))) out.push_back(view);
    }
    return out;
  }

  TKIsoNewAnimalHouse* house = nullptr;
  TKIsoUnmoveable2* mateHouse = nullptr;
};

TEST_F(MateHouseServer, ADropSwapsTheAnimalInRutAndRefusalsPutBothBack) {
  // A young pig bought on a level-14 farm: the server will not let it mate.
  ASSERT_TRUE(login());
  ASSERT_TRUE(server.setPlayer(gameuid(), R"({"level":14,"coin":50000})"));
  ASSERT_TRUE(login());
  TKNewAnimalHouse* model = treestest::farmAnimalHouse();
  ASSERT_NE(nullptr, model);
  house = TKIsoNewAnimalHouse::create();
  house->initData(model);
  house->initSkin();
  gamekit::isoStage()->addChild(house);
  for (int i = 0; i < 2; ++i) {
    TKIsoPet* copy = TKIsoPet::create();
    copy->initCursor(kPig);
    house->doToolUpAction(copy);
    ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureAdd") == i + 1; }));
  }
  gamekit::pumpFrames(10);
  std::vector<TKIsoNewAnimal*> pigs = zooAnimals();
  ASSERT_EQ(2u, pigs.size());
  TKIsoNewAnimal* waiting = pigs[0];
  TKIsoNewAnimal* pig = pigs[1];
  // The screen believes the first waits in the mate house; the server does not.
  waiting->getNewAnimal()->mateState = 1;

  mateHouse = TKIsoUnmoveable2::create();
  mateHouse->initDataById(TKIsoUnmoveable2::kMateHouse);
  mateHouse->initSkin();
  gamekit::isoStage()->addIsoObject(mateHouse, TillKeep::TKGameIsoStageLayer::kBuildingTag,
                                    TKIsoUnmoveable2::kMateHouse, false);
  engine2d::CCPoolManager::sharedPoolManager()->push();
  TillKeep::GameTool* tool = TillKeep::GameTool::create();
  tool->kind = 22;
  tool->target = pig;
  TillKeep::CursorController::shared()->setCurrentTool(tool);
  engine2d::CCPoolManager::sharedPoolManager()->pop();
  mateHouse->onFingerOver();
  // Shown at once: the one waiting leaves, the dropped one goes in.
  EXPECT_EQ(0, waiting->getNewAnimal()->mateState);
  EXPECT_EQ(1, pig->getNewAnimal()->mateState);
  EXPECT_EQ(nullptr, TillKeep::CursorController::shared()->getCurrentTool());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("ZooCmd") == 2; }));
  EXPECT_EQ((std::vector<std::string>{"itemindex", "itemtype", "itemid", "dataid", "action"}),
            paramsOf("ZooCmd"));
  // Both refused (the first was never in, the young one may not mate): each
  // animal has what it had before the drop.
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    return pig->getNewAnimal()->mateState == 0 && waiting->getNewAnimal()->mateState == 1;
  }));
}

}  // namespace
