#pragma once
// A row of the group "PlayerGarbageItem": debris placed on every new farm.

#include <string>
#include <vector>

#include "Util/Conf/TKDBBaseDefault.h"

namespace TillKeep {

class TKPlayerGarbageItemDefault : public TKDBBaseDefault {
 public:
  /// The group whose rows become this class.
  static constexpr const char* kGroupName = "PlayerGarbageItem";

  /// The row of the document for `idText`, loaded; autoreleased.
  static TKPlayerGarbageItemDefault* create(const std::string& idText);

  void visitColumns(TKColumnVisitor& visitor) override;
  const char* rowClassName() const override { return "TKPlayerGarbageItemDefault"; }

  int dataid = 0;
  int itemid = 0;
  int iso_x = 0;
  int iso_y = 0;
  std::string sub_type;
  int is_lock = 0;

 protected:
  TKPlayerGarbageItemDefault() = default;
  friend class TKDBBaseDefault;
};

}  // namespace TillKeep
