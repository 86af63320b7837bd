// The action manager: adding, finding and removing actions, pausing targets,
// and every change an action may make to the manager from inside its own
// step. Also the glue of nodes and director to it.

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "CCScheduler.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "testkit/RecordingNode.h"

using namespace engine2d;
using namespace actions_test;
using Names = std::vector<std::string>;

namespace {

// A plain action that records its steps and runs a hook inside them. It is
// done after `doneAfter` steps (never when negative).
class Hook : public CCAction {
 public:
  static Hook* create(Recorder* rec, const std::string& name, int doneAfter = -1) {
    Hook* h = new Hook(rec, name, doneAfter);
    h->autorelease();
    return h;
  }
  ~Hook() override { rec_->add(name_ + ".destroyed"); }

  void startWithTarget(CCNode* target) override {
    CCAction::startWithTarget(target);
    rec_->add(name_ + ".start");
  }
  void step(float dt) override {
    lastDt = dt;
    ++steps;
    rec_->add(name_ + ".step");
    if (onStep) onStep();
    // Written after the hook: the action must still be alive here.
    rec_->add(name_ + ".stepped");
  }
  bool isDone() override { return doneAfter_ >= 0 && steps >= doneAfter_; }
  void stop() override {
    rec_->add(name_ + ".stop");
    if (onStop) onStop();
    CCAction::stop();
  }

  std::function<void()> onStep;
  std::function<void()> onStop;
  int steps = 0;
  float lastDt = 0.0f;

 private:
  Hook(Recorder* rec, std::string name, int doneAfter)
      : rec_(rec), name_(std::move(name)), doneAfter_(doneAfter) {}
  Recorder* rec_;
  std::string name_;
  int doneAfter_;
};

// A manager of its own, stepped by hand; nodes outside any scene, held by
// the test alone (count 1) unless the manager holds them too.
class ManagerTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    mgr = new CCActionManager();
  }
  void TearDown() override {
    if (mgr) mgr->release();
    for (CCNode* n : held) {
      EXPECT_EQ(1u, n->retainCount()) << "the manager still holds a node";
      n->release();
    }
    SceneTest::TearDown();
  }
  CCNode* node() {
    CCNode* n = new CCNode();
    n->init();
    held.push_back(n);
    return n;
  }
  void update(float dt = 0.1f) { mgr->update(dt); }

  CCActionManager* mgr = nullptr;
  std::vector<CCNode*> held;
};

TEST_F(ManagerTest, AddingRetainsAndStartsTheActionAndTheTarget) {
  CCNode* n = node();
  Hook* a = Hook::create(&rec, "a");
  mgr->addAction(a, n, false);
  EXPECT_EQ((Names{"a.start"}), rec.namesIn(0));
  EXPECT_EQ(n, a->getTarget());
  EXPECT_EQ(n, a->getOriginalTarget());
  EXPECT_EQ(2u, a->retainCount());
  EXPECT_EQ(2u, n->retainCount());
  EXPECT_EQ(1u, mgr->numberOfRunningActionsInTarget(n));

  update(0.25f);
  EXPECT_EQ(1, a->steps);
  EXPECT_FLOAT_EQ(0.25f, a->lastDt);
}

TEST_F(ManagerTest, AFinishedActionIsStoppedAndDroppedWithItsTargetsElement) {
  CCNode* n = node();
  Hook* a = Hook::create(&rec, "a", 2);
  a->setTag(3);
  a->retain();
  mgr->addAction(a, n, false);
  pump.step();  // drains the pool (the scene's frame; this manager is not stepped)
  update();
  EXPECT_EQ(a, mgr->getActionByTag(3, n));
  update();
  EXPECT_EQ((Names{"a.start", "a.step", "a.stepped", "a.step", "a.stepped", "a.stop"}),
            rec.namesIn(0));
  EXPECT_EQ(nullptr, a->getTarget());
  EXPECT_EQ(n, a->getOriginalTarget());
  EXPECT_EQ(nullptr, mgr->getActionByTag(3, n));
  EXPECT_EQ(0u, mgr->numberOfRunningActionsInTarget(n));
  EXPECT_EQ(1u, a->retainCount());
  EXPECT_EQ(1u, n->retainCount());
  update();
  EXPECT_EQ(2, a->steps);
  a->release();
}

