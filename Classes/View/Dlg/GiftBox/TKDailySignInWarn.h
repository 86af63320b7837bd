#pragma once
// The question before a missed day of the sign-in calendar is made up: 2
// cash for the day's item. The make-up shows at once (the cash paid, the day
// signed, the item credited) and is taken back when the server refuses it.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKDailySignInWarn : public GameUIFactory {
 public:
  static constexpr int kPrice = 2;

  static TKDailySignInWarn* shared();
  static bool exists();

  TKDailySignInWarn();
  ~TKDailySignInWarn() override;

  bool init() override { return true; }
  void initialize() override {}
  void purgePopup() override;
  void onActive() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  /// Shows the question for `day` (which closes the gift box).
  void show(int day);
  int getDay() const { return m_day; }

  void onCloseClick(engine2d::CCObject* sender = nullptr, unsigned int event = 0);
  void onBuyClick(engine2d::CCObject* sender = nullptr, unsigned int event = 0);
  void _onConfirmCashLayer();
  void harvestBack(engine2d::CCNode* node, void* data);

  engine2d::CCLabelTTF* titleTF = nullptr;
  engine2d::CCLabelTTF* infoTF = nullptr;
  engine2d::CCLabelTTF* generic_tf1 = nullptr;
  engine2d::CCLabelTTF* generic_tf2 = nullptr;
  engine2d::extension::CCControlButton* warnConfirmBtn = nullptr;

 private:
  static TKDailySignInWarn* s_instance;
  int m_day = 0;
};

}  // namespace TillKeep
