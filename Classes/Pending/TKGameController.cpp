// Inactive stand-in of the game controller (the game flow builds it).
#include "Controller/TKGameController.h"

#include "Pending/PendingLog.h"

namespace TillKeep {

namespace {
// Set to true by notBuilt after the first log, so say() writes to the log only once.
bool s_said = false;
// Starts true: the game counts as in the foreground until setIsInForeGround says otherwise.
bool s_inForeground = true;
// Stays true until setFirstReply(false); the getter returns whatever was last set.
bool s_firstReply = true;
void say() { pending::notBuilt(&s_said, "TKGameController"); }
}  // namespace

// Makes the controller once and returns it from every call; say() logs only on the first call.
TKGameController* TKGameController::shared() {
  static TKGameController* s_controller = new TKGameController();
  say();
  return s_controller;
}

// No neighbour, no visit to a friend's home, no wish well and no iso stage, so callers must handle
// null and false.
TKPlayer* TKGameController::getNeighbor() { return nullptr; }
bool TKGameController::isVisitFriendHome() { return false; }
engine2d::CCDictionary* TKGameController::getWishWellDic() { return nullptr; }
TKGameIsoStageLayer* TKGameController::getIsoStage() { return nullptr; }
void TKGameController::setPetMessage(int, engine2d::CCString*) {}
void TKGameController::relogin(bool) {}
// Always reports that this is not the first loading.
bool TKGameController::getIsFirstLoading() { return false; }
bool TKGameController::getIsInForeGround() { return s_inForeground; }
void TKGameController::setIsInForeGround(bool inForeground) { s_inForeground = inForeground; }
bool TKGameController::isFirstReply() { return s_firstReply; }
void TKGameController::setFirstReply(bool first) { s_firstReply = first; }
// The variadic arguments are ignored and nothing is recorded.
void TKGameController::statAction(const char*, ...) {}

}  // namespace TillKeep
