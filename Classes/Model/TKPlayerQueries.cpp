// Player queries that combine the player's own models with the package, the
// friend lists and the configuration: owned animals, prices with their
// steps, shop limits, the last-seed warning and the social picture address.

#include <cstdlib>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Model/TKFarm.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelContext.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPlayer.h"
#include "Support/TKSocialClient.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"

namespace TillKeep {

using modelcontext::activePlayer;

using engine2d::CCArray;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCNode;
using engine2d::CCString;

namespace {

// The seed that never warns (the free starter seed).
const int kUnwarnedSeed = 350011;

// The session is fetched on each call and is the source of package counts, shop limits and the
// stored social id used below.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// Reads token i as an integer and gives 0 past the end, so a step list whose length is not a
// multiple of three reads its missing tail as zeros.
int textAt(const std::vector<std::string>& texts, std::size_t i) {
  return i < texts.size() ? CommUtil::toInt(texts[i]) : 0;
}

// The step list of the item's animal or building row (tokens), or null.
const std::vector<std::string>* stepTokens(int itemId) {
  // An animal row wins over a building row with the same id; the returned pointer refers to the
  // row's own vector.
  if (TKAnimalDefault* animal = TKModelRows::animal(itemId)) {
    return &animal->step_byVec;
  }
  if (TKBuildingDefault* building = TKModelRows::building(itemId)) {
    return &building->step_byVec;
  }
  return nullptr;
}

// An id that can stand in an address path: digits only.
bool isPlainId(const std::string& id) {
  // An empty id is rejected, so an unknown id yields no address at all.
  if (id.empty()) {
    return false;
  }
  for (char c : id) {
    if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

// Counts owned animals of one item by walking every model on the farm. A pasture adds one per
// comma-separated feed entry when its first input id is the item, a pet house adds one per
// non-empty pet slot containing the item's id text, and an animal house reports its own count;
// other types add nothing.
int TKPlayer::getAnimalCount(int itemId) {
  const std::string idText = CommUtil::int2String(itemId);
  int count = 0;
  for (unsigned int i = 0; i < entityList->count(); ++i) {
    auto* model = dynamic_cast<TKEntity*>(entityList->objectAtIndex(i));
    if (model == nullptr) {
      break;
    }
    const std::string type = TKModelRows::typeOf(model->buildingRow);
    if (type == "pasture") {
      const std::vector<std::string>& inputs = model->buildingRow->input_idVec;
      if (!inputs.empty() && CommUtil::toInt(inputs[0]) == itemId && !model->feedInfo.empty()) {
        std::vector<std::string> animals;
        // For example, feed info "a,b,c" splits into three entries and adds 3.
        CommUtil::splitStr(model->feedInfo, ",", animals);
        count += static_cast<int>(animals.size());
      }
    } else if (type == "pethouse") {
      for (const std::string* pet : {&model->pet1, &model->pet2, &model->pet3}) {
        if (!pet->empty() && pet->find(idText) != std::string::npos) {
          ++count;
        }
      }
    } else if (type == "zoo") {
      if (auto* house = dynamic_cast<TKNewAnimalHouse*>(model)) {
        count += house->getAnimalCount(itemId);
      }
    }
  }
  return count;
}

int TKPlayer::getBuyableItemCount(int itemId) {
  // Animals are counted across pastures, pet houses and animal houses; any other id goes by the
  // building count.
  return TKModelRows::animal(itemId) != nullptr ? getAnimalCount(itemId) : getBuildingCount(itemId);
}

// The price is the base price plus a surcharge that grows with the number owned. Example:
// coin_cost 100, coin_add 20, divisor 5 and 12 owned give 100 + 20 * (12 / 5) = 140. The sum is
// done in 64 bits and clamped to int, and a negative surcharge is dropped.
int TKPlayer::_getItemCoinPrice(int itemId) {
  if (TKAnimalDefault* animal = TKModelRows::animal(itemId)) {
    // The divisor is 1 for ids 10010 to 10047, 6 for 10002 and 5 for every other animal.
    int divisor = itemId >= 10010 && itemId <= 10047 ? 1 : itemId == 10002 ? 6 : 5;
    long long add = static_cast<long long>(animal->coin_add) * (getAnimalCount(itemId) / divisor);
    return CommUtil::clampToInt(animal->coin_cost + (add > 0 ? add : 0));
  }
  if (TKBuildingDefault* building = TKModelRows::building(itemId)) {
    long long add =
        static_cast<long long>(building->coin_add) * getBuildingCount(TKModelRows::idOf(building));
    return CommUtil::clampToInt(building->coin_cost + (add > 0 ? add : 0));
  }
  return 0;
}

// A step list overrides the computed price. It is read as triples (minimum level, minimum owned,
// price), and the last met triple in order wins; the walk stops at the first unmet one, so triples
// must ascend. Example: steps "1,0,50,10,3,80" at level 12 with 2 owned: the first triple sets 50,
// the second needs 3 owned and stops the walk, giving 50.
int TKPlayer::getBuyableItemCoinPrice(int itemId) {
  int price = _getItemCoinPrice(itemId);
  const std::vector<std::string>* steps = stepTokens(itemId);
  if (steps == nullptr || steps->empty()) {
    return price;
  }
  int owned = getBuyableItemCount(itemId);
  int level = activePlayer()->level;
  // The condition i + 2 < size keeps whole triples only; a trailing partial triple is ignored.
  for (std::size_t i = 0; i + 2 < steps->size(); i += 3) {
    if (textAt(*steps, i) > level || textAt(*steps, i + 1) > owned) {
      break;
    }
    price = textAt(*steps, i + 2);
  }
  return price;
}

CCArray* TKPlayer::getItemStepBy(int itemId) {
  if (TKAnimalDefault* animal = TKModelRows::animal(itemId)) {
    return animal->step_by;
  }
  if (TKBuildingDefault* building = TKModelRows::building(itemId)) {
    return building->step_by;
  }
  return nullptr;
}

// Returns the token offset (0, 3, 6, ...) of the last triple whose level is at most the player's,
// regardless of the owned count. It is 0 when none qualifies or the item has no row. The offset
// points at the level token, not at a triple number.
int TKPlayer::getItemStepByIndex(int itemId) {
  const std::vector<std::string>* steps = stepTokens(itemId);
  if (steps == nullptr) {
    return 0;
  }
  int level = activePlayer()->level;
  int index = 0;
  for (std::size_t i = 0; i < steps->size(); i += 3) {
    if (textAt(*steps, i) <= level) {
      index = static_cast<int>(i);
    }
  }
  return index;
}

// Starts from the session's limit and replaces it with the second token of the current step
// triple. Example: steps "1,4,50,10,8,80" at level 12 give offset 3, so the limit is 8.
int TKPlayer::getShopItemLimitById(int itemId) {
  int limit = session()->getShopItemLimitById(itemId);
  const std::vector<std::string>* steps = stepTokens(itemId);
  if (steps != nullptr && !steps->empty()) {
    std::size_t at = static_cast<std::size_t>(activePlayer()->getItemStepByIndex(itemId)) + 1;
    if (at < steps->size()) {
      limit = textAt(*steps, at);
    }
  }
  return limit;
}

// Returns true only when the package holds exactly the caller's amount of the seed and no plot on
// the farm has that seed planted.
bool TKPlayer::isLastSeed(const std::string& seedId, int amount) {
  if (session()->getItemCountInPackageById(seedId) != amount) {
    return false;
  }
  for (unsigned int i = 0; i < entityList->count(); ++i) {
    auto* plot = dynamic_cast<TKFarm*>(entityList->objectAtIndex(i));
    // plantId is compared as text, so seedId must be the plain decimal id with no padding.
    if (plot != nullptr && CommUtil::int2String(plot->plantId) == seedId) {
      return false;
    }
  }
  return true;
}

// Gathers each seed in items whose use would leave none on the farm. If there is any, one warning
// listing them all is shown on the view and true is returned. Entries without an item row,
// non-seeds, the starter seed and entries with a non-string amount are skipped.
bool TKPlayer::isLastSeed(CCNode* view, CCDictionary* items) {
  if (items == nullptr) {
    return false;
  }
  CCDictionary* last = CCDictionary::create();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(items, element) {
    const std::string id = element->getStrKey();
    TKItemDefault* row = TKModelRows::item(id);
    auto* amount = dynamic_cast<CCString*>(element->getObject());
    if (row == nullptr || CommUtil::toInt(id) == kUnwarnedSeed || row->data_type != "seed" ||
        amount == nullptr) {
      continue;
    }
    if (isLastSeed(id, amount->intValue())) {
      last->setObject(amount, id);
    }
  }
  // When nothing is found, no dialog is shown and the result is false.
  if (last->count() == 0) {
    return false;
  }
  TKWarnLayer::shared()->show(dynamic_cast<TKIsoEntity*>(view), last, false, false);
  return true;
}

// Builds a new array of the models whose building row or debris row has the id, found through the
// stage's views. The array is empty when there is no stage, and models with neither row are
// skipped.
CCArray* TKPlayer::getBuildingByItemId(const std::string& itemIdText) {
  CCArray* models = CCArray::create();
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  CCArray* views = stage == nullptr ? nullptr : stage->getEntitiesByItemId(itemIdText);
  const int itemId = CommUtil::toInt(itemIdText);
  for (unsigned int i = 0; views != nullptr && i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoEntity*>(views->objectAtIndex(i));
    TKEntity* model = view == nullptr ? nullptr : view->getModel();
    if (model == nullptr) {
      continue;
    }
    int rowId = 0;
    if (model->buildingRow != nullptr) {
      rowId = TKModelRows::idOf(model->buildingRow);
    } else if (model->garbageRow != nullptr) {
      rowId = TKModelRows::idOf(model->garbageRow);
    } else {
      continue;
    }
    if (rowId == itemId) {
      models->addObject(model);
    }
  }
  return models;
}

// Returns the first view on the building layer whose model's building row has the id. It is always
// null while visiting a friend's farm.
TKIsoEntity* TKPlayer::getStorageById(int itemId) {
  TKGameController* controller = TKGameController::shared();
  if (controller->isVisitFriendHome()) {
    return nullptr;
  }
  TKGameIsoStageLayer* stage = controller->getIsoStage();
  engine2d::CCNode* layer = stage == nullptr ? nullptr : stage->getBuildingLayer();
  CCArray* children = layer == nullptr ? nullptr : layer->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* view = dynamic_cast<TKIsoEntity*>(children->objectAtIndex(i));
    TKEntity* model = view == nullptr ? nullptr : view->getModel();
    if (model != nullptr && model->buildingRow != nullptr &&
        TKModelRows::idOf(model->buildingRow) == itemId) {
      return view;
    }
  }
  return nullptr;
}

// The id from the session is cached on first success. An empty lookup returns the still-empty
// cached id and leaves the cache unset, so a later call tries again.
std::string TKPlayer::getFacebookPictureUrl() {
  if (facebookId.empty()) {
    std::string id = session()->getFacebookId(gameuid);
    if (id.empty()) {
      return facebookId;
    }
    facebookId = id;
  }
  // The id comes from the server: only a plain numeric id goes into the
  // address, so that it cannot point the request elsewhere.
  if (!isPlainId(facebookId)) {
    return std::string();
  }
  return TKSocialClient::pictureUrl(facebookId);
}

}  // namespace TillKeep
