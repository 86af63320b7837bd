#pragma once
// The recharge activity record (a first-recharge offer) of the login
// answer's "payActivityData", owned by the game session for the whole run.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKRecAcGame : public engine2d::CCObject {
 public:
  static TKRecAcGame* create();
  TKRecAcGame() = default;
  virtual bool init();
  /// Reads the offer: every field's text (an absent key gives ""; the
  /// counts read as integers, 0 when not numeric), then the seconds left
  /// until the end at the server's current time.
  void setData(engine2d::CCDictionary* data);

  const std::string& getProductId() const { return productId; }
  void setProductId(const std::string& value) { productId = value; }
  const std::string& getPrice() const { return price; }
  void setPrice(const std::string& value) { price = value; }
  const std::string& getPoints() const { return points; }
  void setPoints(const std::string& value) { points = value; }
  const std::string& getPayIcon() const { return payIcon; }
  void setPayIcon(const std::string& value) { payIcon = value; }
  int getJoinCount() const { return joinCount; }
  void setJoinCount(int count) { joinCount = count; }
  int getCanBuyCount() const { return canBuyCount; }
  void setCanBuyCount(int count) { canBuyCount = count; }
  const std::string& getStartTime() const { return startTime; }
  void setStartTime(const std::string& time) { startTime = time; }
  /// Server seconds in decimal.
  const std::string& getEndTime() const { return endTime; }
  void setEndTime(const std::string& time) { endTime = time; }
  /// Seconds left until the end when the record was read.
  int getRemainTime() const { return remainTime; }
  void setRemainTime(int seconds) { remainTime = seconds; }

 private:
  std::string productId;
  std::string price;
  std::string points;
  std::string payIcon;
  int joinCount = 0;
  int canBuyCount = 0;
  std::string startTime;
  std::string endTime = "-1";
  int remainTime = 0;
};

}  // namespace TillKeep
