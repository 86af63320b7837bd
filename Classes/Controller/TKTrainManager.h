#pragma once
// The railway of the farm: remembers the train station (a fixed service
// building) and the train (a workshop-type map object), and puts the locked
// train on the player's own farm when the farm has none. A new player's
// train is locked until it is repaired for coins.

#include "engine2d.h"

namespace TillKeep {

class TKBuildingDefault;
class TKIsoTrain;
class TKIsoUnmoveable;

class TKTrainManager : public engine2d::CCNode {
 public:
  /// The train's building and where it stands (locked, or being built).
  static constexpr int kTrainId = 230037;
  static constexpr int kGridX = 20;
  static constexpr int kGridY = -43;
  /// Where the working train stands at its station.
  static constexpr int kWorkingGridX = 16;
  /// Its footprint, whatever the configuration row says.
  static constexpr int kWidth = 17;
  static constexpr int kHeight = 5;

  /// Created on the first call and never released.
  static TKTrainManager* shared();

  /// The locked placeholder train is the one on the farm.
  virtual bool getisLockedTrain() { return isLockedTrain; }
  virtual void setisLockedTrain(bool locked) { isLockedTrain = locked; }
  /// The shown farm has the train building.
  virtual bool gethasTrain() { return hasTrain; }
  virtual void sethasTrain(bool has) { hasTrain = has; }
  /// addLockedTrain has run.
  virtual bool getisAdded() { return isAdded; }
  virtual void setisAdded(bool added) { isAdded = added; }
  /// The station building, not owned.
  virtual TKIsoUnmoveable* getstation() { return station; }
  virtual void setstation(TKIsoUnmoveable* view) { station = view; }
  /// The train's view, not owned (it clears this when it goes).
  virtual TKIsoTrain* gettrain() { return train; }
  virtual void settrain(TKIsoTrain* view) { train = view; }

  /// Places the locked train on the own farm (a friend's farm gets none).
  void addLockedTrain();

  /// The train's building row with the train's footprint: the configuration
  /// row itself when it already has it, else a copy (the shared row is never
  /// changed). Autoreleased when a copy; null without a row.
  static TKBuildingDefault* trainRow();

 private:
  bool isLockedTrain = false;
  bool hasTrain = false;
  bool isAdded = false;
  TKIsoUnmoveable* station = nullptr;
  TKIsoTrain* train = nullptr;
};

}  // namespace TillKeep
