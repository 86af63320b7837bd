// The table view: positions, the cells that exist for a window, recycling,
// index conversions, cell touches through the GL view, the sorted cell array,
// pixels, and the mouse wheel.

#include <SDL.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "extensions/controls/ControlTestSupport.h"
#include "testkit/Pixels.h"

using namespace engine2d;
using namespace engine2d::extension;
using testkit::RGBA;

namespace {

ccColor3B indexColour(unsigned int idx) {
  return ccc3(static_cast<GLubyte>(40 * (idx % 6) + 20), static_cast<GLubyte>(idx * 2 % 256),
              static_cast<GLubyte>(255 - idx % 200));
}

// A row painted in its index's colour.
class ColourCell : public CCTableViewCell {
 public:
  static ColourCell* create() {
    ColourCell* c = new ColourCell();
    c->init();
    c->m_fill = CCLayerColor::create(ccc4(0, 0, 0, 255), 10, 10);
    c->addChild(c->m_fill);
    c->autorelease();
    return c;
  }
  void paint(unsigned int idx, const CCSize& size) {
    const ccColor3B c = indexColour(idx);
    m_fill->setColor(c);
    m_fill->setContentSize(size);
  }

 private:
  CCLayerColor* m_fill = nullptr;
};

// Data source and delegate with a log of what the table asked and told.
class Source : public CCTableViewDataSource, public CCTableViewDelegate {
 public:
  CCSize tableCellSizeForIndex(CCTableView*, unsigned int idx) override {
    return sizes.empty() ? CCSize(200, 40) : sizes[idx % sizes.size()];
  }
  CCSize cellSizeForTable(CCTableView*) override { return CCSize(200, 40); }
  CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override {
    if (nullAt.count(idx) != 0) {
      asked.push_back(idx);
      return nullptr;
    }
    ColourCell* cell = static_cast<ColourCell*>(table->dequeueCell());
    if (cell == nullptr) {
      cell = ColourCell::create();
      ++created;
    }
    cell->paint(idx, tableCellSizeForIndex(table, idx));
    asked.push_back(idx);
    handedOut.push_back(cell);
    return cell;
  }
  unsigned int numberOfCellsInTableView(CCTableView*) override { return count; }

  void scrollViewDidScroll(CCScrollView*) override { ++scrolls; }
  void scrollViewDidZoom(CCScrollView*) override {}
  void tableCellTouched(CCTableView*, CCTableViewCell* cell) override {
    log.push_back("touched " + std::to_string(cell->getIdx()));
  }
  void tableCellHighlight(CCTableView*, CCTableViewCell* cell) override {
    log.push_back("highlight " + std::to_string(cell->getIdx()));
  }
  void tableCellUnhighlight(CCTableView*, CCTableViewCell* cell) override {
    log.push_back("unhighlight " + std::to_string(cell->getIdx()));
  }
  void tableCellWillRecycle(CCTableView*, CCTableViewCell* cell) override {
    log.push_back("recycle " + std::to_string(cell->getIdx()));
  }

  unsigned int count = 100;
  std::set<unsigned int> nullAt;  // indices the source has no cell for
  std::vector<CCSize> sizes;
  std::vector<unsigned int> asked;
  std::vector<CCTableViewCell*> handedOut;
  std::vector<std::string> log;
  int created = 0;
  int scrolls = 0;
};

class TableViewTest : public controltest::SceneFixture {
 protected:
  // A 200 x 200 window at (100, 60), vertical, top-down.
  CCTableView* addTable(CCScrollViewDirection direction = kCCScrollViewDirectionVertical,
                        CCSize viewSize = CCSize(200, 200)) {
    CCTableView* t = new CCTableView();
    t->initWithViewSize(viewSize, nullptr);
    t->autorelease();
    t->setDataSource(&source);
    t->setDelegate(&source);
    t->setDirection(direction);
    t->setVerticalFillOrder(kCCTableViewFillTopDown);
    t->setPosition(CCPoint(100, 60));
    scene->addChild(t);
    t->reloadData();
    table = t;
    return t;
  }
  std::vector<unsigned int> usedIndices() {
    std::vector<unsigned int> out;
    CCArray* used = table->getCellsUsed();
    for (unsigned int i = 0; i < used->count(); ++i) {
      out.push_back(static_cast<CCTableViewCell*>(used->objectAtIndex(i))->getIdx());
    }
    return out;
  }
  static std::vector<unsigned int> range(unsigned int a, unsigned int b) {
    std::vector<unsigned int> out;
    for (unsigned int i = a; i <= b; ++i) {
      out.push_back(i);
    }
    return out;
  }

