#pragma once
// The gear envelope of the login greeting: the gears that arrived while the
// player was away ("gearCnt" of the load-game data, already in the package)
// are shown flying in; the stored count ends where it was.

#include "View/Dlg/EnvelopePopup/TKEnvelopeLayer2Base.h"

namespace TillKeep {

class TKEnvelopeForGearLayer : public TKEnvelopeLayer2Base {
 public:
  static TKEnvelopeForGearLayer* shared();
  static bool hasShared();
  virtual TKPopup* getPopup() { return this; }

  TKEnvelopeForGearLayer();
  ~TKEnvelopeForGearLayer() override;

  void onActive() override;
  void onClose() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  void onGetRewardBtnClick(engine2d::CCObject* sender = nullptr,
                           unsigned int controlEvent = 0) override;

  /// The end of the gears' flight: the HUD takes the arrived reward.
  void rewardBack(engine2d::CCNode* node, void* reward);

  int getGearCount() const { return m_gearCount; }
  void setGearCount(int count) { m_gearCount = count; }

 private:
  static TKEnvelopeForGearLayer* s_instance;
  int m_gearCount = 0;
};

}  // namespace TillKeep
