/*
 * Fills a Building row from the document through the base's two passes. visitColumns walks the
 * base columns, then the building's own. Most of the building's columns hide base members and,
 * unlike them, are read in both passes. A few columns name a single pass, which decides the row
 * they can come from: the id-text row in pass 1, the item-id row in pass 2.
 */
#include "Util/Conf/TKBuildingDefault.h"

namespace TillKeep {

TKBuildingDefault* TKBuildingDefault::create(const std::string& idText) {
  return createRow<TKBuildingDefault>(idText);
}

void TKBuildingDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  TKDBBaseDefault::visitColumns(v);
  v.section("TKBuildingDefault");
  v.text("type", type, P::kBothPasses);
  v.text("base_cache_key", base_cache_key, P::kBothPasses);
  v.integer("in_store", in_store, P::kBothPasses);
  v.integer("coin_cost", coin_cost, P::kBothPasses);
  v.integer("cash_cost", cash_cost, P::kBothPasses);
  v.integer("coin_fix", coin_fix, P::kBothPasses);
  v.list("input_id", input_id, input_idVec);
  v.list("input_id3", input_id3, input_id3Vec);
  v.integer("be_help_id", be_help_id, P::kBothPasses);
  // Pass 1 also splits at '|' and pass 2 does not. So "2|3" gives 2 and 3 in pass 1; pass 2 then
  // sees the single piece "2|3", which reads as 2 and leaves gridHeight at 3.
  v.grid("grid", grid, gridWidth, gridHeight);
  v.list("upgrade", upgrade, upgradeVec);
  v.integer("harvestid", harvestid, P::kBothPasses);
  v.integer("input_max", input_max, P::kBothPasses);
  v.integer("unlock_level", unlock_level, P::kBothPasses);
  v.integer("unlock_charmLevel", unlock_charmLevel, P::kBothPasses);
  v.integer("input_id2", input_id2, P::kBothPasses);
  v.integer("output_exp", output_exp, P::kBothPasses);
  v.text("feed_sound", feed_sound, P::kBothPasses);
  v.list("assetposinfo", assetposinfo, assetposinfoVec);
  v.list("destoryassetposinfo", destoryassetposinfo, destoryassetposinfoVec);
  v.list("frontmcpos", frontmcpos, frontmcposVec);
  v.list("hittestpos", hittestpos, hittestposVec);
  v.list("hittestposinfo", hittestposinfo, hittestposinfoVec);
  v.list("outputTree", outputTree, outputTreeVec);
  v.integer("build_time", build_time, P::kBothPasses);
  v.integer("speed_cash", speed_cash, P::kBothPasses);
  v.integer("ripeX", ripeX, P::kBothPasses);
  v.integer("ripeY", ripeY, P::kBothPasses);
  v.text("feed_item", feed_item, P::kBothPasses);
  v.integer("second_to_output", second_to_output, P::kBothPasses);
  v.list("fruitposition", fruitposition, fruitpositionVec);
  v.list("fruitWidth", fruitWidth, fruitWidthVec);
  v.list("fruitHeight", fruitHeight, fruitHeightVec);
  v.text("cacheinfo", cacheinfo, P::kBothPasses);
  v.list("step_by", step_by, step_byVec);
  v.integer("coin_add", coin_add, P::kBothPasses);
  v.text("iso_pos", iso_pos, P::kBothPasses);
  v.text("output_id", output_id, P::kBothPasses);
  v.text("ticket_cost", ticket_cost, P::kBothPasses);
  // Read only from the id-text row: a missing height there becomes 0.0, and the item-id row cannot
  // change it.
  v.decimal("height", height, P::kFirstPassOnly);
  v.text("specialuid", specialuid, P::kBothPasses);
  v.integer("input_start", input_start, P::kBothPasses);
  v.integer("isSpin", isSpin, P::kBothPasses);
  v.integer("isQualilty", isQualilty, P::kBothPasses);
  v.integer("can_link", can_link, P::kBothPasses);
  // Read only from the item-id row, so splashWater stays 0 unless that row carries it.
  v.integer("splashWater", splashWater, P::kSecondPassOnly);
  v.list("gear_cost", gear_cost, gear_costVec);
  v.text("baseType", baseType, P::kBothPasses);
  v.text("destoryAni", destoryAni, P::kBothPasses);
  // Like splashWater, align_grid keeps 0 when the item-id row lacks it.
  v.integer("align_grid", align_grid, P::kSecondPassOnly);
  // This class's interaction comes only from the id-text row, while the base member of that name
  // is read only from the item-id row, so the two can differ.
  v.text("interaction", interaction, P::kFirstPassOnly);
  v.integer("linkAchieve", linkAchieve, P::kBothPasses);
  v.integer("isAnimalDec", isAnimalDec, P::kBothPasses);
  v.integer("cd_time", cd_time, P::kBothPasses);
  v.list("unlock_inputid", unlock_inputid, unlock_inputidVec);
}

}  // namespace TillKeep
