#pragma once
// The train-order dialog of a train standing at its station: up to twelve
// cargo boxes in a 4 x 3 grid, the panel of the selected box (its item, how
// many the package holds against how many it needs, its reward, the load
// and ask-for-help buttons) and the panel of the whole train (time left,
// completion score, total experience, reward ticket, finish button).
//
// The finish button gives the train up while nothing is loaded and no help
// is asked, or sends the full train off; either way the train leaves at
// once and comes back when the server refuses. A sent-off train's reward
// and score fly as the server paid them.

#include <string>

#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKIsoEntity;
class TKIsoTrain;
class TKIsoUnmoveable;
class TKUserOrder;

class TKTrainOrderLayer : public GameUIFactory {
 public:
  static constexpr int kPopupTag = 2422;
  static constexpr int kIconTag = 40;
  static constexpr int kCountTag = 41;
  /// Help requests per train; a running VIP card adds the figure of its
  /// train-help function.
  static constexpr int kHelpRequests = 3;
  static constexpr int kVipHelpFunction = 6;

  static TKTrainOrderLayer* shared();
  /// True while the shared dialog exists (tests tear it down).
  static bool exists();

  TKTrainOrderLayer();
  ~TKTrainOrderLayer() override;

  /// The station and the train the dialog works for.
  virtual void initData(TKIsoEntity* station, TKIsoTrain* train);
  /// The dialog as a popup to show.
  virtual TKPopup* getPopup() { return this; }

  bool init() override;
  void initialize() override;
  void onActive() override;
  void onGameTick() override;
  void close() override;
  void purgePopup() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  // -- the boxes -----------------------------------------------------------
  engine2d::CCPoint getOrderBoxPosition(int index);
  engine2d::CCNode* getBox(int index);
  std::string getReaminingTime();
  bool hasLoadAllCargo();
  bool canGiveUpTrainOrder();
  int getRemainingHelpTime();
  void updateFinishBtnState();
  void updateCargoSurface();
  void updateAllLoadStatus();
  void onOrderCellClicked(int index);
  void initSingleCargoOutput(int index);
  bool isCargoEnough(const std::string& cargo);
  void updateAskHelpBtnTitle(TKUserOrder* order);
  void showRewardTicketImage();
  int getselectedBox() const { return m_selectedBox; }
  TKIsoTrain* gettrain() const { return m_train; }

  // -- the buttons ---------------------------------------------------------
  void onloadCargoClick(engine2d::CCObject* sender, unsigned int event);
  void onAskHelpClick(engine2d::CCObject* sender, unsigned int event);
  void onFinishAllClick(engine2d::CCObject* sender, unsigned int event);
  void onClosedClick(engine2d::CCObject* sender, unsigned int event);

  // -- departure -----------------------------------------------------------
  void giveUpTrainOrder();
  void giveUpSuccess(engine2d::CCObject* result);
  void sendOff();
  void nextOrdercallBack(engine2d::CCObject* result);
  /// The departed train's count in a running train-order event.
  void countForTheEvent();
  /// The server refused the departure: the train is back at the station.
  void departureRefused(engine2d::CCObject* result);
  void rewardBack(engine2d::CCNode* node, void* data);
  /// The completion score's icon has landed: it goes (the server counted the score).
  void scoreLanded(engine2d::CCNode* node, void* data);

  // Members of the layout, for tests and the game's probes.
  engine2d::extension::CCControlButton* getFinishAllBtn() const { return m_finishAllBtn; }
  engine2d::extension::CCControlButton* getAskHelpBtn() const { return m_askHelpBtn; }
  engine2d::CCLabelTTF* getLeftTimeTF() const { return m_leftTimeTF; }
  engine2d::CCLabelTTF* getTrainScoreTxt() const { return m_trainScoreTxt; }
  engine2d::CCLabelTTF* getItemNumTF() const { return m_itemNumTF; }
  engine2d::CCLayer* getSingleLayer() const { return m_singleLayer; }
  engine2d::CCLabelTTF* getTitleTF() const { return m_titleTF; }
  engine2d::CCLayer* getAllLayer() const { return m_allLayer; }
  engine2d::CCSprite* getTicketImg() const { return m_ticketImg; }
  engine2d::CCArray* getBoxCells() const { return m_boxCells; }

 private:
  void onTrainStation(engine2d::CCObject* object);
  void replaceTrain(engine2d::CCDictionary* orders, const std::string* reward, const int* start);
  engine2d::CCNode* createOrderCell(TKUserOrder* order, engine2d::CCDictionary* cargo, int index);
  void bounce(engine2d::CCNode* node, int flagIndex);
  void bounceEnded(engine2d::CCNode* node);
  int helpLimit();

  static TKTrainOrderLayer* s_shared;

  engine2d::extension::CCControlButton* m_closeBtn = nullptr;
  engine2d::extension::CCControlButton* m_okBtn = nullptr;
  engine2d::extension::CCControlButton* m_askHelpBtn = nullptr;
  engine2d::extension::CCControlButton* m_finishAllBtn = nullptr;
  engine2d::CCLabelTTF* m_titleTF = nullptr;
  engine2d::CCLabelTTF* m_timeTipTF = nullptr;
  engine2d::CCLabelTTF* m_leftTimeTF = nullptr;
  engine2d::CCLabelTTF* m_itemNumTF = nullptr;
  engine2d::CCLabelTTF* m_coinNumTF = nullptr;
  engine2d::CCLabelTTF* m_expNumTF = nullptr;
  engine2d::CCLabelTTF* m_finishAllTF = nullptr;
  engine2d::CCLabelTTF* m_totalExpTF = nullptr;
  engine2d::CCLabelTTF* m_ticketNum = nullptr;
  engine2d::CCLabelTTF* m_trainScoreTxt = nullptr;
  engine2d::CCSprite* m_expImg = nullptr;
  engine2d::CCSprite* m_ticketImg = nullptr;
  engine2d::CCSprite* m_imgIcon = nullptr;
  engine2d::CCLayer* m_singleLayer = nullptr;
  engine2d::CCLayer* m_allLayer = nullptr;

  bool m_outputImageReady = true;
  int m_boxAnimating[12] = {};
  int m_selectedBox = 0;
  engine2d::CCArray* m_boxCells = nullptr;
  TKIsoUnmoveable* m_station = nullptr;
  TKIsoTrain* m_train = nullptr;
  bool m_observing = false;
};

}  // namespace TillKeep
