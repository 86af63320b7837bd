// The package (the player's goods that are not on the map), shop limits,
// shop unlocks, sale items, and the reward dictionaries built from a reward
// id and applied when a reward icon lands on the HUD.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelContext.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/AssignRetained.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"

namespace TillKeep {

using modelcontext::activePlayer;

using engine2d::CCArray;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCString;

namespace {

// A plain pair of ints. In getSortPackageItems it holds an item id and its count. In
// getSortedArray it holds an array index and its sort value.
struct ItemPair {
  int first = 0;
  int second = 0;
};

// An id that setUnlockItemsInShop checks separately, after the level's own unlock list.
const int kSpecialDecoration = 230093;
// The one item id whose storage level is read from seedMax instead of materialMax.
const int kSeedBarn = 230001;

// Package counts are kept as strings. A null object, or one that is not a string, reads as 0.
int textValue(CCObject* object) {
  auto* text = dynamic_cast<CCString*>(object);
  return text == nullptr ? 0 : text->intValue();
}

// Looks a row up by its numeric id. It yields null when the table has no such row.
TKDBBaseDefault* rowOf(int itemId) { return TKDatabaseDefault::shared()->objectForKey(itemId); }

// The "type" column of a row of any class (the item and building rows keep
// their own).
std::string typeColumn(TKDBBaseDefault* row) {
  if (auto* item = dynamic_cast<TKItemDefault*>(row)) {
    return item->type;
  }
  if (auto* building = dynamic_cast<TKBuildingDefault*>(row)) {
    return building->type;
  }
  // A null row gives an empty type, which matches none of the types the callers compare against.
  return row == nullptr ? std::string() : row->type;
}

// A count kept in int range and never below zero.
int clampedCount(long long value) {
  if (value < 0) {
    return 0;
  }
  // Examples: -5 gives 0, 3000000000 gives INT_MAX, and 42 stays 42.
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// The update once the row of the id is known (null or not an item row:
// nothing changes).
void updatePackageCount(TKGameSession* session, TKDBBaseDefault* rowOfId, const std::string& itemId,
                        int delta) {
  // Building, animal and other non-item rows leave every package as it is.
  auto* row = dynamic_cast<TKItemDefault*>(rowOfId);
  if (row == nullptr) {
    return;
  }
  // The item's type column chooses the dictionary. The load places items by
  // their data_type column, so an id can sit in two dictionaries; the
  // lookups then take the first one (crops, materials, tickets, fish).
  CCDictionary* target = nullptr;
  const std::string& type = row->type;
  // For example, type "gear" goes to ticketPackage. Any type not named here, such as "machine",
  // goes to materialPackage.
  if (type == "crop") {
    target = session->cropPackage;
  } else if (type == "ticket" || type == "gear" || type == "currency") {
    target = session->ticketPackage;
  } else if (type == "fish") {
    target = session->fishPackage;
  } else {
    target = session->materialPackage;
  }
  if (target == nullptr) {
    return;  // before the first load there is no package to change
  }
  CCObject* current = target->objectForKey(itemId);
  // The sum is taken in long long, so INT_MAX plus a positive delta does not overflow before
  // clamping. A missing entry counts as 0, so a positive delta on a new id creates it. For
  // example, 3 plus -5 stores "0": the entry stays, holding zero.
  long long updated = static_cast<long long>(delta) + textValue(current);
  // The new count goes to the dictionary directly, its only owner.
  auto* count = new CCString(std::to_string(clampedCount(updated)));
  target->setObject(count, itemId);
  count->release();
  // Both notifications are posted after every update, even when the clamped count did not change.
  NotifyUtil::shared()->postNotification("UPDATEITEMCNT");
  NotifyUtil::shared()->postNotification("Board");
}

}  // namespace

// ---------------------------------------------------------------------------
// Shop limits and package lookups.

int TKGameSession::getShopItemLimitById(const std::string& itemId) {
  // With no limits loaded, or no entry for the id, the limit is 1.
  if (shopItemLimit == nullptr) {
    return 1;
  }
  auto* limit = dynamic_cast<CCString*>(shopItemLimit->objectForKey(itemId));
  return limit == nullptr ? 1 : limit->intValue();
}

int TKGameSession::getShopItemLimitById(int itemId) {
  return getShopItemLimitById(CommUtil::int2String(itemId));
}

int TKGameSession::getItemCountInPackageById(CCString* itemId) {
  return itemId == nullptr ? 0 : getItemCountInPackageById(std::string(itemId->getCString()));
}

// The packages are searched in the order crop, material, ticket, fish. The first one holding the
// key gives the count, even if it is 0 and a later package holds more. An id found nowhere counts
// 0.
int TKGameSession::getItemCountInPackageById(const std::string& itemId) {
  for (CCDictionary* package : {cropPackage, materialPackage, ticketPackage, fishPackage}) {
    if (package == nullptr) {
      continue;
    }
    if (CCObject* count = package->objectForKey(itemId)) {
      return textValue(count);
    }
  }
  return 0;
}

int TKGameSession::getItemCountInPackageById(int itemId) {
  return getItemCountInPackageById(CommUtil::int2String(itemId));
}

// Uses the same search order as the count lookup. An id found in no package is never enough, even
// when needed is 0 or negative.
bool TKGameSession::packageItemIsEnough(const std::string& itemId, int needed) {
  for (CCDictionary* package : {cropPackage, materialPackage, ticketPackage, fishPackage}) {
    if (package == nullptr) {
      continue;
    }
    if (CCObject* count = package->objectForKey(itemId)) {
      return textValue(count) >= needed;
    }
  }
  return false;
}

bool TKGameSession::packageItemIsEnough(int itemId, int needed) {
  return packageItemIsEnough(CommUtil::int2String(itemId), needed);
}

// ---------------------------------------------------------------------------
// Package updates.

void TKGameSession::updatePackageItemCountById(const std::string& itemId, int delta) {
  // The string id serves both as the key into the static table and as the key into the package
  // dictionary.
  updatePackageCount(this, TKDatabaseDefault::shared()->objectForKey(itemId), itemId, delta);
}

void TKGameSession::updatePackageItemCountById(int itemId, int delta) {
  updatePackageCount(this, TKDatabaseDefault::shared()->objectForKey(itemId),
                     CommUtil::int2String(itemId), delta);
}

void TKGameSession::updatePackageItemCountById(CCString* itemId, CCInteger* delta) {
  // A null id or delta changes nothing.
  if (itemId == nullptr || delta == nullptr) {
    return;
  }
  updatePackageItemCountById(std::string(itemId->getCString()), delta->getValue());
}

// ---------------------------------------------------------------------------
// Totals, the package text and the sorts.

int TKGameSession::_getItemNum(CCDictionary* package) {
  if (package == nullptr) {
    return 0;
  }
  long long total = 0;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(package, element) { total += textValue(element->getObject()); }
  return clampedCount(total);
}

int TKGameSession::getCropItemNum() { return _getItemNum(cropPackage); }
int TKGameSession::getMaterialItemNum() { return _getItemNum(materialPackage); }

// Returns an empty string while checkPackage is 0. Otherwise it writes "id:count," for each entry
// of the crop, material and ticket packages, leaving out fish, in dictionary iteration order. For
// example, it could produce "1001:3,2002:5,", trailing comma included.
std::string TKGameSession::packageToStr() {
  std::string text;
  if (checkPackage == 0) {
    return text;
  }
  for (CCDictionary* package : {cropPackage, materialPackage, ticketPackage}) {
    if (package == nullptr) {
      continue;
    }
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(package, element) {
      auto* count = dynamic_cast<CCString*>(element->getObject());
      text += element->getStrKey();
      text += ":";
      text += count != nullptr ? count->getCString() : "";
      text += ",";
    }
  }
  return text;
}

// Returns one single-entry dictionary {id: count} per package entry, sorted by count with the
// largest first. stable_sort keeps the dictionary's iteration order among equal counts. The keys
// and counts are rebuilt through toInt and "%d".
CCArray* TKGameSession::getSortPackageItems(CCDictionary* package) {
  std::vector<ItemPair> pairs;
  if (package != nullptr) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(package, element) {
      pairs.push_back(
          ItemPair{CommUtil::toInt(element->getStrKey()), textValue(element->getObject())});
    }
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const ItemPair& a, const ItemPair& b) { return a.second > b.second; });
  CCArray* sorted = CCArray::create();
  for (const ItemPair& pair : pairs) {
    CCDictionary* entry = CCDictionary::create();
    entry->setObject(CCString::createWithFormat("%d", pair.second),
                     CommUtil::int2String(pair.first));
    sorted->addObject(entry);
  }
  return sorted;
}

