// The particle step: emission timing, duration, retirement, auto-removal,
// invisibility, the two modes and the pool size.

#include <cmath>

#include "ParticleTestSupport.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "testkit/FramePump.h"

using namespace engine2d;
using namespace particle_test;

namespace {
// Steps particle systems by hand with update() or through director frames, then checks the counts,
// lifetimes, positions and flags that result. Emission owes one particle per 1/rate seconds of
// elapsed time. A positive duration stops emission once elapsed passes it. An expired particle's
// slot is filled by the last live one, and setTotalParticles resizes the pool within the 16-bit
// index limit. Most tests load basicEntries: 100 particles, a 2 s life, endless duration and
// gravity mode.
class ParticleSimulationTest : public ParticleTest {};
// One frame at 60 frames per second, about 0.0167 s.
constexpr float kFrame = 1.0f / 60.0f;
}  // namespace

TEST_F(ParticleSimulationTest, EmissionRateFollowsPoolAndLife) {
  CCParticleSystemQuad* p = load(basicEntries());
  ASSERT_NE(nullptr, p);
  // 100 particles / 2 s life = 50 per second, one every 0.02 s.
  EXPECT_FLOAT_EQ(50, p->getEmissionRate());
  p->update(kFrame);
  EXPECT_EQ(0u, p->getParticleCount());  // 0.0167 s owed < 0.02 s
  p->update(kFrame);
  // Two frames make 0.0333 s owed, enough for one particle.
  EXPECT_EQ(1u, p->getParticleCount());
  for (int i = 0; i < 58; ++i) {
    p->update(kFrame);
  }
  // 60 frames make 1 s, about 50 particles, and none has yet reached its 2 s life.
  EXPECT_NEAR(50, p->getParticleCount(), 1);
}

TEST_F(ParticleSimulationTest, FramesOfTheDirectorDriveTheSystem) {
  CCScene* scene = CCScene::create();
  CCParticleSystemQuad* p = load(basicEntries());
  ASSERT_NE(nullptr, p);
  scene->addChild(p);
  director->runWithScene(scene);
  pump.step();   // the scene starts
  pump.step(2);  // two frames of 1/60 s
  EXPECT_EQ(1u, p->getParticleCount());
  // At 50 per second the pool of 100 is full after 2 s. From then on particles die at the end of
  // their life and are replaced, so the count stays at or just under 100.
  pump.step(30, 0.1);  // 3 s: the first particles (life 2) have died again
  EXPECT_EQ(100u, p->getTotalParticles());
  EXPECT_LE(p->getParticleCount(), 100u);
  EXPECT_GE(p->getParticleCount(), 95u);
}

TEST_F(ParticleSimulationTest, DurationStopsEmissionUnlessTheRateIsZero) {
  Entries e = basicEntries();
  e[2] = {"duration", real(0.5)};
  CCParticleSystemQuad* p = load(e);
  ASSERT_NE(nullptr, p);
  for (int i = 0; i < 4; ++i) {
    p->update(0.125f);
  }
  EXPECT_TRUE(p->isActive());  // elapsed 0.5 exactly is not past 0.5
  p->update(0.125f);
  // The fifth step brings elapsed to 0.625, past 0.5, and emission stops.
  EXPECT_FALSE(p->isActive());
  const unsigned int count = p->getParticleCount();
  p->update(kFrame);
  // After stopping, no particle is added, and none of the 2 s lives has ended yet, so the count
  // holds.
  EXPECT_EQ(count, p->getParticleCount());

  CCParticleSystemQuad* forever = load(basicEntries(), "forever.plist");
  for (int i = 0; i < 200; ++i) {
    forever->update(kFrame);
  }
  // Duration -1 never runs out: 200 frames, over 3 s, leave the system active.
  EXPECT_TRUE(forever->isActive());

  CCParticleSystemQuad* still = load(e, "still.plist");
  still->setEmissionRate(0);
  for (int i = 0; i < 60; ++i) {
    still->update(kFrame);
  }
  EXPECT_TRUE(still->isActive());
  // With rate 0, elapsed stays 0, so the 0.5 s duration never runs out.
  EXPECT_FLOAT_EQ(0, still->getElapsed());
}

