// Inactive stand-in of the progress bar until it lands: no bar is made, so
// a workshop under construction opens nothing on a tap. Says so once.

#include "View/Dlg/ProgressBar/ProgressBar.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

ProgressBar* ProgressBar::create() {
  pendingFeature("progress bar");
  return nullptr;
}

}  // namespace TillKeep
