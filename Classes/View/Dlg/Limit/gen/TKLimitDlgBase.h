/*
 * An abstract popup base that holds the nodes of one layout and hands them out through getters,
 * leaving the four button handlers to a subclass. The layout loader fills each pointer through
 * onAssignCCBMemberVariable and finds handlers through the three resolve overrides, so every field
 * stays null until loading has run. A subclass must implement all four pure handlers before it can
 * be created.
 */
#pragma once
// The layout bindings of the limited-time sale ("limitDlg.ccbi"): the
// title, the time left, the two animals' layers, stock captions and figures,
// buy buttons, tip bubbles and tap areas, and the four handlers.

#include "View/Dlg/TKPopup.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"

namespace TillKeep {

class TKLimitDlgBase : public TKPopup {
 public:
  ~TKLimitDlgBase() override;

  // Hook the loader calls for each named node; its definition decides which of the fields below
  // receives that node.
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  // Pure, so the class is abstract; the signature matches the control handler type that
  // onResolveCCBCCControlSelector returns.
  virtual void onCloseBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onSoldOneClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onSoldTwoClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onEmptyClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  // The getters return the bound pointers as they are, so each may be null before the layout is
  // loaded or when the layout lacks that name.
  engine2d::CCLabelTTF* getLimitTitle() const { return limitTitle; }
  engine2d::CCLabelTTF* getLimitEndTime() const { return limitEndTime; }
  engine2d::CCLayer* getLimitOneLayer() const { return limitOneLayer; }
  engine2d::CCLayer* getLimitTwoLayer() const { return limitTwoLayer; }
  engine2d::CCLabelTTF* getSurplusLb1() const { return surplusLb1; }
  engine2d::CCLabelTTF* getSurplusLb2() const { return surplusLb2; }
  engine2d::CCLabelTTF* getSurplusNumLb1() const { return surplusNumLb1; }
  engine2d::CCLabelTTF* getSurplusNumLb2() const { return surplusNumLb2; }
  TKConfirmButton* getSoldbtn1() const { return soldbtn1; }
  TKConfirmButton* getSoldbtn2() const { return soldbtn2; }
  engine2d::CCLabelTTF* getLimitTip() const { return limitTip; }
  engine2d::CCLayer* getTipLayer1() const { return tipLayer1; }
  engine2d::CCLayer* getTipLayer2() const { return tipLayer2; }
  engine2d::CCLabelTTF* getLimittip1() const { return limittip1; }
  engine2d::CCLabelTTF* getLimittip2() const { return limittip2; }
  engine2d::extension::CCControlButton* getEmptybtn1() const { return emptybtn1; }
  engine2d::extension::CCControlButton* getEmptybtn2() const { return emptybtn2; }
  engine2d::CCLabelTTF* getLimitAllNumLb() const { return limitAllNumLb; }

 protected:
  // Protected so the subclass can use the bound nodes directly; each starts as nullptr.
  engine2d::CCLabelTTF* limitTitle = nullptr;
  engine2d::CCLabelTTF* limitEndTime = nullptr;
  engine2d::CCLayer* limitOneLayer = nullptr;
  engine2d::CCLayer* limitTwoLayer = nullptr;
  engine2d::CCLabelTTF* surplusLb1 = nullptr;
  engine2d::CCLabelTTF* surplusLb2 = nullptr;
  engine2d::CCLabelTTF* surplusNumLb1 = nullptr;
  engine2d::CCLabelTTF* surplusNumLb2 = nullptr;
  // The two buy buttons are TKConfirmButton, while the two empty-state buttons further down are
  // plain CCControlButton.
  TKConfirmButton* soldbtn1 = nullptr;
  TKConfirmButton* soldbtn2 = nullptr;
  engine2d::CCLabelTTF* limitTip = nullptr;
  engine2d::CCLayer* tipLayer1 = nullptr;
  engine2d::CCLayer* tipLayer2 = nullptr;
  engine2d::CCLabelTTF* limittip1 = nullptr;
  engine2d::CCLabelTTF* limittip2 = nullptr;
  engine2d::extension::CCControlButton* emptybtn1 = nullptr;
  engine2d::extension::CCControlButton* emptybtn2 = nullptr;
  engine2d::CCLabelTTF* limitAllNumLb = nullptr;
};

}  // namespace TillKeep
