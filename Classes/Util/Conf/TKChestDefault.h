#pragma once
// A row of the group "Chest".

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKChestDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "Chest";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKChestDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKChestDefault"; }

  std::string type;
  std::string base_cache_key;
  int sell_coin = -1;
  int number = -1;
  float maxsell_coin = 0.0f;
  engine2d::CCArray* assetposinfo = nullptr;
  std::vector<std::string> assetposinfoVec;
  engine2d::CCArray* destoryassetposinfo = nullptr;
  std::vector<std::string> destoryassetposinfoVec;

 protected:
  TKChestDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
