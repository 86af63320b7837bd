#pragma once
// The circus treasure boxes.

#include "engine2d.h"

namespace TillKeep {

class TKTreasureController : public engine2d::CCObject {
 public:
  static TKTreasureController* share();

  /// Reads the treasure box state of the load-game "circusData" dictionary.
  void parseBoxDetailData(engine2d::CCDictionary* circusData);
};

}  // namespace TillKeep
