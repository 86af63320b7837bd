// Inactive stand-in of the channel platform until the channel layer lands:
// no channel is active.
#include "Support/Channel/SNSPlatform.h"

#include "engine2d.h"

namespace TillKeep {

SNSPlatform* SNSPlatform::shared() {
  static SNSPlatform* s_platform = new SNSPlatform();
  return s_platform;
}

bool SNSPlatform::isGoogleOrIosChannal() {
  static bool s_said = false;
  if (!s_said) {
    s_said = true;
    engine2d::CCLog("SNSPlatform: not built yet; no channel");
  }
  return false;
}

}  // namespace TillKeep
