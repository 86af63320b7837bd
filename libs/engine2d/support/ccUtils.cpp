/*
 * Rounds up to a power of two by smearing the highest bit downward.
 */
#include "support/ccUtils.h"

#include <cstdint>

NS_CC_BEGIN

unsigned long ccNextPOT(unsigned long x) {
  if (x > 0x80000000UL) {
    return 0;
  }
  uint32_t v = static_cast<uint32_t>(x);
  // Exact powers stay as they are: 8 becomes 7, smears to 7, and returns 8.
  v = v - 1;
  v = v | (v >> 1);
  v = v | (v >> 2);
  v = v | (v >> 4);
  v = v | (v >> 8);
  v = v | (v >> 16);
  return static_cast<uint32_t>(v + 1);
}

NS_CC_END
