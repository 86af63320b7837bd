/*
 * Fills an Animal row from the configuration document. create runs the id-text pass and then the
 * item-id pass, and each pass goes through visitColumns, which hands every column to the visitor
 * with its member: base columns first, then the animal's. Pass 1 reads each both-pass column, and
 * a missing attribute reads as 0 or empty. Pass 2 overwrites only the attributes its row has.
 */
#include "Util/Conf/TKAnimalDefault.h"

namespace TillKeep {

TKAnimalDefault* TKAnimalDefault::create(const std::string& idText) {
  return createRow<TKAnimalDefault>(idText);
}

void TKAnimalDefault::visitColumns(TKColumnVisitor& v) {
  using P = TKColumnVisitor;
  // The base reads in_store, coin_cost, cash_cost, coin_add, unlock_level and ticket_cost into its
  // own members in pass 2 only. The same attributes below fill this class's hiding members in both
  // passes.
  TKDBBaseDefault::visitColumns(v);
  v.section("TKAnimalDefault");
  v.integer("coin_cost", coin_cost, P::kBothPasses);
  v.integer("speed_cash", speed_cash, P::kBothPasses);
  v.integer("in_store", in_store, P::kBothPasses);
  v.integer("grow_second", grow_second, P::kBothPasses);
  // Each list fills its array in pass 1 and its vector in pass 2.
  v.list("output", output, outputVec);
  v.list("levels1Items", levels1Items, levels1ItemsVec);
  v.list("levels2Items", levels2Items, levels2ItemsVec);
  v.list("levels3Items", levels3Items, levels3ItemsVec);
  v.list("levels4Items", levels4Items, levels4ItemsVec);
  v.integer("input_id", input_id, P::kBothPasses);
  // A grid of "2_3" sets gridWidth 2 and gridHeight 3. With only one number, only gridWidth
  // changes.
  v.grid("grid", grid, gridWidth, gridHeight);
  v.integer("unlock_level", unlock_level, P::kBothPasses);
  v.integer("output_exp", output_exp, P::kBothPasses);
  v.integer("output_coin", output_coin, P::kBothPasses);
  v.integer("map_item_id", map_item_id, P::kBothPasses);
  v.text("harvesting_pos", harvesting_pos, P::kBothPasses);
  v.integer("pet", pet, P::kBothPasses);
  v.list("step_by", step_by, step_byVec);
  v.integer("coin_add", coin_add, P::kBothPasses);
  v.integer("cash_cost", cash_cost, P::kBothPasses);
  v.text("ticket_cost", ticket_cost, P::kBothPasses);
  v.integer("care_value", care_value, P::kBothPasses);
  v.integer("mate_level", mate_level, P::kBothPasses);
  v.integer("care_cash", care_cash, P::kBothPasses);
  v.integer("sell_cost", sell_cost, P::kBothPasses);
  v.text("breed", breed, P::kBothPasses);
  v.integer("picPageNum", picPageNum, P::kBothPasses);
  v.integer("walkSpeed", walkSpeed, P::kBothPasses);
  v.integer("runSpeed", runSpeed, P::kBothPasses);
  v.text("moveRate", moveRate, P::kBothPasses);
  v.integer("moveDis_single", moveDis_single, P::kBothPasses);
  v.text("moveDis_max", moveDis_max, P::kBothPasses);
  v.integer("pointsValue", pointsValue, P::kBothPasses);
  v.integer("animalJson", animalJson, P::kBothPasses);
  v.integer("cash_out", cash_out, P::kBothPasses);
}

}  // namespace TillKeep
