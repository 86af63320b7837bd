// The lucky wheel: cell layout, the animated build-up, drags, the spin rules
// under a controlled clock, the lock and the notifications.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "View/Widget/TKRotateView.h"
#include "touch_dispatcher/CCTouchTime.h"
#include "UiWidgetsTestEnv.h"
#include "testkit/Pixels.h"

namespace {

using namespace TillKeep;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCTouch;
using Texts = std::vector<std::string>;

// Drives TKRotateView in a scene fixture whose clock and frames are stepped by hand, checking the
// wheel's cell layout, build-up, drags, spins and notifications. wheelData makes the data string:
// twelve id:count pairs, each followed by a comma, then the prize cell index. Cell 5 has id
// 100022, every other cell 100003 plus its index, and each count is the index plus one. The
// fixture builds a wheel with prize 3 at once. at() turns an angle into a touch point 60 points
// from the panel's centre, and drag() feeds touches through it while advancing the clock.
std::string wheelData(int prize) {
  std::string data;
  for (int i = 0; i < 12; ++i) {
    data += (i == 5 ? std::string("100022") : std::to_string(100003 + i)) + ":" +
            std::to_string(i + 1) + ",";
  }
  return data + std::to_string(prize);
}

class RotateViewTest : public uiwtest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (HasFatalFailure()) return;
    // Made before the wheel is built, so notifications under this name from set-up on are gathered
    // in seen(); several tests expect none until a touch.
    notes_.reset(new uiwtest::Notes("TKROTATENOTIFY"));
    wheel = TKRotateView::create();
    wheel->setPosition(CCPoint(100, 100));
    scene->addChild(wheel);
    wheel->addRotatePanel();
    // Prize cell 3 without the animation, so all twelve cells exist at once; the target angles
    // below are worked from it.
    wheel->setRotateData(wheelData(3), false);
    panel = wheel->getPanelChild();
    const engine2d::CCSize size = panel->getContentSize();
    // Half the panel's content size: pictures are placed around it in panel space, and at() uses
    // the same point for touches given in the wheel's space.
    centre = CCPoint(size.width / 2, size.height / 2);
  }
  void TearDown() override {
    notes_.reset();
    SceneTest::TearDown();
  }
  /// The view-space point `degrees` clockwise from the reference point's
  /// right, 60 points out.
  CCPoint at(double degrees) {
    // Degrees to radians; y is subtracted so positive angles turn clockwise on the y-up screen:
    // at(90) is (centre.x, centre.y - 60), straight below the centre, and at(0) straight right.
    const double r = degrees / 180 * M_PI;
    return CCPoint(centre.x + 60 * static_cast<float>(cos(r)),
                   centre.y - 60 * static_cast<float>(sin(r)));
  }
  /// A drag from `from` in `moves` steps of `step` degrees, `stepMs` apart,
  /// released `restMs` after the last move. Returns whether the touch was
  /// taken.
  bool drag(double from, int moves, double step, int stepMs, int restMs) {
    CCTouch* touch = touchAt(wheel, at(from));
    if (!wheel->ccTouchBegan(touch, nullptr)) return false;
    for (int i = 1; i <= moves; ++i) {
      // The clock moves before each move so the view sees the moves stepMs apart: drag(0, 5, 20,
      // 50, 0) turns 100 degrees over 250 ms.
      pump.clock().advance(stepMs / 1000.0);
      moveTouch(touch, wheel, at(from + step * i));
      wheel->ccTouchMoved(touch, nullptr);
    }
    // The finger rests restMs before release; 500 ms of rest keeps a fast drag from launching.
    pump.clock().advance(restMs / 1000.0);
    wheel->ccTouchEnded(touch, nullptr);
    return true;
  }
  const Texts& seen() { return notes_->seen; }

  TKRotateView* wheel = nullptr;
  CCNode* panel = nullptr;
  CCPoint centre;
  std::unique_ptr<uiwtest::Notes> notes_;
};

