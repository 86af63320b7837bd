/*
 * Keeps the server clock offset in a singleton and a replaceable device clock that falls back to
 * time() when none is set.
 */
#include "Util/Conf/TKGlobalDefine.h"

#include <cstdint>
#include <ctime>

namespace TillKeep {

namespace {

TKGlobalDefine* s_sharedGlobalDefine = nullptr;

TKGlobalDefine::DeviceClock& deviceClock() {
  static TKGlobalDefine::DeviceClock clock;
  return clock;
}

}  // namespace

TKGlobalDefine* TKGlobalDefine::shared() {
  if (s_sharedGlobalDefine == nullptr) s_sharedGlobalDefine = new TKGlobalDefine();
  return s_sharedGlobalDefine;
}

TKGlobalDefine::~TKGlobalDefine() = default;

int TKGlobalDefine::deviceTime() {
  // A set clock replaces time(); an empty function, which is the default, tests false, so time()
  // is read instead.
  long long seconds = deviceClock() ? deviceClock()() : static_cast<long long>(std::time(nullptr));
  // Times are 32-bit second counts throughout the game and the protocol.
  return static_cast<int32_t>(static_cast<uint32_t>(seconds));
}

void TKGlobalDefine::setDeviceClock(DeviceClock clock) { deviceClock() = std::move(clock); }

}  // namespace TillKeep
