/*
 * Creates and loads "Garbage" rows, naming their columns to the visitor after the base class's
 * columns, in the order written here.
 */
#include "Util/Conf/TKGarbageDefault.h"

namespace TillKeep {

TKGarbageDefault* TKGarbageDefault::create(const std::string& idText) {
  return createRow<TKGarbageDefault>(idText);
}

void TKGarbageDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  v.section("TKGarbageDefault");
  v.text("type", type, P::kBothPasses);
  v.list("input_id", input_id, input_idVec);
  v.text("clean_output", clean_output, P::kBothPasses);
  // One grid column fills the text and both size fields; width and height keep -1 until it is
  // read.
  v.grid("grid", grid, gridWidth, gridHeight);
  v.text("destoryAni", destoryAni, P::kBothPasses);
  v.list("assetposinfo", assetposinfo, assetposinfoVec);
}

}  // namespace TillKeep
