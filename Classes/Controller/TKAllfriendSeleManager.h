#pragma once
// What the server reported of the gear exchange between friends: the gear
// requests the player sent within the last day (how many, to whom, when),
// the requests friends sent to the player and the gears friends sent. Filled
// from the load-game "gearData" and from the answer to a gear request; the
// gift controller removes the rows it answered.
//
// Server format: {"send": [...], "request": [...], "get": [...]}, each a list
// of pairs [friend game id, time in seconds] (lists arrive index-keyed).

#include "engine2d.h"

namespace TillKeep {

class TKAllfriendSeleManager : public engine2d::CCNode {
 public:
  /// Gear requests a player may send within a day.
  static constexpr int kDailyLimit = 15;

  static TKAllfriendSeleManager* shared();
  TKAllfriendSeleManager();
  ~TKAllfriendSeleManager() override;
  bool init() override { return true; }

  /// Replaces the whole state from the server format; null empties it.
  void initData(engine2d::CCDictionary* data);

  virtual int getsendTimes() { return sendTimes; }
  virtual void setsendTimes(int times) { sendTimes = times; }
  virtual engine2d::CCArray* getsendGameuidsArr() { return sendGameuidsArr; }
  virtual void setsendGameuidsArr(engine2d::CCArray* list) { replace(sendGameuidsArr, list); }
  virtual engine2d::CCArray* getsendTimeArr() { return sendTimeArr; }
  virtual void setsendTimeArr(engine2d::CCArray* list) { replace(sendTimeArr, list); }
  /// Gear records {"gameuid", "time", "itemId" "100041"[, "level"]} of the
  /// requests friends sent to the player.
  virtual engine2d::CCArray* getRequiredArr() { return RequiredArr; }
  virtual void setRequiredArr(engine2d::CCArray* list) { replace(RequiredArr, list); }
  /// Gear records of the gears friends sent to the player.
  virtual engine2d::CCArray* getAcceptedArr() { return AcceptedArr; }
  virtual void setAcceptedArr(engine2d::CCArray* list) { replace(AcceptedArr, list); }

 private:
  static void replace(engine2d::CCArray*& member, engine2d::CCArray* list);

  int sendTimes = 0;
  engine2d::CCArray* sendGameuidsArr = nullptr;
  engine2d::CCArray* sendTimeArr = nullptr;
  engine2d::CCArray* RequiredArr = nullptr;
  engine2d::CCArray* AcceptedArr = nullptr;
};

}  // namespace TillKeep
