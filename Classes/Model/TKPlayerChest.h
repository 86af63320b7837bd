#pragma once
// The treasure chest the chest manager places on the farm (item 110001).

#include "Model/TKEntity.h"
#include "Util/Conf/TKBuildingDefault.h"

namespace TillKeep {

class TKPlayerChest : public TKEntity {
 public:
  CREATE_FUNC(TKPlayerChest);
  bool init() override { return true; }
  ~TKPlayerChest() override { CC_SAFE_RELEASE(ownRow); }

  /// The chest's own configuration row (read as a building row), kept with
  /// the model; it becomes the model's building row.
  void setChestRow(TKBuildingDefault* row) {
    CC_SAFE_RETAIN(row);
    CC_SAFE_RELEASE(ownRow);
    ownRow = row;
    buildingRow = row;
  }

 protected:
  TKPlayerChest() = default;

 private:
  TKBuildingDefault* ownRow = nullptr;
};

}  // namespace TillKeep
