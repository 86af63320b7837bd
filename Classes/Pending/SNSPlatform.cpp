// Stand-in until the real class lands.

#include "Support/Channel/SNSPlatform.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// Creates one instance on the first call and returns it from then on.
SNSPlatform* SNSPlatform::shared() {
  static SNSPlatform* s_instance = new SNSPlatform();
  return s_instance;
}
// Answers true for every caller, so code that branches on the Google or iOS channel always takes
// that path.
bool SNSPlatform::isGoogleOrIosChannal() {
  pendingFeature("channel layer");
  return true;
}
std::string SNSPlatform::getPayIcon() {
  pendingFeature("channel layer");
  // The pay icon name is always "dollar".
  return "dollar";
}
// These log under the same name, "channel layer".
void SNSPlatform::uploadScore(int) { pendingFeature("channel layer"); }
void SNSPlatform::getChannalGameFriend() { pendingFeature("channel layer"); }

}  // namespace TillKeep
