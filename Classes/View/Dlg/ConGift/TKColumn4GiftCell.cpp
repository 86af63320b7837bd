/*
 * Fills one row of the gift list from the shared gift layer's id list for that row, with no items
 * when that layer doesn't exist. All four slots are hidden first, then one slot is shown for each
 * id, up to four. A slot is created the first time it is needed and then kept, so a reused row
 * only re-points its existing items.
 */
#include "View/Dlg/ConGift/TKColumn4GiftCell.h"

#include "View/Dlg/ConGift/TKConGiftItem.h"
#include "View/Dlg/ConGift/TKConGiftLayer.h"

using namespace engine2d;

namespace TillKeep {

TKColumn4GiftCell* TKColumn4GiftCell::create() {
  auto* cell = new TKColumn4GiftCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

void TKColumn4GiftCell::drawCell(int row) {
  TKCellBase::drawCell(row);
  CCArray* ids = TKConGiftLayer::hasShared() ? TKConGiftLayer::shared()->getCurListByIdx(row)
                                             : nullptr;
  for (int i = 0; i < 4; ++i) {
    // Hiding every slot first keeps a reused row that now has fewer ids from showing items left
    // over from its last use.
    if (CCNode* item = getChildByTag(kFirstItemTag + i)) item->setVisible(false);
  }
  const int n = ids != nullptr ? static_cast<int>(ids->count()) : 0;
  for (int i = 0; i < n && i < 4; ++i) {
    auto* item = dynamic_cast<TKConGiftItem*>(getChildByTag(kFirstItemTag + i));
    // A new item is added as a child only after it has been set up; an existing one is just
    // updated.
    const bool made = item == nullptr;
    if (made) item = TKConGiftItem::create();
    if (item == nullptr) continue;
    item->setVisible(true);
    item->setTag(kFirstItemTag + i);
    // The third item (i = 2) sits at x = 420.
    item->setPositionX(210.0f * i);
    auto* id = dynamic_cast<CCString*>(ids->objectAtIndex(i));
    // An entry that is not a string gives an empty id.
    item->setItemId(id != nullptr ? id->getCString() : "");
    // Each item is drawn with index 0, whatever its slot.
    item->drawCell(0);
    if (made) addChild(item);
  }
}

}  // namespace TillKeep
