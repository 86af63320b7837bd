// The round table view: cells on the arc (breeding geometry, the other bend,
// horizontal lists), the drag freeze, taps, programmatic scrolls, coasting
// and the snap back, the first-move threshold and the touched-cell test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "UiWidgetsTestEnv.h"
#include "Controller/TKItemTipController.h"
#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "View/Widget/TKItemTipNode.h"
#include "View/Widget/TKRoundTableView.h"
#include "View/Widget/TKRoundTableViewExt.h"
#include "testkit/Pixels.h"

namespace {

using namespace TillKeep;
using engine2d::CCPoint;
using engine2d::CCTouch;
using engine2d::extension::CCTableViewCell;
using engine2d::extension::kCCScrollViewDirectionHorizontal;
using engine2d::extension::kCCScrollViewDirectionVertical;

// Tests TKRoundTableView, a table that bends its cells onto a circle, through
// TKRoundTableViewExt<TestCell> in a scene whose frames are stepped by hand. For a cell whose
// centre lies d from the middle line, c = cos(asin(d / radius)). On a positive radius a vertical
// list shifts the cell radius (1 - c) sideways and scales it by c, and the tests check this after
// every kind of scroll. The fixture pins the DPI at 160 for the first-move threshold and puts it
// back afterwards. g_touched gathers the indices TestCell::onCellTouched receives and is cleared
// in each SetUp.
std::vector<int> g_touched;

/// A plain coloured row that records taps.
class TestCell : public TKCellBase {
 public:
  static TestCell* create() {
    TestCell* cell = new TestCell();
    // Two-step creation: a failed init frees the cell, a good one is handed back autoreleased.
    if (!cell->init()) {
      delete cell;
      return nullptr;
    }
    cell->autorelease();
    return cell;
  }
  void drawCell(int index) override {
    // The box is made on the first draw and recoloured on every later one, so a cell drawn for
    // several indices keeps one box.
    if (m_box == nullptr) {
      m_box = engine2d::CCLayerColor::create(engine2d::ccc4(0, 0, 0, 255), 120, 50);
      m_box->setPosition(CCPoint(5, 5));
      addChild(m_box);
    }
    // Green runs from 60 to 209 by index: index 3 gives 60 + 111 = 171.
    const int shade = 60 + (index * 37) % 150;
    m_box->setColor(engine2d::ccc3(255, static_cast<GLubyte>(shade), 60));
  }
  void onCellTouched(int index) override { g_touched.push_back(index); }

 private:
  engine2d::CCLayerColor* m_box = nullptr;
};

using List = TKRoundTableViewExt<TestCell>;

class RoundTableTest : public uiwtest::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (HasFatalFailure()) return;
    g_touched.clear();
    savedDpi_ = engine2d::CCDevice::getDPI();
    engine2d::CCDevice::setDPI(160);
  }
  void TearDown() override {
    engine2d::CCDevice::setDPI(savedDpi_);
    SceneTest::TearDown();
  }
  /// The breeding dialog's list: 12 cells of 130 x 130, 480 high, radius 445,
  /// middle line at 0.6 of the height.
  List* breedingList(int count = 12, float radius = 445) {
    List* list = List::create();
    list->setPosition(CCPoint(100, 100));
    scene->addChild(list);
    // The middle line lies 480 x 0.6 = 288 points up the view, and the 12 rows make a 1560-point
    // container.
    list->setProperty(count, kCCScrollViewDirectionVertical, 130, 480, 130, 130, radius, 0.6f);
    return list;
  }
  static CCTableViewCell* cellOf(TKRoundTableView* table, unsigned index) {
    return table->cellAtIndex(index);
  }
  /// Signed distance of a vertical list's cell centre from the middle line.
  static double lineDistance(TKRoundTableView* table, CCTableViewCell* cell) {
    const float containerHeight = table->getContainer()->getContentSize().height;
    // Rows fill the container from the top, 130 each, centres 65 in: row 2's centre is 1560 - 260
    // - 65 = 1235; adding the offset gives its height in the view, and 288 less gives the
    // distance, 0 at offset 288 - 1235.
    const float y = containerHeight - cell->getIdx() * 130.0f - 65;
    return y + table->getContentOffset().y - 480 * 0.6;
  }
  int savedDpi_ = 160;
};

