/*
 * Checks whether the player can pay for a building, decoration, animal or pet, and when not, opens
 * the warn dialog offering the shortfall for cash. checkCanBuy holds the iso entity and node. The
 * dialog's callbacks, buyNeedSourceBack and coinToCashBack, apply the purchase locally, send the
 * command with a ShopPurchase attached and finish through doBuyAct, which hands the entity to the
 * stage and clears what was held. A declined coin offer clears the held entity's tiles instead.
 */
#include "Util/ShopUtil.h"

#include <cmath>
#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/ShopPurchase.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Layer/TKIsoDecLinkController.h"
#include "View/Widget/TKShowScrollingText.h"

using engine2d::CCCallFuncO;
using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCString;

namespace TillKeep {

namespace {

// The item id under which missing coins appear in the shortage dictionary and in the coin purchase
// log.
constexpr const char* kCoinItem = "100021";

// Either may be null. checkMaterials is reached only after checkCanBuy(int) has checked the
// session.
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void openRecharge() {
  // Shows the recharge popup only when setShowCash returns a layer.
  if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
}

int textInt(CCDictionary* dict, const char* key) {
  auto* text = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return text != nullptr ? text->intValue() : 0;
}

}  // namespace

ShopUtil* ShopUtil::shared() {
  static ShopUtil* s_util = new ShopUtil();
  return s_util;
}

void ShopUtil::setIsoEntity(TKIsoEntity* entity) {
  // Returning on the same pointer and retaining before releasing keep the held entity from being
  // freed by its own reassignment.
  if (entity == m_isoEntity) return;
  CC_SAFE_RETAIN(entity);
  CC_SAFE_RELEASE(m_isoEntity);
  m_isoEntity = entity;
}

void ShopUtil::setNode(CCNode* node) {
  if (node == m_node) return;
  CC_SAFE_RETAIN(node);
  CC_SAFE_RELEASE(m_node);
  m_node = node;
}

// Splits "id:count" pieces on commas and drops pieces without a colon or with an id of 0 or less:
// "101:2,x,0:5,102:1" gives (101,2),(102,1). A count is kept as parsed, even 0 or negative, and a
// trailing comma adds nothing.
std::vector<std::pair<int, int>> ShopUtil::parseNeeds(const std::string& text) {
  std::vector<std::pair<int, int>> needs;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    const std::size_t colon = part.find(':');
    if (colon != std::string::npos) {
      // Numbers past the int range are held at its ends.
      const int id = CommUtil::toInt(part.substr(0, colon));
      const int count = CommUtil::toInt(part.substr(colon + 1));
      if (id > 0) needs.emplace_back(id, count);
    }
    start = end + 1;
  }
  return needs;
}

// Rounds coins divided by the rate to the nearest cash, with 1 as the least; a rate below 1 counts
// as 1. At 10 coins per cash, 25 coins give 2.5, rounded to 3, and 4 coins give 0.4, rounded to 0
// and then raised to 1.
int ShopUtil::coinOfferCash(int coinsMissing, int cashToCoin) {
  if (cashToCoin < 1) cashToCoin = 1;
  const float quotient = static_cast<float>(coinsMissing) / static_cast<float>(cashToCoin);
  const int cash = static_cast<int>(std::round(quotient));
  return cash <= 0 ? 1 : cash;
}

// Sums each count times the item's cash cost; a negative cost counts as 0, and entries without a
// string count or an item row are skipped.
int ShopUtil::shortageCash(CCDictionary* shortage) {
  int total = 0;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(shortage, element) {
    auto* count = dynamic_cast<CCString*>(element->getObject());
    TKItemDefault* row = TKModelRows::item(std::string(element->getStrKey()));
    if (count == nullptr || row == nullptr) continue;
    total += count->intValue() * std::max(0, row->cash_cost);
  }
  return total;
}

// Accepts a CCString of 1 to 9 decimal digits or a CCInteger; anything else, or a value above
// kMostCharged, gives -1. "120" gives 120, while "-5" and "12a" give -1.
int ShopUtil::replyAmount(CCDictionary* data, const char* key) {
  engine2d::CCObject* value = data != nullptr ? data->objectForKey(key) : nullptr;
  long long amount = -1;
  if (auto* text = dynamic_cast<CCString*>(value)) {
    const std::string digits = text->getCString();
    if (!digits.empty() && digits.size() <= 9 &&
        digits.find_first_not_of("0123456789") == std::string::npos) {
      amount = std::atoll(digits.c_str());
    }
  } else if (auto* number = dynamic_cast<engine2d::CCInteger*>(value)) {
    amount = number->getValue();
  }
  return amount >= 0 && amount <= kMostCharged ? static_cast<int>(amount) : -1;
}

// Only a dictionary cost whose two amounts both read is followed. If 10 cash was charged and the
// reply has points 12 and coin 0, the call is updateCashAndCoin(2, 0).
void ShopUtil::followPurchaseReply(int cashCharged, CCDictionary* data) {
  auto* cost = data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("cost")) : nullptr;
  TKPlayer* p = player();
  if (cost == nullptr || p == nullptr) return;
  const int cash = replyAmount(cost, "points");
  const int coins = replyAmount(cost, "coin");
  if (cash < 0 || coins < 0) return;
  if (cash != cashCharged || coins != 0) p->updateCashAndCoin(cash - cashCharged, coins);
}

