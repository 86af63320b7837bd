#pragma once
// The difference between the device clock and the game server's clock, and
// the device's wall clock it is applied to.

#include <functional>

namespace TillKeep {

class TKGlobalDefine {
 public:
  /// Seconds since the epoch of the device's wall clock.
  using DeviceClock = std::function<long long()>;

  /// The singleton; made on first use with a delta and a stamp of 0.
  static TKGlobalDefine* shared();

  virtual ~TKGlobalDefine();

  /// Device clock minus the server's clock, in whole seconds.
  virtual int getDeltaTime() const { return m_deltaTime; }
  virtual void setDeltaTime(int delta) { m_deltaTime = delta; }
  /// A time stamp the game controller keeps at each completed load.
  virtual int getCurTimeSecond() const { return m_curTimeSecond; }
  virtual void setCurTimeSecond(int stamp) { m_curTimeSecond = stamp; }
  virtual int getMaxResendCount() const { return m_maxResendCount; }
  virtual void setMaxResendCount(int count) { m_maxResendCount = count; }

  /// The device's wall clock, `time()`, as a 32-bit second count.
  static int deviceTime();
  /// Replaces the device's wall clock (tests run the game's timers on a
  /// clock they move themselves); an empty function restores `time()`.
  static void setDeviceClock(DeviceClock clock);

 private:
  TKGlobalDefine() = default;
  TKGlobalDefine(const TKGlobalDefine&) = delete;
  TKGlobalDefine& operator=(const TKGlobalDefine&) = delete;

  int m_deltaTime = 0;
  int m_curTimeSecond = 0;
  int m_maxResendCount = 3;
};

}  // namespace TillKeep
