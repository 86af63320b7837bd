// Recording double of the TKIsoDecLinkController: calls go to the feature log, flags to
// gamekit::worldDoubles().

#include <string>

#include "Controller/TKIsoDecLinkController.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/WorldDoubles.h"

namespace TillKeep {

TKIsoDecLinkController* TKIsoDecLinkController::shared() {
  static TKIsoDecLinkController* s_instance = new TKIsoDecLinkController();
  return s_instance;
}
void TKIsoDecLinkController::stop() { gamekit::featureCalls().add("TKIsoDecLinkController::stop"); }

}  // namespace TillKeep
