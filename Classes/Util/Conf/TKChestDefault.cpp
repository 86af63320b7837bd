/*
 * Loads a Chest row through both passes, base columns first. maxsell_coin is read with atof, so
 * "1.5x" gives 1.5, and a missing attribute in the id-text row gives 0.
 */
#include "Util/Conf/TKChestDefault.h"

namespace TillKeep {

TKChestDefault* TKChestDefault::create(const std::string& idText) {
  return createRow<TKChestDefault>(idText);
}

void TKChestDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  v.section("TKChestDefault");
  v.text("type", type, P::kBothPasses);
  v.text("base_cache_key", base_cache_key, P::kBothPasses);
  v.integer("sell_coin", sell_coin, P::kBothPasses);
  v.integer("number", number, P::kBothPasses);
  v.decimal("maxsell_coin", maxsell_coin, P::kBothPasses);
  v.list("assetposinfo", assetposinfo, assetposinfoVec);
  v.list("destoryassetposinfo", destoryassetposinfo, destoryassetposinfoVec);
}

}  // namespace TillKeep
