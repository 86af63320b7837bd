// Keypad dispatch: the registry of back/menu key receivers and the delivery of
// those keys, with registrations changed from inside a key callback.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"

using namespace engine2d;

namespace {

// Exercises CCKeypadDispatcher through KeyRecorder delegates that append "name:back" or
// "name:menu" to a CallLog shared with the fixture, so each test compares that log with the
// expected delivery. The fixture pushes an autorelease pool in SetUp and pops it in TearDown,
// after releasing the dispatcher and then every recorder made by recorder(), so tests never
// release those recorders themselves. The tests cover delivery order, duplicate and null
// registrations, the reference each registration holds, and registry changes made from inside
// keyBackClicked. The expected logs show that such changes apply only once the running delivery
// has finished.
typedef std::vector<std::string> CallLog;

// Logs each key under its name; only the back key runs a hook, so menu keys can be dispatched
// without triggering a test's registry changes.
class KeyRecorder : public CCObject, public CCKeypadDelegate {
 public:
  KeyRecorder(const std::string& name, CallLog* log) : m_name(name), m_log(log) {}
  // Lets a test watch for deallocation through a flag it owns, without keeping a reference that
  // would delay it.
  ~KeyRecorder() override {
    if (m_pDestroyed) {
      *m_pDestroyed = true;
    }
  }

  // Runs after the log entry, so a callback's registry changes always follow this delegate's own
  // entry in the log.
  std::function<void()> onBack;
  bool* m_pDestroyed = nullptr;

  void keyBackClicked() override {
    m_log->push_back(m_name + ":back");
    if (onBack) {
      onBack();
    }
  }
  void keyMenuClicked() override { m_log->push_back(m_name + ":menu"); }

 private:
  std::string m_name;
  CallLog* m_log;
};

class KeypadDispatcherTest : public ::testing::Test {
 protected:
  // The pool catches anything the dispatcher autoreleases during a test, and it is drained when
  // TearDown pops it.
  void SetUp() override {
    CCPoolManager::sharedPoolManager()->push();
    m_pDispatcher = new CCKeypadDispatcher();
  }
  // The dispatcher is released before the recorders, and the pool is popped last, after both.
  void TearDown() override {
    m_pDispatcher->release();
    for (KeyRecorder* r : m_recorders) {
      r->release();
    }
    CCPoolManager::sharedPoolManager()->pop();
  }

  // The fixture keeps the creation reference and gives it up in TearDown; a recorder still
  // registered then lives on only through the dispatcher's own references.
  KeyRecorder* recorder(const std::string& name) {
    KeyRecorder* r = new KeyRecorder(name, &m_log);
    m_recorders.push_back(r);
    return r;
  }

