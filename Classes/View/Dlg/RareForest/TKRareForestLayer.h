#pragma once
// The introduction page of the shop's rare forest. Seeing it once
// marks the introduction as read.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKRareForestLayer : public GameUIFactory {
 public:
  static TKRareForestLayer* shared();

  TKRareForestLayer();
  ~TKRareForestLayer() override;

  bool init() override;
  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

 protected:
  static TKRareForestLayer* m_pObjManager;
};

}  // namespace TillKeep
