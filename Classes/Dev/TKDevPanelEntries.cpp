// The developer panel's actions, one function per feature. A feature that
// adds actions declares its function here and calls it below.

#include "Dev/TKDevPanel.h"

namespace TillKeep {

void addDevPanelDecoEntries();
void addDevPanelTreesEntries();
void addDevPanelVisitorsEntries();
void addDevPanelWorkshopEntries();

void addDevPanelEntries() {
  addDevPanelDecoEntries();
  addDevPanelTreesEntries();
  addDevPanelVisitorsEntries();
  addDevPanelWorkshopEntries();
}

}  // namespace TillKeep
