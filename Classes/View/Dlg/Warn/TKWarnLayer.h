#pragma once
// The resource warning dialog: lists items the player is about to run out of.

#include "engine2d.h"

namespace TillKeep {

class TKWarnLayer : public engine2d::CCObject {
 public:
  static TKWarnLayer* shared();

  /// Shows the warning for `items` (item id text -> amount text) over `view`.
  void show(engine2d::CCNode* view, engine2d::CCDictionary* items, bool flag1, bool flag2);
};

}  // namespace TillKeep
