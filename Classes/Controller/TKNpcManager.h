#pragma once
// The farm visitors and their orders.

#include "engine2d.h"

namespace TillKeep {

class TKUserOrder;

class TKNpcManager : public engine2d::CCObject {
 public:
  static TKNpcManager* shared();

  /// The truck reward order record; made with the manager, but the setter
  /// stores whatever it is given, null included.
  virtual TKUserOrder* gettruckRewardData();
  virtual void settruckRewardData(TKUserOrder* data);
  /// The next truck drives in while the newbie guide runs.
  virtual bool getIsFirstTruck();
  virtual void setIsFirstTruck(bool first);
  /// Puts the order truck on the farm.
  void addTruck();
  /// Brings the banker of the growth fund.
  void addBanker();
};

}  // namespace TillKeep
