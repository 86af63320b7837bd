#pragma once
// What the ready-made lists of rows of one cell type T (a TKCellBase) give
// their table as its delegate and data source: taps and highlights handed to
// the rows by their index, one size for every row, and the row count. Each
// list makes its rows itself (tableCellAtIndex).

#include "View/Dlg/TableViewExt/TKCellBase.h"
#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

template <class T>
class TKCellTableSource : public engine2d::extension::CCTableViewDelegate,
                          public engine2d::extension::CCTableViewDataSource {
 public:
  // --- delegate

  void scrollViewDidScroll(engine2d::extension::CCScrollView*) override {}
  void scrollViewDidZoom(engine2d::extension::CCScrollView*) override {}
  void tableCellHighlight(engine2d::extension::CCTableView*,
                          engine2d::extension::CCTableViewCell* cell) override {
    if (T* row = dynamic_cast<T*>(cell)) row->onCellHighlight(static_cast<int>(cell->getIdx()));
  }
  void tableCellUnhighlight(engine2d::extension::CCTableView*,
                            engine2d::extension::CCTableViewCell* cell) override {
    if (T* row = dynamic_cast<T*>(cell)) row->onCellUnhighlight(static_cast<int>(cell->getIdx()));
  }
  void tableCellTouched(engine2d::extension::CCTableView*,
                        engine2d::extension::CCTableViewCell* cell) override {
    if (T* row = dynamic_cast<T*>(cell)) row->onCellTouched(static_cast<int>(cell->getIdx()));
  }

  // --- data source

  engine2d::CCSize cellSizeForTable(engine2d::extension::CCTableView*) override {
    return engine2d::CCSize(static_cast<float>(m_cellWidth), static_cast<float>(m_cellHeight));
  }
  unsigned int numberOfCellsInTableView(engine2d::extension::CCTableView*) override {
    return m_rowCount < 0 ? 0u : static_cast<unsigned int>(m_rowCount);
  }

  int getRowCount() const { return m_rowCount; }

 protected:
  int m_rowCount = 0;
  int m_cellWidth = 0;
  int m_cellHeight = 0;
};

}  // namespace TillKeep
