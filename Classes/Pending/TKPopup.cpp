// Stand-in until the real class lands.

#include "Ext/TKPopup.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

void TKPopup::onGameTick() {}

}  // namespace TillKeep
