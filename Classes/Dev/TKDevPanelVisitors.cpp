// Developer panel actions of the farm's visitors and the order truck: bring
// the visitors, the order visitor or the truck (tapping the order visitor
// opens her buy request, tapping the truck or the order board the truck
// orders), bring the postman with a gift, bring the banker.

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Dev/TKDevPanel.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "engine2d.h"

using namespace engine2d;

namespace TillKeep {

namespace {

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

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
  TKDevPanel::addEntry("Visitors", "Bring the postman with a gift",
                       [] { TKNpcManager::shared()->addPostman(2); });
  TKDevPanel::addEntry("Visitors", "Bring the banker", [] { TKNpcManager::shared()->addBanker(); });
}

}  // namespace TillKeep
