#pragma once
// Debris that blocks the land (trees, stones); its kind is its garbage row.

#include "Model/TKEntity.h"

namespace TillKeep {

class TKPlayerGarbageItemDefault;

class TKGarbages : public TKEntity {
 public:
  CREATE_FUNC(TKGarbages);
  bool init() override { return true; }
  /// Fills the debris from its placement row.
  void setData(TKPlayerGarbageItemDefault* placement);
  using TKEntity::setData;
  /// The item id of the tool that clears it; 0 when unknown.
  int getInputId();

  std::string subType;
  int isLock = 0;

 protected:
  TKGarbages() = default;
};

}  // namespace TillKeep
