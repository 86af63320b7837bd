/*
 * Extends the engine's table view: a drag hides the item tip before the usual scrolling runs, and
 * the rows in the visible window can be redrawn in place.
 */
#include "View/Dlg/TableViewExt/TKTableView.h"

#include <cstdlib>

#include "Controller/TKItemTipController.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
const int kTipHideDistance = 20;
}

void TKTableView::ccTouchMoved(CCTouch* touch, CCEvent* event) {
  if (touch != nullptr) {
    const CCPoint now = touch->getLocation();
    const CCPoint start = touch->getStartLocation();
    // Coordinates are truncated before subtracting: a start x of 10.9 and a current x of 31.5 give
    // 31 - 10 = 21, over 20, so the tip hides.
    const int dx = static_cast<int>(now.x) - static_cast<int>(start.x);
    const int dy = static_cast<int>(now.y) - static_cast<int>(start.y);
    if (std::abs(dx) > kTipHideDistance) TKItemTipController::shared()->disableItemTip();
    if (std::abs(dy) > kTipHideDistance) TKItemTipController::shared()->disableItemTip();
  }
  // Scrolling runs whether or not the tip was hidden.
  CCTableView::ccTouchMoved(touch, event);
}

void TKTableView::refreshCurrentData() {
  const unsigned int count = numberOfCellsInTableView();
  if (count == 0) return;
  const int first = getBeginCellIndex();
  int last = getEndCellIndex();
  // An end index of -1 means the window reaches past the last row: with 5 rows and a first index
  // of 2, rows 2 to 4 are redrawn.
  if (last == -1) last = static_cast<int>(count) - 1;
  if (first < 0) return;
  for (unsigned int i = static_cast<unsigned int>(first); i <= static_cast<unsigned int>(last);
       ++i) {
    updateCellAtIndex(i);
  }
}

}  // namespace TillKeep
