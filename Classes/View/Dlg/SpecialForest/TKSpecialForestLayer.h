#pragma once
// The introduction page of the shop's special forest. Seeing it once
// marks the introduction as read.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKSpecialForestLayer : public GameUIFactory {
 public:
  static TKSpecialForestLayer* shared();

  TKSpecialForestLayer();
  ~TKSpecialForestLayer() override;

  bool init() override;
  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

 protected:
  static TKSpecialForestLayer* m_pObjManager;
};

}  // namespace TillKeep
