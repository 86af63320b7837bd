// Stand-in until the real class lands.

#include "View/Dlg/Jigsaw/TKJigsawDlg.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

TKJigsawDlg* TKJigsawDlg::shared() {
  static TKJigsawDlg* s_instance = new TKJigsawDlg();
  return s_instance;
}
TKPopup* TKJigsawDlg::getPopup() {
  pendingFeature("jigsaw dialog");
  return nullptr;
}

}  // namespace TillKeep