TEST_F(RotateViewTest, PanelPointerAndCellsFollowTheTagTable) {
  const engine2d::CCSize size = panel->getContentSize();
  EXPECT_EQ(wheel->getRadius(), size.width / 2 - 60);
  EXPECT_TRUE(panel->getPosition().equals(CCPoint(34 + size.width / 2, 22 + size.height / 2)));
  // Cell i sits 30 i degrees clockwise from the top, written from -150 to 180, and its background,
  // picture and count tags are 1000, 2000 and 2500 plus that angle: cell 7 is at 210, written
  // -150, so 850, 1850 and 2350, with sine -0.5 and cosine -0.866.
  const struct {
    int cell, bg, pic, count;
    float sine, cosine;
  } cases[] = {{0, 1000, 2000, 2500, 0, 1},        {3, 1090, 2090, 2590, 1, 0},
               {6, 1180, 2180, 2680, 0, -1},       {7, 850, 1850, 2350, -0.5f, -0.866f},
               {11, 970, 1970, 2470, -0.5f, 0.866f}};
  const float r = wheel->getRadius();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    CCNode* bg = panel->getChildByTag(c.bg);
    CCNode* pic = panel->getChildByTag(c.pic);
    auto* count = dynamic_cast<engine2d::CCLabelTTF*>(panel->getChildByTag(c.count));
    ASSERT_TRUE(bg && pic && count);
    // So cell 3 at 90 degrees sits r to the right of the centre and cell 6 r below it.
    EXPECT_NEAR(pic->getPositionX(), centre.x + c.sine * r, 1e-3);
    EXPECT_NEAR(pic->getPositionY(), centre.y + c.cosine * r, 1e-3);
    // Each picture is turned by its own angle, its tag minus 2000.
    EXPECT_EQ(pic->getRotation(), c.pic - 2000);
    EXPECT_EQ(pic->getScale(), 0.6f);
    // The count sits 40 points further in on the same spoke.
    EXPECT_NEAR(count->getPositionY(), centre.y + c.cosine * (r - 40), 1e-3);
    EXPECT_EQ(std::string(count->getString()), "X " + std::to_string(c.cell + 1));
  }
  EXPECT_EQ(wheel->getPrizeIndex(), 3);
  // Cell 5 carries the id 100022, shown with the picture "100022_1.png".
  auto* special = dynamic_cast<engine2d::CCSprite*>(panel->getChildByTag(2150));
  ASSERT_NE(special, nullptr);
  engine2d::CCSpriteFrame* frame =
      TKTextureController::shared()->createSpriteFrameTryFromSheet("100022_1.png");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(special->isFrameDisplayed(frame));
}

TEST_F(RotateViewTest, AnimatedBuildUpAddsOneCellEveryTwelfthOfASecondAndRefusesTouches) {
  panel->setRotation(40);
  wheel->setRotateData(wheelData(7), true);
  EXPECT_EQ(panel->getRotation(), 0);
  EXPECT_EQ(wheel->getPrizeIndex(), 7);
  auto pictures = [this] {
    int n = 0;
    // Picture tags are 2000 plus the twelve cell angles, -150 to 180 in steps of 30.
    for (int a = -150; a <= 180; a += 30) n += panel->getChildByTag(a + 2000) != nullptr;
    return n;
  };
  EXPECT_EQ(pictures(), 0);
  EXPECT_NE(panel->getChildByTag(1000), nullptr);  // backgrounds stay
  EXPECT_FALSE(wheel->ccTouchBegan(touchAt(wheel, at(0)), nullptr));
  pump.step(1, 0.001);  // the engine's timers start counting on the next frame
  EXPECT_EQ(pictures(), 0);
  // Each frame a little longer than 1/12 s adds one picture: 1, then 6 after five more, then all
  // 12 after seven more, when building stops.
  pump.step(1, 1.0 / 12 + 0.001);
  EXPECT_EQ(pictures(), 1);
  pump.step(5, 1.0 / 12 + 0.001);
  EXPECT_EQ(pictures(), 6);
  pump.step(7, 1.0 / 12 + 0.001);
  EXPECT_EQ(pictures(), 12);
  EXPECT_FALSE(wheel->isBuildingCells());
  EXPECT_TRUE(seen().empty());
}

