// Touch reports of the platform turned into CCTouch objects in five slots and
// handed to a real touch dispatcher.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "platform/linux/CCEGLView.h"
#include "testkit/GLTestEnv.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace engine2d;

namespace {

// One touch as a receiver saw it: the slot from getID, then the current, previous and start points
// in view.
struct Seen {
  int slot;
  CCPoint point, previous, start;
};

// A standard receiver: sees every touch of every report.
class Recorder : public CCObject, public CCTouchDelegate {
 public:
  // Each entry is one callback's report: the touches it carried, ordered by slot.
  std::vector<std::vector<Seen>> began, moved, ended, cancelled;

  void ccTouchesBegan(CCSet* touches, CCEvent*) override { began.push_back(collect(touches)); }
  void ccTouchesMoved(CCSet* touches, CCEvent*) override { moved.push_back(collect(touches)); }
  void ccTouchesEnded(CCSet* touches, CCEvent*) override { ended.push_back(collect(touches)); }
  void ccTouchesCancelled(CCSet* touches, CCEvent*) override {
    cancelled.push_back(collect(touches));
  }

 private:
  // Sorts by slot, so the checks compare fixed slot lists whatever order the set yields.
  static std::vector<Seen> collect(CCSet* touches) {
    std::vector<Seen> out;
    for (CCSetIterator it = touches->begin(); it != touches->end(); ++it) {
      CCTouch* t = static_cast<CCTouch*>(*it);
      out.push_back({t->getID(), t->getLocationInView(), t->getPreviousLocationInView(),
                     t->getStartLocationInView()});
    }
    std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) { return a.slot < b.slot; });
    return out;
  }
};

// The slot numbers of a report in slot order, for comparison with an expected list.
std::vector<int> slotsOf(const std::vector<Seen>& report) {
  std::vector<int> slots;
  for (const Seen& s : report) slots.push_back(s.slot);
  return slots;
}

}  // namespace

