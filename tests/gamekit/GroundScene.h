#pragma once
// A screenshot scene for map objects: the headless GL view at the size the
// test names (design size = window size, 2-D projection) and a scene of
// plain grass-coloured ground the objects go on. The director runs it on
// show(); finish() (or the end of the object) lets the ground's children
// go and ends the director.
//
//   gamekit::GroundScene screen(960, 320);
//   ASSERT_TRUE(screen.ready());
//   screen.ground->addChild(view);
//   screen.show(3);
//   testkit::dumpFramebuffer("looks");
//
// Main thread only.

#include "engine2d.h"
#include "testkit/FramePump.h"
#include "testkit/Pixels.h"

namespace gamekit {

class GroundScene {
 public:
  /// The ground's colour.
  static const testkit::RGBA kGround;

  GroundScene(int width, int height);
  ~GroundScene();
  GroundScene(const GroundScene&) = delete;
  GroundScene& operator=(const GroundScene&) = delete;

  /// Whether the GL view is ready to draw.
  bool ready() const;
  /// Runs the scene and draws `frames` frames.
  void show(int frames);
  /// Lets the ground's children go (with cleanup), ends the director and
  /// runs one frame; once.
  void finish();

  engine2d::CCDirector* director = nullptr;
  engine2d::CCScene* scene = nullptr;
  engine2d::CCLayerColor* ground = nullptr;
  testkit::FramePump pump;

 private:
  engine2d::CCEGLView* view_ = nullptr;
  bool finished_ = false;
};

}  // namespace gamekit
