// The texture atlas: quad bookkeeping, capacity changes, the 16-bit index
// limit, and drawing through a real GL context (lazy upload, index pattern).

#include <EGL/egl.h>

#include <cstring>
#include <string>

#include "CCConfiguration.h"
#include "SpriteTestSupport.h"
#include "shaders/ccGLFunctionTable.h"
#include "testkit/LogSink.h"
#include "textures/CCTextureAtlas.h"

using namespace engine2d;
using sprite_test::RGB;
using sprite_test::rgbNear;

namespace {

// A quad covering (x, y) .. (x + w, y + h) in one colour, sampling the whole
// texture.
ccV3F_C4B_T2F_Quad makeQuad(float x, float y, float w, float h, ccColor4B c) {
  ccV3F_C4B_T2F_Quad q;
  memset(&q, 0, sizeof(q));
  q.bl.vertices = {x, y, 0};
  q.br.vertices = {x + w, y, 0};
  q.tl.vertices = {x, y + h, 0};
  q.tr.vertices = {x + w, y + h, 0};
  q.bl.texCoords = {0, 1};
  q.br.texCoords = {1, 1};
  q.tl.texCoords = {0, 0};
  q.tr.texCoords = {1, 0};
  q.bl.colors = q.br.colors = q.tl.colors = q.tr.colors = c;
  return q;
}

// A quad whose x marks its identity.
ccV3F_C4B_T2F_Quad tagged(float tag) { return makeQuad(tag, 0, 1, 1, {1, 2, 3, 4}); }

float tagOf(const ccV3F_C4B_T2F_Quad& q) { return q.bl.vertices.x; }

class TextureAtlasTest : public sprite_test::SpriteGLTest {
 protected:
  void SetUp() override {
    SpriteGLTest::SetUp();
    white = CCTextureCache::sharedTextureCache()->addImage("empty.png");
    ASSERT_NE(nullptr, white);
  }

  // Draws the atlas with the textured program over black.
  void draw(CCTextureAtlas* atlas, unsigned int n = ~0u, unsigned int start = 0) {
    drawAlone([&] {
      CCGLProgram* p =
          CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
      p->use();
      p->setUniformsForBuiltins();
      ccGLBlendFunc(GL_ONE, GL_ZERO);
      if (n == ~0u) {
        atlas->drawQuads();
      } else {
        atlas->drawNumberOfQuads(n, start);
      }
    });
  }

