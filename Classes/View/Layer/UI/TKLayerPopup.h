#pragma once
// The interface layer's container of the HUD, dialogs and the tap menu (tag 2400).

#include "engine2d.h"

namespace TillKeep {

class TKLayerPopup : public engine2d::CCLayer {
 public:
  static TKLayerPopup* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
};

}  // namespace TillKeep
