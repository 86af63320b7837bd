/*
 * Extends the scroll view into a recycling list. It builds a running-sum table of cell positions
 * from the data source's sizes and maps offsets to indices by bisection. As its own scroll
 * delegate, it runs fixIndex after every scroll. fixIndex moves cells that left the window into
 * the freed array and asks the data source for missing indices. m_pIndices mirrors the indices
 * held in m_pCellsUsed. With the top-down fill order, y is mirrored against the container's
 * height. A single finger highlights the cell under it and reports a touch when released inside
 * the table.
 */
#include "GUI/CCScrollView/CCTableView.h"

#include <algorithm>

#include "support/data_support/ccCArray.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_EXT_BEGIN

using namespace ::engine2d;

// Arrays stay null until initWithViewSize, so reloadData and dequeueCell return early before that.
// An old direction of None makes the first content-size update reset the offset.
CCTableView::CCTableView()
    : m_pTouchedCell(nullptr),
      m_eVordering(kCCTableViewFillBottomUp),
      m_pIndices(nullptr),
      m_pCellsUsed(nullptr),
      m_pCellsFreed(nullptr),
      m_pDataSource(nullptr),
      m_pTableViewDelegate(nullptr),
      m_eOldDirection(kCCScrollViewDirectionNone) {}

CCTableView::~CCTableView() {
  delete m_pIndices;
  CC_SAFE_RELEASE(m_pCellsUsed);
  CC_SAFE_RELEASE(m_pCellsFreed);
}

bool CCTableView::initWithViewSize(CCSize size, CCNode* container) {
  if (!CCScrollView::initWithViewSize(size, container)) {
    return false;
  }
  // Any earlier arrays are released first, so calling initWithViewSize again replaces them rather
  // than adding to them.
  CC_SAFE_RELEASE(m_pCellsUsed);
  m_pCellsUsed = new CCArrayForObjectSorting();
  m_pCellsUsed->init();
  CC_SAFE_RELEASE(m_pCellsFreed);
  m_pCellsFreed = new CCArrayForObjectSorting();
  m_pCellsFreed->init();
  delete m_pIndices;
  m_pIndices = new std::set<unsigned int>();
  m_eVordering = kCCTableViewFillBottomUp;
  // The table receives its own scroll notifications, so every offset change reaches fixIndex. The
  // table delegate is a separate pointer, which scrollViewDidScroll relays to.
  CCScrollView::setDelegate(this);
  return true;
}

void CCTableView::setVerticalFillOrder(CCTableViewVerticalFillOrder fillOrder) {
  if (m_eVordering == fillOrder) {
    return;
  }
  m_eVordering = fillOrder;
  // Cell positions depend on the fill order through _offsetFromIndex, so placed cells are rebuilt.
  // An empty table has nothing to move.
  if (m_pCellsUsed != nullptr && m_pCellsUsed->count() > 0) {
    reloadData();
  }
}

unsigned int CCTableView::numberOfCellsInTableView() { return rawNumberOfCellsInTableView(); }

unsigned int CCTableView::rawNumberOfCellsInTableView() {
  return m_pDataSource != nullptr ? m_pDataSource->numberOfCellsInTableView(this) : 0;
}

void CCTableView::reloadData() {
  if (m_pCellsUsed == nullptr) {
    return;  // not initialised
  }
  // Forgetting the old direction makes _updateContentSize reset the offset to the list's start.
  m_eOldDirection = kCCScrollViewDirectionNone;
  for (unsigned int i = 0; i < m_pCellsUsed->count(); ++i) {
    CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(i));
    if (m_pTableViewDelegate != nullptr) {
      m_pTableViewDelegate->tableCellWillRecycle(this, cell);
    }
    // The freed array takes its reference before the container removes the cell, so the cell
    // survives for dequeueCell.
    m_pCellsFreed->addObject(cell);
    cell->reset();
    if (cell->getParent() == m_pContainer) {
      m_pContainer->removeChild(cell, true);
    }
  }
  m_pIndices->clear();
  // Every used cell is now also held by the freed array, so the used array is dropped whole and
  // replaced.
  m_pCellsUsed->release();
  m_pCellsUsed = new CCArrayForObjectSorting();
  m_pCellsUsed->init();
  m_pTouchedCell = nullptr;

  _updateCellPositions();
  _updateContentSize();
  // This fills the window through fixIndex and tells the table delegate.
  if (numberOfCellsInTableView() > 0) {
    scrollViewDidScroll(this);
  }
}

