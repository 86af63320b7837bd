#pragma once
// The travelling peddler, a paid farm service from level 14: the player
// names an item, the peddler walks off to look for it and comes back with
// offers; a bought item is fetched and collected by tapping him. After each
// use he rests for two hours; when the service time is over more days are
// bought with cash. One controller for the game: it holds the peddler record
// (the session's "express"), derives the service state from it, sends
// "ExpressCommand", drives the peddler character on the farm and opens the
// peddler dialogs. The server decides and pays: a refused command is undone
// on screen and a reply's figures replace the screen's.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKIsoPlayerNpc;

class TKPeddlersManager : public engine2d::CCNode {
 public:
  /// Service constants.
  static constexpr int kStartLevel = 5;
  static constexpr int kTapLevel = 14;
  static constexpr int kDay = 86400;
  static constexpr int kRest = 7200;
  static constexpr int kStationId = 200005;

  static TKPeddlersManager* shared();

  virtual bool getIsActivate() { return IsActivate; }
  virtual void setIsActivate(bool value) { IsActivate = value; }
  virtual std::string getState() { return State; }
  virtual void setState(std::string value) { State = value; }
  virtual engine2d::CCDictionary* getPeddlersData() { return PeddlersData; }
  virtual void setPeddlersData(engine2d::CCDictionary* value);
  virtual std::string getBuyTime1() { return BuyTime1; }
  virtual void setBuyTime1(std::string value) { BuyTime1 = value; }
  virtual std::string getBuyTime2() { return BuyTime2; }
  virtual void setBuyTime2(std::string value) { BuyTime2 = value; }
  virtual std::string getBuyTime3() { return BuyTime3; }
  virtual void setBuyTime3(std::string value) { BuyTime3 = value; }
  virtual bool getCanBack() { return CanBack; }
  virtual void setCanBack(bool value) { CanBack = value; }
  virtual TKIsoEntity* getBuilding() { return Building; }
  virtual void setBuilding(TKIsoEntity* value);

  /// Starts the service on the own farm (level 5 and up): adopts the
  /// session's record, places the peddler and starts the 1-s tick.
  void start();
  /// Lets go of the station building and stops the tick; the record stays.
  void stop();
  /// A tap on the peddler, his station or from the tutorial (may be null).
  virtual void onClick(TKIsoEntity* tapped);
  /// Activates the service on this client: one free day.
  void initData();
  /// The player's wish: the peddler walks off to look for the item.
  void gotoSearchItem(const std::string& itemId);
  /// Sends the pending search or purchase as the peddler sets off.
  virtual void sendCommandAction();
  /// Buys offer `index` (1 to 3): the coins are taken at once.
  void gotoBuyItem(engine2d::CCDictionary* offer, int index);
  /// All offers refused: the peddler rests.
  void doNoChooseAction();
  /// Service days bought (the dialog has taken the cash): `dayKey` days
  /// from now, offer position `position`.
  void gotoBuyTime(const std::string& dayKey, int position, int cashPaid = 0);

  // State tests (false without a record).
  bool isAtService();
  bool isFinish();
  bool isAvaiable();
  virtual bool isCool();
  bool isOpen();
  bool isClose();
  /// Sets State from the record (nothing without one).
  void setPeddlerState();

  void openBeginPopup();
  void openBackPopup();
  void openCoolPopup();
  void openBuyTimesPopup();
  void openIntroPop();
  void openChooseItemPopup();

  /// Creates the peddler character on the farm (not on a friend's farm).
  void addPeddlersNpc();
  TKIsoPlayerNpc* getPeddlerNpc() { return PeddlerNpc; }
  bool getIsTicking() const { return IsTicking; }
  int getBuyItemIndex() const { return BuyItemIndex; }
  const std::string& getSearchItemId() const { return SearchItemId; }

  void onGameTick(float dt);
  // Replies.
  void searchItemCallBack(engine2d::CCObject* result);
  void searchItemRefused(engine2d::CCObject* result);
  void buyItemCallBack(engine2d::CCObject* result);
  void buyItemRefused(engine2d::CCObject* result);
  void harvestCallBack(engine2d::CCObject* result);
  void harvestRefused(engine2d::CCObject* result);
  void noChooseRefused(engine2d::CCObject* result);
  void buyTimeCallBack(engine2d::CCObject* result);
  void buyTimeRefused(engine2d::CCObject* result);
  void activateRefused(engine2d::CCObject* result);
  void rewardBack(engine2d::CCNode* icon, void* reward);

  /// The offers of a record or a reply ("selectItem": a list, or a
  /// dictionary keyed "0", "1", ... in element order) as a new list; an
  /// offer whose "id", "cnt" or "price" is not a whole number is left out
  /// (the id names pictures and the package entry).
  static engine2d::CCArray* offersAsArray(engine2d::CCObject* offers);

  /// Forgets the record and every flag (a new login's first start adopts
  /// the session's record again).
  void reset();

 protected:
  TKPeddlersManager();
  ~TKPeddlersManager() override;

 private:
  engine2d::CCDictionary* record();
  void doHarvestAction();
  /// The walk back once both the walk and the reply are done.
  void meetBack();
  void scheduleTick();
  void unscheduleTick();
  /// Takes the reply's coins and cash over the screen's.
  void adoptAccount(engine2d::CCObject* result);

  bool IsActivate = false;
  std::string State;
  engine2d::CCDictionary* PeddlersData = nullptr;
  std::string BuyTime1;
  std::string BuyTime2;
  std::string BuyTime3;
  bool CanBack = false;
  TKIsoEntity* Building = nullptr;
  TKIsoPlayerNpc* PeddlerNpc = nullptr;
  bool IsTicking = false;
  std::string SearchItemId;
  int BuyItemIndex = 0;

  // What undoes the command on its way: the coins of a purchase, the cash
  // and the old times of bought days, the collected item.
  int m_pendingBuyPrice = 0;
  int m_pendingDaysCash = 0;
  std::string m_oldServiceTime;
  std::string m_oldPerUseTime;
  engine2d::CCDictionary* m_collecting = nullptr;
  engine2d::CCArray* m_refusedOffers = nullptr;
  // The player whose record is held.
  long long m_ownerGameuid = -1;
};

}  // namespace TillKeep
