/*
 * Declares the return dialog. shared() keeps one retained instance, while create() hands out
 * autoreleased ones. Offer slots 0 to 2 map to the numbered labels and sprites through
 * getNumLabel, getCoinLabel and getSprite, which return the third member for any index other than
 * 0 or 1.
 */
#pragma once
// The peddler back with his offers for the wished item (up to three, each a
// count and a coin price): the player buys one or refuses them all.

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class PeddlersBackUI : public GameUIFactory {
 public:
  static PeddlersBackUI* shared();
  // Autoreleased; shared() retains the result, and purgePopup gives that retain back.
  static PeddlersBackUI* create();

  PeddlersBackUI();
  ~PeddlersBackUI() override;

  void close() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onGameTick() override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// The controller's offers, or null when they are not a list.
  engine2d::CCArray* getSelectDic();
  // Fills the three slots from getSelectDic(), and leaves them untouched when there are no offers.
  void refreshGridData();

  void onClosedClick(engine2d::CCObject* sender, unsigned int event);
  void notChooseClick(engine2d::CCObject* sender, unsigned int event);
  void onOneClick(engine2d::CCObject* sender, unsigned int event);
  void onTwoClick(engine2d::CCObject* sender, unsigned int event);
  void onThreeClick(engine2d::CCObject* sender, unsigned int event);

  engine2d::CCLabelTTF* getNumLabel(int i) const { return i == 0 ? num1label : i == 1 ? num2label : num3label; }
  engine2d::CCLabelTTF* getCoinLabel(int i) const { return i == 0 ? coin1 : i == 1 ? coin2 : coin3; }
  engine2d::CCSprite* getSprite(int i) const { return i == 0 ? sprite1 : i == 1 ? sprite2 : sprite3; }
  engine2d::CCLabelTTF* getTimeInfoLb() const { return timeInfoLb; }
  engine2d::CCLayer* getDonkeyLayer() const { return donkeyLayer; }

 private:
  static PeddlersBackUI* s_shared;
  // position is 0-based; the manager is passed position + 1.
  void buy(int position);

  // Service end time, read from the record's serviceTime on each onActive and compared with
  // CommUtil::getCurrentTime() by the countdown.
  int m_endTime = 0;
  engine2d::CCSprite* sprite1 = nullptr;
  engine2d::CCSprite* sprite2 = nullptr;
  engine2d::CCSprite* sprite3 = nullptr;
  engine2d::extension::CCControlButton* notChoosebtn = nullptr;
  engine2d::CCLabelTTF* doYouNeedLabel = nullptr;
  engine2d::CCLabelTTF* timeInfoLb = nullptr;
  engine2d::CCLabelTTF* num1label = nullptr;
  engine2d::CCLabelTTF* num2label = nullptr;
  engine2d::CCLabelTTF* num3label = nullptr;
  engine2d::CCLabelTTF* coin1 = nullptr;
  engine2d::CCLabelTTF* coin2 = nullptr;
  engine2d::CCLabelTTF* coin3 = nullptr;
  // PeddlersBeginUI::placePeddler clears this layer and refills it with the peddler figure.
  engine2d::CCLayer* donkeyLayer = nullptr;
};

}  // namespace TillKeep
