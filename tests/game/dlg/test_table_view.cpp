// The list adapter over the table view: row count, sizes and special rows,
// fill order, row reuse, scrolling to a row, the item tip hidden by drags,
// redrawing the rows on screen; a screenshot of a 1,000-row list.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Controller/TKItemTipController.h"
#include "DlgTestEnv.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Widget/TKItemTipNode.h"

namespace {

using namespace engine2d;
using namespace engine2d::extension;
using namespace TillKeep;

// A row over the test layout "ui_test_cell.ccbi" that records what the
// adapter asks of it.
class RowCell : public TKCellBase {
 public:
  // A failed init deletes the cell and returns null; a good cell is autoreleased, so whoever keeps
  // it has to retain it.
  static RowCell* create() {
    RowCell* cell = new RowCell();
    if (!cell->init()) {
      delete cell;
      return nullptr;
    }
    cell->autorelease();
    return cell;
  }
  // s_alive counts live cells, which lets tests see whether the table builds new rows or reuses
  // old ones.
  RowCell() { ++s_alive; }
  ~RowCell() override { --s_alive; }
  bool init() override { return TKCellBase::init() && readCcbiFile("ui_test_cell.ccbi"); }
  // Binds only the "m_name" label that belongs to this cell; any other target or name is refused
  // with false.
  bool onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) override {
    if (target != this || std::string(name) != "m_name") return false;
    label = dynamic_cast<CCLabelTTF*>(node);
    return true;
  }
  // Counts draws per row index and writes "Row N" into the label, so a reused cell can be checked
  // for its new index.
  void drawCell(int index) override {
    ++s_draws[index];
    if (label != nullptr) label->setString(("Row " + std::to_string(index)).c_str());
  }
  void onCellTouched(int index) override { s_touched.push_back(index); }
  void onCellHighlight(int index) override { s_highlighted.push_back(index); }

  CCLabelTTF* label = nullptr;
  // The statics are shared by all cells; SetUp clears the three records but not s_alive, which
  // tests compare against a value they read first.
  static inline int s_alive = 0;
  static inline std::map<int, int> s_draws;
  static inline std::vector<int> s_touched;
  static inline std::vector<int> s_highlighted;
};

using List = TKTableViewExt<RowCell>;

class ListAdapter : public dlgtest::DlgTest {
 protected:
  void SetUp() override {
    DlgTest::SetUp();
    RowCell::s_draws.clear();
    RowCell::s_touched.clear();
    RowCell::s_highlighted.clear();
  }
  // Places the list at (100, 50) on the scene before setProperty, so the tests' world positions
  // are offset by that origin.
  List* makeList(int count, CCScrollViewDirection direction, int viewW, int viewH, int cellW,
                 int cellH) {
    List* list = List::create();
    list->setPosition(CCPoint(100, 50));
    scene->addChild(list);
    list->setProperty(count, direction, viewW, viewH, cellW, cellH);
    return list;
  }
  CCTouch* touchAt(float x, float y) {
    CCTouch* touch = new CCTouch();
    touch->autorelease();
    // A 768-high window is assumed: world y 250.5 becomes view y 517.5.
    touch->setTouchInfo(1, x, 768 - y);
    return touch;
  }
};

TEST_F(ListAdapter, EightRowsUntilConfiguredThenTheSameTableView) {
  List* list = List::create();
  scene->addChild(list);
  // Before setProperty the adapter answers 8 rows and has no table view.
  EXPECT_EQ(list->numberOfCellsInTableView(nullptr), 8u);
  EXPECT_EQ(list->getTableView(), nullptr);
  list->setProperty(40, kCCScrollViewDirectionVertical, 300, 400, 300, 100);
  TKTableView* table = list->getTableView();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->getParent(), list);
  EXPECT_EQ(table->getDataSource(), list);
  EXPECT_EQ(list->numberOfCellsInTableView(table), 40u);
  EXPECT_EQ(table->getVerticalFillOrder(), kCCTableViewFillTopDown);

  // A second setProperty keeps the table but switches direction and reloads: 12 cells of width 100
  // give a content width of 1200.
  list->setProperty(12, kCCScrollViewDirectionHorizontal, 500, 120, 100, 120);
  EXPECT_EQ(list->getTableView(), table);  // kept
  EXPECT_EQ(table->getDirection(), kCCScrollViewDirectionHorizontal);
  EXPECT_EQ(list->numberOfCellsInTableView(table), 12u);
  EXPECT_EQ(list->cellSizeForTable(table).width, 100);
  EXPECT_EQ(table->getContentSize().width, 1200);  // reloaded with the new sizes
}