// Removal from inside the action's own step, by each removal path.
TEST_F(ManagerTest, AnActionRemovingItselfSurvivesItsStepAndTheNextOneRuns) {
  struct Case {
    const char* name;
    std::function<void(CCActionManager*, CCNode*, Hook*)> remove;
    Names expected;
  };
  const Case cases[] = {
      {"removeAction",
       [](CCActionManager* m, CCNode*, Hook* a) { m->removeAction(a); },
       {"a.step", "a.stepped", "a.destroyed", "b.step", "b.stepped"}},
      {"removeActionByTag",
       [](CCActionManager* m, CCNode* n, Hook*) { m->removeActionByTag(5, n); },
       {"a.step", "a.stepped", "a.destroyed", "b.step", "b.stepped"}},
      // Everything goes: b without being stepped, a once its step is over.
      {"removeAllActionsFromTarget",
       [](CCActionManager* m, CCNode* n, Hook*) { m->removeAllActionsFromTarget(n); },
       {"a.step", "b.destroyed", "a.stepped", "a.destroyed"}},
  };
  for (const Case& c : cases) {
    Recorder local;
    CCActionManager* m = new CCActionManager();
    CCNode* n = node();
    Hook* a = Hook::create(&local, "a");
    Hook* b = Hook::create(&local, "b");
    a->setTag(5);
    m->addAction(a, n, false);
    m->addAction(b, n, false);
    pump.step();  // only the manager holds the actions now
    a->onStep = [&c, m, n, a] { c.remove(m, n, a); };
    local.events.clear();
    m->update(0.1f);
    EXPECT_EQ(c.expected, local.namesIn(0)) << c.name;
    m->release();
    pump.step();  // nothing may outlive the recorder
  }
}

