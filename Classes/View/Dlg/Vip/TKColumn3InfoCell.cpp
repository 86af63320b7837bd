#include "View/Dlg/Vip/TKColumn3InfoCell.h"

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/Vip/TKGameVip.h"
#include "View/Dlg/Vip/TKVipInfoCell.h"

using namespace engine2d;

namespace TillKeep {

namespace {

TKGameVip* vipData() {
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  return s != nullptr ? s->vip : nullptr;
}

// Fills the three columns of `row` with cells of type C: a column whose
// entry lies past the end of the list shows nothing, also when the row is
// reused from a full one.
template <class C>
void drawColumns(TKCellBase* holder, int row, unsigned int entries) {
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

}  // namespace

TKColumn3InfoCell* TKColumn3InfoCell::create() {
  auto* cell = new TKColumn3InfoCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

void TKColumn3InfoCell::drawCell(int row) {
  TKCellBase::drawCell(row);
  TKGameVip* vip = vipData();
  drawColumns<TKVipInfoCell>(this, row, vip != nullptr ? vip->getFuncDataList()->count() : 0);
}

}  // namespace TillKeep
