// Stand-in until the real class lands.

#include "Ext/GameUIFactory.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

void GameUIFactory::onEnterFrame() {}

}  // namespace TillKeep
