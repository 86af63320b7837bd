// Instant actions: show and hide, and the call-function actions with what
// they call, what they hold on to, and how they copy.

#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "ActionTestSupport.h"
#include "CCDirector.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCTypeInfo.h"
#include "sprite_nodes/CCSprite.h"

using namespace engine2d;
using namespace actions_test;

namespace {

// Fixture for instant actions: objects made with new through callee() and object() are kept in
// owned and released in TearDown, so a test can check exact retain counts against its own single
// reference.
class InstantActionTest : public SceneTest {
 protected:
  void TearDown() override {
    for (CCObject* o : owned) {
      o->release();
    }
    SceneTest::TearDown();
  }
  // A callee (or plain object) owned by the test: count 1 until an action
  // takes it.
  Callee* callee(const std::string& name) {
    // new gives a count of 1 with no autorelease; that reference stays with the test until
    // TearDown.
    Callee* c = new Callee(&rec, name);
    owned.push_back(c);
    return c;
  }
  CCObject* object() {
    CCObject* o = new CCObject();
    owned.push_back(o);
    return o;
  }
  // Frees what the autorelease pool holds (the scene's frame).
  void drain() { pump.step(); }

  std::vector<CCObject*> owned;
};

// Show and hide act in the first frame and are then removed; each reverses into the other, both
// have duration 0, and a fresh show already reports done.
TEST_F(InstantActionTest, ShowAndHideRunInTheirFirstFrameAndReverseEachOther) {
  CCNode* node = runningNode();
  node->setVisible(false);
  node->runAction(CCShow::create());
  frames(1);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(0u, node->numberOfRunningActions());
  node->runAction(CCHide::create());
  frames(1);
  EXPECT_FALSE(node->isVisible());

  EXPECT_EQ(typeid(CCHide), typeid(*CCShow::create()->reverse()));
  EXPECT_EQ(typeid(CCShow), typeid(*CCHide::create()->reverse()));
  EXPECT_FLOAT_EQ(0.0f, CCShow::create()->getDuration());
  EXPECT_TRUE(CCShow::create()->isDone());
}

// execute() calls the selector each time; run as an action the call happens once, in frame 1, with
// nothing more in frame 2, so calls goes from 2 to 3.
TEST_F(InstantActionTest, CallFuncCallsItsSelectorOnEveryExecute) {
  Callee* c = callee("c");
  CCCallFunc* call = CCCallFunc::create(c, callfunc_selector(Callee::call));
  call->execute();
  call->execute();
  EXPECT_EQ(2, c->calls);
  // Run as an action: once, in its first frame.
  CCNode* node = runningNode();
  node->runAction(call);
  frames(2);
  EXPECT_EQ(3, c->calls);
  EXPECT_EQ((std::vector<std::string>{"c.call"}), rec.namesIn(1));
}

// With a null selector, or a null target and selector, execute calls nothing for any of the four
// kinds.
TEST_F(InstantActionTest, ANullSelectorCallsNothing) {
  Callee* c = callee("c");
  CCCallFunc::create(c, nullptr)->execute();
  CCCallFuncN::create(c, nullptr)->execute();
  CCCallFuncND::create(c, nullptr, this)->execute();
  CCCallFuncO::create(c, nullptr, c)->execute();
  CCCallFunc::create(nullptr, nullptr)->execute();
  EXPECT_EQ(0, c->calls);
}

// CCCallFuncN passes the node running it; CCCallFuncND passes the node and the data pointer as
// given, leaving the payload unchanged.
TEST_F(InstantActionTest, NodeFormsPassTheRunningNodeAndTheData) {
  Callee* c = callee("c");
  int payload = 7;
  CCNode* node = runningNode();
  node->runAction(CCCallFuncN::create(c, callfuncN_selector(Callee::callN)));
  frames(1);
  EXPECT_EQ(node, c->lastNode);

  node->runAction(CCCallFuncND::create(c, callfuncND_selector(Callee::callND), &payload));
  frames(1);
  EXPECT_EQ(node, c->lastNode);
  EXPECT_EQ(&payload, c->lastData);
  EXPECT_EQ(7, payload);

  // Called directly, off any node: the node is null.
  CCCallFuncN::create(c, callfuncN_selector(Callee::callN))->execute();
  // Executed directly there is no node, so null is passed; the two runs and this call make three
  // calls.
  EXPECT_EQ(nullptr, c->lastNode);
  EXPECT_EQ(3, c->calls);
}

// Each of the four call actions retains its target: the test's 1 plus 4 makes 5; draining the pool
// frees the autoreleased actions and the count returns to 1.
TEST_F(InstantActionTest, CallFunctionsHoldTheirTargetUntilTheyGo) {
  Callee* c = callee("c");
  CCCallFunc::create(c, callfunc_selector(Callee::call));
  CCCallFuncN::create(c, callfuncN_selector(Callee::callN));
  CCCallFuncND::create(c, callfuncND_selector(Callee::callND), nullptr);
  CCCallFuncO::create(c, callfuncO_selector(Callee::callO), nullptr);
  EXPECT_EQ(5u, c->retainCount());
  drain();
  EXPECT_EQ(1u, c->retainCount());

  // A target whose only owner is its own callback lives until the callback
  // action is gone.
  Callee* self = new Callee(&rec, "self");
  CCNode* node = runningNode();
  node->runAction(CCCallFunc::create(self, callfunc_selector(Callee::call)));
  // From here the running action is the only owner of self, which is freed in frame 1, right after
  // its call, when the finished action goes.
  self->release();
  EXPECT_EQ(0, rec.count("self.destroyed"));
  frames(1);
  EXPECT_EQ(1, rec.count("self.call"));
  EXPECT_EQ(1, rec.count("self.destroyed"));
}

// CCCallFuncO retains both its target and its object, so each has count 2: the test's reference
// and the action's.
TEST_F(InstantActionTest, CallFuncOHoldsItsObjectAndReleasesItWhenItGoes) {
  Callee* c = callee("c");
  CCObject* o = object();
  CCCallFuncO* call = CCCallFuncO::create(c, callfuncO_selector(Callee::callO), o);
  EXPECT_EQ(o, call->getObject());
  EXPECT_EQ(2u, o->retainCount());
  EXPECT_EQ(2u, c->retainCount());
  call->execute();
  call->execute();
  EXPECT_EQ(2, c->calls);
  EXPECT_EQ(o, c->lastObject);

  // An extra reference keeps the action alive through the drain, so its final release is the one
  // that frees it.
  call->retain();
  drain();
  // Releasing the last outside reference releases target and object.
  call->release();
  EXPECT_EQ(1u, o->retainCount());
  EXPECT_EQ(1u, c->retainCount());
}

// Object replacement: setting the held object again keeps a single reference, a new object
// releases the old and retains the new, reinitialising does the same, and null releases what is
// held.
TEST_F(InstantActionTest, CallFuncOObjectReplacement) {
  Callee* c = callee("c");
  CCObject* first = object();
  CCObject* second = object();
  CCCallFuncO* call = CCCallFuncO::create(c, callfuncO_selector(Callee::callO), first);

  // The same object again keeps one reference.
  call->setObject(first);
  // Twice the same object: its count stays at 2.
  call->setObject(first);
  EXPECT_EQ(2u, first->retainCount());

  call->setObject(second);
  EXPECT_EQ(1u, first->retainCount());
  EXPECT_EQ(2u, second->retainCount());

  // Initialising again with another object lets go of the one held.
  call->initWithTarget(c, callfuncO_selector(Callee::callO), first);
  EXPECT_EQ(1u, second->retainCount());
  EXPECT_EQ(2u, first->retainCount());
  // c is the target again, so its count stays at 2.
  EXPECT_EQ(2u, c->retainCount());

  call->setObject(nullptr);
  EXPECT_EQ(1u, first->retainCount());
  call->execute();
  // With no object held, the call passes null.
  EXPECT_EQ(nullptr, c->lastObject);
  EXPECT_EQ(1, c->calls);
}

// lastObject is preset to c so that the null passed by the call is visible.
TEST_F(InstantActionTest, CallFuncOWithoutAnObjectCallsWithNull) {
  Callee* c = callee("c");
  c->lastObject = c;
  CCCallFuncO::create(c, callfuncO_selector(Callee::callO), nullptr)->execute();
  EXPECT_EQ(1, c->calls);
  EXPECT_EQ(nullptr, c->lastObject);
}

// initWithTarget with a new target releases the old one and retains the new; giving the same
// target again leaves its count at 2, and execute then calls only b.
TEST_F(InstantActionTest, ATargetSwapRetainsTheNewOneFirst) {
  Callee* a = callee("a");
  Callee* b = callee("b");
  CCCallFunc* call = CCCallFunc::create(a, callfunc_selector(Callee::call));
  call->initWithTarget(b);
  EXPECT_EQ(1u, a->retainCount());
  EXPECT_EQ(2u, b->retainCount());
  call->initWithTarget(b);
  EXPECT_EQ(2u, b->retainCount());
  call->execute();
  EXPECT_EQ(0, a->calls);
  EXPECT_EQ(1, b->calls);
}

// The copy of the CCCallFuncO keeps tag 11 and its object and takes its own reference: o is held
// by the test, the original and the copy, count 3.
TEST_F(InstantActionTest, CopiesCallTheSameAndHoldTheirOwnReferences) {
  Callee* c = callee("c");
  CCObject* o = object();
  int payload = 3;
  CCCallFuncO* callO = CCCallFuncO::create(c, callfuncO_selector(Callee::callO), o);
  callO->setTag(11);
  CCCallFuncND* callND = CCCallFuncND::create(c, callfuncND_selector(Callee::callND), &payload);
  CCCallFunc* call = CCCallFunc::create(c, callfunc_selector(Callee::call));

  CCCallFuncO* copyO = static_cast<CCCallFuncO*>(callO->copy()->autorelease());
  EXPECT_EQ(typeid(CCCallFuncO), typeid(*copyO));
  EXPECT_EQ(11, copyO->getTag());
  EXPECT_EQ(o, copyO->getObject());
  EXPECT_EQ(3u, o->retainCount());
  copyO->execute();
  EXPECT_EQ(o, c->lastObject);

  CCCallFuncND* copyND = static_cast<CCCallFuncND*>(callND->copy()->autorelease());
  copyND->execute();
  EXPECT_EQ(&payload, c->lastData);

  // The reverse of a call is the same call.
  CCFiniteTimeAction* back = call->reverse();
  EXPECT_EQ(typeid(CCCallFunc), typeid(*back));
  static_cast<CCCallFunc*>(back)->execute();
  // One call each from copyO, copyND and back makes 3.
  EXPECT_EQ(3, c->calls);
  EXPECT_EQ(c, static_cast<CCCallFunc*>(back)->getTargetCallback());
}

// getClassTypeInfo gives one id to all three call-function kinds, another to the director, and the
// same id through the TypeInfo interface and on a new instance.
TEST_F(InstantActionTest, TheCallFunctionKindsShareOneStableClassId) {
  Callee* c = callee("c");
  CCCallFuncN* n = CCCallFuncN::create(c, nullptr);
  CCCallFuncND* nd = CCCallFuncND::create(c, nullptr, nullptr);
  CCCallFuncO* o = CCCallFuncO::create(c, nullptr, nullptr);
  // The three report one and the same id.
  EXPECT_EQ(n->getClassTypeInfo(), nd->getClassTypeInfo());
  EXPECT_EQ(n->getClassTypeInfo(), o->getClassTypeInfo());
  // Another class has another id.
  EXPECT_NE(n->getClassTypeInfo(), CCDirector::sharedDirector()->getClassTypeInfo());
  // Stable, and the same through the interface.
  TypeInfo* asInfo = nd;
  EXPECT_EQ(nd->getClassTypeInfo(), asInfo->getClassTypeInfo());
  EXPECT_EQ(n->getClassTypeInfo(), CCCallFuncN::create(c, nullptr)->getClassTypeInfo());
}

// An instant action's copy keeps its kind and tag; the reverse of a call function is a CCCallFunc.
TEST_F(InstantActionTest, AnInstantActionInstancedCopyKeepsItsTag) {
  CCShow* show = CCShow::create();
  show->setTag(4);
  CCAction* copy = static_cast<CCAction*>(show->copy()->autorelease());
  EXPECT_EQ(typeid(CCShow), typeid(*copy));
  EXPECT_EQ(4, copy->getTag());
  CCAction* reversed = CCCallFunc::create(callee("c"), nullptr)->reverse();
  EXPECT_EQ(typeid(CCCallFunc), typeid(*reversed));
}

}  // namespace

