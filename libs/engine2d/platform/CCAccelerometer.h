#pragma once
// The motion sensor, owned by the director.

#include "platform/CCAccelerometerDelegate.h"

NS_CC_BEGIN

/// Delivers motion readings to one delegate (not retained). Desktop machines
/// have no motion sensor, so readings only arrive through `deliverReading`,
/// which tests and tools call on the main thread.
class CCAccelerometer {
 public:
  /// The reading interval before any is set: 1/60 s.
  static constexpr float kDefaultInterval = 1.0f / 60.0f;

  CCAccelerometer() = default;
  ~CCAccelerometer() = default;
  CCAccelerometer(const CCAccelerometer&) = delete;
  CCAccelerometer& operator=(const CCAccelerometer&) = delete;

  /// The receiver of the readings; null stops delivery.
  void setDelegate(CCAccelerometerDelegate* pDelegate) { m_pDelegate = pDelegate; }
  CCAccelerometerDelegate* getDelegate() const { return m_pDelegate; }

  /// Seconds between readings wanted by the delegate; kept for a sensor.
  void setAccelerometerInterval(float interval) { m_fInterval = interval; }
  float getAccelerometerInterval() const { return m_fInterval; }

  /// Hands one reading to the delegate, when there is one; false when nobody
  /// received it.
  bool deliverReading(double x, double y, double z, double timestamp);

 private:
  CCAccelerometerDelegate* m_pDelegate = nullptr;
  float m_fInterval = kDefaultInterval;
};

NS_CC_END
