// What a quad particle system draws.

#include "CCConfiguration.h"
#include "ParticleTestSupport.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "shaders/ccGLFunctionTable.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using namespace particle_test;

namespace {

// Draws quad particle systems in a running scene and checks pixels and buffers. Each particle is a
// textured square around its position, turned by its rotation and blended normally or additively.
// Only the first particleIndex quads get drawn indices. A system without a texture draws nothing,
// and turning off vertex array objects gives the same picture. The last test checks that every
// quad's texture coordinates are set after the pool shrinks and grows.
class ParticleRenderTest : public ParticleTest {
 protected:
  // A still system of `count` particles of size 10 at the node's origin.
  CCParticleSystemQuad* stillSystem(unsigned int count, ccColor4F color) {
    // Life 100 and a rate of 1000 per second fill the pool within the first frames and keep every
    // particle alive for the whole test. Duration -1 never stops emission, and end size -1 holds
    // the size at 10.
    CCParticleSystemQuad* p = CCParticleSystemQuad::createWithTotalParticles(count);
    p->setTexture(whiteTexture());
    p->setDuration(-1);
    p->setLife(100);
    p->setEmissionRate(1000);
    p->setStartSize(10);
    p->setEndSize(-1);
    p->setStartColor(color);
    p->setEndColor(color);
    p->setPosition(CCPoint(240, 160));
    return p;
  }

  CCScene* runScene(CCNode* child) {
    CCScene* scene = CCScene::create();
    scene->addChild(child);
    director->runWithScene(scene);
    // Three frames so the scene starts and the system emits and draws.
    pump.step(3);
    return scene;
  }
};

}  // namespace

TEST_F(ParticleRenderTest, StillParticleIsALitSquareAroundTheSource) {
  CCParticleSystemQuad* p = stillSystem(1, {1, 1, 1, 1});
  runScene(p);
  ASSERT_EQ(1u, p->getParticleCount());
  // A size-10 square at (240, 160) spans 235..245 on both axes. The 8 × 8 block from 236 stays
  // inside it, while 246, 166 and 233 lie outside.
  EXPECT_TRUE(testkit::regionMatches(236, 156, 8, 8, {255, 255, 255, 255}, 1));
  EXPECT_TRUE(testkit::pixelMatches(246, 160, {0, 0, 0, 255}));
  EXPECT_TRUE(testkit::pixelMatches(240, 166, {0, 0, 0, 255}));
  EXPECT_TRUE(testkit::pixelMatches(233, 160, {0, 0, 0, 255}));
}

TEST_F(ParticleRenderTest, QuarterTurnGivesTheSameSquare) {
  CCParticleSystemQuad* p = stillSystem(1, {1, 1, 1, 1});
  p->setStartSpin(90);
  p->setEndSpin(90);
  runScene(p);
  // The rotation field holds degrees.
  EXPECT_NEAR(90, p->getParticles()[0].rotation, 1e-4);
  EXPECT_TRUE(testkit::regionMatches(236, 156, 8, 8, {255, 255, 255, 255}, 1));
  EXPECT_TRUE(testkit::pixelMatches(246, 160, {0, 0, 0, 255}));
  // A 45-degree turn reaches further out along the axes.
  CCParticleSystemQuad* diamond = stillSystem(1, {1, 1, 1, 1});
  diamond->setStartSpin(45);
  diamond->setEndSpin(45);
  diamond->setPosition(CCPoint(100, 100));
  director->getRunningScene()->addChild(diamond);
  pump.step(2);
  // Turned 45 degrees, the square's corners lie 5√2 ≈ 7.07 pixels out on the axes, so (106, 100)
  // is lit. (104, 104) has |4| + |4| = 8 > 7.07, so it lies outside the diamond.
  EXPECT_TRUE(testkit::pixelMatches(106, 100, {255, 255, 255, 255}, 1));
  EXPECT_TRUE(testkit::pixelMatches(104, 104, {0, 0, 0, 255}));
}

TEST_F(ParticleRenderTest, AdditiveBlendingBrightensOverlaps) {
  CCParticleSystemQuad* normal = stillSystem(2, {0.5f, 0, 0, 1});
  CCParticleSystemQuad* additive = stillSystem(2, {0.5f, 0, 0, 1});
  additive->setBlendAdditive(true);
  EXPECT_TRUE(additive->isBlendAdditive());
  normal->setPosition(CCPoint(100, 100));
  additive->setPosition(CCPoint(300, 100));
  CCNode* both = CCNode::create();
  both->addChild(normal);
  both->addChild(additive);
  runScene(both);
  ASSERT_EQ(2u, additive->getParticleCount());
  // Two overlapping half-red particles: normal blending leaves 0.5 of full red, about 127, while
  // additive blending sums 0.5 + 0.5 to full 255.
  EXPECT_TRUE(testkit::pixelMatches(100, 100, {127, 0, 0, 255}, 2));
  EXPECT_TRUE(testkit::pixelMatches(300, 100, {255, 0, 0, 255}, 2));
}

