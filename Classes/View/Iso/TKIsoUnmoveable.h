#pragma once
// The view of a fixed service building.

#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

class TKIsoUnmoveable : public TKIsoEntity {};

}  // namespace TillKeep