class GLViewTouches : public ::testing::Test {
 protected:
  void SetUp() override {
    // Empties the autorelease pools, so no objects are left pending from earlier tests.
    CCPoolManager::purgePoolManager();
    view_ = testkit::ensureGLView(480, 320);
    // Some tests change the frame size, so each test resets it to 480 by 320.
    view_->setFrameSize(480, 320);
    dispatcher_ = new CCTouchDispatcher();
    ASSERT_TRUE(dispatcher_->init());
    recorder_ = new Recorder();
    // Added as a standard delegate, so the recorder gets the whole touch set of each report.
    dispatcher_->addStandardDelegate(recorder_, 0);
    view_->setTouchDelegate(dispatcher_);
  }
  void TearDown() override {
    // Frees every slot a test may have left in use.
    std::vector<int> ids = {100, 101, 102, 103, 104, 105, 106, 107, 200, 201};
    std::vector<float> xs(ids.size(), 0.f), ys(ids.size(), 0.f);
    // The list covers every id the tests begin with, so no slot stays taken into the next test.
    view_->handleTouchesCancel(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
    // Detaches the dispatcher from the view before it is released, so the view keeps no pointer to
    // it.
    view_->setTouchDelegate(nullptr);
    dispatcher_->removeAllDelegates();
    dispatcher_->release();
    recorder_->release();
    CCPoolManager::purgePoolManager();
  }

  // Each helper sends one report in which every listed finger has the same point.
  void begin(std::vector<int> ids, float x = 10, float y = 20) {
    std::vector<float> xs(ids.size(), x), ys(ids.size(), y);
    view_->handleTouchesBegin(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
  }
  void move(std::vector<int> ids, float x, float y) {
    std::vector<float> xs(ids.size(), x), ys(ids.size(), y);
    view_->handleTouchesMove(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
  }
  void end(std::vector<int> ids, float x = 0, float y = 0) {
    std::vector<float> xs(ids.size(), x), ys(ids.size(), y);
    view_->handleTouchesEnd(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
  }

  // Raw pointers: SetUp creates them and TearDown releases the dispatcher and the recorder.
  CCEGLView* view_ = nullptr;
  CCTouchDispatcher* dispatcher_ = nullptr;
  Recorder* recorder_ = nullptr;
};

TEST_F(GLViewTouches, SixthFingerIsIgnoredForItsWholeLife) {
  // There are only five slots. Ids 100 to 104 take slots 0 to 4, and 105 gets none.
  begin({100, 101, 102, 103, 104, 105});
  ASSERT_EQ(recorder_->began.size(), 1u);
  EXPECT_EQ(slotsOf(recorder_->began[0]), (std::vector<int>{0, 1, 2, 3, 4}));

  // The ignored finger's later reports find nothing.
  move({105}, 50, 50);
  EXPECT_TRUE(recorder_->moved.empty());
  end({105});
  EXPECT_TRUE(recorder_->ended.empty());
  // Still five touches down: a new finger finds no slot either.
  begin({106});
  // The began count stays at 1, so the new finger was dropped.
  EXPECT_EQ(recorder_->began.size(), 1u);
}

TEST_F(GLViewTouches, FreedSlotIsReusedLowestFirst) {
  begin({100, 101, 102, 103, 104});
  end({102});  // frees slot 2
  end({100});  // frees slot 0
  ASSERT_EQ(recorder_->ended.size(), 2u);
  // The ended reports come in call order, so the first one holds slot 2.
  EXPECT_EQ(slotsOf(recorder_->ended[0]), std::vector<int>{2});

  // New fingers take the lowest free slot. Id 200 gets 0 and id 201 gets 2, even though slot 2 was
  // freed first.
  begin({200});
  begin({201});
  ASSERT_EQ(recorder_->began.size(), 3u);
  EXPECT_EQ(slotsOf(recorder_->began[1]), std::vector<int>{0});
  EXPECT_EQ(slotsOf(recorder_->began[2]), std::vector<int>{2});
}

TEST_F(GLViewTouches, BeginForAnIdInUseIsIgnored) {
  begin({100}, 10, 10);
  // A second begin for an id already down is not delivered and does not move the touch.
  begin({100}, 99, 99);
  ASSERT_EQ(recorder_->began.size(), 1u);
  move({100}, 20, 20);
  ASSERT_EQ(recorder_->moved.size(), 1u);
  EXPECT_EQ(recorder_->moved[0][0].previous.x, 10);  // not 99
}

TEST_F(GLViewTouches, TwoMovesKeepTheStartAndGiveTheSecondToLastAsPrevious) {
  begin({100}, 10, 20);
  // After two moves, previous is the point before the latest move and start is the begin point.
  move({100}, 30, 40);
  move({100}, 50, 60);
  ASSERT_EQ(recorder_->moved.size(), 2u);
  const Seen& last = recorder_->moved[1][0];
  EXPECT_EQ(last.point.x, 50);
  EXPECT_EQ(last.point.y, 60);
  EXPECT_EQ(last.previous.x, 30);
  EXPECT_EQ(last.previous.y, 40);
  EXPECT_EQ(last.start.x, 10);
  EXPECT_EQ(last.start.y, 20);
}

TEST_F(GLViewTouches, EndWithOneKnownAndOneUnknownIdDeliversOneTouch) {
  begin({100, 101});
  // Id 555 holds no slot and is dropped. Id 101's touch takes the end report's point before it is
  // delivered.
  end({101, 555}, 70, 80);
  ASSERT_EQ(recorder_->ended.size(), 1u);
  ASSERT_EQ(recorder_->ended[0].size(), 1u);
  EXPECT_EQ(recorder_->ended[0][0].slot, 1);
  EXPECT_EQ(recorder_->ended[0][0].point.x, 70);  // the end report's point
  EXPECT_EQ(recorder_->ended[0][0].point.y, 80);
}

TEST_F(GLViewTouches, CancelFreesTheSlotAndDeliversToCancelled) {
  begin({100, 101});
  std::vector<int> ids = {100};
  float x = 1, y = 2;
  // Single values are passed as one-element arrays.
  view_->handleTouchesCancel(1, ids.data(), &x, &y);
  ASSERT_EQ(recorder_->cancelled.size(), 1u);
  EXPECT_EQ(slotsOf(recorder_->cancelled[0]), std::vector<int>{0});
  // Slot 0, freed by the cancel, goes to the next finger.
  begin({102});
  EXPECT_EQ(slotsOf(recorder_->began.back()), std::vector<int>{0});
}

TEST_F(GLViewTouches, MoveOfUnknownIdsDeliversNothing) {
  // These ids were never begun, so nothing is delivered.
  move({300, 301}, 5, 5);
  EXPECT_TRUE(recorder_->moved.empty());
}

TEST_F(GLViewTouches, PointsAreConvertedFromFrameToDesignPoints) {
  view_->setFrameSize(480, 360);
  view_->setDesignResolutionSize(240, 160, kResolutionShowAll);  // scale 2, viewport y 20
  // Show-all takes the smaller scale, min(480/240, 360/160) = 2. The 320-high content sits
  // (360-320)/2 = 20 down. So (100, 120) maps to (100/2, (120-20)/2) = (50, 50).
  begin({100}, 100, 120);
  ASSERT_EQ(recorder_->began.size(), 1u);
  EXPECT_FLOAT_EQ(recorder_->began[0][0].point.x, 50);
  EXPECT_FLOAT_EQ(recorder_->began[0][0].point.y, 50);
  end({100});
  // Restores the frame and the design size for the other tests in this fixture.
  view_->setFrameSize(480, 320);
  view_->setDesignResolutionSize(480, 320, kResolutionExactFit);
}

// Unequal scales: x by 1024 / 960, y by 768 / 640 = 1.2. Each coordinate
// must be divided by its own scale in every phase.
TEST_F(GLViewTouches, PointsUnderUnequalScalesUseEachAxisOwnScale) {
  view_->setFrameSize(1024, 768);
  view_->setDesignResolutionSize(960, 640, kResolutionExactFit);
  // The check only means something if the two scales differ.
  ASSERT_NE(view_->getScaleX(), view_->getScaleY());
  begin({100}, 512, 384);
  begin({101}, 0, 768);
  move({100}, 256, 192);
  end({100}, 768, 576);
  std::vector<int> ids = {101};
  std::vector<float> xs = {1024}, ys = {0};
  view_->handleTouchesCancel(1, ids.data(), xs.data(), ys.data());

  struct Phase {
    const char* name;
    const std::vector<std::vector<Seen>>& reports;
    float x, y;
  };
  // Expected points divide x by 1024/960 and y by 1.2. For example 512 and 384 give 480 and 320,
  // and 768 and 576 give 720 and 480.
  const Phase phases[] = {{"began", recorder_->began, 480, 320},
                          {"moved", recorder_->moved, 240, 160},
                          {"ended", recorder_->ended, 720, 480},
                          {"cancelled", recorder_->cancelled, 960, 0}};
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.name);
    ASSERT_FALSE(p.reports.empty());
    EXPECT_NEAR(p.reports[0][0].point.x, p.x, 1e-3);
    EXPECT_NEAR(p.reports[0][0].point.y, p.y, 1e-3);
  }
  // The second finger's y is 768/1.2 = 640. The move's previous y is the begin point's 384/1.2 =
  // 320. The end keeps the converted start, 512 → 480.
  EXPECT_NEAR(recorder_->began[1][0].point.y, 640, 1e-3) << "second finger";
  EXPECT_NEAR(recorder_->moved[0][0].previous.y, 320, 1e-3);
  EXPECT_NEAR(recorder_->ended[0][0].start.x, 480, 1e-3);
  view_->setFrameSize(480, 320);
  view_->setDesignResolutionSize(480, 320, kResolutionExactFit);
}

// After the end the slot gives up its touch, but a receiver that retained it keeps it alive and up
// to date.
TEST_F(GLViewTouches, TouchOutlivesItsSlotWhileAReceiverHoldsIt) {
  struct Keeper : Recorder {
    CCTouch* kept = nullptr;
    void ccTouchesEnded(CCSet* touches, CCEvent* e) override {
      Recorder::ccTouchesEnded(touches, e);
      kept = static_cast<CCTouch*>(touches->anyObject());
      kept->retain();
    }
  };
  Keeper* keeper = new Keeper();
  // Registered next to the recorder, so it also gets the end report.
  dispatcher_->addStandardDelegate(keeper, -1);
  begin({100}, 7, 8);
  end({100}, 9, 10);
  ASSERT_NE(keeper->kept, nullptr);
  // Once the slot is freed, the keeper's retain is the only reference left, and the location still
  // shows the end point.
  EXPECT_EQ(keeper->kept->retainCount(), 1u);  // only the keeper's reference is left
  EXPECT_EQ(keeper->kept->getLocationInView().x, 9);
  keeper->kept->release();
  // The keeper is removed from the dispatcher before its last release, so the dispatcher keeps no
  // pointer to it.
  dispatcher_->removeDelegate(keeper);
  keeper->release();
}
