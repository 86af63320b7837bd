// The developer panel's actions, one function per area. An area that adds
// actions declares its function here and calls it below.

#include "Dev/TKDevPanel.h"

namespace TillKeep {

void addDevPanelTreesEntries();
void addDevPanelMonkeyEntries();
void addDevPanelMineWellEntries();
void addDevPanelLettersEntries();
void addDevPanelFriendsEntries();
void addDevPanelActivitiesEntries();

void addDevPanelEntries() {
  addDevPanelTreesEntries();
  addDevPanelMonkeyEntries();
  addDevPanelMineWellEntries();
  addDevPanelFriendsEntries();
  addDevPanelLettersEntries();
  addDevPanelActivitiesEntries();
}

}  // namespace TillKeep
