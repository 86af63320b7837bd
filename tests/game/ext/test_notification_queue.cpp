// The thread-safe notification queue: posts from several threads (handing
// their reference over) reach the safe centre on the main thread at the
// next frame, in lock order, with their objects alive until delivered, also
// while the main thread drains; a delivery may post again.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Ext/CCNotificationQueueTS.h"
#include "Ext/CCSafeNotificationCenter.h"

USING_NS_CC;
using engine2d::extension::CCSafeNotificationCenter;
using TillKeep::CCNotificationQueueTS;

namespace {

std::atomic<int> g_probesAlive{0};

// A posted object that knows which thread posted it and in what order, and
// whether it is still alive.
class Probe : public CCObject {
 public:
  static constexpr unsigned kAlive = 0xA11CE;
  Probe(int thread, int seq) : thread(thread), seq(seq) { ++g_probesAlive; }
  ~Probe() override {
    magic = 0;
    --g_probesAlive;
  }
  int thread;
  int seq;
  unsigned magic = kAlive;
};

class Receiver : public CCObject {
 public:
  void onProbe(CCObject* obj) {
    Probe* probe = static_cast<Probe*>(obj);
    onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    // The queue's reference is the only one left: the object lives until
    // this delivery returns.
    aliveAtDelivery = aliveAtDelivery && probe->magic == Probe::kAlive && probe->retainCount() == 1;
    received.push_back({probe->thread, probe->seq});
  }
  void onRepost(CCObject* obj) {
    ++reposts;
    // The queue's lock is free while its notifications are delivered (a
    // drain that held it would deadlock on the post below).
    if (pthread_mutex_trylock(&TillKeep::sharedNotificationQueueLock) != 0) {
      lockHeldDuringDelivery = true;
      return;
    }
    pthread_mutex_unlock(&TillKeep::sharedNotificationQueueLock);
    if (reposts == 1) {
      // Posting again from inside a queued delivery must not block.
      CCNotificationQueueTS::shared()->postNotification("NQ_repost", obj);
    }
  }
  void onPlain(CCObject*) { ++plain; }

  std::thread::id mainThread = std::this_thread::get_id();
  bool onMainThread = true;
  bool aliveAtDelivery = true;
  std::vector<std::pair<int, int>> received;
  int reposts = 0;
  int plain = 0;
  bool lockHeldDuringDelivery = false;
};

// One frame of the director's scheduler: the queue's drain is one of its
// timers.
void runFrame() { CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60.0f); }

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    queue = CCNotificationQueueTS::shared();
    runFrame();  // nothing left over from other tests
  }
  void TearDown() override { center->removeAllObservers(&receiver); }
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  CCNotificationQueueTS* queue = nullptr;
  Receiver receiver;
};

TEST_F(QueueTest, FourThreadsPostingInOneFrameAreDeliveredNextFrameInLockOrder) {
  center->addObserver(&receiver, callfuncO_selector(Receiver::onProbe), "NQ_probe", nullptr);
  constexpr int kThreads = 4;
  constexpr int kPerThread = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // The worker's reference goes to the queue: no count changes here.
        queue->postNotificationHandingOver("NQ_probe", new Probe(t, i));
      }
    });
  }
  for (std::thread& th : threads) th.join();

  EXPECT_TRUE(receiver.received.empty()) << "nothing is delivered before the frame";
  EXPECT_EQ(g_probesAlive.load(), kThreads * kPerThread);
  runFrame();

  ASSERT_EQ(receiver.received.size(), static_cast<size_t>(kThreads * kPerThread));
  EXPECT_TRUE(receiver.onMainThread);
  EXPECT_TRUE(receiver.aliveAtDelivery);
  EXPECT_EQ(g_probesAlive.load(), 0) << "each object is released after its delivery";
  // Each thread's posts arrive in the order that thread made them.
  std::vector<int> next(kThreads, 0);
  for (const auto& [thread, seq] : receiver.received) {
    EXPECT_EQ(seq, next[thread]) << "thread " << thread;
    next[thread] = seq + 1;
  }

  receiver.received.clear();
  runFrame();
  EXPECT_TRUE(receiver.received.empty()) << "an empty queue delivers nothing";
}

TEST_F(QueueTest, WorkersPostWhileTheMainThreadDrains) {
  center->addObserver(&receiver, callfuncO_selector(Receiver::onProbe), "NQ_probe", nullptr);
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t, &running] {
      for (int i = 0; i < kPerThread; ++i) {
        queue->postNotificationHandingOver("NQ_probe", new Probe(t, i));
        if (i % 64 == 0) std::this_thread::yield();
      }
      --running;
    });
  }
  // Frames run while the workers post: every drain races the posts.
  int frames = 0;
  while (running.load() > 0) {
    runFrame();
    ++frames;
  }
  for (std::thread& th : threads) th.join();
  runFrame();

  ASSERT_EQ(receiver.received.size(), static_cast<size_t>(kThreads * kPerThread));
  EXPECT_GT(frames, 1);
  EXPECT_TRUE(receiver.onMainThread);
  EXPECT_TRUE(receiver.aliveAtDelivery);
  EXPECT_EQ(g_probesAlive.load(), 0);
  std::vector<int> next(kThreads, 0);
  for (const auto& [thread, seq] : receiver.received) {
    EXPECT_EQ(seq, next[thread]) << "thread " << thread;
    next[thread] = seq + 1;
  }
}

TEST_F(QueueTest, AHandedOverObjectWithoutANameIsReleased) {
  Probe* probe = new Probe(0, 0);
  ASSERT_EQ(g_probesAlive.load(), 1);
  queue->postNotificationHandingOver(nullptr, probe);
  EXPECT_EQ(g_probesAlive.load(), 0);
  queue->postNotificationHandingOver("NQ_plain", nullptr);
  center->addObserver(&receiver, callfuncO_selector(Receiver::onPlain), "NQ_plain", nullptr);
  runFrame();
  EXPECT_EQ(receiver.plain, 1);
}

TEST_F(QueueTest, DeliveryThatPostsAgainIsDeliveredAtTheNextFrame) {
  center->addObserver(&receiver, callfuncO_selector(Receiver::onRepost), "NQ_repost", nullptr);
  CCObject* obj = new CCObject();
  queue->postNotification("NQ_repost", obj);
  EXPECT_EQ(obj->retainCount(), 2u);
  runFrame();
  ASSERT_FALSE(receiver.lockHeldDuringDelivery);
  EXPECT_EQ(receiver.reposts, 1);
  EXPECT_EQ(obj->retainCount(), 2u) << "the re-post holds its own reference";
  runFrame();
  EXPECT_EQ(receiver.reposts, 2);
  EXPECT_EQ(obj->retainCount(), 1u);
  obj->release();
}

TEST_F(QueueTest, NullObjectAndNullName) {
  center->addObserver(&receiver, callfuncO_selector(Receiver::onPlain), "NQ_plain", nullptr);
  queue->postNotification("NQ_plain", nullptr);
  queue->postNotification(nullptr, nullptr);
  queue->postNotification("NQ_plain", nullptr);
  runFrame();
  EXPECT_EQ(receiver.plain, 2);
}

}  // namespace
