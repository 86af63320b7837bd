#pragma once
// A fixed service building: its place comes from its row ("iso_pos").

#include "Model/TKEntity.h"

namespace TillKeep {

class TKUnmoveable : public TKEntity {
 public:
  CREATE_FUNC(TKUnmoveable);
  ~TKUnmoveable() override;
  bool init() override { return true; }
  /// Places the building from its row and keeps the row; nothing for a
  /// null row.
  void setData(TKBuildingDefault* row);
  using TKEntity::setData;

 protected:
  TKUnmoveable() = default;

 private:
  // The row setData(row) retained. buildingRow itself is not owned: managers
  // may assign it directly.
  TKBuildingDefault* ownedRow_ = nullptr;
};

}  // namespace TillKeep