// Returns a new array of the same objects, ordered by the numeric value under key, smallest first.
// Non-dictionary entries and entries without the key sort as 0. For example, values 5, 2, 5 give
// the order 2, 5, 5 taken from indices 1, 0, 2.
CCArray* TKGameSession::getSortedArray(CCArray* items, const std::string& key) {
  std::vector<ItemPair> pairs;
  unsigned int n = items == nullptr ? 0 : items->count();
  for (unsigned int i = 0; i < n; ++i) {
    auto* entry = dynamic_cast<CCDictionary*>(items->objectAtIndex(i));
    pairs.push_back(
        ItemPair{static_cast<int>(i), entry == nullptr ? 0 : textValue(entry->objectForKey(key))});
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const ItemPair& a, const ItemPair& b) { return a.second < b.second; });
  CCArray* sorted = CCArray::create();
  for (const ItemPair& pair : pairs) {
    sorted->addObject(items->objectAtIndex(static_cast<unsigned int>(pair.first)));
  }
  return sorted;
}

// ---------------------------------------------------------------------------
// Shop unlocks, sale items, storage level and the cash rate.

void TKGameSession::addToUnlockItems(CCArray* items) {
  if (items == nullptr) {
    return;
  }
  for (unsigned int i = 0; i < items->count(); ++i) {
    unlockItemList->addObject(items->objectAtIndex(i));
  }
}

