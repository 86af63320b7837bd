#pragma once
// The guard dog's purchase dialog: while the player's guard runs it shows
// the time left; otherwise the packages of guard time (hours and cost, the
// packages the server listed, at most four). A package the player cannot pay
// for opens the recharge dialog's cash page; one they can is bought through
// the guard controller and the dialog closes.

#include "View/Dlg/dogGuard/TKGuardLayerBase.h"

namespace TillKeep {

class TKGuardLayer : public TKGuardLayerBase {
 public:
  static TKGuardLayer* shared();

  TKGuardLayer();
  ~TKGuardLayer() override;

  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  void onBuyClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onClosedClick(engine2d::CCObject* sender, unsigned int controlEvent) override;

  /// Fills the texts, the packages and the guard's state.
  void initGuardInfo();
  /// Shows package `index` on its labels (and its button), or hides them
  /// when there is no such package.
  void bindGuardByTag(int index, engine2d::CCLabelTTF* timeLabel, engine2d::CCLabelTTF* costLabel);
};

}  // namespace TillKeep
