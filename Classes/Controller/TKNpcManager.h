#pragma once
// The farm visitors and their orders.

#include "engine2d.h"

namespace TillKeep {

class TKUserOrder;

class TKNpcManager : public engine2d::CCObject {
 public:
  static TKNpcManager* shared();

  /// The truck reward order record; made with the manager, never null.
  virtual TKUserOrder* gettruckRewardData();
};

}  // namespace TillKeep
