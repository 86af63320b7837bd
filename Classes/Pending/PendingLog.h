#pragma once
// Inactive stand-ins of classes the game calls before they are built: each
// does nothing and says once that its feature is not built. Each goes when
// its real class lands.

#include "engine2d.h"

namespace TillKeep {
namespace pending {

/// Logs "<what>: not built yet" the first time `said` is false.
inline void notBuilt(bool* said, const char* what) {
  if (*said) return;
  *said = true;
  engine2d::CCLog("%s: not built yet", what);
}

}  // namespace pending
}  // namespace TillKeep
