// Drawing a skeleton: attachments where their bones are, node colour and
// opacity, the node's shader program; the attachments' bounding box.
#include <gtest/gtest.h>

#include <cmath>

#include "SpineFixture.h"
#include "shaders/ccQuadBatch.h"
#include "sprite_nodes/CCSprite.h"
#include "testkit/FramePump.h"
#include "testkit/Pixels.h"

namespace {

using spine::CCSkeletonAnimation;

// Probe's page (tools/skelgen): pink on the root, brown on b1, light grey on
// b2, each 24 x 24 around its bone.
const testkit::RGBA kPink = {250, 120, 170, 255};
const testkit::RGBA kBrown = {120, 80, 40, 255};
const testkit::RGBA kGrey = {200, 200, 200, 255};
const testkit::RGBA kBlack = {0, 0, 0, 255};

class SkeletonDraw : public spinetest::SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    if (HasFatalFailure()) return;
    director = engine2d::CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setProjection(engine2d::kCCDirectorProjection2D);
    data = load("Probe");
    ASSERT_NE(data, nullptr);
    skeleton = new CCSkeletonAnimation(data);
    skeleton->setPosition(engine2d::CCPoint(100, 100));
  }
  void TearDown() override {
    if (skeleton != nullptr) skeleton->release();
    SpineFixture::TearDown();
    engine2d::CCDirector::sharedDirector()->end();
    pump.step();
  }
  void draw() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    skeleton->visit();
    kmGLPopMatrix();
  }

  testkit::FramePump pump;
  engine2d::CCDirector* director = nullptr;
  spSkeletonData* data = nullptr;
  CCSkeletonAnimation* skeleton = nullptr;
};

TEST_F(SkeletonDraw, AttachmentsAppearAtTheirBones) {
  draw();
  testkit::expectPixel(100, 100, kPink, 2);
  testkit::expectPixel(130, 115, kBrown, 2);
  testkit::expectPixel(160, 130, kGrey, 2);
  testkit::expectPixel(100, 150, kBlack);
  // Swing turns b1 by 30 degrees at its middle: b2 moves up and left.
  skeleton->setAnimation(0, "Swing", false);
  skeleton->update(1.0f);
  draw();
  const float rad = 30 * static_cast<float>(M_PI) / 180;
  const int bx = 100 + 30 + static_cast<int>(30 * std::cos(rad) - 15 * std::sin(rad));
  const int by = 100 + 10 + 15 + static_cast<int>(30 * std::sin(rad) + 15 * std::cos(rad));
  testkit::expectPixel(bx, by, kGrey, 2);
}

TEST_F(SkeletonDraw, NodeColourAndOpacityTintTheAttachments) {
  skeleton->setColor(engine2d::ccc3(0, 255, 0));
  draw();
  testkit::expectPixel(100, 100, {0, 120, 0, 255}, 2);
  skeleton->setOpacity(128);
  draw();
  testkit::expectPixel(100, 100, {0, 60, 0, 255}, 3);
}

TEST_F(SkeletonDraw, TheNodeShaderProgramIsUsed) {
  skeleton->setColor(engine2d::ccc3(0, 0, 0));
  draw();
  testkit::expectPixel(100, 100, kBlack, 2);
  // A program without vertex colour shows the texture untinted.
  skeleton->setShaderProgram(
      engine2d::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
  draw();
  testkit::expectPixel(100, 100, kPink, 2);
}

TEST_F(SkeletonDraw, SkeletonsOfOnePageShareADrawCallInTheirOrder) {
  // A second skeleton of the same page, and a plain white sprite between
  // them in the second case (another texture: the run breaks there).
  auto* second = new CCSkeletonAnimation(data);
  second->setPosition(engine2d::CCPoint(300, 100));
  engine2d::CCSprite* between = engine2d::CCSprite::create();
  between->retain();
  between->setTextureRect(engine2d::CCRect(0, 0, 20, 20));
  between->setPosition(engine2d::CCPoint(200, 100));
  for (bool withSprite : {false, true}) {
    SCOPED_TRACE(withSprite ? "sprite between" : "one after the other");
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    const unsigned int before = engine2d::g_uNumberOfDraws;
    skeleton->visit();
    if (withSprite) between->visit();
    second->visit();
    engine2d::ccQuadBatchFlush();
    EXPECT_EQ(withSprite ? 3u : 1u, engine2d::g_uNumberOfDraws - before);
    kmGLPopMatrix();
    testkit::expectPixel(100, 100, kPink, 2);
    testkit::expectPixel(300, 100, kPink, 2);
    testkit::expectPixel(330, 115, kBrown, 2);
    if (withSprite) testkit::expectPixel(200, 100, {255, 255, 255, 255}, 2);
  }
  between->release();
  second->release();
}

TEST_F(SkeletonDraw, BoundingBoxCoversTheAttachments) {
  skeleton->update(0);
  const engine2d::CCRect box = skeleton->boundingBox();
  EXPECT_NEAR(box.origin.x, -12, 1e-3);
  EXPECT_NEAR(box.origin.y, -12, 1e-3);
  EXPECT_NEAR(box.size.width, 84, 1e-3);   // to b2's square at 60 + 12
  EXPECT_NEAR(box.size.height, 54, 1e-3);  // to 30 + 12
}

}  // namespace