void ShopUtil::floatingMessage(const char* key) {
  TKShowScrollingText::create(TKLocalization::sharedLocalization()->getRawText(key),
                              engine2d::CCPoint(0, 0), 3.0f, engine2d::ccBLACK, 32.0f);
}

// The id comes from the building row when there is one, else from the model's item id, and the
// result is 0 when the database lacks it. The animal flag is cleared and the entity held for
// doBuyAct before the price check.
int ShopUtil::checkCanBuy(TKIsoEntity* entity) {
  if (entity == nullptr || entity->getModel() == nullptr) return 0;
  TKEntity* model = entity->getModel();
  const int itemId = model->buildingRow != nullptr ? TKModelRows::idOf(model->buildingRow)
                                                   : model->itemId;
  if (TKDatabaseDefault::shared()->objectForKey(itemId) == nullptr) return 0;
  setIsAnimalBuy(false);
  setIsoEntity(entity);
  return checkCanBuy(itemId);
}

// The id comes from the pasture animal or the pet's model, and is 0 for any other node. The entity
// and the node are held and the animal flag is set, so doBuyAct uses dobuyAnimalAct.
int ShopUtil::checkCanBuy(TKIsoEntity* entity, CCNode* node) {
  int itemId = 0;
  if (auto* animal = dynamic_cast<TKIsoPastureAnimal*>(node)) {
    itemId = animal->getAnimalItemId();
  } else if (auto* pet = dynamic_cast<TKIsoPet*>(node)) {
    if (pet->getModel() != nullptr) itemId = pet->getModel()->itemId;
  }
  setIsoEntity(entity);
  setNode(node);
  setIsAnimalBuy(true);
  return checkCanBuy(itemId);
}

// Returns 1 when the player can pay and 0 otherwise. A cash, coin or material shortfall has
// already opened its dialog, but a missing player, session or row returns 0 with no dialog.
int ShopUtil::checkCanBuy(int itemId) {
  TKPlayer* p = player();
  TKGameSession* s = session();
  if (p == nullptr || s == nullptr) return 0;
  std::string needs;
  std::string kind;
  int cashPrice = 0;
  if (TKAnimalDefault* animal = TKModelRows::animal(itemId)) {
    needs = animal->ticket_cost;
    cashPrice = animal->cash_cost;
  } else {
    if (TKGameController::shared()->isBuySpecialTree(itemId)) {
      // A special tree is paid at the price and needs of the offer taken.
      itemId = TKGameController::shared()->getMagicFruitId();
    }
    TKBuildingDefault* row = TKModelRows::building(itemId);
    if (row == nullptr) return 0;
    needs = row->ticket_cost;
    cashPrice = row->cash_cost;
    kind = row->type;
  }
  // A decoration or farmland the player already owns at least one of passes without any price
  // check.
  if ((kind == "decoration" || kind == "farmland") && p->getDecorationInOwnCount(itemId) >= 1) {
    return 1;
  }
  // Material needs come before any price, so a row with needs never reaches the cash or coin
  // checks.
  if (!needs.empty()) return checkMaterials(needs);

  const int coinPrice = p->getBuyableItemCoinPrice(itemId);
  // A positive sale price replaces the list price, for cash and for coins alike.
  const int sale = s->isSaleItem(itemId);
  if (cashPrice >= 1) {
    const int price = sale > 0 ? sale : cashPrice;
    if (p->points >= price) return 1;
    // The recharge popup and the message appear only when checkAndBuySms returns false.
    if (!TKWarnLayer::checkAndBuySms(price - p->points)) {
      openRecharge();
      floatingMessage("moneyNotEnough");
    }
    return 0;
  }
  // No cash price and a coin price below 1 count as free.
  if (coinPrice < 1) return 1;
  const int price = sale > 0 ? sale : coinPrice;
  if (p->coin >= price) return 1;
  offerCoins(price, p->coin);
  return 0;
}

// Each shortage value is the missing count, and cash adds missing times the item's cash cost: a
// need of 5 with 2 held at cost 3 gives 3 missing and 9 cash. The confirm callback carries the
// shortage, so buyNeedSourceBack works its price out again from it.
int ShopUtil::checkMaterials(const std::string& needs) {
  TKGameSession* s = session();
  CCDictionary* shortage = CCDictionary::create();
  int cash = 0;
  for (const auto& need : parseNeeds(needs)) {
    const int have = s->getItemCountInPackageById(need.first);
    if (have >= need.second) continue;
    const int missing = need.second - have;
    shortage->setObject(CCString::createWithFormat("%d", missing), std::to_string(need.first));
    TKItemDefault* row = TKModelRows::item(need.first);
    cash += missing * (row != nullptr ? std::max(0, row->cash_cost) : 0);
  }
  if (shortage->count() == 0) return 1;
  TKWarnLayer::shared()->show(
      shortage, cash,
      CCCallFuncO::create(this, callfuncO_selector(ShopUtil::buyNeedSourceBack), shortage),
      nullptr, false);
  return 0;
}

