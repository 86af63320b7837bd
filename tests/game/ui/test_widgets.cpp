// The progress bar, the popup backdrop and the floating message, on a
// running scene driven by the frame clock; screenshots go to
// FARM_TEST_OUTPUT_DIR.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "Ext/TKTextureController.h"
#include "UiTestEnv.h"
#include "View/Widget/TKProgressBar.h"
#include "View/Widget/TKRoundnessLayer.h"
#include "View/Widget/TKShowScrollingText.h"
#include "Util/Map/TKMap.h"
#include "gamekit/GameSceneKit.h"
#include "testkit/Pixels.h"

namespace {

using namespace engine2d;
using TillKeep::TKProgressBar;
using TillKeep::TKRoundnessLayer;
using TillKeep::TKShowScrollingText;
using TillKeep::TKTextureController;

std::string screenshot(const char* name, int w, int h) {
  std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
  const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/" + name;
  EXPECT_TRUE(testkit::writePng(path, w, h, testkit::readPixels(0, 0, w, h)));
  std::printf("screenshot: %s\n", path.c_str());
  return path;
}

class Widgets : public uitest::SceneUiTest {
 protected:
  TKProgressBar* bar(float speed) {
    TKProgressBar* b = TKProgressBar::create(
        scene, TKTextureController::shared()->createSprite("progress_bar.png"));
    b->setSpeed(speed);
    return b;
  }
};

TEST_F(Widgets, ProgressBarAnimatesAtItsSpeedAndStopsAtAHundred) {
  TKProgressBar* b = bar(10);
  scene->addChild(b);
  EXPECT_EQ(b->getTarget(), scene);
  EXPECT_EQ(b->getType(), kCCProgressTimerTypeBar);
  b->progressDirectTo(80);
  b->progressBy(30);
  CCAction* running = b->getActionByTag(TKProgressBar::kProgressActionTag);
  ASSERT_NE(running, nullptr);
  EXPECT_FLOAT_EQ(static_cast<CCFiniteTimeAction*>(running)->getDuration(), 3.0f);  // 30 / 10
  pump.step(90, 1.0 / 60);                                                          // 1.5 s
  EXPECT_NEAR(b->getPercentage(), 90, 0.7);
  pump.step(100, 1.0 / 60);
  EXPECT_FLOAT_EQ(b->getPercentage(), 100);
  // Straight to a value: the animation stops; above 100 shows 100.
  b->progressTo(20);
  pump.step(2);
  b->progressDirectTo(150);
  EXPECT_EQ(b->getActionByTag(TKProgressBar::kProgressActionTag), nullptr);
  EXPECT_FLOAT_EQ(b->getPercentage(), 100);
  // To the current value: an animation of no length.
  b->progressTo(100);
  running = b->getActionByTag(TKProgressBar::kProgressActionTag);
  ASSERT_NE(running, nullptr);
  EXPECT_NEAR(static_cast<CCFiniteTimeAction*>(running)->getDuration(), 0.0f, 1e-6);
}

TEST_F(Widgets, ProgressBarBackgroundAndForegroundAreReplaced) {
  TKProgressBar* b = bar(100);
  CCSprite* first = CCSprite::create();
  CCSprite* second = TKTextureController::shared()->createSprite("progress_bg.png");
  b->setBackground(first);
  b->setBackground(second);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(second->getParent(), b);
  EXPECT_EQ(second->getZOrder(), -1);
  // The bar picture is 200 x 20.
  EXPECT_FLOAT_EQ(second->getPosition().x, 103);
  EXPECT_FLOAT_EQ(second->getPosition().y, 16);
  CCSprite* front = CCSprite::create();
  b->setForeground(front);
  EXPECT_EQ(front->getZOrder(), 1);
  EXPECT_FLOAT_EQ(front->getPosition().x, 100);
  EXPECT_FLOAT_EQ(front->getPosition().y, 10);
}

TEST_F(Widgets, ScreenshotProgressBarsAtZeroHalfAndFull) {
  const float values[] = {0, 50, 100};
  for (int i = 0; i < 3; ++i) {
    TKProgressBar* b = bar(100);
    b->setBackground(TKTextureController::shared()->createSprite("progress_bg.png"));
    b->setPosition(CCPoint(512, 500 - 150 * i));
    b->progressTo(values[i]);
    scene->addChild(b);
  }
  pump.step(70, 1.0 / 60);  // the longest animation lasts 1 s
  drawScene();
  // The left end of every bar is filled except at 0; the right end only at 100.
  EXPECT_EQ(testkit::readPixel(440, 500), (testkit::RGBA{30, 20, 10, 255}));
  EXPECT_NE(testkit::readPixel(440, 350), (testkit::RGBA{30, 20, 10, 255}));
  EXPECT_EQ(testkit::readPixel(590, 350), (testkit::RGBA{30, 20, 10, 255}));
  EXPECT_NE(testkit::readPixel(590, 200), (testkit::RGBA{30, 20, 10, 255}));
  screenshot("progress_bars_1024x768.png", 1024, 768);
}

TEST_F(Widgets, BackdropOfTypeZeroIsAVeilFadingToOneFifty) {
  TKRoundnessLayer* mask = TKRoundnessLayer::create(0);
  ASSERT_EQ(mask->getChildrenCount(), 1u);
  auto* veil = dynamic_cast<CCLayerColor*>(mask->getChildren()->objectAtIndex(0));
  ASSERT_NE(veil, nullptr);
  EXPECT_EQ(veil->getOpacity(), 0);
  scene->addChild(CCLayerColor::create(ccc4(255, 255, 255, 255)));
  scene->addChild(mask);
  pump.step(20, 1.0 / 60);
  EXPECT_EQ(veil->getOpacity(), TKRoundnessLayer::kVeilOpacity);
  EXPECT_TRUE(mask->getContentSize().equals(CCSize(1024, 768)));
  drawScene();
  const testkit::RGBA centre = testkit::readPixel(512, 384);
  EXPECT_NEAR(centre.r, 105, 2);  // white under black at 150
  screenshot("backdrop_type0_1024x768.png", 1024, 768);
}

TEST_F(Widgets, BackdropOfOtherTypesHasARoundWindowAndEdgePictures) {
  TKRoundnessLayer* mask = TKRoundnessLayer::create(1);
  ASSERT_EQ(mask->getChildrenCount(), 3u);  // top, bottom, the veil texture
  auto* top = static_cast<CCSprite*>(mask->getChildren()->objectAtIndex(0));
  auto* bottom = static_cast<CCSprite*>(mask->getChildren()->objectAtIndex(1));
  EXPECT_FLOAT_EQ(top->getScale(), 1.0f);
  EXPECT_FLOAT_EQ(top->getPosition().y, 768);
  EXPECT_FLOAT_EQ(bottom->getPosition().y, 0);
  auto* veil = dynamic_cast<CCRenderTexture*>(mask->getChildren()->objectAtIndex(2));
  ASSERT_NE(veil, nullptr);
  EXPECT_EQ(veil->getSprite()->getOpacity(), 0);
  scene->addChild(CCLayerColor::create(ccc4(255, 255, 255, 255)));
  scene->addChild(mask);
  pump.step(20, 1.0 / 60);
  EXPECT_EQ(veil->getSprite()->getOpacity(), TKRoundnessLayer::kVeilOpacity);
  drawScene();
  // The circle (64 px at scale 6) leaves the middle clear, the rest veiled.
  EXPECT_EQ(testkit::readPixel(512, 384), (testkit::RGBA{255, 255, 255, 255}));
  EXPECT_NEAR(testkit::readPixel(80, 384).r, 105, 2);
  EXPECT_NE(testkit::readPixel(30, 760), (testkit::RGBA{255, 255, 255, 255}));  // top picture
  screenshot("backdrop_type1_1024x768.png", 1024, 768);
  // Every other type gives the same backdrop.
  TKRoundnessLayer* other = TKRoundnessLayer::create(7);
  scene->addChild(other);  // its fade runs (and is cleaned up) in the scene
  EXPECT_EQ(other->getChildrenCount(), 3u);
}

class FloatingText : public uitest::SceneUiTest {
 protected:
  void SetUp() override {
    SceneUiTest::SetUp();
    if (HasFatalFailure()) return;
    screen = CCNode::create();
    scene->addChild(screen, 10);
    gamekit::setContainer(2500, screen);
  }
  void TearDown() override {
    gamekit::resetContainers();
    SceneUiTest::TearDown();
  }
  TKShowScrollingText* show(const std::string& text, CCPoint at = CCPoint(0, 0)) {
    return TKShowScrollingText::create(text, at, 3.0f, ccBLACK, 32.0f);
  }
  CCNode* screen = nullptr;
};

TEST_F(FloatingText, RisesFadesAndIsGoneAfterItsInterval) {
  TKShowScrollingText* message = show("Not enough coins");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(TKShowScrollingText::getCurrent(), message);
  EXPECT_EQ(screen->getChildByTag(TKShowScrollingText::kMessageTag), message);
  EXPECT_FLOAT_EQ(message->getPosition().x, 512);
  EXPECT_FLOAT_EQ(message->getPosition().y, 384);
  EXPECT_STREQ(message->getLabel()->getString(), "Not enough coins");
  EXPECT_STREQ(message->getLabel()->getFontName(), "SecOrigBB.ttf");
  EXPECT_FLOAT_EQ(message->getFadeInterval(), 3.0f);
  CCLabelTTF* label = message->getLabel();
  label->retain();
  drawScene();
  screenshot("floating_message_t0_1024x768.png", 1024, 768);
  pump.step(90, 1.0 / 60);  // 1.5 s
  EXPECT_NEAR(label->getPosition().y, 15, 0.7);
  EXPECT_NEAR(label->getOpacity(), 127, 6);
  drawScene();
  screenshot("floating_message_t1.5_1024x768.png", 1024, 768);
  pump.step(95, 1.0 / 60);
  EXPECT_EQ(screen->getChildByTag(TKShowScrollingText::kMessageTag), nullptr);
  EXPECT_EQ(TKShowScrollingText::getCurrent(), nullptr);
  EXPECT_EQ(label->getParent(), nullptr);
  EXPECT_EQ(label->retainCount(), 1u);  // nothing else holds the label
  label->release();
}

// The backing of a message's text in screen points: its rectangle.
CCRect backingOnScreen(TKShowScrollingText* message) {
  CCNode* backing = message->getLabel()->getChildByTag(TKShowScrollingText::kBackingTag);
  if (backing == nullptr) return CCRect(0, 0, 0, 0);
  const CCPoint low = backing->convertToWorldSpace(CCPoint(0, 0));
  const CCPoint high = backing->convertToWorldSpace(
      CCPoint(backing->getContentSize().width, backing->getContentSize().height));
  return CCRect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Over bright, busy art the text reads on a dark backing cut to the text
// (one line or wrapped lines), which fades with it.
TEST_F(FloatingText, TheTextSitsOnADarkBackingCutToItThatFadesWithIt) {
  scene->addChild(CCLayerColor::create(ccc4(250, 250, 250, 255)), 5);  // bright art
  TKShowScrollingText* message = show("Press back again to leave the farm");
  ASSERT_NE(message, nullptr);
  CCNode* backing = message->getLabel()->getChildByTag(TKShowScrollingText::kBackingTag);
  ASSERT_NE(backing, nullptr) << "a bare text over the art";
  drawScene();
  screenshot("floating_message_backing_1024x768.png", 1024, 768);
  const CCRect box = backingOnScreen(message);
  // One line: narrower than the label's box (924 wide), wider than the
  // text's half, about one line high, around the screen's middle sideways.
  EXPECT_LT(box.size.width, 800);
  EXPECT_GT(box.size.width, 300);
  EXPECT_LT(box.size.height, 90);
  EXPECT_NEAR(box.getMidX(), 512, 1);
  const int x = static_cast<int>(box.origin.x);
  const int y = static_cast<int>(box.origin.y);
  const int w = static_cast<int>(box.size.width);
  const int h = static_cast<int>(box.size.height);
  // Inside: mostly dark, with the white text on it.
  const std::vector<uint8_t> inside = testkit::readPixels(x + 2, y + 2, w - 4, h - 4);
  int dark = 0;
  int white = 0;
  for (size_t i = 0; i < inside.size(); i += 4) {
    if (inside[i] < 140 && inside[i + 1] < 140) ++dark;
    if (inside[i] > 230 && inside[i + 1] > 230 && inside[i + 2] > 230) ++white;
  }
  const int count = static_cast<int>(inside.size() / 4);
  EXPECT_GT(dark, count / 2);
  EXPECT_GT(white, 50);
  // Outside it the art shows as it is.
  EXPECT_TRUE(testkit::pixelMatches(x - 3, y + h / 2, testkit::RGBA{250, 250, 250, 255}, 2));
  EXPECT_TRUE(testkit::pixelMatches(x + w / 2, y + h + 3, testkit::RGBA{250, 250, 250, 255}, 2));

  // It fades with the text: half its strength half-way.
  auto* rgba = dynamic_cast<CCRGBAProtocol*>(backing);
  ASSERT_NE(rgba, nullptr);
  const int start = rgba->getOpacity();
  pump.step(90, 1.0 / 60);  // 1.5 s of 3
  EXPECT_NEAR(rgba->getOpacity(), start / 2, 8);

  // A text too long for one line: the backing spans the box's width and
  // covers the wrapped lines.
  TKShowScrollingText* longer = show(std::string() +
                                     "A much longer notice that cannot fit on one line of the "
                                     "screen and so wraps onto a second line below the first");
  ASSERT_NE(longer, nullptr);
  const CCRect wide = backingOnScreen(longer);
  EXPECT_GT(wide.size.width, 924);
  EXPECT_GT(wide.size.height, 1.6f * box.size.height);
  longer->disposeScrollingText();
}

TEST_F(FloatingText, ASecondMessageDisposesTheFirstAtOnce) {
  TKShowScrollingText* first = show("first");
  first->retain();
  TKShowScrollingText* second = show("");
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(first->getContainerTag(), 0);
  EXPECT_EQ(first->getLabel(), nullptr);
  first->release();
  EXPECT_EQ(TKShowScrollingText::getCurrent(), second);
  EXPECT_STREQ(second->getLabel()->getString(), "No Text");
  EXPECT_EQ(screen->getChildrenCount(), 1u);
  second->disposeScrollingText();
  second->disposeScrollingText();  // idempotent
  EXPECT_EQ(screen->getChildrenCount(), 0u);
}

TEST_F(FloatingText, OverAMapTileItKeepsItsSizeOnScreen) {
  CCNode* stage = CCNode::create();
  stage->setScale(2.0f);
  stage->setPosition(CCPoint(-100, -50));
  CCNode* animationLayer = CCNode::create();
  stage->addChild(animationLayer);
  scene->addChild(stage);
  gamekit::setContainer(1400, animationLayer);
  TKShowScrollingText* message = show("Harvested", CCPoint(10.7f, 20.2f));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->getContainerTag(), 1400);
  EXPECT_EQ(message->getParent(), animationLayer);
  EXPECT_FLOAT_EQ(message->getScale(), 0.5f);
  // The tile is taken whole: (10.7, 20.2) is the cell (10, 20).
  const CCPoint cell = TillKeep::TKMap::gridToOpengl(10, 20);
  EXPECT_FLOAT_EQ(message->getPosition().x, cell.x);
  EXPECT_FLOAT_EQ(message->getPosition().y, cell.y);
  message->disposeScrollingText();
}

TEST_F(FloatingText, WithoutItsContainerNothingShows) {
  gamekit::useGameScene(CCScene::create());  // a scene without the game's layers
  EXPECT_EQ(show("lost"), nullptr);
  EXPECT_EQ(TKShowScrollingText::getCurrent(), nullptr);
}

TEST_F(FloatingText, ThankYouLetterFliesBesideAMessageAndEndsAfterTwoSeconds) {
  TKShowScrollingText* message = show("message");
  TKShowScrollingText::sendLetterAction("Thanks!", CCPoint(0, 0));
  ASSERT_EQ(screen->getChildrenCount(), 2u);
  auto* letter = static_cast<TKShowScrollingText*>(screen->getChildren()->objectAtIndex(1));
  ASSERT_NE(letter->getChildByTag(TKShowScrollingText::kLetterTag), nullptr);
  EXPECT_EQ(TKShowScrollingText::getCurrent(), message);  // not replaced
  pump.step(125, 1.0 / 60);                               // a little over 2 s
  EXPECT_EQ(screen->getChildrenCount(), 1u);
  // The letter's end cleared the reference: a new message leaves the old one.
  EXPECT_EQ(TKShowScrollingText::getCurrent(), nullptr);
  TKShowScrollingText* next = show("next");
  EXPECT_EQ(screen->getChildrenCount(), 1u);  // same tag 1401: replaced in the container
  EXPECT_EQ(TKShowScrollingText::getCurrent(), next);
  pump.step(190, 1.0 / 60);
  EXPECT_EQ(screen->getChildrenCount(), 0u);
}

}  // namespace
