// Touch dispatch: priority order, claiming and swallowing, the two kinds of
// registration, and registrations changed while a dispatch runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "touch_dispatcher/CCTouchHandler.h"

using namespace engine2d;

namespace {

// Exercises CCTouchDispatcher through Recorder delegates that log every callback to a shared
// CallLog, using send() to wrap touches in a CCSet and call the view-facing touchesBegan,
// touchesMoved, touchesEnded or touchesCancelled. Targeted delegates receive one touch per call
// and keep it only when ccTouchBegan returns true. Standard delegates receive the set that remains
// after swallowing targeted delegates. The fixture owns every touch and recorder it creates and
// releases them after the dispatcher, inside a pool pushed in SetUp. Later tests change
// registrations from callbacks and use findHandler and a second dispatch to check that the changes
// apply when the running dispatch ends.
typedef std::vector<std::string> CallLog;

// The ids are sorted so that log entries do not depend on CCSet iteration order; touches 2 and 1
// give "{1,2}".
std::string setText(CCSet* pSet) {
  std::vector<int> ids;
  for (CCSetIterator it = pSet->begin(); it != pSet->end(); ++it) {
    ids.push_back(static_cast<CCTouch*>(*it)->getID());
  }
  std::sort(ids.begin(), ids.end());
  std::string text = "{";
  for (size_t i = 0; i < ids.size(); ++i) {
    text += (i ? "," : "") + std::to_string(ids[i]);
  }
  return text + "}";
}

// A receiver that writes every call it gets into a shared log, e.g.
// "A:began1" for a single touch or "S:Moved{1,2}" for a set. Hooks let a test
// change registrations from inside a callback.
class Recorder : public CCObject, public CCTouchDelegate {
 public:
  Recorder(const std::string& name, CallLog* log) : m_name(name), m_log(log) {}
  // Sets a flag owned by the test, so deallocation can be observed without holding a reference.
  ~Recorder() override {
    if (m_pDestroyed) {
      *m_pDestroyed = true;
    }
  }

  /// Touch ids this delegate claims at began; all when empty and m_claimAll.
  std::set<int> m_claims;
  // The default is to claim everything; tests set it to false to claim only the ids listed in
  // m_claims.
  bool m_claimAll = true;
  // Runs after the "began" entry and before the claim is decided, so registry changes made here
  // happen in the middle of a dispatch.
  std::function<void(CCTouch*)> onBegan;
  std::function<void(CCSet*)> onTouchesBegan;
  bool* m_pDestroyed = nullptr;

  bool ccTouchBegan(CCTouch* t, CCEvent*) override {
    note("began", t);
    if (onBegan) {
      onBegan(t);
    }
    // The return value is the claim: true keeps the touch's later phases coming to this delegate.
    return m_claimAll || m_claims.count(t->getID()) > 0;
  }
  void ccTouchMoved(CCTouch* t, CCEvent*) override { note("moved", t); }
  void ccTouchEnded(CCTouch* t, CCEvent*) override { note("ended", t); }
  void ccTouchCancelled(CCTouch* t, CCEvent*) override { note("cancelled", t); }

  // Set-based calls are logged with capitalised phase names, so "S:Began{1}" cannot be confused
  // with the targeted "A:began1".
  void ccTouchesBegan(CCSet* s, CCEvent*) override {
    note("Began", s);
    if (onTouchesBegan) {
      onTouchesBegan(s);
    }
  }
  void ccTouchesMoved(CCSet* s, CCEvent*) override { note("Moved", s); }
  void ccTouchesEnded(CCSet* s, CCEvent*) override { note("Ended", s); }
  void ccTouchesCancelled(CCSet* s, CCEvent*) override { note("Cancelled", s); }

 private:
  void note(const char* what, CCTouch* t) {
    m_log->push_back(m_name + ":" + what + std::to_string(t->getID()));
  }
  void note(const char* what, CCSet* s) { m_log->push_back(m_name + ":" + what + setText(s)); }

