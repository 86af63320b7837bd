// A view ended and made again: what the engine kept of the first view's GL
// context (shader programs, textures, the buffers of texture atlases) is
// neither used nor deleted in the new one, so the new context sees no error
// and keeps its own objects.

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <vector>

#include "CCDirector.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "testkit/GLTestEnv.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

using namespace engine2d;

namespace {

CCTexture2D* solidTexture() {
  std::vector<unsigned char> pixels(4 * 4 * 4, 200);
  CCTexture2D* texture = new CCTexture2D();
  EXPECT_TRUE(
      texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 4, 4, CCSize(4, 4)));
  return texture;
}

// An atlas whose buffer names the test can see.
class AtlasProbe : public CCTextureAtlas {
 public:
  static AtlasProbe* make(CCTexture2D* texture) {
    auto* atlas = new AtlasProbe();
    EXPECT_TRUE(atlas->initWithTexture(texture, 4));
    return atlas;
  }
  GLuint vertexBuffer() const { return m_pBuffersVBO[0]; }
  GLuint indexBuffer() const { return m_pBuffersVBO[1]; }
};

class ViewRemake : public ::testing::Test {
 protected:
  void TearDown() override {
    CCDirector::sharedDirector()->end();
    testkit::ensureGLView(480, 320);
  }
};

TEST_F(ViewRemake, TheNewContextSeesNoErrorFromTheOldOnesPrograms) {
  // The director is not given the view: the view is ended under it, as a
  // test of the view does.
  CCEGLView* view = testkit::ensureGLView(1024, 768);
  // The stats labels and the shader cache now hold programs of this context.
  view->setDesignResolutionSize(960, 640, kResolutionShowAll);
  ASSERT_NE(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor),
            nullptr);
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const unsigned int generation = ccGLContextGeneration();

  view->end();
  EXPECT_EQ(ccGLContextGeneration(), generation + 1);
  view = testkit::ensureGLView(1024, 768);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The stats labels are made again (the old ones released) with programs
  // compiled in this context.
  view->setDesignResolutionSize(960, 640, kResolutionShowAll);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  CCGLProgram* program =
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(glIsProgram(program->getProgram()), GL_TRUE);
}

TEST_F(ViewRemake, AnOldTextureReleasedLaterLeavesTheNewContextsTextures) {
  testkit::ensureGLView(480, 320);
  CCTexture2D* old = solidTexture();
  testkit::ensureGLView(480, 320)->end();
  testkit::ensureGLView(480, 320);
  CCTexture2D* fresh = solidTexture();
  // A new context hands out the same names again.
  ASSERT_EQ(glIsTexture(fresh->getName()), GL_TRUE);
  old->release();  // its name, if the same, is the new texture's now
  EXPECT_EQ(glIsTexture(fresh->getName()), GL_TRUE);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  fresh->release();
}

TEST_F(ViewRemake, AnOldAtlasLeavesTheNewContextsBuffersAndOneKeptMakesItsOwnAgain) {
  testkit::ensureGLView(480, 320);
  CCTexture2D* oldTexture = solidTexture();
  AtlasProbe* released = AtlasProbe::make(oldTexture);
  AtlasProbe* kept = AtlasProbe::make(oldTexture);  // a dialog kept across views
  testkit::ensureGLView(480, 320)->end();
  testkit::ensureGLView(480, 320);
  CCTexture2D* texture = solidTexture();
  AtlasProbe* fresh = AtlasProbe::make(texture);
  ASSERT_EQ(glIsBuffer(fresh->vertexBuffer()), GL_TRUE);
  // The old atlases' names, if the same, are the new atlas's now.
  released->release();
  EXPECT_EQ(glIsBuffer(fresh->vertexBuffer()), GL_TRUE);
  EXPECT_EQ(glIsBuffer(fresh->indexBuffer()), GL_TRUE);
  // The kept atlas grows: it makes buffers of its own in this context
  // instead of writing into the new atlas's.
  ASSERT_TRUE(kept->resizeCapacity(8));
  EXPECT_EQ(glIsBuffer(kept->vertexBuffer()), GL_TRUE);
  EXPECT_NE(kept->vertexBuffer(), fresh->vertexBuffer());
  EXPECT_NE(kept->indexBuffer(), fresh->indexBuffer());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  kept->release();
  EXPECT_EQ(glIsBuffer(fresh->vertexBuffer()), GL_TRUE);
  fresh->release();
  texture->release();
  oldTexture->release();
}

TEST_F(ViewRemake, AnAtlasKeptIntoANewContextDrawsWithBuffersOfItsOwnThereAndFreesNoneOfItsNeighbours) {
  // A dialog's atlas outlives the view its game scene was drawn in; the
  // next view's context hands out the same buffer names to its own atlases.
  testkit::ensureGLView(480, 320);
  CCTexture2D* oldTexture = solidTexture();
  AtlasProbe* kept = AtlasProbe::make(oldTexture);
  ccV3F_C4B_T2F_Quad quad = {};
  kept->updateQuad(&quad, 0);
  testkit::ensureGLView(480, 320)->end();
  testkit::ensureGLView(480, 320);
  CCTexture2D* texture = solidTexture();
  AtlasProbe* fresh = AtlasProbe::make(texture);
  fresh->updateQuad(&quad, 0);
  ASSERT_EQ(glIsBuffer(fresh->indexBuffer()), GL_TRUE);

  CCGLProgram* program =
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
  ASSERT_NE(program, nullptr);
  program->use();
  kept->setTexture(texture);
  kept->drawQuads();  // with buffers of this context, not the fresh atlas's
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(glIsBuffer(kept->indexBuffer()), GL_TRUE);
  EXPECT_NE(kept->indexBuffer(), fresh->indexBuffer());
  EXPECT_NE(kept->vertexBuffer(), fresh->vertexBuffer());
  kept->release();
  EXPECT_EQ(glIsBuffer(fresh->indexBuffer()), GL_TRUE);
  EXPECT_EQ(glIsBuffer(fresh->vertexBuffer()), GL_TRUE);
  fresh->release();
  oldTexture->release();
  texture->release();
}

}  // namespace
