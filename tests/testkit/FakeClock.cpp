/*
 * Holds a fixed cc_timeval that the engine reads through a time source installed by the
 * constructor; the destructor installs an empty source. advance and advanceMicroseconds both go
 * through set, which carries the microseconds into the seconds so that tv_usec stays in 0..999999.
 */
#include "testkit/FakeClock.h"

#include <cmath>

namespace testkit {

FakeClock::FakeClock(long seconds, int microseconds) : now_{0, 0} {
  set(seconds, microseconds);
  engine2d::CCTime::setTimeSource([this](engine2d::cc_timeval* tv) { *tv = now_; });
}

FakeClock::~FakeClock() { engine2d::CCTime::setTimeSource({}); }

void FakeClock::advance(double seconds) {
  advanceMicroseconds(static_cast<long long>(std::llround(seconds * 1e6)));
}

void FakeClock::advanceMicroseconds(long long microseconds) {
  set(now_.tv_sec, static_cast<long long>(now_.tv_usec) + microseconds);
}

void FakeClock::set(long seconds, long long microseconds) {
  long long sec = seconds + microseconds / 1000000;
  // Truncating division leaves a negative remainder for negative input: set(5, -250000) gives sec
  // 5 and usec -250000, which is corrected to 4 s and 750000 µs.
  long long usec = microseconds % 1000000;
  if (usec < 0) {
    usec += 1000000;
    sec -= 1;
  }
  now_.tv_sec = static_cast<long>(sec);
  now_.tv_usec = static_cast<int>(usec);
}

double FakeClock::nowSeconds() const {
  return static_cast<double>(now_.tv_sec) + static_cast<double>(now_.tv_usec) / 1e6;
}

}  // namespace testkit