  std::string m_name;
  CallLog* m_log;
};

class TouchDispatcherTest : public ::testing::Test {
 protected:
  // An assertion failure in SetUp stops the test before it uses a dispatcher that failed to
  // initialise.
  void SetUp() override {
    CCPoolManager::sharedPoolManager()->push();
    m_pDispatcher = new CCTouchDispatcher();
    ASSERT_TRUE(m_pDispatcher->init());
  }

  // Touches and recorders are released after the dispatcher; the pool is popped last, draining
  // anything autoreleased during the test.
  void TearDown() override {
    m_pDispatcher->release();
    for (CCTouch* t : m_touches) {
      t->release();
    }
    for (Recorder* r : m_recorders) {
      r->release();
    }
    CCPoolManager::sharedPoolManager()->pop();
  }

  Recorder* recorder(const std::string& name) {
    Recorder* r = new Recorder(name, &m_log);
    m_recorders.push_back(r);
    return r;
  }

  // Positions scale with the id, so each touch gets its own location; the fixture keeps the
  // creation reference until TearDown.
  CCTouch* touch(int id) {
    CCTouch* t = new CCTouch();
    t->setTouchInfo(id, 10.0f * id, 20.0f * id);
    m_touches.push_back(t);
    return t;
  }

  // Dispatches one phase for the given touches through the view-facing entry.
  void send(unsigned int phase, std::initializer_list<CCTouch*> touches) {
    CCSet* pSet = new CCSet();
    for (CCTouch* t : touches) {
      pSet->addObject(t);
    }
    // Any phase other than began, moved or ended goes to touchesCancelled.
    switch (phase) {
      case CCTOUCHBEGAN:
        m_pDispatcher->touchesBegan(pSet, nullptr);
        break;
      case CCTOUCHMOVED:
        m_pDispatcher->touchesMoved(pSet, nullptr);
        break;
      case CCTOUCHENDED:
        m_pDispatcher->touchesEnded(pSet, nullptr);
        break;
      default:
        m_pDispatcher->touchesCancelled(pSet, nullptr);
        break;
    }
    // The set is released only after the dispatch returns; the dispatcher works on a copy and
    // leaves this set unchanged.
    pSet->release();
  }

  // The log restricted to the entries that mention touch `id` as a single
  // touch, in order.
  CallLog entriesFor(int id) const {
    CallLog out;
    const std::string suffix = std::to_string(id);
    for (const std::string& e : m_log) {
      if (e.find('{') == std::string::npos && e.size() >= suffix.size() &&
          e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
        out.push_back(e);
      }
    }
    return out;
  }

