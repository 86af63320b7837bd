#include "gamekit/doubles/SNSPlatform.h"

namespace {
bool g_googleOrIos = true;
int g_queries = 0;
}  // namespace

namespace gamekit {
void setGoogleOrIosChannel(bool answer) { g_googleOrIos = answer; }
int googleOrIosChannelQueries() { return g_queries; }
}  // namespace gamekit

namespace TillKeep {

SNSPlatform* SNSPlatform::shared() {
  static SNSPlatform* s_instance = new SNSPlatform();
  return s_instance;
}

bool SNSPlatform::isGoogleOrIosChannal() {
  ++g_queries;
  return g_googleOrIos;
}

}  // namespace TillKeep
