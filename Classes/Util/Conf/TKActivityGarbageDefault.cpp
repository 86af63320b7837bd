/*
 * Loads an ActivityGarbage row: create runs the base's two passes over visitColumns, which reports
 * the base columns first and then this row's own. This row's type is read in both passes, while
 * the base member of that name is read in pass 2 only.
 */
#include "Util/Conf/TKActivityGarbageDefault.h"

namespace TillKeep {

TKActivityGarbageDefault* TKActivityGarbageDefault::create(const std::string& idText) {
  return createRow<TKActivityGarbageDefault>(idText);
}

void TKActivityGarbageDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  v.section("TKActivityGarbageDefault");
  v.text("type", type, P::kBothPasses);
  v.list("input_id", input_id, input_idVec);
  v.text("clean_output", clean_output, P::kBothPasses);
  v.integer("output_id", output_id, P::kBothPasses);
  v.grid("grid", grid, gridWidth, gridHeight);
  v.text("destoryAni", destoryAni, P::kBothPasses);
  v.list("assetposinfo", assetposinfo, assetposinfoVec);
}

}  // namespace TillKeep
