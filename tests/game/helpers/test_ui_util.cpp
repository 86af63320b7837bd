// The scene's containers by number, reward and cost flights on the frame
// clock, label and button fitting with the real text renderer, the
// resolution rate, the progress marker and the label strokes.

#include <string>

#include "HelperTestEnv.h"
#include "Model/TKGameSession.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/UIUtil.h"
#include "gamekit/GuiProbe.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/doubles/TKIsoEntity.h"

using engine2d::CCLabelTTF;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCSize;
using helpertest::HelperSceneTest;
using TillKeep::UIUtil;

namespace {

// Records the nodes its callback receives, and removes them (as the reward
// callbacks do).
class Arrivals : public engine2d::CCObject {
 public:
  // Records tag, position and payload before removing the node, so each position is where the
  // flight ended. Removing with cleanup also stops any actions still on the node.
  void arrived(CCNode* node, void* data) {
    tags.push_back(node->getTag());
    positions.push_back(node->getPosition());
    datas.push_back(data);
    node->removeFromParentAndCleanup(true);
  }
  // Wraps arrived with the given payload. The same action can be handed to several flights, as the
  // guide test does with two icons.
  engine2d::CCCallFuncND* callback(void* data = nullptr) {
    return engine2d::CCCallFuncND::create(this, callfuncND_selector(Arrivals::arrived), data);
  }
  // Parallel lists with one entry per arrival, in arrival order.
  std::vector<int> tags;
  std::vector<CCPoint> positions;
  std::vector<void*> datas;
};

class Containers : public HelperSceneTest {};

// Tags resolve through the scene root tagged 88888. 1000 and 2000 are its stage and UI children.
// 1200 to 1500 lie under the stage, 2100 to 2600 under the UI, and 2401 to 2467 under container
// 2400.
TEST_F(Containers, EveryNumberOfTheTableAndNoOther) {
  CCNode* root = TillKeep::TKGameScene::scene()->getChildByTag(88888);
  CCNode* stage = root->getChildByTag(1000);
  CCNode* ui = root->getChildByTag(2000);
  EXPECT_EQ(stage, UIUtil::getContainerByTag(1000));
  EXPECT_EQ(ui, UIUtil::getContainerByTag(2000));
  for (int tag : {1200, 1300, 1400, 1500}) {
    EXPECT_EQ(stage->getChildByTag(tag), UIUtil::getContainerByTag(tag)) << tag;
    EXPECT_NE(nullptr, UIUtil::getContainerByTag(tag)) << tag;
  }
  // The stage's background scenery carries no tag: nothing answers 1100.
  EXPECT_EQ(nullptr, UIUtil::getContainerByTag(1100));
  for (int tag : {2100, 2300, 2400, 2500, 2501, 2600}) {
    EXPECT_EQ(ui->getChildByTag(tag), UIUtil::getContainerByTag(tag)) << tag;
    EXPECT_NE(nullptr, UIUtil::getContainerByTag(tag)) << tag;
  }
  for (int tag : {2401, 2402, 2403, 2404, 2467}) {
    EXPECT_EQ(ui->getChildByTag(2400)->getChildByTag(tag), UIUtil::getContainerByTag(tag)) << tag;
    EXPECT_NE(nullptr, UIUtil::getContainerByTag(tag)) << tag;
  }
  // Numbers in between, and children that exist under another number.
  for (int tag : {0, 1001, 1101, 1199, 1301, 1501, 2001, 2200, 2405, 2601, 88888}) {
    EXPECT_EQ(nullptr, UIUtil::getContainerByTag(tag)) << tag;
  }
  // 1501 and 2601 once something is moved or dragged. An object in move
  // mode is dropped first, back onto the building layer.
  auto* lifted = new gamekit::RecordingView();
  lifted->init();
  lifted->autorelease();
  TillKeep::TKGameIsoStageLayer* isoStage = gamekit::isoStage();
  isoStage->getBuildingLayer()->addChild(lifted);
  ASSERT_TRUE(isoStage->liftForMove(lifted));
  EXPECT_EQ(lifted->getParent(), isoStage->getMovableLayer());
  CCNode* moved = CCNode::create();
  UIUtil::addChildToLayer(1500, moved, 1501, 3);
  EXPECT_FALSE(isoStage->getIsMoveMode());
  EXPECT_EQ(lifted->getParent(), isoStage->getBuildingLayer());
  EXPECT_EQ(moved, UIUtil::getContainerByTag(1501));
  CCNode* cursor = CCNode::create();
  // Adding under 2600 leaves the dropped object where it is, on the building layer.
  UIUtil::addChildToLayer(2600, cursor, 2601, 1);
  EXPECT_EQ(cursor, UIUtil::getContainerByTag(2601));
  EXPECT_EQ(lifted->getParent(), isoStage->getBuildingLayer());
  // Puts the shared stage back, so later tests do not start with the lifted view on it.
  gamekit::resetIsoStage();
}

TEST_F(Containers, AddingUnderATagReplacesTheEarlierChild) {
  CCNode* first = CCNode::create();
  CCNode* second = CCNode::create();
  // A five second move still runs on the first node, so the test can see that replacing it cleans
  // up its actions as well as detaching it.
  first->runAction(engine2d::CCMoveBy::create(5, CCPoint(1, 1)));
  UIUtil::addChildToLayer(2600, first, 2601, 4);
  // Same tag 2601 with z order 7: the second node takes the first one's place and keeps its own z
  // order.
  UIUtil::addChildToLayer(2600, second, 2601, 7);
  CCNode* layer = UIUtil::getContainerByTag(2600);
  EXPECT_EQ(1u, layer->getChildrenCount());
  EXPECT_EQ(second, layer->getChildByTag(2601));
  EXPECT_EQ(7, second->getZOrder());
  EXPECT_EQ(nullptr, first->getParent());
  EXPECT_EQ(0u, director->getActionManager()->numberOfRunningActionsInTarget(first));

  // Removes by tag, so the layer goes back to empty.
  UIUtil::removeChildFromLayer(2600, 2601);
  EXPECT_EQ(0u, layer->getChildrenCount());
  UIUtil::removeChildFromLayer(2200, 1);  // no container: nothing
  UIUtil::addChildToLayer(2500, CCNode::create(), 1, 0);
  UIUtil::addChildToLayer(2500, CCNode::create(), 2, 0);
  // Removes every child of 2500 whatever its tag: both nodes tagged 1 and 2 go.
  UIUtil::removeChildren(2500);
  EXPECT_EQ(0u, UIUtil::getContainerByTag(2500)->getChildrenCount());
  // No assertion follows: on this scene the call only has to return without failing.
  UIUtil::removePopupChildren(true, true);
}

TEST_F(Containers, CursorDraggingStopsScrollingAndSetsTheFlags) {
  // One call sets both the shared global flag and the viewport's forced scroll stop. The false
  // call below clears both.
  UIUtil::setCursorDragging(true);
  EXPECT_TRUE(UIUtil::getCursorDragging());
  EXPECT_TRUE(TillKeep::TKGlobalData::shared()->isCursorDragging);
  EXPECT_TRUE(gamekit::viewport()->getForceStopScroll());
  UIUtil::setCursorDragging(false);
  EXPECT_FALSE(UIUtil::getCursorDragging());
  EXPECT_FALSE(TillKeep::TKGlobalData::shared()->isCursorDragging);
  EXPECT_FALSE(gamekit::viewport()->getForceStopScroll());
}

TEST_F(Containers, ResolutionRateAndRectangles) {
  // At 1136x640 the two modes give different rates, 0.8333 and 1.1094. With a 2048x1536 exact-fit
  // design size both give 2.0.
  restartAt(1136, 640);
  EXPECT_NEAR(0.8333f, UIUtil::getResolutionRate(false), 1e-4f);
  EXPECT_NEAR(1.1094f, UIUtil::getResolutionRate(true), 1e-4f);
  engine2d::CCEGLView::sharedOpenGLView()->setDesignResolutionSize(
      2048, 1536, engine2d::kResolutionExactFit);
  EXPECT_FLOAT_EQ(2.0f, UIUtil::getResolutionRate(false));
  EXPECT_FLOAT_EQ(2.0f, UIUtil::getResolutionRate(true));

  // containsRect(outer, inner) counts equal rects as contained. Inner (20, 20, 100, 10) reaches x
  // 120, past the box's 110, so it fails. Swapping the arguments gives false, so their order
  // matters.
  const engine2d::CCRect box(10, 10, 100, 50);
  EXPECT_TRUE(UIUtil::containsRect(box, box));
  EXPECT_TRUE(UIUtil::containsRect(box, engine2d::CCRect(20, 20, 10, 10)));
  EXPECT_FALSE(UIUtil::containsRect(box, engine2d::CCRect(20, 20, 100, 10)));
  EXPECT_FALSE(UIUtil::containsRect(engine2d::CCRect(20, 20, 10, 10), box));
}

// The marker (tag 1) sits at the track's x plus its width times value over maximum, clamped to
// 0..1. So 50/100 gives 30 + 200 * 0.5 = 130, 150/100 clamps to 230, and -20/100 gives 30. A zero
// maximum also gives 30.
TEST_F(Containers, ProgressMarkerAlongItsTrack) {
  engine2d::CCLayer* bar = engine2d::CCLayer::create();
  CCNode* marker = CCNode::create();
  CCNode* track = CCNode::create();
  track->setPosition(CCPoint(30, 5));
  track->setContentSize(CCSize(200, 10));
  bar->addChild(marker, 0, 1);
  bar->addChild(track, 0, 2);
  const struct {
    float value, maximum, x;
  } cases[] = {{50, 100, 130}, {0, 100, 30}, {150, 100, 230}, {-20, 100, 30}, {5, 0, 30}};
  for (const auto& c : cases) {
    UIUtil::updateNewProgressBar(bar, c.value, c.maximum);
    EXPECT_FLOAT_EQ(c.x, marker->getPositionX()) << c.value << "/" << c.maximum;
  }
  // With the track (tag 2) gone the marker keeps its last position, 30 from the 5/0 case.
  bar->removeChildByTag(2);
  UIUtil::updateNewProgressBar(bar, 100, 100);  // no track: nothing
  EXPECT_FLOAT_EQ(30, marker->getPositionX());
  // The call is only passed on to the GUI, which the probe records as a call string.
  UIUtil::setButtonsVisible(3, false);
  EXPECT_EQ("setButtonsVisible(3,0)", gamekit::guiCalls().back());
}

// -- flights -------------------------------------------------------------------

class Flights : public HelperSceneTest {
 protected:
  // A fresh Arrivals per test; it is not created when the base setup failed fatally.
  void SetUp() override {
    HelperSceneTest::SetUp();
    if (HasFatalFailure()) return;
    arrivals = new Arrivals();
  }
  // Drops the one reference the new gave it.
  void TearDown() override {
    arrivals->release();
    HelperSceneTest::TearDown();
  }
  // Container 2500, the one every flight in these tests names as its last argument.
  CCNode* loot() { return UIUtil::getContainerByTag(2500); }
  Arrivals* arrivals = nullptr;
};

// The UI layer is offset, the map is 3000x1500 at scale 1 and the coin target sits at world (400,
// 300). The loot layer gets the same scale the flight applies, so targets can be converted into
// its space.
TEST_F(Flights, EndPointsOfEveryFlightType) {
  gamekit::uiLayer()->setPosition(CCPoint(-40, -30));  // the UI offset is (40, 30)
  gamekit::setViewportMap(CCSize(3000, 1500), 1.0f);
  gamekit::setGuiTarget("coin", CCPoint(400, 300));
  const CCPoint start(100, 100);
  const float rate = UIUtil::getResolutionRate(true);
  loot()->setScale(rate);  // as the flight sets it
  // The loot layer is scaled about its centre inside the offset UI layer.
  const CCPoint coin = loot()->convertToNodeSpace(CCPoint(400, 300));
  const CCPoint origin = loot()->convertToNodeSpace(CCPoint(0, 0));
  // Clears the loot layer, flies an icon tagged 77 for 1.5 s and returns where it ended. A missing
  // icon gives the far off point (-9999, -9999).
  auto endOf = [&](int type, float fraction, const char* key) {
    loot()->removeAllChildrenWithCleanup(true);
    UIUtil::playRewardAni(start, type, fraction, "100021.png", 0.4f, 1, key, 5, 77, nullptr, 2500);
    frames(90);  // 1.5 s, past the 1.2 s flight
    CCNode* icon = loot()->getChildByTag(77);
    return icon != nullptr ? icon->getPosition() : CCPoint(-9999, -9999);
  };
  const struct {
    int type;
    float fraction;
    const char* key;
    CCPoint end;  // in the loot layer's space
  } cases[] = {
      {1, 1.65f, "", CCPoint(40 + 480 * 1.65f, 320 + 120)},  // past the right, above the top
      {2, 1.65f, "", CCPoint(40 + 480 * 1.65f, -120)},       // below the bottom
      {1, 0.5f, "coin", coin},                               // the HUD element
      {2, 0.0f, "coin", coin},
      {4, 0.5f, "", CCPoint(40 - 120, 30 + 320 * 0.5f)},     // left of the screen
      {8, 0.25f, "", CCPoint(3000 + 120, 30 + 320 * 0.25f)},  // past the map's end
      {3, 0.5f, "", CCPoint(0, 0)},                          // no such type: the origin
      {1, 0.5f, "nokey", origin},                            // a key the HUD lacks
  };
  // Worked ends. Type 1 at 1.65 gives x = 40 + 480 * 1.65 = 832 and y = 440; type 2 gives the same
  // x with y -120. Type 4 at 0.5 gives (-80, 190) and type 8 at 0.25 gives (3120, 110). An unknown
  // type ends at the layer's own (0, 0), but an unknown key ends at the world origin.
  for (const auto& c : cases) {
    const CCPoint end = endOf(c.type, c.fraction, c.key);
    EXPECT_NEAR(c.end.x, end.x, 0.01f) << c.type << " " << c.key;
    EXPECT_NEAR(c.end.y, end.y, 0.01f) << c.type << " " << c.key;
  }
  // Every flight leaves the loot layer at the resolution rate.
  EXPECT_FLOAT_EQ(rate, loot()->getScale());
}

// The icon is placed so its world point equals the start (100, 80). It has scale 0.8, z order 0,
// and one child: a bitmap label "+15" made from the count 15 and scaled by the 0.4 argument.
TEST_F(Flights, TheIconStartsAtTheStartWithItsCountAndScale) {
  UIUtil::playRewardAni(CCPoint(100, 80), 1, 1.65f, "100022.png", 0.4f, 1, "", 15, 100037,
                        nullptr, 2500);
  CCNode* icon = loot()->getChildByTag(100037);
  ASSERT_NE(nullptr, icon);
  const CCPoint start = icon->getParent()->convertToWorldSpace(icon->getPosition());
  EXPECT_NEAR(100, start.x, 0.01f);
  EXPECT_NEAR(80, start.y, 0.01f);
  EXPECT_FLOAT_EQ(0.8f, icon->getScale());
  EXPECT_EQ(0, icon->getZOrder());
  ASSERT_EQ(1u, icon->getChildrenCount());
  auto* label = dynamic_cast<engine2d::CCLabelBMFont*>(icon->getChildren()->objectAtIndex(0));
  ASSERT_NE(nullptr, label);
  EXPECT_STREQ("+15", label->getString());
  EXPECT_FLOAT_EQ(0.4f, label->getScale());
}

TEST_F(Flights, TypeOneCurvesUpFromTheStartAndEasesIn) {
  gamekit::setGuiTarget("exp", CCPoint(300, 300));
  UIUtil::playRewardAni(CCPoint(100, 100), 1, 0.1f, "100022.png", 0.4f, 1, "exp", 1, 5, nullptr,
                        2500);
  // The check is made in world space, so the loot layer's scale and offset drop out.
  CCNode* icon = loot()->getChildByTag(5);
  auto world = [&] { return loot()->convertToWorldSpace(icon->getPosition()); };
  frames(18);  // 0.3 s of 1.2: the exponential ease-in has hardly moved it,
  EXPECT_NEAR(100, world().x, 10);
  EXPECT_NEAR(100, world().y, 1);  // and the first control point holds y
  frames(36);  // 0.9 s: on the curve, bent toward the target's column first
  const CCPoint p = world();
  // On the way, x has covered more of its 200 than y has.
  EXPECT_GT(p.x - 100, p.y - 100);
  // After 84 frames, 1.4 s, the 1.2 s flight has ended exactly on the target.
  frames(30);
  EXPECT_NEAR(300, world().x, 0.01f);
  EXPECT_NEAR(300, world().y, 0.01f);
}

TEST_F(Flights, DurationFollowsTheGuideAndTheCallbackGetsTheIcon) {
  // With useGuide1 set the flight lasts 0.5 s. Nothing has arrived at 29 frames (0.483 s), and it
  // has by 31 (0.517 s). The callback gets the icon tag 100024 and the payload pointer, and
  // removes the icon.
  session()->useGuide1 = 1;
  int payload = 0;
  UIUtil::playRewardAni(CCPoint(10, 10), 1, 0.5f, "100021.png", 0.4f, 1, "", 3, 100024,
                        arrivals->callback(&payload), 2500);
  frames(29);  // 0.48 s
  EXPECT_TRUE(arrivals->tags.empty());
  frames(2);
  ASSERT_EQ(1u, arrivals->tags.size());
  EXPECT_EQ(100024, arrivals->tags[0]);
  EXPECT_EQ(&payload, arrivals->datas[0]);
  EXPECT_EQ(nullptr, loot()->getChildByTag(100024));

  // Back to 1.2 s. At 70 frames (1.167 s) only the guide arrival is recorded, and by 73 frames
  // (1.217 s) both flights have arrived in start order through the one shared action.
  session()->useGuide1 = 0;
  engine2d::CCCallFuncND* shared = arrivals->callback();
  UIUtil::playRewardAni(CCPoint(10, 10), 1, 0.5f, "100021.png", 0.4f, 1, "", 3, 1, shared, 2500);
  UIUtil::playRewardAni(CCPoint(10, 10), 2, 0.5f, "100021.png", 0.4f, 1, "", 3, 2, shared, 2500);
  frames(70);  // 1.17 s
  EXPECT_EQ(1u, arrivals->tags.size());
  frames(3);
  EXPECT_EQ((std::vector<int>{100024, 1, 2}), arrivals->tags);  // one callback, two flights
}

TEST_F(Flights, AFlightThatOnlyShowsARewardEndsWithoutItsIcon) {
  // flownIconRemover takes the icon away at the end of the flight, whichever type it is.
  UIUtil::playRewardAni(CCPoint(10, 10), 2, 0.5f, "100021.png", 0.4f, 1, "", 3, 11,
                        UIUtil::flownIconRemover(), 2500);
  UIUtil::playRewardAni(CCPoint(10, 10), 1, 0.5f, "100037.png", 0.4f, 1, "", 1, 12,
                        UIUtil::flownIconRemover(), 2500);
  EXPECT_NE(nullptr, loot()->getChildByTag(11));
  frames(90);  // 1.5 s, past the 1.2 s flight
  EXPECT_EQ(nullptr, loot()->getChildByTag(11));
  EXPECT_EQ(nullptr, loot()->getChildByTag(12));
}

TEST_F(Flights, WithoutACallbackTheIconStaysAtTheEnd) {
  // Type 2 at 0.5 ends at y -120. After 5 s the icon is still there with no action left on it.
  UIUtil::playRewardAni(CCPoint(10, 10), 2, 0.5f, "100021.png", 0.4f, 1, "", 3, 9, nullptr, 2500);
  frames(300);
  CCNode* icon = loot()->getChildByTag(9);
  ASSERT_NE(nullptr, icon);
  EXPECT_NEAR(-120, icon->getPositionY(), 0.01f);
  EXPECT_EQ(0u, director->getActionManager()->numberOfRunningActionsInTarget(icon));
}

TEST_F(Flights, CostIconsSinkFadeAndOnlyGemsBurst) {
  // Cost flights go into container 1400. With the stage at (-20, 10), the end (200, 150) becomes
  // (220, 140). The icon starts 80 above it at (220, 220), with z order 68001 and scale 0.75.
  CCNode* layer = UIUtil::getContainerByTag(1400);
  gamekit::isoStage()->setPosition(CCPoint(-20, 10));
  UIUtil::playInputAni(CCPoint(200, 150), "100021.png", arrivals->callback(), 0.5f, 100024, 3);
  ASSERT_EQ(1u, layer->getChildrenCount());
  CCNode* icon = layer->getChildByTag(100024);
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ(68001, icon->getZOrder());
  EXPECT_TRUE(icon->getPosition().equals(CCPoint(220, 220)));  // 80 above the end
  EXPECT_FLOAT_EQ(0.75f, icon->getScale());
  auto* label = dynamic_cast<engine2d::CCLabelBMFont*>(icon->getChildren()->objectAtIndex(0));
  ASSERT_NE(nullptr, label);
  EXPECT_STREQ("-3", label->getString());
  // The "-3" label sits at the icon's right edge.
  EXPECT_FLOAT_EQ(icon->getContentSize().width, label->getPositionX());
  // Half way through a 1.5 s sink: y near 220 - 40 = 180 and opacity near 128.
  frames(45);  // 0.75 s: half way
  EXPECT_NEAR(180, icon->getPositionY(), 2);
  EXPECT_NEAR(128, static_cast<engine2d::CCSprite*>(icon)->getOpacity(), 6);
  // By 91 frames (1.517 s) the icon has arrived at (220, 140).
  frames(46);
  ASSERT_EQ(1u, arrivals->tags.size());
  EXPECT_NEAR(220, arrivals->positions[0].x, 0.01f);
  EXPECT_NEAR(140, arrivals->positions[0].y, 0.01f);

  // This image adds a particle burst as a second child, where the first image added none.
  UIUtil::playInputAni(CCPoint(200, 150), "100020.png", nullptr, 0.5f, 100023, 3);
  ASSERT_EQ(2u, layer->getChildrenCount());
  auto* burst = dynamic_cast<engine2d::CCParticleSystemQuad*>(
      layer->getChildren()->objectAtIndex(1));
  ASSERT_NE(nullptr, burst);
  // (end.x - 163, end.y + 164) moved by (160, -180).
  EXPECT_TRUE(burst->getPosition().equals(CCPoint(220 - 3, 140 - 16)));
  // Grouped positioning keeps the particles with the burst node.
  EXPECT_EQ(engine2d::kCCPositionTypeGrouped, burst->getPositionType());
  frames(120);  // the burst has ended and removed itself; the icon stays
  EXPECT_EQ(1u, layer->getChildrenCount());
  EXPECT_NE(nullptr, layer->getChildByTag(100023));
}

// -- labels --------------------------------------------------------------------

class Labels : public HelperSceneTest {
 protected:
  // A label of `text` whose box is `widthFactor` of the text's natural width.
  CCLabelTTF* boxed(const std::string& text, float widthFactor, float size = 20) {
    // The box keeps the text's natural height and scales only its width.
    CCLabelTTF* label = CCLabelTTF::create(text.c_str(), "Helvetica", size);
    const CCSize natural = label->getContentSize();
    label->setDimensions(CCSize(natural.width * widthFactor, natural.height));
    return label;
  }
};

// Forty equal characters in half their width: the 20 that fit, less three for the dots, leaves 17
// plus "...". The box stays as it was.
TEST_F(Labels, CutModeKeepsTheShareThatFitsLessThreeAndDots) {
  const std::string text(40, 'm');
  CCLabelTTF* label = boxed(text, 0.5f);
  const CCSize box = label->getDimensions();
  UIUtil::fitLabelText(label, text, true);
  EXPECT_EQ(std::string(17, 'm') + "...", label->getString());
  EXPECT_TRUE(label->getDimensions().equals(box));

  // A fitting text stays whole.
  CCLabelTTF* fits = boxed("short", 2.0f);
  UIUtil::fitLabelText(fits, "short", true);
  EXPECT_STREQ("short", fits->getString());

  // Multi-byte text is never cut inside a character.
  const std::string chinese = "农场农场农场农场农场农场农场农场农场农场";  // 20 x 3 bytes
  CCLabelTTF* wide = boxed(chinese, 0.5f);
  UIUtil::fitLabelText(wide, chinese, true);
  const std::string shown = wide->getString();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ("...", shown.substr(shown.size() - 3));
  EXPECT_EQ(0u, (shown.size() - 3) % 3) << shown;
}

// Shrink mode lowers the size one point at a time from 30, at most ten times, so it ends between
// 20 and 29. It keeps the box width and sets the height to 0.
TEST_F(Labels, ShrinkModeLowersTheFontAtMostTenTimes) {
  const std::string text = "Harvest festival";
  CCLabelTTF* label = boxed(text, 0.8f, 30);
  const float boxWidth = label->getDimensions().width;
  UIUtil::fitLabelText(label, text, false);
  EXPECT_LT(label->getFontSize(), 30);
  EXPECT_GE(label->getFontSize(), 20);
  EXPECT_FLOAT_EQ(boxWidth, label->getDimensions().width);
  EXPECT_FLOAT_EQ(0, label->getDimensions().height);

  // At 5% of the width nothing fits: 29 down to 20, then it stops.
  CCLabelTTF* hopeless = boxed(text, 0.05f, 30);
  UIUtil::fitLabelText(hopeless, text, false);
  EXPECT_FLOAT_EQ(20, hopeless->getFontSize());  // 29 down to 20, then it gives up

  // Text that already fits keeps its size of 30.
  CCLabelTTF* fits = boxed(text, 1.5f, 30);
  UIUtil::fitLabelText(fits, text, false);
  EXPECT_FLOAT_EQ(30, fits->getFontSize());
}

// The size is lowered until the text fits the 120x30 box, never below 1, and the box is left
// unchanged.
TEST_F(Labels, HeightFittingStopsAtOnePoint) {
  CCLabelTTF* label = CCLabelTTF::create("one two three four five six", "Helvetica", 24);
  label->setDimensions(CCSize(120, 30));
  UIUtil::fitlabelForHeight(label, "one two three four five six");
  EXPECT_LT(label->getFontSize(), 24);
  EXPECT_GE(label->getFontSize(), 1);
  EXPECT_TRUE(label->getDimensions().equals(CCSize(120, 30)));

  // A 0.5 high box never fits, so the size ends at the floor of 1.
  CCLabelTTF* tiny = CCLabelTTF::create("x", "Helvetica", 12);
  tiny->setDimensions(CCSize(50, 0.5f));
  UIUtil::fitlabelForHeight(tiny, "never fits");
  EXPECT_FLOAT_EQ(1, tiny->getFontSize());
}

TEST_F(Labels, ButtonTitlesFitTheirBoxAndTheCap) {
  auto* button = engine2d::extension::CCControlButton::create();
  button->setPreferredSize(CCSize(300, 120));
  auto titleSize = [&] {
    return static_cast<CCLabelTTF*>(
               button->getTitleLabelForState(engine2d::extension::CCControlStateNormal))
        ->getFontSize();
  };
  // With the last argument false a short title grows past 26 to fill the box. The text is set for
  // the normal, highlighted and disabled states.
  UIUtil::setButtonTitle(button, "OK", 1, 1, false, false);
  EXPECT_GT(titleSize(), 26);  // a short title grows to the box
  for (auto state : {engine2d::extension::CCControlStateNormal,
                     engine2d::extension::CCControlStateHighlighted,
                     engine2d::extension::CCControlStateDisabled}) {
    EXPECT_STREQ("OK", button->getTitleForState(state)->getCString());
  }
  // With the last argument true the size is capped at 26.
  UIUtil::setButtonTitle(button, "OK", 1, 1, false, true);
  EXPECT_FLOAT_EQ(26, titleSize());

  const float before = titleSize();
  // A zero width factor leaves both the title and the size as they were.
  UIUtil::setButtonTitle(button, "Collect", 0, 1, false, true);  // zero width: nothing
  EXPECT_STREQ("OK", button->getTitleForState(engine2d::extension::CCControlStateNormal)->getCString());
  EXPECT_FLOAT_EQ(before, titleSize());

  // An empty title clears the normal state, while the disabled state keeps "OK".
  UIUtil::setButtonTitle(button, "", 1, 1, false, true);
  EXPECT_STREQ("", button->getTitleForState(engine2d::extension::CCControlStateNormal)->getCString());
  EXPECT_STREQ("OK",
               button->getTitleForState(engine2d::extension::CCControlStateDisabled)->getCString());

  // Keep scale: the size times the smaller factor.
  auto* kept = engine2d::extension::CCControlButton::create();
  kept->setPreferredSize(CCSize(300, 120));
  static_cast<CCLabelTTF*>(kept->getTitleLabelForState(engine2d::extension::CCControlStateNormal))
      ->setFontSize(20);
  // With the fifth argument true the size is the current size times the smaller factor: 20 *
  // min(0.5, 0.8) = 10.
  UIUtil::setButtonTitle(kept, "Go", 0.5f, 0.8f, true, false);
  EXPECT_FLOAT_EQ(10, static_cast<CCLabelTTF*>(kept->getTitleLabelForState(
                                                   engine2d::extension::CCControlStateNormal))
                          ->getFontSize());
}

// Only white labels get a stroke. The search covers the panel's children and a container's
// children, but not a label's own children. The stroke size is a tenth of the font size: 20 gives
// 2, 30 gives 3.
TEST_F(Labels, StrokesOnWhiteLabelsAndTheStandardFace) {
  CCNode* panel = CCNode::create();
  CCLabelTTF* white = CCLabelTTF::create("a", "Helvetica", 20);
  CCLabelTTF* brown = CCLabelTTF::create("b", "Helvetica", 20);
  brown->setColor(engine2d::ccc3(92, 64, 23));
  CCNode* box = CCNode::create();
  CCLabelTTF* nested = CCLabelTTF::create("c", "Helvetica", 30);
  box->addChild(nested);
  CCLabelTTF* inner = CCLabelTTF::create("d", "Helvetica", 20);
  white->addChild(inner);  // a label's own children are not searched
  panel->addChild(white);
  panel->addChild(brown);
  panel->addChild(box);
  UIUtil::embedStroke(panel, "ignored", engine2d::ccRED);
  // Reads the stroke from the text definition the label would render with.
  auto stroke = [](CCLabelTTF* l) { return l->_prepareTextDefinition(false).m_stroke; };
  EXPECT_TRUE(stroke(white).m_strokeEnabled);
  EXPECT_FLOAT_EQ(2, stroke(white).m_strokeSize);
  EXPECT_FALSE(stroke(brown).m_strokeEnabled);
  EXPECT_TRUE(stroke(nested).m_strokeEnabled);
  EXPECT_FLOAT_EQ(3, stroke(nested).m_strokeSize);
  EXPECT_FALSE(stroke(inner).m_strokeEnabled);

  CCLabelTTF* name = CCLabelTTF::create("Farmer", "Helvetica", 25);
  // With this font the label's green channel becomes 255 and a stroke is added. With another font
  // the colour is kept and no stroke is added.
  UIUtil::standardLabelTTF(name, "SecOrigBB.ttf", engine2d::ccc3(92, 64, 23));
  EXPECT_STREQ("SecOrigBB.ttf", name->getFontName());
  EXPECT_EQ(255, name->getColor().g);
  EXPECT_TRUE(stroke(name).m_strokeEnabled);
  CCLabelTTF* other = CCLabelTTF::create("x", "Helvetica", 25);
  UIUtil::standardLabelTTF(other, "Helvetica", engine2d::ccc3(92, 64, 23));
  EXPECT_EQ(64, other->getColor().g);
  EXPECT_FALSE(stroke(other).m_strokeEnabled);
}

}  // namespace
