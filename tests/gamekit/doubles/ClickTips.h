#pragma once
// Test double of the tap menu: records what it was asked to show and
// refresh; it is never shown itself.

#include <vector>

#include "View/Dlg/ClickTips/ClickTips.h"

namespace gamekit {
struct ClickTipsCall {
  TillKeep::TKIsoEntity* entity = nullptr;
  int kind = 0;
};
std::vector<ClickTipsCall> clickTipsShown();
std::vector<int> clickTipsRefreshed();
void resetClickTips();
}  // namespace gamekit