TEST_F(RoundTableTest, BreedingGeometryPutsCellsOnTheArc) {
  TKRoundTableView* table = breedingList()->getTableView();
  EXPECT_EQ(table->getRadius(), 445);
  EXPECT_FLOAT_EQ(table->getCenterPercent(), 0.6f);
  // Cell 2's centre (1560 - 260 - 65 = 1235 in the container) on the line.
  table->setContentOffset(CCPoint(0, 288 - 1235), false);
  CCTableViewCell* onLine = cellOf(table, 2);
  ASSERT_NE(onLine, nullptr);
  EXPECT_NEAR(onLine->getScale(), 1, 1e-5);
  EXPECT_NEAR(onLine->getPositionX(), 0, 1e-4);
  // Cell 3 222.5 points below the line: 30 degrees round the arc.
  table->setContentOffset(CCPoint(0, 288 - 222.5f - 1105), false);
  CCTableViewCell* thirty = cellOf(table, 3);
  ASSERT_NE(thirty, nullptr);
  EXPECT_NEAR(lineDistance(table, thirty), -222.5, 1e-3);
  EXPECT_NEAR(thirty->getScale(), std::cos(M_PI / 6), 1e-5);
  EXPECT_NEAR(thirty->getPositionX(), 445 * (1 - std::cos(M_PI / 6)), 1e-3);
  // Every cell in use follows the formula.
  auto* used = table->getCellsUsed();
  ASSERT_GT(used->count(), 2u);
  for (unsigned k = 0; k < used->count(); ++k) {
    auto* cell = static_cast<CCTableViewCell*>(used->objectAtIndex(k));
    // Distances are clamped to the radius so asin stays defined for cells past it.
    const double c = std::cos(std::asin(std::max(-1.0, std::min(1.0, lineDistance(table, cell) / 445))));
    EXPECT_NEAR(cell->getScale(), c, 1e-4) << cell->getIdx();
    EXPECT_NEAR(cell->getPositionX(), 445 * (1 - c), 1e-2) << cell->getIdx();
  }
  // The adapter widened the view by the arc's reach at the far end.
  EXPECT_NEAR(table->getViewSize().width, 130 + 445 * (1 - std::cos(std::asin(288.0 / 445))),
              1e-3);
}

