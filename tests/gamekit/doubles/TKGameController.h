#pragma once
// Test double of the game controller: the shown friend, the wishing-well
// settings and the pet messages are what the test sets; calls are recorded.

#include <string>
#include <utility>
#include <vector>

#include "Controller/TKGameController.h"

namespace gamekit {

/// The friend whose farm is "shown" (not retained); null for the own farm.
void setNeighbor(TillKeep::TKPlayer* neighbor);
/// The wishing-well settings the controller hands out (retained).
void setWishWellDic(engine2d::CCDictionary* dict);
/// (data id, text) of every setPetMessage call.
const std::vector<std::pair<int, std::string>>& petMessages();
/// Own farm, no settings, no recorded calls.
void resetGameController();

/// The showLoading argument of every relogin call.
const std::vector<bool>& reloginCalls();
/// The first-loading flag the controller reports (true after reset).
void setFirstLoading(bool firstLoading);
/// The network flags back at their start values, the relogin record empty.
void resetNetFlags();

/// The formatted texts of every statAction call; cleared by
/// clearStatActions().
const std::vector<std::string>& statActions();
void clearStatActions();
/// The messages of every statLog call; cleared by clearStatLogs().
const std::vector<std::string>& statLogs();
void clearStatLogs();

/// Shows a friend's farm for the lifetime of the object.
class ScopedNeighbor {
 public:
  explicit ScopedNeighbor(TillKeep::TKPlayer* neighbor) { setNeighbor(neighbor); }
  ~ScopedNeighbor() { setNeighbor(nullptr); }
  ScopedNeighbor(const ScopedNeighbor&) = delete;
  ScopedNeighbor& operator=(const ScopedNeighbor&) = delete;
};

}  // namespace gamekit