// The cells in use are all CCTableViewCells kept in ascending index order,
// so the table finds its way in them by bisection, without the interface
// casts of the general sorted array (the same positions for sorted,
// distinct indices).
unsigned int CCTableView::usedPositionOf(unsigned int idx) {
  // Finds the first position whose cell index is at least idx. For example, with indices 2, 5, 9:
  // idx 5 gives 1, idx 6 gives 2, and idx 10 gives 3 (the count).
  unsigned int low = 0;
  unsigned int high = m_pCellsUsed->count();
  while (low < high) {
    const unsigned int mid = low + (high - low) / 2;
    if (static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(mid))->getIdx() < idx) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

CCTableViewCell* CCTableView::cellAtIndex(unsigned int idx) {
  // The index set rejects absent indices before the bisection runs.
  if (m_pIndices == nullptr || m_pIndices->find(idx) == m_pIndices->end()) {
    return nullptr;
  }
  const unsigned int pos = usedPositionOf(idx);
  if (pos >= m_pCellsUsed->count()) {
    return nullptr;
  }
  CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(pos));
  return cell->getIdx() == idx ? cell : nullptr;
}

void CCTableView::updateCellAtIndex(unsigned int idx) {
  if (idx == CC_INVALID_INDEX || m_pDataSource == nullptr) {
    return;
  }
  const unsigned int count = numberOfCellsInTableView();
  // The count is checked first because count - 1 would wrap when count is 0.
  if (count == 0 || idx > count - 1) {
    return;
  }
  CCTableViewCell* cell = cellAtIndex(idx);
  if (cell != nullptr) {
    // The current cell is recycled before the data source is asked, so a dequeueCell inside
    // tableCellAtIndex can return that same cell.
    _moveCellOutOfSight(cell);
  }
  cell = m_pDataSource->tableCellAtIndex(this, idx);
  if (cell == nullptr) {
    return;
  }
  _setIndexForCell(idx, cell);
  _addCellIfNecessary(cell);
}

CCTableViewCell* CCTableView::dequeueCell() {
  if (m_pCellsFreed == nullptr || m_pCellsFreed->count() == 0) {
    return nullptr;
  }
  // The retain keeps the cell alive across its removal from the array. The autorelease then leaves
  // the caller to keep it.
  CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsFreed->objectAtIndex(0));
  cell->retain();
  m_pCellsFreed->removeObjectAtIndex(0);
  cell->autorelease();
  return cell;
}

// The same clamp as the scroll view's relocation after a drag, so a list
// shorter than its window sits at the window's start (left, or top) whichever
// of the two placed it last.
void CCTableView::clampOffset() { relocateContainer(false); }

int CCTableView::getBeginCellIndex() {
  clampOffset();
  const unsigned int count = numberOfCellsInTableView();
  CCPoint p = -getContentOffset();
  // The start of the window is its lower edge for bottom-up lists and its upper edge for top-down
  // ones. A -1 index means past the end, which becomes the last index.
  if (m_eVordering == kCCTableViewFillTopDown) {
    p.y += m_tViewSize.height / m_pContainer->getScaleY();
  }
  const int index = _indexFromOffset(p);
  return index == -1 ? static_cast<int>(count) - 1 : index;
}

int CCTableView::getEndCellIndex() {
  clampOffset();
  // The window's far edge: its top for bottom-up lists, its bottom (the
  // offset itself) for top-down ones.
  CCPoint p = -getContentOffset();
  if (m_eVordering == kCCTableViewFillBottomUp) {
    p.y += m_tViewSize.height / m_pContainer->getScaleY();
  }
  p.x += m_tViewSize.width / m_pContainer->getScaleX();
  return _indexFromOffset(p);
}

