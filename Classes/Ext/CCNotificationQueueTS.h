#pragma once
// Notifications posted from any thread and delivered later on the main
// thread: postNotification() appends the name and a retained object to a
// list guarded by sharedNotificationQueueLock; once per frame the queue's
// drain hands every pending entry, in the order the posts took the lock, to
// the safe notification centre.
//
// The drain swaps the pending list out under the lock and delivers with the
// lock released, so code run by a queued notification may post to the queue
// again (the new post is delivered at the next frame's drain) without
// deadlocking on the non-recursive lock.

#include <pthread.h>

#include <string>
#include <vector>

#include "engine2d.h"

namespace TillKeep {

/// Guards the queue's pending list. Default attributes (not recursive).
extern pthread_mutex_t sharedNotificationQueueLock;

/// Destroys the mutex it points to when it is itself destroyed (at exit).
class LifeManage_PThreadMutex {
 public:
  explicit LifeManage_PThreadMutex(pthread_mutex_t* mutex) : m_mutex(mutex) {}
  ~LifeManage_PThreadMutex();
  LifeManage_PThreadMutex(const LifeManage_PThreadMutex&) = delete;
  LifeManage_PThreadMutex& operator=(const LifeManage_PThreadMutex&) = delete;

 private:
  pthread_mutex_t* m_mutex;
};

class CCNotificationQueueTS : public engine2d::CCNode {
 public:
  struct NotificationArgs {
    std::string name;
    engine2d::CCObject* object;  // one reference held by the queue, or null
  };

  /// The queue, made on the first call (on the main thread); its drain is
  /// then scheduled on the director's scheduler every frame.
  static CCNotificationQueueTS* shared();

  /// Appends the pair under the lock, retaining `object` when not null.
  /// Any thread. A null name is ignored. Reference counts are not atomic: an
  /// object posted from a worker thread must not be retained or released by
  /// another thread until its delivery (typically the poster made it).
  void postNotification(const char* name, engine2d::CCObject* object);

  /// The per-frame drain (main thread): posts every pending entry on the safe
  /// centre in posting order and releases its object after its delivery.
  void postNotifications(float dt);

  /// Runs one last drain, then unschedules it.
  ~CCNotificationQueueTS() override;

 protected:
  CCNotificationQueueTS() = default;

 private:
  std::vector<NotificationArgs> m_notifications;
};

}  // namespace TillKeep
