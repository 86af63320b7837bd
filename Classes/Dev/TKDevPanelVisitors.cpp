// Developer panel actions of the farm's visitors and the order truck, for
// playing them by hand until the order dialogs exist: bring the visitors,
// the order visitor or the truck, serve or send away the order visitor,
// deliver the first truck order and send the truck, collect its reward,
// bring the postman with a gift, bring the banker.

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Dev/TKDevPanel.h"
#include "Model/DAO/TKUserOrder.h"
#include "Model/TKGameSession.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Iso/TKIsoPlayerNpc.h"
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

// Delivers a truck order the way the truck-order dialog will: the server
// takes the items, then the reward rides on the truck as it drives off.
class TruckDelivery : public CCObject {
 public:
  static void send(TKUserOrder* order) {
    auto* delivery = new TruckDelivery();  // lives until the answer
    delivery->output = order->orderOutput;
    delivery->dataId = order->dataId;
    TKNetCommand* command = TKNetCommand::create();
    command->setCommand("order/OrderFinish");
    command->add("ordertype", 1);
    command->add("itemindex", order->dataId);
    command->add("use_cash", 1);
    command->setSuccessCallback(
        CCCallFuncO::create(delivery, callfuncO_selector(TruckDelivery::done), nullptr));
    command->setFailCallback(
        CCCallFuncO::create(delivery, callfuncO_selector(TruckDelivery::refused), nullptr));
    command->doSend();
    delivery->release();  // the callbacks hold it
  }
  void done(CCObject* result) {
    TKNpcManager* npcs = TKNpcManager::shared();
    TKUserOrder* reward = npcs->gettruckRewardData();
    if (reward == nullptr) return;
    reward->dataId = 99;
    reward->orderOutput = output;
    // The delivered order makes way for the server's next one.
    TKGameSession* s = session();
    auto* r = dynamic_cast<TKNetResult*>(result);
    CCDictionary* data = r != nullptr ? r->getResultData() : nullptr;
    if (s != nullptr && s->orderList != nullptr) {
      for (unsigned int i = 0; i < s->orderList->count(); ++i) {
        auto* order = dynamic_cast<TKUserOrder*>(s->orderList->objectAtIndex(i));
        if (order == nullptr || order->dataId != dataId) continue;
        if (data != nullptr) {
          TKUserOrder* next = TKUserOrder::create();
          next->setData(data);
          s->orderList->replaceObjectAtIndex(i, next);
        } else {
          s->orderList->removeObjectAtIndex(i);
        }
        break;
      }
    }
    npcs->truckLeave();
  }
  void refused(CCObject*) { CCLog("dev panel: the server refused the truck delivery"); }

 private:
  std::string output;
  int dataId = 0;
};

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
  TKDevPanel::addEntry("Visitors", "Serve the order visitor", [] {
    TKIsoPlayerNpc* npc = TKNpcManager::shared()->getOrderNpc();
    if (npc == nullptr || npc->getParent() == nullptr || npc->getIsMoving()) {
      CCLog("dev panel: no order visitor is waiting");
      return;
    }
    npc->completeOrderAction(1);  // what the package lacks is paid in cash
  });
  TKDevPanel::addEntry("Visitors", "Send the order visitor away", [] {
    TKIsoPlayerNpc* npc = TKNpcManager::shared()->getOrderNpc();
    if (npc == nullptr || npc->getParent() == nullptr || npc->getIsMoving()) return;
    npc->deleteOrderAction();
  });
  TKDevPanel::addEntry("Visitors", "Deliver a truck order and send the truck", [] {
    TKNpcManager* npcs = TKNpcManager::shared();
    TKUserOrder* order = firstTruckOrder();
    if (!npcs->hasTruck() || npcs->getcanGetReward() || order == nullptr) {
      CCLog("dev panel: the truck is away, full, or there is no truck order");
      return;
    }
    TruckDelivery::send(order);
  });
  TKDevPanel::addEntry("Visitors", "Collect the truck's reward", [] {
    TKNpcManager* npcs = TKNpcManager::shared();
    if (!npcs->getcanGetReward() || npcs->getisLeaving()) return;
    npcs->setcanGetReward(false);
    npcs->truckRewardBack();
  });
  TKDevPanel::addEntry("Visitors", "Bring the postman with a gift",
                       [] { TKNpcManager::shared()->addPostman(2); });
  TKDevPanel::addEntry("Visitors", "Bring the banker", [] { TKNpcManager::shared()->addBanker(); });
}

}  // namespace TillKeep
