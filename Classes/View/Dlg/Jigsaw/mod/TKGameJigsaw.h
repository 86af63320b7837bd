#pragma once
// The jigsaw game's record, owned by the game session.

#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKGameJigsaw : public engine2d::CCObject {
 public:
  static TKGameJigsaw* create();
  virtual bool init();
  /// Fills the record from the load-game "JigsawPuzzle" value.
  void setData(engine2d::CCDictionary* data);

  // -- the jigsaw building --
  /// The animal of puzzle `index` (1 is the first); "" when there is none.
  std::string getAnimalId(int index);
  /// The record's refresh moment has come.
  bool isRefCommand();
  /// Refreshes the record from the server.
  void refCmd();
};

}  // namespace TillKeep
