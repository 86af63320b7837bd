// The live-object count and the optional list of live objects used to hunt
// leaks: every way an object comes and goes moves the count exactly once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cocoa/CCLiveObjects.h"
#include "cocoa_helpers.h"
#include "engine2d.h"
#include "testkit/LogSink.h"

using namespace engine2d;
using cocoa_test::FreshPools;
using cocoa_test::Probe;

namespace {

// One way objects come and go, with a name used for the test name and in failure messages.
struct LifeCase {
  const char* name;
  // Makes objects, leaves `alive` of them alive, and returns a step that
  // destroys them.
  std::function<std::function<void()>()> make;
  // How far the live count must rise after make() and before the returned destroy step runs.
  long alive;
};

// Fresh pools per test, plus one LifeCase parameter.
class LiveObjectCount : public FreshPools, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(LiveObjectCount, CountsEachObjectOnceFromMadeToDestroyed) {
  const LifeCase& c = GetParam();
  // The pool manager and its first pool are objects too: made here, before
  // the count.
  (new CCObject())->autorelease();
  pools()->pop();
  // The baseline is taken only after the manager and its first pool exist, so the checks see only
  // the case's objects.
  const long before = static_cast<long>(liveObjectCount());
  std::function<void()> destroy = c.make();
  EXPECT_EQ(static_cast<long>(liveObjectCount()) - before, c.alive) << c.name;
  destroy();
  EXPECT_EQ(static_cast<long>(liveObjectCount()), before) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LiveObjectCount,
    ::testing::Values(
        LifeCase{"new and release",
                 [] {
                   CCObject* o = new CCObject();
                   // The closure drops the single owning reference.
                   return std::function<void()>([o] { o->release(); });
                 },
                 1},
        LifeCase{"retained twice, released twice",
                 [] {
                   CCObject* o = new CCObject();
                   o->retain();
                   o->release();  // still one owner
                   return std::function<void()>([o] { o->release(); });
                 },
                 1},
        LifeCase{"autoreleased, gone when the pool is emptied",
                 [] {
                   // Both come from create functions and are counted as 2 until the pool is
                   // popped.
                   CCString::create("pooled");
                   CCArray::createWithCapacity(4);
                   return std::function<void()>(
                       [] { CCPoolManager::sharedPoolManager()->pop(); });
                 },
                 2},
        LifeCase{"a copy is an object of its own",
                 [] {
                   auto* a = new CCString("x");
                   // The copy is a second counted object, so the count rises by 2.
                   auto* b = new CCString(*a);
                   return std::function<void()>([a, b] {
                     a->release();
                     b->release();
                   });
                 },
                 2},
        LifeCase{"an array and the objects it alone holds",
                 [] {
                   CCArray* array = new CCArray();
                   array->init();
                   for (int i = 0; i < 3; ++i) {
                     CCObject* o = new CCObject();
                     array->addObject(o);
                     // The array keeps its own reference, so after this release it alone owns each
                     // object: 1 array + 3 objects = 4, and releasing the array frees all four.
                     o->release();
                   }
                   return std::function<void()>([array] { array->release(); });
                 },
                 4}),
    [](const ::testing::TestParamInfo<LifeCase>& info) {
      // Test names may only hold letters, digits and underscores, so every other character becomes
      // '_'.
      std::string name = info.param.name;
      std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
      return name;
    });

TEST_F(FreshPools, ANodeTreeGoesWithItsRoot) {
  auto tree = [] {
    CCNode* root = new CCNode();
    root->init();
    root->addChild(CCNode::create());
    root->addChild(CCLayer::create());
    // After this pop the root alone holds its two children.
    pools()->pop();  // the children's pooled references
    return root;
  };
  // The first tree makes what stays (the director, its scheduler and
  // action manager, the pool manager).
  tree()->release();
  const size_t before = liveObjectCount();
  CCNode* root = tree();
  // A lower bound: the root and its two children are at least 3 objects.
  EXPECT_GE(liveObjectCount(), before + 3);
  root->release();
  EXPECT_EQ(liveObjectCount(), before);
}

TEST_F(FreshPools, AStackObjectCountsWhileInScope) {
  const size_t before = liveObjectCount();
  {
    // Objects on the stack count from their constructor to their destructor.
    CCObject a;
    CCString b("on the stack");
    EXPECT_EQ(liveObjectCount(), before + 2);
  }
  EXPECT_EQ(liveObjectCount(), before);
}

TEST_F(FreshPools, AReleaseAtZeroDestroysNothingAndCountsNothing) {
  testkit::LogSink log;
  bool destroyed = false;
  auto* probe = new Probe(&destroyed);
  const size_t alive = liveObjectCount();
  // A count of 0 makes the next release a double release.
  probe->forceReferenceCount(0);
  probe->release();  // a double release: logged, nothing else
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(liveObjectCount(), alive);
  // Restoring the count lets the last release destroy the probe and lower the count by one.
  probe->forceReferenceCount(1);
  probe->release();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(liveObjectCount(), alive - 1);
}

TEST(LiveObjectCountThreads, ObjectsMadeAndDestroyedOnManyThreadsAddUp) {
  const size_t before = liveObjectCount();
  std::vector<std::thread> threads;
  // Four threads each make and free 5,000 objects; the count must return exactly to the baseline
  // once all are joined.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      std::vector<CCObject*> held;
      for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 100; ++i) held.push_back(new CCObject());
        for (CCObject* o : held) o->release();
        held.clear();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(liveObjectCount(), before);
}

class LiveObjectTracking : public FreshPools {
 protected:
  // Turning tracking off keeps it from leaking into later tests.
  void TearDown() override {
    setLiveObjectTracking(false);
    FreshPools::TearDown();
  }
};

TEST_F(LiveObjectTracking, ListsWhatIsMadeWhileOnUntilItIsDestroyed) {
  CCObject* before = new CCObject();
  EXPECT_FALSE(isLiveObjectTracking());
  setLiveObjectTracking(true);
  EXPECT_TRUE(trackedLiveObjects().empty());
  // Only objects made while tracking is on are listed, in creation order; b drops out when
  // destroyed, leaving a then c.
  CCObject* a = new CCObject();
  CCString* b = new CCString("b");
  CCObject* c = new CCObject();
  b->release();
  before->release();  // made before: never listed, destroyed quietly
  std::vector<CCObject*> live = trackedLiveObjects();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0], a) << "oldest first";
  EXPECT_EQ(live[1], c);
  // Off forgets the list; an object listed then destroyed later is fine.
  setLiveObjectTracking(false);
  EXPECT_TRUE(trackedLiveObjects().empty());
  a->release();
  setLiveObjectTracking(true);
  EXPECT_TRUE(trackedLiveObjects().empty()) << "c was made in an earlier run";
  c->release();
  EXPECT_TRUE(trackedLiveObjects().empty());
}

}  // namespace
