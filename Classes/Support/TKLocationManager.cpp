/*
 * A single shared location requester. startLocation marks a request as running and asks the
 * provider to start. The provider answers through didUpdateLocation, which stores the text, stops
 * updates and posts "GETLOCATION", or through didFailWithError, which ends the request. m_started
 * gates every step.
 */
#include "Support/TKLocationManager.h"

#include <cstdio>

#include "Ext/CCSafeNotificationCenter.h"

TKLocationManager* TKLocationManager::sharedInstance() {
  static TKLocationManager* s_instance = new TKLocationManager();
  return s_instance;
}

void TKLocationManager::startLocation() {
  if (m_started) {
    return;
  }
  // The flag is set before the provider is asked, so a failure reported synchronously still clears
  // it.
  m_started = true;
  std::string error = "no location service";
  // With no provider, the request fails with the default reason "no location service".
  if (!m_provider || !m_provider->startUpdates(this, &error)) {
    didFailWithError(error);
  }
}

void TKLocationManager::didUpdateLocation(double latitude, double longitude) {
  // Updates that arrive with no request running are dropped.
  if (!m_started) {
    return;
  }
  char text[96];
  // "%f" gives six decimals; 96 bytes holds two such values for any ordinary latitude and
  // longitude.
  std::snprintf(text, sizeof text, "%f,%f", latitude, longitude);
  m_location = text;
  if (m_provider) {
    m_provider->stopUpdates();
  }
  m_started = false;
  engine2d::extension::CCSafeNotificationCenter::sharedNotificationCenter()->postNotification(
      "GETLOCATION", nullptr);
}

void TKLocationManager::didFailWithError(const std::string& error) {
  m_started = false;
  engine2d::CCLog("Failed to get location, error: %s", error.c_str());
}
