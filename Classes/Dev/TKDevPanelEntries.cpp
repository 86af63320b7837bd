// The developer panel's actions, one function per feature. A feature that
// adds actions declares its function here and calls it below.

#include "Dev/TKDevPanel.h"

namespace TillKeep {

void addDevPanelMoveEntries();
void addDevPanelDecoEntries();
void addDevPanelTreesEntries();
void addDevPanelVisitorsEntries();
void addDevPanelWorkshopEntries();
void addDevPanelMonkeyEntries();
void addDevPanelTrainEntries();
void addDevPanelMineWellEntries();
void addDevPanelFishEntries();
void addDevPanelLettersEntries();
void addDevPanelFriendsEntries();
void addDevPanelActivitiesEntries();

void addDevPanelEntries() {
  addDevPanelMoveEntries();
  addDevPanelDecoEntries();
  addDevPanelTreesEntries();
  addDevPanelVisitorsEntries();
  addDevPanelWorkshopEntries();
  addDevPanelMonkeyEntries();
  addDevPanelTrainEntries();
  addDevPanelMineWellEntries();
  addDevPanelFishEntries();
  addDevPanelFriendsEntries();
  addDevPanelLettersEntries();
  addDevPanelActivitiesEntries();
}

}  // namespace TillKeep
