#pragma once
// The introduction page of the shop's special tree. Seeing it once
// marks the introduction as read.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKSpeTreePop : public GameUIFactory {
 public:
  static TKSpeTreePop* shared();

  TKSpeTreePop();
  ~TKSpeTreePop() override;

  bool init() override;
  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

 protected:
  static TKSpeTreePop* m_pObjManager;
};

}  // namespace TillKeep
