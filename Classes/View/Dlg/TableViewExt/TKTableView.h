#pragma once
// The engine's table view with two additions: a drag of more than 20 points
// hides the item tip, and refreshCurrentData() redraws the rows on screen.

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKTableView : public engine2d::extension::CCTableView {
 public:
  void ccTouchMoved(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  /// Asks the data source again for every row from the first on screen to
  /// the last on screen (to the last row when the window's end lies past it).
  void refreshCurrentData();
};

}  // namespace TillKeep
