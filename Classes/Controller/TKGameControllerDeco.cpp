// The game controller's part of the expansion arches: opening an arch once
// the player agreed. It pays on the screen at once and undoes it when the
// server refuses.

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/BuyExpandArch/TKBuyExpandArchUI.h"
#include "View/Iso/TKIsoExpandArch.h"
#include "View/Layer/TKExpandArchManager.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using namespace engine2d;

namespace TillKeep {

namespace {

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// What one purchase paid on the screen, to give back on a refusal.
class Purchase : public CCObject {
 public:
  static Purchase* create() {
    auto* p = new Purchase();
    p->autorelease();
    return p;
  }
  ~Purchase() override { CC_SAFE_RELEASE(arch); }
  void keepArch(TKIsoExpandArch* view) {
    CC_SAFE_RETAIN(view);
    arch = view;
  }

  // The server's data id for the arch and the cash it charged.
  void onArchDone(CCObject* response) {
    auto* result = dynamic_cast<TKNetResult*>(response);
    TKBuyExpandArchUI::takeBuyReply(arch != nullptr ? arch->getModel() : nullptr,
                                    result != nullptr ? result->getResultData() : nullptr, cash);
  }
  void onRefused(CCObject*) {
    TKPlayer* me = player();
    if (me == nullptr) {
      return;
    }
    me->updateCashAndCoin(-cash, 0);
    if (archId != 0) {
      // The arch locks again, whether or not its view is on the stage.
      TKExpandArchManager* arches = TKExpandArchManager::shared();
      std::string ids = arches->getUnlockBuildId();
      const std::string mark = "," + std::to_string(archId);
      const size_t at = ids.rfind(mark);
      if (at != std::string::npos) {
        ids.erase(at, mark.size());
        arches->setUnlockBuildId(ids);
      }
      if (arch != nullptr) {
        arch->setAnimationName(TKIsoExpandArch::kLockedImage);
        arch->initSkin();
      }
    }
  }

  int cash = 0;
  TKIsoExpandArch* arch = nullptr;
  int archId = 0;
};

void send(TKNetCommand* command, Purchase* purchase, SEL_CallFuncO done) {
  if (done != nullptr) {
    command->setSuccessCallback(CCCallFuncO::create(purchase, done, nullptr));
  }
  command->setFailCallback(
      CCCallFuncO::create(purchase, callfuncO_selector(Purchase::onRefused), nullptr));
  command->doSend();
}

}  // namespace

bool TKGameController::unlockExpandArch(int itemId) {
  TKExpandArchManager* arches = TKExpandArchManager::shared();
  TKPlayer* me = player();
  auto* row = dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(itemId));
  if (me == nullptr || row == nullptr || !arches->isLock(itemId) || isVisitFriendHome()) {
    return false;
  }
  const int cash = row->cash_cost > 0 ? row->cash_cost : 0;
  if (me->points < cash) {
    return false;
  }
  TKIsoExpandArch* arch = nullptr;
  if (TKGameIsoStageLayer* stage = getIsoStage()) {
    CCArray* found = stage->getEntitiesByItemId(itemId);
    for (unsigned int i = 0; found != nullptr && i < found->count() && arch == nullptr; ++i) {
      arch = dynamic_cast<TKIsoExpandArch*>(found->objectAtIndex(i));
    }
  }
  Purchase* purchase = Purchase::create();
  purchase->cash = cash;
  purchase->archId = itemId;
  me->updateCashAndCoin(cash, 0);
  if (arch != nullptr && arch->getParent() != nullptr) {
    // The cash sinks into the arch.
    CCArray* inputs = CCArray::create(CCString::create("100020:" + std::to_string(cash)), nullptr);
    inputs->retain();  // handed to buildInputBack, which lets it go
    BuildingUtil::buildingInput(
        arch, inputs,
        TKHandOverCall::create(arch, callfuncND_selector(TKIsoEntity::buildInputBack), inputs));
  }
  // Created after the payment: its purse figures are the ones after it.
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/Buy");
  command->add("itemid", std::to_string(itemId));
  command->add("itemtype", row->type);
  command->add("iso_x",
               arch != nullptr && arch->getModel() != nullptr ? arch->getModel()->isoX : 0);
  command->add("iso_y",
               arch != nullptr && arch->getModel() != nullptr ? arch->getModel()->isoY : 0);
  command->add("buytype", 0);
  arches->setUnlockBuildId(arches->getUnlockBuildId() + "," + std::to_string(itemId));
  if (arch != nullptr) {
    purchase->keepArch(arch);
    arch->doBuy();
    arch->initSkin();
  }
  send(command, purchase, callfuncO_selector(Purchase::onArchDone));
  return true;
}

}  // namespace TillKeep
