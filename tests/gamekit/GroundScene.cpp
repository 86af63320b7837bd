/*
 * Builds a plain green screenshot scene on the headless view: the constructor sets up the view and
 * director and keeps the scene retained, show() runs it and pumps frames, and finish() tears down
 * before the destructor releases the scene.
 */
#include "gamekit/GroundScene.h"

#include "testkit/GLTestEnv.h"

namespace gamekit {

const testkit::RGBA GroundScene::kGround = {96, 140, 70, 255};

GroundScene::GroundScene(int width, int height) {
  view_ = testkit::ensureGLView(width, height);
  view_->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                 engine2d::kResolutionExactFit);
  director = engine2d::CCDirector::sharedDirector();
  director->setOpenGLView(view_);
  director->setProjection(engine2d::kCCDirectorProjection2D);
  scene = engine2d::CCScene::create();
  scene->retain();
  ground =
      engine2d::CCLayerColor::create(engine2d::ccc4(kGround.r, kGround.g, kGround.b, kGround.a));
  scene->addChild(ground);
}

GroundScene::~GroundScene() {
  finish();
  scene->release();
}

void GroundScene::finish() {
  // The flag lets the destructor call finish() after a test already did without ending the
  // director twice.
  if (finished_) return;
  finished_ = true;
  ground->removeAllChildrenWithCleanup(true);
  director->end();
  pump.step();
}

bool GroundScene::ready() const { return view_ != nullptr && view_->isOpenGLReady(); }

void GroundScene::show(int frames) {
  director->runWithScene(scene);
  pump.step(frames);
}

}  // namespace gamekit
