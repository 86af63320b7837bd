#pragma once
// The train-order dialog: the cargo boxes of the train at its station.

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;
class TKIsoTrain;
class TKPopup;

class TKTrainOrderLayer : public engine2d::CCObject {
 public:
  static TKTrainOrderLayer* shared();
  /// The station and the train the dialog works for.
  virtual void initData(TKIsoEntity* station, TKIsoTrain* train);
  /// The dialog as a popup to show, or null while it cannot be shown.
  virtual TKPopup* getPopup();
};

}  // namespace TillKeep
