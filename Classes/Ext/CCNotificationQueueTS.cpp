#include "Ext/CCNotificationQueueTS.h"

#include "Ext/CCSafeNotificationCenter.h"

USING_NS_CC;

namespace TillKeep {

pthread_mutex_t sharedNotificationQueueLock = PTHREAD_MUTEX_INITIALIZER;

LifeManage_PThreadMutex::~LifeManage_PThreadMutex() {
  if (m_mutex) {
    pthread_mutex_destroy(m_mutex);
  }
}

// Destroys the queue's lock when the program exits.
static LifeManage_PThreadMutex __LifeManage_sharedNotificationQueueLock(
    &sharedNotificationQueueLock);

namespace {
CCNotificationQueueTS* s_sharedQueue = nullptr;
}  // namespace

CCNotificationQueueTS* CCNotificationQueueTS::shared() {
  if (!s_sharedQueue) {
    s_sharedQueue = new CCNotificationQueueTS();
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(CCNotificationQueueTS::postNotifications), s_sharedQueue, 0.0f, false);
  }
  return s_sharedQueue;
}

void CCNotificationQueueTS::postNotification(const char* name, CCObject* object) {
  if (!name) {
    return;
  }
  pthread_mutex_lock(&sharedNotificationQueueLock);
  if (object) {
    object->retain();
  }
  m_notifications.push_back(NotificationArgs{name, object});
  pthread_mutex_unlock(&sharedNotificationQueueLock);
}

void CCNotificationQueueTS::postNotifications(float dt) {
  CC_UNUSED_PARAM(dt);
  std::vector<NotificationArgs> pending;
  pthread_mutex_lock(&sharedNotificationQueueLock);
  pending.swap(m_notifications);
  pthread_mutex_unlock(&sharedNotificationQueueLock);
  if (pending.empty()) {
    return;
  }
  extension::CCSafeNotificationCenter* center =
      extension::CCSafeNotificationCenter::sharedNotificationCenter();
  for (NotificationArgs& entry : pending) {
    center->postNotification(entry.name.c_str(), entry.object);
    if (entry.object) {
      entry.object->release();
      entry.object = nullptr;
    }
  }
}

CCNotificationQueueTS::~CCNotificationQueueTS() {
  postNotifications(0.0f);
  if (CCDirector* director = CCDirector::sharedDirector()) {
    director->getScheduler()->unscheduleSelector(
        schedule_selector(CCNotificationQueueTS::postNotifications), this);
  }
  if (s_sharedQueue == this) {
    s_sharedQueue = nullptr;
  }
}

}  // namespace TillKeep
