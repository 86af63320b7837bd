#pragma once
// A decoration placed on the farm.

#include "Model/TKEntity.h"

namespace TillKeep {

class TKDecoration : public TKEntity {
 public:
  CREATE_FUNC(TKDecoration);
  bool init() override { return true; }

 protected:
  TKDecoration() = default;
};

}  // namespace TillKeep
