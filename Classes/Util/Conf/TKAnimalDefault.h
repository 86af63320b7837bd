/*
 * Declares the Animal row, with one public member per column, filled by the base's two load
 * passes. Several members hide base members of the same name, so the value a caller reads depends
 * on whether it holds the row as this class or as the base.
 */
#pragma once
// A row of the group "Animal": livestock, pets and zoo animals.

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKAnimalDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "Animal";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKAnimalDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKAnimalDefault"; }

  // The -1 defaults survive only when no row matched the id text, because pass 1 turns a missing
  // both-pass attribute into 0.
  int coin_cost = -1;
  int speed_cash = -1;
  int in_store = -1;
  int grow_second = -1;
  // Each list column's CCArray is made and retained in pass 1 and released by the base destructor.
  // Its vector holds the pass-2 pieces.
  engine2d::CCArray* output = nullptr;
  std::vector<std::string> outputVec;
  engine2d::CCArray* levels1Items = nullptr;
  engine2d::CCArray* levels2Items = nullptr;
  engine2d::CCArray* levels3Items = nullptr;
  engine2d::CCArray* levels4Items = nullptr;
  std::vector<std::string> levels1ItemsVec;
  std::vector<std::string> levels2ItemsVec;
  std::vector<std::string> levels3ItemsVec;
  std::vector<std::string> levels4ItemsVec;
  int input_id = -1;
  std::string grid;
  int gridWidth = -1;
  int gridHeight = -1;
  int unlock_level = -1;
  int output_exp = -1;
  int output_coin = -1;
  int map_item_id = -1;
  std::string harvesting_pos;
  int pet = -1;
  engine2d::CCArray* step_by = nullptr;
  std::vector<std::string> step_byVec;
  int coin_add = -1;
  int cash_cost = -1;
  std::string ticket_cost;
  int care_value = -1;
  int mate_level = -1;
  int care_cash = -1;
  int sell_cost = -1;
  std::string breed;
  int picPageNum = 0;
  int walkSpeed = -1;
  int runSpeed = -1;
  std::string moveRate;
  int moveDis_single = -1;
  std::string moveDis_max;
  int pointsValue = -1;
  int animalJson = -1;
  int cash_out = -1;

 protected:
  TKAnimalDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