  CCTouchDispatcher* m_pDispatcher = nullptr;
  CallLog m_log;
  std::vector<Recorder*> m_recorders;
  std::vector<CCTouch*> m_touches;
};

// ---------------------------------------------------------------------------
// One touch through began, moved and ended, for several registrations.

struct Registration {
  const char* name;
  bool targeted;
  int priority;
  bool swallows;
  bool claims;
};

struct SequenceCase {
  const char* title;
  std::vector<Registration> registrations;  // in registration order
  CallLog expected;
};

// Each case sends one touch through began, moved and ended. In the third case A does not claim, so
// its swallow has no effect; B claims and swallows, so S never sees the touch.
TEST_F(TouchDispatcherTest, OneTouchThroughAllPhasesFollowsPriorityClaimAndSwallow) {
  const std::vector<SequenceCase> cases = {
      {"a swallowing claim hides the touch from later targeted and standard delegates",
       {{"A", true, -128, true, true}, {"B", true, 0, false, true}, {"S", false, 0, false, false}},
       {"A:began1", "A:moved1", "A:ended1"}},
      {"claims without swallowing let every later delegate follow the touch",
       {{"A", true, -128, false, true}, {"B", true, 0, false, true}, {"S", false, 0, false, false}},
       {"A:began1", "B:began1", "S:Began{1}", "A:moved1", "B:moved1", "S:Moved{1}", "A:ended1",
        "B:ended1", "S:Ended{1}"}},
      {"a swallowing delegate that does not claim swallows nothing",
       {{"A", true, -128, true, false}, {"B", true, 0, true, true}, {"S", false, 0, false, false}},
       {"A:began1", "B:began1", "B:moved1", "B:ended1"}},
      {"a delegate that refuses the touch never sees its later phases",
       {{"A", true, 0, false, false}, {"S", false, 0, false, false}},
       {"A:began1", "S:Began{1}", "S:Moved{1}", "S:Ended{1}"}},
      {"lower priority values come first whatever the registration order",
       {{"B", true, 5, false, true}, {"A", true, -5, false, true}, {"C", true, 0, false, true}},
       {"A:began1", "C:began1", "B:began1", "A:moved1", "C:moved1", "B:moved1", "A:ended1",
        "C:ended1", "B:ended1"}},
      {"among equal priorities the newest registration comes first",
       {{"A", true, 0, false, true}, {"B", true, 0, false, true}, {"C", true, 0, false, true}},
       {"C:began1", "B:began1", "A:began1", "C:moved1", "B:moved1", "A:moved1", "C:ended1",
        "B:ended1", "A:ended1"}},
      {"standard delegates follow priority and newest-first too",
       {{"S1", false, 1, false, false},
        {"S2", false, 0, false, false},
        {"S3", false, 0, false, false}},
       {"S3:Began{1}", "S2:Began{1}", "S1:Began{1}", "S3:Moved{1}", "S2:Moved{1}", "S1:Moved{1}",
        "S3:Ended{1}", "S2:Ended{1}", "S1:Ended{1}"}},
      {"targeted delegates are served before standard ones of lower priority",
       {{"S", false, -1000, false, false}, {"A", true, 1000, false, true}},
       {"A:began1", "S:Began{1}", "A:moved1", "S:Moved{1}", "A:ended1", "S:Ended{1}"}},
  };

  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.title);
    // Called outside any dispatch, so it clears the registry before the next case's registrations
    // are made.
    m_pDispatcher->removeAllDelegates();
    m_log.clear();
    for (const Registration& r : c.registrations) {
      Recorder* pRec = recorder(r.name);
      pRec->m_claimAll = r.claims;
      if (r.targeted) {
        m_pDispatcher->addTargetedDelegate(pRec, r.priority, r.swallows);
      } else {
        m_pDispatcher->addStandardDelegate(pRec, r.priority);
      }
    }
    // A fresh touch for each case reuses id 1 without carrying claims from earlier cases.
    CCTouch* t = touch(1);
    send(CCTOUCHBEGAN, {t});
    send(CCTOUCHMOVED, {t});
    send(CCTOUCHENDED, {t});
    EXPECT_EQ(m_log, c.expected);
  }
}

TEST_F(TouchDispatcherTest, EndedAndCancelledReleaseTheClaim) {
  Recorder* a = recorder("A");
  m_pDispatcher->addTargetedDelegate(a, 0, false);
  CCTouch* t = touch(1);

  send(CCTOUCHBEGAN, {t});
  // The static_cast holds because a is registered only as a targeted delegate.
  CCTargetedTouchHandler* h = static_cast<CCTargetedTouchHandler*>(m_pDispatcher->findHandler(a));
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->getClaimedTouches()->containsObject(t));

  // Cancelling removes the claim just as ending does, so the moved and ended reports that follow
  // reach no one.
  send(CCTOUCHCANCELLED, {t});
  EXPECT_EQ(h->getClaimedTouches()->count(), 0);
  // The touch is no longer claimed: later reports for it reach nobody.
  send(CCTOUCHMOVED, {t});
  send(CCTOUCHENDED, {t});
  EXPECT_EQ(m_log, (CallLog{"A:began1", "A:cancelled1"}));

  m_log.clear();
  CCTouch* u = touch(2);
  send(CCTOUCHBEGAN, {u});
  send(CCTOUCHENDED, {u});
  EXPECT_EQ(h->getClaimedTouches()->count(), 0);
  // A second end for a touch whose claim is already gone adds nothing to the log.
  send(CCTOUCHENDED, {u});
  EXPECT_EQ(m_log, (CallLog{"A:began2", "A:ended2"}));
}

