/*
 * Decides whether the player can pay for an object dropped from the shop, checking in turn a
 * stored copy, a material price against the package, and coin and cash prices.
 */
#include "View/Dlg/Shop/ShopUtil.h"

#include <cstdlib>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

bool ShopUtil::checkCanBuy(TKIsoEntity* entity) {
  TKEntity* model = entity != nullptr ? entity->getModel() : nullptr;
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // Any missing model, player or session refuses the purchase.
  if (model == nullptr || player == nullptr || session == nullptr) return false;
  TKBuildingDefault* row = model->buildingRow;
  const int itemId = row != nullptr ? TKModelRows::idOf(row) : model->itemId;
  const std::string type = row != nullptr ? row->type : std::string();
  if ((type == "decoration" || type == "farmland") && player->getDecorationInOwnCount(itemId) >= 1) {
    return true;
  }
  const std::string materials = row != nullptr ? row->ticket_cost : std::string();
  // ticket_cost reads as "id:count,id:count": "5:2,7:1" needs at least 2 of item 5 and 1 of item 7
  // in the package.
  if (!materials.empty()) {
    std::size_t start = 0;
    while (start <= materials.size()) {
      std::size_t end = materials.find(',', start);
      if (end == std::string::npos) end = materials.size();
      const std::string part = materials.substr(start, end - start);
      const std::size_t colon = part.find(':');
      if (colon != std::string::npos) {
        const int id = std::atoi(part.substr(0, colon).c_str());
        const int need = std::atoi(part.substr(colon + 1).c_str());
        if (id > 0 && session->getItemCountInPackageById(id) < need) return false;
      }
      // A trailing comma gives an empty part without a colon, which is skipped; start then passes
      // the size and ends the loop.
      start = end + 1;
    }
    return true;
  }
  int cash = row != nullptr ? row->cash_cost : 0;
  const int sale = session->isSaleItem(itemId);
  // A positive sale price replaces the cash price.
  if (sale > 0) cash = sale;
  const int coins = player->getBuyableItemCoinPrice(itemId);
  // Zero or negative prices count as free.
  return player->points >= (cash > 0 ? cash : 0) && player->coin >= (coins > 0 ? coins : 0);
}

}  // namespace TillKeep
