#pragma once
// The base of every list row that has its own layout file. A concrete cell
// type has a static create(), usually loads its layout in init() with
// readCcbiFile(), binds the layout's members and callbacks, and fills itself
// for a row in drawCell(). Here every hook does nothing.

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKCellBase : public engine2d::extension::CCTableViewCell,
                   public engine2d::extension::CCBMemberVariableAssigner,
                   public engine2d::extension::CCBSelectorResolver {
 public:
  bool init() override;

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  /// Fills the cell for row `index`.
  virtual void drawCell(int index);
  virtual void onCellTouched(int index);
  virtual void onCellHighlight(int index);
  virtual void onCellUnhighlight(int index);

  /// Loads `file` into the cell (not modal, tag 1, z-order 0), the cell
  /// owning the layout; true.
  bool readCcbiFile(const char* file);
};

}  // namespace TillKeep
