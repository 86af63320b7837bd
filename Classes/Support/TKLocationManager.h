#pragma once
// One location fix on request. The fix is kept as the text "lat,lon" (each
// with six decimals) and announced with "GETLOCATION" on the safe centre; a
// failure is only logged, the caller may start again.
//
// Where the fix comes from is the platform's location service (a Provider);
// the Linux build has none, so every request fails at once.

#include <string>

class TKLocationManager {
 public:
  /// The platform's location service.
  class Provider {
   public:
    virtual ~Provider() = default;
    /// Starts updates at about ten metres' accuracy and a 100 m distance
    /// filter; the service answers through didUpdateLocation or
    /// didFailWithError. False (with a reason) when it cannot start.
    virtual bool startUpdates(TKLocationManager* receiver, std::string* error) = 0;
    virtual void stopUpdates() = 0;
  };

  static TKLocationManager* sharedInstance();
  /// The service requests go to (not owned); null: none (the default).
  void setProvider(Provider* provider) { m_provider = provider; }

  /// Nothing while a request runs; otherwise starts one.
  void startLocation();
  /// The text of the last fix, "" before the first.
  const std::string& getLocation() const { return m_location; }
  bool isStarted() const { return m_started; }

  /// A new position. Taken only while a request runs: stored, updates
  /// stopped, request ended and "GETLOCATION" posted.
  void didUpdateLocation(double latitude, double longitude);
  /// The request failed: it ends, the error is logged, nothing is posted.
  void didFailWithError(const std::string& error);

 private:
  TKLocationManager() = default;

  Provider* m_provider = nullptr;
  bool m_started = false;
  std::string m_location;
};
