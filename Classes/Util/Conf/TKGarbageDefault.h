#pragma once
// A row of the group "Garbage": a kind of debris, the tools that clear it, its
// reward, footprint, destroy animation and image placement.

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKGarbageDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "Garbage";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKGarbageDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKGarbageDefault"; }

  std::string type;
  engine2d::CCArray* input_id = nullptr;
  std::vector<std::string> input_idVec;
  std::string clean_output;
  std::string grid;
  int gridWidth = -1;
  int gridHeight = -1;
  std::string destoryAni;
  engine2d::CCArray* assetposinfo = nullptr;
  std::vector<std::string> assetposinfoVec;

 protected:
  TKGarbageDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
