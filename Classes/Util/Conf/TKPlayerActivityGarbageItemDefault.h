#pragma once
// A row of the group "PlayerActivityGarbageItem": event debris placed on
// every farm, with its help columns.

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKPlayerActivityGarbageItemDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "PlayerActivityGarbageItem";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKPlayerActivityGarbageItemDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKPlayerActivityGarbageItemDefault"; }

  int dataid = 0;
  int itemid = 0;
  int iso_x = 0;
  int iso_y = 0;
  std::string sub_type;
  int is_lock = 0;
  int helped_state = 0;
  int helped_gameuid = 0;

 protected:
  TKPlayerActivityGarbageItemDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
