#pragma once
// The page dots under a tap menu with several pages: one dot per page, the
// current one filled.

#include "engine2d.h"

namespace TillKeep {

/// Distance between two dots.
extern int gap;

class TKCircleTabBar : public engine2d::CCNode {
 public:
  static TKCircleTabBar* create();
  bool init() override;

  /// Adds `count` dots to `holder` (dot i with tag and z order i).
  void show(int count, engine2d::CCNode* holder);
  /// Unselects every dot, then selects dot `index` when it exists.
  void select(int index, engine2d::CCNode* holder);
  void setSelected(bool on, engine2d::CCNode* dot);
  engine2d::CCNode* createCircleTab();
  int getSelectedIndex() const { return selectedIndex; }

 private:
  int selectedIndex = -1;
};

}  // namespace TillKeep
