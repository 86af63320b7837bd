#pragma once
// The warning before a VIP card is bought: it names price and days and
// offers a do-not-remind toggle ("vipBuyNotTip"). OK buys the card; cancel
// goes back to the VIP dialog.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKVipWarn : public GameUIFactory {
 public:
  static TKVipWarn* shared();
  static bool hasShared();
  TKVipWarn();
  ~TKVipWarn() override;

  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  /// Shows the warning for the card at `cardIndex` of the card list.
  void onShow(int price, int days, int cardIndex);
  void onOkClick(engine2d::CCObject* sender, unsigned int event);
  void onforbidClick(engine2d::CCObject* sender, unsigned int event);
  void onCloseClick(engine2d::CCObject* sender, unsigned int event);

  bool getDontTip() const { return m_dontTip; }
  int getCardIndex() const { return m_cardIndex; }
  int getPrice() const { return m_price; }
  engine2d::CCLabelTTF* getTipInfoLb() const { return tipInfoLb; }
  engine2d::CCSprite* getOKSprite() const { return oKSprite; }

 private:
  static TKVipWarn* s_shared;
  int m_cardIndex = 0;
  int m_price = 0;
  bool m_dontTip = true;
  engine2d::CCSprite* oKSprite = nullptr;
  engine2d::extension::CCControlButton* forbidBtn = nullptr;
  engine2d::CCLabelTTF* dontTipLb = nullptr;
  engine2d::CCLabelTTF* tipInfoLb = nullptr;
  engine2d::extension::CCControlButton* okbtn = nullptr;
};

}  // namespace TillKeep
