#pragma once
// A fixed service building: its place comes from its row ("iso_pos").

#include "Model/TKEntity.h"

namespace TillKeep {

class TKUnmoveable : public TKEntity {
 public:
  CREATE_FUNC(TKUnmoveable);
  ~TKUnmoveable() override;
  bool init() override { return true; }
  /// Places the building from its row; nothing for a null row.
  void setData(TKBuildingDefault* row);
  using TKEntity::setData;

 protected:
  TKUnmoveable() = default;
};

}  // namespace TillKeep
