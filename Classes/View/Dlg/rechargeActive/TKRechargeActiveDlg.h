#pragma once
// The first-recharge dialog: the offer's title and description, and the
// time left until the session's recharge-activity record ends. The reward
// itself is the game server's: the first cash package bought while the
// offer runs brings its bonus with the payment. The recharge button does
// nothing; the close button closes.

#include "View/Dlg/rechargeActive/TKRechargeActiveDlgBase.h"

namespace TillKeep {

class TKRechargeActiveDlg : public TKRechargeActiveDlgBase {
 public:
  static constexpr int kTag = 2495;

  /// The dialog, made on the first call; never null.
  static TKRechargeActiveDlg* shared();
  /// Whether the dialog exists (shared() makes it).
  static bool hasShared();

  bool init();
  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  void onCloseClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onRechargeClick(engine2d::CCObject* sender, unsigned int controlEvent) override;

 private:
  TKRechargeActiveDlg();
  ~TKRechargeActiveDlg() override;
};

}  // namespace TillKeep
