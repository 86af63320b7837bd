#pragma once
// A list of cells over a scroll view: only the cells that meet the window
// exist as nodes; cells that scroll out of sight wait in a queue until the
// data source takes them again (dequeueCell).
//
//   CCTableView* table = new MyTableView();
//   table->initWithViewSize(CCSize(300, 400), nullptr);
//   table->autorelease();
//   table->setDataSource(source);
//   table->setDelegate(listener);
//   table->setDirection(kCCScrollViewDirectionVertical);
//   table->setVerticalFillOrder(kCCTableViewFillTopDown);
//   table->reloadData();

#include <set>
#include <vector>

#include "GUI/CCScrollView/CCScrollView.h"
#include "GUI/CCScrollView/CCSorting.h"
#include "GUI/CCScrollView/CCTableViewCell.h"

NS_CC_EXT_BEGIN

class CCTableView;

typedef enum {
  kCCTableViewFillTopDown,   ///< index 0 at the top
  kCCTableViewFillBottomUp,  ///< index 0 at the bottom
} CCTableViewVerticalFillOrder;

/// Supplies a table's cells.
class CCTableViewDataSource {
 public:
  virtual ~CCTableViewDataSource() {}
  /// The size of the cell at an index.
  virtual ::engine2d::CCSize tableCellSizeForIndex(CCTableView* table, unsigned int idx) {
    CC_UNUSED_PARAM(idx);
    return cellSizeForTable(table);
  }
  /// A common cell size.
  virtual ::engine2d::CCSize cellSizeForTable(CCTableView* table) {
    CC_UNUSED_PARAM(table);
    return ::engine2d::CCSizeZero;
  }
  /// A configured cell for the index, new or from the table's dequeueCell.
  virtual CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) = 0;
  virtual unsigned int numberOfCellsInTableView(CCTableView* table) = 0;
};

/// Hears a table's scrolling and the touches of its cells.
class CCTableViewDelegate : public CCScrollViewDelegate {
 public:
  virtual void tableCellTouched(CCTableView* table, CCTableViewCell* cell) = 0;
  virtual void tableCellHighlight(CCTableView* table, CCTableViewCell* cell) = 0;
  virtual void tableCellUnhighlight(CCTableView* table, CCTableViewCell* cell) = 0;
  /// The cell is about to go to the reuse queue.
  virtual void tableCellWillRecycle(CCTableView* table, CCTableViewCell* cell) {
    CC_UNUSED_PARAM(table);
    CC_UNUSED_PARAM(cell);
  }
};

/// The interface of an object that holds a table view for a dialog.
class CCTableViewContainer {
 public:
  virtual ~CCTableViewContainer() {}
};

class CCTableView : public CCScrollView, public CCScrollViewDelegate {
 public:
  CCTableView();
  ~CCTableView() override;

  bool initWithViewSize(::engine2d::CCSize size, ::engine2d::CCNode* container = nullptr);

  /// Not retained.
  CCTableViewDataSource* getDataSource() { return m_pDataSource; }
  void setDataSource(CCTableViewDataSource* source) { m_pDataSource = source; }
  /// Not retained.
  CCTableViewDelegate* getDelegate() { return m_pTableViewDelegate; }
  void setDelegate(CCTableViewDelegate* pDelegate) { m_pTableViewDelegate = pDelegate; }

  /// Reloads when it changes while cells are in use.
  void setVerticalFillOrder(CCTableViewVerticalFillOrder order);
  CCTableViewVerticalFillOrder getVerticalFillOrder() { return m_eVordering; }

  /// Puts every cell into the queue, measures the cells again, returns to
  /// the start of the list and fills the window.
  void reloadData();
  /// The cell in use for the index, or null.
  CCTableViewCell* cellAtIndex(unsigned int idx);
  /// Asks the data source again for the cell at the index.
  void updateCellAtIndex(unsigned int idx);
  /// The oldest queued cell (autoreleased), or null.
  CCTableViewCell* dequeueCell();

  /// The index at the start of the window (after clamping the offset).
  int getBeginCellIndex();
  /// The index at the end of the window (after clamping the offset); -1
  /// when that lies past the last cell.
  int getEndCellIndex();

  // --- counts and index/offset conversions ---
  unsigned int numberOfCellsInTableView() override;
  unsigned int rawNumberOfCellsInTableView() override;
  int __indexFromOffset(::engine2d::CCPoint offset) override;
  int _indexFromOffset(::engine2d::CCPoint offset) override;
  ::engine2d::CCPoint __offsetFromIndex(unsigned int index) override;
  ::engine2d::CCPoint _offsetFromIndex(unsigned int index) override;

  // --- CCScrollViewDelegate ---
  void scrollViewDidScroll(CCScrollView* view) override;
  void scrollViewDidZoom(CCScrollView* view) override;

  bool ccTouchBegan(::engine2d::CCTouch* pTouch, ::engine2d::CCEvent* pEvent) override;
  void ccTouchMoved(::engine2d::CCTouch* pTouch, ::engine2d::CCEvent* pEvent) override;
  void ccTouchEnded(::engine2d::CCTouch* pTouch, ::engine2d::CCEvent* pEvent) override;
  void ccTouchCancelled(::engine2d::CCTouch* pTouch, ::engine2d::CCEvent* pEvent) override;

  /// The cells in use, in index order.
  CCArrayForObjectSorting* getCellsUsed() { return m_pCellsUsed; }
  /// The cell under a finger that may still become a tap, or null.
  CCTableViewCell* getTouchedCell() { return m_pTouchedCell; }

 protected:
  /// Places a cell for its index; subclasses may place it differently.
  virtual void _setIndexForCell(unsigned int index, CCTableViewCell* cell);
  void _addCellIfNecessary(CCTableViewCell* cell);
  void _moveCellOutOfSight(CCTableViewCell* cell);
  void _updateCellPositions();
  void _updateContentSize();
  /// Recycles the cells that left the window and asks for the ones that
  /// entered it.
  void fixIndex();
  void clampOffset();
  /// Where a cell with the index is or would go among the cells in use. The
  /// table keeps its cells in index order in a plain sorting array and finds
  /// its way by its own bisection; it does not use the array's sorted search.
  unsigned int usedPositionOf(unsigned int idx);

  CCTableViewCell* m_pTouchedCell;
  CCTableViewVerticalFillOrder m_eVordering;
  std::set<unsigned int>* m_pIndices;
  std::vector<float> m_vCellsPositions;
  CCArrayForObjectSorting* m_pCellsUsed;
  CCArrayForObjectSorting* m_pCellsFreed;
  CCTableViewDataSource* m_pDataSource;
  CCTableViewDelegate* m_pTableViewDelegate;
  int m_eOldDirection;
};

NS_CC_EXT_END
