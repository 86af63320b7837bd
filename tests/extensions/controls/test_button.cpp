// The push button driven through the GL view's touch entries: its events,
// press zoom and release bounce, drag flags, refusals, grey highlight and
// layout.

#include <cmath>

#include "ControlTestSupport.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using namespace engine2d::extension;
using controltest::EventLog;
using testkit::RGBA;

namespace {

// Takes every touch that reaches it (behind the button).
class BackLayer : public CCLayer {
 public:
  static BackLayer* create() {
    BackLayer* l = new BackLayer();
    l->init();
    l->setTouchMode(kCCTouchesOneByOne);
    l->setTouchPriority(10);
    l->setTouchEnabled(true);
    l->autorelease();
    return l;
  }
  bool ccTouchBegan(CCTouch*, CCEvent*) override {
    ++touches;
    return true;
  }
  int touches = 0;
};

class ButtonTest : public controltest::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    back = BackLayer::create();
    scene->addChild(back);
  }
  void TearDown() override {
    if (button != nullptr) {
      button->removeTargetWithActionForControlEvents(&log, nullptr, 0x1FF);
    }
    SceneFixture::TearDown();
  }

  // A 100 x 50 red button centred at (240, 160): it covers 190..290 x 135..185.
  CCControlButton* addButton(CCNode* parent = nullptr) {
    button = CCControlButton::create(controltest::solidNineSlice(ccc3(255, 0, 0)));
    button->setTitleForState(CCString::create("OK"), CCControlStateNormal);
    button->setPreferredSize(CCSize(100, 50));
    button->setPosition(CCPoint(240, 160));
    button->addTargetWithActionForControlEvents(&log, cccontrol_selector(EventLog::onEvent), 0x1FF);
    (parent != nullptr ? parent : scene)->addChild(button);
    return button;
  }

  BackLayer* back = nullptr;
  CCControlButton* button = nullptr;
  EventLog log;
};

using Events = std::vector<unsigned int>;

TEST_F(ButtonTest, TapSendsDownThenUpInsideAndBouncesBackToTheSavedScale) {
  addButton();
  touchBegin(240, 160);
  EXPECT_FLOAT_EQ(button->getScale(), 0.8f);  // the press zoom starts at once
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_EQ(button->getState(), CCControlStateHighlighted);
  touchEnd(240, 160);
  EXPECT_EQ(log.events, (Events{1, 32}));
  EXPECT_EQ(button->getState(), CCControlStateNormal);
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
  ASSERT_NE(button->getActionByTag(kCCControlButtonReleaseActionTag), nullptr);
  pump.step(10);
  EXPECT_LT(button->getScale(), 1.0f);  // bouncing through 0.85
  pump.step(40);
  EXPECT_EQ(button->getActionByTag(kCCControlButtonReleaseActionTag), nullptr);
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
  EXPECT_EQ(back->touches, 0);  // swallowed
}

TEST_F(ButtonTest, NoReleaseBounceSnapsBackAtOnce) {
  addButton();
  button->noReleaseBounce = true;
  tap(240, 160);
  EXPECT_EQ(log.events, (Events{1, 32}));
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
  EXPECT_EQ(button->getActionByTag(kCCControlButtonReleaseActionTag), nullptr);
}

TEST_F(ButtonTest, DragOutAndReleaseOutsideSendsTheDragEventsInOrder) {
  addButton();
  touchBegin(240, 160);
  touchMove(245, 160);
  touchMove(250, 165);
  touchMove(400, 160);  // leaves
  touchMove(410, 160);
  touchMove(420, 160);
  touchMove(250, 160);  // comes back
  touchMove(400, 160);  // leaves again
  touchEnd(400, 160);
  EXPECT_EQ(log.events, (Events{1, 2, 2, 16, 4, 4, 8, 16, 64}));
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
  EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTest, DragFlagsFollowTheDistanceFromTheStart) {
  struct Case {
    float dx, dy;
    bool farX, farY, moved, steepUp;
  };
  const Case cases[] = {
      {30, 60, false, true, true, true},    // ratio 0.5
      {10, 10, false, false, false, true},  // 10 is not more than 10; ratio 1
      {11, 0, false, false, true, false},
      {0, -11, false, false, true, false},  // downwards is never steep up
      {60, 0, true, false, true, false},
      {-51, 20, true, false, true, false},        // ratio -2.55
      {-20, 40, false, false, true, true},        // ratio -0.5
      {80, 40, true, false, true, false},         // ratio 2
      {10.4f, 0.4f, false, false, false, false},  // whole points: (10, 0)
  };
  addButton();
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "move " << k.dx << ", " << k.dy);
    touchBegin(240.5f, 160.5f);
    touchMove(240.5f + k.dx, 160.5f + k.dy);
    EXPECT_EQ(button->dragFarX, k.farX);
    EXPECT_EQ(button->dragFarY, k.farY);
    EXPECT_EQ(button->dragMoved, k.moved);
    EXPECT_EQ(button->dragSteepUp, k.steepUp);
    touchEnd(240.5f + k.dx, 160.5f + k.dy);
    pump.step(40);
  }
}

