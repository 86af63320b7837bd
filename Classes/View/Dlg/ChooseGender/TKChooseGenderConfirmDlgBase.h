/*
 * The three handlers are pure virtual, so this class is abstract and a subclass decides what each
 * tap does; the layout reaches them by name through onResolveCCBCCControlSelector. The members are
 * protected so the subclass can show or hide the marks. Each getter returns null until the layout
 * has bound that node.
 */
#pragma once
// The layout bindings of the gender choice: the question, a button and a
// check mark for each gender, and the close button's handler.

#include "View/Dlg/TKPopup.h"

namespace TillKeep {

class TKChooseGenderConfirmDlgBase : public TKPopup {
 public:
  ~TKChooseGenderConfirmDlgBase() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  // Reached from the close button; what closing does belongs to the subclass.
  virtual void onCloseClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onFemaleBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;
  virtual void onMaleBtnClick(engine2d::CCObject* sender, unsigned int controlEvent) = 0;

  engine2d::CCSprite* getFemaleMark() const { return m_fCheckMark; }
  engine2d::CCSprite* getMaleMark() const { return m_mCheckMark; }
  engine2d::CCLabelTTF* getInfoLabel() const { return infoTF; }

 protected:
  // Filled by onAssignCCBMemberVariable and released in the destructor.
  engine2d::CCLabelTTF* infoTF = nullptr;
  engine2d::extension::CCControlButton* m_femaleBtn = nullptr;
  engine2d::extension::CCControlButton* m_maleBtn = nullptr;
  engine2d::CCSprite* m_fCheckMark = nullptr;
  engine2d::CCSprite* m_mCheckMark = nullptr;
};

}  // namespace TillKeep
