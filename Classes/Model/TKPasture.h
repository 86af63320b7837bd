#pragma once
// A pasture; its animals are the entries of feedInfo.

#include "Model/TKEntity.h"

namespace TillKeep {

class TKPasture : public TKEntity {
 public:
  CREATE_FUNC(TKPasture);
  bool init() override { return true; }

 protected:
  TKPasture() = default;
};

}  // namespace TillKeep
