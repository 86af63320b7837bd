// Developer panel actions of the farm's visitors and the order truck: bring
// the visitors, the order visitor or the truck (tapping the order visitor
// opens her buy request), deliver the first truck order and send the truck
// (the truck's tap collects its reward), bring the postman with a gift,
// bring the banker.

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Dev/TKDevPanel.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Util/OrderUtil.h"
#include "engine2d.h"

using namespace engine2d;

namespace TillKeep {

namespace {

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

TKUserOrder* firstTruckOrder() {
  TKGameSession* s = session();
  if (s == nullptr || s->orderList == nullptr) return nullptr;
  for (unsigned int i = 0; i < s->orderList->count(); ++i) {
    auto* order = dynamic_cast<TKUserOrder*>(s->orderList->objectAtIndex(i));
    if (order != nullptr && order->coolTime <= 0) return order;
  }
  return nullptr;
}

}  // namespace

void addDevPanelVisitorsEntries() {
  TKDevPanel::addEntry("Visitors", "Bring the farm's visitors", [] {
    // What the farm's placing does once it has put the objects down.
    TKNpcManager::shared()->start();
  });
  TKDevPanel::addEntry("Visitors", "Bring the order visitor now", [] {
    TKUserOrder* order = nullptr;
    TKGameSession* s = session();
    if (s != nullptr && s->npcOrderList != nullptr && s->npcOrderList->count() > 0) {
      order = dynamic_cast<TKUserOrder*>(s->npcOrderList->objectAtIndex(0));
    }
    if (order == nullptr) {
      CCLog("dev panel: the session has no visitor order");
      return;
    }
    TKNpcManager::shared()->addNpc(true, false);
  });
  TKDevPanel::addEntry("Visitors", "Bring the truck", [] { TKNpcManager::shared()->addTruck(); });
  TKDevPanel::addEntry("Visitors", "Deliver a truck order and send the truck", [] {
    TKNpcManager* npcs = TKNpcManager::shared();
    TKUserOrder* order = firstTruckOrder();
    if (!npcs->hasTruck() || npcs->getcanGetReward() || order == nullptr) {
      CCLog("dev panel: the truck is away, full, or there is no truck order");
      return;
    }
    // What the order dialog's deliver button does.
    OrderUtil::selectTab = order;
    OrderUtil::doCompleteAction(nullptr, 0);
    npcs->truckLeave();
  });
  TKDevPanel::addEntry("Visitors", "Bring the postman with a gift",
                       [] { TKNpcManager::shared()->addPostman(2); });
  TKDevPanel::addEntry("Visitors", "Bring the banker", [] { TKNpcManager::shared()->addBanker(); });
}

}  // namespace TillKeep
