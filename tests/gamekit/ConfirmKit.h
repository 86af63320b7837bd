#pragma once
// Game tests and the real confirmation dialog: what it holds now, pressing
// its OK button, and emptying it between tests.
//
//   gamekit::resetConfirmLayer();
//   ... code that asks a question ...
//   EXPECT_EQ(gamekit::confirmState().type, "SERVER_ERROR");
//   gamekit::pressConfirmOk();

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

/// What the shared dialog holds now.
ConfirmState confirmState();
/// Presses OK as the player would (the action runs, the dialog closes);
/// false when no OK action is set.
bool pressConfirmOk();
/// Empties the dialog: no texts, no actions.
void resetConfirmLayer();

}  // namespace gamekit
