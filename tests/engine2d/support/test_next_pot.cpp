// Next power of two for texture sizes.

#include <gtest/gtest.h>

#include "support/ccUtils.h"

using namespace engine2d;

namespace {

TEST(CcNextPOT, Table) {
  const struct {
    unsigned long in, out;
  } cases[] = {
      {0, 0},
      {1, 1},
      {2, 2},
      {3, 4},
      {4, 4},
      {5, 8},
      {1023, 1024},
      {1024, 1024},
      {1025, 2048},
      {0x40000001UL, 0x80000000UL},
      {0x80000000UL, 0x80000000UL},
      {0x80000001UL, 0},
      {0xFFFFFFFFUL, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ccNextPOT(c.in), c.out) << "ccNextPOT(" << c.in << ")";
  }
}

TEST(CcNextPOT, ValuesBeyond32BitsGiveZero) {
  if (sizeof(unsigned long) > 4) {
    // Not truncated to their low 32 bits (which would give small powers).
    EXPECT_EQ(ccNextPOT(static_cast<unsigned long>(1) << 33 | 5), 0u);
    EXPECT_EQ(ccNextPOT(static_cast<unsigned long>(1) << 32), 0u);
  }
}

}  // namespace
