#pragma once
// A reading of the motion sensor and the interface of those who want it.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// One sensor reading: acceleration along the three device axes in g, and the
/// time of the reading in seconds.
struct CCAcceleration {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double timestamp = 0.0;
};

/// Receives readings on the main thread.
class CCAccelerometerDelegate {
 public:
  virtual ~CCAccelerometerDelegate() = default;
  virtual void didAccelerate(CCAcceleration* pAccelerationValue) = 0;
};

NS_CC_END
