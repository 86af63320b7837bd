/*
 * Reads the server's gear-exchange data into four retained arrays. Sent requests from the last day
 * are split into parallel game-id and time arrays, with a count. Requests and gears received from
 * friends become records built by gearRecord. entriesOf and pairAt accept lists and pairs as
 * index-keyed dictionaries or as arrays. The shared instance is built on first use and never
 * released.
 */
#include "Controller/TKAllfriendSeleManager.h"

#include <functional>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"

namespace TillKeep {

using namespace engine2d;

namespace {

// Seconds in a day: a sent request counts only while now minus its time is below this.
const int kDay = 86400;
const char* const kGearItemId = "100041";

/// The entries of one list of the server format, in order (a list arrives
/// as a dictionary keyed "0", "1", ...; a real array is read as well).
std::vector<CCObject*> entriesOf(CCDictionary* data, const char* key) {
  std::vector<CCObject*> out;
  CCObject* list = data != nullptr ? data->objectForKey(key) : nullptr;
  if (auto* dict = dynamic_cast<CCDictionary*>(list)) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(dict, element) { out.push_back(element->getObject()); }
  } else if (auto* array = dynamic_cast<CCArray*>(list)) {
    for (unsigned int i = 0; i < array->count(); ++i) out.push_back(array->objectAtIndex(i));
  }
  return out;
}

/// Element `i` of a pair as a text; null when the entry is not a pair.
CCString* pairAt(CCObject* entry, int i) {
  if (auto* dict = dynamic_cast<CCDictionary*>(entry)) {
    return dynamic_cast<CCString*>(dict->objectForKey(i == 0 ? "0" : "1"));
  }
  if (auto* array = dynamic_cast<CCArray*>(entry)) {
    return static_cast<unsigned int>(i) < array->count()
               ? dynamic_cast<CCString*>(array->objectAtIndex(i))
               : nullptr;
  }
  return nullptr;
}

CCDictionary* gearRecord(CCString* gameuid, CCString* time) {
  CCDictionary* record = CCDictionary::create();
  record->setObject(gameuid, "gameuid");
  record->setObject(time, "time");
  record->setObject(CCString::create(kGearItemId), "itemId");
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // "level" is added only when the friend is found among the session's album players; otherwise
  // the record has no such key.
  TKPlayer* friendPlayer = session != nullptr ? session->getAlbumPlayer(gameuid->intValue()) : nullptr;
  if (friendPlayer != nullptr) {
    record->setObject(CCString::createWithFormat("%d", friendPlayer->level), "level");
  }
  return record;
}

}  // namespace

TKAllfriendSeleManager* TKAllfriendSeleManager::shared() {
  static TKAllfriendSeleManager* s_instance = [] {
    auto* manager = new TKAllfriendSeleManager();
    manager->init();
    return manager;
  }();
  return s_instance;
}

TKAllfriendSeleManager::TKAllfriendSeleManager() {
  // All four arrays are created and retained here, so the getters return a list until a setter
  // stores null.
  for (CCArray** list : {&sendGameuidsArr, &sendTimeArr, &RequiredArr, &AcceptedArr}) {
    *list = CCArray::create();
    (*list)->retain();
  }
}

TKAllfriendSeleManager::~TKAllfriendSeleManager() {
  CC_SAFE_RELEASE(sendGameuidsArr);
  CC_SAFE_RELEASE(sendTimeArr);
  CC_SAFE_RELEASE(RequiredArr);
  CC_SAFE_RELEASE(AcceptedArr);
}

void TKAllfriendSeleManager::replace(CCArray*& member, CCArray* list) {
  // Retaining the new list before releasing the old one keeps a list held only by the member
  // valid. A null list is allowed and leaves the member null.
  if (list == member) return;
  CC_SAFE_RETAIN(list);
  CC_SAFE_RELEASE(member);
  member = list;
}

void TKAllfriendSeleManager::initData(CCDictionary* data) {
  for (CCArray*& list : {std::ref(sendGameuidsArr), std::ref(sendTimeArr), std::ref(RequiredArr),
                         std::ref(AcceptedArr)}) {
    // A setter may have stored null; such lists are rebuilt here before being emptied.
    if (list == nullptr) {
      list = CCArray::create();
      list->retain();
    }
    list->removeAllObjects();
  }
  sendTimes = 0;
  const int now = CommUtil::getCurrentTime();
  for (CCObject* entry : entriesOf(data, "send")) {
    CCString* gameuid = pairAt(entry, 0);
    CCString* time = pairAt(entry, 1);
    // Entries that are not a pair of texts are skipped and not counted.
    if (gameuid == nullptr || time == nullptr) continue;
    // For example, with now = 100000, a time of 20000 gives 80000, so it is counted; a time of
    // 10000 gives 90000, so it is dropped.
    if (now - time->intValue() < kDay) {
      ++sendTimes;
      sendGameuidsArr->addObject(gameuid);
      sendTimeArr->addObject(time);
    }
  }
  for (CCObject* entry : entriesOf(data, "request")) {
    CCString* gameuid = pairAt(entry, 0);
    CCString* time = pairAt(entry, 1);
    // Received requests and gears are kept whatever their age; only sent requests are limited to a
    // day.
    if (gameuid != nullptr && time != nullptr) RequiredArr->addObject(gearRecord(gameuid, time));
  }
  for (CCObject* entry : entriesOf(data, "get")) {
    CCString* gameuid = pairAt(entry, 0);
    CCString* time = pairAt(entry, 1);
    if (gameuid != nullptr && time != nullptr) AcceptedArr->addObject(gearRecord(gameuid, time));
  }
}

}  // namespace TillKeep
