#pragma once
// Test double of the guides' manager: counts arrow and animation removals and
// shows the pointing animation a test sets.

#include <string>

#include "Tutorial/TKTAManager.h"

namespace gamekit {
int arrowRemovals();
/// Removals of the pointing animation.
int aniRemovals();
/// The pointing animation the guides show ("" for none).
void setGuideAniName(const std::string& name);
/// The level-up flag the guides report as waiting (tests set it).
void setGuideNeedsLevelUp(bool need);
void resetTAManager();
}  // namespace gamekit