// Claims are decided per touch. A keeps touch 1 and swallows it, so B never sees it; A refuses
// touch 2, so B claims it and follows it to the end.
TEST_F(TouchDispatcherTest, ClaimedTouchesArePerTouch) {
  // A claims touch 1 only; B (after it) claims everything.
  Recorder* a = recorder("A");
  a->m_claimAll = false;
  a->m_claims = {1};
  Recorder* b = recorder("B");
  m_pDispatcher->addTargetedDelegate(a, -1, true);
  m_pDispatcher->addTargetedDelegate(b, 1, true);
  CCTouch* t1 = touch(1);
  CCTouch* t2 = touch(2);

  send(CCTOUCHBEGAN, {t1, t2});
  send(CCTOUCHMOVED, {t1, t2});
  send(CCTOUCHENDED, {t1, t2});

  EXPECT_EQ(entriesFor(1), (CallLog{"A:began1", "A:moved1", "A:ended1"}));
  EXPECT_EQ(entriesFor(2), (CallLog{"A:began2", "B:began2", "B:moved2", "B:ended2"}));
}

// A claims and swallows touch 1, so S receives only {2,3}, both at began and at moved.
TEST_F(TouchDispatcherTest, StandardDelegatesGetWhatTheTargetedOnesLeft) {
  Recorder* a = recorder("A");
  a->m_claimAll = false;
  a->m_claims = {1};
  Recorder* s = recorder("S");
  m_pDispatcher->addTargetedDelegate(a, 0, true);
  m_pDispatcher->addStandardDelegate(s, 0);
  CCTouch* t1 = touch(1);
  CCTouch* t2 = touch(2);
  CCTouch* t3 = touch(3);

  CCSet* pSet = new CCSet();
  pSet->addObject(t1);
  pSet->addObject(t2);
  pSet->addObject(t3);
  m_pDispatcher->touchesBegan(pSet, nullptr);
  // The caller's set is left alone: swallowing works on a copy.
  EXPECT_EQ(pSet->count(), 3);
  m_pDispatcher->touchesMoved(pSet, nullptr);
  pSet->release();

  CallLog standard;
  for (const std::string& e : m_log) {
    // Keeps only the entries of the standard delegate S.
    if (e.rfind("S:", 0) == 0) {
      standard.push_back(e);
    }
  }
  EXPECT_EQ(standard, (CallLog{"S:Began{2,3}", "S:Moved{2,3}"}));
}

// Standard delegates each receive the whole set, in priority order. Among targeted delegates, A
// swallows both touches, so B logs nothing and the log holds exactly two entries.
TEST_F(TouchDispatcherTest, StandardOnlyAndTargetedOnlyRegistrations) {
  CCTouch* t1 = touch(1);
  CCTouch* t2 = touch(2);

  // Standard delegates only: each gets the whole set.
  Recorder* s1 = recorder("S1");
  Recorder* s2 = recorder("S2");
  m_pDispatcher->addStandardDelegate(s1, 0);
  m_pDispatcher->addStandardDelegate(s2, 1);
  send(CCTOUCHBEGAN, {t1, t2});
  EXPECT_EQ(m_log, (CallLog{"S1:Began{1,2}", "S2:Began{1,2}"}));

  // Targeted delegates only: a swallow stops the walk for that touch only.
  m_pDispatcher->removeAllDelegates();
  m_log.clear();
  Recorder* a = recorder("A");
  Recorder* b = recorder("B");
  m_pDispatcher->addTargetedDelegate(a, 0, true);
  m_pDispatcher->addTargetedDelegate(b, 1, false);
  send(CCTOUCHBEGAN, {t1, t2});
  EXPECT_EQ(entriesFor(1), (CallLog{"A:began1"}));
  EXPECT_EQ(entriesFor(2), (CallLog{"A:began2"}));
  EXPECT_EQ(m_log.size(), 2u);
}

