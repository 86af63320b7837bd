#pragma once
// The farm visitors and their orders.

#include "engine2d.h"

namespace TillKeep {

class TKUserOrder;
class TKIsoUnmoveable;

class TKNpcManager : public engine2d::CCObject {
 public:
  static TKNpcManager* shared();

  /// The truck reward order record; made with the manager, but the setter
  /// stores whatever it is given, null included.
  virtual TKUserOrder* gettruckRewardData();
  virtual void settruckRewardData(TKUserOrder* data);
  /// Starts and ends the visitors' cycle on the shown farm.
  void start();
  void stop();
  /// The building that takes the visitors' orders.
  virtual TKIsoUnmoveable* getorderBuilding();
  virtual void setorderBuilding(TKIsoUnmoveable* building);
};

}  // namespace TillKeep