// Rebuilds the list of shop items unlocked at the player's level. The array is created and
// retained on first use and emptied on every later call.
void TKGameSession::setUnlockItemsInShop() {
  if (unlockItemsInshop == nullptr) {
    unlockItemsInshop = CCArray::create();
    unlockItemsInshop->retain();
  }
  unlockItemsInshop->removeAllObjects();
  TKPlayer* player = activePlayer();
  // The player's level is used as a row id. If no level row exists, the method returns with the
  // list empty and the tip left as it was.
  auto* levelRow = dynamic_cast<TKLevelDefault*>(rowOf(player->level));
  if (levelRow == nullptr) {
    return;
  }
  for (const std::string& idText : levelRow->unlockItemVec) {
    TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(idText);
    // Rows that are missing, of type "fruit", or with in_store -1 are skipped.
    if (row == nullptr || typeColumn(row) == "fruit" || row->in_store == -1) {
      continue;
    }
    int id = CommUtil::toInt(idText);
    int owned = 0;
    // Only animal and building rows have an owned count. Any other row counts as 0 owned and is
    // listed once its unlock level is reached.
    if (dynamic_cast<TKAnimalDefault*>(row) != nullptr) {
      owned = player->getAnimalCount(id);
    } else if (dynamic_cast<TKBuildingDefault*>(row) != nullptr) {
      owned = player->getBuildingCount(id);
    }
    if (owned == 0 && row->unlock_level <= player->level) {
      unlockItemsInshop->addObject(row);
    }
  }
  // This item is added only when all four conditions hold. Because it requires a non-zero building
  // count, the loop above, which needs zero owned, can never have added it already.
  if (player->getBuildingCount(kSpecialDecoration) != 0 &&
      player->getDecorationInOwnCount(kSpecialDecoration) != 0 &&
      SNSPlatform::shared()->isGoogleOrIosChannal() && useGuide1 == 0) {
    if (TKDBBaseDefault* row = rowOf(kSpecialDecoration)) {
      unlockItemsInshop->addObject(row);
    }
  }
  if (unlockItemsInshop->count() != 0) {
    Gui::shared()->showUnlockItemTip();
  } else {
    Gui::shared()->hideUnlockItemTip();
  }
}

