/*
 * Fills one row of the friend grid from the shared dialog's list. Each row covers four entries in
 * a row and keeps its cells as children tagged 0 to 3, which are made when first needed and reused
 * on later redraws.
 */
#include "View/Dlg/Winnower/TKWFriendSelect4Item.h"

#include <algorithm>

#include "View/Dlg/Winnower/TKWFriendSelectItem.h"
#include "View/Dlg/Winnower/TKWFriendSelectUI.h"

using namespace engine2d;

namespace TillKeep {

TKWFriendSelect4Item* TKWFriendSelect4Item::create() {
  auto* row = new TKWFriendSelect4Item();
  if (!row->init()) {
    delete row;
    return nullptr;
  }
  row->autorelease();
  return row;
}

void TKWFriendSelect4Item::drawCell(int row) {
  CCArray* list = TKWFriendSelectUI::hasShared() ? TKWFriendSelectUI::shared()->getTableViewData()
                                                 : nullptr;
  const int n = list != nullptr ? static_cast<int>(list->count()) : 0;
  // k is how many entries this row shows. With 10 friends, row 2 gets min(4, 10 - 8) = 2. With no
  // list, k is zero or below, so every cell hides.
  const int k = std::min(4, n - row * 4);
  for (int i = 0; i < 4; ++i) {
    auto* cell = dynamic_cast<TKWFriendSelectItem*>(getChildByTag(i));
    if (i >= k) {
      // A reused row shorter than the last hides its cells beyond k.
      if (cell != nullptr) cell->setVisible(false);
      continue;
    }
    if (cell == nullptr) {
      cell = TKWFriendSelectItem::create();
      if (cell == nullptr) continue;
      // Cells sit 180 apart, centred at x = 90, 270, 450 and 630.
      cell->setPosition(CCPoint(static_cast<float>(i * 180 + 90), 0));
      addChild(cell, 0, i);
    }
    cell->setVisible(true);
    cell->drawCell(row * 4 + i);
  }
}

}  // namespace TillKeep
