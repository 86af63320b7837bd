#include "Controller/TKGameController.h"
#include "Support/SysUtilies.h"

// Apart from the rest of SysUtilies: the device values (TKDevice reads the
// install's id through SysUtilies) need nothing of the game controller.
void SysUtilies::pushErrorLog(const char* name, const char* reason, const char* backtrace) {
  TillKeep::TKGameController::shared()->statAction("NATIVE_CRASHED name=%s reason=%s backtrace=%s",
                                                   name ? name : "", reason ? reason : "",
                                                   backtrace ? backtrace : "");
}