// Every way the container can move puts the cells back on the arc, the
// mouse wheel and a move over time included.
TEST_F(RoundTableTest, EveryScrollKeepsTheCellsOnTheArc) {
  // Two moves that do not come from a drag: a mouse-wheel scroll and an animated offset change of
  // 170.
  struct Case {
    const char* what;
    std::function<void(TKRoundTableView*)> scroll;
  } cases[] = {
      {"wheel", [](TKRoundTableView* t) { t->scrollByWheel(0, -3); }},
      {"animated offset",
       [](TKRoundTableView* t) {
         t->setContentOffset(CCPoint(0, t->getContentOffset().y + 170), true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TKRoundTableView* table = breedingList()->getTableView();
    table->setContentOffset(CCPoint(0, 288 - 1235), false);
    const float before = table->getContentOffset().y;
    c.scroll(table);
    // A third of a second of frames lets either move run.
    pump.step(20, 1.0 / 60);
    // A move of over 100 points makes sure the check is not of an unmoved list.
    ASSERT_GT(std::fabs(table->getContentOffset().y - before), 100.0f);
    auto* used = table->getCellsUsed();
    ASSERT_GT(used->count(), 2u);
    for (unsigned k = 0; k < used->count(); ++k) {
      auto* cell = static_cast<CCTableViewCell*>(used->objectAtIndex(k));
      const double r =
          std::cos(std::asin(std::max(-1.0, std::min(1.0, lineDistance(table, cell) / 445))));
      EXPECT_NEAR(cell->getScale(), r, 1e-4) << cell->getIdx();
      EXPECT_NEAR(cell->getPositionX(), 445 * (1 - r), 1e-2) << cell->getIdx();
    }
    // Each case removes its list so the next starts from a fresh one.
    table->getParent()->removeFromParent();
  }
}

TEST_F(RoundTableTest, NegativeRadiusBendsTheOtherWayInsideTheView) {
  TKRoundTableView* table = breedingList(12, -445)->getTableView();
  table->setContentOffset(CCPoint(0, 288 - 1235), false);
  const double width = table->getViewSize().width;
  // With a negative radius the cell on the line is pushed furthest right, to the arc's depth over
  // half the view's width, and the others fall back from there by 445 (1 - c).
  const double edge = 445 * (1 - std::cos(std::asin(width / 2 / 445)));
  CCTableViewCell* onLine = cellOf(table, 2);
  EXPECT_NEAR(onLine->getPositionX(), edge, 1e-3);  // the furthest out
  EXPECT_EQ(onLine->getScale(), 1);                 // no shrinking this way
  auto* used = table->getCellsUsed();
  for (unsigned k = 0; k < used->count(); ++k) {
    auto* cell = static_cast<CCTableViewCell*>(used->objectAtIndex(k));
    const double d = lineDistance(table, cell);
    const double c = std::cos(std::asin(std::max(-1.0, std::min(1.0, d / 445))));
    EXPECT_NEAR(cell->getPositionX(), -445 * (1 - c) + edge, 1e-2);
    EXPECT_LE(cell->getPositionX(), edge + 1e-3);
    // Within half the view's width of the line a cell stays inside the view.
    if (std::fabs(d) <= width / 2) {
      EXPECT_GE(cell->getPositionX(), -1e-3);
    }
  }
}

TEST_F(RoundTableTest, HorizontalListMovesCellsUpAndDown) {
  List* list = List::create();
  scene->addChild(list);
  // Horizontal: 600 wide, 130 high, radius 500, middle line at 300; cell 1's centre at 195 needs
  // an offset of 105 to sit on it.
  list->setProperty(10, kCCScrollViewDirectionHorizontal, 600, 130, 130, 130, 500, 0.5f);
  TKRoundTableView* table = list->getTableView();
  table->setContentOffset(CCPoint(300 - 65 - 130, 0), false);  // cell 1 on the line
  CCTableViewCell* centre = cellOf(table, 1);
  ASSERT_NE(centre, nullptr);
  EXPECT_NEAR(centre->getPositionY(), 0, 1e-4);
  CCTableViewCell* next = cellOf(table, 3);
  ASSERT_NE(next, nullptr);
  // Cell 3 is 260 from the line: asin 0.52 is about 31.3 degrees, so it rises 500 (1 - 0.854),
  // about 72.9 points, without shrinking.
  EXPECT_NEAR(next->getPositionY(), 500 * (1 - std::cos(std::asin(260.0 / 500))), 1e-3);
  EXPECT_EQ(next->getScale(), 1);
  // A radius of 0 is a straight list.
  list->setProperty(10, kCCScrollViewDirectionHorizontal, 600, 130, 130, 130, 0, 0.5f);
  for (unsigned i : {0u, 1u, 2u}) {
    // Cells not in use come back null and are skipped.
    if (CCTableViewCell* c = cellOf(list->getTableView(), i)) {
      EXPECT_EQ(c->getPositionY(), 0);
    }
  }
}

TEST_F(RoundTableTest, ARadiusOfZeroIsAStraightListBothWays) {
  // A vertical list on an arc scales its cells; with a radius of 0 (no arc:
  // the scale once came out NaN) every cell is at full size on the line.
  List* list = breedingList(12, 445);
  TKRoundTableView* table = list->getTableView();
  table->setContentOffset(CCPoint(0, 288 - 1235), false);
  CCTableViewCell* off = cellOf(table, 4);
  ASSERT_NE(off, nullptr);
  // Cell 4's centre is 260 below the line, scale about 0.81, so the radius-0 checks below show a
  // real change.
  ASSERT_LT(off->getScale(), 1);
  list->setProperty(12, kCCScrollViewDirectionVertical, 130, 480, 130, 130, 0, 0.6f);
  table = list->getTableView();
  table->setContentOffset(CCPoint(0, 288 - 1235), false);
  for (unsigned i : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(i);
    CCTableViewCell* cell = cellOf(table, i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getScale(), 1);
    EXPECT_EQ(cell->getPositionX(), 0);
  }
  list->setProperty(10, kCCScrollViewDirectionHorizontal, 600, 130, 130, 130, 0, 0.5f);
  table = list->getTableView();
  table->setContentOffset(CCPoint(300 - 65 - 130, 0), false);
  for (unsigned i : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(i);
    CCTableViewCell* cell = cellOf(table, i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getPositionY(), 0);
    EXPECT_EQ(cell->getScale(), 1);
  }
}

TEST_F(RoundTableTest, StopMoveBlocksDragsButNotTapsOrProgrammaticScrolls) {
  TKRoundTableView* table = breedingList()->getTableView();
  table->setStopMove(true);
  const CCPoint start = table->getContentOffset();
  CCTouch* touch = touchAt(table, CCPoint(60, 400));
  ASSERT_TRUE(table->ccTouchBegan(touch, nullptr));
  moveTouch(touch, table, CCPoint(60, 300));
  table->ccTouchMoved(touch, nullptr);
  // A 100-point drag leaves the offset untouched.
  EXPECT_TRUE(table->getContentOffset().equals(start));
  table->ccTouchEnded(touch, nullptr);
  ASSERT_EQ(g_touched.size(), 1u);  // a tap still reaches the cell
  EXPECT_FALSE(table->isCoasting());
  table->setContentOffsetNotByDrag(CCPoint(0, start.y + 200), 0.3f);
  // Half a second of frames outlasts the 0.3 s programmatic move.
  pump.step(30, 1.0 / 60);
  EXPECT_NEAR(table->getContentOffset().y, start.y + 200, 1e-3);
  // Cells were refitted on the way.
  auto* used = table->getCellsUsed();
  for (unsigned k = 0; k < used->count(); ++k) {
    auto* cell = static_cast<CCTableViewCell*>(used->objectAtIndex(k));
    const double c = std::cos(std::asin(std::max(-1.0, std::min(1.0, lineDistance(table, cell) / 445))));
    EXPECT_NEAR(cell->getScale(), c, 1e-4);
  }
}

TEST_F(RoundTableTest, FirstMoveUnderSevenOneHundredSixtiethsOfAnInchIsIgnored) {
  TKRoundTableView* table = breedingList()->getTableView();
  const CCPoint start = table->getContentOffset();
  // At the pinned 160 DPI, 7/160 of an inch is 7 points.
  CCTouch* touch = touchAt(table, CCPoint(60, 200));
  ASSERT_TRUE(table->ccTouchBegan(touch, nullptr));
  moveTouch(touch, table, CCPoint(60, 206));  // 6 points at 160 DPI: under 7
  table->ccTouchMoved(touch, nullptr);
  EXPECT_FALSE(table->isTouchMoved());
  moveTouch(touch, table, CCPoint(60, 210));  // 10: accepted, counts as zero
  table->ccTouchMoved(touch, nullptr);
  EXPECT_TRUE(table->isTouchMoved());
  EXPECT_TRUE(table->getContentOffset().equals(start));
  moveTouch(touch, table, CCPoint(60, 240));
  table->ccTouchMoved(touch, nullptr);
  // Only movement after acceptance counts: 210 to 240 scrolls the list 30 points, in the finger's
  // direction.
  EXPECT_NEAR(table->getContentOffset().y, start.y + 30, 1e-3);
  table->ccTouchCancelled(touch, nullptr);
  EXPECT_FALSE(table->isDragging());
  EXPECT_TRUE(g_touched.empty());
}

TEST_F(RoundTableTest, FlickCoastsShrinkingFivePercentAFrameThenSnapsBack) {
  TKRoundTableView* table = breedingList()->getTableView();
  // Start inside the list's limits so the flick coasts freely.
  table->setContentOffset(CCPoint(0, -700), false);
  CCTouch* touch = touchAt(table, CCPoint(60, 100));
  ASSERT_TRUE(table->ccTouchBegan(touch, nullptr));
  for (int y : {110, 130, 150}) {
    moveTouch(touch, table, CCPoint(60, static_cast<float>(y)));
    table->ccTouchMoved(touch, nullptr);
  }
  // The scroll distance is the last move alone, 130 to 150, not the 50-point total.
  EXPECT_NEAR(table->getScrollDistance().y, 20, 1e-4);
  table->ccTouchEnded(touch, nullptr);
  ASSERT_TRUE(table->isCoasting());
  float last = table->getScrollDistance().y;
  float lastOffset = table->getContentOffset().y;
  pump.step(1, 1.0 / 60);  // the coasting entry starts with the next frame
  for (int i = 0; i < 10 && table->isCoasting(); ++i) {
    pump.step(1, 1.0 / 60);
    if (!table->isCoasting()) break;
    // Each coasting frame moves by the previous distance, then keeps 95 % of it: 20, 19, 18.05,
    // and so on.
    EXPECT_NEAR(table->getScrollDistance().y, last * 0.95f, 1e-3);
    EXPECT_NEAR(table->getContentOffset().y, lastOffset + last, 1e-2);
    last = table->getScrollDistance().y;
    lastOffset = table->getContentOffset().y;
  }
  // Two more seconds of frames: at 0.95 a frame, a distance of 20 falls below 1 after 59 frames.
  pump.step(120, 1.0 / 60);
  EXPECT_FALSE(table->isCoasting());
  EXPECT_LE(std::fabs(table->getScrollDistance().y), 1.0f);

  // Dragged past the top, the list comes back inside its limits in 0.15 s.
  const float top = table->maxContainerOffset().y;
  // 60 past the top limit, then a further 20-point pull up.
  table->setContentOffset(CCPoint(0, top + 60), false);
  touch = touchAt(table, CCPoint(60, 100));
  ASSERT_TRUE(table->ccTouchBegan(touch, nullptr));
  moveTouch(touch, table, CCPoint(60, 120));
  table->ccTouchMoved(touch, nullptr);
  table->ccTouchEnded(touch, nullptr);
  pump.step(3, 1.0 / 60);
  EXPECT_FALSE(table->isCoasting());  // stopped at the limit at once
  // Fifteen frames in all, 0.25 s, cover the 0.15 s return.
  pump.step(12, 1.0 / 60);
  EXPECT_NEAR(table->getContentOffset().y, top, 1e-3);
}

TEST_F(RoundTableTest, DraggingLeavesTheItemTipAlone) {
  TKRoundTableView* table = breedingList()->getTableView();
  // An item tip shown on the scene before the drag.
  TKItemTipController::shared()->addItemTip(scene, CCPoint(700, 400), "100003", false);
  TKItemTipNode* tip = TKItemTipController::shared()->getCurrentTip();
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(tip->isVisible());
  CCTouch* touch = touchAt(table, CCPoint(60, 100));
  ASSERT_TRUE(table->ccTouchBegan(touch, nullptr));
  // Finger moves far past the first-move threshold, so the drag is live.
  for (int y : {120, 180, 260}) {
    moveTouch(touch, table, CCPoint(60, static_cast<float>(y)));
    table->ccTouchMoved(touch, nullptr);
  }
  EXPECT_TRUE(table->isTouchMoved());
  EXPECT_TRUE(tip->isVisible());
  table->ccTouchCancelled(touch, nullptr);
}

TEST_F(RoundTableTest, TouchedCellUsesStrictBounds) {
  TKRoundTableView* table = breedingList()->getTableView();
  table->setContentOffset(CCPoint(0, 288 - 1235), false);
  CCTableViewCell* cell = cellOf(table, 2);
  ASSERT_NE(cell, nullptr);
  // Points are in the cell's own space: its middle, its left edge, just inside its bottom edge,
  // and a table-space point outside any cell.
  EXPECT_EQ(table->getTouchedCell(touchAt(cell, CCPoint(65, 65))), cell);
  EXPECT_EQ(table->getTouchedCell(touchAt(cell, CCPoint(0, 65))), nullptr);  // on the edge
  EXPECT_EQ(table->getTouchedCell(touchAt(cell, CCPoint(65, 0.5f))), cell);
  EXPECT_EQ(table->getTouchedCell(touchAt(table, CCPoint(-50, -50))), nullptr);
}

TEST_F(RoundTableTest, ScreenshotOfTenCells) {
  List* list = List::create();
  list->setPosition(CCPoint(300, 84));
  scene->addChild(list);
  // 14 rows of 60 points in a 600-high view with the line in the middle, so at least 600 / 60 = 10
  // rows are in use.
  list->setProperty(14, kCCScrollViewDirectionVertical, 130, 600, 130, 60, 445, 0.5f);
  TKRoundTableView* table = list->getTableView();
  // Scrolled 150 points from the start offset before drawing.
  table->setContentOffset(CCPoint(0, table->getContentOffset().y + 150), false);
  EXPECT_GE(table->getCellsUsed()->count(), 10u);
  drawScene();
  std::filesystem::create_directories(FARM_TEST_OUTPUT_DIR);
  const std::string path = std::string(FARM_TEST_OUTPUT_DIR) + "/round_table.png";
  // Saves the drawn 1024 x 768 frame as a PNG.
  EXPECT_TRUE(testkit::writePng(path, 1024, 768, testkit::readPixels(0, 0, 1024, 768)));
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace
