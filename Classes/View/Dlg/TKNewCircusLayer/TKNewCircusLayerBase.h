/*
 * Holds the four layout nodes as protected members that onAssignCCBMemberVariable fills by name
 * while the layout loads, and leaves the close action to a subclass through the pure virtual
 * onCloseBtnClick. The getters return null until a load has bound their member.
 */
#pragma once
// The circus hub's layout-bound base: the members of "TKNewCircusLayer.ccbi"
// and its close callback.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKNewCircusLayerBase : public TKPopup {
 public:
  ~TKNewCircusLayerBase() override;

  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  // Must be defined by the concrete hub; it is the only control callback the layout's names
  // resolve to.
  virtual void onCloseBtnClick(engine2d::CCObject* sender, unsigned int event) = 0;

  engine2d::CCLayer* getItemLayer() const { return m_itemLayer; }
  engine2d::CCSprite* getArrowSprite() const { return m_arrowSp; }
  engine2d::extension::CCControlButton* getCloseButton() const { return closebtn; }

 protected:
  // Every member stays null until the loader binds a node of the matching name.
  engine2d::CCLayer* m_itemLayer = nullptr;
  engine2d::CCSprite* m_arrowSp = nullptr;
  // Has no getter, so only this class and its subclasses reach it.
  engine2d::CCSprite* m_mask2 = nullptr;
  engine2d::extension::CCControlButton* closebtn = nullptr;
};

}  // namespace TillKeep