  Source source;
  CCTableView* table = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(TableViewTest, ReloadStartsAtTheTopAndMakesOnlyTheCellsOfTheWindow) {
  addTable();
  EXPECT_TRUE(table->getContentOffset().equals(CCPoint(0, -3800)));
  EXPECT_TRUE(table->getContentSize().equals(CCSize(200, 4000)));
  // The window's lower edge lies on the boundary of cells 4 and 5; the
  // search meets cell 5 first.
  EXPECT_EQ(usedIndices(), range(0, 5));
  EXPECT_EQ(source.created, 6);
  // Top-down: cell 0 at the top of the container.
  EXPECT_TRUE(table->cellAtIndex(0)->getPosition().equals(CCPoint(0, 3960)));
  EXPECT_TRUE(table->cellAtIndex(5)->getPosition().equals(CCPoint(0, 3760)));
  EXPECT_EQ(table->cellAtIndex(6), nullptr);
  EXPECT_EQ(table->cellAtIndex(0)->getParent(), table->getContainer());
}

// A source that has no cell for an index: the row stays empty, the others
// are laid out, and scrolling past it and back works.
TEST_F(TableViewTest, AnIndexWithoutACellStaysEmpty) {
  source.nullAt = {2};
  addTable();
  EXPECT_EQ(usedIndices(), (std::vector<unsigned int>{0, 1, 3, 4, 5}));
  EXPECT_EQ(table->cellAtIndex(2), nullptr);
  table->updateCellAtIndex(2);
  EXPECT_EQ(table->cellAtIndex(2), nullptr);
  table->setContentOffset(CCPoint(0, -1000));
  table->setContentOffset(CCPoint(0, -3800));
  EXPECT_EQ(usedIndices(), (std::vector<unsigned int>{0, 1, 3, 4, 5}));
  source.nullAt.clear();
  table->updateCellAtIndex(2);
  ASSERT_NE(table->cellAtIndex(2), nullptr);
  EXPECT_TRUE(table->cellAtIndex(2)->getPosition().equals(CCPoint(0, 3880)));
}

// The number of cells changes without a reload: the table's cell positions
// are stale, so it finds no cell for an offset and asks for none beyond the
// new count, until the reload lays the list out again.
TEST_F(TableViewTest, ACountChangedWithoutAReloadIsNotTrusted) {
  for (unsigned int newCount : {3u, 400u}) {
    SCOPED_TRACE(newCount);
    source.count = 100;
    addTable();
    source.count = newCount;
    source.asked.clear();
    table->setContentOffset(CCPoint(0, -1000));
    for (unsigned int idx : source.asked) {
      EXPECT_LT(idx, newCount);
    }
    table->reloadData();
    EXPECT_TRUE(table->getContentSize().equals(CCSize(200, 40.0f * newCount)));
    EXPECT_EQ(usedIndices().front(), 0u);
    EXPECT_LE(usedIndices().back(), std::min(newCount - 1, 5u));
    table->removeFromParent();
  }
}

TEST_F(TableViewTest, ScrollingRecyclesTheCellsThatLeaveAndReusesThem) {
  addTable();
  CCTableViewCell* cell0 = table->cellAtIndex(0);
  source.log.clear();
  table->setContentOffset(CCPoint(0, -3750));
  EXPECT_EQ(usedIndices(), range(1, 6));
  EXPECT_EQ(source.log, (Log{"recycle 0"}));
  // Cell 6 came from the queue: the old cell 0.
  EXPECT_EQ(table->cellAtIndex(6), cell0);
  EXPECT_EQ(source.created, 6);
  EXPECT_TRUE(cell0->getPosition().equals(CCPoint(0, 3720)));
  // Far away: everything is recycled and reused; no new cell is made.
  table->setContentOffset(CCPoint(0, -1000));
  EXPECT_EQ(usedIndices(), range(70, 74));  // both edges on boundaries
  EXPECT_EQ(source.created, 6);
  EXPECT_NE(table->dequeueCell(), nullptr);  // the sixth waits in the queue
  EXPECT_EQ(table->dequeueCell(), nullptr);
}

TEST_F(TableViewTest, CellPositionsFollowTheirSizes) {
  source.count = 3;
  source.sizes = {CCSize(200, 10), CCSize(200, 20), CCSize(200, 30)};
  addTable();
  EXPECT_TRUE(table->__offsetFromIndex(0).equals(CCPoint(0, 0)));
  EXPECT_TRUE(table->__offsetFromIndex(1).equals(CCPoint(0, 10)));
  EXPECT_TRUE(table->__offsetFromIndex(2).equals(CCPoint(0, 30)));
  EXPECT_FLOAT_EQ(table->getContentSize().height, 60);
  // Shorter than the window: it sits at the window's top, all cells made.
  EXPECT_EQ(usedIndices(), range(0, 2));
  EXPECT_TRUE(table->cellAtIndex(0)->getPosition().equals(CCPoint(0, 50)));  // 60 - 0 - 10
  EXPECT_TRUE(table->cellAtIndex(2)->getPosition().equals(CCPoint(0, 0)));
  // Boundaries: a value on a boundary belongs to the cell tested first.
  EXPECT_EQ(table->__indexFromOffset(CCPoint(0, 5)), 0);
  EXPECT_EQ(table->__indexFromOffset(CCPoint(0, 10)), 1);
  EXPECT_EQ(table->__indexFromOffset(CCPoint(0, 60)), 2);
  EXPECT_EQ(table->__indexFromOffset(CCPoint(0, -5)), 0);
  EXPECT_EQ(table->__indexFromOffset(CCPoint(0, 61)), -1);
}

TEST_F(TableViewTest, UpdateCellAtIndex) {
  addTable();
  source.log.clear();
  source.asked.clear();
  table->updateCellAtIndex(100);         // the count: nothing
  table->updateCellAtIndex(0xFFFFFFFF);  // -1: nothing
  EXPECT_TRUE(source.asked.empty());
  EXPECT_TRUE(source.log.empty());
  table->updateCellAtIndex(3);  // in use: recycled first, then asked again
  EXPECT_EQ(source.log, (Log{"recycle 3"}));
  EXPECT_EQ(source.asked, (std::vector<unsigned int>{3}));
  EXPECT_EQ(usedIndices(), range(0, 5));
}

TEST_F(TableViewTest, ReloadOfAScrolledListReturnsToTheStart) {
  addTable();
  table->setContentOffset(CCPoint(0, -2000));
  source.count = 50;
  table->reloadData();
  EXPECT_TRUE(table->getContentOffset().equals(CCPoint(0, -1800)));
  EXPECT_EQ(usedIndices(), range(0, 5));
}

TEST_F(TableViewTest, BeginAndEndIndexOfTheWindow) {
  addTable();
  EXPECT_EQ(table->getBeginCellIndex(), 0);
  EXPECT_EQ(table->getEndCellIndex(), 5);     // the same cells as the window's
  table->setContentOffset(CCPoint(0, 0));     // the end of the list
  EXPECT_EQ(table->getBeginCellIndex(), 94);  // on the 94/95 boundary
  EXPECT_EQ(table->getEndCellIndex(), 99);
  table->setContentOffset(CCPoint(0, 300));  // beyond: clamped first
  EXPECT_EQ(table->getEndCellIndex(), 99);
  EXPECT_TRUE(table->getContentOffset().equals(CCPoint(0, 0)));
}

TEST_F(TableViewTest, ATapHighlightsAndTouchesTheCell) {
  addTable();
  source.log.clear();
  // Cell 1 covers window y 120..160, that is screen y 180..220.
  tap(150, 200);
  EXPECT_EQ(source.log, (Log{"highlight 1", "unhighlight 1", "touched 1"}));
}

TEST_F(TableViewTest, ADragUnhighlightsWithoutATouch) {
  addTable();
  source.log.clear();
  touchBegin(150, 200);
  touchMove(150, 195);  // below the threshold: still a possible tap
  EXPECT_EQ(source.log, (Log{"highlight 1"}));
  touchMove(150, 180);
  touchMove(150, 170);
  touchEnd(150, 170);
  Log touches;
  for (const std::string& line : source.log) {
    if (line.rfind("recycle", 0) != 0) {
      touches.push_back(line);
    }
  }
  EXPECT_EQ(touches, (Log{"highlight 1", "unhighlight 1"}));
}

TEST_F(TableViewTest, ASecondFingerUnhighlights) {
  addTable();
  source.log.clear();
  touchBegin(150, 200, 1);
  touchBegin(150, 100, 2);
  touchEnd(150, 100, 2);
  touchEnd(150, 200, 1);
  EXPECT_EQ(source.log, (Log{"highlight 1", "unhighlight 1"}));
}

TEST_F(TableViewTest, ATouchOutsideTheWindowIsNotTaken) {
  addTable();
  source.log.clear();
  tap(150, 300);
  EXPECT_TRUE(source.log.empty());
}

TEST_F(TableViewTest, ShowsTheRowsOfItsWindow) {
  addTable();
  pump.step();
  // Top-down: the window's rows from the top are cells 0..4.
  for (unsigned int i = 0; i < 5; ++i) {
    const int y = 260 - 20 - static_cast<int>(i) * 40;
    const ccColor3B c = indexColour(i);
    testkit::expectPixel(200, y, RGBA{c.r, c.g, c.b, 255});
  }
  testkit::expectPixel(200, 262, RGBA{0, 0, 0, 255});  // above the window
  table->setContentOffset(CCPoint(0, -3760));          // 40 points further
  pump.step();
  const ccColor3B first = indexColour(1);
  testkit::expectPixel(200, 240, RGBA{first.r, first.g, first.b, 255});
  const ccColor3B last = indexColour(5);
  testkit::expectPixel(200, 80, RGBA{last.r, last.g, last.b, 255});
}

TEST_F(TableViewTest, AHorizontalTableStartsAtTheLeft) {
  source.sizes = {CCSize(50, 200)};
  addTable(kCCScrollViewDirectionHorizontal);
  EXPECT_TRUE(table->getContentOffset().equals(CCPointZero));
  EXPECT_TRUE(table->getContentSize().equals(CCSize(5000, 200)));
  EXPECT_EQ(usedIndices(), range(0, 3));
  EXPECT_TRUE(table->cellAtIndex(2)->getPosition().equals(CCPoint(100, 0)));
  table->setContentOffset(CCPoint(-120, 0));
  EXPECT_EQ(usedIndices(), range(2, 6));
}

// A list shorter than its window sits at the window's start, and asking the
// table for its window's cells (which clamps the offset first) keeps it there:
// the clamp agrees with the scroll view's relocation after a drag.
TEST_F(TableViewTest, AShortListStaysAtTheStartOfItsWindow) {
  struct Case {
    CCScrollViewDirection direction;
    CCSize cell;
    CCPoint start;  // the offset that shows cell 0 at the window's start
    CCPoint along;  // one point along the table's direction
  };
  const Case cases[] = {
      {kCCScrollViewDirectionHorizontal, CCSize(40, 200), CCPoint(0, 0), CCPoint(1, 0)},
      {kCCScrollViewDirectionVertical, CCSize(200, 40), CCPoint(0, 80), CCPoint(0, 1)},  // top-down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction == kCCScrollViewDirectionHorizontal ? "horizontal" : "vertical");
    source.count = 3;
    source.sizes = {c.cell};
    addTable(c.direction);
    EXPECT_TRUE(table->getContentOffset().equals(c.start));
    EXPECT_EQ(table->getBeginCellIndex(), 0);
    table->getEndCellIndex();
    EXPECT_TRUE(table->getContentOffset().equals(c.start))
        << table->getContentOffset().x << "," << table->getContentOffset().y;
    // A drag that lets go past either end comes back to the same place.
    for (float by : {-30.0f, 30.0f}) {
      table->setContentOffset(c.start + c.along * by);
      table->relocateContainer(false);
      EXPECT_TRUE(table->getContentOffset().equals(c.start));
    }
    EXPECT_EQ(usedIndices(), range(0, 2));
    scene->removeChild(table, true);
  }
  // Drawn: the first of four 40-point stalls starts at the window's left edge.
  source.count = 4;
  source.sizes = {CCSize(40, 200)};
  addTable(kCCScrollViewDirectionHorizontal);
  table->getBeginCellIndex();
  pump.step();
  const ccColor3B first = indexColour(0);
  testkit::expectPixel(105, 160, RGBA{first.r, first.g, first.b, 255});
  testkit::expectPixel(295, 160, RGBA{0, 0, 0, 255});  // the window's empty right end
}

TEST_F(TableViewTest, TheMouseWheelScrollsTheTableUnderTheCursor) {
  addTable();
  table->setContentOffset(CCPoint(0, -2000));
  SDL_Event wheel;
  SDL_zero(wheel);
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = 0;
  wheel.wheel.y = -2;  // towards the user: further down the list
  wheel.wheel.preciseY = -2;
  wheel.wheel.mouseX = 200;
  wheel.wheel.mouseY = 320 - 150;
  EXPECT_TRUE(view->handleEvent(wheel));
  EXPECT_NEAR(table->getContentOffset().y, -1920, 0.01);
  wheel.wheel.mouseX = 400;  // beside the table: nothing
  view->handleEvent(wheel);
  EXPECT_NEAR(table->getContentOffset().y, -1920, 0.01);
  // Away from the user, past the start: clamped at the start.
  wheel.wheel.mouseX = 200;
  wheel.wheel.preciseY = 50;
  view->handleEvent(wheel);
  EXPECT_NEAR(table->getContentOffset().y, -3800, 0.01);
  EXPECT_EQ(usedIndices(), range(0, 5));
}

TEST(ArrayForObjectSorting, KeepsIdsInOrderAndFindsThem) {
  CCArrayForObjectSorting* array = new CCArrayForObjectSorting();
  array->init();
  for (unsigned int id : {9u, 2u, 5u}) {
    CCSortedObject* o = new CCSortedObject();
    o->setObjectID(id);
    array->insertSortedObject(o);
    o->release();
  }
  std::vector<unsigned int> ids;
  for (unsigned int i = 0; i < array->count(); ++i) {
    ids.push_back(dynamic_cast<CCSortableObject*>(array->objectAtIndex(i))->getObjectID());
  }
  EXPECT_EQ(ids, (std::vector<unsigned int>{2, 5, 9}));
  ASSERT_NE(array->objectWithObjectID(5), nullptr);
  EXPECT_EQ(array->objectWithObjectID(5)->getObjectID(), 5u);
  EXPECT_EQ(array->objectWithObjectID(6), nullptr);
  EXPECT_EQ(array->objectWithObjectID(10), nullptr);
  EXPECT_EQ(array->indexOfSortedObject(nullptr), 0xFFFFFFFFu);
  CCSortedObject key;
  key.setObjectID(6);
  array->removeSortedObject(&key);  // not there: nothing
  EXPECT_EQ(array->count(), 3u);
  key.setObjectID(5);
  array->removeSortedObject(&key);
  EXPECT_EQ(array->count(), 2u);
  EXPECT_EQ(array->objectWithObjectID(5), nullptr);
  array->release();
}

}  // namespace
