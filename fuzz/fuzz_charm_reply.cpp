// The charm ranking's readers of the game server's answers: the four list
// replies ("rankList", "albumPlayers"), the own records ("user" with
// "award" and "weekEnd", "myRankInfo" with "last" and "week") and the
// load-game's reward tiers ("awardConfig"). Any reply text, turned into
// dictionaries by the reply converter, is handed to them as a command's
// result: a list holds only dictionaries, every tier has a key, and the
// reward text of any rank is read without harm.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Controller/TKCharmRankController.h"
#include "FuzzScene.h"
#include "Util/Net/TKNetResult.h"
#include "engine2d.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using TillKeep::TKCharmRankController;

namespace {

void onlyDictionaries(CCArray* list) {
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    if (dynamic_cast<CCDictionary*>(list->objectAtIndex(i)) == nullptr) __builtin_trap();
  }
}

void read(CCDictionary* data) {
  TKCharmRankController* c = TKCharmRankController::shared();
  // As the sender hands a command's result over: {"data": <the reply's data>}.
  CCDictionary* result = CCDictionary::create();
  result->setObject(data, "data");
  TillKeep::TKNetResult* reply = TillKeep::TKNetResult::create(0, result);
  c->onGetFriendRankData(reply);
  c->onGetWeekRankData(reply);
  c->onGetLastRankData(reply);
  c->onGetUserRankData(reply);
  onlyDictionaries(c->getFriendRankList());
  onlyDictionaries(c->getNearbyRankList());
  onlyDictionaries(c->getLastWeekRankList());
  (void)c->getMyWeekScore();
  c->initRewardConfigData(data);
  if (c->getAwardRankKeys()->count() != c->getAwardRewards()->count()) __builtin_trap();
  for (int rank : {-1, 0, 1, 2, 6, 11, 51, 100, 101}) (void)c->getCharmRankByRank(rank);
  (void)c->getLeftDays(c->getWeekEnd());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  int answer = fuzzkit::readReply(data, size, read);
  TKCharmRankController::shared()->reset();
  return answer;
}
