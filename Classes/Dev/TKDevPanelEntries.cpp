// The developer panel's actions, one function per feature. A feature that
// adds actions declares its function here and calls it below.

#include "Dev/TKDevPanel.h"
#include "Dev/TKDevPanelMove.h"

namespace TillKeep {

void addDevPanelEntries() {
  addDevPanelMoveEntries();
}

}  // namespace TillKeep
