// The background scenery: its size, groups and drawing order, missing and
// mirrored pieces, a golden picture of the measured rows, and screenshots of
// the stage over the scenery at the zoom limits and after a pan and a zoom
// by the mouse.
//
// The golden picture of the measured rows is test_game_scenerygolden's.

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "StageTestEnv.h"
#include "View/Layer/IsoStage/TKLayerBG.h"
#include "gamekit/MeasuredScenery.h"
#include "testkit/Pixels.h"

using engine2d::CCNode;
using engine2d::CCPoint;
using TillKeep::TKLayerBG;

namespace {

class Scenery : public stagetest::StageTest {
 protected:
  // Writes the window to FARM_TEST_OUTPUT_DIR/<name>.png; returns the path.
  std::string screenshot(const std::string& name) {
    std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
    const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(testkit::writePng(path, width, height, testkit::readPixels(0, 0, width, height)));
    std::printf("screenshot: %s\n", path.c_str());
    return path;
  }
  // Zooms to `scale` about the window centre.
  void zoomTo(float scale) {
    viewport->setWSZoomCenter(CCPoint(width / 2.0f, height / 2.0f));
    viewport->setNSZoomCenter(stage->convertToNodeSpace(CCPoint(width / 2.0f, height / 2.0f)));
    viewport->applyZoom(scale);
    frames(1);
  }
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.which = 0;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
      e.button.which = 0;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
    }
    view->handleEvent(e);
  }
};

TEST_F(Scenery, SizeGroupsAndDrawingOrder) {
  TKLayerBG* bg = stage->getBgLayer();
  EXPECT_FLOAT_EQ(7971, bg->getContentSize().width);
  EXPECT_FLOAT_EQ(4412, bg->getContentSize().height);
  // The scenery file holds 106, 37, 1030 and 7 pieces, all drawn.
  const unsigned int sizes[] = {106, 37, 1030, 7};
  for (int g = 1; g <= 4; ++g) {
    ASSERT_NE(nullptr, bg->getBatch(g));
    EXPECT_EQ(sizes[g - 1], bg->getBatch(g)->getChildrenCount()) << g;
  }
  // Ground, then groups 1, 4, 2, 3; then the animal zone's pool water, which
  // lies under every map object.
  engine2d::CCArray* children = bg->getChildren();
  ASSERT_EQ(6u, children->count());
  auto* water = static_cast<engine2d::CCNode*>(children->objectAtIndex(5));
  EXPECT_NE(nullptr, water->getChildByTag(200033));
  EXPECT_NE(nullptr, dynamic_cast<engine2d::CCSprite*>(children->objectAtIndex(0)));
  EXPECT_EQ(bg->getBatch(1), children->objectAtIndex(1));
  EXPECT_EQ(bg->getBatch(4), children->objectAtIndex(2));
  EXPECT_EQ(bg->getBatch(2), children->objectAtIndex(3));
  EXPECT_EQ(bg->getBatch(3), children->objectAtIndex(4));
  // Flat groups turn onto the grid; the others stand as drawn.
  EXPECT_NEAR(63.435f, bg->getBatch(1)->getRotationX(), 1e-3);
  EXPECT_NEAR(26.565f, bg->getBatch(2)->getRotationY(), 1e-3);
  EXPECT_FLOAT_EQ(0, bg->getBatch(3)->getRotationX());
  EXPECT_EQ(CCPoint(3296, 4412 - 3156).y, bg->getBatch(3)->getPositionY());
}

TEST_F(Scenery, AMissingFrameEndsOnlyItsGroup) {
  TKLayerBG::Scenery s = gamekit::measuredScenery();
  s.groups[0].insert(s.groups[0].begin() + 1, TKLayerBG::Record{"nosuchpiece.png", 0, 0, 1, 1});
  TKLayerBG* bg = TKLayerBG::createWithScenery(s);
  ASSERT_NE(nullptr, bg);
  EXPECT_EQ(1u, bg->getBatch(1)->getChildrenCount());
  EXPECT_EQ(1u, bg->getBatch(2)->getChildrenCount());
  EXPECT_EQ(4u, bg->getBatch(3)->getChildrenCount());
  EXPECT_EQ(7u, bg->getBatch(4)->getChildrenCount());
}

TEST_F(Scenery, PiecesAreDrawnALittleLargerAndMirroredOnesStayMirrored) {
  TKLayerBG* bg = TKLayerBG::createWithScenery(gamekit::measuredScenery());
  auto piece = [&](int g, unsigned int i) {
    return static_cast<CCNode*>(bg->getBatch(g)->getChildren()->objectAtIndex(i));
  };
  EXPECT_FLOAT_EQ(1.01f, piece(1, 0)->getScaleX());
  EXPECT_FLOAT_EQ(-1.01f, piece(3, 1)->getScaleX());  // river2.png, mirrored
  EXPECT_FLOAT_EQ(1.01f, piece(3, 1)->getScaleY());
  EXPECT_FLOAT_EQ(0.91f, piece(3, 3)->getScaleX());
  EXPECT_FLOAT_EQ(0.65f, piece(3, 3)->getScaleY());
  // Placed at (x, -y) by their top-left corner.
  EXPECT_EQ(CCPoint(-630.1f, -1195.1f).x, piece(3, 2)->getPositionX());
  EXPECT_FLOAT_EQ(-1195.1f, piece(3, 2)->getPositionY());
  EXPECT_EQ(CCPoint(0, 1).y, piece(3, 2)->getAnchorPoint().y);
  EXPECT_FLOAT_EQ(0.01f, TKLayerBG::pieceScale(0));
  EXPECT_FLOAT_EQ(-0.71f, TKLayerBG::pieceScale(-0.7f));
}

