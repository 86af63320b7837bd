// Stand-in until the real class lands.

#include "Controller/TKHitAnimalMananger.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Builds one manager on the first call and returns it afterwards.
TKHitAnimalMananger* TKHitAnimalMananger::shared() {
  static TKHitAnimalMananger* s_instance = new TKHitAnimalMananger();
  return s_instance;
}

// The entity and dictionary are ignored, so no pest is tracked.
void TKHitAnimalMananger::addAnimal(TKIsoEntity*, engine2d::CCDictionary*) {
  pendingFeature("farm pests");
}
void TKHitAnimalMananger::start() { pendingFeature("farm pests"); }
// Stopping needs no work because nothing was started.
void TKHitAnimalMananger::stop() {}

}  // namespace TillKeep
