/*
 * Declares the abstract base of the arch purchase dialog. It holds the layout members filled
 * during loading, read-only getters for them, and the close and buy handlers that a subclass must
 * supply before the dialog can be built.
 */
#pragma once
// The layout bindings of the arch purchase dialog: background, close and
// buy buttons, the texts, the cash price and the arch's picture, with the
// handlers of the two buttons.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKConfirmButton;

class TKBuyExpandArchUIBase : public TKPopup {
 public:
  TKBuyExpandArchUIBase() = default;
  ~TKBuyExpandArchUIBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  // Bound to the layout's buttons by name in onResolveCCBCCControlSelector.
  virtual void onCloseBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onConfirmClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  // These getters give null until the layout has been loaded.
  TKConfirmButton* getConfirmButton() const { return m_pConfirmBtn; }
  engine2d::CCLabelTTF* getBoatLabel() const { return m_boatLb; }
  engine2d::CCLabelTTF* getButtonTitle() const { return m_pBtn_title; }
  engine2d::CCLabelTTF* getCashLabel() const { return m_pCashCost; }
  engine2d::CCLabelTTF* getInfoLabel() const { return m_pInfo; }
  engine2d::CCLabelTTF* getTitleLabel() const { return m_pTitle; }
  engine2d::CCSprite* getIcon() const { return m_pIconNew; }

 protected:
  // Each member stays null until the loader binds a node of that name, and the destructor releases
  // it.
  engine2d::extension::CCScale9Sprite* dlgBg = nullptr;
  engine2d::extension::CCControlButton* m_pCloseCtn = nullptr;
  TKConfirmButton* m_pConfirmBtn = nullptr;
  engine2d::CCLabelTTF* m_boatLb = nullptr;
  engine2d::CCLabelTTF* m_pBtn_title = nullptr;
  engine2d::CCLabelTTF* m_pCashCost = nullptr;
  engine2d::CCLabelTTF* m_pInfo = nullptr;
  engine2d::CCLabelTTF* m_pTitle = nullptr;
  engine2d::CCSprite* m_pIconNew = nullptr;
  engine2d::CCSprite* material_4 = nullptr;
};

}  // namespace TillKeep
