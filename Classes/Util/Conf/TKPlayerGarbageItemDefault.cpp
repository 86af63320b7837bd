/*
 * Builds rows of the group "PlayerGarbageItem" the same way. create goes through the base's
 * createRow, and visitColumns lists the base columns, the section, then six columns in declaration
 * order, each with kBothPasses.
 */
#include "Util/Conf/TKPlayerGarbageItemDefault.h"

namespace TillKeep {

TKPlayerGarbageItemDefault* TKPlayerGarbageItemDefault::create(const std::string& idText) {
  return createRow<TKPlayerGarbageItemDefault>(idText);
}

void TKPlayerGarbageItemDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  v.section("TKPlayerGarbageItemDefault");
  v.integer("dataid", dataid, P::kBothPasses);
  v.integer("itemid", itemid, P::kBothPasses);
  v.integer("iso_x", iso_x, P::kBothPasses);
  v.integer("iso_y", iso_y, P::kBothPasses);
  v.text("sub_type", sub_type, P::kBothPasses);
  v.integer("is_lock", is_lock, P::kBothPasses);
}

}  // namespace TillKeep
