// The interface layer: its containers, the connecting mask, the drag
// threshold and finger-over highlighting of map objects.

#include "Model/TKEntity.h"
#include "StageTestEnv.h"
#include "Util/NotifyUtil.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/UI/LoadingWindow.h"
#include "View/Layer/UI/TKMaskLayer.h"
#include "gamekit/doubles/TKIsoEntity.h"

using engine2d::CCNode;
using engine2d::CCPoint;
using TillKeep::GridPoint;
using TillKeep::TKIsoEntity;

namespace {

class Interface : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    gamekit::resetViewCalls();
  }
  void TearDown() override {
    TillKeep::NotifyUtil::shared()->postNotification("HideMaskLayer");
    StageTest::TearDown();
  }
  // A map object on cell (x, y) (a 1 x 1 footprint).
  TKIsoEntity* plotAt(int x, int y) {
    auto* view = new gamekit::RecordingView();
    view->init();
    view->autorelease();
    TillKeep::TKEntity* model = TillKeep::TKEntity::create();
    model->isoX = x;
    model->isoY = y;
    view->initData(model);
    stage->addIsoObject(view, 1300, 0, false);
    return view;
  }
  engine2d::CCTouch* touchAt(float x, float y) {
    auto* touch = new engine2d::CCTouch();
    touch->autorelease();
    touch->setTouchInfo(0, x, static_cast<float>(height) - y);
    return touch;
  }
};

TEST_F(Interface, ContainersStandAtTheirNumbers) {
  for (int tag : {2400, 2500, 2501, 2600}) {
    CCNode* layer = ui->getChildByTag(tag);
    ASSERT_NE(nullptr, layer) << tag;
    EXPECT_EQ(tag, layer->getZOrder());
    EXPECT_EQ(CCPoint(0, 0).x, layer->getPositionX());
  }
  EXPECT_EQ(nullptr, ui->getMaskLayer()->getParent());
}

TEST_F(Interface, TheMaskShowsOnceBlocksAtOnceAndDimsAfterTwoSeconds) {
  TillKeep::NotifyUtil* notify = TillKeep::NotifyUtil::shared();
  notify->postNotification("HideMaskLayer");  // none shown: nothing
  notify->postNotification("ShowMaskLayer");
  notify->postNotification("ShowMaskLayer");
  TillKeep::TKMaskLayer* mask = ui->getMaskLayer();
  ASSERT_EQ(ui, mask->getParent());
  EXPECT_EQ(3000, mask->getZOrder());
  unsigned int masks = 0;
  for (unsigned int i = 0; i < ui->getChildrenCount(); ++i) {
    if (ui->getChildren()->objectAtIndex(i) == mask) ++masks;
  }
  EXPECT_EQ(1u, masks);
  // It takes touches at once, though nothing shows yet.
  stage->setLastTouchPos(CCPoint(-1, -1));
  touchDown(1, 300, 300);
  touchUp(1, 300, 300);
  EXPECT_EQ(CCPoint(-1, -1).x, stage->getLastTouchPos().x);
  EXPECT_FALSE(mask->getLoadingWindow()->isVisible());
  EXPECT_EQ(0, mask->getOpacity());
  frames(110);  // about 1.8 s
  EXPECT_FALSE(mask->getLoadingWindow()->isVisible());
  frames(20);
  EXPECT_TRUE(mask->getLoadingWindow()->isVisible());
  EXPECT_EQ(128, mask->getOpacity());
  notify->postNotification("HideMaskLayer");
  EXPECT_EQ(nullptr, mask->getParent());
  EXPECT_EQ(0, mask->getOpacity());
  touchDown(1, 300, 300);  // reaches the stage again
  touchUp(1, 300, 300);
  EXPECT_FLOAT_EQ(300, stage->getLastTouchPos().x);
}

TEST_F(Interface, TheConnectingFlagTurnsAFullCircleInSixTenths) {
  TillKeep::LoadingWindow* window = TillKeep::LoadingWindow::create();
  ui->addChild(window);
  window->startLoadingAnimation();
  frames(1);  // starts the timer
  const float start = window->getFlag()->getRotation();
  frames(8, 0.075);
  EXPECT_FLOAT_EQ(start + 360, window->getFlag()->getRotation());
  window->stopLoadingAnimation();
  frames(4, 0.075);
  EXPECT_FLOAT_EQ(start + 360, window->getFlag()->getRotation());
  window->removeFromParentAndCleanup(true);
}

TEST_F(Interface, ADragIsMoreThanTwentyPointsInXOrY) {
  const struct {
    float dx, dy;
    bool drag;
  } cases[] = {{15, 15, false}, {20, 0, false}, {21, 0, true}, {0, 21, true}, {-21, 0, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ui->ccTouchBegan(touchAt(100, 100), nullptr));
    ui->ccTouchMoved(touchAt(100 + c.dx, 100 + c.dy), nullptr);
    EXPECT_EQ(c.drag, ui->getIsUiDragged()) << c.dx << "," << c.dy;
    // The stage follows a dragged cursor through the last touch point.
    EXPECT_FLOAT_EQ(100 + c.dx, stage->getLastTouchPos().x);
    ui->ccTouchEnded(touchAt(100 + c.dx, 100 + c.dy), nullptr);
  }
}

TEST_F(Interface, FingerOverLightsAnObjectAtEveryStepAndLiftingClearsIt) {
  TKIsoEntity* plot = plotAt(10, 12);
  TKIsoEntity* other = plotAt(30, 30);
  ui->onFingerOver(GridPoint(10, 12));
  EXPECT_EQ(std::vector<const TKIsoEntity*>{plot}, gamekit::viewCalls().fingerOver);
  EXPECT_TRUE(plot->getIsHighlighted());
  EXPECT_TRUE(plot->getIsOverMyContent());
  // Every step of a drag is told, however soon after the last: a step
  // dropped for coming too soon lost what the finger passed over then (a
  // second animal in a pasture stayed hungry), and a drag ending on such a
  // step found the object unmarked.
  for (int step = 0; step < 3; ++step) {
    pump.clock().advance(0.016);
    ui->onFingerOver(GridPoint(10, 12));
    EXPECT_EQ(static_cast<size_t>(step + 2), gamekit::viewCalls().fingerOver.size()) << step;
    EXPECT_TRUE(plot->getIsOverMyContent()) << step;
    EXPECT_TRUE(plot->getIsHighlighted()) << step;
  }
  // Moving off unhighlights it.
  ui->onFingerOver(GridPoint(20, 20));
  EXPECT_FALSE(plot->getIsHighlighted());
  ui->onFingerOver(GridPoint(30, 30));
  EXPECT_TRUE(other->getIsHighlighted());
  ui->highlightedTouchEnd(GridPoint(0, 0));
  EXPECT_FALSE(other->getIsHighlighted());
  EXPECT_FALSE(plot->getIsHighlighted());
}

}  // namespace
