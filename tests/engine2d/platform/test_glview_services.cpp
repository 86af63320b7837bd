// The clock, the fake clock of the test kit, the device facts and the
// accelerometer.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/CCAccelerometer.h"
#include "platform/CCDevice.h"
#include "platform/CCTime.h"
#include "testkit/FakeClock.h"

using namespace engine2d;

namespace {

// Turns a reading into fractional seconds so two readings compare as one number; for example {2,
// 500000} gives 2.5.
double seconds(const cc_timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

}  // namespace

TEST(CCTime, ReadsAMonotonicClockAndAlwaysReturnsZero) {
  // Both fields start at -1, so the range checks below show that the call really wrote them.
  cc_timeval a{-1, -1};
  EXPECT_EQ(CCTime::gettimeofdayEngine2d(&a, nullptr), 0);
  EXPECT_GE(a.tv_usec, 0);
  EXPECT_LT(a.tv_usec, 1000000);
  // Sleeps 20 ms and asks for at least 0.019 s, which leaves 1 ms of slack on the measured gap.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  cc_timeval b{};
  CCTime::gettimeofdayEngine2d(&b, nullptr);
  // timersubEngine2d takes the start first and the end second, and returns end minus start in
  // seconds.
  EXPECT_GE(CCTime::timersubEngine2d(&a, &b), 0.019);
  // A null output pointer still gives the return value 0.
  EXPECT_EQ(CCTime::gettimeofdayEngine2d(nullptr, nullptr), 0);
}

TEST(CCTime, DifferenceBorrowsAcrossTheSecond) {
  const cc_timeval start{10, 900000};
  const cc_timeval end{12, 100000};
  // 12 s 100000 µs minus 10 s 900000 µs needs one second borrowed: 1 s plus 200000 µs, or 1.2.
  // Swapping the arguments gives -1.2, and a null argument gives 0.0.
  EXPECT_DOUBLE_EQ(CCTime::timersubEngine2d(&start, &end), 1.2);
  EXPECT_DOUBLE_EQ(CCTime::timersubEngine2d(&end, &start), -1.2);
  EXPECT_EQ(CCTime::timersubEngine2d(nullptr, &end), 0.0);
}

TEST(FakeClock, ControlsTheEngineClockWhileItLives) {
  cc_timeval t{};
  {
    // While this object lives, the engine clock reads its time, which starts at 1000 s and 0 µs.
    testkit::FakeClock clock;
    CCTime::gettimeofdayEngine2d(&t, nullptr);
    EXPECT_EQ(t.tv_sec, 1000);
    EXPECT_EQ(t.tv_usec, 0);

    // 1/60 s is 16666.67 µs, read back as 16667.
    clock.advance(1.0 / 60);
    CCTime::gettimeofdayEngine2d(&t, nullptr);
    EXPECT_EQ(t.tv_sec, 1000);
    EXPECT_EQ(t.tv_usec, 16667);

    clock.advance(0.99);  // carries into the seconds
    CCTime::gettimeofdayEngine2d(&t, nullptr);
    // 16667 µs plus 990000 µs is 1006667 µs, which becomes 1001 s and 6667 µs.
    EXPECT_EQ(t.tv_sec, 1001);
    EXPECT_EQ(t.tv_usec, 6667);

    clock.advanceMicroseconds(-7000);  // borrows
    CCTime::gettimeofdayEngine2d(&t, nullptr);
    // 1001 s 6667 µs minus 7000 µs is 1000 s 999667 µs.
    EXPECT_EQ(t.tv_sec, 1000);
    EXPECT_EQ(t.tv_usec, 999667);

    // set normalises an overlong microsecond part: 5 s plus 2500000 µs is 7 s 500000 µs, or 7.5.
    clock.set(5, 2500000);
    EXPECT_EQ(clock.now().tv_sec, 7);
    EXPECT_EQ(clock.now().tv_usec, 500000);
    EXPECT_DOUBLE_EQ(clock.nowSeconds(), 7.5);
  }
  // The real clock is back: it moves by itself again.
  cc_timeval a{}, b{};
  CCTime::gettimeofdayEngine2d(&a, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  CCTime::gettimeofdayEngine2d(&b, nullptr);
  EXPECT_GT(seconds(b), seconds(a));
}

TEST(CCDevice, DpiDefaultsTo160AndIsNeverZero) {
  // The default must hold before any setDPI call, so this runs first.
  EXPECT_EQ(CCDevice::getDPI(), 160);
  const struct {
    int set;
    int expected;
  } cases[] = {{320, 320}, {0, 160}, {-5, 160}, {96, 96}};
  for (const auto& c : cases) {
    CCDevice::setDPI(c.set);
    EXPECT_EQ(CCDevice::getDPI(), c.expected) << "after setDPI(" << c.set << ")";
  }
  // Puts the default back for later tests, as the {0, 160} case shows.
  CCDevice::setDPI(0);
}

namespace {
// Counts the callbacks and copies the latest reading so each field can be checked.
class Shaker : public CCAccelerometerDelegate {
 public:
  int readings = 0;
  CCAcceleration last;
  void didAccelerate(CCAcceleration* a) override {
    ++readings;
    last = *a;
  }
};
}  // namespace

TEST(CCAccelerometer, DeliversInjectedReadingsToTheDelegateOnly) {
  CCAccelerometer accelerometer;
  EXPECT_FLOAT_EQ(accelerometer.getAccelerometerInterval(), 1.0f / 60);
  // With no delegate, deliverReading returns false. The interval defaults to 1/60.
  EXPECT_FALSE(accelerometer.deliverReading(0, 0, -1, 0.5));  // nobody listens

  Shaker shaker;
  accelerometer.setDelegate(&shaker);
  accelerometer.setAccelerometerInterval(0.02f);
  EXPECT_FLOAT_EQ(accelerometer.getAccelerometerInterval(), 0.02f);
  EXPECT_TRUE(accelerometer.deliverReading(0.5, -1.5, 2.0, 12.25));
  EXPECT_EQ(shaker.readings, 1);
  EXPECT_DOUBLE_EQ(shaker.last.x, 0.5);
  EXPECT_DOUBLE_EQ(shaker.last.y, -1.5);
  EXPECT_DOUBLE_EQ(shaker.last.z, 2.0);
  EXPECT_DOUBLE_EQ(shaker.last.timestamp, 12.25);

  // Clearing the delegate stops delivery again, and the count stays at 1.
  accelerometer.setDelegate(nullptr);
  EXPECT_FALSE(accelerometer.deliverReading(1, 1, 1, 13));
  EXPECT_EQ(shaker.readings, 1);
}
