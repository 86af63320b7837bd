// Inactive stand-in of the help and feedback dialog until it lands: there
// is no dialog to show.
#include "View/Dlg/Setting/TKHelpLayer.h"

#include "Pending/PendingFeature.h"

namespace TillKeep {

TKHelpLayer* TKHelpLayer::shared() {
  pendingFeature("the help and feedback dialog");
  return nullptr;
}

}  // namespace TillKeep
