/*
 * Creates and loads "Init" rows; after the base class's columns come an item id, two isometric
 * coordinates and a type, under this class's section.
 */
#include "Util/Conf/TKInitDefault.h"

namespace TillKeep {

TKInitDefault* TKInitDefault::create(const std::string& idText) {
  return createRow<TKInitDefault>(idText);
}

void TKInitDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  v.section("TKInitDefault");
  v.integer("item_id", item_id, P::kBothPasses);
  v.integer("iso_x", iso_x, P::kBothPasses);
  v.integer("iso_y", iso_y, P::kBothPasses);
  v.text("type", type, P::kBothPasses);
}

}  // namespace TillKeep
