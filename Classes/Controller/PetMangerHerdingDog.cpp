// The animal manager's herding dog: its model bound to animal 10033 and the
// zoo-animal house, and its view on the stage's building layer.

#include "Controller/PetManger.h"
#include "Model/TKHerdingDog.h"
#include "View/Iso/TKIsoHerdingDog.h"

namespace TillKeep {

void PetManger::addHerdingdog() {
  TKHerdingDog* model = TKHerdingDog::create();
  if (model == nullptr) return;
  model->setNewAnimal();
  TKIsoHerdingDog* view = TKIsoHerdingDog::create();
  if (view == nullptr) return;
  view->initData(model);
  view->initSkin();
  addAnimalView(view);
}

}  // namespace TillKeep
