#include "gamekit/doubles/TKPetChoosePanel.h"

namespace {
int g_used = 0;
std::vector<std::pair<int, bool>> g_raises;
}  // namespace

namespace gamekit {
void setUsedStones(int count) { g_used = count; }
const std::vector<std::pair<int, bool>>& rateRaises() { return g_raises; }
void resetPetChoosePanel() {
  g_used = 0;
  g_raises.clear();
}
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

}  // namespace TillKeep
