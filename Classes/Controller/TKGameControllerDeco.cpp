// The game controller's part of decorations, storage and land expansion:
// buying a patch, raising a barn's storage and opening an arch, as the
// dialogs of the shop do once the player agreed. Each pays on the screen at
// once and undoes it when the server refuses.

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKGarbages.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/BuyExpandArch/TKBuyExpandArchUI.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoExpandArch.h"
#include "View/Iso/TKisoExpaned.h"
#include "View/Layer/TKExpandArchManager.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;

namespace TillKeep {

namespace {

const int kStorageStep = 25;
const int kStorageMost = 750;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

void floatText(const char* key) {
  TKShowScrollingText::create(TKLocalization::sharedLocalization()->getRawText(key), CCPoint(0, 0),
                              3.0f, ccc3(0, 0, 0), 32.0f);
}

// What one purchase paid on the screen, to give back on a refusal.
class Purchase : public CCObject {
 public:
  static Purchase* create() {
    auto* p = new Purchase();
    p->autorelease();
    return p;
  }
  ~Purchase() override {
    CC_SAFE_RELEASE(patch);
    CC_SAFE_RELEASE(parent);
    CC_SAFE_RELEASE(arch);
  }
  void keepPatch(TKisoExpaned* view) {
    CC_SAFE_RETAIN(view);
    patch = view;
    parent = view->getParent();
    CC_SAFE_RETAIN(parent);
  }
  void keepArch(TKIsoExpandArch* view) {
    CC_SAFE_RETAIN(view);
    arch = view;
  }

  void onPatchDone(CCObject*) { floatText("enlarge_success"); }
  // The server's data id for the arch and the cash it charged.
  void onArchDone(CCObject* response) {
    auto* result = dynamic_cast<TKNetResult*>(response);
    TKBuyExpandArchUI::takeBuyReply(arch != nullptr ? arch->getModel() : nullptr,
                                    result != nullptr ? result->getResultData() : nullptr, cash);
  }
  void onStorageDone(CCObject* response) {
    auto* result = dynamic_cast<TKNetResult*>(response);
    // The answer's "data" holds the next step's requirement.
    CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
    auto* next = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("data")) : nullptr;
    if (next != nullptr && session() != nullptr) {
      (seedBarn ? session()->seedMaterial : session()->freightMaterial) = next->getCString();
    }
    floatText(seedBarn ? "seedStorageLevelup" : "materialStorageLevelup");
  }

  void onRefused(CCObject*) {
    TKPlayer* me = player();
    if (me == nullptr) {
      return;
    }
    for (const auto& item : items) {
      session()->updatePackageItemCountById(item.first, item.second);
    }
    me->updateCashAndCoin(-cash, -coins);
    if (patch != nullptr) {
      patch->putBack(parent);
    }
    if (storageItem != 0) {
      const int before = session()->getStorageLevel(storageItem);
      (seedBarn ? me->seedMax : me->materialMax) -= kStorageStep;
      if (session()->getStorageLevel(storageItem) != before) {
        if (TKIsoEntity* barn = me->getStorageById(storageItem)) {
          barn->initSkin();
        }
      }
    }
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

  std::vector<std::pair<int, int>> items;  // item id, count to give back
  int cash = 0;
  int coins = 0;
  TKisoExpaned* patch = nullptr;
  CCNode* parent = nullptr;
  int storageItem = 0;
  bool seedBarn = false;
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

bool TKGameController::expandLand(TKisoExpaned* patch) {
  TKGarbages* model = patch != nullptr ? patch->getGarbageModel() : nullptr;
  TKGarbageDefault* row = model != nullptr ? model->garbageRow : nullptr;
  TKPlayer* me = player();
  if (row == nullptr || me == nullptr || session() == nullptr || isVisitFriendHome()) {
    return false;
  }
  // The price: pairs of a key and a number, each material's id with its
  // count and "coin" with the coins, read by their keys as the server reads
  // them.
  const std::vector<std::string>& tokens = row->input_idVec;
  Purchase* purchase = Purchase::create();
  for (std::size_t i = 0; i + 1 < tokens.size(); i += 2) {
    const int value = std::atoi(tokens[i + 1].c_str());
    if (tokens[i] == "coin") {
      purchase->coins = value;
      continue;
    }
    const int id = std::atoi(tokens[i].c_str());
    if (id <= 0 || value <= 0) continue;
    if (session()->getItemCountInPackageById(id) < value) {
      return false;
    }
    purchase->items.emplace_back(id, value);
  }
  if (me->coin < purchase->coins) {
    return false;
  }
  for (const auto& item : purchase->items) {
    session()->updatePackageItemCountById(item.first, -item.second);
  }
  me->updateCashAndCoin(0, purchase->coins);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/GarbageLockedSpaceDestroy");
  command->add("itemid", row->id);
  command->add("itemtype", row->type);
  command->add("dataid", model->dataId);
  purchase->keepPatch(patch);
  send(command, purchase, callfuncO_selector(Purchase::onPatchDone));
  patch->onExpaned();
  return true;
}

bool TKGameController::upgradeStorage(int itemId) {
  TKPlayer* me = player();
  if (me == nullptr || session() == nullptr || isVisitFriendHome() ||
      (itemId != TKIsoDecoration::kSeedBarn && itemId != TKIsoDecoration::kMaterialBarn)) {
    return false;
  }
  const bool seed = itemId == TKIsoDecoration::kSeedBarn;
  int& capacity = seed ? me->seedMax : me->materialMax;
  if (capacity + kStorageStep > kStorageMost) {
    return false;
  }
  const int k = capacity / kStorageStep;
  const int first = seed ? 100004 : 100007;
  Purchase* purchase = Purchase::create();
  purchase->storageItem = itemId;
  purchase->seedBarn = seed;
  CCArray* used = CCArray::create();
  int cash = 0;
  for (int id = first; id < first + 3; ++id) {
    const int have = session()->getItemCountInPackageById(id);
    if (have < k) {
      auto* item = dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(id));
      if (item == nullptr || item->cash_cost <= 0) {
        return false;
      }
      cash += item->cash_cost * (k - have);
    }
    const int taken = have < k ? have : k;
    CCDictionary* entry = CCDictionary::create();
    entry->setObject(CCString::create(std::to_string(id)), "id");
    entry->setObject(CCString::create(std::to_string(taken)), "count");
    used->addObject(entry);
    if (taken > 0) {
      purchase->items.emplace_back(id, taken);
    }
  }
  if (me->points < cash) {
    return false;
  }
  const int before = session()->getStorageLevel(itemId);
  for (const auto& item : purchase->items) {
    session()->updatePackageItemCountById(item.first, -item.second);
  }
  capacity += kStorageStep;
  purchase->cash = cash;
  me->updateCashAndCoin(cash, 0);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/StorageUpgrade");
  command->add("itemArr", used);
  command->add("type", seed ? "crop" : "machine");
  command->add("points", cash);
  send(command, purchase, callfuncO_selector(Purchase::onStorageDone));
  if (session()->getStorageLevel(itemId) != before) {
    if (TKIsoEntity* barn = me->getStorageById(itemId)) {
      barn->initSkin();
    }
  }
  return true;
}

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
