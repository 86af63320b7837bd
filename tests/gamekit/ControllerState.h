#pragma once
// Puts the game controller (the real one) back to the state of a fresh
// start between tests, and shows a friend's farm for a scope.

#include <string>
#include <vector>

#include "Controller/TKGameController.h"

namespace gamekit {

/// Own farm, no wishing-well settings, no pet messages, no thief message,
/// first loading, in the foreground, no background stamp, server time
/// pending, the stage and viewport doubles as stage and viewport; also empties the feature log.
/// Queues are left alone: their users remove their own entries.
void resetGameController();

/// How many relogins started since the feature log was emptied (each one
/// clears the shown world first).
int reloginCount();
/// One entry per relogin started since the feature log was emptied: whether
/// it showed the loading popup.
std::vector<bool> reloginCalls();

/// The messages of every statLog call since clearStatLogs() (the first call
/// starts listening).
const std::vector<std::string>& statLogs();
void clearStatLogs();

/// Shows a friend's farm for the lifetime of the object.
class ScopedNeighbor {
 public:
  explicit ScopedNeighbor(TillKeep::TKPlayer* neighbor) {
    TillKeep::TKGameController::shared()->setNeighbor(neighbor);
  }
  ~ScopedNeighbor() { TillKeep::TKGameController::shared()->setNeighbor(nullptr); }
  ScopedNeighbor(const ScopedNeighbor&) = delete;
  ScopedNeighbor& operator=(const ScopedNeighbor&) = delete;
};

}  // namespace gamekit
