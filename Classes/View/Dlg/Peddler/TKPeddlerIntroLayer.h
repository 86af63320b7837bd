/*
 * Declares the peddler's info page as a shared popup with one bound title label and an OK handler.
 */
#pragma once
// A page about the peddler, reached from his greeting and leading back to it.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKPeddlerIntroLayer : public GameUIFactory {
 public:
  static TKPeddlerIntroLayer* shared();

  TKPeddlerIntroLayer();
  ~TKPeddlerIntroLayer() override;

  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  void onOkBtnClick(engine2d::CCObject* sender, unsigned int event);

  engine2d::CCLabelTTF* getTitle() const { return m_Title; }

 private:
  static TKPeddlerIntroLayer* s_shared;
  // Title label bound from the layout and retained until destruction.
  engine2d::CCLabelTTF* m_Title = nullptr;
};

}  // namespace TillKeep