TEST_F(ParticleRenderTest, DrawsOnlyTheLiveParticles) {
  CCParticleSystemQuad* p = stillSystem(10, {1, 1, 1, 1});
  p->setEmissionRate(0);
  for (int i = 0; i < 3; ++i) {
    // With rate 0, only these three hand-added particles exist in the pool of ten.
    ASSERT_TRUE(p->addParticle());
  }
  runScene(p);
  EXPECT_EQ(3u, p->getParticleIndex());
  // 18 indices: two triangles for each of the three quads.
  const GLushort* idx = p->getIndices();
  // Quad i uses vertices 4i..4i+3 in the triangles (4i, 4i+1, 4i+2) and (4i+3, 4i+2, 4i+1).
  const GLushort expected[18] = {0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9};
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(expected[i], idx[i]) << i;
  }
  EXPECT_TRUE(testkit::pixelMatches(240, 160, {255, 255, 255, 255}, 1));
}

TEST_F(ParticleRenderTest, WithoutTextureNothingIsDrawn) {
  CCParticleSystemQuad* p = stillSystem(1, {1, 1, 1, 1});
  p->setTexture(nullptr);
  EXPECT_EQ(nullptr, p->getTexture());
  runScene(p);
  EXPECT_EQ(1u, p->getParticleCount());
  // The particle lives, as the count shows, yet the pixel stays black.
  EXPECT_TRUE(testkit::pixelMatches(240, 160, {0, 0, 0, 255}));
}

TEST_F(ParticleRenderTest, DrawsTheSameWithoutVertexArrayObjects) {
  // The real extensions are resolved first so their strings can be saved and restored at the end.
  ccGLResolveExtensions();
  CCConfiguration* conf = CCConfiguration::sharedConfiguration();
  const std::string extensions = conf->getGLExtensions();
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // An extension list without vertex array objects and an ES 2.0 version string turn that path
  // off, as the next assert confirms.
  ccGLResolveExtensionsFrom("GL_OES_rgb8_rgba8", "OpenGL ES 2.0");
  ASSERT_FALSE(ccGLSupportsVertexArrayObjects());
  CCParticleSystemQuad* p = stillSystem(1, {1, 1, 1, 1});
  runScene(p);
  EXPECT_TRUE(testkit::regionMatches(236, 156, 8, 8, {255, 255, 255, 255}, 1));
  // Drawing without vertex array objects must raise no GL error.
  EXPECT_EQ(GL_NO_ERROR, glGetError());
  director->getRunningScene()->removeAllChildrenWithCleanup(true);
  ccGLResolveExtensionsFrom(extensions.c_str(), version.c_str());
}

// Texture coordinates reach every quad of the pool: those beyond a total that
// shrank and grew back, and those of a pool that grew (the growth clears the
// quads).
TEST_F(ParticleRenderTest, TextureCoordinatesSurviveShrinkingAndGrowingThePool) {
  CCParticleSystemQuad* p = CCParticleSystemQuad::createWithTotalParticles(200);
  ASSERT_NE(nullptr, p);
  // An ASSERT inside the lambda returns only from the lambda, so the first bad quad ends that
  // check without stopping the test.
  auto expectCoords = [&](unsigned int from, unsigned int to) {
    for (unsigned int i = from; i < to; ++i) {
      const ccV3F_C4B_T2F_Quad& q = p->getQuads()[i];
      // tr.u and bl.v equal to 1 show that texture coordinates were written into that quad.
      ASSERT_FLOAT_EQ(q.tr.texCoords.u, 1) << "quad " << i;
      ASSERT_FLOAT_EQ(q.bl.texCoords.v, 1) << "quad " << i;
    }
  };
  p->setTotalParticles(50);
  // The texture is set while the total is 50, so quads 50..149 of the 200 allocated must still
  // receive coordinates when the total grows back to 150.
  p->setTexture(whiteTexture());
  expectCoords(0, 50);
  p->setTotalParticles(150);
  expectCoords(0, 150);
  p->setTotalParticles(400);  // beyond the 200 allocated
  EXPECT_EQ(400u, p->getTotalParticles());
  // All 400 quads, including the 200 beyond the first allocation, must carry coordinates.
  expectCoords(0, 400);
}
