// Inactive stand-in of the breeding dialog until it lands: no stones used,
// raises go nowhere. Says so once.
#include "View/Dlg/PetChoose/TKPetChoosePanel.h"

namespace TillKeep {

namespace {
void notBuiltYet() {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("TKPetChoosePanel: not built yet; no breeding dialog");
  }
}
}  // namespace

TKPetChoosePanel* TKPetChoosePanel::shared() {
  static TKPetChoosePanel* s_panel = new TKPetChoosePanel();
  return s_panel;
}

int TKPetChoosePanel::getusedItemCount() {
  notBuiltYet();
  return 0;
}

void TKPetChoosePanel::onDoAddRate(int, bool) { notBuiltYet(); }

void TKPetChoosePanel::setPetData(TKIsoNewAnimal*, engine2d::CCArray*, float,
                                  const engine2d::CCPoint&) {
  notBuiltYet();
}

void TKPetChoosePanel::setUserType(const std::string&) { notBuiltYet(); }

}  // namespace TillKeep
