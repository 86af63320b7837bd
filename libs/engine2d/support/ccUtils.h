#pragma once
// Small numeric helpers.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/// Smallest power of two that is at least `x`, in 32-bit arithmetic: 0 gives
/// 0, and anything above 2^31 gives 0.
unsigned long ccNextPOT(unsigned long x);

NS_CC_END
