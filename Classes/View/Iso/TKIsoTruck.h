#pragma once
// The order truck: stands at its place on the farm; a delivered truck order
// sends it off the map and back full, and a tap then collects the order's
// reward ("order/OrderGetReward"). The visitor manager owns the state the
// truck shares with the rest of the game (isLeaving, canGetReward and the
// pending reward).

#include <string>
#include <vector>

#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKWalkRoute.h"

namespace TillKeep {

class TKTruckNode;

class TKIsoTruck : public TKIsoEntity {
 public:
  static TKIsoTruck* create();
  ~TKIsoTruck() override;

  bool init() override;
  void initSkin() override;
  void onClick() override;
  void onEnterFrame() override;
  /// Counts the truck orders' waits down (with or without an order board on
  /// the farm) and asks for the orders whose wait is over.
  void onGameTick() override;

  virtual bool getIsMoving() { return IsMoving; }
  virtual void setIsMoving(bool moving) { IsMoving = moving; }

  /// The delivery trip: away with the goods, back full (22 s).
  void truckLeave();
  /// The arrival drive of the first truck during the newbie guide (8.5 s).
  void truckAppear();
  /// Collects the pending reward.
  void rewardBack();
  void orderRewardSuc(engine2d::CCObject* result);
  /// The server refused the collection: the reward goes back on the truck.
  void orderRewardFail(engine2d::CCObject* result);
  void addBonus(float dt);
  void addexp(float dt);
  /// Flies the delivered items' icons into the truck.
  void doInputAnimation(engine2d::CCArray* items);

  // The steps of the trips.
  void onTurnFunc();
  void truckBack();
  void onBackComplete();
  void onBackTrunFunc();
  void onLastBackComplete();
  void appear1Func();
  void appear2Func();

  TKTruckNode* getTruckNode() { return truckNode; }
  /// How long the collected reward's coin pops before the truck looks empty.
  static constexpr float kCoinPopSeconds = 1.0f;
  bool getIsFollowed() const { return isFollowed; }

 protected:
  TKIsoTruck() = default;

 private:
  void play(int state, bool loop);
  void unloaded(float);
  void fly(engine2d::CCDictionary* reward);
  void drive(engine2d::CCArray* actions, int& x, int& y, int toX, int toY, float seconds);

  bool IsMoving = false;
  bool isFollowed = false;
  TKTruckNode* truckNode = nullptr;
  engine2d::CCDictionary* coinBonus = nullptr;
  engine2d::CCDictionary* expBonus = nullptr;
  // The reward collected last, until the server answers.
  std::string collecting;
};

}  // namespace TillKeep
