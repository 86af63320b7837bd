#pragma once
// Notifications posted from any thread and delivered later on the main
// thread: a post appends the name and an object reference to a list guarded
// by sharedNotificationQueueLock; once per frame the queue's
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

  /// The queue, made on the first call, which must be on the main thread
  /// (the game makes it at start-up); its drain is then scheduled on the
  /// director's scheduler every frame.
  static CCNotificationQueueTS* shared();

  /// Main thread: appends the pair under the lock, retaining `object` when
  /// not null. A null name is ignored. Reference counts are not atomic, so a
  /// post from another thread must use postNotificationHandingOver.
  void postNotification(const char* name, engine2d::CCObject* object);

  /// Any thread: appends the pair under the lock and takes over the caller's
  /// reference to `object` (no retain); the drain releases it on the main
  /// thread after its delivery. The caller must not touch the object after
  /// the call. With a null name nothing is queued and the reference is
  /// released at once.
  void postNotificationHandingOver(const char* name, engine2d::CCObject* object);

  /// The per-frame drain (main thread): posts every pending entry on the safe
  /// centre in posting order and releases its object after its delivery.
  void postNotifications(float dt);

  /// Runs one last drain, then unschedules it.
  ~CCNotificationQueueTS() override;

 protected:
  CCNotificationQueueTS();

 private:
  void append(const char* name, engine2d::CCObject* object);

  pthread_t m_mainThread;
  std::vector<NotificationArgs> m_notifications;  // pending, under the lock
  std::vector<NotificationArgs> m_spare;          // the last drain's list, kept for its capacity
};

}  // namespace TillKeep
