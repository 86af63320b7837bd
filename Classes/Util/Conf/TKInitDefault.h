#pragma once
// A row of the group "Init": an item placed at an isometric position.

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKInitDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "Init";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKInitDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKInitDefault"; }

  int item_id = -1;
  int iso_x = -1;
  int iso_y = -1;
  std::string type;

 protected:
  TKInitDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