// --- index and offset ---

CCPoint CCTableView::__offsetFromIndex(unsigned int index) {
  // An index beyond the table gives position 0.
  const float position = index < m_vCellsPositions.size() ? m_vCellsPositions[index] : 0.0f;
  if (m_eDirection == kCCScrollViewDirectionHorizontal) {
    return CCPoint(position, 0.0f);
  }
  return CCPoint(0.0f, position);
}

CCPoint CCTableView::_offsetFromIndex(unsigned int index) {
  CCPoint offset = __offsetFromIndex(index);
  if (m_eVordering == kCCTableViewFillTopDown && m_pDataSource != nullptr) {
    const CCSize cellSize = m_pDataSource->tableCellSizeForIndex(this, index);
    // Mirrors the cell so index 0 sits at the top. For example, with container height 300 and a
    // cell at position 0 of height 50, y is 250.
    offset.y = m_pContainer->getContentSize().height - offset.y - cellSize.height;
  }
  return offset;
}

int CCTableView::__indexFromOffset(CCPoint offset) {
  const int count = static_cast<int>(numberOfCellsInTableView());
  // The table needs count + 1 entries, whose last one is the total length. A table left from an
  // older count returns -1.
  if (count <= 0 || m_vCellsPositions.size() < static_cast<size_t>(count) + 1) {
    return -1;
  }
  const float search = m_eDirection == kCCScrollViewDirectionHorizontal ? offset.x : offset.y;
  int low = 0;
  int high = count - 1;
  // Each cell covers [start, end], so an offset on a shared boundary matches whichever neighbour
  // the bisection tries first.
  while (high >= low) {
    const int index = low + (high - low) / 2;
    const float cellStart = m_vCellsPositions[index];
    const float cellEnd = m_vCellsPositions[index + 1];
    if (search >= cellStart && search <= cellEnd) {
      return index;
    }
    if (search < cellStart) {
      high = index - 1;
    } else {
      low = index + 1;
    }
  }
  // When nothing matches, low 0 means the offset lies before the first cell, which gives 0. Any
  // other low means it lies past the end, which gives -1.
  return low <= 0 ? 0 : -1;
}

int CCTableView::_indexFromOffset(CCPoint offset) {
  const int maxIdx = static_cast<int>(numberOfCellsInTableView()) - 1;
  if (m_eVordering == kCCTableViewFillTopDown) {
    // Flips y the same way _offsetFromIndex does, so offsets and indices round-trip in both fill
    // orders.
    offset.y = m_pContainer->getContentSize().height - offset.y;
  }
  int index = __indexFromOffset(offset);
  if (index != -1) {
    index = std::max(0, index);
    if (index > maxIdx) {
      index = -1;
    }
  }
  return index;
}

// --- cells ---

void CCTableView::_setIndexForCell(unsigned int index, CCTableViewCell* cell) {
  // With anchor (0, 0), the position is the cell's lower-left corner, matching the running-sum
  // offsets.
  cell->setAnchorPoint(CCPoint(0.0f, 0.0f));
  cell->setPosition(_offsetFromIndex(index));
  cell->setIdx(index);
}

void CCTableView::_addCellIfNecessary(CCTableViewCell* cell) {
  if (cell->getParent() != m_pContainer) {
    m_pContainer->addChild(cell);
  }
  // Inserting at the bisection position keeps m_pCellsUsed ascending, which usedPositionOf and
  // fixIndex rely on.
  m_pCellsUsed->insertObject(cell, usedPositionOf(cell->getIdx()));
  m_pIndices->insert(cell->getIdx());
}

