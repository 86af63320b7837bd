#pragma once
// The growth-fund dialog the banker offers.

#include "engine2d.h"

namespace TillKeep {

class TKIsoPlayerNpc;

class TKGrowthFundLayer : public engine2d::CCObject {
 public:
  static TKGrowthFundLayer* shared();
  /// Opens the dialog for the banker.
  virtual void show(TKIsoPlayerNpc* banker);
};

}  // namespace TillKeep
