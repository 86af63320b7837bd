#pragma once
// The growth fund: bought once through the store, it pays a reward at each
// of its levels. The dialog shows the rows of the session's fund (claimable,
// claimed, not reached), the buy button while the fund is not bought and a
// claim button per reachable row. A claim shows its reward at once and is
// undone when the server refuses it; the server's figures replace the
// dialog's own when it accepts.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;

class TKGrowthFundLayer : public GameUIFactory {
 public:
  static TKGrowthFundLayer* shared();

  TKGrowthFundLayer();
  ~TKGrowthFundLayer() override;

  bool init() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  virtual TKIsoEntity* getbuilding() { return m_building; }
  virtual void setbuilding(TKIsoEntity* building) { m_building = building; }
  /// Opens the dialog for the entity it was tapped on (the banker).
  virtual void show(TKIsoEntity* entity);

  void onCloseBtn(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  void onRewardClick(engine2d::CCObject* sender, unsigned int controlEvent = 0);
  void onbuyClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  /// Draws every row's state from the session's fund.
  void onLoadDatabase();
  /// The after-payment question's OK: log in again to learn the purchase.
  void resetgame();

  // The rows' nodes (null when the layout has none of that type).
  engine2d::CCLabelTTF* getLevelLb(int i);
  engine2d::CCLabelTTF* getNumLb(int i);
  engine2d::extension::CCControlButton* getBtnEnabled(int i);
  engine2d::extension::CCControlButton* getEmptyEnabled(int i);
  engine2d::CCSprite* getRightSpr(int i);
  engine2d::CCSprite* getPointSpr(int i);
  engine2d::extension::CCControlButton* getBuyBtn() const { return buybtn; }
  engine2d::CCLabelTTF* getTextInfo() const { return textInfo; }

  /// Whether the claimed text names `level` as a whole level ("Lv:10"
  /// claims level 10, not level 1).
  static bool isClaimed(const std::string& claimed, const std::string& level);
  /// The order text of a fund purchase.
  static std::string orderText();

 private:
  engine2d::CCDictionary* row(int i);
  void drawClaimed(int i);
  void onClaimPaid(engine2d::CCObject* result);

  static TKGrowthFundLayer* s_instance;
  TKIsoEntity* m_building = nullptr;
  engine2d::CCLabelTTF* titleText = nullptr;
  engine2d::CCLabelTTF* textInfo = nullptr;
  engine2d::CCLayer* levelLayer = nullptr;
  engine2d::CCLayer* pointSprLayer = nullptr;
  engine2d::CCLayer* numLayer = nullptr;
  engine2d::CCLayer* rightLayer = nullptr;
  engine2d::CCLayer* btnLayer = nullptr;
  engine2d::CCLayer* emptyLayer = nullptr;
  engine2d::extension::CCControlButton* buybtn = nullptr;
};

}  // namespace TillKeep
