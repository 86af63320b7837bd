/*
 * Creates and loads "Mission" rows; every column after the base class's columns is bound as text.
 */
#include "Util/Conf/TKMissionDefault.h"

namespace TillKeep {

TKMissionDefault* TKMissionDefault::create(const std::string& idText) {
  return createRow<TKMissionDefault>(idText);
}

void TKMissionDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  v.section("TKMissionDefault");
  v.text("name", name, P::kBothPasses);
  v.text("award", award, P::kBothPasses);
  v.text("complete", complete, P::kBothPasses);
  v.text("condition", condition, P::kBothPasses);
  // Because these are text columns, the expiry time and the delete cost are not turned into
  // numbers when the row loads.
  v.text("expiretime", expiretime, P::kBothPasses);
  v.text("del_cost", del_cost, P::kBothPasses);
}

}  // namespace TillKeep
