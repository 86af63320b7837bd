// The developer panel's actions of the shown world: reload the own farm from
// the server (what the HUD's home button does on a friend's farm).

#include "Controller/TKGameController.h"
#include "Dev/TKDevPanel.h"

namespace TillKeep {

void addDevPanelWorldEntries() {
  TKDevPanel::addEntry("World", "Reload the farm (LoadWorld)",
                       [] { TKGameController::shared()->loadWorld(true, false); });
}

}  // namespace TillKeep
