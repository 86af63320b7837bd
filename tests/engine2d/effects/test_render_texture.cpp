// The render texture: what it draws into its texture, what it shows, and
// the GL state it leaves behind.

#include <vector>

#include "EffectsTestSupport.h"
#include "testkit/LogSink.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using namespace effectstest;
using testkit::RGBA;

namespace {

class RenderTextureTest : public WindowFixture {
 protected:
  void SetUp() override { openWindow(480, 320); }

  // A 64 x 64 sprite: red upper half, blue lower half.
  CCSprite* halfAndHalf() {
    std::vector<unsigned char> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        unsigned char* p = &px[(y * 64 + x) * 4];
        const bool upper = y < 32;  // texture rows run top to bottom
        p[0] = upper ? 255 : 0;
        p[1] = 0;
        p[2] = upper ? 0 : 255;
        p[3] = 255;
      }
    }
    CCTexture2D* tex = new CCTexture2D();
    EXPECT_TRUE(
        tex->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, 64, 64, CCSize(64, 64)));
    CCSprite* sprite = CCSprite::createWithTexture(tex);
    tex->release();
    sprite->setPosition(CCPoint(32, 32));
    return sprite;
  }
};

TEST_F(RenderTextureTest, DrawnSpriteShowsUprightThroughTheRenderTexture) {
  CCRenderTexture* rt = CCRenderTexture::create(64, 64);
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->getTexture()->getContentSizeInPixels().width, 64);
  CCSprite* sprite = halfAndHalf();
  rt->beginWithClear(0, 0, 0, 1);
  sprite->visit();
  rt->end();

  rt->setPosition(CCPoint(100, 100));  // the sprite child is centred here
  scene->addChild(rt);
  pump.step();
  testkit::expectPixel(100, 116, RGBA{255, 0, 0, 255});
  testkit::expectPixel(100, 84, RGBA{0, 0, 255, 255});
  testkit::expectPixel(100, 140, RGBA{0, 0, 0, 255});
}

TEST_F(RenderTextureTest, EndRestoresEveryPieceOfStateBeginChanged) {
  CCRenderTexture* rt = CCRenderTexture::create(64, 32);
  ASSERT_NE(rt, nullptr);
  glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
  const GLint fbo = boundFramebuffer();
  const std::vector<GLint> vp = viewport();
  const std::vector<GLfloat> clear = clearColour();
  const std::vector<float> projection = matrix(KM_GL_PROJECTION);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLTranslatef(3, 4, 0);  // a model-view that the director would not set
  const std::vector<float> modelview = matrix(KM_GL_MODELVIEW);

  rt->beginWithClear(0, 0, 0, 1);
  EXPECT_NE(boundFramebuffer(), fbo);
  EXPECT_EQ(viewport(), (std::vector<GLint>{0, 0, 64, 32}));
  EXPECT_EQ(clearColour(), clear) << "beginWithClear puts the clear colour back";
  halfAndHalf()->visit();
  rt->end();

  EXPECT_EQ(boundFramebuffer(), fbo);
  EXPECT_EQ(viewport(), vp);
  EXPECT_EQ(clearColour(), clear);
  EXPECT_EQ(matrix(KM_GL_PROJECTION), projection);
  EXPECT_EQ(matrix(KM_GL_MODELVIEW), modelview);
}

TEST_F(RenderTextureTest, ClearFillsTheTextureAndOnlyTheSpriteChildIsDrawn) {
  CCRenderTexture* rt = CCRenderTexture::create(40, 40);
  ASSERT_NE(rt, nullptr);
  rt->beginWithClear(0, 1, 0, 1);
  rt->end();
  CCLayerColor* other = CCLayerColor::create(ccc4(255, 255, 255, 255), 400, 300);
  rt->addChild(other);
  rt->setPosition(CCPoint(240, 160));
  scene->addChild(rt);
  pump.step();
  testkit::expectRegion(221, 141, 38, 38, RGBA{0, 255, 0, 255});
  testkit::expectPixel(300, 160, RGBA{0, 0, 0, 255});  // the other child is not drawn
}

TEST_F(RenderTextureTest, SizesThatCannotBeDrawnIntoGiveNoRenderTexture) {
  testkit::LogSink log;
  EXPECT_EQ(CCRenderTexture::create(0, 64), nullptr);
  EXPECT_EQ(CCRenderTexture::create(64, -1), nullptr);
  // Larger than any texture the GL can make: the frame buffer is incomplete.
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  EXPECT_EQ(CCRenderTexture::create(maxSize * 2, 4), nullptr);
  EXPECT_TRUE(log.contains("render texture"));
}

}  // namespace
