// Stand-in until the zoo animals' care lands: the bubbles stay and the pool
// gives no bath.

#include "View/Iso/TKIsoNewAnimal.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

void TKIsoNewAnimal::hideUnNeededTip() { pendingFeature("zoo animal care bubbles"); }
void TKIsoNewAnimal::beClean() { pendingFeature("zoo animal bath"); }

}  // namespace TillKeep
