#include "View/Dlg/Vip/TKVipRewards.h"

#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"

namespace TillKeep {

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

}  // namespace TillKeep
