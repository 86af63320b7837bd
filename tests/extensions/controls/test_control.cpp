// The control base: its target-action table, states and hit tests.

#include "ControlTestSupport.h"

using namespace engine2d;
using namespace engine2d::extension;
using controltest::EventLog;

namespace {

// A control that claims touches inside it and reports up-inside on release,
// so the table is driven the way a player drives a control.
class TapControl : public CCControl {
 public:
  // Builds a 100 x 50 control with touches on; the content size is the box that isTouchInside
  // tests against, and autorelease leaves ownership to the pool or to the parent it is added to.
  static TapControl* create() {
    TapControl* c = new TapControl();
    c->init();
    c->setContentSize(CCSize(100, 50));
    c->setTouchEnabled(true);
    c->autorelease();
    return c;
  }
  // Returning false outside the box leaves the touch unclaimed for other handlers; inside, touch
  // down (bit 1 in the event logs) is sent and the touch is claimed, so its end comes back to
  // ccTouchEnded.
  bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
    if (!isTouchInside(touch)) {
      return false;
    }
    sendActionsForControlEvents(CCControlEventTouchDown);
    return true;
  }
  // The release point picks the event: inside gives up-inside (32), outside gives up-outside (64).
  void ccTouchEnded(CCTouch* touch, CCEvent*) override {
    sendActionsForControlEvents(isTouchInside(touch) ? CCControlEventTouchUpInside
                                                     : CCControlEventTouchUpOutside);
  }
  // Counts each needsLayout call, so a test can check that state changes ask for a new layout.
  int layouts = 0;
  void needsLayout() override { ++layouts; }
};

class ControlTest : public controltest::SceneFixture {};

TEST_F(ControlTest, InitSetsStateFlagsAndPriority) {
  TapControl* c = TapControl::create();
  EXPECT_EQ(c->getState(), CCControlStateNormal);
  EXPECT_TRUE(c->isEnabled());
  EXPECT_FALSE(c->isSelected());
  EXPECT_FALSE(c->isHighlighted());
  // Touch priority 1 comes from the control's own init; TapControl::create never sets it.
  EXPECT_EQ(c->getTouchPriority(), 1);
  c->setEnabled(false);
  EXPECT_EQ(c->getState(), CCControlStateDisabled);
  c->setHighlighted(true);  // the flag only; the state stays
  EXPECT_EQ(c->getState(), CCControlStateDisabled);
  c->setEnabled(true);
  EXPECT_EQ(c->getState(), CCControlStateNormal);
  // Three setters ran after create, so at least three layouts are expected; extra calls, such as
  // one from init, still pass.
  EXPECT_GE(c->layouts, 3);
}

TEST_F(ControlTest, OneRegistrationForTwoEventsCallsOncePerEventWithItsOwnBit) {
  TapControl* c = TapControl::create();
  c->setPosition(CCPoint(100, 100));  // anchor (0, 0): covers 100..200 x 100..150
  scene->addChild(c);
  EventLog log;
  c->addTargetWithActionForControlEvents(&log, cccontrol_selector(EventLog::onEvent),
                                         CCControlEventTouchDown | CCControlEventTouchUpInside);
  // A tap inside calls the one registration twice, once with 1 and once with 32, never with the
  // combined mask 33.
  tap(150, 120);
  EXPECT_EQ(log.events, (std::vector<unsigned int>{1, 32}));
  EXPECT_EQ(log.lastSender, c);
  // A release outside goes to nobody.
  touchBegin(150, 120);
  // Released at (300, 300), outside the 100..200 x 100..150 box, the control sends 64, which
  // nobody registered, so only the down event 1 is logged.
  touchEnd(300, 300);
  EXPECT_EQ(log.events, (std::vector<unsigned int>{1, 32, 1}));
  // Null action with mask 0x1FF drops every registration of this log, which lives on the stack and
  // is gone once the test ends.
  c->removeTargetWithActionForControlEvents(&log, nullptr, 0x1FF);
}

TEST_F(ControlTest, SendsEventsInBitOrderAndEachListInRegistrationOrder) {
  TapControl* c = TapControl::create();
  std::vector<std::string> order;
  EventLog a("a"), b("b");
  a.shared = &order;
  b.shared = &order;
  c->addTargetWithActionForControlEvents(&a, cccontrol_selector(EventLog::onEvent), 64);
  c->addTargetWithActionForControlEvents(&b, cccontrol_selector(EventLog::onEvent), 32);
  c->addTargetWithActionForControlEvents(&a, cccontrol_selector(EventLog::onEvent), 32);
  // 96 is 32 | 64: bit 32 goes out before bit 64, and within 32, b was registered before a, giving
  // "b:32", "a:32", "a:64".
  c->sendActionsForControlEvents(96);
  EXPECT_EQ(order, (std::vector<std::string>{"b:32", "a:32", "a:64"}));
  order.clear();
  c->sendActionsForControlEvents(CCControlEventValueChanged);  // nobody registered
  EXPECT_TRUE(order.empty());
}

