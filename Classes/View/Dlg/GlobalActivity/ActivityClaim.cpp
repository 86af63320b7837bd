/*
 * Claims one reward of the global event and keeps the player's figures in step with the server's
 * answer. `claim` parses the reward text, credits it to the player at once, flies its icon, and
 * sends "other/ActivityBase" with the action and activity key chosen from the claim kind and the
 * controller's current event kind. A pending `ActivityClaim` keeps the kind, item and count and is
 * the target of both reply callbacks. On success, `onPaid` moves the player's points, coin and exp
 * to the figures in the reply. On failure, `onRefused` takes back exactly the credited amount and
 * clears the matching taken flag in the controller.
 */
#include "View/Dlg/GlobalActivity/ActivityClaim.h"

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"

namespace TillKeep {

using namespace engine2d;

namespace {

constexpr int kCash = 100020;
constexpr int kCoins = 100021;
constexpr int kExp = 100022;
constexpr int kLootContainer = 2500;

// May return null when no player is active, so every caller checks the result.
TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }

CCPoint designCentre() {
  const CCSize size = CCDirector::sharedDirector()->getWinSize();
  return CCPoint(size.width / 2, size.height / 2);
}

// The figures of a claim's reply: "points", "coin", "exp" (below zero: none).
void takeFigures(CCDictionary* data) {
  TKPlayer* player = me();
  if (data == nullptr || player == nullptr) return;
  const struct {
    const char* key;
    int held;
  } figures[] = {{"points", player->points}, {"coin", player->coin}, {"exp", player->exp}};
  for (const auto& f : figures) {
    auto* value = dynamic_cast<CCString*>(data->objectForKey(f.key));
    // A missing or negative figure means "none" and leaves that figure as it is.
    if (value == nullptr || value->intValue() < 0) continue;
    const long long delta = static_cast<long long>(value->intValue()) - f.held;
    if (delta != 0) player->updatePlayerData(f.key, CommUtil::clampToInt(delta));
  }
}

}  // namespace

// Splits the text at its first colon. "coins:50" gives `kCoins` and 50, and "1234:3" gives item
// 1234 and count 3. Past the colon check, both outputs are written even when the result is false.
bool ActivityClaim::parseReward(const std::string& reward, int* item, int* count) {
  const std::string::size_type colon = reward.find(':');
  if (colon == std::string::npos) return false;
  const std::string what = reward.substr(0, colon);
  const std::string amount = reward.substr(colon + 1);
  if (what == "points") {
    *item = kCash;
  } else if (what == "coins") {
    *item = kCoins;
  } else if (what == "exp") {
    *item = kExp;
  } else {
    *item = CommUtil::toInt(what);
  }
  *count = CommUtil::toInt(amount);
  return *item > 0 && *count > 0;
}

// A `sign` of 1 credits the reward and -1 takes it back. Purse figures are changed by name and any
// other item goes to the session's package; a null player or session skips the change.
void ActivityClaim::credit(int item, int count, int sign) {
  TKPlayer* player = me();
  const int delta = sign * count;
  if (item == kCash || item == kCoins || item == kExp) {
    if (player != nullptr) {
      player->updatePlayerData(item == kCash ? "points" : item == kCoins ? "coin" : "exp", delta);
    }
  } else if (TKGameSession* session = TKGameObjectManager::shared()->getSession()) {
    session->updatePackageItemCountById(item, delta);
  }
}

void ActivityClaim::claim(Kind kind, const std::string& reward, const std::string& rank) {
  int item = 0;
  int count = 0;
  const bool paid = parseReward(reward, &item, &count);
  // Item and count are recorded only for a parsed reward, so a refused claim whose reward did not
  // parse undoes nothing.
  auto* pending = new ActivityClaim(kind, paid ? item : 0, paid ? count : 0);
  pending->autorelease();
  if (paid) {
    // The credit comes before the send, so the screen shows the reward at once; `onRefused`
    // reverses it if the server says no.
    credit(item, count, 1);
    const std::string image = std::to_string(item) + ".png";
    UIUtil::playRewardAni(designCentre(), 1, 1.65f, image.c_str(), 0.5f, 1, "storage", count, item,
                          UIUtil::lootFlightEnd(item), kLootContainer);
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  // The event the page shows pays: a train-order event's claims go to it,
  // not to the contribution (the server refuses a claim under another key).
  const bool train = TKGlobalActivityController::shared()->getActivityKind() == "trainOrder";
  command->add("activitykey", train ? "TrainOrderActivity" : "ContributeActivity");
  if (kind == kAllPlayers) {
    command->add("action", "getAllAward");
  } else {
    command->add("action", "getRankAward");
    CCDictionary* params = CCDictionary::create();
    params->setObject(CCString::create(rank), "rank");
    command->add("activityParams", params);
  }
  // Both replies go to the same pending object, which carries what is needed to undo this one
  // claim.
  command->setSuccessCallback(
      CCCallFuncO::create(pending, callfuncO_selector(ActivityClaim::onPaid), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(pending, callfuncO_selector(ActivityClaim::onRefused), nullptr));
  command->doSend();
}

void ActivityClaim::onPaid(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  if (reply == nullptr) return;
  CCDictionary* data = reply->getResultData();
  // Some replies carry their dictionary outside the result data, so the raw data is tried next.
  if (data == nullptr) data = dynamic_cast<CCDictionary*>(reply->getData());
  takeFigures(data);
}

void ActivityClaim::onRefused(CCObject*) {
  // `m_count` is above zero only when the reward parsed and was credited in `claim`.
  if (m_count > 0) credit(m_item, m_count, -1);
  TKGlobalActivityController* state = TKGlobalActivityController::shared();
  if (m_kind == kAllPlayers) {
    state->setAllAwardTaken(false);
  } else {
    state->setRankAwardTaken(0);
  }
}

}  // namespace TillKeep
