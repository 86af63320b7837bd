#pragma once
// Inactive stand-ins for features that are not built yet: the game program
// links them so that it runs before those features exist. Each does nothing
// and says once that its feature is not built; each goes when its real
// class lands.

#include <set>
#include <string>

#include "engine2d.h"

namespace TillKeep {

/// Logs "<feature>: not built yet" the first time it is called for it.
inline void pendingFeature(const char* feature) {
  static std::set<std::string> told;
  if (told.insert(feature).second) engine2d::CCLog("%s: not built yet", feature);
}

}  // namespace TillKeep
