#pragma once
// The circus.

#include "engine2d.h"

namespace TillKeep {

class TKCircusManager : public engine2d::CCObject {
 public:
  static TKCircusManager* shared();

  /// Keeps the circus data of the load-game "circusData" dictionary.
  void setData(engine2d::CCDictionary* circusData);
  void start();
};

}  // namespace TillKeep
