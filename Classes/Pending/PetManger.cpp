// Stand-in until the breeding lands: a mating never starts.

#include "Controller/PetManger.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

void PetManger::runCompleteCallBack() { pendingFeature("breeding"); }

}  // namespace TillKeep
