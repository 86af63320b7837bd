// Reference counting, ids, the copy protocol and autorelease pools.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "cocoa_helpers.h"
#include "engine2d.h"
#include "testkit/LogSink.h"
#include "testkit/NullScriptEngine.h"

using namespace engine2d;
using cocoa_test::FreshPools;
using cocoa_test::Probe;

namespace {

// Substrings of the log lines for release at zero and retain at zero; the tests look them up with
// find or count.
const char kReleaseAtZero[] = "reference1 count should greater than 0";
const char kRetainAtZero[] = "reference2 count should greater than 0";

// ---------------------------------------------------------------------------
// Ids

TEST(ObjectIdDeathTest, FirstObjectOfAProcessHasIdOne) {
  // The threadsafe style re-runs this test alone in a new process, so the
  // objects below are the first ones that process makes.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports through its exit code, 0 only if the two objects received ids 1 and 2.
  EXPECT_EXIT(
      {
        CCObject a;
        CCObject b;
        std::exit(a.m_uID == 1u && b.m_uID == 2u ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ObjectId, IdsStrictlyIncreaseAndAreNeverReused) {
  std::vector<unsigned int> ids;
  for (int i = 0; i < 5; ++i) {
    CCObject* o = new CCObject();
    ids.push_back(o->m_uID);
    o->release();  // the memory may be reused, the id must not be
  }
  for (size_t i = 1; i < ids.size(); ++i) {
    // Each new object gets the previous id plus one, even when released memory could be reused.
    EXPECT_EQ(ids[i], ids[i - 1] + 1) << "at " << i;
  }
}

TEST(ObjectId, NewObjectStartsWithOneReferenceAndNoScriptId) {
  CCObject o;
  EXPECT_EQ(o.retainCount(), 1u);
  // m_nLuaID 0 means no script id; the script hook test below relies on this.
  EXPECT_EQ(o.m_nLuaID, 0);
}

TEST(ObjectId, CopyConstructedObjectIsANewObjectWithItsOwnCount) {
  CCString a("x");
  a.retain();
  // The copy gets a new id and a count of 1, while the source keeps its count of 2.
  CCString b(a);
  EXPECT_NE(b.m_uID, a.m_uID);
  EXPECT_EQ(b.retainCount(), 1u);
  EXPECT_EQ(a.retainCount(), 2u);
  EXPECT_STREQ(b.getCString(), "x");
  a.release();
}

TEST(ObjectId, AssignmentKeepsIdAndCount) {
  CCString a("left");
  CCString b("right");
  b.retain();
  unsigned int idA = a.m_uID;
  // Assignment copies the text only; the left object keeps its id and its count of 1.
  a = b;
  EXPECT_EQ(a.m_uID, idA);
  EXPECT_EQ(a.retainCount(), 1u);
  EXPECT_STREQ(a.getCString(), "right");
  b.release();
}

// ---------------------------------------------------------------------------
// retain / release

struct RefCase {
  const char* name;
  unsigned int start;
  bool retain;  // false: release
  unsigned int expectedCount;
  // Set when the release reached zero and the probe's destructor ran.
  bool expectDestroyed;
  const char* expectedLog;  // null: no line
};
// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const RefCase& c, std::ostream* os) { *os << c.name; }

class ReferenceCount : public ::testing::TestWithParam<RefCase> {};

TEST_P(ReferenceCount, RetainReleaseTable) {
  const RefCase& c = GetParam();
  testkit::LogSink sink;
  bool destroyed = false;
  Probe* p = new Probe(&destroyed);
  // Start from the table's count, then make exactly one retain or release.
  p->forceReferenceCount(c.start);
  if (c.retain) {
    p->retain();
  } else {
    p->release();
  }
  EXPECT_EQ(destroyed, c.expectDestroyed);
  if (!destroyed) {
    EXPECT_EQ(p->retainCount(), c.expectedCount);
  }
  if (c.expectedLog) {
    // Exactly one log line, which must contain the expected text after a ": " separator.
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_NE(sink.lines()[0].find(c.expectedLog), std::string::npos) << sink.lines()[0];
    // A fixed tag, a colon, then the text.
    EXPECT_NE(sink.lines()[0].find(": "), std::string::npos);
    EXPECT_LT(sink.lines()[0].find(": "), sink.lines()[0].find(c.expectedLog));
  } else {
    EXPECT_TRUE(sink.lines().empty());
  }
  if (!destroyed) {
    // Restores a count of 1 and releases so the probe is destroyed and not leaked.
    p->forceReferenceCount(1);
    p->release();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceCount,
    ::testing::Values(RefCase{"RetainAtZeroLogsAndStillCounts", 0, true, 1, false, kRetainAtZero},
                      // A double release is reported and the count stays at 0: it must not
                      // wrap to 0xFFFFFFFF, which would keep the object alive for ever and
                      // hide every further release.
                      RefCase{"ReleaseAtZeroLogsAndStaysAtZero", 0, false, 0, false,
                              kReleaseAtZero},
                      RefCase{"RetainAtOne", 1, true, 2, false, nullptr},
                      RefCase{"ReleaseAtTwo", 2, false, 1, false, nullptr},
                      RefCase{"ReleaseAtOneDestroys", 1, false, 0, true, nullptr}),
    [](const ::testing::TestParamInfo<RefCase>& i) { return std::string(i.param.name); });

TEST(ReferenceCountMisuse, EveryFurtherReleaseAtZeroIsReportedAgain) {
  testkit::LogSink sink;
  Probe p;
  p.forceReferenceCount(0);
  // Three releases at zero must give three log lines, and the count must stay 0 rather than wrap.
  p.release();
  p.release();
  p.release();
  EXPECT_EQ(sink.count(kReleaseAtZero), 3);
  EXPECT_EQ(p.retainCount(), 0u);
  p.forceReferenceCount(1);
}

// ---------------------------------------------------------------------------
// copy protocol and the base virtuals

TEST(ObjectCopy, ClassesWithoutCopySupportYieldNull) {
  CCObject o;
  CCInteger i(3);
  CCBool b(true);
  CCFloat f(1.0f);
  CCDouble d(2.0);
  CCSet s;
  std::vector<CCObject*> all = {&o, &i, &b, &f, &d, &s};
  for (CCObject* x : all) {
    // These classes give null for both copy() and copyWithZone().
    EXPECT_EQ(x->copy(), nullptr);
    CCZone zone(x);
    EXPECT_EQ(x->copyWithZone(&zone), nullptr);
  }
}

TEST(ObjectCopy, ZoneHoldsItsObjectWithoutRetaining) {
  CCObject o;
  CCZone zone(&o);
  // The zone stores the pointer and leaves the count at 1; a default zone holds null.
  EXPECT_EQ(zone.m_pCopyObject, &o);
  EXPECT_EQ(o.retainCount(), 1u);
  CCZone empty;
  EXPECT_EQ(empty.m_pCopyObject, nullptr);
}

TEST(ObjectCopy, CopiedObjectIsOwnedByTheCallerNotThePool) {
  // Purging first makes the pool count start from 0, so any pool seen later was made by copy().
  CCPoolManager::purgePoolManager();
  CCString s("abc");
  CCObject* c = s.copy();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->retainCount(), 1u);
  // Nothing was handed to a pool.
  EXPECT_EQ(CCPoolManager::sharedPoolManager()->getPoolCount(), 0u);
  c->release();
  CCPoolManager::purgePoolManager();
}

TEST(ObjectBase, IsEqualIsIdentity) {
  CCObject a;
  CCObject b;
  // isEqual compares identity: only the same pointer is equal, and null never is.
  EXPECT_TRUE(a.isEqual(&a));
  EXPECT_FALSE(a.isEqual(&b));
  EXPECT_FALSE(a.isEqual(nullptr));
}

// ---------------------------------------------------------------------------
// Autorelease pools

using AutoreleasePool = FreshPools;

TEST_F(AutoreleasePool, FirstAutoreleaseCreatesThePool) {
  EXPECT_EQ(pools()->getPoolCount(), 0u);
  EXPECT_EQ(pools()->getCurReleasePool(), nullptr);
  bool destroyed = false;
  Probe* p = new Probe(&destroyed);
  // autorelease returns its argument and makes the bottom pool on first use.
  EXPECT_EQ(p->autorelease(), p);
  EXPECT_EQ(pools()->getPoolCount(), 1u);
  ASSERT_NE(pools()->getCurReleasePool(), nullptr);
  EXPECT_TRUE(pools()->getCurReleasePool()->contains(p));
  // The caller's reference became the pool's.
  EXPECT_EQ(p->retainCount(), 1u);
  EXPECT_EQ(p->autoreleaseCount(), 1u);
  pools()->pop();
  EXPECT_TRUE(destroyed);
}

// Each autorelease adds one pending release, so pop takes the count from 3 to 1.
TEST_F(AutoreleasePool, ObjectAutoreleasedTwiceGetsTwoReleasesAtPop) {
  bool destroyed = false;
  Probe* p = new Probe(&destroyed);
  p->retain();  // 2: both will go to the pool
  p->retain();  // 3: one kept by the test to watch the count
  p->autorelease();
  p->autorelease();
  EXPECT_EQ(p->autoreleaseCount(), 2u);
  EXPECT_EQ(p->retainCount(), 3u);
  pools()->pop();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(p->retainCount(), 1u);
  EXPECT_EQ(p->autoreleaseCount(), 0u);
  // The bottom pool survives the pop but no longer lists p.
  EXPECT_FALSE(pools()->getCurReleasePool()->contains(p));
  p->release();
  EXPECT_TRUE(destroyed);
}

TEST_F(AutoreleasePool, NestedPoolReleasesOnlyItsOwnObjects) {
  bool outerGone = false;
  bool innerGone = false;
  (new Probe(&outerGone))->autorelease();
  CCAutoreleasePool* bottom = pools()->getCurReleasePool();
  // Push makes a new current pool on top; objects autoreleased now go into it.
  pools()->push();
  EXPECT_EQ(pools()->getPoolCount(), 2u);
  EXPECT_NE(pools()->getCurReleasePool(), bottom);
  (new Probe(&innerGone))->autorelease();
  pools()->pop();
  EXPECT_TRUE(innerGone);
  EXPECT_FALSE(outerGone);
  EXPECT_EQ(pools()->getCurReleasePool(), bottom);
  EXPECT_EQ(pools()->getPoolCount(), 1u);
  pools()->pop();
  EXPECT_TRUE(outerGone);
}

// Pools pushed, the pool count expected after one pop, and the index into the pushed stack of the
// pool expected to be current.
struct PopCase {
  unsigned int pools;
  unsigned int countAfterPop;
  unsigned int currentIndexAfterPop;
};
void PrintTo(const PopCase& c, std::ostream* os) { *os << c.pools << " pools"; }

class AutoreleasePoolPop : public FreshPools, public ::testing::WithParamInterface<PopCase> {};

TEST_P(AutoreleasePoolPop, KeepsTheBottomPoolAndDropsOnlyTheTop) {
  const PopCase& c = GetParam();
  std::vector<CCAutoreleasePool*> stack;
  bool gone[3] = {false, false, false};
  ASSERT_LE(c.pools, 3u);
  std::vector<Probe*> kept;
  for (unsigned int i = 0; i < c.pools; ++i) {
    pools()->push();
    stack.push_back(pools()->getCurReleasePool());
    Probe* p = new Probe(&gone[i]);
    p->retain();  // the test keeps one reference to see the release
    p->autorelease();
    kept.push_back(p);
  }
  // With 1 pool the pop clears it but keeps it (count 1, index 0); with 2 it drops to 1; with 3 it
  // drops to 2 and the middle pool, index 1, becomes current.
  pools()->pop();
  EXPECT_EQ(pools()->getPoolCount(), c.countAfterPop);
  EXPECT_EQ(pools()->getCurReleasePool(), stack[c.currentIndexAfterPop]);
  for (unsigned int i = 0; i < c.pools; ++i) {
    // Only the top pool's object lost the pool's reference.
    unsigned int expected = (i == c.pools - 1) ? 1u : 2u;
    EXPECT_EQ(kept[i]->retainCount(), expected) << "pool " << i;
  }
  for (Probe* p : kept) p->release();
  // finalize clears every remaining pool, releasing the last references so every probe is
  // destroyed.
  pools()->finalize();
  for (unsigned int i = 0; i < c.pools; ++i) EXPECT_TRUE(gone[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Stacks, AutoreleasePoolPop,
                         ::testing::Values(PopCase{1, 1, 0}, PopCase{2, 1, 0}, PopCase{3, 2, 1}),
                         [](const ::testing::TestParamInfo<PopCase>& i) {
                           return "Pools" + std::to_string(i.param.pools);
                         });

TEST_F(AutoreleasePool, PopWithoutAnyPoolDoesNothing) {
  // Pop on a manager with no pools must not create one.
  pools()->pop();
  EXPECT_EQ(pools()->getPoolCount(), 0u);
  EXPECT_EQ(pools()->getCurReleasePool(), nullptr);
}

TEST_F(AutoreleasePool, ObjectDestroyedWhilePooledLeavesThePool) {
  testkit::LogSink sink;
  bool destroyed = false;
  Probe* p = new Probe(&destroyed);
  p->retain();
  p->autorelease();
  p->autorelease();  // stands twice, holds no reference of its own
  (new CCObject())->autorelease();
  CCAutoreleasePool* pool = pools()->getCurReleasePool();
  // Released once too often by someone: it dies while still pooled.
  p->release();
  p->release();
  ASSERT_TRUE(destroyed);
  EXPECT_FALSE(pool->contains(p));
  // Clearing must not touch the freed object (ASan watches this).
  pools()->pop();
  EXPECT_EQ(sink.count(kReleaseAtZero), 0);
}

TEST_F(AutoreleasePool, ObjectDestroyedWhileInALowerPoolLeavesThatPoolToo) {
  bool destroyed = false;
  Probe* p = new Probe(&destroyed);
  p->autorelease();  // in the bottom pool
  pools()->push();
  // p dies while a nested pool is current, so the lower pool must drop it as well.
  p->release();  // one release too many, while a nested pool is current
  ASSERT_TRUE(destroyed);
  pools()->pop();
  pools()->pop();  // the bottom pool must not release the dead object
  EXPECT_EQ(pools()->getPoolCount(), 1u);
}

TEST_F(AutoreleasePool, FinalizeClearsEveryPool) {
  bool a = false, b = false, c = false;
  (new Probe(&a))->autorelease();
  pools()->push();
  (new Probe(&b))->autorelease();
  pools()->push();
  (new Probe(&c))->autorelease();
  // finalize releases the objects of all three pools but keeps the pools themselves, so the count
  // stays 3.
  pools()->finalize();
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  EXPECT_TRUE(c);
  EXPECT_EQ(pools()->getPoolCount(), 3u);
}

TEST_F(AutoreleasePool, PurgeReleasesPendingObjectsAndNextAccessStartsFresh) {
  bool destroyed = false;
  (new Probe(&destroyed))->autorelease();
  pools()->push();
  // Purge releases the pending objects and ends the manager; the next access sees a manager with
  // no pools.
  CCPoolManager::purgePoolManager();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(pools()->getPoolCount(), 0u);
}

TEST_F(AutoreleasePool, ObjectReleasingAnotherPooledObjectDuringClear) {
  // A owns B; both are pooled. Clearing drops the last references in any
  // order without touching freed memory.
  bool aGone = false, bGone = false;
  Probe* b = new Probe(&bGone);
  b->autorelease();
  Probe* a = new Probe(&aGone);
  b->retain();
  // b is autoreleased first and a holds an extra reference to b, dropped from a's destructor
  // during the same clear.
  a->onDestroy = [b] { b->release(); };
  a->autorelease();
  pools()->pop();
  EXPECT_TRUE(aGone);
  EXPECT_TRUE(bGone);
}

TEST_F(AutoreleasePool, AutoreleaseDuringClearIsReleasedSafely) {
  bool aGone = false, lateGone = false;
  Probe* a = new Probe(&aGone);
  // a's destructor autoreleases a new probe while the pool is being cleared; the test requires it
  // to be destroyed by the second pop.
  a->onDestroy = [&lateGone] { (new Probe(&lateGone))->autorelease(); };
  a->autorelease();
  pools()->pop();
  EXPECT_TRUE(aGone);
  pools()->pop();
  EXPECT_TRUE(lateGone);
}

// ---------------------------------------------------------------------------
// Two-phase construction

class Initable : public CCObject {
 public:
  // Chooses what init() returns, letting the tests drive both outcomes of create().
  static bool s_initResult;
  // When set, the destructor raises this flag.
  static bool* s_destroyed;
  ~Initable() override {
    if (s_destroyed) *s_destroyed = true;
  }
  bool init() { return s_initResult; }
  // The tests show create() returns a pooled object with one reference when init succeeds, and
  // null with the object destroyed when it fails.
  CREATE_FUNC(Initable);
};
bool Initable::s_initResult = true;
bool* Initable::s_destroyed = nullptr;

using TwoPhaseCreate = FreshPools;

TEST_F(TwoPhaseCreate, SuccessReturnsAPooledObjectWithOneReference) {
  bool destroyed = false;
  Initable::s_initResult = true;
  Initable::s_destroyed = &destroyed;
  Initable* p = Initable::create();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->retainCount(), 1u);
  EXPECT_TRUE(pools()->getCurReleasePool()->contains(p));
  pools()->pop();
  EXPECT_TRUE(destroyed);
  Initable::s_destroyed = nullptr;
}

TEST_F(TwoPhaseCreate, FailureDestroysAtOnceAndReturnsNull) {
  bool destroyed = false;
  Initable::s_initResult = false;
  Initable::s_destroyed = &destroyed;
  EXPECT_EQ(Initable::create(), nullptr);
  EXPECT_TRUE(destroyed);
  // A failed create must not leave a pool behind.
  EXPECT_EQ(pools()->getPoolCount(), 0u);
  Initable::s_destroyed = nullptr;
  Initable::s_initResult = true;
}

// ---------------------------------------------------------------------------
// Script hook on destruction

class RecordingScriptEngine : public testkit::NullScriptEngine {
 public:
  // Records every object passed to removeScriptObjectByCCObject in the caller's vector.
  explicit RecordingScriptEngine(std::vector<CCObject*>* removed) : removed_(removed) {}
  void removeScriptObjectByCCObject(CCObject* pObj) override { removed_->push_back(pObj); }

 private:
  std::vector<CCObject*>* removed_;
};

TEST(ObjectScriptHook, OnlyObjectsWithAScriptIdAreReportedOnDestruction) {
  std::vector<CCObject*> removed;
  // Only the object with a nonzero m_nLuaID is expected to be reported when destroyed; purging at
  // the end removes the installed engine.
  CCScriptEngineManager::sharedManager()->setScriptEngine(new RecordingScriptEngine(&removed));
  CCObject* plain = new CCObject();
  CCObject* scripted = new CCObject();
  scripted->m_nLuaID = 7;
  plain->release();
  scripted->release();
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], scripted);
  CCScriptEngineManager::purgeSharedManager();
}

// ---------------------------------------------------------------------------
// Selector types

class Target : public CCObject {
 public:
  // Each member matches one selector type, so calls through a CCObject pointer can be seen.
  void tick(float dt) { total += dt; }
  void call() { ++calls; }
  void withObject(CCObject* o) { last = o; }
  int order(CCObject* o) { return o == this ? 0 : 1; }
  float total = 0;
  int calls = 0;
  CCObject* last = nullptr;
};

TEST(Selectors, MacrosConvertDerivedMemberFunctions) {
  Target t;
  CCObject* base = &t;
  // The macros cast derived member functions to types callable on a CCObject pointer.
  SEL_SCHEDULE s = schedule_selector(Target::tick);
  SEL_CallFunc f = callfunc_selector(Target::call);
  SEL_CallFuncO o = callfuncO_selector(Target::withObject);
  SEL_MenuHandler m = menu_selector(Target::withObject);
  SEL_Compare c = compare_selector(Target::order);
  (base->*s)(0.5f);
  (base->*s)(0.25f);
  (base->*f)();
  (base->*o)(base);
  // 0.5 + 0.25 = 0.75 from the two schedule calls.
  EXPECT_FLOAT_EQ(t.total, 0.75f);
  EXPECT_EQ(t.calls, 1);
  EXPECT_EQ(t.last, base);
  (base->*m)(nullptr);
  EXPECT_EQ(t.last, nullptr);
  // order returns 0 because the argument is the target itself.
  EXPECT_EQ((base->*c)(base), 0);
}

}  // namespace
