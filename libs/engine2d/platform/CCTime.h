#pragma once
// The engine's clock: seconds and microseconds of a monotonic time base.

#include <functional>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// A point in time: whole seconds and the microseconds within that second.
struct cc_timeval {
  long tv_sec;
  int tv_usec;
};

/// Where the clock's readings come from. Tests install a source to control
/// time (see testkit::FakeClock); an empty function restores the system clock.
using CCTimeSource = std::function<void(cc_timeval* now)>;

class CCTime {
 public:
  /// Fills `tp` (when not null) with the current time of a monotonic clock
  /// (it never jumps back when the wall clock is changed). `tzp` is ignored.
  /// Always returns 0.
  static int gettimeofdayEngine2d(cc_timeval* tp, void* tzp);

  /// Seconds from `start` to `end` (negative when `end` is earlier); 0 when
  /// either is null.
  static double timersubEngine2d(const cc_timeval* start, const cc_timeval* end);

  /// Replaces the clock (main thread only, not while another thread reads it).
  static void setTimeSource(CCTimeSource source);
};

NS_CC_END
