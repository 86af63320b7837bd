// The animal manager's herding dog: its model bound to animal 10033 and the
// zoo-animal house, and its view on the stage's building layer.

#include "Controller/PetManger.h"
#include "Model/TKHerdingDog.h"
#include "View/Iso/TKIsoHerdingDog.h"
#include "View/Iso/TKIsoPet.h"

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

void PetManger::removeHerdingdog() {
  engine2d::CCArray* views = getAnimalList();
  for (unsigned i = views != nullptr ? views->count() : 0; i-- > 0;) {
    auto* view = dynamic_cast<TKIsoPet*>(views->objectAtIndex(i));
    if (view != nullptr && dynamic_cast<TKHerdingDog*>(view->getModel()) != nullptr) {
      removePet(view);
    }
  }
}

}  // namespace TillKeep
