#pragma once
// The countdown to the next train while the train is away: the time until
// its start, the items it will ask for, and bringing it back at once for
// 5 cash. One dialog per opening.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoTrain;

class TKNextTrainOrderLayer : public GameUIFactory {
 public:
  /// What bringing the train back costs.
  static constexpr int kSpeedUpCash = 5;
  /// The train leaves this long after it is back: the reminder comes then.
  static constexpr int kReminderSeconds = 46800;

  static TKNextTrainOrderLayer* create();
  TKNextTrainOrderLayer();
  ~TKNextTrainOrderLayer() override;

  TKNextTrainOrderLayer* initData(TKIsoTrain* train);
  void initialize() override;
  /// Every close (the close button, the back key, a dialog taking its
  /// place) leaves the game tick queue, which would hold the dialog for good.
  void onClose() override;
  void onGameTick() override;
  void purgePopup() override {}
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// Clock text of the time until the player's next train.
  std::string getReaminingTime();
  /// The distinct item ids the next train asks for, in ascending text order.
  engine2d::CCArray* parseOrderItems();

  void onClosedClick(engine2d::CCObject* sender, unsigned int event);
  void onSpeedUpClick(engine2d::CCObject* sender, unsigned int event);
  void speedSuccess(engine2d::CCObject* result);
  /// The server kept the train away: the cash comes back.
  void speedRefused(engine2d::CCObject* result);

  engine2d::CCLabelTTF* getTimeTF() const { return m_timeTF; }
  engine2d::CCLabelTTF* getTitleTF() const { return m_titleTF; }
  engine2d::extension::CCControlButton* getCloseBtn() const { return m_closeBtn; }
  engine2d::extension::CCControlButton* getSpeedBtn() const { return m_speedBtn; }
  engine2d::CCSprite* getIcon(int i) const {
    return i == 0 ? m_imgIcon1 : i == 1 ? m_imgIcon2 : m_imgIcon3;
  }

 private:
  engine2d::CCSprite* m_imgIcon1 = nullptr;
  engine2d::CCSprite* m_imgIcon2 = nullptr;
  engine2d::CCSprite* m_imgIcon3 = nullptr;
  engine2d::CCLabelTTF* m_titleTF = nullptr;
  engine2d::CCLabelTTF* m_timeTF = nullptr;
  engine2d::CCLabelTTF* m_gemNumTF = nullptr;
  engine2d::extension::CCControlButton* m_closeBtn = nullptr;
  engine2d::extension::CCControlButton* m_speedBtn = nullptr;
  TKIsoTrain* m_train = nullptr;
};

}  // namespace TillKeep