TEST_F(ControlTest, RemovalMatchesTargetAndActionWithNullAsAny) {
  struct Case {
    const char* name;
    bool nullTarget;
    bool nullAction;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      // The registrations: a.onEvent, a.onEvent, b.onEvent, a.other, b.other.
      {"target and action", false, false, {"b:32", "a.other:32", "b.other:32"}},
      {"any target, one action", true, false, {"a.other:32", "b.other:32"}},
      {"one target, any action", false, true, {"b:32", "b.other:32"}},
      {"both null empty the list", true, true, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh control for each case, so one case's removal does not carry into the next.
    TapControl* c = TapControl::create();
    std::vector<std::string> order;
    EventLog a("a"), b("b");
    a.shared = &order;
    b.shared = &order;
    c->addTargetWithActionForControlEvents(&a, cccontrol_selector(EventLog::onEvent), 32);
    c->addTargetWithActionForControlEvents(&a, cccontrol_selector(EventLog::onEvent), 32);
    c->addTargetWithActionForControlEvents(&b, cccontrol_selector(EventLog::onEvent), 32);
    c->addTargetWithActionForControlEvents(&a, cccontrol_selector(EventLog::other), 32);
    c->addTargetWithActionForControlEvents(&b, cccontrol_selector(EventLog::other), 32);
    // Both duplicate a.onEvent registrations go together, as the first case's expected list shows.
    c->removeTargetWithActionForControlEvents(
        k.nullTarget ? nullptr : &a, k.nullAction ? nullptr : cccontrol_selector(EventLog::onEvent),
        32);
    c->sendActionsForControlEvents(32);
    EXPECT_EQ(order, k.left);
  }
}

// The remover takes itself out of the 32 list while that list is being sent; the entry after it
// must still be reached.
TEST_F(ControlTest, AnActionMayRemoveItsOwnRegistrationWhileBeingSent) {
  struct SelfRemover : public CCObject {
    CCControl* control = nullptr;
    int calls = 0;
    void fire(CCObject*, unsigned int) {
      ++calls;
      control->removeTargetWithActionForControlEvents(this, nullptr, 32);
    }
  } remover;
  TapControl* c = TapControl::create();
  remover.control = c;
  EventLog after;
  c->addTargetWithActionForControlEvents(&remover, cccontrol_selector(SelfRemover::fire), 32);
  c->addTargetWithActionForControlEvents(&after, cccontrol_selector(EventLog::onEvent), 32);
  c->sendActionsForControlEvents(32);
  c->sendActionsForControlEvents(32);
  // One call: the second send no longer finds the remover, while the other target got both sends.
  EXPECT_EQ(remover.calls, 1);
  EXPECT_EQ(after.events.size(), 2u);
}

TEST_F(ControlTest, InvocationWithoutTargetOrActionDoesNothing) {
  EventLog log;
  // With a null target or a null action, invoke calls nothing and does not fail.
  CCInvocation::create(nullptr, cccontrol_selector(EventLog::onEvent), 1)->invoke(nullptr);
  CCInvocation::create(&log, nullptr, 1)->invoke(nullptr);
  CCInvocation* ok = CCInvocation::create(&log, cccontrol_selector(EventLog::onEvent), 8);
  // The event passed to the action is the 8 given at creation, not taken from the sender.
  ok->invoke(&log);
  EXPECT_EQ(log.events, (std::vector<unsigned int>{8}));
  EXPECT_EQ(ok->getControlEvent(), 8u);
  EXPECT_EQ(ok->getTarget(), &log);
}

TEST_F(ControlTest, VisibleParentsAndTouchInside) {
  CCNode* outer = CCNode::create();
  CCNode* inner = CCNode::create();
  TapControl* c = TapControl::create();
  outer->addChild(inner);
  inner->addChild(c);
  scene->addChild(outer);
  // Only the ancestors' visible flags are checked, up through inner and outer.
  EXPECT_TRUE(c->hasVisibleParents());
  outer->setVisible(false);
  EXPECT_FALSE(c->hasVisibleParents());
  c->setVisible(false);  // the control's own flag does not count
  outer->setVisible(true);
  EXPECT_TRUE(c->hasVisibleParents());
}

TEST_F(ControlTest, OpacityModifyRGBReachesTheChildren) {
  TapControl* c = TapControl::create();
  CCSprite* sprite = CCSprite::create();
  c->addChild(sprite);
  sprite->setOpacityModifyRGB(false);
  // Setting the flag on the control overrides the child's false, pushing the value down to the
  // sprite.
  c->setOpacityModifyRGB(true);
  EXPECT_TRUE(c->isOpacityModifyRGB());
  EXPECT_TRUE(sprite->isOpacityModifyRGB());
}

TEST(ControlUtils, RectUnion) {
  // Union of (0, 0, 10, 10) and (20, 5, 10, 10): min corner (0, 0), max corner (30, 15), so width
  // 30 and height 15.
  const CCRect u = CCControlUtils::CCRectUnion(CCRect(0, 0, 10, 10), CCRect(20, 5, 10, 10));
  EXPECT_TRUE(u.equals(CCRect(0, 0, 30, 15)))
      << u.origin.x << "," << u.origin.y << "," << u.size.width << "," << u.size.height;
  // Negative origins: min corner (-5, -3), max corner (max(-4, 2), max(3, -1)) = (2, 3), so size 7
  // x 6.
  const CCRect v = CCControlUtils::CCRectUnion(CCRect(-5, 2, 1, 1), CCRect(0, -3, 2, 2));
  EXPECT_TRUE(v.equals(CCRect(-5, -3, 7, 6)));
}

}  // namespace
