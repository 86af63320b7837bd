#pragma once
// A row of the group "Mission": one merchant task.

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKMissionDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "Mission";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKMissionDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKMissionDefault"; }

  std::string name;
  std::string award;
  std::string complete;
  std::string condition;
  std::string expiretime;
  std::string del_cost;

 protected:
  TKMissionDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
