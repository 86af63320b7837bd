// The animal manager's zoo animals: one view per animal text of the animal
// house (or a friend's animal visiting), placed where it was last saved.

#include "Controller/PetManger.h"

#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Model/TKNewAnimal.h"
#include "Util/CommUtil.h"
#include "Util/Map/TKMap.h"
#include "View/Iso/TKIsoNewAnimal.h"

namespace TillKeep {

namespace {

// Where an animal that comes in through the door first stands.
const int kDoorX = 21;
const int kDoorY = 77;

}  // namespace

TKIsoNewAnimal* PetManger::addNewAnimal(const std::string& animalString, int dataId,
                                        TKPetBuilding* house, bool friendAnimal, bool friendMate,
                                        bool atDoor) {
  TKNewAnimal* model = TKNewAnimal::create();
  if (model == nullptr) return nullptr;
  if (friendMate) {
    model->setNewAnimal(animalString, dataId, house, false, true);
  } else if (friendAnimal) {
    model->setNewAnimal(animalString, dataId, house, true);
  } else {
    model->setNewAnimal(animalString, dataId, house);
  }
  if (model->animalRow == nullptr) return nullptr;
  // A friend's visit that is over shows nothing.
  if (model->getIsFAni() && model->getEndTime() <= CommUtil::getCurrentTime()) return nullptr;
  const bool own = !TKGameController::shared()->isVisitFriendHome();
  if (own && !friendMate) {
    auto* saved = aniLocDic != nullptr
                      ? dynamic_cast<engine2d::CCString*>(aniLocDic->objectForKey(std::to_string(dataId)))
                      : nullptr;
    std::vector<std::string> xy;
    if (saved != nullptr) CommUtil::splitStr(saved->getCString(), ",", xy);
    if (xy.size() >= 2) {
      model->isoX = CommUtil::toInt(xy[0]);
      model->isoY = CommUtil::toInt(xy[1]);
    } else {
      needRecord = true;
    }
  }
  TKIsoNewAnimal* view = TKIsoNewAnimal::create();
  if (view == nullptr) return nullptr;
  view->initData(model);
  view->initSkin();
  if (atDoor) view->setPosition(TKMap::gridToOpengl(kDoorX, kDoorY));
  addAnimalView(view);
  if (own && !friendMate) myPetData->addObject(model);
  return view;
}

}  // namespace TillKeep
