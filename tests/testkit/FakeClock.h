#pragma once
// A controlled engine clock for tests.
//
//   testkit::FakeClock clock;          // the engine now reads 1000.000000 s
//   clock.advance(1.0 / 60);           // ... and now 1000.016666 s
//   clock.set(5, 250000);              // ... and now 5.250000 s
//
// While a FakeClock lives, CCTime::gettimeofdayEngine2d returns its time
// (the director's delta time, the game's millisecond stamps); time moves only
// when the test moves it. The destructor gives the engine its real clock
// back. One FakeClock at a time; main thread only.

#include "platform/CCTime.h"

namespace testkit {

class FakeClock {
 public:
  /// Installs the clock at `seconds` + `microseconds`.
  explicit FakeClock(long seconds = 1000, int microseconds = 0);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  /// Moves the time forward (or back, for a negative value) by `seconds`,
  /// rounded to the microsecond.
  void advance(double seconds);
  /// Moves the time by whole microseconds.
  void advanceMicroseconds(long long microseconds);
  /// Sets the time; `microseconds` may be any value, it is normalised.
  void set(long seconds, long long microseconds);

  /// The time the engine reads now.
  engine2d::cc_timeval now() const { return now_; }
  /// The same in seconds.
  double nowSeconds() const;

 private:
  engine2d::cc_timeval now_;
};

}  // namespace testkit
