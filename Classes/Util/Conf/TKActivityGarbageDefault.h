#pragma once
// A row of the group "ActivityGarbage": a kind of event debris and the item
// that clearing it yields.

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKActivityGarbageDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "ActivityGarbage";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKActivityGarbageDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKActivityGarbageDefault"; }

  std::string type;
  engine2d::CCArray* input_id = nullptr;
  std::vector<std::string> input_idVec;
  std::string clean_output;
  int output_id = 0;
  std::string grid;
  int gridWidth = -1;
  int gridHeight = -1;
  std::string destoryAni;
  engine2d::CCArray* assetposinfo = nullptr;
  std::vector<std::string> assetposinfoVec;

 protected:
  TKActivityGarbageDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
