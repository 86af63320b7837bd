#pragma once
// The information dialog about the herding dog, shown the first time the
// player shakes the device on the farm: a title, two texts and the dog
// standing idle, with its bark.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKHerdingDogLayer : public GameUIFactory {
 public:
  static constexpr int kTag = 2454;

  /// The dialog, made on first use.
  static TKHerdingDogLayer* shared();

  TKHerdingDogLayer();
  ~TKHerdingDogLayer() override;

  void onActive() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  engine2d::CCLabelTTF* getTitleLabel() const { return titleTF; }
  engine2d::CCLabelTTF* getInfoLabel(int i) const {
    return i == 0 ? m_ShepherdDogInfo1 : m_ShepherdDogInfo2;
  }
  engine2d::CCLayer* getDogLayer() const { return dogLayer; }

 private:
  engine2d::CCLabelTTF* titleTF = nullptr;
  engine2d::CCLabelTTF* m_ShepherdDogInfo1 = nullptr;
  engine2d::CCLabelTTF* m_ShepherdDogInfo2 = nullptr;
  engine2d::CCLayer* dogLayer = nullptr;
};

}  // namespace TillKeep