// Scans the sale dictionary, comparing each key as a number. It returns the value of the first
// match, or 0 when there is no match or no sale data.
int TKGameSession::isSaleItem(int itemId) {
  if (saleItems == nullptr) {
    return 0;
  }
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(saleItems, element) {
    if (CommUtil::toInt(element->getStrKey()) == itemId) {
      return textValue(element->getObject());
    }
  }
  return 0;
}

bool TKGameSession::hasSaleItem() { return saleItems != nullptr && saleItems->count() > 0; }

int TKGameSession::getStorageLevel(int itemId) {
  TKPlayer* player = activePlayer();
  auto capacity =
      static_cast<unsigned int>(itemId == kSeedBarn ? player->seedMax : player->materialMax);
  // Examples: a capacity of 200 gives 1, 300 gives 2, and 401 gives 3.
  if (capacity <= 200u) {
    return 1;
  }
  return capacity <= 400u ? 2 : 3;
}

// The level row is looked up by the player's level. A missing row gives 0.
int TKGameSession::getCashToCoinNum() {
  auto* levelRow = dynamic_cast<TKLevelDefault*>(rowOf(activePlayer()->level));
  return levelRow == nullptr ? 0 : levelRow->cashtocoin;
}

// ---------------------------------------------------------------------------
// Reward dictionaries.

CCDictionary* TKGameSession::createRewardDict(std::string id, int amount) {
  CCDictionary* reward = CCDictionary::create();
  CCString* amountText = CCString::createWithFormat("%d", amount);
  struct Fixed {
    const char* id;
    const char* key;
  };
  static const Fixed kFixed[] = {{"100020", "points"},     {"100021", "coin"}, {"100022", "exp"},
                                 {"giftcard", "giftcard"}, {"charm", "charm"}, {"100037", "charm"},
                                 {"100034", "visitEnerge"}};
  // The first match returns. Both "charm" and "100037" map to the "charm" key.
  for (const Fixed& fixed : kFixed) {
    if (id == fixed.id) {
      reward->setObject(amountText, fixed.key);
      return reward;
    }
  }
  // This id always gives 3 visitEnerge, whatever the amount.
  if (id == "100035") {
    reward->setObject(CCString::create("3"), "visitEnerge");
    return reward;
  }
  TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(id);
  if (dynamic_cast<TKItemDefault*>(row) != nullptr) {
    CCDictionary* items = CCDictionary::create();
    items->setObject(amountText, id);
    reward->setObject(items, "packageReward");
    return reward;
  }
  auto* building = dynamic_cast<TKBuildingDefault*>(row);
  if (building != nullptr && building->type == "decoration") {
    CCDictionary* items = CCDictionary::create();
    items->setObject(amountText, id);
    reward->setObject(items, "decoration");
    // One object, whatever the amount.
    TKPlayer* player = activePlayer();
    // The building is added now, while the dictionary is being built, not when the icon lands.
    if (TKEntity* model = player->createTKEntityByItemId(CommUtil::toInt(id))) {
      player->addBuilding(model);
    }
  }
  return reward;
}

