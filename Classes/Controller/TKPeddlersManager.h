#pragma once
// The travelling peddler: his stand, his walks and his offers.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;

class TKPeddlersManager : public engine2d::CCObject {
 public:
  static TKPeddlersManager* shared();
  /// Starts and ends the peddler's visits on the shown farm.
  void start();
  void stop();
  /// A tap on the peddler's stand or on the peddler.
  virtual void onClick(TKIsoEntity* tapped);
  /// "IS_AVAIABLE", "IS_OPEN", "IS_FINISH", ...
  virtual std::string getState();
  /// The peddler rests after a use.
  virtual bool isCool();
  /// The peddler may walk back to his stand once his walk out ends.
  virtual bool getCanBack();
  virtual void setCanBack(bool can);
  /// Asks the server for the peddler's offers as he sets off.
  virtual void sendCommandAction();
};

}  // namespace TillKeep
