#pragma once
// The button that spends cash: with the confirm-cash setting on it needs
// two taps. For now the shell that layout files create: a plain button.

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKConfirmButton : public engine2d::extension::CCControlButton {
 public:
  static TKConfirmButton* create();
};

}  // namespace TillKeep
