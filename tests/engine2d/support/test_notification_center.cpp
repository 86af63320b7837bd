// The notification center: subscription rules, sender filter, ordering and
// what a posting does when its callbacks change the subscriptions.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCObject.h"
#include "support/CCNotificationCenter.h"

using namespace engine2d;

namespace {

// A subscriber that logs "<label>.<callback>(<argument label>)" and can run
// an extra action from inside its callback.
class Listener : public CCObject {
 public:
  // destroyed, when given, is set in the destructor, so a test can see that releasing the object
  // really deleted it.
  Listener(std::vector<std::string>* log, std::string label, bool* destroyed = nullptr)
      : log_(log), label_(std::move(label)), destroyed_(destroyed) {}
  ~Listener() override {
    if (destroyed_) *destroyed_ = true;
  }

  // Both callbacks have the shape callfuncO_selector needs (one CCObject argument), so a test can
  // subscribe one listener under different selectors and tell them apart in the log.
  void onFirst(CCObject* arg) { record("first", arg); }
  void onSecond(CCObject* arg) { record("second", arg); }

  // Runs after the log entry, inside the center's posting. This is how tests remove, add, post or
  // purge while a notification is being delivered.
  std::function<void(Listener*)> action;

  static std::string labelOf(CCObject* obj);

 private:
  // Logs first and acts second, so the log shows a callback even when its action then removes or
  // destroys observers.
  void record(const char* which, CCObject* arg) {
    log_->push_back(label_ + "." + which + "(" + labelOf(arg) + ")");
    if (action) action(this);
  }

  std::vector<std::string>* log_;
  std::string label_;
  bool* destroyed_;
};

// Named senders so the log shows which object a callback received.
class Sender : public CCObject {
 public:
  explicit Sender(std::string label) : label(std::move(label)) {}
  std::string label;
};

// Only Sender objects have a readable label; null prints "null", and any other object prints "?".
std::string Listener::labelOf(CCObject* obj) {
  if (!obj) return "null";
  if (auto* s = dynamic_cast<Sender*>(obj)) return s->label;
  return "?";
}

class NotificationCenterTest : public ::testing::Test {
 protected:
  // The shared center is created on demand. Each test gets a fresh one because TearDown purges the
  // previous one.
  void SetUp() override { center = CCNotificationCenter::sharedNotificationCenter(); }
  // Purges the center first, so no observer record outlives the stack listeners of the test. It
  // then pops the autorelease pool, the drain that the self-removal test relies on.
  void TearDown() override {
    CCNotificationCenter::purgeNotificationCenter();
    CCPoolManager::sharedPoolManager()->pop();
  }