TEST_F(Scenery, ReaderSkipsWhatIsNoRecord) {
  const std::string text =
      "# comment\n"
      "3 river.png -1514.7 1090.95 1 1\n"
      "5 x.png 1 2 1 1\n"           // no such group
      "3 big.png 1e40 0 1 1\n"      // out of range
      "3 short.png 1 2 3\n"         // a number missing
      "3 long.png 1 2 3 4 5\n"      // one too many
      "4 hole.png 1 2 1 1 # note\n"
      "1 last.png 1 2 -1 0.5";      // no line end
  TKLayerBG::Scenery s;
  TKLayerBG::parseScenery(text.data(), text.size(), s);
  ASSERT_EQ(1u, s.groups[2].size());
  EXPECT_EQ("river.png", s.groups[2][0].image);
  EXPECT_FLOAT_EQ(1090.95f, s.groups[2][0].y);
  ASSERT_EQ(1u, s.groups[3].size());
  ASSERT_EQ(1u, s.groups[0].size());
  EXPECT_FLOAT_EQ(-1, s.groups[0][0].scaleX);
  EXPECT_TRUE(s.groups[1].empty());
}

TEST_F(Scenery, ScreenshotsAtTheZoomLimits) {
  const struct {
    const char* name;
    float scale;
  } zooms[] = {{"stage_zoom_min", viewport->getZoomLimitationMin()},
               {"stage_zoom_default", viewport->getCurZoomScale()},
               {"stage_zoom_max", viewport->getZoomLimitationMax()}};
  for (const auto& z : zooms) {
    zoomTo(z.scale);
    EXPECT_FLOAT_EQ(z.scale, stage->getScale()) << z.name;
    // The world still covers the window.
    const CCPoint p = stage->getPosition();
    EXPECT_LE(p.x, 0.01f);
    EXPECT_GE(p.x + 7971 * z.scale, width - 0.01f);
    const testkit::RGBA centre = testkit::readPixel(width / 2, height / 2);
    EXPECT_EQ(255, centre.a);
    screenshot(z.name);
  }
}

TEST_F(Scenery, TheMousePansAndTheWheelZoomsAboutThePointer) {
  const CCPoint before = stage->getPosition();
  // Left drag from (600, 400) to (400, 300) (window pixels, y down).
  mouse(SDL_MOUSEBUTTONDOWN, 600, 400);
  frames(1);
  for (int i = 1; i <= 4; ++i) {
    mouse(SDL_MOUSEMOTION, 600 - 50 * i, 400 - 25 * i);
    frames(1);
  }
  frames(10, 0.02);  // rests before the release: no glide
  mouse(SDL_MOUSEBUTTONUP, 400, 300);
  frames(5);
  const CCPoint panned = stage->getPosition();
  // The first step only starts the pan; the rest follows the pointer.
  EXPECT_NEAR(before.x - 150, panned.x, 0.5);
  EXPECT_NEAR(before.y + 75, panned.y, 0.5);
  // Two notches towards the user zoom out about the pointer at (300, 200).
  const CCPoint pointer = director->convertToGL(CCPoint(300, 200));
  const CCPoint under = stage->convertToNodeSpace(pointer);
  const float scale = stage->getScale();
  SDL_Event wheel;
  SDL_zero(wheel);
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  wheel.wheel.preciseY = -2;
  wheel.wheel.mouseX = 300;
  wheel.wheel.mouseY = 200;
  EXPECT_TRUE(view->handleEvent(wheel));
  frames(1);
  EXPECT_NEAR(scale / 1.21f, stage->getScale(), 1e-3);
  const CCPoint still = stage->convertToWorldSpace(under);
  EXPECT_NEAR(pointer.x, still.x, 0.5);
  EXPECT_NEAR(pointer.y, still.y, 0.5);
  // A click is a tap: it reaches the stage and moves nothing (well after
  // the pan's release, which would otherwise make it a double tap).
  frames(20, 0.02);
  const CCPoint at = stage->getPosition();
  mouse(SDL_MOUSEBUTTONDOWN, 512, 384);
  mouse(SDL_MOUSEBUTTONUP, 512, 384);
  frames(3);
  EXPECT_EQ(at.x, stage->getPositionX());
  EXPECT_FLOAT_EQ(512, stage->getLastTouchPos().x);
  screenshot("stage_mouse_pan_zoom");
}

}  // namespace
