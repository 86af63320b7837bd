// The gift controller and the gear state read the load-game "gifts",
// "conGift" and "gearData" of the game server (and the gear state the answer
// to a gear request). Any reply text, turned into dictionaries by the reply
// converter, is read as the load does: the lists hold only what the reply
// gave, every gear record names its friend and time and the gear item, and
// the controller's answers stay in range.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Controller/TKAllfriendSeleManager.h"
#include "Controller/TKGiftController.h"
#include "FuzzScene.h"
#include "engine2d.h"

using engine2d::CCArray;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace {

CCDictionary* dictAt(CCDictionary* data, const char* key) {
  return dynamic_cast<CCDictionary*>(data->objectForKey(key));
}

void checkGear(CCArray* records) {
  for (unsigned int i = 0; i < records->count(); ++i) {
    auto* record = dynamic_cast<CCDictionary*>(records->objectAtIndex(i));
    if (record == nullptr) __builtin_trap();
    auto* item = dynamic_cast<CCString*>(record->objectForKey("itemId"));
    if (item == nullptr || item->m_sString != "100041") __builtin_trap();
    if (dynamic_cast<CCString*>(record->objectForKey("gameuid")) == nullptr ||
        dynamic_cast<CCString*>(record->objectForKey("time")) == nullptr) {
      __builtin_trap();
    }
  }
}

void read(CCDictionary* data) {
  TillKeep::TKGiftController* gifts = TillKeep::TKGiftController::shared();
  gifts->initData(dictAt(data, "gifts"));
  gifts->initConGiftData(dictAt(data, "conGift"));
  const int count = gifts->getAllGiftsCount();
  if (count < static_cast<int>(gifts->giftRecive->count())) __builtin_trap();
  gifts->canGetGift();
  for (unsigned int i = 0; i < gifts->giftList->count(); ++i) {
    auto* entry = dynamic_cast<CCDictionary*>(gifts->giftList->objectAtIndex(i));
    if (entry == nullptr || entry->count() != 1) __builtin_trap();
  }
  TillKeep::TKAllfriendSeleManager* gear = TillKeep::TKAllfriendSeleManager::shared();
  gear->initData(dictAt(data, "gearData"));
  checkGear(gear->getRequiredArr());
  checkGear(gear->getAcceptedArr());
  if (gear->getsendTimes() != static_cast<int>(gear->getsendGameuidsArr()->count()) ||
      gear->getsendGameuidsArr()->count() != gear->getsendTimeArr()->count()) {
    __builtin_trap();
  }
  // An index past the lists changes nothing (and sends nothing).
  const unsigned int received = gifts->giftRecive->count();
  gifts->doAcceptAction(static_cast<int>(received));
  gifts->doAcceptAction(-1);
  if (gifts->giftRecive->count() != received) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzkit::quietStart(false);
  return fuzzkit::readReply(data, size, read);
}
