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
};

}  // namespace TillKeep
