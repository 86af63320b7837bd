#pragma once
// Test double of the confirmation dialog: keeps what was set, and lets the
// test press OK.

#include <string>

#include "Ext/TKConfirmLayer.h"

namespace gamekit {

struct ConfirmState {
  std::string info;
  std::string okText;
  std::string cancelText;
  std::string type;
  bool hasOk = false;
  bool hasCancel = false;
  bool hasClose = false;
};

/// What the dialog holds now.
ConfirmState confirmState();
/// Runs the OK action as the button would; false when none is set.
bool pressConfirmOk();
/// Runs the cancel action as the button would; false when none is set.
bool pressConfirmCancel();
/// Empties the dialog.
void resetConfirmLayer();

}  // namespace gamekit
