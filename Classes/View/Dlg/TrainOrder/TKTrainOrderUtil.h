#pragma once
// The rules of the train's orders, as far as the train and its station ask
// them: whether orders exist and whether the train is away.

#include "engine2d.h"

namespace TillKeep {

class TKTrainOrderUtil : public engine2d::CCObject {
 public:
  static TKTrainOrderUtil* shared();
  /// The farm shown has train orders (a list, a reward and a start time).
  virtual bool hasOrderData();
  /// The train is away: no start time yet, or the start time lies ahead.
  virtual bool isTrainLeaving();
};

}  // namespace TillKeep
