/*
 * Double for the breeding dialog with its state in file-local globals: tests preset the used-stone
 * count, each raise is recorded and bumps that count, and setPetData and setUserType capture what
 * the dialog was opened with. resetPetChoosePanel returns every value to its starting state.
 */
#include "gamekit/doubles/TKPetChoosePanel.h"

namespace {
int g_used = 0;
std::vector<std::pair<int, bool>> g_raises;
std::string g_userType;
// -1 means never opened, which is distinct from the 0 that setPetData stores for a null candidate
// array.
int g_candidates = -1;
}  // namespace

namespace gamekit {
// Overwrites rather than adds, so setUsedStones(2) followed by two raises makes getusedItemCount
// return 4.
void setUsedStones(int count) { g_used = count; }
const std::vector<std::pair<int, bool>>& rateRaises() { return g_raises; }
void resetPetChoosePanel() {
  g_used = 0;
  g_raises.clear();
  g_userType.clear();
  g_candidates = -1;
}
const std::string& panelUserType() { return g_userType; }
int panelCandidates() { return g_candidates; }
}  // namespace gamekit

namespace TillKeep {

TKPetChoosePanel* TKPetChoosePanel::shared() {
  static TKPetChoosePanel* s_panel = new TKPetChoosePanel();
  return s_panel;
}

int TKPetChoosePanel::getusedItemCount() { return g_used; }

// Like the dialog: one more stone counts as used after every raise.
void TKPetChoosePanel::onDoAddRate(int rateSlot, bool buy) {
  g_raises.emplace_back(rateSlot, buy);
  ++g_used;
}

void TKPetChoosePanel::setPetData(TKIsoNewAnimal*, engine2d::CCArray* candidates, float,
                                  const engine2d::CCPoint&) {
  // A null array counts as 0 candidates; the animal, the float and the point are ignored.
  g_candidates = candidates != nullptr ? static_cast<int>(candidates->count()) : 0;
}

void TKPetChoosePanel::setUserType(const std::string& userType) { g_userType = userType; }

}  // namespace TillKeep
