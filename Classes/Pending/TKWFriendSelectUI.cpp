// Stand-in until the real class lands: there is no dialog to show.

#include "View/Dlg/Winnower/TKWFriendSelectUI.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKWFriendSelectUI* TKWFriendSelectUI::shared() {
  pendingFeature("winnower friend picker");
  return nullptr;
}
void TKWFriendSelectUI::setType(int) {}
void TKWFriendSelectUI::setBuilding(TKIsoEntity*) {}

}  // namespace TillKeep