// The delegate hears of the recycling while the cell is still placed. The freed array then takes
// its reference before the cell leaves m_pCellsUsed and the container.
void CCTableView::_moveCellOutOfSight(CCTableViewCell* cell) {
  if (m_pTableViewDelegate != nullptr) {
    m_pTableViewDelegate->tableCellWillRecycle(this, cell);
  }
  if (cell == m_pTouchedCell) {
    m_pTouchedCell = nullptr;
  }
  m_pCellsFreed->addObject(cell);
  const unsigned int pos = usedPositionOf(cell->getIdx());
  // The identity check leaves a different cell with the same index in place.
  if (pos < m_pCellsUsed->count() && m_pCellsUsed->objectAtIndex(pos) == cell) {
    m_pCellsUsed->removeObjectAtIndex(pos);
  }
  m_pIndices->erase(cell->getIdx());
  cell->reset();
  if (cell->getParent() == m_pContainer) {
    m_pContainer->removeChild(cell, true);
  }
}

void CCTableView::_updateCellPositions() {
  const unsigned int count = numberOfCellsInTableView();
  // Builds count + 1 running sums. For example, heights 40, 60, 50 give 0, 40, 100, 150.
  m_vCellsPositions.assign(static_cast<size_t>(count) + 1, 0.0f);
  float sum = 0.0f;
  for (unsigned int i = 0; i < count; ++i) {
    m_vCellsPositions[i] = sum;
    const CCSize size =
        m_pDataSource != nullptr ? m_pDataSource->tableCellSizeForIndex(this, i) : CCSizeZero;
    sum += m_eDirection == kCCScrollViewDirectionHorizontal ? size.width : size.height;
  }
  m_vCellsPositions[count] = sum;
}

void CCTableView::_updateContentSize() {
  CCSize size = CCSizeZero;
  const unsigned int count = numberOfCellsInTableView();
  if (count > 0) {
    // The last running sum is the list's total length along the scroll direction.
    const float maxPosition = m_vCellsPositions[count];
    if (m_eDirection == kCCScrollViewDirectionHorizontal) {
      size = CCSize(maxPosition, m_tViewSize.height);
    } else {
      size = CCSize(m_tViewSize.width, maxPosition);
    }
  }
  setContentSize(size);
  // The offset is reset only when the direction changes: to (0, 0) horizontally, or to the minimum
  // y offset vertically.
  if (m_eOldDirection != m_eDirection) {
    if (m_eDirection == kCCScrollViewDirectionHorizontal) {
      setContentOffset(CCPoint(0.0f, 0.0f), false);
    } else {
      setContentOffset(CCPoint(0.0f, minContainerOffset().y), false);
    }
    m_eOldDirection = m_eDirection;
  }
}

void CCTableView::fixIndex() {
  const unsigned int count = numberOfCellsInTableView();
  if (count == 0) {
    return;
  }
  const unsigned int maxIdx = count - 1;
  // The view height is divided by the container's scale to express it in container units.
  const float windowHeight = m_tViewSize.height / m_pContainer->getScaleY();
  CCPoint p = -getContentOffset();
  if (m_eVordering == kCCTableViewFillTopDown) {
    p.y += windowHeight;
  }
  // Finds the start index at the window's near edge, then moves p to the far edge for the end
  // index. For example, bottom-up with offset (0, -100) and window height 200: the start is at y
  // 100 and the end at y 300.
  int startIdx = _indexFromOffset(p);
  if (m_eVordering == kCCTableViewFillTopDown) {
    p.y -= windowHeight;
  } else {
    p.y += windowHeight;
  }
  if (m_eDirection == kCCScrollViewDirectionHorizontal) {
    p.x += m_tViewSize.width / m_pContainer->getScaleX();
  }
  int endIdx = _indexFromOffset(p);
  if (startIdx == -1) {
    startIdx = static_cast<int>(maxIdx);
  }
  if (endIdx == -1) {
    endIdx = static_cast<int>(maxIdx);
  }
  const unsigned int start = static_cast<unsigned int>(startIdx);
  const unsigned int end = static_cast<unsigned int>(endIdx);

  // Cells are ascending, so those before start are always at the front and are taken off one by
  // one.
  while (m_pCellsUsed->count() > 0) {
    CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(0));
    if (cell->getIdx() < start) {
      _moveCellOutOfSight(cell);
    } else {
      break;
    }
  }
  while (m_pCellsUsed->count() > 0) {
    CCTableViewCell* cell = static_cast<CCTableViewCell*>(m_pCellsUsed->lastObject());
    const unsigned int idx = cell->getIdx();
    if (idx <= maxIdx && idx > end) {
      _moveCellOutOfSight(cell);
    } else {
      break;
    }
  }

  m_uFirstVisibleIndex = start;
  m_uLastVisibleIndex = end;
  // Asks the data source only for indices in [start, end] that have no cell yet.
  for (unsigned int i = start; i <= m_uLastVisibleIndex; ++i) {
    if (m_pIndices->find(i) == m_pIndices->end()) {
      updateCellAtIndex(i);
    }
  }
}