  CCTexture2D* white = nullptr;  // magenta "empty.png", multiplied by vertex colours
};

TEST_F(TextureAtlasTest, CapacityZeroInitialisesAndDrawsNothing) {
  CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(white, 0);
  ASSERT_NE(nullptr, atlas);
  EXPECT_EQ(0u, atlas->getCapacity());
  EXPECT_EQ(0u, atlas->getTotalQuads());
  EXPECT_EQ(white, atlas->getTexture());
  const unsigned int draws = g_uNumberOfDraws;
  draw(atlas);
  EXPECT_EQ(draws, g_uNumberOfDraws);
  // It can still grow.
  EXPECT_TRUE(atlas->resizeCapacity(3));
  ccV3F_C4B_T2F_Quad q = tagged(7);
  atlas->insertQuad(&q, 0);
  EXPECT_EQ(1u, atlas->getTotalQuads());
}

TEST_F(TextureAtlasTest, QuadBookkeeping) {
  CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(white, 10);
  ASSERT_NE(nullptr, atlas);
  ccV3F_C4B_T2F_Quad a = tagged(1), b = tagged(2), c = tagged(3), d = tagged(4);

  atlas->insertQuad(&a, 0);
  atlas->insertQuad(&b, 1);
  EXPECT_EQ(2u, atlas->getTotalQuads());

  // Inserting at 0 moves every quad in use up one slot.
  atlas->insertQuad(&c, 0);
  ccV3F_C4B_T2F_Quad* quads = atlas->getQuads();
  ASSERT_EQ(3u, atlas->getTotalQuads());
  EXPECT_EQ(3, tagOf(quads[0]));
  EXPECT_EQ(1, tagOf(quads[1]));
  EXPECT_EQ(2, tagOf(quads[2]));

  // Removing from the middle moves the later quads down; removing the last
  // moves nothing.
  atlas->removeQuadAtIndex(1);
  ASSERT_EQ(2u, atlas->getTotalQuads());
  EXPECT_EQ(3, tagOf(quads[0]));
  EXPECT_EQ(2, tagOf(quads[1]));
  atlas->removeQuadAtIndex(1);
  ASSERT_EQ(1u, atlas->getTotalQuads());
  EXPECT_EQ(3, tagOf(quads[0]));
  EXPECT_EQ(2, tagOf(quads[1])) << "the slot past the end is left as it was";

  // updateQuad beyond the quads in use raises the count to cover it.
  atlas->insertQuad(&a, 1);
  atlas->updateQuad(&d, 5);
  EXPECT_EQ(6u, atlas->getTotalQuads());
  EXPECT_EQ(4, tagOf(quads[5]));

  atlas->removeAllQuads();
  EXPECT_EQ(0u, atlas->getTotalQuads());
  atlas->increaseTotalQuadsWith(2);
  EXPECT_EQ(2u, atlas->getTotalQuads());
  EXPECT_EQ(3, tagOf(quads[0])) << "quads written earlier are counted again";
}

TEST_F(TextureAtlasTest, ResizeCapacity) {
  struct Case {
    const char* what;
    unsigned int inUse;
    unsigned int newCapacity;
    bool ok;
    unsigned int capacityAfter;
    unsigned int totalAfter;
  };
  const Case cases[] = {
      {"same capacity", 4, 8, true, 8, 4},
      {"larger", 4, 20, true, 20, 4},
      {"smaller clips the quads in use", 6, 3, true, 3, 3},
      {"to zero", 6, 0, true, 0, 0},
      {"at the index limit", 2, kCCTextureAtlasMaxQuads, true, kCCTextureAtlasMaxQuads, 2},
      {"past the index limit is refused", 4, kCCTextureAtlasMaxQuads + 1, false, 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(white, 8);
    ASSERT_NE(nullptr, atlas);
    for (unsigned int i = 0; i < c.inUse; ++i) {
      ccV3F_C4B_T2F_Quad q = tagged(static_cast<float>(i + 1));
      atlas->insertQuad(&q, i);
    }
    testkit::LogSink log;
    EXPECT_EQ(c.ok, atlas->resizeCapacity(c.newCapacity));
    EXPECT_EQ(c.capacityAfter, atlas->getCapacity());
    EXPECT_EQ(c.totalAfter, atlas->getTotalQuads());
    EXPECT_EQ(!c.ok, log.contains("above the limit"));
    ccV3F_C4B_T2F_Quad* quads = atlas->getQuads();
    for (unsigned int i = 0; i < c.totalAfter; ++i) {
      EXPECT_EQ(static_cast<float>(i + 1), tagOf(quads[i])) << "quad " << i << " kept";
    }
    if (c.ok && c.capacityAfter > 8) {
      // New slots are zeroed.
      ccV3F_C4B_T2F_Quad zero;
      memset(&zero, 0, sizeof(zero));
      EXPECT_EQ(0, memcmp(&zero, &quads[c.capacityAfter - 1], sizeof(zero)));
    }
  }
}

TEST_F(TextureAtlasTest, SixteenBitIndexLimit) {
  testkit::LogSink log;
  EXPECT_EQ(nullptr, CCTextureAtlas::createWithTexture(white, kCCTextureAtlasMaxQuads + 1));
  EXPECT_TRUE(log.contains("above the limit"));

  // The largest atlas: the last index still addresses its quad.
  CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(white, kCCTextureAtlasMaxQuads);
  ASSERT_NE(nullptr, atlas);
  ccV3F_C4B_T2F_Quad q = makeQuad(0, 0, 0, 0, {0, 0, 0, 0});
  for (unsigned int i = 0; i < kCCTextureAtlasMaxQuads - 1; ++i) {
    atlas->insertQuad(&q, i);
  }
  ccV3F_C4B_T2F_Quad last = makeQuad(20, 30, 10, 10, {255, 255, 255, 255});
  atlas->insertQuad(&last, kCCTextureAtlasMaxQuads - 1);
  ASSERT_EQ(kCCTextureAtlasMaxQuads, atlas->getTotalQuads());
  draw(atlas);
  EXPECT_TRUE(rgbNear(25, 35, {255, 0, 255}));

  // A full atlas refuses another quad instead of writing past its end.
  log.clear();
  atlas->insertQuad(&q, 0);
  EXPECT_EQ(kCCTextureAtlasMaxQuads, atlas->getTotalQuads());
  EXPECT_TRUE(log.contains("cannot insert"));
}

TEST_F(TextureAtlasTest, DrawsEachQuadAsTwoTrianglesInOneCall) {
  CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(white, 4);
  ccV3F_C4B_T2F_Quad a = makeQuad(10, 10, 40, 20, {255, 255, 255, 255});
  ccV3F_C4B_T2F_Quad b = makeQuad(100, 10, 20, 40, {0, 255, 255, 255});
  atlas->insertQuad(&a, 0);
  atlas->insertQuad(&b, 1);
  const unsigned int draws = g_uNumberOfDraws;
  draw(atlas);
  EXPECT_EQ(draws + 1, g_uNumberOfDraws);
  // Both triangles of each quad: corners near every side are lit.
  for (int x : {11, 48}) {
    for (int y : {11, 28}) {
      EXPECT_TRUE(rgbNear(x, y, {255, 0, 255})) << x << ", " << y;
    }
  }
  EXPECT_TRUE(rgbNear(101, 48, {0, 0, 255}));
  EXPECT_TRUE(rgbNear(118, 11, {0, 0, 255}));
  EXPECT_TRUE(rgbNear(60, 20, {0, 0, 0}));
  EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST_F(TextureAtlasTest, UploadsOnlyAfterAChange) {
  CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(white, 2);
  ccV3F_C4B_T2F_Quad q = makeQuad(10, 10, 20, 20, {255, 255, 255, 255});
  atlas->insertQuad(&q, 0);
  ccV3F_C4B_T2F_Quad* quads = atlas->getQuads();
  draw(atlas);
  EXPECT_TRUE(rgbNear(20, 20, {255, 0, 255}));

  // Writing through a pointer taken before the draw is not seen: the draw
  // uploads only when the atlas knows of a change.
  quads[0].bl.colors = quads[0].br.colors = quads[0].tl.colors =
      quads[0].tr.colors = {0, 0, 255, 255};
  draw(atlas);
  EXPECT_TRUE(rgbNear(20, 20, {255, 0, 255}));

  // Asking for the quads marks the atlas dirty, so the next draw uploads even
  // though nothing is written afterwards.
  atlas->getQuads();
  draw(atlas);
  EXPECT_TRUE(rgbNear(20, 20, {0, 0, 255}));

  // After removeAllQuads nothing is drawn.
  atlas->removeAllQuads();
  const unsigned int draws = g_uNumberOfDraws;
  draw(atlas);
  EXPECT_EQ(draws, g_uNumberOfDraws);
  EXPECT_TRUE(rgbNear(20, 20, {0, 0, 0}));
}

TEST_F(TextureAtlasTest, DrawsARunStartingPastZeroAfterAChange) {
  CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(white, 3);
  ccV3F_C4B_T2F_Quad a = makeQuad(10, 10, 10, 10, {255, 255, 255, 255});
  ccV3F_C4B_T2F_Quad b = makeQuad(40, 10, 10, 10, {255, 255, 255, 255});
  ccV3F_C4B_T2F_Quad c = makeQuad(70, 10, 10, 10, {255, 255, 255, 255});
  atlas->insertQuad(&a, 0);
  atlas->insertQuad(&b, 1);
  atlas->insertQuad(&c, 2);
  draw(atlas, 1, 0);  // uploads only what this draw reads
  atlas->updateQuad(&a, 0);
  draw(atlas, 2, 1);
  EXPECT_TRUE(rgbNear(15, 15, {0, 0, 0}));
  EXPECT_TRUE(rgbNear(45, 15, {255, 0, 255}));
  EXPECT_TRUE(rgbNear(75, 15, {255, 0, 255}));
}

TEST_F(TextureAtlasTest, RefusesToDrawWithoutATextureOrPastItsEnd) {
  CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(nullptr, 2);
  ASSERT_NE(nullptr, atlas);
  ccV3F_C4B_T2F_Quad q = makeQuad(10, 10, 10, 10, {255, 255, 255, 255});
  atlas->insertQuad(&q, 0);
  testkit::LogSink log;
  const unsigned int draws = g_uNumberOfDraws;
  draw(atlas);
  EXPECT_EQ(draws, g_uNumberOfDraws);
  EXPECT_TRUE(log.contains("without a texture"));

  atlas->setTexture(white);
  EXPECT_EQ(2u, white->retainCount()) << "the cache and the atlas";
  draw(atlas, 3, 0);
  EXPECT_EQ(draws, g_uNumberOfDraws);
  EXPECT_TRUE(log.contains("cannot draw quads"));
}

}  // namespace

// Vertex array objects and buffer mapping are used only when the driver's
// extension string names them; EGL hands out a non-null entry point for
// any name, so the lookup itself decides nothing.
TEST_F(TextureAtlasTest, ExtensionSupportFollowsTheExtensionString) {
  ccGLResolveExtensions();
  CCConfiguration* conf = CCConfiguration::sharedConfiguration();
  const std::string extensions = conf->getGLExtensions();
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_FALSE(extensions.empty());
  EXPECT_EQ(conf->checkForGLExtension("GL_OES_vertex_array_object") ||
                version.rfind("OpenGL ES 3", 0) == 0,
            ccGLSupportsVertexArrayObjects());
  EXPECT_EQ(conf->checkForGLExtension("GL_OES_mapbuffer"), ccGLSupportsMapBuffer());

  // A driver without either extension, though EGL still resolves the names.
  ASSERT_NE(nullptr, eglGetProcAddress("glGenVertexArraysOES"));
  ccGLResolveExtensionsFrom("GL_OES_rgb8_rgba8 GL_OES_vertex_array GL_OES_mapbuffer_x",
                            "OpenGL ES 2.0");
  EXPECT_FALSE(ccGLSupportsVertexArrayObjects()) << "only whole names count";
  EXPECT_FALSE(ccGLSupportsMapBuffer());
  EXPECT_EQ(nullptr, ccGLFunctions().genVertexArraysOES);
  EXPECT_EQ(nullptr, ccGLFunctions().mapBufferOES);
  ccGLFunctions().bindVertexArrayOES(0);  // a no-op without the extension

  // An atlas made now binds its buffers for every draw, and draws the same.
  CCTextureAtlas* atlas = CCTextureAtlas::createWithTexture(white, 2);
  ccV3F_C4B_T2F_Quad q = makeQuad(10, 10, 20, 20, {255, 255, 255, 255});
  atlas->insertQuad(&q, 0);
  draw(atlas);
  EXPECT_TRUE(rgbNear(20, 20, {255, 0, 255}));
  atlas->getQuads()[0].bl.colors = {0, 0, 255, 255};
  atlas->getQuads()[0].br.colors = atlas->getQuads()[0].tl.colors =
      atlas->getQuads()[0].tr.colors = {0, 0, 255, 255};
  draw(atlas);  // uploaded by glBufferSubData
  EXPECT_TRUE(rgbNear(20, 20, {0, 0, 255}));
  EXPECT_EQ(GL_NO_ERROR, glGetError());

  // The real driver again.
  ccGLResolveExtensionsFrom(extensions.c_str(), version.c_str());
  EXPECT_EQ(conf->checkForGLExtension("GL_OES_mapbuffer"), ccGLSupportsMapBuffer());
}
