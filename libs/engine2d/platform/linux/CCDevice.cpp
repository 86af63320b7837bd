/*
 * Keeps the DPI in an atomic shared by all threads; a value of zero or below resets it to
 * kDefaultDPI.
 */
#include "platform/CCDevice.h"

#include <atomic>

NS_CC_BEGIN

namespace {
std::atomic<int> g_dpi{CCDevice::kDefaultDPI};
}  // namespace

int CCDevice::getDPI() { return g_dpi.load(std::memory_order_relaxed); }

void CCDevice::setDPI(int dpi) {
  g_dpi.store(dpi > 0 ? dpi : kDefaultDPI, std::memory_order_relaxed);
}

NS_CC_END