TEST_F(RotateViewTest, ClockwiseFlickSpinsToThePrizeCell) {
  // 5 moves of 20 degrees, 50 ms apart: 100 degrees in 0.25 s = 400 deg/s.
  ASSERT_TRUE(drag(0, 5, 20, 50, 0));
  ASSERT_TRUE(wheel->isSpinning());
  EXPECT_EQ(seen(), Texts{"StartRotate"});
  EXPECT_EQ(wheel->getTargetAngle(), 1350);  // 720 - 30 x 3 + 360 x 2
  // The spin lasts the target over the flick speed: 1350 / 400 = 3.375 s.
  EXPECT_NEAR(wheel->getSpinDuration(), 1350.0 / 400, 1e-3);
  // Steps are 24 a second, truncated: 3.375 x 24 = 81.
  EXPECT_EQ(wheel->getStepCount(), static_cast<int>(1350.0 / 400 * 24));
  EXPECT_EQ(panel->getRotation(), 0);
  // The steps slow down and add up to the target.
  std::vector<float> angles{0};
  for (int i = 0; i < 400 && wheel->isSpinning(); ++i) {
    // Frames a shade over 1/24 s, each long enough for a step; 400 frames is well past the 81
    // steps.
    pump.step(1, 1.0 / 24 + 1e-4);
    angles.push_back(panel->getRotation());
  }
  EXPECT_FALSE(wheel->isSpinning());
  EXPECT_EQ(panel->getRotation(), 1350);
  EXPECT_EQ(seen(), (Texts{"StartRotate", "RotateFinished"}));
  ASSERT_GT(angles.size(), 10u);
  EXPECT_GT(angles[2] - angles[1], angles[angles.size() - 3] - angles[angles.size() - 4]);
  double sum = 0;
  const int n = wheel->getStepCount();
  // Step k of n covers the target times the fall of (100 - d k) squared over 10000, with d = 100 /
  // n; the terms telescope to all of 1350. With n = 81 the first step is about 33.1 degrees and
  // the last about 0.21, the slowing checked above.
  for (int k = 0; k < n; ++k) {
    const double d = 100.0 / n;
    sum += ((100 - d * k) * (100 - d * k) - (100 - d * (k + 1)) * (100 - d * (k + 1))) / 10000 *
           1350;
  }
  EXPECT_NEAR(sum, 1350, 1e-6);
}

