#pragma once
// The travelling peddler: his stand, his walks and his offers.

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;

class TKPeddlersManager : public engine2d::CCObject {
 public:
  static TKPeddlersManager* shared();
  /// A tap on the peddler's stand or on the peddler.
  virtual void onClick(TKIsoEntity* tapped);
};

}  // namespace TillKeep