// A finished action whose own stop() removes it, or every action of its
// target: it is released once, after its stop(), and nothing leaks.
TEST_F(ManagerTest, AnActionRemovingItselfInsideItsOwnStopIsReleasedOnce) {
  struct Case {
    const char* name;
    std::function<void(CCActionManager*, CCNode*, Hook*)> remove;
    Names expected;
  };
  const Case cases[] = {
      {"removeAction",
       [](CCActionManager* m, CCNode*, Hook* a) { m->removeAction(a); },
       {"a.step", "a.stepped", "a.stop", "a.destroyed", "b.step", "b.stepped"}},
      {"removeAllActionsFromTarget",
       [](CCActionManager* m, CCNode* n, Hook*) { m->removeAllActionsFromTarget(n); },
       {"a.step", "a.stepped", "a.stop", "b.destroyed", "a.destroyed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder local;
    CCActionManager* m = new CCActionManager();
    CCNode* n = node();
    Hook* a = Hook::create(&local, "a", 1);  // done after its first step
    Hook* b = Hook::create(&local, "b");
    m->addAction(a, n, false);
    m->addAction(b, n, false);
    pump.step();  // only the manager holds the actions now
    a->onStop = [&c, m, n, a] { c.remove(m, n, a); };
    local.events.clear();
    m->update(0.1f);
    EXPECT_EQ(c.expected, local.namesIn(0));
    m->update(0.1f);  // nothing of a is touched again
    EXPECT_EQ(c.name == std::string("removeAction") ? 1u : 0u,
              m->numberOfRunningActionsInTarget(n));
    m->release();
    pump.step();  // nothing may outlive the recorder
    EXPECT_EQ(1u, n->retainCount());
  }
}

TEST_F(ManagerTest, RemovalDoesNotStopTheAction) {
  CCNode* n = node();
  Hook* a = Hook::create(&rec, "a");
  mgr->addAction(a, n, false);
  a->retain();
  pump.step();
  mgr->removeAction(a);
  EXPECT_EQ(0, rec.count("a.stop"));
  EXPECT_EQ(n, a->getTarget());
  EXPECT_EQ(1u, a->retainCount());
  EXPECT_EQ(1u, n->retainCount());
  a->release();
}

TEST_F(ManagerTest, ActionsAddedDuringTheUpdateAreSteppedInTheSameFrame) {
  CCNode* n = node();
  CCNode* other = node();
  Hook* a = Hook::create(&rec, "a");
  Hook* b = Hook::create(&rec, "b");
  mgr->addAction(a, n, false);
  mgr->addAction(b, n, false);
  bool added = false;
  a->onStep = [&] {
    if (added) return;
    added = true;
    mgr->addAction(Hook::create(&rec, "c"), n, false);      // same target: after b
    mgr->addAction(Hook::create(&rec, "d"), other, false);  // a new target: walked later
  };
  rec.events.clear();
  update();
  EXPECT_EQ((Names{"a.step", "c.start", "d.start", "a.stepped", "b.step", "b.stepped", "c.step",
                   "c.stepped", "d.step", "d.stepped"}),
            rec.namesIn(0));
}

TEST_F(ManagerTest, ATargetThatLosesItsLastActionButGetsANewOneKeepsItsElement) {
  struct Case {
    const char* name;
    int doneAfter;  // 1: the action finishes; -1: it removes itself
  };
  for (const Case& c : {Case{"finishes", 1}, Case{"removes itself", -1}}) {
    Recorder local;
    CCActionManager* m = new CCActionManager();
    CCNode* n = node();
    Hook* a = Hook::create(&local, "a", c.doneAfter);
    m->addAction(a, n, false);
    a->onStep = [&c, &local, m, n, a] {
      if (c.doneAfter < 0) m->removeAction(a);
      m->addAction(Hook::create(&local, "c"), n, false);
    };
    local.events.clear();
    m->update(0.1f);
    const Names names = local.namesIn(0);
    ASSERT_FALSE(names.empty()) << c.name;
    EXPECT_EQ("c.stepped", names.back()) << c.name;
    EXPECT_EQ(1, local.count("c.step")) << c.name;
    EXPECT_EQ(1u, m->numberOfRunningActionsInTarget(n)) << c.name;
    EXPECT_EQ(2u, n->retainCount()) << c.name;
    m->release();
    EXPECT_EQ(1u, n->retainCount()) << c.name;
    pump.step();  // nothing may outlive the recorder
  }
}

TEST_F(ManagerTest, RemovingAnotherTargetsActionsDuringTheUpdateSkipsThem) {
  CCNode* first = node();
  CCNode* second = node();
  Hook* a = Hook::create(&rec, "a");
  Hook* b = Hook::create(&rec, "b");
  mgr->addAction(a, first, false);
  mgr->addAction(b, second, false);
  pump.step();  // only the manager holds a and b now
  a->onStep = [&] { mgr->removeAllActionsFromTarget(second); };
  rec.events.clear();
  update();
  EXPECT_EQ((Names{"a.step", "b.destroyed", "a.stepped"}), rec.namesIn(0));
  EXPECT_EQ(1u, second->retainCount());
  EXPECT_EQ(0u, mgr->numberOfRunningActionsInTarget(second));
}

TEST_F(ManagerTest, PausedTargetsKeepTheirActionsUntilResumed) {
  CCNode* n = node();
  Hook* a = Hook::create(&rec, "a");
  mgr->addAction(a, n, true);
  update();
  EXPECT_EQ(0, a->steps);
  // A later add does not change the target's state.
  Hook* b = Hook::create(&rec, "b");
  mgr->addAction(b, n, false);
  update();
  EXPECT_EQ(0, b->steps);
  mgr->resumeTarget(n);
  update();
  EXPECT_EQ(1, a->steps);
  EXPECT_EQ(1, b->steps);
  mgr->pauseTarget(n);
  update();
  EXPECT_EQ(1, a->steps);

  // Targets without actions cannot be paused in advance.
  CCNode* fresh = node();
  mgr->pauseTarget(fresh);
  mgr->resumeTarget(fresh);
  Hook* c = Hook::create(&rec, "c");
  mgr->addAction(c, fresh, false);
  update();
  EXPECT_EQ(1, c->steps);
}

TEST_F(ManagerTest, TagsFindTheFirstMatchAndUnsetTagsAreAllOnes) {
  CCNode* n = node();
  Hook* untagged = Hook::create(&rec, "u");
  Hook* first = Hook::create(&rec, "first");
  Hook* second = Hook::create(&rec, "second");
  first->setTag(5);
  second->setTag(5);
  mgr->addAction(untagged, n, false);
  mgr->addAction(first, n, false);
  mgr->addAction(second, n, false);

  EXPECT_EQ(first, mgr->getActionByTag(5, n));
  EXPECT_EQ(untagged, mgr->getActionByTag(static_cast<unsigned int>(kCCActionTagInvalid), n));
  EXPECT_EQ(untagged, mgr->getActionByTag(4294967295u, n));
  EXPECT_EQ(nullptr, mgr->getActionByTag(6, n));
  EXPECT_EQ(nullptr, mgr->getActionByTag(5, node()));

  mgr->removeActionByTag(5, n);
  EXPECT_EQ(second, mgr->getActionByTag(5, n));
  EXPECT_EQ(2u, mgr->numberOfRunningActionsInTarget(n));
  mgr->removeActionByTag(5, node());
  EXPECT_EQ(2u, mgr->numberOfRunningActionsInTarget(n));
  mgr->removeActionByTag(5, n);
  EXPECT_EQ(nullptr, mgr->getActionByTag(5, n));
  EXPECT_EQ(1u, mgr->numberOfRunningActionsInTarget(n));
}

TEST_F(ManagerTest, MissingTargetsAndActionsAreIgnored) {
  CCNode* n = node();
  Hook* stray = Hook::create(&rec, "stray");
  mgr->removeAllActionsFromTarget(nullptr);
  mgr->removeAction(nullptr);
  mgr->removeAction(stray);
  mgr->removeActionByTag(1, n);
  mgr->pauseTarget(n);
  mgr->resumeTarget(n);
  EXPECT_EQ(nullptr, mgr->getActionByTag(1, n));
  EXPECT_EQ(nullptr, mgr->getActionByTag(1, nullptr));
  EXPECT_EQ(0u, mgr->numberOfRunningActionsInTarget(n));
  update();
  // An action that was added, removed and never stepped.
  mgr->addAction(stray, n, false);
  mgr->removeAction(stray);
  mgr->removeAction(stray);
  EXPECT_EQ(1u, n->retainCount());
}

TEST_F(ManagerTest, DestroyingTheManagerReleasesTargetsAndActionsInTheirOrder) {
  CCNode* n1 = node();
  CCNode* n2 = node();
  mgr->addAction(Hook::create(&rec, "a1"), n1, false);
  mgr->addAction(Hook::create(&rec, "b2"), n2, false);
  mgr->addAction(Hook::create(&rec, "c1"), n1, false);
  pump.step();
  rec.events.clear();
  mgr->release();
  mgr = nullptr;
  // Last first within a target; no action is stopped.
  EXPECT_EQ((Names{"c1.destroyed", "a1.destroyed", "b2.destroyed"}), rec.namesIn(0));
  EXPECT_EQ(1u, n1->retainCount());
  EXPECT_EQ(1u, n2->retainCount());
}

// ---------------------------------------------------------------------------
// Nodes and the director

class NodeActionTest : public SceneTest {};

TEST_F(NodeActionTest, TheDirectorsManagerStepsActionsBeforeOtherUpdates) {
  CCActionManager* manager = director->getActionManager();
  ASSERT_NE(nullptr, manager);
  CCNode* node = runningNode();
  EXPECT_EQ(manager, node->getActionManager());

  // A per-frame update at the lowest priority a game object may use sees
  // the action's step of the same frame.
  class Watcher : public CCNode {
   public:
    void update(float) override { seen.push_back(watched->getPositionX()); }
    CCNode* watched = nullptr;
    std::vector<float> seen;
  };
  Watcher* watcher = new Watcher();
  watcher->init();
  watcher->autorelease();
  watcher->watched = node;
  scene->addChild(watcher);
  director->getScheduler()->scheduleUpdateForTarget(watcher, kCCPriorityNonSystemMin, false);
  node->runAction(CCMoveBy::create(1.0f, CCPoint(60, 0)));
  frames(3);
  ASSERT_EQ(3u, watcher->seen.size());
  EXPECT_EQ(node->getPositionX(), watcher->seen.back());
  EXPECT_GT(watcher->seen.back(), 0.0f);
}

TEST_F(NodeActionTest, NodeOperationsForwardToTheManager) {
  CCNode* node = runningNode();
  CCAction* move = CCMoveBy::create(1, CCPoint(10, 0));
  move->setTag(9);
  EXPECT_EQ(move, node->runAction(move));
  node->runAction(CCRotateBy::create(1, 10));
  EXPECT_EQ(2u, node->numberOfRunningActions());
  EXPECT_EQ(move, node->getActionByTag(9));
  node->stopActionByTag(9);
  EXPECT_EQ(nullptr, node->getActionByTag(9));
  EXPECT_EQ(1u, node->numberOfRunningActions());
  CCAction* scale = node->runAction(CCScaleBy::create(1, 2));
  node->stopAction(scale);
  EXPECT_EQ(1u, node->numberOfRunningActions());
  node->stopAllActions();
  EXPECT_EQ(0u, node->numberOfRunningActions());
}

TEST_F(NodeActionTest, ANodeThatIsNotRunningStartsItsActionsWhenItEnters) {
  CCNode* node = CCNode::create();
  node->runAction(Probe::create(1.0f, &rec, "p"));
  frames(3);
  EXPECT_TRUE(rec.updatesOf("p").empty());
  scene->addChild(node);
  frames(1);
  EXPECT_EQ((std::vector<float>{0.0f}), rec.updatesOf("p"));
}

TEST_F(NodeActionTest, ExitPausesAndCleanupRemoves) {
  CCNode* node = runningNode();
  node->retain();
  node->runAction(Probe::create(10.0f, &rec, "p"));
  frames(2);
  ASSERT_EQ(2u, rec.updatesOf("p").size());

  // Without cleanup the action stays, paused, and goes on after re-entry.
  scene->removeChild(node, false);
  frames(3);
  EXPECT_EQ(2u, rec.updatesOf("p").size());
  EXPECT_EQ(1u, node->numberOfRunningActions());
  scene->addChild(node);
  frames(1);
  EXPECT_EQ(3u, rec.updatesOf("p").size());

  // Pausing by hand.
  node->pauseSchedulerAndActions();
  frames(2);
  EXPECT_EQ(3u, rec.updatesOf("p").size());
  node->resumeSchedulerAndActions();
  frames(1);
  EXPECT_EQ(4u, rec.updatesOf("p").size());

  // With cleanup it is gone, and so is the manager's hold on the node.
  scene->removeChild(node, true);
  EXPECT_EQ(0u, node->numberOfRunningActions());
  EXPECT_EQ(1, rec.count("p.destroyed"));
  EXPECT_EQ(1u, node->retainCount());
  node->release();
}

TEST_F(NodeActionTest, StopAllActionsFromACallbackInsideASequence) {
  Callee* callee = new Callee(&rec, "cb");
  CCNode* node = runningNode();
  callee->hook = [node](CCNode*, void*, CCObject*) { node->stopAllActions(); };
  node->runAction(CCSequence::create(Probe::create(0.1f, &rec, "A"),
                                     CCCallFuncN::create(callee, callfuncN_selector(Callee::callN)),
                                     Probe::create(1.0f, &rec, "B"), nullptr));
  node->runAction(Probe::create(5.0f, &rec, "Q"));
  frames(20);
  const int f = rec.firstFrameOf("cb.callN");
  ASSERT_GT(f, 1);
  EXPECT_EQ(1, callee->calls);
  EXPECT_EQ(node, callee->lastNode);
  // Q was removed by the callback before its turn in that frame; the sequence
  // finished its step, then went.
  EXPECT_EQ(f, rec.firstFrameOf("Q.destroyed"));
  EXPECT_EQ(static_cast<size_t>(f - 1), rec.updatesOf("Q").size());
  EXPECT_EQ(f, rec.firstFrameOf("A.destroyed"));
  EXPECT_EQ(f, rec.firstFrameOf("B.destroyed"));
  EXPECT_EQ(0u, node->numberOfRunningActions());
  EXPECT_EQ(1u, node->retainCount());
  callee->release();
}

TEST_F(NodeActionTest, ANodeRemovedByItsOwnActionLivesUntilItsUpdateIsOver) {
  auto* doomed = testkit::RecordingNode::create(nullptr, "doomed");
  doomed->on["destroyed"] = [this] { rec.add("doomed.destroyed"); };
  scene->addChild(doomed);
  CCNode* later = runningNode();

  Callee* callee = new Callee(&rec, "cb");
  callee->hook = [this](CCNode* n, void*, CCObject*) {
    n->removeFromParentAndCleanup(true);
    rec.add("removed");
  };
  pump.step();  // the pool lets go of the nodes: only the scene holds them
  doomed->runAction(
      CCSequence::create(CCCallFuncN::create(callee, callfuncN_selector(Callee::callN)),
                         Probe::create(1, &rec, "rest"), nullptr));
  later->runAction(Hook::create(&rec, "later"));
  frames(1);
  // The node outlives its action's step and goes when its actions are done
  // with, before the next target's actions run.
  const Names names = rec.namesIn(1);
  auto at = [&](const std::string& what) {
    return std::find(names.begin(), names.end(), what) - names.begin();
  };
  EXPECT_LT(at("cb.callN"), at("removed"));
  EXPECT_LT(at("removed"), at("doomed.destroyed"));
  EXPECT_LT(at("doomed.destroyed"), at("later.step"));
  EXPECT_NE(names.size(), static_cast<size_t>(at("later.step")));
  EXPECT_EQ(1u, later->numberOfRunningActions());
  callee->release();
}

TEST_F(NodeActionTest, ChangingTheManagerDropsTheNodesActionsFromTheOldOne) {
  CCNode* node = runningNode();
  CCActionManager* old = node->getActionManager();
  Probe* p = Probe::create(1, &rec, "p");
  p->setTag(4);
  node->runAction(p);
  CCActionManager* other = new CCActionManager();
  node->setActionManager(other);
  EXPECT_EQ(other, node->getActionManager());
  EXPECT_EQ(0u, old->numberOfRunningActionsInTarget(node));
  EXPECT_EQ(nullptr, old->getActionByTag(4, node));
  // Not moved over.
  EXPECT_EQ(nullptr, node->getActionByTag(4));
  EXPECT_EQ(2u, other->retainCount());
  node->setActionManager(old);
  EXPECT_EQ(1u, other->retainCount());
  other->release();
}

TEST_F(NodeActionTest, APausedDirectorStepsNoActions) {
  CCNode* node = runningNode();
  node->runAction(Probe::create(1, &rec, "p"));
  director->pause();
  frames(3, 0.25);
  EXPECT_TRUE(rec.updatesOf("p").empty());
  director->resume();
  frames(1);
  EXPECT_EQ(1u, rec.updatesOf("p").size());
}

}  // namespace