  CCNotificationCenter* center = nullptr;
  std::vector<std::string> log;
};

// Shorthands for the two listener callbacks as notification selectors.
#define FIRST callfuncO_selector(Listener::onFirst)
#define SECOND callfuncO_selector(Listener::onSecond)

// Observers are called in the order they subscribed, not grouped by target or selector: b
// subscribed before a, so it runs first. The "Other" subscription never fires, and a name nobody
// observes calls no one.
TEST_F(NotificationCenterTest, CallsMatchingObserversInSubscriptionOrder) {
  Listener a(&log, "a"), b(&log, "b"), c(&log, "c");
  center->addObserver(&b, FIRST, "Board", nullptr);
  center->addObserver(&a, SECOND, "Board", nullptr);
  center->addObserver(&c, FIRST, "Other", nullptr);
  center->postNotification("Board");
  EXPECT_EQ(log, (std::vector<std::string>{"b.first(null)", "a.second(null)"}));

  log.clear();
  center->postNotification("Nobody");
  EXPECT_TRUE(log.empty());
}

// Each row uses a fresh listener. The observer's sender acts as a filter, and a posting without a
// sender hands the observer its own sender as the argument.
TEST_F(NotificationCenterTest, SenderFilterAndArgument) {
  Sender senderA("A"), senderB("B");
  struct Case {
    const char* what;
    Sender* observerSender;
    Sender* postedSender;
    const char* expected;  // nullptr: not called
  };
  const Case cases[] = {
      {"restricted, posted by its sender", &senderA, &senderA, "l.first(A)"},
      {"restricted, posted by another sender", &senderA, &senderB, nullptr},
      {"restricted, posted without sender gets its own sender", &senderA, nullptr, "l.first(A)"},
      {"unrestricted, posted by A", nullptr, &senderA, "l.first(A)"},
      {"unrestricted, posted by B", nullptr, &senderB, "l.first(B)"},
      {"unrestricted, posted without sender", nullptr, nullptr, "l.first(null)"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    log.clear();
    Listener l(&log, "l");
    center->addObserver(&l, FIRST, "evt", tc.observerSender);
    center->postNotification("evt", tc.postedSender);
    if (tc.expected) {
      EXPECT_EQ(log, std::vector<std::string>{tc.expected});
    } else {
      EXPECT_TRUE(log.empty());
    }
    // Returns how many subscriptions were removed. Removing here also matters because l is
    // destroyed at the end of the iteration while the center holds a raw pointer to it.
    EXPECT_EQ(center->removeAllObservers(&l), 1);
  }
}

// A second subscription is ignored when the target and name match, even with a different selector
// and sender. A different name is a separate subscription, so removeAllObservers counts 2.
TEST_F(NotificationCenterTest, SecondSubscriptionOfTargetToNameIsIgnored) {
  Listener l(&log, "l");
  Sender s("S");
  center->addObserver(&l, FIRST, "evt", nullptr);
  center->addObserver(&l, SECOND, "evt", &s);  // ignored: same target and name
  center->addObserver(&l, SECOND, "other", nullptr);
  center->postNotification("evt");
  center->postNotification("other");
  EXPECT_EQ(log, (std::vector<std::string>{"l.first(null)", "l.second(null)"}));
  EXPECT_EQ(center->removeAllObservers(&l), 2);
}

// Matching is exact, byte for byte: case, trailing spaces and prefixes all miss.
TEST_F(NotificationCenterTest, NamesAreComparedExactly) {
  Listener l(&log, "l");
  center->addObserver(&l, FIRST, "Board", nullptr);
  center->postNotification("board");
  center->postNotification("BOARD");
  center->postNotification("Board ");
  center->postNotification("Boar");
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(center->observerExisted(&l, "Board"));
  EXPECT_FALSE(center->observerExisted(&l, "board"));
}

// The center stores raw pointers without retaining them. A test must therefore unsubscribe, or let
// TearDown purge, before the listener goes out of scope.
TEST_F(NotificationCenterTest, ObserversDoNotRetainTargetsOrSenders) {
  Listener l(&log, "l");
  Sender s("S");
  const unsigned int targetCount = l.retainCount();
  const unsigned int senderCount = s.retainCount();
  center->addObserver(&l, FIRST, "evt", &s);
  EXPECT_EQ(l.retainCount(), targetCount);
  EXPECT_EQ(s.retainCount(), senderCount);
  center->removeObserver(&l, "evt");
}

// Removing a name the target never observed does nothing, and only the named subscription goes.
// After removeAllObservers, a second call finds nothing, and only b still hears "x".
TEST_F(NotificationCenterTest, RemoveObserverAndRemoveAll) {
  Listener a(&log, "a"), b(&log, "b");
  center->addObserver(&a, FIRST, "x", nullptr);
  center->addObserver(&a, FIRST, "y", nullptr);
  center->addObserver(&a, FIRST, "z", nullptr);
  center->addObserver(&b, FIRST, "x", nullptr);

  center->removeObserver(&a, "y");
  center->removeObserver(&a, "missing");  // nothing
  center->removeObserver(&b, "y");        // b never observed y
  EXPECT_FALSE(center->observerExisted(&a, "y"));
  EXPECT_TRUE(center->observerExisted(&a, "x"));
  EXPECT_TRUE(center->observerExisted(&b, "x"));

  EXPECT_EQ(center->removeAllObservers(&a), 2);
  EXPECT_EQ(center->removeAllObservers(&a), 0);
  center->postNotification("x");
  EXPECT_EQ(log, std::vector<std::string>{"b.first(null)"});
}

// A null name adds nothing, which is why removeAllObservers reports 0, and the other calls do
// nothing with a null name.
TEST_F(NotificationCenterTest, NullNamesAreHarmless) {
  Listener l(&log, "l");
  center->addObserver(&l, FIRST, nullptr, nullptr);
  EXPECT_FALSE(center->observerExisted(&l, nullptr));
  center->removeObserver(&l, nullptr);
  center->postNotification(nullptr);
  EXPECT_EQ(center->removeAllObservers(&l), 0);
  EXPECT_TRUE(log.empty());
}

// What a posting does when its own callbacks change the subscriptions.
TEST_F(NotificationCenterTest, PostingUsesTheObserversOfItsStart) {
  // Each case subscribes a, b and c to "evt" in that order. inA runs once, inside a's first
  // callback. firstPost is the log of that posting, and secondPost is the log of a later,
  // undisturbed one.
  struct Case {
    const char* what;
    // Runs inside a's first callback (a is always first); b and c follow.
    std::function<void(CCNotificationCenter*, Listener* a, Listener* b, Listener* c)> inA;
    std::vector<std::string> firstPost;
    std::vector<std::string> secondPost;
  };
  const std::vector<Case> cases = {
      {"a removes itself",
       [](CCNotificationCenter* nc, Listener* a, Listener*, Listener*) {
         // a has already been called, so the posting still reaches b and c. The next posting
         // leaves a out.
         nc->removeObserver(a, "evt");
       },
       {"a.first(null)", "b.first(null)", "c.first(null)"},
       {"b.first(null)", "c.first(null)"}},
      {"a removes b, which is not called any more",
       [](CCNotificationCenter* nc, Listener*, Listener* b, Listener*) {
         // Removal takes effect within the running posting: b is skipped at once.
         nc->removeObserver(b, "evt");
       },
       {"a.first(null)", "c.first(null)"},
       {"a.first(null)", "c.first(null)"}},
      {"a removes all of c",
       [](CCNotificationCenter* nc, Listener*, Listener*, Listener* c) {
         EXPECT_EQ(nc->removeAllObservers(c), 1);
       },
       {"a.first(null)", "b.first(null)"},
       {"a.first(null)", "b.first(null)"}},
      {"a posts another name from inside its callback",
       [](CCNotificationCenter* nc, Listener*, Listener*, Listener* c) {
         // The nested posting of "late" completes inside a's callback before b and c of "evt" run,
         // which puts c.second first. The "evt" subscription with SECOND is dropped as a
         // duplicate.
         nc->addObserver(c, SECOND, "evt", nullptr);  // ignored: c observes evt
         nc->addObserver(c, SECOND, "late", nullptr);
         nc->postNotification("late");  // a nested posting runs at once
       },
       {"a.first(null)", "c.second(null)", "b.first(null)", "c.first(null)"},
       {"a.first(null)", "b.first(null)", "c.first(null)"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    log.clear();
    Listener a(&log, "a"), b(&log, "b"), c(&log, "c");
    center->addObserver(&a, FIRST, "evt", nullptr);
    center->addObserver(&b, FIRST, "evt", nullptr);
    center->addObserver(&c, FIRST, "evt", nullptr);
    // Guards against running inA again during the second posting, so secondPost shows only the
    // lasting effect of the first.
    bool ran = false;
    a.action = [&](Listener*) {
      if (ran) return;
      ran = true;
      tc.inA(center, &a, &b, &c);
    };
    center->postNotification("evt");
    EXPECT_EQ(log, tc.firstPost);
    log.clear();
    center->postNotification("evt");
    EXPECT_EQ(log, tc.secondPost);
    center->removeAllObservers(&a);
    center->removeAllObservers(&b);
    center->removeAllObservers(&c);
    // Drains the pool on each iteration, because the listeners of this case are destroyed at the
    // end of the loop body.
    CCPoolManager::sharedPoolManager()->pop();
  }
}

// A subscription made during a posting is not called by that posting, which uses the observers
// present at its start. It is called from the next posting on.
TEST_F(NotificationCenterTest, ObserverAddedDuringPostingWaitsForTheNextOne) {
  Listener a(&log, "a"), d(&log, "d");
  center->addObserver(&a, FIRST, "evt", nullptr);
  a.action = [&](Listener*) { center->addObserver(&d, FIRST, "evt", nullptr); };
  center->postNotification("evt");
  EXPECT_EQ(log, std::vector<std::string>{"a.first(null)"});
  log.clear();
  center->postNotification("evt");
  EXPECT_EQ(log, (std::vector<std::string>{"a.first(null)", "d.first(null)"}));
}

// A typical tear-down: a's callback destroys b, whose destructor unsubscribes
// it. b must not be called afterwards in the same posting (it is gone).
TEST_F(NotificationCenterTest, ObserverWhoseTargetDiesDuringPostingIsSkipped) {
  // Unsubscribes itself in its destructor, so deleting b also removes it from the center while the
  // posting is running.
  class SelfRemoving : public Listener {
   public:
    using Listener::Listener;
    ~SelfRemoving() override {
      CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    }
  };
  bool bDestroyed = false;
  Listener a(&log, "a");
  // Allocated with new, so release can drop the only reference. The center does not retain b (see
  // ObserversDoNotRetainTargetsOrSenders), so release deletes it.
  auto* b = new SelfRemoving(&log, "b", &bDestroyed);
  Listener c(&log, "c");
  center->addObserver(&a, FIRST, "evt", nullptr);
  center->addObserver(b, FIRST, "evt", nullptr);
  center->addObserver(&c, FIRST, "evt", nullptr);
  a.action = [&](Listener*) {
    // The flag keeps a later call of this action from releasing b a second time.
    if (!bDestroyed) b->release();
  };
  center->postNotification("evt");
  EXPECT_TRUE(bDestroyed);
  EXPECT_EQ(log, (std::vector<std::string>{"a.first(null)", "c.first(null)"}));
}

// b is still called after a unsubscribes itself, and a no longer counts as an observer once the
// posting returns.
TEST_F(NotificationCenterTest, SelfRemovalKeepsTheObserverAliveUntilThePostingEnds) {
  Listener a(&log, "a"), b(&log, "b");
  center->addObserver(&a, FIRST, "evt", nullptr);
  center->addObserver(&b, FIRST, "evt", nullptr);
  // a removes itself; the posting goes on with the same (now unsubscribed)
  // observer record, which must stay a live object until the pool drain.
  a.action = [&](Listener*) { center->removeObserver(&a, "evt"); };
  center->postNotification("evt");
  EXPECT_EQ(log, (std::vector<std::string>{"a.first(null)", "b.first(null)"}));
  EXPECT_FALSE(center->observerExisted(&a, "evt"));
}

// Purging inside a callback replaces the shared center. The test checks only that a was called
// first, not whether b was reached.
TEST_F(NotificationCenterTest, PurgeDuringPostingIsSafeAndLeavesANewEmptyCenter) {
  Listener a(&log, "a"), b(&log, "b");
  center->addObserver(&a, FIRST, "evt", nullptr);
  center->addObserver(&b, FIRST, "evt", nullptr);
  a.action = [&](Listener*) { CCNotificationCenter::purgeNotificationCenter(); };
  center->postNotification("evt");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "a.first(null)");

  CCNotificationCenter* fresh = CCNotificationCenter::sharedNotificationCenter();
  EXPECT_FALSE(fresh->observerExisted(&a, "evt"));
  log.clear();
  fresh->postNotification("evt");
  EXPECT_TRUE(log.empty());
  // Points the fixture at the center now in use, since the old pointer no longer refers to the
  // shared one.
  center = fresh;
}

// Builds observer records directly. With a null target, performSelector does nothing, and the
// handler reads 0.
TEST_F(NotificationCenterTest, ObserverAccessorsAndNullTarget) {
  Sender s("S");
  CCNotificationObserver observer(nullptr, FIRST, "name", &s);
  EXPECT_EQ(observer.getTarget(), nullptr);
  EXPECT_STREQ(observer.getName(), "name");
  EXPECT_EQ(observer.getObject(), &s);
  EXPECT_TRUE(observer.getSelector() == FIRST);
  EXPECT_EQ(observer.getHandler(), 0);
  observer.performSelector(nullptr);  // no target: nothing happens

  Listener l(&log, "l");
  CCNotificationObserver withTarget(&l, SECOND, "name", &s);
  // A null argument is replaced by the record's own object S, while a non-null argument is passed
  // through unchanged.
  withTarget.performSelector(nullptr);
  Sender other("O");
  withTarget.performSelector(&other);
  EXPECT_EQ(log, (std::vector<std::string>{"l.second(S)", "l.second(O)"}));
}

}  // namespace
