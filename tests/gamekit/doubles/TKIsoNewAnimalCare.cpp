// Recording double of the zoo animals' care steps that the play uses.

#include "View/Iso/TKIsoNewAnimal.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace TillKeep {

void TKIsoNewAnimal::hideUnNeededTip() { gamekit::featureCalls().add("TKIsoNewAnimal::hideUnNeededTip"); }
void TKIsoNewAnimal::beClean() { gamekit::featureCalls().add("TKIsoNewAnimal::beClean"); }

}  // namespace TillKeep
