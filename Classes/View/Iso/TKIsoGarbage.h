#pragma once
// The view of a garbage (trees and stones) and broken workshops on the farm stage.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoGarbage : public TKIsoEntity {
 public:
  static TKIsoGarbage* create();
};

}  // namespace TillKeep
