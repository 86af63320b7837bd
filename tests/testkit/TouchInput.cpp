/*
 * Feeds synthetic touches into the GL view, converting y-up window coordinates to the view's
 * top-left origin, and provides a layer that counts the touches it receives.
 */
#include "testkit/TouchInput.h"

namespace testkit {

void sendTouch(engine2d::CCEGLView* view, TouchPhase phase, float x, float y, int id,
               float windowHeight) {
  float vx = x;
  // With the default height of 320, y = 50 becomes 270 measured from the top.
  float vy = windowHeight - y;
  switch (phase) {
    case TouchPhase::kBegin:
      view->handleTouchesBegin(1, &id, &vx, &vy);
      break;
    case TouchPhase::kMove:
      view->handleTouchesMove(1, &id, &vx, &vy);
      break;
    case TouchPhase::kEnd:
      view->handleTouchesEnd(1, &id, &vx, &vy);
      break;
    case TouchPhase::kCancel:
      view->handleTouchesCancel(1, &id, &vx, &vy);
      break;
  }
}

void tapAt(engine2d::CCEGLView* view, float x, float y, int id, float windowHeight) {
  sendTouch(view, TouchPhase::kBegin, x, y, id, windowHeight);
  sendTouch(view, TouchPhase::kEnd, x, y, id, windowHeight);
}

TouchCountingLayer* TouchCountingLayer::create() {
  TouchCountingLayer* layer = new TouchCountingLayer();
  layer->init();
  // One-by-one mode hands each touch to ccTouchBegan; returning true there claims the touch, so
  // its later phases also come to this layer.
  layer->setTouchMode(engine2d::kCCTouchesOneByOne);
  layer->setTouchEnabled(true);
  layer->autorelease();
  return layer;
}

bool TouchCountingLayer::ccTouchBegan(engine2d::CCTouch*, engine2d::CCEvent*) {
  ++touches;
  return true;
}

}  // namespace testkit
