#pragma once
// A row of the group "Item": seeds and crops, fruits, products and materials,
// machine parts, tickets, gear, fish and baits.

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKItemDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "Item";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKItemDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKItemDefault"; }

  std::string type;
  std::string base_cache_key;
  int sell_coin = -1;
  int number = -1;
  float maxsell_coin = 0.0f;
  std::string data_type;
  std::string peddlerChoose;
  std::string ibs;
  int grow_second = -1;
  int coin_cost = -1;
  int cash_cost = -1;
  int unlock_level = -1;
  int order_weight = -1;
  int order_coin = -1;
  int make_num_onetime = -1;
  int map_item_id = -1;
  int second_to_output = -1;
  engine2d::CCArray* input_id = nullptr;
  std::vector<std::string> input_idVec;
  int speed_cash = -1;
  int output_exp = -1;
  int building_level = -1;
  int sort_on = 0;
  int star_level = 0;
  engine2d::CCArray* assetposinfo = nullptr;
  std::vector<std::string> assetposinfoVec;
  engine2d::CCArray* harvestAssetInfo = nullptr;
  std::vector<std::string> harvestAssetInfoVec;
  engine2d::CCArray* bait_rate = nullptr;
  std::vector<std::string> bait_rateVec;

 protected:
  TKItemDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
