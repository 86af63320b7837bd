/*
 * Keeps what a shop purchase applied locally and reconciles it with the server through the
 * command's callbacks. attachTo routes success to onReply and failure to onRefused. onReply moves
 * the purses by the difference between the price the server names and the amount charged, while
 * onRefused reverses the items, the purses and the offer mark.
 */
#include "Util/ShopPurchase.h"

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Shop/ShopUI.h"

using engine2d::CCCallFuncO;
using engine2d::CCDictionary;
using engine2d::CCObject;
using engine2d::CCString;

namespace TillKeep {

namespace {

// Gives 0 for a null dictionary, a missing key or a value that is not a string.
int textInt(CCDictionary* dict, const char* key) {
  auto* text = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return text != nullptr ? text->intValue() : 0;
}

}  // namespace

ShopPurchase* ShopPurchase::create() {
  auto* purchase = new ShopPurchase();
  purchase->autorelease();
  return purchase;
}

void ShopPurchase::attachTo(TKNetCommand* command) {
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(ShopPurchase::onReply), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(ShopPurchase::onRefused), nullptr));
}

void ShopPurchase::onReply(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  TKPlayer* p = TKGameObjectManager::shared()->getActivePlayer();
  if (data == nullptr || p == nullptr) return;
  // Starts from the charged amounts, so a reply without "cost" changes nothing.
  int cash = cashCharged;
  int coins = coinsCharged;
  // A dictionary cost sets both amounts, with missing parts as 0; a scalar cost sets only the
  // cash. If 3 cash was charged and the reply's cost is 5, the call is updateCashAndCoin(2, 0).
  if (auto* cost = dynamic_cast<CCDictionary*>(data->objectForKey("cost"))) {
    cash = textInt(cost, "points");
    coins = textInt(cost, "coin");
  } else if (data->objectForKey("cost") != nullptr) {
    cash = data->valueForKey("cost")->intValue();
  }
  if (cash != cashCharged || coins != coinsCharged) {
    p->updateCashAndCoin(cash - cashCharged, coins - coinsCharged);
  }
}

void ShopPurchase::onRefused(CCObject*) {
  engine2d::CCLog("shop purchase of %d refused: undone", itemId);
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  if (s != nullptr) {
    // Removes each added count. The purses get the charged amounts with the sign flipped, so coins
    // the purchase gave (a negative coinsCharged) are taken back.
    for (const auto& item : items) s->updatePackageItemCountById(item.first, -item.second);
  }
  if (TKPlayer* p = TKGameObjectManager::shared()->getActivePlayer()) {
    p->updateCashAndCoin(-cashCharged, -coinsCharged);
  }
  if (offerId != 0 && s != nullptr && s->packageBuyItems != nullptr) {
    // Marks the offer as not bought ("0") under its id, then refreshes the shop screen only if one
    // exists.
    s->packageBuyItems->setObject(CCString::create("0"), std::to_string(offerId));
    if (ShopUI::hasShared()) ShopUI::shared()->refreshItemData();
  }
}

}  // namespace TillKeep
