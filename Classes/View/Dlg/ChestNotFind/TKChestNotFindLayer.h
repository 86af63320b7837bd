/*
 * Only one instance is meant to exist at a time; it is reached through shared() and held in
 * m_pObjManager. The info label is bound from the layout and stays null until then, so
 * getInfoLabel can return null.
 */
#pragma once
// The notice that the herding dog found no chest on the farm.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKChestNotFindLayer : public GameUIFactory {
 public:
  static TKChestNotFindLayer* shared();

  TKChestNotFindLayer();
  ~TKChestNotFindLayer() override;

  bool init() override;
  void initialize() override;
  void onActive() override;
  void purgePopup() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  engine2d::CCLabelTTF* getInfoLabel() const { return m_notFindInfo; }

 protected:
  // The shared instance. It is null before the first shared() call and again after a purge or
  // destruction.
  static TKChestNotFindLayer* m_pObjManager;

 private:
  engine2d::CCLabelTTF* m_notFindInfo = nullptr;
};

}  // namespace TillKeep
