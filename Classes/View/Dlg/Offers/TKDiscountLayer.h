#pragma once
// The ten-day discount offer: one bundle of two goods a day at a reduced
// cash price over ten purchase days, and a cash box after the third and the
// tenth day. The dialog reads and changes the login queue's offer record in
// place. A purchase shows at once and is undone when the server refuses it;
// a box's cash is drawn by the server, so the opened box shows the amount of
// the server's answer and pays exactly that when it is collected.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKDiscountLayer : public GameUIFactory {
 public:
  /// The dialog, made on the first call.
  static TKDiscountLayer* shared();
  /// Whether the dialog exists (shared() makes it).
  static bool hasShared() { return s_instance != nullptr; }

  TKDiscountLayer();
  ~TKDiscountLayer() override;

  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  void onBuyClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  void onReceiveClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  void onReceiveBtnUp(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  void onlastReceiveClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);
  void onCloseBtnClick(engine2d::CCObject* sender = nullptr, unsigned int controlEvent = 0);

  /// Redraws buttons, progress marks, the box and the shown day from the
  /// offer record.
  void updateDataBase();
  /// The fixed texts and the box tip.
  void setComText();
  /// Collects an opened box: pays the server's amount and closes it.
  void waitTime(float dt = 0);

  /// The box's answer arrived: its amount (the server's draw) shows and
  /// can be collected. A refusal (`amount` below 0) closes the box again.
  void onBoxAnswered(int amount);

  // State, for the HUD and for tests.
  int getBuyDay() const { return m_buyDay; }
  int getIsBuy() const { return m_isBuy; }
  int getBoxAmount() const { return m_boxAmount; }
  const std::string& getHasAward() const { return m_hasAward; }
  engine2d::CCArray* getDayList() const { return m_dayList; }
  /// Whether a box is open (between opening and collection).
  bool isBoxOpen() const { return m_boxOpen; }

  engine2d::extension::CCControlButton* getBuyBtn() const { return buyBtn; }
  engine2d::extension::CCControlButton* getReceiveBtn() const { return m_receiveBtn; }
  engine2d::extension::CCControlButton* getLastReceiveBtn() const { return lastReceiveBtn; }
  engine2d::extension::CCControlButton* getCloseBtn() const { return closeBtn; }
  engine2d::CCLayer* getThreeLayer() const { return threeLayer; }
  engine2d::CCLayer* getSevenLayer() const { return sevenLayer; }
  engine2d::CCLayer* getRewardLayer() const { return m_rewardLayer; }
  engine2d::CCLayer* getBoxInfoLayer() const { return boxInfoLayer; }
  engine2d::CCLabelTTF* getRewardInfo() const { return m_rewardinfo; }
  engine2d::CCLabelTTF* getReceivePointLb() const { return m_receivePointLb; }
  engine2d::CCLabelTTF* getNewPriceLb() const { return newPriceLb; }
  engine2d::CCLabelTTF* getOldPriceLb() const { return m_oldCoinLb0; }
  engine2d::CCLabelTTF* getCell0CountLb() const { return m_Cell0CountLb; }
  engine2d::CCLabelTTF* getCell1CountLb() const { return m_Cell1CountLb; }
  engine2d::CCLabelTTF* getAttendNumLb() const { return attendNumLb; }

 private:
  engine2d::CCDictionary* offer() const;
  engine2d::CCDictionary* day(int index) const;
  void lightMarks(engine2d::CCLayer* layer, int count, int lit);
  void _onConfirmCashLayer();
  void runActionBox();
  void grant(int which, const std::string& itemId, int count);

  static TKDiscountLayer* s_instance;
  engine2d::CCArray* m_dayList = nullptr;
  int m_buyDay = 0;
  int m_isBuy = 0;
  int m_boxAmount = 0;
  std::string m_hasAward;
  bool m_boxOpen = false;

  engine2d::CCLabelTTF* title = nullptr;
  engine2d::CCLabelTTF* m_introInfo = nullptr;
  engine2d::CCSprite* m_cellSp0 = nullptr;
  engine2d::CCSprite* m_cellSp1 = nullptr;
  engine2d::CCLabelTTF* m_Cell0CountLb = nullptr;
  engine2d::CCLabelTTF* m_Cell1CountLb = nullptr;
  engine2d::CCLabelTTF* m_oldCoinText = nullptr;
  engine2d::CCLabelTTF* m_oldCoinLb0 = nullptr;
  engine2d::extension::CCControlButton* buyBtn = nullptr;
  engine2d::CCLayer* m_attendNumLayer = nullptr;
  engine2d::CCLabelTTF* m_numInfoLb = nullptr;
  engine2d::CCLabelTTF* attendNumLb = nullptr;
  engine2d::CCLayer* m_rewardLayer = nullptr;
  engine2d::CCLabelTTF* m_rewardinfo = nullptr;
  engine2d::extension::CCControlButton* m_receiveBtn = nullptr;
  engine2d::CCSprite* m_rewardSp = nullptr;
  engine2d::CCSprite* m_rainbowSp = nullptr;
  engine2d::CCLabelTTF* m_receivePointLb = nullptr;
  engine2d::CCLayer* boxInfoLayer = nullptr;
  engine2d::extension::CCControlButton* lastReceiveBtn = nullptr;
  engine2d::extension::CCControlButton* closeBtn = nullptr;
  engine2d::CCLabelTTF* newPriceLb = nullptr;
  engine2d::CCLabelTTF* newPriceTxt = nullptr;
  engine2d::CCLayer* aniLayer = nullptr;
  engine2d::CCLayer* threeLayer = nullptr;
  engine2d::CCLayer* sevenLayer = nullptr;
};

}  // namespace TillKeep
