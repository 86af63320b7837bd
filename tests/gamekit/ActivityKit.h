#pragma once
// Test settings of the server-wide activities and the football event: they
// set the real controllers' state as a login or the event would.

#include <string>

namespace gamekit {
/// The global activity state back to its values after construction.
void resetTKGlobalActivityController();
/// The running activity kind and the truck-order double reward.
void setGlobalActivity(const std::string& kind, bool orderCarDouble);
/// Both football periods run for another hour, or are over.
void setWorldCupRunning(bool running);
}  // namespace gamekit