// Applies a reward built by createRewardDict when its icon lands. It updates the player for each
// key present, then releases the dictionary once and removes the icon. Finally it runs the HUD
// action of the last matching key, which is an empty string when nothing matched or the data is
// null.
void TKGameSession::layerAddValueForPlayer(CCNode* icon, void* data) {
  auto* reward = static_cast<CCDictionary*>(data);
  std::string target;
  TKPlayer* player = activePlayer();
  auto amountOf = [reward](const char* key) -> CCString* {
    return reward == nullptr ? nullptr : dynamic_cast<CCString*>(reward->objectForKey(key));
  };
  if (reward != nullptr) {
    if (auto* items = dynamic_cast<CCDictionary*>(reward->objectForKey("packageReward"))) {
      CCDictElement* element = nullptr;
      CCDICT_FOREACH(items, element) {
        TKItemDefault* row = TKModelRows::item(std::string(element->getStrKey()));
        if (row == nullptr) {
          continue;
        }
        const std::string& type = row->type;
        if (type == "ticket" || type == "gear") {
          target = "ticket";
        }
        int total = 0;
        int capacity = 0;
        // Only crop and "machine" items have a queue of totals. Every other item shows its storage
        // layer with total and capacity 0.
        CCArray* queue = type == "crop"      ? cropTotalQueue
                         : type == "machine" ? materialTotalQueue
                                             : nullptr;
        if (queue != nullptr && queue->count() > 0) {
          // The second queued total is shown, and the first is popped. When a single entry is
          // left, the current package total is shown instead. For example, a queue of [40, 55]
          // shows 55 and leaves [55].
          if (queue->count() >= 2) {
            auto* second = dynamic_cast<CCInteger*>(queue->objectAtIndex(1));
            total = second == nullptr ? 0 : second->getValue();
          } else {
            total = type == "crop" ? getCropItemNum() : getMaterialItemNum();
          }
          queue->removeObjectAtIndex(0, true);
          capacity = type == "crop" ? player->seedMax : player->materialMax;
        }
        Gui::shared()->showStorageLayer(type, total, capacity);
      }
    }
    // The checks run in a fixed order, and each one overwrites target. So a reward holding both
    // "coin" and "charm" ends with target "charm".
    if (CCString* v = amountOf("exp")) {
      target = "exp";
      player->updatePlayerData("exp", v->intValue());
      // The experience icon flown into the loot layer is tagged by its
      // amount; it goes when the experience arrives.
      if (CCNode* loot = UIUtil::getContainerByTag(2500)) {
        loot->removeChildByTag(UIUtil::flightTag(100022, v->intValue()), true);
      }
    }
    if (CCString* v = amountOf("coin")) {
      target = "coin";
      player->updatePlayerData("coin", v->intValue());
    }
    // Both "point" and "points" add to the player's "points" value.
    if (CCString* v = amountOf("point")) {
      target = "point";
      player->updatePlayerData("points", v->intValue());
    }
    if (CCString* v = amountOf("visitEnerge")) {
      target = "visitEnerge";
      player->updatePlayerData("visitEnerge", v->intValue());
    }
    // "energy" adds to the same "visitEnerge" value as the key above.
    if (CCString* v = amountOf("energy")) {
      target = "visitEnerge";
      player->updatePlayerData("visitEnerge", v->intValue());
    }
    if (CCString* v = amountOf("charm")) {
      target = "charm";
      player->updatePlayerCharm(v->intValue());
    }
    if (CCString* v = amountOf("points")) {
      target = "point";
      player->updatePlayerData("points", v->intValue());
    }
    if (CCString* v = amountOf("giftcard")) {
      target = "giftcard";
      player->updatePlayerData("giftCard", v->intValue());
    }
    if (dynamic_cast<CCDictionary*>(reward->objectForKey("decoration")) != nullptr) {
      target = "shop";
    }
    if (CCString* v = amountOf("easteractreward")) {
      target = "easteract";
      player->addEasterEgg(v->intValue(), 1);
    }
    // This release gives up the reference to the data pointer, so the caller has to pass a
    // dictionary with a reference to give up.
    reward->release();
  }
  if (icon != nullptr) {
    icon->removeFromParentAndCleanup(true);
  }
  Gui::shared()->doTargetAction(target);
}

}  // namespace TillKeep