// Turning dispatch off silences all four phases, but existing claims survive, so touch 1's end
// still reaches A and S once dispatch is back on.
TEST_F(TouchDispatcherTest, DispatchEventsOffSilencesAllFourPhases) {
  Recorder* a = recorder("A");
  Recorder* s = recorder("S");
  m_pDispatcher->addTargetedDelegate(a, 0, false);
  m_pDispatcher->addStandardDelegate(s, 0);
  CCTouch* t = touch(1);
  // A claims touch 1 here, before dispatch is turned off.
  send(CCTOUCHBEGAN, {t});
  m_log.clear();

  m_pDispatcher->setDispatchEvents(false);
  EXPECT_FALSE(m_pDispatcher->isDispatchEvents());
  CCTouch* u = touch(2);
  send(CCTOUCHBEGAN, {u});
  send(CCTOUCHMOVED, {t});
  send(CCTOUCHENDED, {t});
  send(CCTOUCHCANCELLED, {t});
  EXPECT_TRUE(m_log.empty());

  // The claim made before is still there once dispatch resumes.
  m_pDispatcher->setDispatchEvents(true);
  send(CCTOUCHENDED, {t});
  EXPECT_EQ(m_log, (CallLog{"A:ended1", "S:Ended{1}"}));
}

// ---------------------------------------------------------------------------
// Registration outside a dispatch

TEST_F(TouchDispatcherTest, AddingARegisteredDelegateKeepsTheFirstRegistration) {
  // The later targeted and standard adds of the same delegate are ignored, so the priority of 7
  // and swallowing from the first add remain.
  Recorder* a = recorder("A");
  m_pDispatcher->addTargetedDelegate(a, 7, true);
  m_pDispatcher->addTargetedDelegate(a, -3, false);
  m_pDispatcher->addStandardDelegate(a, 0);  // a standard registration of the same delegate

  CCTouchHandler* h = m_pDispatcher->findHandler(a);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->getPriority(), 7);
  EXPECT_TRUE(static_cast<CCTargetedTouchHandler*>(h)->isSwallowsTouches());

  // removeDelegate drops both kinds.
  m_pDispatcher->removeDelegate(a);
  EXPECT_EQ(m_pDispatcher->findHandler(a), nullptr);
  CCTouch* t = touch(1);
  send(CCTOUCHBEGAN, {t});
  EXPECT_TRUE(m_log.empty());
}

// Once the factory's autorelease has been drained, the handler holds exactly one reference, and
// removing the delegate gives it up.
TEST_F(TouchDispatcherTest, HandlersOwnTheirDelegateUntilRemoved) {
  Recorder* a = recorder("A");
  const unsigned int before = a->retainCount();
  CCPoolManager::sharedPoolManager()->push();
  m_pDispatcher->addTargetedDelegate(a, 0, false);
  CCPoolManager::sharedPoolManager()->pop();  // the factory's autorelease is gone
  EXPECT_EQ(a->retainCount(), before + 1);

  CCPoolManager::sharedPoolManager()->push();
  // The removal is also drained inside a pool, so any reference autoreleased there cannot hide a
  // release that did not happen.
  m_pDispatcher->removeDelegate(a);
  CCPoolManager::sharedPoolManager()->pop();
  EXPECT_EQ(a->retainCount(), before);

  // Nulls are ignored.
  m_pDispatcher->addTargetedDelegate(nullptr, 0, true);
  m_pDispatcher->addStandardDelegate(nullptr, 0);
  m_pDispatcher->removeDelegate(nullptr);
  EXPECT_EQ(m_pDispatcher->findHandler(nullptr), nullptr);
  EXPECT_EQ(m_pDispatcher->findHandler(nullptr, a), nullptr);
}

