#pragma once
// The recharge activity record (a first-recharge offer), owned by the game
// session.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKRecAcGame : public engine2d::CCObject {
 public:
  static TKRecAcGame* create();
  virtual bool init();
  /// Reads the offer from the login answer's "payActivityData".
  void setData(engine2d::CCDictionary* data);

  // What the HUD shows of the offer.
  int getJoinCount() const { return joinCount; }
  void setJoinCount(int count) { joinCount = count; }
  int getCanBuyCount() const { return canBuyCount; }
  void setCanBuyCount(int count) { canBuyCount = count; }
  /// Server seconds in decimal.
  const std::string& getEndTime() const { return endTime; }
  void setEndTime(const std::string& time) { endTime = time; }
  /// Seconds left until the end.
  int getRemainTime() const { return remainTime; }
  void setRemainTime(int seconds) { remainTime = seconds; }

 private:
  int joinCount = 0;
  int canBuyCount = 0;
  std::string endTime = "-1";
  int remainTime = 0;
};

}  // namespace TillKeep
