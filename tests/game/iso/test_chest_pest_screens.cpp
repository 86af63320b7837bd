// The treasure chest and the four pests drawn by the engine, written as a
// screenshot for review: the chest skeleton with its sparkle, each pest
// kind, and a pest with its hit bar after a hit.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "IsoTestEnv.h"
#include "Model/TKPlayerChest.h"
#include "View/Iso/TKIsoChest.h"
#include "View/Iso/TKIsoHitAnimal.h"
#include "View/Widget/TKChestNode.h"
#include "View/Widget/TKHitAnimalNode.h"
#include "gamekit/GroundScene.h"
#include "testkit/Pixels.h"

namespace {

using ChestPestScreens = isotest::IsoTest;

TEST_F(ChestPestScreens, ChestAndPests) {
  gamekit::GroundScene screen(720, 240);
  ASSERT_TRUE(screen.ready());
  TillKeep::TKGameObjectManager::shared()->reset();

  // Everything drawn is in the stage's view.
  const engine2d::CCRect all(-10000, -10000, 20000, 20000);
  gamekit::setIsoStageViewPorts(all, all);
  engine2d::CCLayerColor* ground = screen.ground;

  TillKeep::TKPlayerChest* chestModel = TillKeep::TKPlayerChest::create();
  chestModel->itemId = 110001;
  chestModel->setChestRow(TillKeep::TKBuildingDefault::create("110001"));
  TillKeep::TKIsoChest* chest = TillKeep::TKIsoChest::create();
  chest->initData(chestModel);
  chest->initSkin();
  chest->setPosition(engine2d::CCPoint(70, 80));
  ground->addChild(chest);

  const char* kinds[] = {"farmlandAnimal", "pastureAnimal", "workshopAnimal", "fruitAnimal"};
  TillKeep::TKIsoHitAnimal* last = nullptr;
  for (int i = 0; i < 4; ++i) {
    TillKeep::TKEntity* model = TillKeep::TKEntity::create();
    model->name = kinds[i];
    TillKeep::TKIsoHitAnimal* pest = TillKeep::TKIsoHitAnimal::create();
    pest->initData(model);
    pest->initSkin();
    pest->setPosition(engine2d::CCPoint(200.0f + 120.0f * static_cast<float>(i), 150.0f));
    ground->addChild(pest);
    last = pest;
  }
  last->setHitsNeeded(3);
  last->updateTip(false);
  screen.show(20);
  const std::string path = testkit::dumpFramebuffer("chest_and_pests");
  EXPECT_FALSE(path.empty());
  std::printf("screenshot: %s\n", path.c_str());
  // The ground shows in a corner.
  EXPECT_TRUE(testkit::near(testkit::readPixel(2, 2), gamekit::GroundScene::kGround, 4));

  screen.finish();
  TillKeep::TKGameObjectManager::shared()->reset();
}

}  // namespace
