// The orbit camera: the eye's path on its sphere, and a half turn that
// shows the node from behind.

#include <cmath>

#include "CCCamera.h"
#include "MiscTestSupport.h"
#include "actions/CCActionCamera.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "testkit/Pixels.h"

using namespace engine2d;

namespace {
// Drives an orbit camera action on a node's camera and checks where the eye lands. A half turn
// carries the eye from in front of the node, through its side, to behind it, while y stays 0. On
// screen that swaps a two-coloured sprite left for right. NAN arguments make the action start from
// the camera as it stands.
class OrbitCameraTest : public misc_test::MiscGLTest {};
}  // namespace

TEST_F(OrbitCameraTest, HalfTurnSwingsTheEyeBehindTheNode) {
  CCNode* node = CCNode::create();
  CCOrbitCamera* orbit = CCOrbitCamera::create(1, 1, 0, 0, 180, 0, 0);
  ASSERT_NE(nullptr, orbit);
  orbit->startWithTarget(node);
  float x = 0, y = 0, z = 0;
  // At time 0 the eye sits on the +z side, in front of the node.
  orbit->update(0);
  node->getCamera()->getEyeXYZ(&x, &y, &z);
  EXPECT_GT(z, 0);
  // Halfway through the 180-degree sweep the eye has turned 90 degrees onto the +x side, so z is
  // near zero compared with x.
  orbit->update(0.5f);
  node->getCamera()->getEyeXYZ(&x, &y, &z);
  EXPECT_GT(x, 0);
  EXPECT_NEAR(0, z, std::fabs(x) * 1e-3);
  EXPECT_TRUE(node->getCamera()->isDirty());
  // At the end the eye is behind the node, and it never left the y = 0 plane.
  orbit->update(1);
  node->getCamera()->getEyeXYZ(&x, &y, &z);
  EXPECT_LT(z, 0);
  EXPECT_NEAR(0, y, 1e-12);

  // Reversing wraps the orbit in a time-reversed action rather than building a new orbit. The copy
  // keeps the 1 s duration, and the test releases it.
  CCActionInterval* back = orbit->reverse();
  EXPECT_NE(nullptr, dynamic_cast<CCReverseTime*>(back));
  CCOrbitCamera* copy = static_cast<CCOrbitCamera*>(orbit->copy());
  EXPECT_FLOAT_EQ(1, copy->getDuration());
  copy->release();
}

TEST_F(OrbitCameraTest, NanStartsFromTheCurrentCamera) {
  CCNode* node = CCNode::create();
  node->getCamera()->setEyeXYZ(0, 0, CCCamera::getZEye() * 2);
  // NAN in the second, fourth and sixth places takes those values from the camera, so the eye set
  // at twice the default z distance stays there at time 0.
  CCOrbitCamera* orbit = CCOrbitCamera::create(1, NAN, 0, NAN, 0, NAN, 0);
  orbit->startWithTarget(node);
  orbit->update(0);
  float x = 0, y = 0, z = 0;
  node->getCamera()->getEyeXYZ(&x, &y, &z);
  EXPECT_NEAR(CCCamera::getZEye() * 2, z, CCCamera::getZEye() * 1e-3);
}

TEST_F(OrbitCameraTest, HalfTurnMirrorsTheSprite) {
  const unsigned char red[3] = {255, 0, 0};
  const unsigned char blue[3] = {0, 0, 255};
  CCSprite* sprite = CCSprite::createWithTexture(misc_test::halvesTexture(100, 40, red, blue));
  sprite->setPosition(CCPoint(240, 160));
  CCScene* scene = CCScene::create();
  scene->addChild(sprite);
  director->runWithScene(scene);
  pump.step(2);
  // Before the turn the red half is left of the centre at 240, and the blue half is right of it.
  EXPECT_TRUE(testkit::pixelMatches(215, 160, {255, 0, 0, 255}, 2));
  EXPECT_TRUE(testkit::pixelMatches(265, 160, {0, 0, 255, 255}, 2));
  // At 1/60 s per frame, 40 frames pass the 0.5 s turn, after which the sprite is seen from
  // behind.
  sprite->runAction(CCOrbitCamera::create(0.5f, 1, 0, 0, 180, 0, 0));
  pump.step(40);
  EXPECT_TRUE(testkit::pixelMatches(215, 160, {0, 0, 255, 255}, 2));
  EXPECT_TRUE(testkit::pixelMatches(265, 160, {255, 0, 0, 255}, 2));
}
