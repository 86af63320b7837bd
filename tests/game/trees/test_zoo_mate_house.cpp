// The mate house against the local game server: an animal dropped on it
// goes into rut at once, and a refusal of the server takes exactly that back.

#include <gtest/gtest.h>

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

  TKIsoNewAnimal* onlyZooAnimal() {
    CCArray* views = PetManger::shared()->getAnimalList();
    for (unsigned int i = 0; i < views->count(); ++i) {
      if (auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i))) return view;
    }
    return nullptr;
  }

  TKIsoNewAnimalHouse* house = nullptr;
  TKIsoUnmoveable2* mateHouse = nullptr;
};

TEST_F(MateHouseServer, ARefusedMoveInTakesTheRutBack) {
  // A young pig bought on a level-14 farm: the server will not let it mate.
  ASSERT_TRUE(login());
  ASSERT_TRUE(server.setPlayer(gameuid(), R"({"level":14,"coin":50000})"));
  ASSERT_TRUE(login());
  TKNewAnimalHouse* model = nullptr;
  CCArray* list = treestest::player()->entityList;
  for (unsigned int i = 0; i < list->count(); ++i) {
    if (auto* h = dynamic_cast<TKNewAnimalHouse*>(list->objectAtIndex(i))) model = h;
  }
  ASSERT_NE(nullptr, model);
  house = TKIsoNewAnimalHouse::create();
  house->initData(model);
  house->initSkin();
  gamekit::isoStage()->addChild(house);
  TKIsoPet* copy = TKIsoPet::create();
  copy->initCursor(kPig);
  house->doToolUpAction(copy);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("building/PastureAdd") == 1; }));
  gamekit::pumpFrames(10);
  TKIsoNewAnimal* pig = onlyZooAnimal();
  ASSERT_NE(nullptr, pig);
  ASSERT_NE(nullptr, pig->getNewAnimal());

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
  EXPECT_EQ(1, pig->getNewAnimal()->mateState);  // shown at once
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("ZooCmd") == 1; }));
  EXPECT_EQ((std::vector<std::string>{"itemindex", "itemtype", "itemid", "dataid", "action"}),
            paramsOf("ZooCmd"));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return pig->getNewAnimal()->mateState == 0; }));
}

}  // namespace
