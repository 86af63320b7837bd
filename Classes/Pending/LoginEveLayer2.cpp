// Stand-in until the real class lands.

#include "View/Dlg/Lottery/LoginEveLayer2.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

LoginEveLayer2* LoginEveLayer2::shared() {
  static LoginEveLayer2* s_instance = new LoginEveLayer2();
  return s_instance;
}
TKPopup* LoginEveLayer2::getPopup() {
  pendingFeature("slot machine");
  return nullptr;
}
void LoginEveLayer2::setTKIsoEntity(TKIsoEntity*) {}

}  // namespace TillKeep
