/*
 * Creates and loads "Item" rows, binding each column name to its field after the base class's
 * columns, in the order written here.
 */
#include "Util/Conf/TKItemDefault.h"

namespace TillKeep {

TKItemDefault* TKItemDefault::create(const std::string& idText) {
  return createRow<TKItemDefault>(idText);
}

void TKItemDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  // The section name matches rowClassName(), which names the class that each row of this group
  // becomes.
  v.section("TKItemDefault");
  v.text("type", type, P::kBothPasses);
  v.text("base_cache_key", base_cache_key, P::kBothPasses);
  v.integer("sell_coin", sell_coin, P::kBothPasses);
  v.integer("number", number, P::kBothPasses);
  // maxsell_coin is the only decimal column here, and it starts at 0 rather than -1.
  v.decimal("maxsell_coin", maxsell_coin, P::kBothPasses);
  v.text("data_type", data_type, P::kBothPasses);
  v.text("peddlerChoose", peddlerChoose, P::kBothPasses);
  v.text("ibs", ibs, P::kBothPasses);
  v.integer("grow_second", grow_second, P::kBothPasses);
  v.integer("coin_cost", coin_cost, P::kBothPasses);
  v.integer("cash_cost", cash_cost, P::kBothPasses);
  v.integer("unlock_level", unlock_level, P::kBothPasses);
  v.integer("order_weight", order_weight, P::kBothPasses);
  v.integer("order_coin", order_coin, P::kBothPasses);
  v.integer("make_num_onetime", make_num_onetime, P::kBothPasses);
  v.integer("map_item_id", map_item_id, P::kBothPasses);
  v.integer("second_to_output", second_to_output, P::kBothPasses);
  // Each list column fills the engine array and its text vector together, as input_id does here.
  v.list("input_id", input_id, input_idVec);
  v.integer("speed_cash", speed_cash, P::kBothPasses);
  v.integer("output_exp", output_exp, P::kBothPasses);
  v.integer("building_level", building_level, P::kBothPasses);
  // sort_on and star_level default to 0, unlike the -1 of the other integer columns.
  v.integer("sort_on", sort_on, P::kBothPasses);
  v.integer("star_level", star_level, P::kBothPasses);
  v.list("assetposinfo", assetposinfo, assetposinfoVec);
  v.list("harvestAssetInfo", harvestAssetInfo, harvestAssetInfoVec);
  v.list("bait_rate", bait_rate, bait_rateVec);
}

}  // namespace TillKeep