TEST_F(ParticleSimulationTest, ExpiredParticlesArePackedAndResetRetiresAll) {
  CCParticleSystemQuad* p = CCParticleSystemQuad::createWithTotalParticles(3);
  ASSERT_NE(nullptr, p);
  p->setEmissionRate(0);
  // Each particle takes the life set just before it is added: 1, 0.1 and 2 s.
  for (float life : {1.0f, 0.1f, 2.0f}) {
    p->setLife(life);
    ASSERT_TRUE(p->addParticle());
  }
  // The pool of three is full, so a fourth add fails.
  EXPECT_FALSE(p->addParticle());
  p->update(0.5f);
  // The middle one died; the last took its slot.
  ASSERT_EQ(2u, p->getParticleCount());
  EXPECT_NEAR(0.5f, p->getParticles()[0].timeToLive, 1e-5);
  // The last particle, 2 s and now 1.5 s, sits in slot 1 where the 0.1 s one was.
  EXPECT_NEAR(1.5f, p->getParticles()[1].timeToLive, 1e-5);
  EXPECT_EQ(2u, p->getParticleIndex());
  p->resetSystem();
  // A zero-length step after the reset is enough to clear every particle.
  p->update(0.0f);
  EXPECT_EQ(0u, p->getParticleCount());
}

TEST_F(ParticleSimulationTest, AutoRemoveOnFinishLeavesTheParent) {
  Entries e = basicEntries();
  e[2] = {"duration", real(0.1)};
  e[1] = {"particleLifespan", real(0.2)};
  CCParticleSystemQuad* p = load(e);
  ASSERT_NE(nullptr, p);
  p->setAutoRemoveOnFinish(true);
  CCNode* parent = CCNode::create();
  parent->addChild(p);
  // Duration 0.1 and life 0.2 let the system finish well within 60 frames, and the loop stops as
  // soon as the parent is empty.
  for (int i = 0; i < 60 && parent->getChildrenCount() > 0; ++i) {
    p->update(kFrame);
  }
  EXPECT_EQ(0u, parent->getChildrenCount());
}

TEST_F(ParticleSimulationTest, InvisibleSystemFillsButDoesNotAge) {
  CCParticleSystemQuad* p = load(basicEntries());
  ASSERT_NE(nullptr, p);
  p->setVisible(false);
  for (int i = 0; i < 30; ++i) {
    p->update(kFrame);
  }
  // Emission still adds particles while the system is hidden.
  ASSERT_GT(p->getParticleCount(), 0u);
  EXPECT_FLOAT_EQ(2.0f, p->getParticles()[0].timeToLive);
  // The first particle keeps its full 2 s life and particleIndex stays 0: hidden steps neither age
  // particles nor advance the quad index.
  EXPECT_EQ(0u, p->getParticleIndex());
}

TEST_F(ParticleSimulationTest, EndSizeMinusOneKeepsTheStartSize) {
  Entries e = basicEntries();
  e[5] = {"finishParticleSize", real(-1)};
  e.push_back({"startParticleSizeVariance", real(5)});
  CCParticleSystemQuad* p = load(e);
  ASSERT_NE(nullptr, p);
  // 0.05 s at 50 per second owes two particles.
  p->update(0.05f);
  ASSERT_GT(p->getParticleCount(), 0u);
  const float size = p->getParticles()[0].size;
  for (int i = 0; i < 30; ++i) {
    p->update(kFrame);
  }
  // End size -1 makes the size change 0, so the random start size, spread by the variance of 5,
  // stays for the particle's life.
  EXPECT_FLOAT_EQ(size, p->getParticles()[0].size);
  EXPECT_FLOAT_EQ(0, p->getParticles()[0].deltaSize);
}

TEST_F(ParticleSimulationTest, GravityModeMovesAndRotationFollowsDirection) {
  Entries e = basicEntries();
  e.insert(e.end(), {{"speed", real(100)},
                     {"angle", real(90)},
                     {"rotationIsDir", "<true/>"},
                     {"gravityx", real(0)},
                     {"gravityy", real(-100)}});
  CCParticleSystemQuad* p = load(e);
  ASSERT_NE(nullptr, p);
  p->update(0.05f);
  ASSERT_EQ(2u, p->getParticleCount());
  const tCCParticle& q = p->getParticles()[0];
  // Straight up: rotation -90 degrees (facing the direction of travel).
  EXPECT_NEAR(-90, q.rotation, 1e-3);
  // Positions are relative to the source, so a vertical launch keeps x at 0.
  EXPECT_NEAR(0, q.pos.x, 1e-3);
  EXPECT_GT(q.pos.y, 4.0f);
  EXPECT_LT(q.modeA.dir.y, 100.0f);  // gravity slows it
}

