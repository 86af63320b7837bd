#pragma once
// The ready-made round list of rows of one cell type T (a TKCellBase with a
// static create()): owns a TKRoundTableView, serves as its data source and
// delegate, makes rows on demand (reusing those that scrolled away) and hands
// taps and highlights to the rows by index. The view is widened (vertical
// list) or heightened (horizontal list) by the arc's reach at its ends, so
// the cells pushed out by the arc stay inside it.
//
//   auto* list = TKRoundTableViewExt<PetCell>::create();
//   list->setProperty(12, kCCScrollViewDirectionVertical, 130, 480, 130, 130, 445, 0.6f);
//   panel->addChild(list);

#include <algorithm>
#include <cmath>

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "View/Dlg/TableViewExt/TKCellTableSource.h"
#include "View/Widget/TKRoundTableView.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

template <class T>
class TKRoundTableViewExt : public engine2d::CCLayer,
                            public TKCellTableSource<T>,
                            public engine2d::extension::CCTableViewContainer {
  using TKCellTableSource<T>::m_rowCount;
  using TKCellTableSource<T>::m_cellWidth;
  using TKCellTableSource<T>::m_cellHeight;

 public:
  static TKRoundTableViewExt* create() {
    TKRoundTableViewExt* list = new TKRoundTableViewExt();
    if (!list->init()) {
      delete list;
      return nullptr;
    }
    list->autorelease();
    return list;
  }

  bool init() override {
    if (!engine2d::CCLayer::init()) return false;
    m_rowCount = 0;
    return true;
  }

  /// The arc's reach across the list for a view `along` long: how far the
  /// cell at the farther end is pushed out.
  static float arcReach(float along, float radius, float centerPercent) {
    if (radius == 0) return 0;
    const double r = std::fabs(radius);
    const double far = std::max(along * centerPercent, along * (1 - centerPercent));
    const double ratio = std::min(1.0, far / r);
    return static_cast<float>(r * (1 - std::cos(std::asin(ratio))));
  }

  /// (Re)configures the list and reloads it; the first call makes the view.
  void setProperty(int count, engine2d::extension::CCScrollViewDirection direction, int viewWidth,
                   int viewHeight, int cellWidth, int cellHeight, float radius,
                   float centerPercent) {
    m_rowCount = count;
    m_cellWidth = cellWidth;
    m_cellHeight = cellHeight;
    const bool vertical = direction == engine2d::extension::kCCScrollViewDirectionVertical;
    engine2d::CCSize size(static_cast<float>(viewWidth), static_cast<float>(viewHeight));
    if (vertical) {
      size.width += arcReach(size.height, radius, centerPercent);
    } else {
      size.height += arcReach(size.width, radius, centerPercent);
    }
    if (m_tableView == nullptr) {
      m_tableView = new TKRoundTableView();
      m_tableView->initWithViewSize(size, nullptr);
      m_tableView->autorelease();
      m_tableView->setPosition(engine2d::CCPoint(0, 0));
      m_tableView->setDataSource(this);
      m_tableView->setDelegate(this);
      addChild(m_tableView);
    } else {
      m_tableView->setViewSize(size);
    }
    m_tableView->setRadius(radius);
    m_tableView->setCenterPercent(centerPercent);
    m_tableView->setUsePageMode(false, static_cast<float>(cellWidth),
                                static_cast<float>(cellHeight));
    m_tableView->setDirection(direction);
    if (vertical) {
      m_tableView->setVerticalFillOrder(engine2d::extension::kCCTableViewFillTopDown);
    }
    m_tableView->reloadData();
    m_tableView->fitRoundPosAll();
  }

  virtual TKRoundTableView* getTableView() { return m_tableView; }

  // --- data source
  engine2d::extension::CCTableViewCell* tableCellAtIndex(engine2d::extension::CCTableView* table,
                                                         unsigned int index) override {
    T* cell = dynamic_cast<T*>(table->dequeueCell());
    if (cell == nullptr) cell = T::create();
    if (cell == nullptr) return nullptr;
    cell->drawCell(static_cast<int>(index));
    cell->setVisible(true);
    return cell;
  }

 private:
  TKRoundTableView* m_tableView = nullptr;
};

}  // namespace TillKeep
