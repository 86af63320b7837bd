#pragma once
// Helpers over the feature guides' real action registry: a fresh registry
// per case, the values other classes read from it, and a real guide arrow to
// watch being taken away.

#include <string>

#include "engine2d.h"

namespace TillKeep {
class TKTAShowArrow;
}

namespace gamekit {
/// Ends the feature guides' registry: the next use makes a fresh one.
void resetTAManager();
/// The tap animation the guides name as shown ("" for none).
void setGuideAniName(const std::string& name);
/// The level-up the guides owe until their speech bubble closes.
void setGuideNeedsLevelUp(bool need);
/// Shows the registry's guide arrow over the train in `container` (made the
/// stage's animation container 1400); null when it could not be shown.
TillKeep::TKTAShowArrow* showGuideArrow(engine2d::CCNode* container);
}  // namespace gamekit