TEST_F(ParticleSimulationTest, RadiusModeCirclesTheSource) {
  Entries e = basicEntries();
  e[3] = {"emitterType", integer(1)};
  e.insert(e.end(), {{"maxRadius", real(50)},
                     {"minRadius", real(50)},
                     {"rotatePerSecond", real(90)},
                     {"angle", real(0)}});
  CCParticleSystemQuad* p = load(e);
  ASSERT_NE(nullptr, p);
  // Maximum and minimum radius are both 50, so the start and end radius are equal.
  p->update(0.05f);
  ASSERT_GT(p->getParticleCount(), 0u);
  p->update(1.0f);
  const tCCParticle& q = p->getParticles()[0];
  // After turning at 90 degrees per second for a second, the particle is still 50 from the source.
  EXPECT_NEAR(50, std::hypot(q.pos.x, q.pos.y), 1e-2);
}

TEST_F(ParticleSimulationTest, PoolGrowsAndShrinksWithinTheIndexLimit) {
  CCParticleSystemQuad* p = load(basicEntries());
  ASSERT_NE(nullptr, p);
  for (int i = 0; i < 30; ++i) {
    p->update(kFrame);
  }
  ASSERT_GT(p->getParticleCount(), 0u);
  p->setTotalParticles(300);
  EXPECT_EQ(300u, p->getTotalParticles());
  // Resizing the pool drops the live particles but leaves the system active.
  EXPECT_EQ(0u, p->getParticleCount());
  EXPECT_TRUE(p->isActive());
  // Indices of the last quad of the grown pool.
  const GLushort* idx = p->getIndices() + 299 * 6;
  // Quad 299 starts at vertex 4 × 299 = 1196, with triangles (1196, 1197, 1198) and (1199, 1198,
  // 1197).
  EXPECT_EQ(1196, idx[0]);
  EXPECT_EQ(1199, idx[3]);
  EXPECT_EQ(1197, idx[5]);
  p->setTotalParticles(16385);
  // 16385 × 4 vertices would overflow a 16-bit index, so the request is ignored and 300 remains.
  EXPECT_EQ(300u, p->getTotalParticles());
  p->setTotalParticles(10);
  EXPECT_EQ(10u, p->getTotalParticles());
  // Creation with 20000 fails outright instead of clamping.
  EXPECT_EQ(nullptr, CCParticleSystemQuad::createWithTotalParticles(20000));
}

// A life of 0 makes the emission rate infinite and a negative life makes it
// negative: either way one step fills the pool, and a pool that takes no more
// (the base system's total may exceed what it allocated) ends the burst
// instead of spinning.
TEST_F(ParticleSimulationTest, ZeroOrNegativeLifeFillsThePoolInOneStepAndStops) {
  for (double life : {0.0, -2.0}) {
    SCOPED_TRACE(life);
    Entries e = basicEntries();
    e[0] = {"maxParticles", integer(10)};
    e[1] = {"particleLifespan", real(life)};
    writeFile(dir + "life.plist", plistText(e));
    CCParticleSystem* base = CCParticleSystem::create((dir + "life.plist").c_str());
    ASSERT_NE(nullptr, base);
    // The rate is 10 / life: 10 / 0 is infinite and 10 / -2 is -5.
    if (life == 0) {
      EXPECT_TRUE(std::isinf(base->getEmissionRate()));
    } else {
      EXPECT_FLOAT_EQ(-5, base->getEmissionRate());
    }
    base->setTotalParticles(20);  // more than the 10 allocated
    base->update(kFrame);         // returns: the full pool ends the burst
    EXPECT_TRUE(base->isActive());
    EXPECT_LE(base->getParticleCount(), 10u);

    CCParticleSystemQuad* quad = load(e, "quad.plist");
    ASSERT_NE(nullptr, quad);
    quad->update(kFrame);
    // The quad system loaded from the same list also stays within its 10 allocated particles.
    EXPECT_LE(quad->getParticleCount(), 10u);
  }
}
