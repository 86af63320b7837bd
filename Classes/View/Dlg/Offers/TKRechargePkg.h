#pragma once
// The gift package offer: a time-limited offer whose rewards, as many as
// the server grants, are zoo animals of one kind collected one at a time
// into the animal house. The dialog shows the offer with a countdown to its
// end, a buy button (it reports an analytics event only) and a collect
// button. A collection takes its reward from the session at once and gives
// it back when the server refuses; the animal joins the house with the
// character the server drew.

#include "View/Dlg/Offers/TKRechargePkgBase.h"

namespace TillKeep {

class TKRechargePkg : public TKRechargePkgBase {
 public:
  static constexpr int kAnimal = 10051;

  /// The dialog, made on the first call.
  static TKRechargePkg* shared();
  /// Whether the dialog exists (shared() makes it).
  static bool hasShared() { return s_instance != nullptr; }

  TKRechargePkg();
  ~TKRechargePkg() override;

  void onGameTick() override;
  void onActive() override;
  void onClose() override;
  void initialize() override;
  void purgePopup() override;
  void onBuyClick1(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0) override;
  void onCloseButtonClick(engine2d::CCObject* sender = nullptr,
                          unsigned int controlEvent = 0) override;
  void onRewardClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0) override;

  int getEndTime() const { return m_endTime; }
  /// A node of the loaded layout by its tag (101 buy, 102 collect, 5 the
  /// animal's layer, 11-15 the texts).
  engine2d::CCNode* nodeByTag(int tag);
  /// The collect button drawn for the rewards left.
  void updateRewardButton(bool collected);

 private:
  static TKRechargePkg* s_instance;
  int m_endTime = 0;
};

}  // namespace TillKeep
