// Stand-in until the pets land: no animal comes to play.

#include "View/Iso/TKIsoPet.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

void TKIsoPet::runToPlay(const std::string&, int) { pendingFeature("pets"); }
void TKIsoPet::runToBoatPlay(const std::string&, int) { pendingFeature("pets"); }

}  // namespace TillKeep
