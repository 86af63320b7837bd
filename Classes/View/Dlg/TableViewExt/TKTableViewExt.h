#pragma once
// A ready-made list of rows of one cell type T (a TKCellBase with a static
// create()): it owns a TKTableView, serves as its data source and delegate,
// makes rows on demand (reusing the ones that scrolled away), gives every
// row the same size except the special rows, and hands taps and highlights
// to the rows by their index.
//
//   auto* list = TKTableViewExt<GiftCell>::create();
//   list->setProperty(40, kCCScrollViewDirectionVertical, 600, 400, 600, 100);
//   panel->addChild(list);

#include <string>
#include <vector>

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "View/Dlg/TableViewExt/TKCellTableSource.h"
#include "View/Dlg/TableViewExt/TKTableView.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

template <class T>
class TKTableViewExt : public engine2d::CCLayer,
                       public TKCellTableSource<T>,
                       public engine2d::extension::CCTableViewContainer {
  using TKCellTableSource<T>::m_rowCount;
  using TKCellTableSource<T>::m_cellWidth;
  using TKCellTableSource<T>::m_cellHeight;

 public:
  static TKTableViewExt* create() {
    TKTableViewExt* list = new TKTableViewExt();
    if (!list->init()) {
      delete list;
      return nullptr;
    }
    list->autorelease();
    return list;
  }

  TKTableViewExt() {
    m_rowCount = 8;
    m_specialIndexes = engine2d::CCArray::create();
    m_specialIndexes->retain();
  }
  ~TKTableViewExt() override { CC_SAFE_RELEASE(m_specialIndexes); }

  bool init() override {
    if (!engine2d::CCLayer::init()) return false;
    m_rowCount = 8;
    return true;
  }

  /// (Re)configures the list and reloads it; the first call makes the
  /// table view.
  void setProperty(int count, engine2d::extension::CCScrollViewDirection direction, int viewWidth,
                   int viewHeight, int cellWidth, int cellHeight) {
    m_rowCount = count;
    m_direction = direction;
    m_viewWidth = viewWidth;
    m_viewHeight = viewHeight;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    if (m_tableView == nullptr) {
      m_tableView = new TKTableView();
      m_tableView->initWithViewSize(
          engine2d::CCSize(static_cast<float>(viewWidth), static_cast<float>(viewHeight)), nullptr);
      m_tableView->autorelease();
      m_tableView->setDataSource(this);
      m_tableView->setPosition(engine2d::CCPoint(0, 0));
      m_tableView->setDelegate(this);
      addChild(m_tableView);
    }
    m_tableView->setUsePageMode(false, static_cast<float>(cellWidth),
                                static_cast<float>(cellHeight));
    m_tableView->setDirection(direction);
    if (direction == engine2d::extension::kCCScrollViewDirectionVertical) {
      m_tableView->setVerticalFillOrder(engine2d::extension::kCCTableViewFillTopDown);
    }
    m_tableView->reloadData();
  }

  /// Appends every element (a CCString holding a row index); never clears.
  virtual void setSpecialIndexArr(engine2d::CCArray* indexes) {
    if (indexes == nullptr) return;
    m_specialIndexes->addObjectsFromArray(indexes);
    // The table asks a row's size on every scroll step: the indexes are read
    // once here.
    for (unsigned int i = 0; i < indexes->count(); ++i) {
      auto* text = dynamic_cast<engine2d::CCString*>(indexes->objectAtIndex(i));
      if (text != nullptr) m_specialRows.push_back(text->intValue());
    }
  }
  /// Forgets every special row (before setting a new list).
  virtual void clearSpecialIndexArr() {
    m_specialIndexes->removeAllObjects();
    m_specialRows.clear();
  }
  virtual void setSpecialWidth(int width) { m_specialWidth = width; }
  virtual void setSpecialHeight(int height) { m_specialHeight = height; }
  virtual TKTableView* getTableView() { return m_tableView; }

  /// Scrolls to a row: vertical lists at once 20 points past it, animated
  /// to it exactly; horizontal lists to it either way.
  void scrollToTargetPositon(int index, bool animated, float seconds) {
    if (m_tableView == nullptr) return;
    if (m_direction == engine2d::extension::kCCScrollViewDirectionVertical) {
      const int y = -index * m_cellHeight;
      if (animated) {
        m_tableView->setContentOffsetInDuration(engine2d::CCPoint(0, static_cast<float>(y)),
                                                seconds);
      } else {
        m_tableView->setContentOffset(engine2d::CCPoint(0, static_cast<float>(y - 20)), false);
      }
    } else if (m_direction == engine2d::extension::kCCScrollViewDirectionHorizontal) {
      const engine2d::CCPoint offset(static_cast<float>(-index * m_cellWidth), 0);
      if (animated) {
        m_tableView->setContentOffsetInDuration(offset, seconds);
      } else {
        m_tableView->setContentOffset(offset, false);
      }
    }
  }

  // --- data source

  engine2d::CCSize tableCellSizeForIndex(engine2d::extension::CCTableView* table,
                                         unsigned int index) override {
    for (int row : m_specialRows) {
      if (row == static_cast<int>(index)) {
        return engine2d::CCSize(static_cast<float>(m_specialWidth),
                                static_cast<float>(m_specialHeight));
      }
    }
    return this->cellSizeForTable(table);
  }
  engine2d::extension::CCTableViewCell* tableCellAtIndex(engine2d::extension::CCTableView* table,
                                                         unsigned int index) override {
    // Every row of this table was made here, as a T.
    T* cell = static_cast<T*>(table->dequeueCell());
    if (cell == nullptr) cell = T::create();
    if (cell == nullptr) return nullptr;
    cell->drawCell(static_cast<int>(index));
    if (cell->getScaleX() != 1.0f || cell->getScaleY() != 1.0f) cell->setScale(1.0f);
    cell->setVisible(true);
    disableFade(cell);
    return cell;
  }
  engine2d::CCArray* getSpecialIndexArr() const { return m_specialIndexes; }

 private:
  /// Full opacity on every visible descendant with an opacity, so a reused
  /// row never keeps the fade of an interrupted fade-in.
  static void disableFade(engine2d::CCNode* node) {
    engine2d::CCArray* children = node->getChildren();
    if (children == nullptr) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
      auto* child = static_cast<engine2d::CCNode*>(children->objectAtIndex(i));
      if (child == nullptr) continue;
      auto* rgba = dynamic_cast<engine2d::CCNodeRGBA*>(child);
      // A control the row keeps see-through (a cell-wide drag button) stays
      // so: shown opaque, its background covered the row, grey while pressed.
      if (rgba != nullptr && rgba->getOpacity() == 0 &&
          dynamic_cast<engine2d::extension::CCControl*>(child) != nullptr) {
        continue;
      }
      // Setting an opacity recolours the node's quads: only where it changes.
      if (rgba != nullptr && child->isVisible() && rgba->getOpacity() != 255) {
        rgba->setOpacity(255);
      }
      disableFade(child);
    }
  }

  TKTableView* m_tableView = nullptr;
  engine2d::extension::CCScrollViewDirection m_direction =
      engine2d::extension::kCCScrollViewDirectionNone;
  int m_viewWidth = 0;
  int m_viewHeight = 0;
  engine2d::CCArray* m_specialIndexes = nullptr;
  std::vector<int> m_specialRows;  // the integer values of m_specialIndexes
  int m_specialWidth = 0;
  int m_specialHeight = 0;
};

}  // namespace TillKeep