TEST_F(ButtonTest, FlagsStaySetUntilTheNextTouchBegins) {
  addButton();
  touchBegin(240, 160);
  touchMove(240, 230);  // far up
  touchMove(240, 160);  // back to the start
  EXPECT_TRUE(button->dragFarY);
  touchEnd(240, 160);
  EXPECT_TRUE(button->dragFarY);
  touchBegin(240, 160);
  EXPECT_FALSE(button->dragFarY);
  EXPECT_FALSE(button->dragMoved);
  touchEnd(240, 160);
}

TEST_F(ButtonTest, DisabledHiddenOrUnderAHiddenParentRefusesTheTouch) {
  struct Case {
    const char* name;
    void (*setUp)(CCControlButton*, CCNode*);
  };
  const Case cases[] = {
      {"disabled", [](CCControlButton* b, CCNode*) { b->setEnabled(false); }},
      {"hidden", [](CCControlButton* b, CCNode*) { b->setVisible(false); }},
      {"hidden parent", [](CCControlButton*, CCNode* p) { p->setVisible(false); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CCNode* holder = CCNode::create();
    scene->addChild(holder);
    addButton(holder);
    log.events.clear();
    back->touches = 0;
    k.setUp(button, holder);
    tap(240, 160);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(back->touches, 1);  // the touch went through
    button->removeTargetWithActionForControlEvents(&log, nullptr, 0x1FF);
    holder->removeFromParent();
    button = nullptr;
  }
}

TEST_F(ButtonTest, DisabledButtonShowsItsDisabledStateAndTitle) {
  addButton();
  button->setTitleForState(CCString::create("No"), CCControlStateDisabled);
  button->setEnabled(false);
  EXPECT_EQ(button->getState(), CCControlStateDisabled);
  EXPECT_STREQ(button->getCurrentTitle()->getCString(), "No");
  button->setEnabled(true);
  EXPECT_STREQ(button->getCurrentTitle()->getCString(), "OK");
}

// Bright title pixels ("OK" in white) in the middle of the button.
int brightTitlePixels() {
  const std::vector<uint8_t> mid = testkit::readPixels(215, 145, 50, 30);
  int bright = 0;
  for (size_t i = 0; i < mid.size(); i += 4) {
    if (mid[i] > 200 && mid[i + 1] > 200 && mid[i + 2] > 200) {
      ++bright;
    }
  }
  return bright;
}

// A disabled button whose layout gives it no disabled look is drawn with
// its normal background and title dimmed to grey; enabled again it is
// drawn exactly as before. A disabled look of its own is drawn as it is.
TEST_F(ButtonTest, DisabledButtonIsDrawnDimmedUnlessItHasADisabledLookOfItsOwn) {
  addButton();
  pump.step();
  testkit::expectPixel(195, 140, RGBA{255, 0, 0, 255});
  EXPECT_GT(brightTitlePixels(), 20);

  button->setEnabled(false);
  pump.step();
  // The red background at six tenths (a tint can only darken a picture).
  EXPECT_TRUE(testkit::pixelMatches(195, 140, RGBA{153, 0, 0, 255}, 3));
  EXPECT_EQ(brightTitlePixels(), 0) << "the white title is greyed too";
  const ccColor3B title = button->getCurrentTitleColor();
  EXPECT_TRUE(title.r == title.g && title.g == title.b && title.r < 160);

  // A colour given while disabled shows, dimmed, and whole once enabled.
  button->setColor(ccc3(128, 128, 128));
  pump.step();
  EXPECT_TRUE(testkit::pixelMatches(195, 140, RGBA{77, 0, 0, 255}, 3));
  button->setEnabled(true);
  pump.step();
  EXPECT_TRUE(testkit::pixelMatches(195, 140, RGBA{128, 0, 0, 255}, 1));
  EXPECT_GT(brightTitlePixels(), 20);
  button->setColor(ccWHITE);

  // Disabled twice and enabled once: no dim is left behind.
  button->setEnabled(false);
  button->setEnabled(false);
  button->setEnabled(true);
  pump.step();
  testkit::expectPixel(195, 140, RGBA{255, 0, 0, 255});

  // A layout's own disabled background and title colour are used as given.
  button->setBackgroundSpriteForState(controltest::solidNineSlice(ccc3(0, 0, 255)),
                                      CCControlStateDisabled);
  button->setTitleColorForState(ccc3(255, 255, 0), CCControlStateDisabled);
  button->setEnabled(false);
  pump.step();
  testkit::expectPixel(195, 140, RGBA{0, 0, 255, 255});
  const ccColor3B own = button->getCurrentTitleColor();
  EXPECT_TRUE(own.r == 255 && own.g == 255 && own.b == 0);
  button->setEnabled(true);
  pump.step();
  testkit::expectPixel(195, 140, RGBA{255, 0, 0, 255});
}

TEST_F(ButtonTest, TitlesColoursAndBackgroundsFallBackToTheNormalState) {
  addButton();
  button->setTitleColorForState(ccc3(1, 2, 3), CCControlStateNormal);
  for (CCControlState state : {CCControlStateHighlighted, CCControlStateDisabled}) {
    EXPECT_STREQ(button->getTitleForState(state)->getCString(), "OK");
    const ccColor3B c = button->getTitleColorForState(state);
    EXPECT_EQ(c.r + c.g + c.b, 6);
    EXPECT_EQ(button->getBackgroundSpriteForState(state),
              button->getBackgroundSpriteForState(CCControlStateNormal));
    EXPECT_EQ(button->getTitleLabelForState(state),
              button->getTitleLabelForState(CCControlStateNormal));
  }
  button->setEnabled(false);
  EXPECT_STREQ(button->getCurrentTitle()->getCString(), "OK");
  // A title set to null for the normal state leaves every state without one.
  button->setTitleForState(nullptr, CCControlStateNormal);
  EXPECT_EQ(button->getTitleForState(CCControlStateHighlighted), nullptr);
  // Before the init there is no table: an empty title.
  CCControlButton* bare = new CCControlButton();
  ASSERT_NE(bare->getTitleForState(CCControlStateNormal), nullptr);
  EXPECT_STREQ(bare->getTitleForState(CCControlStateNormal)->getCString(), "");
  bare->release();
}

TEST_F(ButtonTest, GreyHighlightTintsTheNormalBackgroundWhenNoHighlightedOneIsSet) {
  addButton();
  touchBegin(240, 160);
  const ccColor3B bg = button->getBackgroundSpriteForState(CCControlStateNormal)->getColor();
  EXPECT_EQ(bg.r, 159);
  EXPECT_EQ(bg.g, 168);
  EXPECT_EQ(bg.b, 176);
  const ccColor3B title = button->getTitleColorForState(CCControlStateHighlighted);
  EXPECT_EQ(title.r, 159);
  touchEnd(240, 160);
  // The normal background gets its own colour back with the release, and
  // after a cancel.
  EXPECT_EQ(button->getBackgroundSpriteForState(CCControlStateNormal)->getColor().b, 255);
  touchBegin(240, 160);
  EXPECT_EQ(button->getBackgroundSpriteForState(CCControlStateNormal)->getColor().b, 176);
  touchCancel(240, 160);
  EXPECT_EQ(button->getBackgroundSpriteForState(CCControlStateNormal)->getColor().b, 255);
  // A highlighted background of its own is tinted and shown only while
  // pressed.
  CCScale9Sprite* pressed = controltest::solidNineSlice(ccc3(0, 0, 255));
  button->setBackgroundSpriteForState(pressed, CCControlStateHighlighted);
  const ccColor3B own = pressed->getColor();
  touchBegin(240, 160);
  EXPECT_EQ(pressed->getColor().r, 159);
  EXPECT_EQ(button->getBackgroundSpriteForState(CCControlStateNormal)->getColor().r, 255);
  touchEnd(240, 160);
  EXPECT_TRUE(pressed->getColor().r == own.r && pressed->getColor().b == own.b)
      << "its own colour is back after the release";
}

// The grey is on the highlighted title only while pressed: a highlighted
// title colour of the layout's own comes back with the release, and one
// that was never set falls back to the normal colour again.
TEST_F(ButtonTest, GreyHighlightLeavesTheHighlightedTitleColourAsItWas) {
  addButton();
  const ccColor3B normal = button->getTitleColorForState(CCControlStateNormal);
  touchBegin(240, 160);
  EXPECT_EQ(button->getTitleColorForState(CCControlStateHighlighted).r, 159);
  touchEnd(240, 160);
  ccColor3B after = button->getTitleColorForState(CCControlStateHighlighted);
  EXPECT_TRUE(after.r == normal.r && after.g == normal.g && after.b == normal.b);
  button->setTitleColorForState(normal, CCControlStateNormal);

  button->setTitleColorForState(ccc3(10, 200, 30), CCControlStateHighlighted);
  for (int press = 0; press < 2; ++press) {
    touchBegin(240, 160);
    EXPECT_EQ(button->getTitleColorForState(CCControlStateHighlighted).r, 159);
    touchEnd(240, 160);
    after = button->getTitleColorForState(CCControlStateHighlighted);
    EXPECT_TRUE(after.r == 10 && after.g == 200 && after.b == 30) << press;
  }
  // A colour set during the press is the caller's: it stays.
  touchBegin(240, 160);
  button->setTitleColorForState(ccc3(1, 2, 3), CCControlStateHighlighted);
  touchCancel(240, 160);
  EXPECT_EQ(button->getTitleColorForState(CCControlStateHighlighted).b, 3);
  // A normal background in a colour of its own gets that colour back.
  button->getBackgroundSpriteForState(CCControlStateNormal)->setColor(ccc3(50, 60, 70));
  touchBegin(240, 160);
  touchEnd(240, 160);
  EXPECT_EQ(button->getBackgroundSpriteForState(CCControlStateNormal)->getColor().g, 60);
}

TEST_F(ButtonTest, EveryTouchStartTurnsZoomOnAndEveryEndTurnsItOff) {
  addButton();
  button->setZoomOnTouchDown(false);
  touchBegin(240, 160);
  EXPECT_TRUE(button->getZoomOnTouchDown());
  touchEnd(240, 160);
  EXPECT_FALSE(button->getZoomOnTouchDown());
  pump.step(40);
  touchBegin(240, 160);
  touchCancel(240, 160);
  EXPECT_TRUE(button->getZoomOnTouchDown());  // a cancel leaves it on
}

TEST_F(ButtonTest, CancelSendsCancelAndBouncesBackToTheSavedScale) {
  addButton();
  button->setScale(1.5f);
  touchBegin(240, 160);
  EXPECT_FLOAT_EQ(button->getScale(), 1.2f);
  touchCancel(240, 160);
  EXPECT_EQ(log.events, (Events{1, 128}));
  EXPECT_FALSE(button->isPushed());
  EXPECT_NE(button->getActionByTag(kCCControlButtonZoomActionTag), nullptr);
  pump.step(40);
  EXPECT_FLOAT_EQ(button->getScale(), 1.5f);
}

TEST_F(ButtonTest, APressDuringTheCancelBounceKeepsTheSavedScale) {
  addButton();
  touchBegin(240, 160);
  touchCancel(240, 160);
  pump.step(5);  // the bounce is under way
  ASSERT_NE(button->getScale(), 1.0f);
  touchBegin(240, 160);
  EXPECT_FLOAT_EQ(button->getScale(), 0.8f);
  touchEnd(240, 160);
  pump.step(40);
  EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
}

TEST_F(ButtonTest, ZoomedButtonIsHitOnItsUnzoomedBox) {
  addButton();
  touchBegin(240, 160);
  ASSERT_FLOAT_EQ(button->getScale(), 0.8f);
  // 195 lies outside the zoomed box (200..280) but inside the unzoomed one.
  touchMove(195, 140);
  touchEnd(195, 140);
  EXPECT_EQ(log.events, (Events{1, 2, 32}));
}

TEST_F(ButtonTest, LayoutFollowsTheTitleOrKeepsThePreferredSize) {
  CCControlButton* b = new CCControlButton();
  ASSERT_TRUE(b->initWithTitleAndFontNameAndFontSize("Hello", "Helvetica", 30));
  b->autorelease();
  CCNode* label = b->getTitleLabel();
  ASSERT_NE(label, nullptr);
  const CCSize title = label->boundingBox().size;
  ASSERT_GT(title.width, 0);
  CCScale9Sprite* bg = b->getBackgroundSprite();
  // Preferred size (0, 0): the title plus 2 x (8, 2).
  EXPECT_FLOAT_EQ(bg->getContentSize().width, title.width + 16);
  EXPECT_FLOAT_EQ(bg->getContentSize().height, title.height + 4);
  EXPECT_FLOAT_EQ(b->getContentSize().width, title.width + 16);
  b->setMargins(20, 10);
  EXPECT_FLOAT_EQ(bg->getContentSize().width, title.width + 40);
  EXPECT_FLOAT_EQ(bg->getContentSize().height, title.height + 20);
  // A preferred size is kept; the content size is the union with the title.
  b->setPreferredSize(CCSize(300, 20));
  EXPECT_FLOAT_EQ(bg->getContentSize().width, 300);
  EXPECT_FLOAT_EQ(bg->getContentSize().height, 20);
  EXPECT_FLOAT_EQ(b->getContentSize().width, 300);
  EXPECT_FLOAT_EQ(b->getContentSize().height, title.height);
  // Label and background share the centre.
  EXPECT_FLOAT_EQ(label->getPosition().x, b->getContentSize().width / 2);
  EXPECT_FLOAT_EQ(bg->getPosition().y, b->getContentSize().height / 2);
  // A background set later for another state gets the preferred size too.
  CCScale9Sprite* pressed = controltest::solidNineSlice(ccc3(0, 0, 255));
  b->setBackgroundSpriteForState(pressed, CCControlStateHighlighted);
  EXPECT_FLOAT_EQ(pressed->getPreferredSize().width, 300);
  EXPECT_FALSE(pressed->isVisible());
  b->setPreferredSize(CCSizeZero);
  EXPECT_FLOAT_EQ(bg->getContentSize().width, title.width + 40);
}

TEST_F(ButtonTest, PerStateLabelsAndFonts) {
  addButton();
  EXPECT_FLOAT_EQ(button->getTitleTTFSizeForState(CCControlStateNormal), 30);
  EXPECT_STREQ(button->getTitleTTFForState(CCControlStateNormal), "Arial");
  button->setTitleTTFForState("Helvetica", CCControlStateHighlighted);
  CCLabelTTF* pressed =
      dynamic_cast<CCLabelTTF*>(button->getTitleLabelForState(CCControlStateHighlighted));
  ASSERT_NE(pressed, nullptr);
  EXPECT_STREQ(pressed->getString(), "OK");
  EXPECT_FLOAT_EQ(pressed->getFontSize(), 12);
  button->setTitleTTFSizeForState(18, CCControlStateHighlighted);
  EXPECT_FLOAT_EQ(pressed->getFontSize(), 18);
  EXPECT_STREQ(button->getTitleBMFontForState(CCControlStateNormal), "");
  // Replacing a state's label removes the old one from the button.
  button->setTitleTTFForState("Helvetica", CCControlStateHighlighted);
  EXPECT_EQ(pressed->getParent(), nullptr);
  // While pressed the highlighted label shows.
  touchBegin(240, 160);
  EXPECT_EQ(button->getTitleLabel(), button->getTitleLabelForState(CCControlStateHighlighted));
  touchEnd(240, 160);
  EXPECT_EQ(button->getTitleLabel(), button->getTitleLabelForState(CCControlStateNormal));
}

TEST_F(ButtonTest, OpacityAndColourReachEveryBackground) {
  addButton();
  CCScale9Sprite* pressed = controltest::solidNineSlice(ccc3(0, 0, 255));
  button->setBackgroundSpriteForState(pressed, CCControlStateHighlighted);
  button->setOpacity(0);
  button->setColor(ccc3(10, 20, 30));
  EXPECT_EQ(button->getOpacity(), 0);
  EXPECT_EQ(pressed->getOpacity(), 0);
  EXPECT_EQ(button->getBackgroundSpriteForState(CCControlStateNormal)->getOpacity(), 0);
  EXPECT_EQ(pressed->getColor().g, 20);
  EXPECT_EQ(button->getColor().b, 30);
}

TEST_F(ButtonTest, RendersBackgroundAndTitleAndTheHighlightedBackgroundWhilePressed) {
  addButton();
  button->greyHighlight = false;
  button->setBackgroundSpriteForState(controltest::solidNineSlice(ccc3(0, 255, 0)),
                                      CCControlStateHighlighted);
  pump.step();
  testkit::expectPixel(195, 140, RGBA{255, 0, 0, 255});
  testkit::expectPixel(285, 180, RGBA{255, 0, 0, 255});
  testkit::expectPixel(185, 160, RGBA{0, 0, 0, 255});  // outside
  // The white title "OK" in the middle.
  const std::vector<uint8_t> mid = testkit::readPixels(215, 145, 50, 30);
  int white = 0;
  for (size_t i = 0; i < mid.size(); i += 4) {
    if (mid[i + 1] > 200 && mid[i + 2] > 200) {
      ++white;
    }
  }
  EXPECT_GT(white, 20);
  touchBegin(240, 160);
  pump.step();
  // Zoomed to about 0.8: the edge at 195 is outside, the inside is green.
  testkit::expectPixel(210, 145, RGBA{0, 255, 0, 255});
  touchEnd(240, 160);
  pump.step(40);
  testkit::expectPixel(195, 140, RGBA{255, 0, 0, 255});
}

}  // namespace
