// Stand-ins until the breeding and the herding dog land: no dog is made, and
// a mating never starts.

#include "Controller/PetManger.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

void PetManger::addHerdingdog() { pendingFeature("herding dog"); }
void PetManger::runCompleteCallBack() { pendingFeature("breeding"); }

}  // namespace TillKeep
