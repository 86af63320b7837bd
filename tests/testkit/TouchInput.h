#pragma once
// Touches entered through the GL view the way the window system enters them
// (view coordinates: origin top left, y down), given in GL coordinates of the
// window (y up), and a layer that counts the touches reaching it.
//
//   testkit::sendTouch(view, testkit::TouchPhase::kBegin, 240, 160);
//   testkit::tapAt(view, 240, 160);   // begin and end at one place

#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "platform/linux/CCEGLView.h"

namespace testkit {

enum class TouchPhase { kBegin, kMove, kEnd, kCancel };

/// One touch `id` at (x, y) in GL coordinates of a window `windowHeight` high.
void sendTouch(engine2d::CCEGLView* view, TouchPhase phase, float x, float y, int id = 1,
               float windowHeight = 320.0f);

/// A touch that begins and ends at (x, y).
void tapAt(engine2d::CCEGLView* view, float x, float y, int id = 1, float windowHeight = 320.0f);

/// A layer that claims every touch reaching it, one by one, and counts them.
class TouchCountingLayer : public engine2d::CCLayer {
 public:
  static TouchCountingLayer* create();
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  int touches = 0;
};

}  // namespace testkit
