#pragma once
// The peddler resting after a use: the time left of his two-hour rest
// counts down and the dialog closes itself when it is over.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class PeddlersRestUI : public GameUIFactory {
 public:
  static PeddlersRestUI* shared();

  PeddlersRestUI();
  ~PeddlersRestUI() override;

  void close() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onGameTick() override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  void onClosedClick(engine2d::CCObject* sender, unsigned int event);

  engine2d::CCLabelTTF* getRestLabel() const { return restLabel; }
  engine2d::CCLabelTTF* getTimeInfoLb() const { return timeInfoLb; }

 private:
  static PeddlersRestUI* s_shared;
  int m_lastUse = 0;
  engine2d::CCLabelTTF* restLabel = nullptr;
  engine2d::CCLabelTTF* timeInfoLb = nullptr;
  engine2d::CCLayer* donkeyLayer = nullptr;
};

}  // namespace TillKeep
