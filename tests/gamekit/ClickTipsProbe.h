#pragma once
// The tap menu in tests of the map objects: a recording menu stands in for
// the real one, notes what it was asked to show and refresh, and is never
// shown itself.
//
//   gamekit::resetClickTips();     // the recorder is the menu, nothing noted
//   view->onClick();
//   gamekit::clickTipsShown()[0].entity == view;
//   gamekit::useRealClickTips();   // in TearDown

#include <vector>

#include "View/Dlg/ClickTips/ClickTips.h"

namespace gamekit {
struct ClickTipsCall {
  TillKeep::TKIsoEntity* entity = nullptr;
  int kind = 0;
};
std::vector<ClickTipsCall> clickTipsShown();
std::vector<int> clickTipsRefreshed();
/// How often the menu was asked to close.
int clickTipsClosed();
/// Makes the recorder the menu and forgets what it noted.
void resetClickTips();
/// The real menu again (made on next use).
void useRealClickTips();
}  // namespace gamekit
