/*
 * Answers the channel question from a file flag the test sets and counts each question; the other
 * members return a fixed icon name or write to the feature log.
 */
#include "gamekit/doubles/SNSPlatform.h"

#include "gamekit/doubles/FeatureManagers.h"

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
  // The count rises on every query and nothing here resets it.
  ++g_queries;
  return g_googleOrIos;
}

std::string SNSPlatform::getPayIcon() { return "dollar"; }
void SNSPlatform::uploadScore(int level) {
  gamekit::featureCalls().add("SNSPlatform::uploadScore(" + std::to_string(level) + ")");
}
void SNSPlatform::getChannalGameFriend() {
  gamekit::featureCalls().add("SNSPlatform::getChannalGameFriend");
}

}  // namespace TillKeep
