#include "Support/Channel/SNSPlatform.h"

namespace TillKeep {

SNSPlatform* SNSPlatform::shared() {
  static SNSPlatform* s_platform = new SNSPlatform();
  return s_platform;
}

bool SNSPlatform::isGoogleOrIosChannal() { return true; }

}  // namespace TillKeep
