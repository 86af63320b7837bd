/*
 * Declares the Building row, with one public member per document column, loaded and owned as the
 * base describes. Many of its members share a name with a base member and hide it. The two copies
 * can differ because they are read in different passes.
 */
#pragma once
// A row of the group "Building": workshops, service buildings, fishponds,
// decorations and every other building-like map object.

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

// The protected constructor and the friendship with the base mean rows are made only through
// create, which allocates through createRow.
class TKBuildingDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "Building";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKBuildingDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKBuildingDefault"; }

  std::string type;
  std::string base_cache_key;
  int in_store = -1;
  int coin_cost = -1;
  int cash_cost = -1;
  int coin_fix = -1;
  engine2d::CCArray* input_id = nullptr;
  std::vector<std::string> input_idVec;
  engine2d::CCArray* input_id3 = nullptr;
  std::vector<std::string> input_id3Vec;
  int be_help_id = -1;
  std::string grid;
  int gridWidth = -1;
  int gridHeight = -1;
  engine2d::CCArray* upgrade = nullptr;
  std::vector<std::string> upgradeVec;
  int harvestid = -1;
  int input_max = -1;
  int unlock_level = -1;
  int unlock_charmLevel = -1;
  int input_id2 = -1;
  int output_exp = -1;
  std::string feed_sound;
  engine2d::CCArray* assetposinfo = nullptr;
  std::vector<std::string> assetposinfoVec;
  engine2d::CCArray* destoryassetposinfo = nullptr;
  std::vector<std::string> destoryassetposinfoVec;
  engine2d::CCArray* frontmcpos = nullptr;
  std::vector<std::string> frontmcposVec;
  engine2d::CCArray* hittestpos = nullptr;
  std::vector<std::string> hittestposVec;
  engine2d::CCArray* hittestposinfo = nullptr;
  std::vector<std::string> hittestposinfoVec;
  engine2d::CCArray* outputTree = nullptr;
  std::vector<std::string> outputTreeVec;
  int build_time = -1;
  int speed_cash = -1;
  int ripeX = -1;
  int ripeY = -1;
  std::string feed_item;
  int second_to_output = -1;
  engine2d::CCArray* fruitposition = nullptr;
  std::vector<std::string> fruitpositionVec;
  engine2d::CCArray* fruitWidth = nullptr;
  std::vector<std::string> fruitWidthVec;
  engine2d::CCArray* fruitHeight = nullptr;
  std::vector<std::string> fruitHeightVec;
  std::string cacheinfo;
  engine2d::CCArray* step_by = nullptr;
  std::vector<std::string> step_byVec;
  int coin_add = -1;
  std::string iso_pos;
  // This is text here, unlike the integer output_id of the ActivityGarbage row, so no item-id
  // parsing is applied to it.
  std::string output_id;
  std::string ticket_cost;
  // Read with atof in pass 1 only, so it stays 0.0 when no row matched the id text.
  float height = 0.0f;
  std::string specialuid;
  int input_start = -1;
  int isSpin = -1;
  int isQualilty = -1;
  int can_link = -1;
  // splashWater, align_grid, linkAchieve, isAnimalDec and cd_time start at 0 rather than -1.
  int splashWater = 0;
  engine2d::CCArray* gear_cost = nullptr;
  std::vector<std::string> gear_costVec;
  std::string baseType;
  std::string destoryAni;
  int align_grid = 0;
  std::string interaction;
  int linkAchieve = 0;
  int isAnimalDec = 0;
  int cd_time = 0;
  engine2d::CCArray* unlock_inputid = nullptr;
  std::vector<std::string> unlock_inputidVec;

 protected:
  TKBuildingDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
