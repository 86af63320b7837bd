/*
 * Builds rows of the group "PlayerActivityGarbageItem" and lists their columns. create hands the
 * id to the base's createRow. visitColumns walks the base's columns first, then this class's
 * section, then its eight columns in declaration order, each passed with kBothPasses.
 */
#include "Util/Conf/TKPlayerActivityGarbageItemDefault.h"

namespace TillKeep {

TKPlayerActivityGarbageItemDefault* TKPlayerActivityGarbageItemDefault::create(
    const std::string& idText) {
  return createRow<TKPlayerActivityGarbageItemDefault>(idText);
}

void TKPlayerActivityGarbageItemDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  v.section("TKPlayerActivityGarbageItemDefault");
  v.integer("dataid", dataid, P::kBothPasses);
  v.integer("itemid", itemid, P::kBothPasses);
  v.integer("iso_x", iso_x, P::kBothPasses);
  v.integer("iso_y", iso_y, P::kBothPasses);
  v.text("sub_type", sub_type, P::kBothPasses);
  v.integer("is_lock", is_lock, P::kBothPasses);
  v.integer("helped_state", helped_state, P::kBothPasses);
  v.integer("helped_gameuid", helped_gameuid, P::kBothPasses);
}

}  // namespace TillKeep
