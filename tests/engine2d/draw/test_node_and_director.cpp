// How nodes and the director use the rendering pieces: a node's camera and
// shader program, drawing through the director's frame, the director's GL
// defaults through the state cache, and the purge of the rendering caches
// when the director ends.

#include <GLES2/gl2.h>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "CCCamera.h"
#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "draw_nodes/CCDrawingPrimitives.h"
#include "kazmath/GL/matrix.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "testkit/FramePump.h"
#include "testkit/GLCallCounter.h"
#include "testkit/GLFixtures.h"
#include "testkit/GLTestEnv.h"
#include "testkit/Pixels.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace engine2d;

namespace {

// Reads the kazmath model-view top and wraps it as a glm matrix; both are column-major, so no
// transpose is needed.
glm::mat4 modelViewTop() {
  kmMat4 m;
  kmGLGetMatrix(KM_GL_MODELVIEW, &m);
  return glm::make_mat4(m.mat);
}

// Indexes [column][row] as glm does. The 1e-4 tolerance absorbs rounding from the look-at's square
// roots.
void expectMatNear(const glm::mat4& expected, const glm::mat4& actual, float tol = 1e-4f) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      EXPECT_NEAR(expected[c][r], actual[c][r], tol) << "element [" << c << "][" << r << "]";
    }
  }
}

// Draws a horizontal line across its content with the drawing primitives.
class LineNode : public CCNode {
 public:
  // Uses init then autorelease, so callers get a node they do not release themselves.
  static LineNode* create() {
    LineNode* node = new LineNode();
    node->init();
    node->autorelease();
    return node;
  }
  // The .5 offsets put both ends on pixel centres, and width - 0.5 keeps the line inside the
  // content. The colour goes back to opaque white because the draw colour is shared by every later
  // primitive.
  void draw() override {
    ccDrawColor4B(0, 255, 0, 255);
    ccDrawLine(CCPoint(0.5f, 0.5f), CCPoint(getContentSize().width - 0.5f, 0.5f));
    ccDrawColor4F(1, 1, 1, 1);
  }
};

}  // namespace

TEST(NodeRendering, CameraIsMadeOnceAndAppliedAboutTheAnchor) {
  CCNode* node = CCNode::create();
  node->setContentSize(CCSize(100, 40));
  node->setAnchorPoint(CCPoint(0.5f, 0.5f));
  // With content 100 x 40 and anchor (0.5, 0.5), the anchor lies at (50, 20) in the node.
  node->setPosition(CCPoint(200, 100));

  // Without a camera: only the placement.
  kmGLFreeAll();
  node->transform();
  // Without a camera the transform is a single translation to position minus anchor offset: (200 -
  // 50, 100 - 20) = (150, 80).
  const glm::mat4 placement = glm::translate(glm::mat4(1.0f), glm::vec3(200 - 50, 100 - 20, 0));
  expectMatNear(placement, modelViewTop());

  // Each call returns the same camera, so moving its eye affects the node's next transform.
  CCCamera* camera = node->getCamera();
  ASSERT_NE(nullptr, camera);
  EXPECT_EQ(camera, node->getCamera());
  camera->setEyeXYZ(0, 30, 40);

  kmGLFreeAll();
  node->transform();
  const glm::mat4 lookAt = glm::lookAt(glm::vec3(0, 30, 40), glm::vec3(0), glm::vec3(0, 1, 0));
  // The look-at is applied about the anchor: move by +(50, 20), apply the look-at, move back by
  // -(50, 20), all to the right of the placement.
  const glm::mat4 expected = placement * glm::translate(glm::mat4(1.0f), glm::vec3(50, 20, 0)) *
                             lookAt * glm::translate(glm::mat4(1.0f), glm::vec3(-50, -20, 0));
  expectMatNear(expected, modelViewTop());

  // With the anchor at the origin no translation surrounds the look-at.
  node->setAnchorPoint(CCPoint(0, 0));
  kmGLFreeAll();
  node->transform();
  // With a zero anchor offset, the placement becomes T(200, 100) and the surrounding translations
  // vanish.
  expectMatNear(glm::translate(glm::mat4(1.0f), glm::vec3(200, 100, 0)) * lookAt, modelViewTop());
  kmGLFreeAll();
}

TEST(NodeRendering, ShaderProgramAndServerStateSlots) {
  // Made with new rather than create, so this test holds the node's only reference and its release
  // below destroys the node.
  CCNode* node = new CCNode();
  EXPECT_EQ(nullptr, node->getShaderProgram());
  EXPECT_EQ(CC_GL_ALL, node->getGLServerState());
  node->setGLServerState(CC_GL_ALL);

  CCGLProgram* a = new CCGLProgram();
  CCGLProgram* b = new CCGLProgram();
  node->setShaderProgram(a);
  // Setting the same program twice retains it once: a count of 2 means this test's reference plus
  // the node's.
  node->setShaderProgram(a);
  EXPECT_EQ(2u, a->retainCount());
  // Switching programs releases the old one and retains the new one.
  node->setShaderProgram(b);
  EXPECT_EQ(1u, a->retainCount());
  EXPECT_EQ(2u, b->retainCount());
  EXPECT_EQ(b, node->getShaderProgram());
  // Destroying the node drops its hold on b, leaving only the test's reference.
  node->release();
  EXPECT_EQ(1u, b->retainCount()) << "the node lets its program go";
  a->release();
  b->release();
}

