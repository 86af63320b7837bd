// Inactive stand-in of the game controller until it lands: lets the program
// link the shared UI services that call it. Does nothing; says so once.
#include "Controller/TKGameController.h"

namespace TillKeep {

namespace {
void notBuiltYet() {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("TKGameController: not built yet; statistics are not sent");
  }
}
}  // namespace

TKGameController* TKGameController::shared() {
  static TKGameController* s_controller = new TKGameController();
  return s_controller;
}

TKPlayer* TKGameController::getNeighbor() { return nullptr; }

void TKGameController::statLog(const char*) { notBuiltYet(); }

void TKGameController::statAction(const char*, ...) { notBuiltYet(); }

}  // namespace TillKeep