TEST_F(ListAdapter, SpecialRowsAccumulate) {
  List* list = makeList(8, kCCScrollViewDirectionVertical, 300, 400, 300, 100);
  list->setSpecialWidth(300);
  list->setSpecialHeight(160);
  CCArray* first = CCArray::create(CCString::create("0"), CCString::create("3"), nullptr);
  // Special indices are passed as strings.
  list->setSpecialIndexArr(first);
  list->setSpecialIndexArr(nullptr);  // changes nothing
  auto heights = [&]() {
    std::vector<float> h;
    for (unsigned int i = 0; i < 8; ++i) h.push_back(list->tableCellSizeForIndex(nullptr, i).height);
    return h;
  };
  // Rows 0 and 3 take the special height 160; every other row keeps 100.
  EXPECT_EQ(heights(), (std::vector<float>{160, 100, 100, 160, 100, 100, 100, 100}));
  // A second array adds to the first rather than replacing it, so rows 0, 3 and 5 are special.
  list->setSpecialIndexArr(CCArray::create(CCString::create("5"), nullptr));
  EXPECT_EQ(heights(), (std::vector<float>{160, 100, 100, 160, 100, 160, 100, 100}));
}

TEST_F(ListAdapter, VerticalFillsFromTheTopHorizontalFromTheLeft) {
  List* down = makeList(10, kCCScrollViewDirectionVertical, 300, 400, 300, 100);
  CCTableViewCell* first = down->getTableView()->cellAtIndex(0);
  CCTableViewCell* second = down->getTableView()->cellAtIndex(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Filling from the top puts row 0 above row 1.
  EXPECT_GT(first->getPositionY(), second->getPositionY());
  // The first row is at the top of the window.
  const CCPoint top = first->convertToWorldSpace(CCPoint(0, 100));
  // Row 0's top edge (local y 100, its height) sits at the window's top: list y 50 plus view
  // height 400 gives 450.
  EXPECT_NEAR(top.y, 50 + 400, 0.5);

  List* across = makeList(10, kCCScrollViewDirectionHorizontal, 400, 100, 100, 100);
  first = across->getTableView()->cellAtIndex(0);
  second = across->getTableView()->cellAtIndex(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_LT(first->getPositionX(), second->getPositionX());
  // Horizontally, row 0's left edge sits at the list's x of 100.
  EXPECT_NEAR(first->convertToWorldSpace(CCPoint(0, 0)).x, 100, 0.5);
}

TEST_F(ListAdapter, AReusedRowShowsFullOpacityAndAnswersWithItsNewIndex) {
  List* list = makeList(50, kCCScrollViewDirectionVertical, 300, 400, 300, 100);
  TKTableView* table = list->getTableView();
  RowCell* row = dynamic_cast<RowCell*>(table->cellAtIndex(0));
  ASSERT_NE(row, nullptr);
  // An interrupted fade-in left the row half transparent.
  row->label->setOpacity(40);
  CCSprite* hidden = CCSprite::create();
  hidden->setVisible(false);
  hidden->setOpacity(10);
  row->addChild(hidden);
  const int alive = RowCell::s_alive;
  // A scroll of 2000 points, twenty 100-high rows, takes row 0 off screen, so its cell is reused
  // for a row further down.
  table->setContentOffset(CCPoint(0, table->minContainerOffset().y + 2000));
  EXPECT_LE(RowCell::s_alive, alive + 1);  // rows reused (one more for a split window)
  // Reuse restores full opacity on visible children, while the hidden sprite keeps its 10.
  EXPECT_EQ(row->label->getOpacity(), 255);
  EXPECT_EQ(hidden->getOpacity(), 10);  // invisible children keep theirs
  const unsigned int index = row->getIdx();
  EXPECT_GT(index, 10u);
  // Touch and highlight forward the cell's current index, not the row it was first built for.
  list->tableCellTouched(table, row);
  list->tableCellHighlight(table, row);
  EXPECT_EQ(RowCell::s_touched, std::vector<int>{static_cast<int>(index)});
  EXPECT_EQ(RowCell::s_highlighted, std::vector<int>{static_cast<int>(index)});
}

TEST_F(ListAdapter, ScrollsToARow) {
  List* list = makeList(40, kCCScrollViewDirectionVertical, 300, 400, 300, 100);
  TKTableView* table = list->getTableView();
  list->scrollToTargetPositon(3, false, 0);
  EXPECT_FLOAT_EQ(table->getContentOffset().x, 0);
  EXPECT_FLOAT_EQ(table->getContentOffset().y, -320);
  list->scrollToTargetPositon(3, true, 0.5f);
  EXPECT_FLOAT_EQ(table->getContentOffset().y, -320);  // not yet
  // Forty-five frames at 1/60 s is 0.75 s, past the 0.5 s of the animated scroll.
  pump.step(45, 1.0 / 60);
  EXPECT_FLOAT_EQ(table->getContentOffset().y, -300);

  List* across = makeList(40, kCCScrollViewDirectionHorizontal, 400, 100, 100, 100);
  across->scrollToTargetPositon(4, false, 0);
  // Row 4 of cells 100 wide gives an offset of -4 × 100 = -400.
  EXPECT_FLOAT_EQ(across->getTableView()->getContentOffset().x, -400);
}

TEST_F(ListAdapter, ADragOfMoreThanTwentyPointsHidesTheItemTip) {
  List* list = makeList(40, kCCScrollViewDirectionVertical, 300, 400, 300, 100);
  TKTableView* table = list->getTableView();
  struct Case {
    float dx, dy;
    bool hidden;
  } cases[] = {{0, 20, false}, {20, 0, false}, {0, 21, true}, {21, 0, true}, {-21, 0, true},
               {0, -21, true}, {20.4f, 20.4f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    // Each case adds a new tip at (600, 300) for item "1" before the drag.
    TKItemTipController::shared()->addItemTip(scene, CCPoint(600, 300), "1", false);
    TKItemTipNode* tip = TKItemTipController::shared()->getCurrentTip();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->isVisible());
    // Half-point places: the view's conversion may land a hair below a whole
    // number, and the distance is taken between whole points.
    CCTouch* touch = touchAt(250.5f, 250.5f);
    table->ccTouchBegan(touch, nullptr);
    // The move keeps the same touch id and flips y to view coordinates.
    touch->setTouchInfo(1, 250.5f + c.dx, 768 - (250.5f + c.dy));
    table->ccTouchMoved(touch, nullptr);
    table->ccTouchEnded(touch, nullptr);
    EXPECT_EQ(!tip->isVisible(), c.hidden);
  }
}

TEST_F(ListAdapter, RefreshRedrawsTheRowsOnScreen) {
  // Three rows in a window of four: the window's end lies past the last row.
  List* list = makeList(3, kCCScrollViewDirectionVertical, 300, 400, 300, 100);
  TKTableView* table = list->getTableView();
  ASSERT_EQ(table->getEndCellIndex(), -1);
  RowCell::s_draws.clear();
  // With the end index at -1, the refresh must still draw rows 0, 1 and 2, each once.
  table->refreshCurrentData();
  EXPECT_EQ(RowCell::s_draws, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));

  List* longer = makeList(40, kCCScrollViewDirectionVertical, 300, 400, 300, 100);
  RowCell::s_draws.clear();
  longer->getTableView()->refreshCurrentData();
  ASSERT_FALSE(RowCell::s_draws.empty());
  // On a longer list the redrawn rows run from the first visible index to the last.
  EXPECT_EQ(RowCell::s_draws.begin()->first, longer->getTableView()->getBeginCellIndex());
  EXPECT_EQ(RowCell::s_draws.rbegin()->first, longer->getTableView()->getEndCellIndex());
}

TEST_F(ListAdapter, AThousandRowsWithAFewLiveRows) {
  const int before = RowCell::s_alive;
  // 640 / 64 gives ten rows in view; the bound of 14 allows a few more for rows split at the
  // edges.
  List* list = makeList(1000, kCCScrollViewDirectionVertical, 600, 640, 600, 64);
  list->setPosition(CCPoint(212, 64));
  TKTableView* table = list->getTableView();
  // Twenty-eight jumps (rows 0, 37, … 999) with no animation, then row 500, stress reuse before
  // the count is checked.
  for (int row = 0; row < 1000; row += 37) list->scrollToTargetPositon(row, false, 0);
  list->scrollToTargetPositon(500, false, 0);
  pump.step();
  EXPECT_LE(RowCell::s_alive - before, 14);  // a window's worth, reused
  const int first = table->getBeginCellIndex();
  EXPECT_GT(first, 100);
  RowCell* shown = dynamic_cast<RowCell*>(table->cellAtIndex(static_cast<unsigned int>(first)));
  ASSERT_NE(shown, nullptr);
  // The first visible cell has been drawn for its own row.
  EXPECT_EQ(shown->label->getString(), "Row " + std::to_string(first));
  screenshot("dlg_list_1000_rows.png", 1024, 768);
}

}  // namespace