  CCKeypadDispatcher* m_pDispatcher = nullptr;
  CallLog m_log;
  std::vector<KeyRecorder*> m_recorders;
};

TEST_F(KeypadDispatcherTest, KeysReachEveryDelegateInRegistrationOrder) {
  // With no registrations, dispatch reports that nothing handled the key.
  EXPECT_FALSE(m_pDispatcher->dispatchKeypadMSG(kTypeBackClicked)) << "nobody registered";

  KeyRecorder* a = recorder("A");
  KeyRecorder* b = recorder("B");
  // B is added first and is logged first, so the order comes from registration and not from names.
  m_pDispatcher->addDelegate(b);
  m_pDispatcher->addDelegate(a);

  struct Case {
    ccKeypadMSGType type;
    CallLog expected;
  };
  const std::vector<Case> cases = {
      {kTypeBackClicked, {"B:back", "A:back"}},
      {kTypeMenuClicked, {"B:menu", "A:menu"}},
  };
  for (const Case& c : cases) {
    m_log.clear();
    EXPECT_TRUE(m_pDispatcher->dispatchKeypadMSG(c.type));
    EXPECT_EQ(m_log, c.expected);
  }

  m_log.clear();
  // A message type that the dispatcher does not deliver returns false and reaches no delegate.
  EXPECT_FALSE(m_pDispatcher->dispatchKeypadMSG(static_cast<ccKeypadMSGType>(0)));
  EXPECT_TRUE(m_log.empty());
}

// Duplicates are counted, not merged: two adds give two calls per key, and each remove takes away
// one of them.
TEST_F(KeypadDispatcherTest, RegisteringTwiceGivesTwoRegistrations) {
  KeyRecorder* a = recorder("A");
  m_pDispatcher->addDelegate(a);
  m_pDispatcher->addDelegate(a);
  m_pDispatcher->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(m_log, (CallLog{"A:back", "A:back"}));

  m_log.clear();
  m_pDispatcher->removeDelegate(a);
  m_pDispatcher->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(m_log, (CallLog{"A:back"}));

  m_log.clear();
  m_pDispatcher->removeDelegate(a);
  m_pDispatcher->removeDelegate(a);  // not registered any more: nothing
  // Null is ignored by both add and remove, so dispatch still returns false because nothing is
  // registered.
  m_pDispatcher->addDelegate(nullptr);
  m_pDispatcher->removeDelegate(nullptr);
  EXPECT_FALSE(m_pDispatcher->dispatchKeypadMSG(kTypeBackClicked));
  EXPECT_TRUE(m_log.empty());
}

TEST_F(KeypadDispatcherTest, EachRegistrationHoldsOneReference) {
  KeyRecorder* a = recorder("A");
  const unsigned int before = a->retainCount();
  // The inner pool is drained before counting, so only the retains held by the registrations
  // remain: two adds raise the count by two, and each remove lowers it by one.
  CCPoolManager::sharedPoolManager()->push();
  m_pDispatcher->addDelegate(a);
  m_pDispatcher->addDelegate(a);
  CCPoolManager::sharedPoolManager()->pop();
  EXPECT_EQ(a->retainCount(), before + 2);
  m_pDispatcher->removeDelegate(a);
  EXPECT_EQ(a->retainCount(), before + 1);
  m_pDispatcher->removeDelegate(a);
  EXPECT_EQ(a->retainCount(), before);
}

TEST_F(KeypadDispatcherTest, ChangesFromAKeyCallbackApplyWhenTheDeliveryEnds) {
  KeyRecorder* a = recorder("A");
  KeyRecorder* b = recorder("B");
  KeyRecorder* c = recorder("C");
  m_pDispatcher->addDelegate(a);
  m_pDispatcher->addDelegate(b);
  // Runs during A's delivery: B's removal waits, so B still hears this key, and C's addition
  // waits, so C hears the next one.
  a->onBack = [&]() {
    m_pDispatcher->removeDelegate(b);  // still hears this key
    m_pDispatcher->addDelegate(c);     // hears the next one
  };
  m_pDispatcher->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(m_log, (CallLog{"A:back", "B:back"}));

  a->onBack = nullptr;
  m_log.clear();
  m_pDispatcher->dispatchKeypadMSG(kTypeBackClicked);
  EXPECT_EQ(m_log, (CallLog{"A:back", "C:back"}));
}

// Describes one case: D's registrations before the key, the operations a trigger's callback
// performs, and the expected number of deliveries afterwards.
struct DeferredCase {
  const char* title;
  int registeredBefore;  // registrations of D before the key
  std::string ops;       // done from another delegate's callback: '+' add, '-' remove
  int registeredAfter;   // how many times D hears the next key
};

// Each case should end with the count that the same calls would give outside a delivery. For
// example, "added twice" gives 1 + 2 = 3 registrations, and "added to a registered one then
// removed" gives 1 + 1 - 1 = 1.
TEST_F(KeypadDispatcherTest, ChangesDuringDeliveryEndLikeTheSameCallsOutsideIt) {
  const std::vector<DeferredCase> cases = {
      {"added", 0, "+", 1},
      {"removed", 1, "-", 0},
      {"removed then added again", 1, "-+", 1},
      {"added then removed", 0, "+-", 0},
      {"added to a registered one then removed", 1, "+-", 1},
      {"added twice", 1, "++", 3},
      {"one of two removed", 2, "-", 1},
  };
  for (const DeferredCase& c : cases) {
    SCOPED_TRACE(c.title);
    // A fresh dispatcher for each case keeps registrations from earlier cases out of the count; it
    // is released at the end of the iteration.
    CCKeypadDispatcher* pDispatcher = new CCKeypadDispatcher();
    KeyRecorder* trigger = recorder("T");
    KeyRecorder* d = recorder("D");
    pDispatcher->addDelegate(trigger);
    for (int i = 0; i < c.registeredBefore; ++i) {
      pDispatcher->addDelegate(d);
    }
    trigger->onBack = [&]() {
      for (char op : c.ops) {
        if (op == '+') {
          pDispatcher->addDelegate(d);
        } else {
          pDispatcher->removeDelegate(d);
        }
      }
    };
    pDispatcher->dispatchKeypadMSG(kTypeBackClicked);
    // The hook captures loop-local variables by reference, and trigger outlives the iteration, so
    // the hook is cleared before those references go out of scope.
    trigger->onBack = nullptr;

    m_log.clear();
    // The menu key runs no hook, so the count reflects only the registrations left behind by the
    // back key.
    pDispatcher->dispatchKeypadMSG(kTypeMenuClicked);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "D:menu"), c.registeredAfter);
    pDispatcher->release();
  }
}

