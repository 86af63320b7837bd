#pragma once
// What the VIP dialog's three-column rows share: the session's VIP record and
// the filling of a row with up to three cells side by side.

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/Vip/TKGameVip.h"
#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

/// The session's VIP record, or null before a session.
inline TKGameVip* sessionVip() {
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  return s != nullptr ? s->vip : nullptr;
}

/// Fills the three columns of `row` with cells of type C (children tagged
/// 100 to 102, 280 points apart): a column whose entry lies past the end of
/// the list shows nothing, also when the row is reused from a full one.
template <class C>
void drawVipColumns(TKCellBase* holder, int row, unsigned int entries) {
  for (int k = 0; k < 3; ++k) {
    auto* cell = dynamic_cast<C*>(holder->getChildByTag(100 + k));
    const bool isNew = cell == nullptr;
    const int index = 3 * row + k;
    if (index < static_cast<int>(entries)) {
      if (isNew) cell = C::create();
      if (cell == nullptr) continue;
      cell->setTag(100 + k);
      cell->setPositionX(280.0f * k);
      cell->setVisible(true);
      cell->drawCell(index);
      if (isNew) holder->addChild(cell);
    } else if (!isNew) {
      cell->setVisible(false);
    }
  }
}

}  // namespace TillKeep
