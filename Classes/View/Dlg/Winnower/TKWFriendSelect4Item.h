#pragma once
// A row of the windmill's friend-choosing grid: up to four friend cells
// (children under the tags 0 to 3).

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKWFriendSelect4Item : public TKCellBase {
 public:
  static TKWFriendSelect4Item* create();
  /// Shows the entries row * 4 .. row * 4 + 3; cells beyond the list hide.
  void drawCell(int row) override;
};

}  // namespace TillKeep
