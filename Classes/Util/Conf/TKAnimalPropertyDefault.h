#pragma once
// A row of the group "AnimalProperty": how an animal walks on the map.

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKAnimalPropertyDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "AnimalProperty";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKAnimalPropertyDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKAnimalPropertyDefault"; }

  std::string name;
  int walkSpeed = -1;
  int runSpeed = -1;
  std::string moveRate;
  int moveDis_single = -1;
  std::string moveDis_max;

 protected:
  TKAnimalPropertyDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
