/*
 * Double for the football event: bExistWorldCupII reports the flag that setWorldCupRunning last
 * stored, false until a test sets it.
 */
#include "gamekit/doubles/TKWorldCupController.h"

namespace {
bool g_running = false;
}

namespace gamekit {
void setWorldCupRunning(bool running) { g_running = running; }
}  // namespace gamekit

namespace TillKeep {
TKWorldCupController* TKWorldCupController::shared() {
  static TKWorldCupController* s_instance = new TKWorldCupController();
  return s_instance;
}
bool TKWorldCupController::bExistWorldCupII() { return g_running; }
}  // namespace TillKeep