class DirectorRenderingTest : public testkit::DirectorGLFixture {};

TEST_F(DirectorRenderingTest, DefaultsGoThroughTheStateCache) {
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  GLint src = 0, dst = 0;
  glGetIntegerv(GL_BLEND_SRC_RGB, &src);
  glGetIntegerv(GL_BLEND_DST_RGB, &dst);
  EXPECT_EQ(GL_ONE, src);
  EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, dst);
  // The cache knows the premultiplied blend is set.
  testkit::GLCallCounter gl;
  // The cache already records the premultiplied blend, so passing the same factors sends nothing
  // to GL.
  ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(0, gl.count("glBlendFunc"));
  // The texture settings come from the configuration's defaults.
  EXPECT_EQ(kCCTexture2DPixelFormat_RGBA8888, CCTexture2D::defaultAlphaPixelFormat());
}

TEST_F(DirectorRenderingTest, NodesDrawWithPrimitivesInTheDirectorsFrame) {
  // The pixel checks below assume one unit per pixel with the origin at the bottom left.
  director->setProjection(kCCDirectorProjection2D);
  CCScene* scene = CCScene::create();
  LineNode* line = LineNode::create();
  line->setContentSize(CCSize(200, 10));
  line->setPosition(CCPoint(100, 50));
  scene->addChild(line);
  director->runWithScene(scene);
  const unsigned int before = g_uNumberOfDraws;
  // One frame. The draw counter must rise by at least one, since other nodes may draw too.
  pump.step();
  EXPECT_GE(g_uNumberOfDraws, before + 1);
  // The line runs from x 100.5 to 299.5 on row 50; the checked span 110..289 stays clear of its
  // ends.
  testkit::expectRegion(110, 50, 180, 1, {0, 255, 0, 255});
  testkit::expectRegion(110, 52, 180, 1, {0, 0, 0, 255});
}

TEST_F(DirectorRenderingTest, EndPurgesTheRenderingCaches) {
  // A non-default format, so the check after end() shows the reset.
  CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
  // The GL id is recorded so the program fetched after the purge can be shown to be a new one.
  const unsigned int programId =
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture)->m_uID;
  CCImage* image = new CCImage();
  unsigned char white[16];
  memset(white, 255, sizeof(white));
  // A 2 x 2 image at 8 bits per channel in RGBA is 16 bytes.
  ASSERT_TRUE(image->initWithImageData(white, 16, CCImage::kFmtRawData, 2, 2, 8));
  CCTextureCache::sharedTextureCache()->addUIImage(image, "white");
  image->release();
  ASSERT_NE(nullptr, CCTextureCache::sharedTextureCache()->textureForKey("white"));
  // Makes the primitives fetch their shader before the purge.
  ccDrawLine(CCPoint(0, 0), CCPoint(1, 1));

  director->end();
  // The checks below run against the state after this frame.
  pump.step();

  // A new view and director: the caches start empty, the state cache knows
  // nothing (so the new defaults reach GL), the texture defaults are back.
  view = testkit::ensureGLView(480, 320);
  ASSERT_TRUE(view->isOpenGLReady());
  director = CCDirector::sharedDirector();
  {
    testkit::GLCallCounter gl;
    director->setOpenGLView(view);
    // With the state cache emptied, exactly one glEnable(GL_BLEND) and one premultiplied
    // glBlendFunc reach GL.
    EXPECT_EQ(1, gl.count("glEnable", {double(GL_BLEND)}));
    EXPECT_EQ(1, gl.count("glBlendFunc", {double(GL_ONE), double(GL_ONE_MINUS_SRC_ALPHA)}));
  }
  EXPECT_EQ(kCCTexture2DPixelFormat_RGBA8888, CCTexture2D::defaultAlphaPixelFormat());
  EXPECT_EQ(nullptr, CCTextureCache::sharedTextureCache()->textureForKey("white"));
  CCGLProgram* rebuilt =
      CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
  ASSERT_NE(nullptr, rebuilt);
  // A different GL id shows the program was rebuilt, not kept.
  EXPECT_NE(programId, rebuilt->m_uID);
  // The primitives fetch the new program.
  ccDrawLine(CCPoint(0, 0), CCPoint(1, 1));
  // A stale program id held by the primitives would surface here as a GL error.
  EXPECT_EQ(GL_NO_ERROR, glGetError());
}
