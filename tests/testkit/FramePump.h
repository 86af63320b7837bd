#pragma once
// Runs the director's frames under a controlled clock.
//
//   testkit::FramePump pump;                 // installs its own FakeClock
//   director->runWithScene(scene);           // starts the animation
//   pump.step();                             // one frame, 1/60 s later
//   pump.step(30, 0.1);                      // 30 frames, 0.1 s apart
//
// Each frame moves the clock forward by dt and then calls
// CCDisplayLinkDirector::mainLoop() on the shared director (looked up again
// for every frame, so a frame after end() purges the director and the next
// one runs a new director). Timers and updates therefore see dt as the
// frame's delta time. Main thread only; one FakeClock at a time: pass your
// own when the test already has one.
#include <memory>

#include "testkit/FakeClock.h"

namespace testkit {

class FramePump {
 public:
  /// With its own FakeClock.
  FramePump();
  /// With the test's clock (not owned; it must outlive the pump).
  explicit FramePump(FakeClock& clock);
  ~FramePump();
  FramePump(const FramePump&) = delete;
  FramePump& operator=(const FramePump&) = delete;

  /// `n` frames, each `dt` seconds after the previous one.
  void step(int n = 1, double dt = 1.0 / 60.0);

  FakeClock& clock() { return *clock_; }
  /// Frames run by this pump so far.
  int framesRun() const { return frames_; }

 private:
  std::unique_ptr<FakeClock> owned_;
  FakeClock* clock_;
  int frames_ = 0;
};

}  // namespace testkit
