#pragma once
// The add-friend points envelope of the login greeting: the cash that
// friends who accepted the player's requests earned ("rewardCount" of the
// friend list), flown to the HUD and claimed with
// "relation/GetAcceptLifeFriendsReward"; then it leads on to the windmill.
// A claim the server refuses is undone (the points wait again and what the
// flight credited goes out again); a granted claim's cash figure is taken.

#include "View/Dlg/EnvelopePopup/TKEnvelopeLayer2Base.h"

namespace TillKeep {

class TKEnvelopeLayer2 : public TKEnvelopeLayer2Base {
 public:
  static TKEnvelopeLayer2* shared();
  static bool hasShared();
  virtual TKPopup* getPopup() { return this; }

  TKEnvelopeLayer2();
  ~TKEnvelopeLayer2() override;

  void onActive() override;
  void onClose() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  void onGetRewardBtnClick(engine2d::CCObject* sender = nullptr,
                           unsigned int controlEvent = 0) override;

  /// The end of the points flight: the cash is credited.
  void rewardBack(engine2d::CCNode* node, void* reward);

 private:
  void onClaimAnswered(engine2d::CCObject* result);
  void onClaimRefused(engine2d::CCObject* result);
  /// Leads on to the windmill: scrolls the farm to it, or offers to place
  /// it when it lies in storage.
  void leadToWindmill();

  static TKEnvelopeLayer2* s_instance;
  // The claim under way: its points, whether the flight credited them and
  // whether the server refused them.
  int m_claimed = 0;
  bool m_credited = false;
  bool m_refused = false;
};

}  // namespace TillKeep
