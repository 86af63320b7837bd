/*
 * Drives frames by advancing a FakeClock, either its own or the test's, by dt, then running the
 * shared director's mainLoop once and counting each frame.
 */
#include "testkit/FramePump.h"

#include "CCDirector.h"

namespace testkit {

FramePump::FramePump() : owned_(new FakeClock()), clock_(owned_.get()) {}

FramePump::FramePump(FakeClock& clock) : clock_(&clock) {}

FramePump::~FramePump() = default;

void FramePump::step(int n, double dt) {
  for (int i = 0; i < n; ++i) {
    clock_->advance(dt);
    engine2d::CCDirector::sharedDirector()->mainLoop();
    ++frames_;
  }
}

}  // namespace testkit