// ---------------------------------------------------------------------------
// Registrations changed from inside a callback

TEST_F(TouchDispatcherTest, DelegateAddedDuringDispatchWaitsForTheNextOne) {
  // Registrations added during began wait for the next dispatch. On touch 2, B with priority -10
  // comes before A, and the standard S comes last.
  Recorder* a = recorder("A");
  Recorder* b = recorder("B");
  Recorder* s = recorder("S");
  m_pDispatcher->addTargetedDelegate(a, 0, false);
  a->onBegan = [&](CCTouch*) {
    m_pDispatcher->addTargetedDelegate(b, -10, false);
    m_pDispatcher->addStandardDelegate(s, 0);
  };

  send(CCTOUCHBEGAN, {touch(1)});
  EXPECT_EQ(m_log, (CallLog{"A:began1"}));

  a->onBegan = nullptr;
  m_log.clear();
  send(CCTOUCHBEGAN, {touch(2)});
  EXPECT_EQ(m_log, (CallLog{"B:began2", "A:began2", "S:Began{2}"}));
}

// All three removals wait until the dispatch ends, so B and S still receive touch 1. Afterwards
// none is registered, and touch 1's end reaches no one.
TEST_F(TouchDispatcherTest, DelegateRemovedDuringDispatchStillGetsTheRestOfIt) {
  Recorder* a = recorder("A");
  Recorder* b = recorder("B");
  Recorder* s = recorder("S");
  m_pDispatcher->addTargetedDelegate(a, 0, false);
  m_pDispatcher->addTargetedDelegate(b, 1, false);
  m_pDispatcher->addStandardDelegate(s, 0);
  a->onBegan = [&](CCTouch*) {
    m_pDispatcher->removeDelegate(b);
    m_pDispatcher->removeDelegate(s);
    m_pDispatcher->removeDelegate(a);
  };
  CCTouch* t = touch(1);

  send(CCTOUCHBEGAN, {t});
  EXPECT_EQ(m_log, (CallLog{"A:began1", "B:began1", "S:Began{1}"}));
  EXPECT_EQ(m_pDispatcher->findHandler(a), nullptr);
  EXPECT_EQ(m_pDispatcher->findHandler(b), nullptr);
  EXPECT_EQ(m_pDispatcher->findHandler(s), nullptr);

  // A removed delegate hears nothing more of the touches it had claimed.
  m_log.clear();
  send(CCTOUCHENDED, {t});
  EXPECT_TRUE(m_log.empty());
}

// A removes itself while the handler is its only owner. A survives to the end of its callback, as
// the "after-remove" entry shows, and is destroyed once the dispatch returns.
TEST_F(TouchDispatcherTest, SelfRemovalOfADelegateOwnedOnlyByTheDispatcher) {
  bool destroyed = false;
  Recorder* a = new Recorder("A", &m_log);
  a->m_pDestroyed = &destroyed;
  CCPoolManager::sharedPoolManager()->push();
  m_pDispatcher->addTargetedDelegate(a, 0, false);
  CCPoolManager::sharedPoolManager()->pop();
  // A is not kept in m_recorders, so TearDown does not release it again.
  a->release();  // the handler now holds the only reference
  bool aliveInCallback = false;
  a->onBegan = [&](CCTouch*) {
    m_pDispatcher->removeDelegate(a);
    aliveInCallback = !destroyed;
    m_log.push_back("after-remove");
  };

  send(CCTOUCHBEGAN, {touch(1)});
  EXPECT_TRUE(aliveInCallback);
  EXPECT_TRUE(destroyed) << "the handler's reference goes when the dispatch ends";
  EXPECT_EQ(m_log, (CallLog{"A:began1", "after-remove"}));
}

