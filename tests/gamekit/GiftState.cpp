/*
 * Sets the gift controller's shared lists in place: the reset empties its four arrays, both uid
 * containers and acceptTime, and the setters refill the received, building-gift and sendable
 * arrays with made-up records or the test's own elements. State persists on the singleton between
 * calls until a reset.
 */
#include "gamekit/GiftState.h"

using namespace engine2d;
using TillKeep::TKAllfriendSeleManager;
using TillKeep::TKGiftController;

namespace gamekit {

namespace {
// The array is emptied and refilled rather than swapped, so anything holding the controller's
// pointer sees the new elements; a null source leaves it empty.
void fill(CCArray* list, CCArray* from) {
  list->removeAllObjects();
  if (from != nullptr) list->addObjectsFromArray(from);
}
}  // namespace

void resetTKGiftController() {
  TKGiftController* gifts = TKGiftController::shared();
  for (CCArray* list : {gifts->giftRecive, gifts->giftRequest, gifts->giftList, gifts->conGiftList}) {
    list->removeAllObjects();
  }
  gifts->giftSendUids.clear();
  gifts->giftRequestUids.clear();
  gifts->acceptTime = 0;
}

void resetTKAllfriendSeleManager() {
  TKAllfriendSeleManager::shared()->initData(nullptr);
}

void setPendingGiftCount(int count) {
  CCArray* list = TKGiftController::shared()->giftRecive;
  list->removeAllObjects();
  for (int i = 0; i < count; ++i) {
    CCDictionary* record = CCDictionary::create();
    record->setObject(CCString::create("1"), "gameuid");
    record->setObject(CCString::create("100004"), "itemId");
    // Date and time count up from 1, so each record differs: a count of 3 gives dates 1, 2 and 3.
    record->setObject(CCString::createWithFormat("%d", i + 1), "date");
    record->setObject(CCString::createWithFormat("%d", i + 1), "time");
    list->addObject(record);
  }
}

void setCanGetGift(bool can) {
  setPendingGiftCount(can ? 1 : 0);
  TKGiftController::shared()->acceptTime = 0;
}

void setGiftLists(CCArray* received, CCArray* continuous, CCArray* sendable) {
  TKGiftController* gifts = TKGiftController::shared();
  fill(gifts->giftRecive, received);
  fill(gifts->conGiftList, continuous);
  fill(gifts->giftList, sendable);
}

}  // namespace gamekit