TEST_F(RotateViewTest, AFlickReadInOneSlowFrameIsTimedByItsEvents) {
  // The finger went 5 x 20 degrees, 20 ms apart, and let go at once; the
  // game read the whole flick 400 ms later in one frame (a slow frame, or
  // a slow machine). The view tells when each report happened.
  struct Case {
    const char* what;
    int releaseAfterMs;  // after the last move
    bool spins;
  } cases[] = {{"let go while moving", 0, true}, {"held still for half a second", 500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    panel->setRotation(0);
    const double start = pump.clock().nowSeconds() * 1000.0;
    CCTouch* touch = touchAt(wheel, at(0));
    // The clock jumps 0.4 s before any callback runs, so it would place the whole flick in one
    // instant; only the report times set below tell the events apart.
    pump.clock().advance(0.4);
    // Each callback is told when its event happened, starting with the touch-down at the flick's
    // start.
    engine2d::setTouchReportTimeMs(start);
    ASSERT_TRUE(wheel->ccTouchBegan(touch, nullptr));
    for (int i = 1; i <= 5; ++i) {
      moveTouch(touch, wheel, at(20.0 * i));
      engine2d::setTouchReportTimeMs(start + 20.0 * i);
      wheel->ccTouchMoved(touch, nullptr);
    }
    engine2d::setTouchReportTimeMs(start + 100.0 + c.releaseAfterMs);
    wheel->ccTouchEnded(touch, nullptr);
    // Cleared after the flick so the report time does not carry into the next case.
    engine2d::setTouchReportTimeMs(0);
    EXPECT_EQ(wheel->isSpinning(), c.spins);
    if (c.spins) {
      // 100 degrees in 0.1 s: 1000 degrees a second, two extra turns.
      EXPECT_NEAR(wheel->getSpinDuration(), wheel->getTargetAngle() / 1000.0, 1e-3);
      // At 1000 degrees a second the target is 720 - 90 + 1080 = 1710, one turn more than the 1350
      // of a 400 degrees a second flick, so the spin lasts 1.71 s.
      EXPECT_EQ(wheel->getTargetAngle(), 720 - 30 * 3 + 360 * 3);
      pump.step(400, 1.0 / 60);
      EXPECT_FALSE(wheel->isSpinning());
    }
  }
}

TEST_F(RotateViewTest, AnticlockwiseFlickSpinsTheOtherWay) {
  ASSERT_TRUE(drag(0, 5, -20, 50, 0));
  ASSERT_TRUE(wheel->isSpinning());
  EXPECT_EQ(wheel->getTargetAngle(), -30 * 3 - 360 - 360 * 2);
  // Five seconds of frames outlast the 1170 / 400, about 2.9 s, spin.
  pump.step(300, 1.0 / 60);
  EXPECT_EQ(panel->getRotation(), wheel->getTargetAngle());
  EXPECT_EQ(seen(), (Texts{"StartRotate", "RotateFinished"}));
}

TEST_F(RotateViewTest, DragsThatDoNotLaunchLeaveTheWheelWhereItWasDragged) {
  // Three drags that must not launch: 2 x 7 = 14 degrees in all; a fast drag held still 500 ms
  // before release; and 10 degrees every 400 ms, 25 degrees a second.
  const struct {
    const char* what;
    int moves;
    double step;
    int stepMs, restMs;
  } cases[] = {
      {"turned under 15 degrees", 2, 7, 10, 0},
      {"rested before release", 5, 20, 50, 500},
      {"slow drag", 5, 10, 400, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    panel->setRotation(0);
    ASSERT_TRUE(drag(10, c.moves, c.step, c.stepMs, c.restMs));
    EXPECT_FALSE(wheel->isSpinning());
    // The panel keeps the angle the finger turned it through: 14, 100 or 50 degrees.
    EXPECT_NEAR(panel->getRotation(), c.moves * c.step, 0.01);
    EXPECT_TRUE(seen().empty());
    EXPECT_FALSE(wheel->isDragging());
  }
}

TEST_F(RotateViewTest, DraggingAcrossTheLeftSideStaysSmooth) {
  for (double step : {20.0, -20.0}) {
    panel->setRotation(0);
    CCTouch* touch = touchAt(wheel, at(step > 0 ? 170 : -170));
    ASSERT_TRUE(wheel->ccTouchBegan(touch, nullptr));
    // 170 to 190 reads as 170 to -170: a raw change of -340 that must come out as +20, and the
    // mirror case as -20.
    moveTouch(touch, wheel, at(step > 0 ? 190 : -190));  // across +-180
    wheel->ccTouchMoved(touch, nullptr);
    EXPECT_NEAR(wheel->getLastDelta(), step, 0.01);
    EXPECT_NEAR(panel->getRotation(), step, 0.01);
    wheel->ccTouchCancelled(touch, nullptr);
    EXPECT_FALSE(wheel->isDragging());
  }
  EXPECT_NEAR(wheel->getAngleByTouchPoint(at(90)), 90, 1e-3);
  EXPECT_NEAR(wheel->getAngleByTouchPoint(at(-45)), -45, 1e-3);
  // A touch on the centre has no direction; the view answers 0 for it.
  EXPECT_EQ(wheel->getAngleByTouchPoint(centre), 0);
}

TEST_F(RotateViewTest, LockedWheelShowsItsCoverAndOnlyAnswersTouchBegan) {
  // Locking adds a cover as the container's last child, scaled to the panel's width plus 0.1 and
  // placed at the panel's position.
  wheel->setEnabled(false);
  CCNode* cover = wheel->getContainer()->getChildByTag(TKRotateView::kCoverTag);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(wheel->getContainer()->getChildren()->lastObject(), cover);
  EXPECT_NEAR(cover->getScale(),
              panel->getContentSize().width / cover->getContentSize().width + 0.1f, 1e-5);
  EXPECT_TRUE(cover->getPosition().equals(panel->getPosition()));
  // A locked wheel refuses the touch yet still posts TouchBegan.
  EXPECT_FALSE(wheel->ccTouchBegan(touchAt(wheel, at(0)), nullptr));
  EXPECT_EQ(seen(), Texts{"TouchBegan"});
  wheel->setEnabled(true);
  EXPECT_EQ(wheel->getContainer()->getChildByTag(TKRotateView::kCoverTag), nullptr);
  // Locking during a spin lets it finish.
  ASSERT_TRUE(drag(0, 5, 20, 50, 0));
  wheel->setEnabled(false);
  pump.step(300, 1.0 / 60);
  EXPECT_EQ(panel->getRotation(), 1350);
  EXPECT_EQ(seen(), (Texts{"TouchBegan", "StartRotate", "RotateFinished"}));
  // Outside the panel nothing is taken.
  wheel->setEnabled(true);
  EXPECT_FALSE(wheel->ccTouchBegan(touchAt(wheel, CCPoint(5, 5)), nullptr));
}

TEST_F(RotateViewTest, NewDataStopsASpinWithoutFinishing) {
  ASSERT_TRUE(drag(0, 5, 20, 50, 0));
  pump.step(10, 1.0 / 60);
  ASSERT_TRUE(wheel->isSpinning());
  const float during = panel->getRotation();
  // Loading data mid-spin stops the wheel where it is, takes the new prize 1, and never posts
  // RotateFinished.
  wheel->setRotateData(wheelData(1), false);
  EXPECT_FALSE(wheel->isSpinning());
  EXPECT_EQ(panel->getRotation(), during);
  pump.step(300, 1.0 / 60);
  EXPECT_EQ(seen(), Texts{"StartRotate"});
  EXPECT_EQ(wheel->getPrizeIndex(), 1);
}

TEST_F(RotateViewTest, WithoutAValidPrizeCellTheWheelNeverSpins) {
  // The wheel cannot pick a prize itself: data without a prize cell 0 to 11
  // lets the wheel be dragged, and a flick does not spin it.
  std::string cells;
  // Twelve cells of count 1, ending with a comma and no prize; each case appends its own.
  for (int i = 0; i < 12; ++i) cells += std::to_string(100003 + i) + ":1,";
  // Out of range, negative, huge, not numeric, missing, and with the last comma dropped so a
  // cell's pair stands where the prize belongs.
  const struct {
    const char* what;
    std::string data;
  } cases[] = {
      {"12", cells + "12"},         {"-1", cells + "-1"},
      {"25", cells + "25"},         {"99999999", cells + "99999999"},
      {"not a number", cells + "x"}, {"empty", cells},
      {"twelve fields", cells.substr(0, cells.size() - 1)},
  };
  for (bool animate : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (animate ? " animated" : ""));
      wheel->setRotateData(c.data, animate);
      // Fourteen frames over 1/12 s, one more than the thirteen the animated build-up takes.
      pump.step(14, 1.0 / 12 + 0.001);  // the animated build-up ends
      panel->setRotation(0);
      EXPECT_EQ(wheel->getPrizeIndex(), -1);
      ASSERT_TRUE(drag(0, 5, 20, 50, 0));  // launches with a valid prize
      EXPECT_FALSE(wheel->isSpinning());
      EXPECT_NEAR(panel->getRotation(), 100, 0.01);
      EXPECT_TRUE(seen().empty());
    }
  }
  // Back to valid data, the same flick spins to its cell.
  wheel->setRotateData(wheelData(11), false);
  panel->setRotation(0);
  ASSERT_TRUE(drag(0, 5, 20, 50, 0));
  EXPECT_TRUE(wheel->isSpinning());
  // 720 - 330 + 720 = 1110 degrees.
  EXPECT_EQ(wheel->getTargetAngle(), 720 - 30 * 11 + 360 * 2);
}