// The callback removes the only owner of the delegate while it is running. The delegate is still
// alive inside the callback and is destroyed once the delivery ends.
TEST_F(KeypadDispatcherTest, SelfRemovalOfADelegateOwnedOnlyByTheDispatcher) {
  bool destroyed = false;
  KeyRecorder* a = new KeyRecorder("A", &m_log);
  a->m_pDestroyed = &destroyed;
  CCPoolManager::sharedPoolManager()->push();
  m_pDispatcher->addDelegate(a);
  CCPoolManager::sharedPoolManager()->pop();
  // The recorder is not kept in m_recorders, so TearDown does not release it a second time.
  a->release();  // the registration holds the only reference
  bool aliveInCallback = false;
  a->onBack = [&]() {
    m_pDispatcher->removeDelegate(a);
    aliveInCallback = !destroyed;
  };
  EXPECT_TRUE(m_pDispatcher->dispatchKeypadMSG(kTypeBackClicked));
  EXPECT_TRUE(aliveInCallback);
  EXPECT_TRUE(destroyed);
  // The self-removal has taken effect, so no delegate remains.
  EXPECT_FALSE(m_pDispatcher->dispatchKeypadMSG(kTypeBackClicked));
}

// An addition made during a delivery must hold its own reference, because the caller releases its
// reference before the addition takes effect.
TEST_F(KeypadDispatcherTest, ADelegateQueuedForAdditionStaysAliveUntilItIsAdded) {
  bool destroyed = false;
  KeyRecorder* trigger = recorder("T");
  m_pDispatcher->addDelegate(trigger);
  KeyRecorder* late = nullptr;
  trigger->onBack = [&]() {
    late = new KeyRecorder("L", &m_log);
    late->m_pDestroyed = &destroyed;
    m_pDispatcher->addDelegate(late);
    // After this release, the pending addition is the only owner.
    late->release();  // the caller lets go at once
  };
  // Draining a pool around the dispatch shows that no autoreleased reference was keeping L alive.
  CCPoolManager::sharedPoolManager()->push();
  m_pDispatcher->dispatchKeypadMSG(kTypeBackClicked);
  CCPoolManager::sharedPoolManager()->pop();
  trigger->onBack = nullptr;
  EXPECT_FALSE(destroyed);

  m_log.clear();
  m_pDispatcher->dispatchKeypadMSG(kTypeMenuClicked);
  EXPECT_EQ(m_log, (CallLog{"T:menu", "L:menu"}));
  // Removing the registration drops the last reference; L is not in m_recorders, so it is not
  // released again.
  m_pDispatcher->removeDelegate(late);
  EXPECT_TRUE(destroyed);
}

}  // namespace
