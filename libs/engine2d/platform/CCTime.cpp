/*
 * Reads the engine clock from an installed test source when one is set, and otherwise from
 * CLOCK_MONOTONIC. The source lives in a function-local static so that it exists at its first use.
 */
#include "platform/CCTime.h"

#include <time.h>

#include <utility>

NS_CC_BEGIN

namespace {
CCTimeSource& timeSource() {
  static CCTimeSource source;
  return source;
}
}  // namespace

int CCTime::gettimeofdayEngine2d(cc_timeval* tp, void* tzp) {
  CC_UNUSED_PARAM(tzp);
  if (tp == nullptr) {
    return 0;
  }
  if (timeSource()) {
    timeSource()(tp);
    return 0;
  }
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  tp->tv_sec = static_cast<long>(ts.tv_sec);
  tp->tv_usec = static_cast<int>(ts.tv_nsec / 1000);
  return 0;
}

double CCTime::timersubEngine2d(const cc_timeval* start, const cc_timeval* end) {
  if (start == nullptr || end == nullptr) {
    return 0.0;
  }
  // Example: start {1, 900000} and end {2, 100000} give 1 + (-800000 / 1e6) = 0.2 s; a negative
  // microsecond difference needs no borrow.
  return static_cast<double>(end->tv_sec - start->tv_sec) +
         static_cast<double>(end->tv_usec - start->tv_usec) / 1000000.0;
}

void CCTime::setTimeSource(CCTimeSource source) { timeSource() = std::move(source); }

NS_CC_END
