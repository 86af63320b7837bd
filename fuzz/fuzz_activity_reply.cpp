// The server-wide activities' readers of the game server's answers: the
// train-order, contribution and animal-mate event data, the ranking reply
// and the invitation data. Any reply text, turned into dictionaries by the
// reply converter, is handed to each of them as a command's result: the
// parallel arrays stay of one length, the ranking rows hold only
// dictionaries, and the questions the pages ask are answered without harm;
// the reward texts the event board's claims read give an item and a count.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Controller/TKGlobalActivityController.h"
#include "FuzzScene.h"
#include "View/Dlg/GlobalActivity/ActivityClaim.h"
#include "Util/Net/TKNetResult.h"
#include "engine2d.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using TillKeep::TKGlobalActivityController;

namespace {

void onlyDictionaries(CCArray* list) {
  for (unsigned int i = 0; i < list->count(); ++i) {
    if (dynamic_cast<CCDictionary*>(list->objectAtIndex(i)) == nullptr) __builtin_trap();
  }
}

void sameLength(CCArray* a, CCArray* b) {
  if (a->count() != b->count()) __builtin_trap();
}

void read(CCDictionary* data) {
  TKGlobalActivityController* c = TKGlobalActivityController::shared();
  CCDictionary* result = CCDictionary::create();
  result->setObject(data, "data");
  TillKeep::TKNetResult* reply = TillKeep::TKNetResult::create(0, result);
  c->onGetTrainOrderActivityData(reply);
  c->onGetContributeActivityData(reply);
  c->onGetMateDate(reply);
  c->onGetTrainOrderRankList(reply);
  c->onGetFbInviteActivityData(reply);
  sameLength(c->getTierThresholds(), c->getTierRewards());
  sameLength(c->getRankBrackets(), c->getRankRewards());
  sameLength(c->getMateRankBounds(), c->getMateRankRewards());
  onlyDictionaries(c->getRankRows());
  onlyDictionaries(c->getMateRankRows());
  for (int rank : {-1, 0, 1, 3, 11, 51, 1000}) (void)c->getMateRewardByRank(rank);
  (void)c->canGetGlobalReward();
  (void)c->canGetRankReward();
  (void)c->getLeftTime(c->getEndTime());
  (void)c->getLeftTime(c->getMateEndTime());
  // The event board's claims read the reward texts: a reward they take is
  // an item and a count above zero.
  for (const std::string& reward : {c->getAllAward(), c->getMyRankReward()}) {
    int item = 0;
    int count = 0;
    if (TillKeep::ActivityClaim::parseReward(reward, &item, &count) && (item <= 0 || count <= 0)) {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  int answer = fuzzkit::readReply(data, size, read);
  TKGlobalActivityController::shared()->reset();
  return answer;
}
