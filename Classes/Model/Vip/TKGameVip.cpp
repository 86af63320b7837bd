/*
 * Creates, owns and queries the VIP lists and the player's VIP user data. Each list and the user
 * data is created on first request and retained, and the destructor releases all four. Lookups
 * scan a list from the front by id. The usage check combines the VIP end time, the function's
 * configured limit and the used count kept in the user data.
 */
#include "Model/Vip/TKGameVip.h"

#include "Model/Vip/TKVipCardData.h"
#include "Model/Vip/TKVipFuncData.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/CommUtil.h"

namespace TillKeep {

using engine2d::CCArray;
using engine2d::CCObject;

TKGameVip::~TKGameVip() {
  CC_SAFE_RELEASE(friendDataList);
  CC_SAFE_RELEASE(userData);
  CC_SAFE_RELEASE(cardDataList);
  CC_SAFE_RELEASE(funcDataList);
}

bool TKGameVip::init() { return true; }

// The autoreleased array is retained so it outlives the current autorelease pool, and the
// destructor releases it. Taking the field by reference lets this one helper serve all three
// lists.
static CCArray* listOnFirstUse(CCArray*& field) {
  if (field == nullptr) {
    field = CCArray::create();
    field->retain();
  }
  return field;
}

CCArray* TKGameVip::getCardDataList() { return listOnFirstUse(cardDataList); }
CCArray* TKGameVip::getFuncDataList() { return listOnFirstUse(funcDataList); }
CCArray* TKGameVip::getFriendDataList() { return listOnFirstUse(friendDataList); }

TKVipUserData* TKGameVip::getUserData() {
  if (userData == nullptr) {
    userData = TKVipUserData::create();
    userData->retain();
  }
  return userData;
}

TKVipCardData* TKGameVip::getCardData(int cardId) {
  CCArray* cards = getCardDataList();
  for (unsigned int i = 0; i < cards->count(); ++i) {
    // The dynamic_cast skips any element that is not a card, so a foreign object in the list is
    // passed over instead of being misread.
    auto* card = dynamic_cast<TKVipCardData*>(cards->objectAtIndex(i));
    if (card != nullptr && card->cardId == cardId) {
      return card;
    }
  }
  return nullptr;
}

void TKGameVip::removeCardData(int cardId) {
  TKVipCardData* card = getCardData(cardId);
  if (card != nullptr) {
    // A card was found, so getCardDataList has already created the list and the field is not null
    // here.
    cardDataList->removeObject(card);
  }
}

int TKGameVip::getFuncMax(int funcId) {
  CCArray* funcs = getFuncDataList();
  for (unsigned int i = 0; i < funcs->count(); ++i) {
    auto* func = dynamic_cast<TKVipFuncData*>(funcs->objectAtIndex(i));
    if (func != nullptr && func->funcId == funcId) {
      return func->maxUses;
    }
  }
  return 0;
}

int TKGameVip::getFuncUsed(int funcId) { return getUserData()->getFuncUsed(funcId); }

void TKGameVip::addFuncUsed(int funcId) { getUserData()->addFuncUsed(funcId); }

bool TKGameVip::isVip() { return getUserData()->vipEndTime > CommUtil::getCurrentTime(); }

bool TKGameVip::isFuncAvailable(int funcId) {
  if (!isVip()) {
    return false;
  }
  int max = getFuncMax(funcId);
  // An unlisted function has a max of 0 and so is never available. For example, with a max of 3,
  // two uses leave it available and three do not.
  return max >= 1 && getFuncUsed(funcId) < max;
}

}  // namespace TillKeep
