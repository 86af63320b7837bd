/*
 * Checks that CCLog formats printf-style into one line caught by a LogSink, and that text longer
 * than the limit is cut to kMaxLogLength - 1 characters.
 */
#include <gtest/gtest.h>

#include "engine2d.h"
#include "testkit/LogSink.h"

using namespace engine2d;

TEST(CCLog, LinesReachTheSinkFormatted) {
  testkit::LogSink sink;
  CCLog("value %d and %s", 42, "text");
  ASSERT_EQ(sink.lines().size(), 1u);
  EXPECT_EQ(sink.lines()[0], "value 42 and text");
}

TEST(CCLog, OverlongLineIsCutNotOverrun) {
  testkit::LogSink sink;
  std::string big(kMaxLogLength * 2, 'x');
  CCLog("%s", big.c_str());
  ASSERT_EQ(sink.lines().size(), 1u);
  EXPECT_EQ(sink.lines()[0].size(), static_cast<size_t>(kMaxLogLength - 1));
}
