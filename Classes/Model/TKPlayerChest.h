#pragma once
// The treasure chest the chest manager places on the farm (item 110001).

#include "Model/TKEntity.h"

namespace TillKeep {

class TKPlayerChest : public TKEntity {
 public:
  CREATE_FUNC(TKPlayerChest);
  bool init() override { return true; }

 protected:
  TKPlayerChest() = default;
};

}  // namespace TillKeep
