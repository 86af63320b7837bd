#pragma once
// The windmill's level-up dialog: what the next level needs (three
// materials, invited friends, cash), a buy button per missing material, the
// invitation dialog for missing friends and the level-up itself
// ("BigPinwheel" "lvup"). A level-up or purchase the server refuses is
// undone; the server's figures are taken over the dialog's own.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKConfirmButton;

class TKWinnowerLevelUpPopup : public GameUIFactory {
 public:
  static TKWinnowerLevelUpPopup* shared();
  static bool hasShared();
  virtual TKPopup* getPopup() { return this; }

  TKWinnowerLevelUpPopup();
  ~TKWinnowerLevelUpPopup() override;

  void close() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  virtual void onCloseBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  virtual void onUpdateBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  virtual void onBuyBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  virtual void onInviteBtn(engine2d::CCObject* sender, unsigned int controlEvent);
  virtual int getType() { return m_type; }
  virtual void setType(int type) { m_type = type; }

  /// Recomputes the material rows, then initUpdateInfo().
  void initUpdateMaterial();
  /// Recomputes the friend slots, the cash and the level-up button.
  void initUpdateInfo();
  /// Levels up now (the confirmed press).
  void _onConfirmCashLayer();
  /// Buys the missing units of the material of the sender's slot (its tag).
  void _onConfirmCashLayer(engine2d::CCObject* sender, unsigned int controlEvent);

  bool isMaterialsReady() const { return m_materialsReady; }
  /// The 21 repeated members in their fixed order.
  engine2d::CCArray* getWidgets() const { return m_widgets; }
  engine2d::CCLabelTTF* getInfo1() const { return m_info1; }
  engine2d::CCLabelTTF* getInfo2() const { return m_info2; }
  engine2d::CCLabelTTF* getCashInfo() const { return m_cashInfo; }
  engine2d::CCSprite* getCashImg() const { return m_cashImg; }
  TKConfirmButton* getUpdateBtn() const { return m_updateBtn; }

  static const int kMaterials[3];

 private:
  static TKWinnowerLevelUpPopup* s_instance;
  int m_type = 0;
  bool m_materialsReady = false;
  engine2d::CCArray* m_widgets = nullptr;
  engine2d::CCLabelTTF* m_titleTTF = nullptr;
  engine2d::CCLabelTTF* m_info1 = nullptr;
  engine2d::CCLabelTTF* m_info2 = nullptr;
  engine2d::CCLabelTTF* m_levelBtnTTF = nullptr;
  engine2d::CCLabelTTF* m_cashInfo = nullptr;
  engine2d::CCSprite* m_cashImg = nullptr;
  TKConfirmButton* m_updateBtn = nullptr;
  // The repeated members by slot: count, price, tick, price icon, buy button;
  // invite button and open-slot image.
  engine2d::CCLabelTTF* m_mInfo[3] = {};
  engine2d::CCLabelTTF* m_pointTxt[3] = {};
  engine2d::CCSprite* m_okImg[3] = {};
  engine2d::CCSprite* m_buySpr[3] = {};
  TKConfirmButton* m_buyBtn[3] = {};
  engine2d::extension::CCControlButton* m_inviteBtn[3] = {};
  engine2d::CCSprite* m_inviteImg[3] = {};
};

}  // namespace TillKeep
