#pragma once
// The jigsaw game's record, owned by the game session.

#include "engine2d.h"

namespace TillKeep {

class TKGameJigsaw : public engine2d::CCObject {
 public:
  static TKGameJigsaw* create();
  virtual bool init();
  /// Fills the record from the load-game "JigsawPuzzle" value.
  void setData(engine2d::CCDictionary* data);
};

}  // namespace TillKeep
