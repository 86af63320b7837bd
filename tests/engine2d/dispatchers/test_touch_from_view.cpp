// Touches reported to the GL view reach the director's touch dispatcher, and
// the touch's locations come out in GL coordinates (y up).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCDirector.h"
#include "platform/linux/CCEGLView.h"
#include "testkit/GLFixtures.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

using namespace engine2d;

namespace {

struct Seen {
  std::string phase;
  CCPoint location;
  CCPoint start;
  CCPoint delta;
};

class LocationRecorder : public CCObject, public CCTouchDelegate {
 public:
  std::vector<Seen> seen;

  bool ccTouchBegan(CCTouch* t, CCEvent*) override {
    note("began", t);
    return true;
  }
  void ccTouchMoved(CCTouch* t, CCEvent*) override { note("moved", t); }
  void ccTouchEnded(CCTouch* t, CCEvent*) override { note("ended", t); }

 private:
  void note(const char* phase, CCTouch* t) {
    seen.push_back({phase, t->getLocation(), t->getStartLocation(), t->getDelta()});
  }
};

class TouchFromViewTest : public testkit::DirectorGLFixture {
 protected:
  void SetUp() override {
    DirectorGLFixture::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    view->setDesignResolutionSize(480, 320, kResolutionExactFit);
  }
};

void expectPoint(const CCPoint& expected, const CCPoint& actual, const std::string& what,
                 float tolerance = 0.01f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
  EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
}

TEST_F(TouchFromViewTest, ViewReportsArriveInGLCoordinates) {
  LocationRecorder* rec = new LocationRecorder();
  CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
  ASSERT_NE(dispatcher, nullptr);
  dispatcher->addTargetedDelegate(rec, 0, true);

  int id = 42;
  float x = 100, y = 270;  // view coordinates: origin top left, y down
  view->handleTouchesBegin(1, &id, &x, &y);
  x = 110;
  y = 260;
  view->handleTouchesMove(1, &id, &x, &y);
  x = 130;
  y = 230;
  view->handleTouchesEnd(1, &id, &x, &y);

  // The locations are the director's conversion of the view points (the
  // conversion's own precision is the director's business), so y is flipped.
  auto gl = [&](float vx, float vy) { return director->convertToGL(CCPoint(vx, vy)); };
  expectPoint(CCPoint(100, 50), gl(100, 270), "conversion flips y", 1.0f);

  ASSERT_EQ(rec->seen.size(), 3u);
  EXPECT_EQ(rec->seen[0].phase, "began");
  expectPoint(gl(100, 270), rec->seen[0].location, "began location");
  expectPoint(gl(100, 270), rec->seen[0].start, "began start");
  EXPECT_EQ(rec->seen[1].phase, "moved");
  expectPoint(gl(110, 260), rec->seen[1].location, "moved location");
  expectPoint(gl(100, 270), rec->seen[1].start, "moved start");
  expectPoint(gl(110, 260) - gl(100, 270), rec->seen[1].delta, "moved delta");
  EXPECT_EQ(rec->seen[2].phase, "ended");
  expectPoint(gl(130, 230), rec->seen[2].location, "ended location");
  expectPoint(gl(100, 270), rec->seen[2].start, "ended start");
  expectPoint(gl(130, 230) - gl(110, 260), rec->seen[2].delta, "ended delta");

  // While dispatch is off (a transition runs) the view's reports go nowhere.
  dispatcher->setDispatchEvents(false);
  id = 43;
  view->handleTouchesBegin(1, &id, &x, &y);
  view->handleTouchesEnd(1, &id, &x, &y);
  EXPECT_EQ(rec->seen.size(), 3u);
  dispatcher->setDispatchEvents(true);

  dispatcher->removeDelegate(rec);
  rec->release();
}

}  // namespace
