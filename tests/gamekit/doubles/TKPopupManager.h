#pragma once
// Test double of the popup manager: records every showPopup call.

#include <vector>

#include "Ext/TKPopupManager.h"

namespace gamekit {

struct ShownPopup {
  engine2d::CCObject* popup;  // not retained
  bool modal;
  bool hasClose;
  engine2d::CCNode* container;
  bool append;
};

const std::vector<ShownPopup>& shownPopups();
void resetPopupManager();
/// How many times closeAll() ran since the last reset.
int closeAllCalls();

}  // namespace gamekit
