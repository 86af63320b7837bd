#pragma once
// The train and its station on the farm.

#include "engine2d.h"

namespace TillKeep {

class TKIsoTrain;
class TKIsoUnmoveable;

class TKTrainManager : public engine2d::CCObject {
 public:
  static TKTrainManager* shared();

  /// Whether the shown farm has the train (set while the world is built).
  virtual bool gethasTrain();
  virtual void sethasTrain(bool has);
  /// The train's view on the stage, or null.
  virtual TKIsoTrain* gettrain();
  virtual void settrain(TKIsoTrain* train);
  /// The station building (a fixed service building), or null.
  virtual TKIsoUnmoveable* getstation();
  virtual void setstation(TKIsoUnmoveable* station);
  /// Places the locked train (building 230037) on a farm that has none.
  void addLockedTrain();
};

}  // namespace TillKeep
