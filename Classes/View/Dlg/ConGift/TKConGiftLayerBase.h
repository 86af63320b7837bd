/*
 * Declares the bound layout members and six control handlers that a subclass must give; menu-item
 * callbacks resolve to none, so every layout callback goes through the control selectors.
 */
#pragma once
// The layout binding of the gifts-for-charm dialog ("conGiftLayer.ccbi"): its
// members (retained while bound) and its control callbacks, each resolved to
// a handler that TKConGiftLayer gives.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKConfirmButton;

class TKConGiftLayerBase : public TKPopup {
 public:
  ~TKConGiftLayerBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject*,
                                                           const char*) override {
    return nullptr;
  }

  virtual void onCheckBoxClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onCloseBtnClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onCloseSubLayerClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onSendBtnClick(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onTab1Click(engine2d::CCObject* sender, unsigned int event) = 0;
  virtual void onTab2Click(engine2d::CCObject* sender, unsigned int event) = 0;

 protected:
  engine2d::extension::CCControlButton* m_checkBoxBtn = nullptr;
  engine2d::extension::CCControlButton* m_closeBtn = nullptr;
  // A confirm button, so sending can need two taps while the confirm-cash setting is on.
  TKConfirmButton* m_sendBtn = nullptr;
  engine2d::extension::CCControlButton* m_tab1Btn = nullptr;
  engine2d::extension::CCControlButton* m_tab2Btn = nullptr;
  engine2d::CCLabelTTF* m_cashNum = nullptr;
  // Shows the charm number and marks where the flying charm icons start.
  engine2d::CCLabelTTF* m_charmNum = nullptr;
  engine2d::CCLabelTTF* m_checkBoxLb = nullptr;
  engine2d::CCLabelTTF* m_confirmLb = nullptr;
  engine2d::CCLabelTTF* m_friendName = nullptr;
  engine2d::CCLabelTTF* m_itemName = nullptr;
  engine2d::CCLabelTTF* m_sendInfo1 = nullptr;
  engine2d::CCLabelTTF* m_title = nullptr;
  engine2d::CCLabelTTF* mailTxt = nullptr;
  // Holds the gift table view that TKConGiftLayer creates.
  engine2d::CCLayer* m_itemLayer = nullptr;
  // The send panel; its visibility is what isSendLayerVisiable reports.
  engine2d::CCLayer* m_sendLayer = nullptr;
  // Only its position is used, to place the note's edit box.
  engine2d::extension::CCScale9Sprite* m_editBgSp = nullptr;
  engine2d::CCSprite* m_imteSp = nullptr;
  // Its visibility is the private-gift flag.
  engine2d::CCSprite* oKSprite = nullptr;
};

}  // namespace TillKeep