struct DeferredCase {
  const char* title;
  bool registeredBefore;
  // Operations done by another delegate's callback: '+' add (priority 50,
  // not swallowing), '-' remove.
  std::string ops;
  bool registeredAfter;
  int priorityAfter;
};

// Each case reads the registry through findHandler and then checks that a second dispatch agrees
// with it. For example, in "registered, added again then removed", the add is ignored as a
// duplicate and the remove then unregisters D.
TEST_F(TouchDispatcherTest, ChangesDuringDispatchEndLikeTheSameCallsOutsideIt) {
  const std::vector<DeferredCase> cases = {
      {"added", false, "+", true, 50},
      {"removed", true, "-", false, 0},
      {"removed and added again keeps its first registration", true, "-+", true, -5},
      {"never registered, added then removed", false, "+-", false, 0},
      {"registered, added again then removed", true, "+-", false, 0},
      {"registered, removed twice then added", true, "--+", true, -5},
      {"never registered, added twice then removed", false, "++-", false, 0},
      {"never registered, removed", false, "-", false, 0},
  };
  for (const DeferredCase& c : cases) {
    SCOPED_TRACE(c.title);
    m_pDispatcher->removeAllDelegates();
    m_log.clear();
    Recorder* trigger = recorder("T");
    Recorder* d = recorder("D");
    // The trigger's priority of -100 comes before D's priorities of -5 and 50, so the operations
    // run before D's turn in this dispatch.
    m_pDispatcher->addTargetedDelegate(trigger, -100, false);
    if (c.registeredBefore) {
      m_pDispatcher->addTargetedDelegate(d, -5, true);
    }
    trigger->onBegan = [&](CCTouch*) {
      for (char op : c.ops) {
        if (op == '+') {
          m_pDispatcher->addTargetedDelegate(d, 50, false);
        } else {
          m_pDispatcher->removeDelegate(d);
        }
      }
    };
    send(CCTOUCHBEGAN, {touch(1)});
    // The hook captures the loop-local c by reference, so it is cleared before the iteration ends.
    trigger->onBegan = nullptr;

    CCTouchHandler* h = m_pDispatcher->findHandler(d);
    EXPECT_EQ(h != nullptr, c.registeredAfter);
    // The priority is compared only when a handler exists, so a wrong registration state does not
    // also dereference null.
    if (h && c.registeredAfter) {
      EXPECT_EQ(h->getPriority(), c.priorityAfter);
    }
    // The next dispatch agrees with the registry.
    m_log.clear();
    send(CCTOUCHBEGAN, {touch(2)});
    const bool reached = std::find(m_log.begin(), m_log.end(), "D:began2") != m_log.end();
    EXPECT_EQ(reached, c.registeredAfter);
  }
}

// removeAllDelegates from a callback waits like a single removal: B and S still receive touch 1,
// and the registry is empty once the dispatch ends.
TEST_F(TouchDispatcherTest, RemoveAllDuringDispatchTakesEffectAtItsEnd) {
  Recorder* a = recorder("A");
  Recorder* b = recorder("B");
  Recorder* s = recorder("S");
  m_pDispatcher->addTargetedDelegate(a, 0, false);
  m_pDispatcher->addTargetedDelegate(b, 1, false);
  m_pDispatcher->addStandardDelegate(s, 0);
  a->onBegan = [&](CCTouch*) { m_pDispatcher->removeAllDelegates(); };

  send(CCTOUCHBEGAN, {touch(1)});
  EXPECT_EQ(m_log, (CallLog{"A:began1", "B:began1", "S:Began{1}"}));
  EXPECT_EQ(m_pDispatcher->findHandler(a), nullptr);
  EXPECT_EQ(m_pDispatcher->findHandler(b), nullptr);
  EXPECT_EQ(m_pDispatcher->findHandler(s), nullptr);

  m_log.clear();
  send(CCTOUCHBEGAN, {touch(2)});
  EXPECT_TRUE(m_log.empty());
}

