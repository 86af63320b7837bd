/*
 * Builds a row of the card tab. create() returns an autoreleased cell, or null when init fails,
 * and drawCell() fills the columns from the session's card list, or none before a session.
 */
#include "View/Dlg/Vip/TKColumn3CardCell.h"

#include "View/Dlg/Vip/TKVipColumns.h"
#include "View/Dlg/Vip/TKVipCardCell.h"

using namespace engine2d;

namespace TillKeep {

TKColumn3CardCell* TKColumn3CardCell::create() {
  auto* cell = new TKColumn3CardCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

void TKColumn3CardCell::drawCell(int row) {
  TKCellBase::drawCell(row);
  TKGameVip* vip = sessionVip();
  drawVipColumns<TKVipCardCell>(this, row, vip != nullptr ? vip->getCardDataList()->count() : 0);
}

}  // namespace TillKeep