// The confirm callback carries the record with "coin" and "point", and the cancel callback carries
// "cancel"; both go to coinToCashBack.
void ShopUtil::offerCoins(int price, int coins) {
  const int missing = price - coins;
  TKGameSession* s = session();
  const int cash = coinOfferCash(missing, s != nullptr ? s->getCashToCoinNum() : 1);
  CCDictionary* record = CCDictionary::create();
  record->setObject(CCString::createWithFormat("%d", missing), "coin");
  record->setObject(CCString::createWithFormat("%d", cash), "point");
  CCDictionary* shortage = CCDictionary::create();
  shortage->setObject(CCString::createWithFormat("%d", missing), kCoinItem);
  TKWarnLayer::shared()->show(
      shortage, cash,
      CCCallFuncO::create(this, callfuncO_selector(ShopUtil::coinToCashBack), record),
      CCCallFuncO::create(this, callfuncO_selector(ShopUtil::coinToCashBack),
                          CCString::create("cancel")),
      false);
  floatingMessage("coinNotEnough");
}

// The price is worked out from the shortage when the player confirms, and too little cash opens
// recharge without buying. Items are added and cash charged before sending, and the ShopPurchase
// records both so a refusal can undo them.
void ShopUtil::buyNeedSourceBack(CCObject* object) {
  auto* shortage = dynamic_cast<CCDictionary*>(object);
  TKPlayer* p = player();
  TKGameSession* s = session();
  if (shortage == nullptr || p == nullptr || s == nullptr) return;
  const int total = shortageCash(shortage);
  if (p->points < total) {
    openRecharge();
    return;
  }
  ShopPurchase* purchase = ShopPurchase::create();
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(shortage, element) {
    auto* count = dynamic_cast<CCString*>(element->getObject());
    if (count == nullptr) continue;
    const int id = std::atoi(element->getStrKey());
    s->updatePackageItemCountById(id, count->intValue());
    purchase->items.emplace_back(id, count->intValue());
    // The first id seen names the purchase in the log.
    if (purchase->itemId == 0) purchase->itemId = id;
  }
  p->updateCashAndCoin(total, 0);
  purchase->cashCharged = total;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("BuyItemCommand");
  command->add("items", shortage);
  purchase->attachTo(command);
  command->doSend();
  doBuyAct();
}

void ShopUtil::coinToCashBack(CCObject* answer) {
  if (auto* text = dynamic_cast<CCString*>(answer)) {
    // A string answer other than "cancel" does nothing; a dictionary answer is the confirmed coin
    // purchase.
    if (std::string(text->getCString()) != "cancel") return;
    // Declined: the held object gives its cells back; a joining piece also
    // leaves its neighbours' joins.
    if (m_isoEntity != nullptr) m_isoEntity->clearTiles();
    if (m_isoEntity != nullptr && m_isoEntity->isLinkIso()) {
      if (auto* piece = dynamic_cast<TKIsoDecoration*>(m_isoEntity)) {
        TKIsoDecLinkController::shared()->deleteIsoEntity(piece);
      }
      TKIsoDecLinkController::shared()->endRefreshIso(m_isoEntity, false);
    }
    setIsoEntity(nullptr);
    setNode(nullptr);
    setIsAnimalBuy(false);
    return;
  }
  auto* record = dynamic_cast<CCDictionary*>(answer);
  TKPlayer* p = player();
  if (record == nullptr || p == nullptr) return;
  const int cash = textInt(record, "point");
  const int coins = textInt(record, "coin");
  if (p->points < cash) {
    openRecharge();
    return;
  }
  ShopPurchase* purchase = ShopPurchase::create();
  purchase->itemId = std::atoi(kCoinItem);
  purchase->cashCharged = cash;
  // Negative because the purchase gives coins, so onRefused takes them back and onReply's
  // difference math treats them as coins given.
  purchase->coinsCharged = -coins;
  CCDictionary* source = CCDictionary::create();
  source->setObject(CCString::create("lackCoinBuy"), "type");
  source->setObject(CCString::createWithFormat("%d", coins), "num");
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("BuySouceByCash");
  command->add("source", source);
  purchase->attachTo(command);
  command->doSend();
  // Applied after doSend, while buyNeedSourceBack charges before sending.
  p->updateCashAndCoin(cash, -coins);
  doBuyAct();
}

// A non-animal entity goes to dobuyEntityAct with one more retain, since setIsoEntity(nullptr)
// below drops this object's hold; an animal also needs the held node. The held state is cleared
// either way.
void ShopUtil::doBuyAct() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (m_isoEntity != nullptr && stage != nullptr) {
    if (!m_isAnimalBuy) {
      m_isoEntity->retain();  // the stage's purchase lets it go
      stage->dobuyEntityAct(m_isoEntity);
    } else if (m_node != nullptr) {
      stage->dobuyAnimalAct(m_isoEntity, m_node);
    }
  }
  setIsoEntity(nullptr);
  setNode(nullptr);
  setIsAnimalBuy(false);
}

}  // namespace TillKeep
