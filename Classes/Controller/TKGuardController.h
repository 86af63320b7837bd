#pragma once
// The guard dog that keeps friends from taking the player's harvest: the
// guard records of the own farm (with the packages of guard time for sale)
// and of the friend's farm being visited, the remaining-time texts, and the
// purchase of a package.
//
//   TKGuardController* guard = TKGuardController::shared();
//   guard->parseUserGuardData(record);           // the load-game "friendAntiStealTime"
//   if (guard->isGuardState(guard->getMyGuardEndTime())) ...
//   guard->purchase(1);                          // the second package
//
// A purchase shows at once (cash taken, guard running) and is undone exactly
// when the server refuses it; the server's end time and price are kept from
// its answer. Main thread only.

#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

class TKGuardController : public engine2d::CCObject {
 public:
  static TKGuardController* shared();

  /// The guard feature is enabled (stays so for the rest of the process once
  /// a record said so).
  virtual bool getOpenGuard() { return m_openGuard; }
  virtual void setOpenGuard(bool open) { m_openGuard = open; }

  /// Reads the own farm's record: the packages ("antiStealConfig", in the
  /// record's order), the guard's end ("int_a", 0 when missing) and
  /// "antiStealEnable" ("1" enables the feature).
  void parseUserGuardData(engine2d::CCDictionary* data);
  /// Reads a visited friend's record: the end of their guard and
  /// "antiStealEnable"; the packages are left alone.
  void parseFriendGuardData(engine2d::CCDictionary* data);

  /// Server times (seconds) at which the player's own guard and the visited
  /// friend's guard end.
  int getMyGuardEndTime() { return m_guardEndTime; }
  int getFriendGuardEndTime() { return m_friendGuardEndTime; }

  /// The packages read (each a dictionary whose "time" is "cost:hours").
  engine2d::CCArray* getGuardOptions() { return m_guardOptions; }
  int getPackageCount();
  /// Cost in cash and guard hours of package `index`; -1 when there is no
  /// such package or its "time" is not two numbers.
  int getCostPointsByTag(int index);
  int getHoursByTag(int index);

  /// Buys package `index`: takes its cost from the player's cash, runs the
  /// guard for its hours more (from now, or from the running guard's end:
  /// bought time is never lost), sends the purchase and tells the HUD
  /// ("updateGuardTime"). A refusal (or the command dropped unsent) takes
  /// back this purchase's cash and hours alone; the answer's end time and
  /// price are kept. False (nothing done) for no package.
  bool purchase(int index);
  /// The server's answer to purchase `id` offered at `offered` cash: the
  /// price it charged ("cost") replaces the offer in the player's cash, its
  /// end ("int_a") is the guard's from then on.
  void onPurchaseAnswer(engine2d::CCDictionary* data, int offered, int id = 0);

  /// True while the server clock is before `endTime`.
  bool isGuardState(int endTime);
  /// True while the feature is enabled and the visited friend's guard runs.
  bool isFriendGuardingState();
  /// The time left as days and hours, or hours and minutes below a day.
  std::string getLeftTime(int endTime);
  /// The time left as "h:mm:ss" ("mm:ss" below an hour); empty once past.
  std::string getRemianTimeToSecond(int endTime);

  /// Back to no records and the feature closed (tests).
  void reset();

 private:
  TKGuardController();
  ~TKGuardController() override;
  /// Splits package `index`'s "time" into cost and hours; false when broken.
  bool package(int index, int* cost, int* hours);
  /// The shown end: the server's end with the hours of every purchase still
  /// on its way added in order.
  void showPending();
  void forgetPurchase(int id);

  struct Pending {
    int id;
    int hours;
  };

  bool m_openGuard = false;
  int m_guardEndTime = 0;
  /// The end the server last told.
  int m_serverEndTime = 0;
  std::vector<Pending> m_pending;
  int m_lastPurchase = 0;
  int m_friendGuardEndTime = 0;
  engine2d::CCArray* m_guardOptions = nullptr;  // retained
};

}  // namespace TillKeep