// Changes made from a standard delegate's callback also wait. On touch 2, N with priority -1 comes
// before S1, and S2 is gone.
TEST_F(TouchDispatcherTest, ChangesFromAStandardCallbackAreDeferredToo) {
  Recorder* s1 = recorder("S1");
  Recorder* s2 = recorder("S2");
  Recorder* n = recorder("N");
  m_pDispatcher->addStandardDelegate(s1, 0);
  m_pDispatcher->addStandardDelegate(s2, 1);
  s1->onTouchesBegan = [&](CCSet*) {
    m_pDispatcher->removeDelegate(s2);
    m_pDispatcher->addStandardDelegate(n, -1);
  };
  send(CCTOUCHBEGAN, {touch(1)});
  EXPECT_EQ(m_log, (CallLog{"S1:Began{1}", "S2:Began{1}"}));

  s1->onTouchesBegan = nullptr;
  m_log.clear();
  send(CCTOUCHBEGAN, {touch(2)});
  EXPECT_EQ(m_log, (CallLog{"N:Began{2}", "S1:Began{2}"}));
}

// The inner dispatch sees the registry as it was: it skips C and still reaches B. The outer
// dispatch then finishes with B. The removal and addition both take effect only after the outer
// dispatch has ended.
TEST_F(TouchDispatcherTest, ADispatchStartedFromACallbackLeavesTheOuterOneIntact) {
  Recorder* a = recorder("A");
  Recorder* b = recorder("B");
  Recorder* c = recorder("C");
  m_pDispatcher->addTargetedDelegate(a, 0, false);
  m_pDispatcher->addTargetedDelegate(b, 1, false);
  CCTouch* inner = touch(9);
  bool nested = false;
  // The guard keeps A's callback in the inner dispatch from nesting again.
  a->onBegan = [&](CCTouch*) {
    if (nested) {
      return;
    }
    nested = true;
    m_pDispatcher->removeDelegate(b);
    m_pDispatcher->addTargetedDelegate(c, -1, false);
    send(CCTOUCHBEGAN, {inner});
  };
  send(CCTOUCHBEGAN, {touch(1)});
  EXPECT_EQ(m_log, (CallLog{"A:began1", "A:began9", "B:began9", "B:began1"}));
  EXPECT_EQ(m_pDispatcher->findHandler(b), nullptr);
  EXPECT_NE(m_pDispatcher->findHandler(c), nullptr);
}

// ---------------------------------------------------------------------------
// CCTouch

TEST(CCTouchTest, FirstReportFixesTheStartPointLaterOnesShiftThePreviousPoint) {
  // The first report sets both the start and the current location and leaves the previous location
  // at (0, 0). Each later report moves the previous location to the prior current one: after
  // (15,25) and then (40,45), the previous location is (15,25).
  CCTouch* t = new CCTouch();
  t->setTouchInfo(3, 10, 20);
  EXPECT_EQ(t->getID(), 3);
  EXPECT_TRUE(t->getStartLocationInView().equals(CCPoint(10, 20)));
  EXPECT_TRUE(t->getLocationInView().equals(CCPoint(10, 20)));
  EXPECT_TRUE(t->getPreviousLocationInView().equals(CCPoint(0, 0)));

  t->setTouchInfo(3, 15, 25);
  t->setTouchInfo(3, 40, 45);
  EXPECT_TRUE(t->getStartLocationInView().equals(CCPoint(10, 20)));
  EXPECT_TRUE(t->getLocationInView().equals(CCPoint(40, 45)));
  EXPECT_TRUE(t->getPreviousLocationInView().equals(CCPoint(15, 25)));
  t->release();
}

}  // namespace