TEST_F(RotateViewTest, LockedOrHiddenDuringADragTheWheelTakesTheNextTouch) {
  // The finger is lifted (or its touch cancelled) while the wheel is locked
  // or hidden: once back, the wheel takes a new touch, and the locked
  // release did not spin it.
  const struct {
    const char* what;
    bool hide;
    bool cancel;
  } cases[] = {{"locked, lifted", false, false},
               {"locked, cancelled", false, true},
               {"hidden, lifted", true, false},
               {"hidden, cancelled", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    panel->setRotation(0);
    // The launching flick of the other tests, 100 degrees at 400 degrees a second, kept
    // unreleased.
    CCTouch* touch = touchAt(wheel, at(0));
    ASSERT_TRUE(wheel->ccTouchBegan(touch, nullptr));
    for (int i = 1; i <= 5; ++i) {
      pump.clock().advance(0.05);
      moveTouch(touch, wheel, at(20.0 * i));
      wheel->ccTouchMoved(touch, nullptr);
    }
    if (c.hide) {
      wheel->setVisible(false);
    } else {
      wheel->setEnabled(false);
    }
    if (c.cancel) {
      wheel->ccTouchCancelled(touch, nullptr);
    } else {
      wheel->ccTouchEnded(touch, nullptr);
    }
    EXPECT_FALSE(wheel->isDragging());
    wheel->setVisible(true);
    wheel->setEnabled(true);
    EXPECT_FALSE(wheel->isSpinning());
    EXPECT_TRUE(seen().empty());
    CCTouch* next = touchAt(wheel, at(0));
    EXPECT_TRUE(wheel->ccTouchBegan(next, nullptr));
    EXPECT_TRUE(wheel->isDragging());
    wheel->ccTouchCancelled(next, nullptr);
  }
}

TEST_F(RotateViewTest, ScreenshotMidSpin) {
  ASSERT_TRUE(drag(0, 5, 20, 50, 0));
  // Forty frames, about 0.67 s, into the 3.375 s spin.
  pump.step(40, 1.0 / 60);
  ASSERT_TRUE(wheel->isSpinning());
  drawScene();
  std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
  const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/lucky_wheel_spinning.png";
  // Reads back the 1024 x 768 frame just drawn and saves it as a PNG.
  EXPECT_TRUE(testkit::writePng(path, 1024, 768, testkit::readPixels(0, 0, 1024, 768)));
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace
