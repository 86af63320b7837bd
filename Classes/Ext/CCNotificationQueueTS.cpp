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

CCNotificationQueueTS::CCNotificationQueueTS() : m_mainThread(pthread_self()) {}

void CCNotificationQueueTS::append(const char* name, CCObject* object) {
  pthread_mutex_lock(&sharedNotificationQueueLock);
  m_notifications.push_back(NotificationArgs{name, object});
  pthread_mutex_unlock(&sharedNotificationQueueLock);
}

void CCNotificationQueueTS::postNotification(const char* name, CCObject* object) {
  CCAssert(pthread_equal(pthread_self(), m_mainThread),
           "CCNotificationQueueTS::postNotification off the main thread: hand the reference over");
  if (!name) {
    return;
  }
  if (object) {
    object->retain();
  }
  append(name, object);
}

void CCNotificationQueueTS::postNotificationHandingOver(const char* name, CCObject* object) {
  if (!name) {
    // Not queued: the reference is still the caller's alone.
    if (object) {
      object->release();
    }
    return;
  }
  append(name, object);
}

void CCNotificationQueueTS::postNotifications(float dt) {
  CC_UNUSED_PARAM(dt);
  // The last drain's list lends its capacity to the next posts, so a frame
  // with posts allocates nothing once the lists have grown. A drain started
  // by a delivery finds no spare list and uses a new one.
  std::vector<NotificationArgs> pending;
  pending.swap(m_spare);
  pthread_mutex_lock(&sharedNotificationQueueLock);
  pending.swap(m_notifications);
  pthread_mutex_unlock(&sharedNotificationQueueLock);
  if (!pending.empty()) {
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
  pending.clear();
  if (pending.capacity() > m_spare.capacity()) {
    m_spare.swap(pending);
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
