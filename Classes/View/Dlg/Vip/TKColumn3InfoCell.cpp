/*
 * Builds a row of the function tab. create() returns an autoreleased cell, or null when init
 * fails, and drawCell() fills the columns from the session's function list, or none before a
 * session.
 */
#include "View/Dlg/Vip/TKColumn3InfoCell.h"

#include "View/Dlg/Vip/TKVipColumns.h"
#include "View/Dlg/Vip/TKVipInfoCell.h"

using namespace engine2d;

namespace TillKeep {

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
  TKGameVip* vip = sessionVip();
  drawVipColumns<TKVipInfoCell>(this, row, vip != nullptr ? vip->getFuncDataList()->count() : 0);
}

}  // namespace TillKeep
