#pragma once
// The star dialog of a workshop, opened from the workshop's tap menu: its
// five stars, the bonus of each stage on a panel (a tap shows what the
// stage gives), the gears held against the next star's price, and the
// upgrade: at once when the gears suffice, after a confirmation for the
// missing gears' cash otherwise (the recharge dialog when the cash is
// short). From level 16 friends can be asked for gears.

#include <string>

#include "View/Dlg/WorkshopUpgrade2Layer/TKWorkshopUpgradeDlg2Base.h"

namespace TillKeep {

class TKBuildingDefault;
class TKIsoWorkshop;

class TKWorkshopUpgradeDlg2 : public TKWorkshopUpgradeDlg2Base {
 public:
  static constexpr int kPopupTag = 2493;
  /// Tags of the panels' buttons: 101 for the first stage to 105.
  static constexpr int kFirstPanelButton = 101;
  /// Children of a panel: the bonus label, its picture, what it applies to.
  static constexpr int kPanelLabel = 1;
  static constexpr int kPanelBonus = 2;
  static constexpr int kPanelTarget = 3;
  static constexpr int kPanelFrame = 4;
  /// The player level from which friends can be asked for gears.
  static constexpr int kAskFriendsLevel = 16;

  static TKWorkshopUpgradeDlg2* shared();

  TKWorkshopUpgradeDlg2();
  ~TKWorkshopUpgradeDlg2() override;

  /// The workshop the dialog serves (kept) and its configuration row.
  void setIso(TKIsoWorkshop* workshop);
  TKIsoWorkshop* getIso() const { return m_iso; }

  void onActive() override;
  /// The layout stays as it is.
  void onReloadCCB() override {}
  void initialize() override;
  void purgePopup() override;
  void onCloseBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onPanelBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onSendRequireBtnclick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  void onUpgradeClick(engine2d::CCObject* sender, unsigned int controlEvent) override;
  /// Hides the stage bubble; the touch is the dialog's.
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  /// The panels: bonus, its picture and what it applies to, by the kind.
  void initSps();
  /// Title, gear bar, cash needed, the groups shown.
  void initLabel();
  /// Panels of the stars reached lit, the others grey.
  void initPanelBtns();
  void initLevelStar();
  /// What the stage of the panel button `tag` (101 to 105) gives; "" for
  /// other tags.
  std::string getStageInfo(int tag);
  /// The confirmation's OK: the star with the missing gears paid in cash,
  /// or the recharge dialog when the cash is short.
  void upgradeStar();
  /// The server agreed: the message, and the upgrade marks of workshops
  /// that cannot rise any more go.
  static void upgradeCallBack();
  static void dealWithCanUpTip();

  /// The workshop's stars, the gears of the next and the cash missing.
  int getStars() const;
  int getGearsForNext() const;
  int getCashNeeded() const;

 private:
  /// Redraws everything from the workshop.
  void redraw();

  TKIsoWorkshop* m_iso = nullptr;  // retained
  TKBuildingDefault* m_row = nullptr;
  engine2d::CCArray* m_panels = nullptr;  // retained; the five panel layers
};

}  // namespace TillKeep
