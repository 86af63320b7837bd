/*
 * Builds one CCAcceleration from the four values and hands it to the delegate, or returns false
 * when no delegate is set.
 */
#include "platform/CCAccelerometer.h"

NS_CC_BEGIN

bool CCAccelerometer::deliverReading(double x, double y, double z, double timestamp) {
  if (m_pDelegate == nullptr) {
    return false;
  }
  CCAcceleration reading;
  reading.x = x;
  reading.y = y;
  reading.z = z;
  reading.timestamp = timestamp;
  m_pDelegate->didAccelerate(&reading);
  return true;
}

NS_CC_END
