/*
 * Forwards observer registration, removal and posting to the engine's shared notification center,
 * so game code reaches it through one instance.
 */
#include "Util/NotifyUtil.h"

using namespace engine2d;

namespace TillKeep {

NotifyUtil* NotifyUtil::shared() {
  // The function-local static is built on the first call and reused after that; nothing here
  // deletes it.
  static NotifyUtil* s_instance = new NotifyUtil();
  return s_instance;
}

NotifyUtil::~NotifyUtil() = default;

void NotifyUtil::addObserver(CCObject* target, SEL_CallFuncO selector, const char* name,
                             CCObject* object) {
  CCNotificationCenter::sharedNotificationCenter()->addObserver(target, selector, name, object);
}

void NotifyUtil::removeObserver(CCObject* target, const char* name) {
  CCNotificationCenter::sharedNotificationCenter()->removeObserver(target, name);
}

// Posts with a null object, the same as calling the two-argument form with nullptr.
void NotifyUtil::postNotification(const char* name) {
  CCNotificationCenter::sharedNotificationCenter()->postNotification(name, nullptr);
}

void NotifyUtil::postNotification(const char* name, CCObject* object) {
  CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

// Passes on the center's return value unchanged.
int NotifyUtil::removeAllObservers(CCObject* target) {
  return CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(target);
}

}  // namespace TillKeep
