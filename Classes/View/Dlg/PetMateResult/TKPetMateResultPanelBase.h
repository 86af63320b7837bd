/*
 * Declares the abstract base of the breeding result popup. The three CCB overrides are the layout
 * loader's hooks for binding named nodes and looking up button selectors. The six pure virtual
 * click handlers leave every button's action to a subclass, and the getters hand the bound nodes
 * to that subclass or its callers.
 */
#pragma once
// The layout bindings of the breeding result panel ("animalresultpanel.ccbi"):
// the two young's places, the collect group, the twin offer with its price
// and buttons, the texts, and the six button handlers.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKConfirmButton;

// Abstract because of the six pure virtual handlers, so only a subclass that defines all of them
// can be created.
class TKPetMateResultPanelBase : public TKPopup {
 public:
  ~TKPetMateResultPanelBase() override;

  // Overridden hooks for the ccbi loader: one takes a named node for a member, the other two turn
  // a handler name into a selector.
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  // Each of the six is reached only through the selector lookup above, with the sender and the
  // control event from the button.
  virtual void onclickOneHandler(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onclickTwoHandler(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onfreePushHanderClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onBuyTwinClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onCloseButtonClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onNoNeedHandlerClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  // Each getter returns the raw pointer, which is null until the layout has assigned that member.
  engine2d::CCLabelTTF* getBuyLabel() const { return m_buylabel; }
  engine2d::CCLabelTTF* getChooseTitle() const { return m_chooseTitle; }
  engine2d::CCLabelTTF* getNoNeedLabel() const { return m_noneedlabel; }
  engine2d::CCLabelTTF* getOkLabel() const { return m_oklabel; }
  engine2d::CCLabelTTF* getPointLabel() const { return m_pointLabel; }
  engine2d::CCLayer* getCashLayer() const { return m_cashLayer; }
  engine2d::CCLayer* getLeftLayer() const { return m_leftLayer; }
  engine2d::CCLayer* getOkLayer() const { return m_okLayer; }
  engine2d::CCLayer* getRightLayer() const { return m_rightLayer; }
  TKConfirmButton* getDoubleButton() const { return m_doblebutton; }

 protected:
  // All members start null. m_useItemImg, m_okbutton and m_onebutton have no getter, so only this
  // class and its subclasses reach them.
  engine2d::CCLabelTTF* m_buylabel = nullptr;
  engine2d::CCLabelTTF* m_chooseTitle = nullptr;
  engine2d::CCLabelTTF* m_noneedlabel = nullptr;
  engine2d::CCLabelTTF* m_oklabel = nullptr;
  engine2d::CCLabelTTF* m_pointLabel = nullptr;
  engine2d::CCLayer* m_cashLayer = nullptr;
  engine2d::CCLayer* m_leftLayer = nullptr;
  engine2d::CCLayer* m_okLayer = nullptr;
  engine2d::CCLayer* m_rightLayer = nullptr;
  TKConfirmButton* m_doblebutton = nullptr;
  engine2d::CCSprite* m_useItemImg = nullptr;
  engine2d::extension::CCControlButton* m_okbutton = nullptr;
  engine2d::extension::CCControlButton* m_onebutton = nullptr;
};

}  // namespace TillKeep
