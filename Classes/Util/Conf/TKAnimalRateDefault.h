#pragma once
// A row of the group "AnimalRate": a duration and price of the pet features,
// found by its "key".

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKAnimalRateDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "AnimalRate";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKAnimalRateDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKAnimalRateDefault"; }

  std::string key;
  std::string output;
  int time = 0;
  int speed_cash = 0;

 protected:
  TKAnimalRateDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
