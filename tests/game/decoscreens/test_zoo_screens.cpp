// The zoo's dialogs drawn by the engine from the game's layouts, written as
// screenshots for review: the animal house's list and upgrade page, the
// animal book, the breeding dialog with a partner chosen and the bath
// confirmation.

#include <cstdio>
#include <string>

#include "../deco/DecoTestEnv.h"
#include "Controller/PetManger.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/NewAni/NewAniLayer.h"
#include "View/Dlg/NewAnimal/TKNewAnimalConfirmLayer.h"
#include "View/Dlg/PetChoose/TKPetChoosePanel.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/PopupKit.h"
#include "testkit/FramePump.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"

using engine2d::CCArray;
using engine2d::CCNode;
using TillKeep::PetManger;
using TillKeep::TKIsoNewAnimal;
using TillKeep::TKNewAnimal;

namespace {

using namespace decotest;

class ZooScreens : public DialogScreenTest {
 protected:
  // Tears down PetManger's state between tests. Its animal views are taken off their parents and
  // out of the list from the last one back, then the manager is stopped and its pet data cleared.
  // An empty dictionary then replaces any update table a test gave initUpdate, and last the house
  // view is removed.
  void releaseDialogs() override {
    PetManger* manager = PetManger::shared();
    CCArray* views = manager->getAnimalList();
    while (views->count() > 0) {
      static_cast<CCNode*>(views->lastObject())->removeFromParentAndCleanup(true);
      views->removeLastObject();
    }
    manager->stop();
    manager->clearMyPetData();
    manager->initUpdate(engine2d::CCDictionary::create());
    if (house != nullptr) house->removeFromParentAndCleanup(true);
  }
  // Drawn where it rests, fitted to the window.
  void fit(TillKeep::TKPopup* dialog) {
    dialog->setOpenEffect(false);
    DialogScreenTest::fit(dialog);
  }
  // A house of level 2 with pigs and rabbits, grown and young.
  void zoo() {
    TillKeep::TKNewAnimalHouse* model = TillKeep::TKNewAnimalHouse::create();
    model->itemId = 220051;
    model->dataId = 5;
    model->isoX = 13;
    model->isoY = 81;
    model->buildingRow = TillKeep::TKModelRows::building(220051);
    model->houseLevel = 2;
    // Five animals are added from these records before the house view is made; the tests later
    // find their views in PetManger's animal list by dataId.
    for (const char* a : {"10020:1:1:5:0:1", "10024:1:1:3:0:2", "10020:1:1:5:5:3",
                          "10021:1:1:2:0:4", "10021:1:0:0:0:5"}) {
      model->addAnimal(a);
    }
    house = TillKeep::TKIsoNewAnimalHouse::create();
    house->initData(model);
    house->initSkin();
    // The house is put on the iso stage's building layer, not in the holder.
    gamekit::isoStage()->getBuildingLayer()->addChild(house);
  }
  // A linear search of PetManger's animal list that skips any entry that is not a TKIsoNewAnimal;
  // it answers null when no animal has that dataId.
  TKIsoNewAnimal* animal(int dataId) {
    CCArray* views = PetManger::shared()->getAnimalList();
    for (unsigned int i = 0; i < views->count(); ++i) {
      auto* v = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
      if (v != nullptr && v->getNewAnimal()->dataId == dataId) return v;
    }
    return nullptr;
  }

  TillKeep::TKIsoNewAnimalHouse* house = nullptr;
};

TEST_F(ZooScreens, TheAnimalHouseItsUpgradePageAndTheBook) {
  zoo();
  engine2d::CCDictionary* update = engine2d::CCDictionary::create();
  // The update table is handed to PetManger before the house is clicked, and the package count is
  // set before the dialog opens.
  update->setObject(engine2d::CCString::create("100005,100008"), "2");
  PetManger::shared()->initUpdate(update);
  session()->updatePackageItemCountById(100005, 4);
  TillKeep::NewAniLayer* dialog = TillKeep::NewAniLayer::shared();
  dialog->setOpenEffect(false);
  // Clicking the house view is what opens the NewAniLayer singleton; the assert checks that it
  // became the current popup.
  house->onClick();
  ASSERT_EQ(dialog, gamekit::currentPopup());
  fit(dialog);
  EXPECT_FALSE(shoot("zoo-house-list").empty());
  dialog->onSwitchBtnClick(nullptr, 0);
  EXPECT_FALSE(shoot("zoo-house-upgrade").empty());
  // The house dialog is cleared from the popup manager before the book is shown, so currentPopup
  // answers the book.
  gamekit::resetPopupManager();
  TillKeep::TKAnimalBookLayer* book = TillKeep::TKAnimalBookLayer::shared();
  book->setOpenEffect(false);
  TillKeep::TKPopupManager::shared()->showPopup(book, true, nullptr, nullptr, true);
  ASSERT_EQ(book, gamekit::currentPopup());
  fit(book);
  EXPECT_FALSE(shoot("zoo-book").empty());
}

TEST_F(ZooScreens, TheBreedingDialogAndTheBathConfirmation) {
  zoo();
  TKIsoNewAnimal* asking = animal(0);
  TKIsoNewAnimal* partner = animal(1);
  ASSERT_NE(nullptr, asking);
  ASSERT_NE(nullptr, partner);
  CCArray* candidates = CCArray::create();
  candidates->addObject(partner->getNewAnimal());
  candidates->addObject(animal(2)->getNewAnimal());
  TillKeep::TKPetChoosePanel* panel = TillKeep::TKPetChoosePanel::shared();
  panel->setOpenEffect(false);
  // The panel gets the asking animal and both candidates before it is shown.
  panel->setPetData(asking, candidates, 1.0f, engine2d::CCPoint(0, 0));
  panel->setUserType("Friend");  // no request to a server here
  TillKeep::TKPopupManager::shared()->showPopup(panel, true, nullptr, nullptr, true);
  ASSERT_EQ(panel, gamekit::currentPopup());
  fit(panel);
  // The package count is set after the panel is shown, before the partner is chosen and
  // onDoAddRate runs.
  session()->updatePackageItemCountById(100042, 3);
  panel->choosePartner(partner->getNewAnimal());
  panel->onDoAddRate(102, false);
  EXPECT_FALSE(shoot("zoo-breeding").empty());
  // The breeding panel is cleared before the confirmation is shown, so the confirmation is drawn
  // alone.
  gamekit::resetPopupManager();
  TillKeep::TKNewAnimalConfirmLayer* confirm = TillKeep::TKNewAnimalConfirmLayer::shared();
  confirm->setOpenEffect(false);
  TillKeep::TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
  fit(confirm);
  // The confirmation is filled after it is shown and fitted, with the asking animal and the third
  // animal's model.
  confirm->initData2(asking, animal(2)->getNewAnimal(), 0, "", 0, 0, 0, true, 1);
  EXPECT_FALSE(shoot("zoo-bath-confirmation").empty());
}

}  // namespace
