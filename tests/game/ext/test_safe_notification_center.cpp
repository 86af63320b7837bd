// The safe notification centre: registration rules, sender filters and
// deliveries during which observers add or remove records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/CCSafeObject.h"

USING_NS_CC;
using engine2d::extension::CCSafeNotificationCenter;
using engine2d::extension::CCSafeObject;

namespace {

// One logged delivery: the listener and handler that ran, and the object passed; operator== lets
// whole logs be compared with EXPECT_EQ.
struct Call {
  std::string who;
  CCObject* arg;
  bool operator==(const Call& o) const { return who == o.who && arg == o.arg; }
};

// An observer that writes what it receives into a shared log and may run an
// action inside its delivery.
class Listener : public CCObject {
 public:
  // The log is not owned: it is the fixture's, declared before the listeners, so it is built
  // before them and destroyed after them.
  Listener(std::string name, std::vector<Call>* log) : m_name(std::move(name)), m_log(log) {}
  void onFirst(CCObject* arg) { record(m_name + ".first", arg); }
  void onSecond(CCObject* arg) { record(m_name + ".second", arg); }
  // Runs inside the delivery after it is logged, so a test can change registrations while a
  // posting is under way.
  std::function<void()> during;

 private:
  // The call is logged before the action runs, so it shows up even when the action removes this
  // very record.
  void record(const std::string& what, CCObject* arg) {
    m_log->push_back({what, arg});
    if (during) {
      during();
    }
  }
  std::string m_name;
  std::vector<Call>* m_log;
};

class SafeCenterTest : public ::testing::Test {
 public:
  // The centre is a process-wide singleton, and the listeners die with the fixture; without this,
  // its records would point at freed listeners.
  void TearDown() override {
    for (Listener* l : {&a, &b, &c}) {
      center->removeAllObservers(l);
    }
  }
  // Every record calls onFirst; a null sender means the record has no filter.
  void add(Listener& l, const char* name, CCObject* sender = nullptr) {
    center->addObserver(&l, callfuncO_selector(Listener::onFirst), name, sender);
  }

  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  std::vector<Call> log;
  Listener a{"a", &log}, b{"b", &log}, c{"c", &log};
  // x and y serve only as sender filters and posted objects.
  CCObject x, y;
};

TEST_F(SafeCenterTest, SenderFiltersDecideWhoIsCalled) {
  add(a, "SC_filter");      // no filter
  add(b, "SC_filter", &x);  // only x
  add(c, "SC_filter", &y);  // only y

  struct Case {
    const char* label;
    CCObject* posted;
    std::vector<Call> expected;
  };
  // Posting a itself matches neither the x nor the y filter, so only the unfiltered a is called.
  const Case cases[] = {
      // A null object reaches every observer; filtered ones get their own filter.
      {"null object", nullptr, {{"a.first", nullptr}, {"b.first", &x}, {"c.first", &y}}},
      {"object x", &x, {{"a.first", &x}, {"b.first", &x}}},
      {"unrelated object", &a, {{"a.first", &a}}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.label);
    log.clear();
    center->postNotification("SC_filter", tc.posted);
    EXPECT_EQ(log, tc.expected);
  }
}

TEST_F(SafeCenterTest, SecondRegistrationOfATargetUnderOneNameIsIgnored) {
  add(a, "SC_twice", &x);
  // This second record, with onSecond and no filter, is dropped; the first, filtering on x, stays.
  center->addObserver(&a, callfuncO_selector(Listener::onSecond), "SC_twice", nullptr);
  center->postNotification("SC_twice", &y);  // the kept record filters on x
  EXPECT_TRUE(log.empty());
  center->postNotification("SC_twice", nullptr);
  EXPECT_EQ(log, (std::vector<Call>{{"a.first", &x}}));
  // The count of 1 confirms that only one record for a was kept.
  EXPECT_EQ(center->removeAllObservers(&a), 1);
}

// Order follows registration (b before a), and names must match exactly: "SC_orde" and
// "SC_order_other" never reach c.
TEST_F(SafeCenterTest, DeliveryFollowsRegistrationOrderAndOnlyItsName) {
  add(b, "SC_order");
  add(a, "SC_order");
  add(c, "SC_order_other");
  add(c, "SC_orde");
  center->postNotification("SC_order");
  EXPECT_EQ(log, (std::vector<Call>{{"b.first", nullptr}, {"a.first", nullptr}}));
  log.clear();
  center->postNotification("SC_nobody");
  // A null name reaches nobody.
  center->postNotification(nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(SafeCenterTest, RemovalRules) {
  add(a, "SC_rm1");
  add(a, "SC_rm2");
  add(b, "SC_rm1");
  // Removing a target or name that is not registered changes nothing.
  center->removeObserver(&c, "SC_rm1");  // not registered: no change
  center->removeObserver(&a, "SC_none");
  EXPECT_TRUE(center->observerExisted(&a, "SC_rm1"));
  center->removeObserver(&a, "SC_rm1");
  EXPECT_FALSE(center->observerExisted(&a, "SC_rm1"));
  EXPECT_TRUE(center->observerExisted(&a, "SC_rm2"));
  EXPECT_EQ(center->removeAllObservers(&c), 0);
  // removeAllObservers returns the number of records it removed: a still has SC_rm2, b has SC_rm1,
  // c has none.
  EXPECT_EQ(center->removeAllObservers(&a), 1);
  EXPECT_EQ(center->removeAllObservers(&b), 1);
  center->postNotification("SC_rm1");
  center->postNotification("SC_rm2");
  EXPECT_TRUE(log.empty());
}

TEST_F(SafeCenterTest, ObserversChangingRecordsDuringDelivery) {
  struct Case {
    const char* label;
    std::function<void(SafeCenterTest&)> during;  // run by a's delivery
    std::vector<std::string> expected;
  };
  // Removing a's own records mid-delivery does not stop b and c; removing a record not yet reached
  // skips it. In the nested case the inner posting runs a, b, c in full, then the outer one goes
  // on to b and c.
  const Case cases[] = {
      {"a removes itself",
       [](SafeCenterTest& t) { t.center->removeObserver(&t.a, "SC_live"); },
       {"a.first", "b.first", "c.first"}},
      {"a removes all its records",
       [](SafeCenterTest& t) { t.center->removeAllObservers(&t.a); },
       {"a.first", "b.first", "c.first"}},
      {"a removes the next observer",
       [](SafeCenterTest& t) { t.center->removeObserver(&t.b, "SC_live"); },
       {"a.first", "c.first"}},
      {"a removes the last observer",
       [](SafeCenterTest& t) { t.center->removeAllObservers(&t.c); },
       {"a.first", "b.first"}},
      {"a posts the same name again (nested)",
       [](SafeCenterTest& t) {
         // Clearing the action first stops a's inner delivery from posting yet again.
         t.a.during = nullptr;
         t.center->postNotification("SC_live");
       },
       {"a.first", "a.first", "b.first", "c.first", "b.first", "c.first"}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.label);
    log.clear();
    add(a, "SC_live");
    add(b, "SC_live");
    add(c, "SC_live");
    // tc is captured by reference; it lives for the whole iteration in which the posting runs.
    a.during = [this, &tc] { tc.during(*this); };
    center->postNotification("SC_live");
    a.during = nullptr;
    std::vector<std::string> who;
    for (const Call& call : log) who.push_back(call.who);
    EXPECT_EQ(who, tc.expected);
    // Each case must start from no records: otherwise the adds of the next case would be ignored
    // as repeats, and the old records would stay where they were.
    TearDown();
  }
}

TEST_F(SafeCenterTest, RecordRemovedDuringItsDeliveryIsReleasedAfterwards) {
  // Removing every record while delivering, then posting again, must neither
  // touch a freed record nor call anyone.
  add(a, "SC_gone");
  add(b, "SC_gone");
  a.during = [this] {
    center->removeAllObservers(&a);
    center->removeAllObservers(&b);
  };
  center->postNotification("SC_gone");
  a.during = nullptr;
  log.clear();
  // After the removals no record is left, so this posting calls nobody.
  center->postNotification("SC_gone");
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(center->observerExisted(&a, "SC_gone"));
}

// b, added while a is delivered, is first called by the second posting.
TEST_F(SafeCenterTest, ObserversAddedDuringDeliveryWaitForTheNextPosting) {
  add(a, "SC_grow");
  a.during = [this] { add(b, "SC_grow"); };
  center->postNotification("SC_grow");
  a.during = nullptr;
  center->postNotification("SC_grow");
  std::vector<std::string> who;
  for (const Call& call : log) who.push_back(call.who);
  EXPECT_EQ(who, (std::vector<std::string>{"a.first", "a.first", "b.first"}));
}

TEST_F(SafeCenterTest, ObserverRegisteringAgainWhileNotifiedIsCalledOnce) {
  // Removing and adding itself again puts the record behind the others; the
  // posting still ends and calls it once.
  add(a, "SC_again");
  add(b, "SC_again");
  int calls = 0;
  a.during = [this, &calls] {
    if (++calls > 3) return;  // a posting without end would fail, not hang
    center->removeObserver(&a, "SC_again");
    add(a, "SC_again");
  };
  center->postNotification("SC_again");
  a.during = nullptr;
  std::vector<std::string> who;
  for (const Call& call : log) who.push_back(call.who);
  // a is called only once although its record was re-added during the posting.
  EXPECT_EQ(who, (std::vector<std::string>{"a.first", "b.first"}));
  log.clear();
  center->postNotification("SC_again");
  who.clear();
  for (const Call& call : log) who.push_back(call.who);
  // The re-added record now stands behind b's, so b is called first.
  EXPECT_EQ(who, (std::vector<std::string>{"b.first", "a.first"}));
}

// Each holder keeps one reference: p goes 1 to 2 when held, 3 with the copy, 4 with the
// assignment, back to 2 when both leave scope, and to 1 once held switches to q.
TEST(SafeObject, HoldsOneReference) {
  CCObject* p = new CCObject();
  CCObject* q = new CCObject();
  {
    CCSafeObject<CCObject*> held;
    EXPECT_EQ(held.getObject(), nullptr);
    held.setObject(p);
    EXPECT_EQ(p->retainCount(), 2u);
    held.setObject(p);  // already held: unchanged
    EXPECT_EQ(p->retainCount(), 2u);
    {
      CCSafeObject<CCObject*> copy(held);
      EXPECT_EQ(p->retainCount(), 3u);
      CCSafeObject<CCObject*> assigned;
      assigned = held;
      EXPECT_EQ(p->retainCount(), 4u);
      CCSafeObject<CCObject*>& same = assigned;
      assigned = same;  // self-assignment keeps the count
      EXPECT_EQ(p->retainCount(), 4u);
    }
    EXPECT_EQ(p->retainCount(), 2u);
    held.setObject(q);
    EXPECT_EQ(p->retainCount(), 1u);
    EXPECT_EQ(q->retainCount(), 2u);
    held.setObject(nullptr);
    EXPECT_EQ(q->retainCount(), 1u);
    held.setObject(q);
  }
  // held's destruction releases its reference to q.
  EXPECT_EQ(q->retainCount(), 1u);
  // These releases drop the references that came with new.
  p->release();
  q->release();
}

}  // namespace
