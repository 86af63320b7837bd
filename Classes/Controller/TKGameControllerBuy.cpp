// Buying map objects from the shop and animals into their buildings. A
// purchase shows at once: the price leaves the player's purse, the object
// stands on the stage (its data id -1, half transparent, until the server
// answers) and the price flies into it. The server assigns the data id; each
// reply goes to the purchase it answers. A refused purchase gives the price
// back and takes the object off the stage (a stored decoration goes back to
// storage).

#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Map/GridPoint.h"
#include "Util/Map/TKMap.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/ShopUtil.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using engine2d::CCArray;
using engine2d::CCCallFuncND;
using engine2d::CCCallFuncO;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace TillKeep {

namespace {

constexpr int kCashId = 100020;
constexpr int kCoinId = 100021;
// isBuySpecialTree wraps both this list and the id in commas, so only whole entries match.
constexpr const char* kSpecialTrees = "210008,210009,210010,210012,210013,210014";
// An armed fruit of either of these ids replaces the purchase price with the fruit row's coin and
// cash costs.
constexpr int kMagicFruitA = 210011;
constexpr int kMagicFruitB = 210015;
// Opacity of a bought object until the server has given it its data id.
constexpr GLubyte kPendingOpacity = 150;

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void setPending(TKIsoEntity* view, bool pending) {
  // Only skins that are CCNodeRGBA change opacity; other skins keep theirs.
  if (auto* skin = dynamic_cast<engine2d::CCNodeRGBA*>(view->getSkin())) {
    skin->setOpacity(pending ? kPendingOpacity : 255);
  }
}

void reopenShop() {
  if (ShopUI* shop = ShopUI::shared()) {
    TKPopupManager::shared()->showPopup(shop, false, nullptr, nullptr, true);
  }
}

// One purchase sent to the server: the view, and what the player paid (or
// which stored copy was placed), so that a refusal can undo it.
class BuyRequest : public CCObject {
 public:
  static BuyRequest* create(TKIsoEntity* view) {
    // The request holds a reference to its view until it is destroyed, and it is autoreleased
    // itself.
    auto* request = new BuyRequest();
    request->view = view;
    view->retain();
    request->autorelease();
    return request;
  }
  ~BuyRequest() override { CC_SAFE_RELEASE(view); }

  void onReply(CCObject* result);
  void onRefused(CCObject* result);

  TKIsoEntity* view = nullptr;
  int itemId = 0;
  // This is what left the purse; onRefused hands it back as negative amounts to updateCashAndCoin.
  int coins = 0;
  int cash = 0;
  // These are (item id, count) pairs taken from the package; a refusal adds each count back.
  std::vector<std::pair<int, int>> materials;
  bool stored = false;
  // This is the data id of the stored copy placed; it is only meaningful when stored is true.
  int storedDataId = 0;
  // This is the cell where the view was dropped, which onReply treats as the server's position.
  GridPoint boughtAt;
};

void BuyRequest::onReply(CCObject* result) {
  TKGameController* controller = TKGameController::shared();
  // The view leaves the buying list first, even when the reply turns out to carry no data.
  controller->getBuyingEntityArr()->removeObject(view);
  // The merchants' missions count the purchase.
  controller->_netCB1(nullptr);
  TKEntity* model = view->getModel();
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  if (model == nullptr || data == nullptr) return;
  const int dataId = data->valueForKey("dataid")->intValue();
  // A non-positive id leaves the model's -1 in place.
  if (dataId > 0) model->dataId = dataId;
  if (data->objectForKey("place_time") != nullptr) {
    model->placeTime = data->valueForKey("place_time")->intValue();
  }
  // The server draws a special tree: the tree it placed replaces the one
  // the offer showed.
  const int drawn = data->valueForKey("itemid")->intValue();
  TKBuildingDefault* drawnRow = drawn > 0 ? TKModelRows::building(drawn) : nullptr;
  // A drawn item counts only when it names a known building row other than the offered one.
  // Example: offer 210008 and reply itemid 210012 with a row means redrawn; itemid 0 or 210008
  // does not.
  const bool redrawn = drawnRow != nullptr && drawn != model->itemId;
  if (redrawn) {
    model->itemId = drawn;
    model->buildingRow = drawnRow;
  }
  TKBuildingDefault* row = model->buildingRow;
  // Workshops start full at input_max. Zoos get at least input_start in their grids, and 3 of
  // their feed item are added to the package.
  if (row != nullptr && row->type == "workshop") model->grids = row->input_max;
  if (row != nullptr && row->type == "zoo") {
    if (model->grids < row->input_start) model->grids = row->input_start;
    if (session() != nullptr && !row->feed_item.empty()) {
      session()->updatePackageItemCountById(row->feed_item, 3);
    }
  }
  setPending(view, false);
  if (view->getParent() == nullptr) return;  // the world was cleared meanwhile
  if (auto* workshop = dynamic_cast<TKIsoWorkshop*>(view)) workshop->initSkin();
  if (redrawn) view->initSkin();
  // The server knows the object where it was dropped; a move or a turn made
  // while the reply was on its way goes out now, with the real data id.
  controller->setMoveOrigin(view, boughtAt);
  if (model->isoX != boughtAt.x || model->isoY != boughtAt.y) controller->doMoveCmd(view);
  // Direction "1" means the player turned the object while it was pending. It is reset to "0"
  // because doRotateCmd turns the model to the other direction, so the model ends at "1" again and
  // the server gets the turn.
  if (model->direction == "1") {
    model->direction = "0";
    controller->doRotateCmd(view);
  }
}

void BuyRequest::onRefused(CCObject*) {
  TKGameController::shared()->getBuyingEntityArr()->removeObject(view);
  TKPlayer* p = player();
  TKEntity* model = view->getModel();
  engine2d::CCLog("purchase of %d refused: undone", itemId);
  // Without a player, only the buying-list entry is dropped; the view stays on the stage.
  if (p == nullptr) return;
  if (stored) {
    // Back into storage, where the server still has it.
    if (TKEntity* storedModel = p->getBuilding(storedDataId)) storedModel->state = 1;
    p->recoverDecoration(itemId, storedDataId);
    view->retain();
    view->removeFromParentAndCleanup(true);
    view->release();
  } else {
    // The negative amounts undo the purchase's updateCashAndCoin(cash, coins).
    if (cash != 0 || coins != 0) p->updateCashAndCoin(-cash, -coins);
    for (const auto& material : materials) {
      // Materials were taken with a negative count, so adding the count restores them.
      if (session() != nullptr) session()->updatePackageItemCountById(material.first, material.second);
    }
    if (model != nullptr && p->entityList != nullptr) p->entityList->removeObject(model);
    view->retain();  // the stage may hold the last reference
    view->removeFromParentAndCleanup(true);
    view->release();
  }
  if (session() != nullptr) session()->setUnlockItemsInShop();
}

}  // namespace

bool TKGameController::isBuySpecialTree(int itemId) {
  const std::string list = std::string(",") + kSpecialTrees + ",";
  // Example: 210012 matches ",210012," in ",210008,...,210014,", while 21001 matches nothing. A
  // match also needs an armed fruit (magicFruitId >= 1).
  return list.find("," + std::to_string(itemId) + ",") != std::string::npos && magicFruitId >= 1;
}

void TKGameController::doBuyIsoEntity(TKIsoEntity* entity) {
  TKPlayer* p = player();
  TKGameSession* s = session();
  // Nothing happens without a view, a model, a player and a session.
  if (entity == nullptr || entity->getModel() == nullptr || p == nullptr || s == nullptr) return;
  TKGameIsoStageLayer* stage = getIsoStage();
  TKEntity* model = entity->getModel();
  TKBuildingDefault* row = model->buildingRow;
  const int itemId = row != nullptr ? TKModelRows::idOf(row) : model->itemId;
  const std::string type = row != nullptr ? row->type : std::string();
  const int sCoin = p->getBuyableItemCoinPrice(itemId);
  // The drop cell is taken from the view's current screen position.
  const GridPoint cell = TKMap::openGlToGrid(entity->getPosition());

  BuyRequest* request = BuyRequest::create(entity);
  request->itemId = itemId;
  request->boughtAt = cell;
  int buyType = 0;
  int dataId = 0;
  CCArray* prices = CCArray::create();

  // A decoration or farmland the player holds in storage is placed instead of bought, and no price
  // is taken.
  if ((type == "decoration" || type == "farmland") && p->getDecorationInOwnCount(itemId) >= 1) {
    dataId = p->displayDecoration(itemId);
    if (type == "farmland") {
      TKEntity* stored = dataId >= 1 ? p->getBuilding(dataId) : nullptr;
      // If the stored copy is missing or there is no stage, the display is undone and nothing is
      // sent.
      if (stored == nullptr || stage == nullptr) {
        if (dataId >= 1) p->recoverDecoration(itemId, dataId);
        return;
      }
      stored->state = 0;
      stored->isoX = cell.x;
      stored->isoY = cell.y;
      // Farmland gets a new TKIsoFarm view built from the stored model; the request made above for
      // the dropped view is not used on this path.
      TKIsoFarm* plot = TKIsoFarm::create();
      plot->initData(stored);
      plot->initSkin();
      stage->addIsoObject(plot, TKGameIsoStageLayer::kBuildingTag, 0, true);
      BuyRequest* plotRequest = BuyRequest::create(plot);
      plotRequest->itemId = itemId;
      plotRequest->stored = true;
      plotRequest->storedDataId = dataId;
      plotRequest->boughtAt = cell;
      TKNetCommand* command = TKNetCommand::create();
      command->setCommand("building/Buy");
      command->add("itemid", itemId);
      command->add("itemtype", type);
      command->add("iso_x", cell.x);
      command->add("iso_y", cell.y);
      // buytype 1 sends the stored copy's data id. This command has only the refusal undo and no
      // success callback.
      command->add("buytype", 1);
      command->add("dataid", dataId);
      command->setFailCallback(
          CCCallFuncO::create(plotRequest, callfuncO_selector(BuyRequest::onRefused), nullptr));
      command->setUndoesRefusal(true);
      command->doSend();
      // The shop reopens only while the player is below the item's shop limit.
      if (p->getBuildingCount(itemId) < p->getShopItemLimitById(itemId)) reopenShop();
      return;
    }
    if (dataId >= 1) {
      if (TKEntity* stored = p->getBuilding(dataId)) stored->state = 0;
    }
    // Other stored decorations fall through to the common send with buytype 1 and their own data
    // id. They take no price and are not added as new buildings.
    buyType = 1;
    request->stored = true;
    request->storedDataId = dataId;
  } else {
    // A new object: the price leaves the purse now.
    const std::string tickets = row != nullptr ? row->ticket_cost : std::string();
    // A row with ticket_cost is paid only in package items; otherwise it is paid in cash and
    // coins.
    if (!tickets.empty()) {
      for (const auto& material : ShopUtil::parseNeeds(tickets)) {
        s->updatePackageItemCountById(material.first, -material.second);
        prices->addObject(
            CCString::createWithFormat("%d:%d", material.first, material.second));
        request->materials.push_back(material);
      }
    } else {
      int cash = row != nullptr ? row->cash_cost : 0;
      int coins = p->getBuyableItemCoinPrice(itemId);
      const int sale = s->isSaleItem(itemId);
      // A sale price above 0 replaces the row's cash cost. Example: cash_cost 5 and sale 3 charge
      // 3. An armed fruit then overrides both prices, with 0 when its row is missing, and
      // negatives clamp to 0.
      if (sale > 0) cash = sale;
      if (magicFruitId == kMagicFruitA || magicFruitId == kMagicFruitB) {
        auto* fruit = dynamic_cast<TKDBBaseDefault*>(
            TKDatabaseDefault::shared()->objectForKey(magicFruitId));
        coins = fruit != nullptr ? fruit->coin_cost : 0;
        cash = fruit != nullptr ? fruit->cash_cost : 0;
      }
      cash = cash > 0 ? cash : 0;
      coins = coins > 0 ? coins : 0;
      // Only one price flies into the view, cash when there is any and coins otherwise, yet both
      // amounts are charged.
      if (cash >= 1) {
        prices->addObject(CCString::createWithFormat("%d:%d", kCashId, cash));
      } else {
        prices->addObject(CCString::createWithFormat("%d:%d", kCoinId, coins));
      }
      p->updateCashAndCoin(cash, coins);
      request->cash = cash;
      request->coins = coins;
    }
    // Only new purchases join the player's buildings; stored copies are already among them.
    p->addBuilding(model);
  }

  TKNetCommand* command = TKNetCommand::create();
  // The model's itemId is checked, falling back to the row id. The fruit goes out once and is
  // disarmed.
  if (isBuySpecialTree(model->itemId != 0 ? model->itemId : itemId)) {
    command->add("magicFruitId", magicFruitId);
    magicFruitId = 0;
  }
  command->setCommand("building/Buy");
  if (buyType == 0) {
    // The server assigns the data id; the object waits for it.
    dataId = -1;
    model->placeTime = CommUtil::getCurrentTime();
    // A new workshop starts at level 0 with input_max in its grids; onReply sets the grids from
    // the row again.
    if (type == "workshop") {
      model->grids = row != nullptr ? row->input_max : 0;
      model->level = 0;
    }
  }
  model->isoX = cell.x;
  model->isoY = cell.y;
  model->dataId = dataId;
  entity->setTag(-1);
  if (stage != nullptr) {
    // Roads go on the floor layer rather than the building layer.
    if (row != nullptr && row->baseType == "road") {
      stage->getFloorLayer()->addChild(entity);
    } else {
      stage->addIsoObject(entity, TKGameIsoStageLayer::kBuildingTag, 0, true);
    }
  }
  entity->initTiles();
  lastBuyItemId = itemId;
  lastBuyItemType = type;
  command->add("itemid", itemId);
  command->add("s_coin", sCoin);
  command->add("itemtype", type);
  command->add("iso_x", cell.x);
  command->add("iso_y", cell.y);
  command->add("buytype", buyType);
  // The view stays in buyingEntityArr until onReply or onRefused removes it.
  buyingEntityArr->addObject(entity);
  // Only new purchases go half transparent; a stored copy already carries its data id.
  if (buyType == 0) setPending(entity, true);
  command->add("dataid", dataId);
  command->setSuccessCallback(
      CCCallFuncO::create(request, callfuncO_selector(BuyRequest::onReply), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(request, callfuncO_selector(BuyRequest::onRefused), nullptr));
  command->setUndoesRefusal(true);
  // A stored copy has no prices, so nothing flies for it. A view without a parent also gets no
  // flying price.
  if (prices->count() > 0 && entity->getParent() != nullptr) {
    prices->retain();  // handed to buildInputBack, which lets it go
    BuildingUtil::buildingInput(
        entity, prices,
        TKHandOverCall::create(entity, callfuncND_selector(TKIsoEntity::buildInputBack), prices));
  }
  // While the first guide runs, these three items tag the command and post NEW_TUTORIALNOTIFY.
  // Example: 230012 gives "Buy230012".
  if (s->useGuide1 != 0 && (itemId == 230012 || itemId == 230013 || itemId == 220007)) {
    const std::string key = "Buy" + std::to_string(itemId);
    command->add("guideKey1", key);
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create(key));
  }
  command->doSend();
  s->setUnlockItemsInShop();

  // After sending, the shop reopens below the item's limit or for fruit and decoration types,
  // except for items 220010 and 220011. A store row with in_store -1 and no stored copies left
  // refreshes the shop's item data first.
  const bool belowLimit = p->getBuildingCount(itemId) < p->getShopItemLimitById(itemId);
  if (belowLimit || type == "fruit" || type == "decoration") {
    if (row != nullptr && row->in_store == -1 && p->getDecorationInOwnCount(itemId) == 0) {
      if (ShopUI* shop = ShopUI::shared()) shop->refreshItemData();
    }
    if (itemId != 220010 && itemId != 220011) reopenShop();
  }
}

void TKGameController::_netCB1(CCObject*) {
  TKGameSession* s = session();
  TKPlayer* p = player();
  // Merchant missions count only for players at level 6 or above with at most 2 finished and a
  // non-empty task list. Only the first three tasks are examined.
  if (s == nullptr || p == nullptr || s->merchantFinishedCount > 2 || p->level < 6 ||
      s->merchantTaskList == nullptr || s->merchantTaskList->count() == 0) {
    return;
  }
  for (unsigned int i = 0; i < s->merchantTaskList->count() && i < 3; ++i) {
    auto* task = dynamic_cast<CCDictionary*>(s->merchantTaskList->objectAtIndex(i));
    if (task == nullptr) continue;
    const std::string mission = task->valueForKey("missionid")->getCString();
    const int goods = task->valueForKey("goodsNameID")->intValue();
    int count = task->valueForKey("detailCount")->intValue();
    const std::string complete = task->valueForKey("iscomplete")->getCString();
    // This compares against the last purchase's id and type, not the reply's. Example: a matching
    // fruit with detailCount 2 passes 3 to doTaskMerchantsUI. Every examined task gets detailCount
    // written back, changed or not.
    if (goods == lastBuyItemId && lastBuyItemType == "fruit") {
      ++count;
      s->doTaskMerchantsUI(mission, count, complete);
    }
    task->setObject(CCString::createWithFormat("%d", count), "detailCount");
  }
}

void TKGameController::doBuyAnimal(int itemId, TKIsoEntity* building) {
  TKAnimalDefault* row = TKModelRows::animal(itemId);
  TKPlayer* p = player();
  TKGameSession* s = session();
  if (row == nullptr || p == nullptr || s == nullptr || building == nullptr) return;
  CCArray* prices = CCArray::create();
  // Cash and coins each fly in when above 0. This method sends no command and keeps nothing to
  // undo with.
  if (row->ticket_cost.empty()) {
    const int cash = row->cash_cost > 0 ? row->cash_cost : 0;
    const int coins = p->getBuyableItemCoinPrice(itemId);
    p->updateCashAndCoin(cash, coins);
    if (cash > 0) prices->addObject(CCString::createWithFormat("%d:%d", kCashId, cash));
    if (coins > 0) prices->addObject(CCString::createWithFormat("%d:%d", kCoinId, coins));
  } else {
    for (const auto& material : ShopUtil::parseNeeds(row->ticket_cost)) {
      s->updatePackageItemCountById(material.first, -material.second);
      prices->addObject(CCString::createWithFormat("%d:%d", material.first, material.second));
    }
  }
  // Prices are retained even when the list is empty, because buildInputBack lets them go.
  prices->retain();  // handed to buildInputBack
  BuildingUtil::buildingInput(
      building, prices,
      TKHandOverCall::create(building, callfuncND_selector(TKIsoEntity::buildInputBack), prices));
  s->setUnlockItemsInShop();
}

}  // namespace TillKeep
