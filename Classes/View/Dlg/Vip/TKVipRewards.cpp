/*
 * Static helpers shared by the VIP dialogs. credit routes a reward by its numeric id either to a
 * player field or to the session's package counts. lowerCount rewrites a pipe-separated id and
 * count text with one count lowered. readCost and readOpening check the server's cost and reward
 * strings before anything is credited, and leave their outputs untouched on bad input.
 */
#include "View/Dlg/Vip/TKVipRewards.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"

namespace TillKeep {

// An empty item or a zero count is ignored, but negative counts pass through unchanged. Each
// player branch needs an active player, and the package branch needs a session; without them the
// reward is dropped silently.
void TKVipRewards::credit(const std::string& item, int count) {
  if (item.empty() || count == 0) return;
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  const int id = CommUtil::toInt(item);
  if (id == 100020) {
    if (me != nullptr) me->updatePlayerData("points", count);
  } else if (id == 100021) {
    if (me != nullptr) me->updatePlayerData("coin", count);
  } else if (id == 100022) {
    if (me != nullptr) me->updatePlayerData("exp", count);
  } else if (session != nullptr) {
    session->updatePackageItemCountById(id, count);
  }
}

// Odd positions hold counts, each belonging to the id just before it. Example: "5|3|7|1" with id 7
// gives "5|3|7|0", and a count already at 0 stays 0. Every pair with that id is lowered, and the
// rest is rejoined with "|" as it was.
std::string TKVipRewards::lowerCount(const std::string& text, int id) {
  std::vector<std::string> parts;
  CommUtil::splitStr(text, "|", parts);
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    if (i % 2 == 1 && CommUtil::toInt(parts[i - 1]) == id) {
      const int count = CommUtil::toInt(part);
      part = std::to_string(count > 0 ? count - 1 : 0);
    }
    if (i > 0) out += "|";
    out += part;
  }
  return out;
}

namespace {

// Allows digits only, at most nine, so atoi cannot overflow an int. A sign, a space or an empty
// text is refused.
bool wholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A null dictionary, a missing key or a value that is not a CCString all read as an empty string,
// which wholeNumber then refuses.
std::string textAt(engine2d::CCDictionary* data, const char* key) {
  auto* value = data != nullptr ? dynamic_cast<engine2d::CCString*>(data->objectForKey(key))
                                : nullptr;
  return value != nullptr ? value->getCString() : "";
}

}  // namespace

bool TKVipRewards::readCost(engine2d::CCDictionary* data, int& cost) {
  const std::string text = textAt(data, "cost");
  if (!wholeNumber(text)) return false;
  cost = std::atoi(text.c_str());
  return true;
}

bool TKVipRewards::readOpening(engine2d::CCDictionary* data, std::string& item, int& count,
                               int& cost) {
  // cost is filled when valid, but its success does not affect the result. Only the reward decides
  // the return value.
  readCost(data, cost);
  const std::string text = textAt(data, "reward");
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  const std::string id = text.substr(0, colon);
  const std::string number = text.substr(colon + 1);
  // Example: "1005:3" gives item "1005" and count 3. "1005:0", "1005:-1" or text with no colon is
  // refused, and item and count keep their old values.
  if (!wholeNumber(id) || !wholeNumber(number) || std::atoi(number.c_str()) < 1) return false;
  item = id;
  count = std::atoi(number.c_str());
  return true;
}

}  // namespace TillKeep
