#pragma once
// Test doubles of the feature managers, dialogs and helpers the game
// controller hands work to before their features exist: every call is
// recorded, in order, in one log ("loadScreen::shared", "Gui::doOnGameTick", ...), so tests can check both
// what was handed over and the order of the steps. The world members of the
// controller (placing and clearing the farm, the friend list) record into
// the same log.

#include <string>

#include "gamekit/CallLog.h"

namespace engine2d {
class CCNode;
class CCDictionary;
}

namespace gamekit {

/// Every recorded call since the last reset.
CallLog& featureCalls();
/// Empties the log, the newspaper's values, the viewport flags, the guard
/// dog's records and the friend-picker limit (200).
void resetFeatureManagers();
/// The newspaper list the double keeps from setNextNewsPaperList (reset:
/// none).
extern engine2d::CCDictionary* g_nextPaper;
/// The viewport flags the last setMovable / setTouchable set (true at reset).

}  // namespace gamekit