void CCTableView::scrollViewDidScroll(CCScrollView* view) {
  CC_UNUSED_PARAM(view);
  // An empty table neither relays the scroll nor touches its cells.
  if (numberOfCellsInTableView() == 0) {
    return;
  }
  if (m_pTableViewDelegate != nullptr) {
    m_pTableViewDelegate->scrollViewDidScroll(this);
  }
  fixIndex();
}

void CCTableView::scrollViewDidZoom(CCScrollView* view) { CC_UNUSED_PARAM(view); }

// --- touches ---

bool CCTableView::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
  if (!isVisible()) {
    return false;
  }
  // The scroll view decides whether to claim the finger and records it in m_pTouches.
  const bool claimed = CCScrollView::ccTouchBegan(pTouch, pEvent);
  if (!claimed) {
    return false;  // a refused finger changes nothing
  }
  // Only a lone finger picks a cell. A second finger clears any highlight, since two fingers zoom.
  if (m_pTouches->count() == 1) {
    // The touch is converted into container space, where the cell offsets are measured.
    const CCPoint point = m_pContainer->convertTouchToNodeSpace(pTouch);
    const int index = _indexFromOffset(point);
    m_pTouchedCell = index == -1 ? nullptr : cellAtIndex(static_cast<unsigned int>(index));
    if (m_pTouchedCell != nullptr && m_pTableViewDelegate != nullptr) {
      m_pTableViewDelegate->tableCellHighlight(this, m_pTouchedCell);
    }
  } else if (m_pTouchedCell != nullptr) {
    if (m_pTableViewDelegate != nullptr) {
      m_pTableViewDelegate->tableCellUnhighlight(this, m_pTouchedCell);
    }
    m_pTouchedCell = nullptr;
  }
  return claimed;
}

void CCTableView::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
  CCScrollView::ccTouchMoved(pTouch, pEvent);
  // The highlight lasts until the scroll view reports that the finger moved.
  if (m_pTouchedCell != nullptr && isTouchMoved()) {
    if (m_pTableViewDelegate != nullptr) {
      m_pTableViewDelegate->tableCellUnhighlight(this, m_pTouchedCell);
    }
    m_pTouchedCell = nullptr;
  }
}

void CCTableView::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
  if (!isVisible()) {
    return;
  }
  if (m_pTouchedCell != nullptr) {
    // The bounding box origin is in parent space. It is converted to world space to compare with
    // the touch location.
    CCRect bb = boundingBox();
    if (m_pParent != nullptr) {
      bb.origin = m_pParent->convertToWorldSpace(bb.origin);
    }
    if (bb.containsPoint(pTouch->getLocation()) && m_pTableViewDelegate != nullptr) {
      CCTableViewCell* cell = m_pTouchedCell;
      m_pTableViewDelegate->tableCellUnhighlight(this, cell);
      m_pTableViewDelegate->tableCellTouched(this, cell);
    }
    m_pTouchedCell = nullptr;
  }
  // The scroll view handles the release after the cell check, so dragging state and coasting start
  // as usual.
  CCScrollView::ccTouchEnded(pTouch, pEvent);
}

void CCTableView::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
  CCScrollView::ccTouchCancelled(pTouch, pEvent);
  if (m_pTouchedCell != nullptr) {
    if (m_pTableViewDelegate != nullptr) {
      m_pTableViewDelegate->tableCellUnhighlight(this, m_pTouchedCell);
    }
    m_pTouchedCell = nullptr;
  }
}

NS_CC_EXT_END
