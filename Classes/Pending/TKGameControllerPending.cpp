// Inactive stand-in of the game controller until it lands: lets the program
// link the shared UI services that call it. Does nothing; says so once.
#include "Controller/TKGameController.h"

namespace TillKeep {

namespace {
void notBuiltYet() {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("TKGameController: not built yet; no statistics, no new login");
  }
}
}  // namespace

TKGameController* TKGameController::shared() {
  static TKGameController* s_controller = new TKGameController();
  return s_controller;
}

TKPlayer* TKGameController::getNeighbor() { return nullptr; }

TKGameIsoStageLayer* TKGameController::getIsoStage() { return nullptr; }

// The own farm is shown; the network's flags as at start; no new login.
namespace {
bool s_firstReply = true;
bool s_inForeground = true;
}  // namespace

bool TKGameController::isVisitFriendHome() { return false; }
bool TKGameController::getIsFirstLoading() { return true; }
bool TKGameController::getIsInForeGround() { return s_inForeground; }
void TKGameController::setIsInForeGround(bool inForeground) { s_inForeground = inForeground; }
bool TKGameController::isFirstReply() { return s_firstReply; }
void TKGameController::setFirstReply(bool first) { s_firstReply = first; }
void TKGameController::relogin(bool) { notBuiltYet(); }

void TKGameController::statLog(const char*) { notBuiltYet(); }

void TKGameController::statAction(const char*, ...) { notBuiltYet(); }

}  // namespace TillKeep