namespace {

// A sprite that only notes the flips it is given.
class FlipProbe : public CCSprite {
 public:
  // Records each flip without passing it on to CCSprite.
  void setFlipX(bool flipX) override { flips.push_back(flipX); }
  std::vector<bool> flips;
};

// The scene owns the sprite once the test releases its reference. CCFlipX(true), its reverse and a
// tagged copy reach the sprite as true, false, true.
TEST_F(InstantActionTest, FlipXFlipsSpritesAndLeavesOtherNodesAlone) {
  FlipProbe* sprite = new FlipProbe();
  scene->addChild(sprite);
  sprite->release();
  sprite->runAction(CCFlipX::create(true));
  frames(1);
  sprite->runAction(CCFlipX::create(true)->reverse());
  frames(1);
  EXPECT_EQ((std::vector<bool>{true, false}), sprite->flips);

  CCFlipX* flip = CCFlipX::create(true);
  flip->setTag(2);
  CCAction* copy = static_cast<CCAction*>(flip->copy()->autorelease());
  EXPECT_EQ(2, copy->getTag());
  sprite->runAction(copy);
  frames(1);
  EXPECT_EQ((std::vector<bool>{true, false, true}), sprite->flips);

  // A plain node is not a sprite: nothing happens to it.
  CCNode* node = runningNode();
  node->runAction(CCFlipX::create(true));
  frames(1);
  // On a plain node the flip has no effect but still finishes and is removed.
  EXPECT_EQ(0u, node->numberOfRunningActions());
}

}  // namespace
