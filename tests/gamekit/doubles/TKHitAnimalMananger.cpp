/*
 * Records each pest request in pestCalls() as its view plus a "key:value" reward text. It sends
 * start and stop to the shared feature log.
 */
#include "gamekit/doubles/TKHitAnimalMananger.h"
#include "gamekit/doubles/FeatureManagers.h"

namespace gamekit {
std::vector<PestCall>& pestCalls() {
  static std::vector<PestCall> calls;
  return calls;
}
}  // namespace gamekit

namespace TillKeep {

TKHitAnimalMananger* TKHitAnimalMananger::shared() {
  static TKHitAnimalMananger instance;
  return &instance;
}

void TKHitAnimalMananger::addAnimal(TKIsoEntity* view, engine2d::CCDictionary* reward) {
  gamekit::PestCall call;
  call.view = view;
  engine2d::CCArray* keys = reward != nullptr ? reward->allKeys() : nullptr;
  // Each key overwrites the reward, so only the last key in allKeys order survives. For example,
  // {"301":"2"} gives "301:2". A value that is not a string gives "301:", and a null reward leaves
  // the text empty.
  for (unsigned int i = 0; keys != nullptr && i < keys->count(); ++i) {
    auto* key = static_cast<engine2d::CCString*>(keys->objectAtIndex(i));
    auto* value = dynamic_cast<engine2d::CCString*>(reward->objectForKey(key->getCString()));
    call.reward = std::string(key->getCString()) + ":" + (value ? value->getCString() : "");
  }
  gamekit::pestCalls().push_back(call);
}
void TKHitAnimalMananger::start() { gamekit::featureCalls().add("TKHitAnimalMananger::start"); }
void TKHitAnimalMananger::stop() { gamekit::featureCalls().add("TKHitAnimalMananger::stop"); }

}  // namespace TillKeep
