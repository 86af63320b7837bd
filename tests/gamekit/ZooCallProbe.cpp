/*
 * Puts a zoo-animal house view on the stage and one pig view whose model points at that house's
 * model. It registers the pig with the shared PetManger and sets the call-home counter to 0, so
 * calls() reads the calls made since construction. The destructor stops the manager, sets the
 * counter to -1, and removes and releases both views.
 */
#include "gamekit/ZooCallProbe.h"

#include "Controller/PetManger.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "gamekit/GameSceneKit.h"

namespace gamekit {

namespace {
constexpr int kAnimalHouse = 220051;
constexpr int kPig = 10020;
}  // namespace

ZooCallProbe::ZooCallProbe() {
  using namespace TillKeep;
  TKNewAnimalHouse* home = TKNewAnimalHouse::create();
  home->itemId = kAnimalHouse;
  home->isoX = 40;
  home->isoY = 80;
  house_ = TKIsoNewAnimalHouse::create();
  house_->retain();
  house_->initData(home);
  isoStage()->addIsoObject(house_, TKGameIsoStageLayer::kBuildingTag, 0, false);

  TKNewAnimal* model = TKNewAnimal::create();
  model->setanimalItem(kPig);
  model->isoX = 30;
  model->isoY = 80;
  // The model's petHouse holds the house model, so it takes a reference of its own.
  home->retain();
  model->petHouse = home;
  animal_ = TKIsoPet::create();
  animal_->retain();
  animal_->initData(model);
  PetManger* manager = PetManger::shared();
  manager->stop();
  manager->addAnimalView(animal_);
  manager->setRunningHomeCount(0);
}

ZooCallProbe::~ZooCallProbe() {
  TillKeep::PetManger* manager = TillKeep::PetManger::shared();
  manager->stop();
  manager->setRunningHomeCount(-1);
  animal_->dispose();
  animal_->removeFromParentAndCleanup(true);
  animal_->release();
  house_->removeFromParentAndCleanup(true);
  house_->release();
}

int ZooCallProbe::calls() const { return TillKeep::PetManger::shared()->getRunningHomeCount(); }

}  // namespace gamekit
