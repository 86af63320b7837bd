#pragma once
// The search state of one grid cell, reused by every path search.

#include "engine2d.h"

namespace TillKeep {

class TKAstarItem : public engine2d::CCObject {
 public:
  /// Clears the search state; the coordinates stay.
  void reset() {
    state = 0;
    g = 0;
    h = 0;
    parent = 0;
    f = 0;
    heapIndex = 0;
  }

  unsigned char state = 0;  ///< 0 untouched, 1 closed, 2 open
  int x = 0;
  int y = 0;
  int g = 0;
  int h = 0;
  int parent = 0;  ///< index of the predecessor in the closed list
  int f = 0;
  int heapIndex = 0;  ///< position in the open heap while open
};

}  // namespace TillKeep
