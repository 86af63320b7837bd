#include "Controller/TKGameController.h"
#include "Support/SysUtilies.h"
#include "Support/TKPhotoPicker.h"

// The parts of SysUtilies that reach into the running game (its controller,
// the photo picker and so the player's farm), apart from the rest: the
// device values (TKDevice reads the install's id through SysUtilies) need
// none of it.
void SysUtilies::pushErrorLog(const char* name, const char* reason, const char* backtrace) {
  TillKeep::TKGameController::shared()->statAction("NATIVE_CRASHED name=%s reason=%s backtrace=%s",
                                                   name ? name : "", reason ? reason : "",
                                                   backtrace ? backtrace : "");
}

void SysUtilies::onUploadPhoto(int unused, int source, int slot) {
  CC_UNUSED_PARAM(unused);
  TillKeep::TKPhotoPicker::pick(source, slot);
}
