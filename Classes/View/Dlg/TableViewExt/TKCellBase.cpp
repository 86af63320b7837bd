#include "View/Dlg/TableViewExt/TKCellBase.h"

#include "Ext/TKCCBHelper.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

bool TKCellBase::init() { return true; }

bool TKCellBase::onAssignCCBMemberVariable(CCObject*, const char*, CCNode*) { return false; }

SEL_CCControlHandler TKCellBase::onResolveCCBCCControlSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_MenuHandler TKCellBase::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

void TKCellBase::drawCell(int) {}
void TKCellBase::onCellTouched(int) {}
void TKCellBase::onCellHighlight(int) {}
void TKCellBase::onCellUnhighlight(int) {}

bool TKCellBase::readCcbiFile(const char* file) {
  CCNode* root = CCBLoadFile(file, this, this, 1, 0, false, 0);
  // The cell holds the root as its child; the loader's extra reference
  // would keep every row's layout alive after the row is gone.
  CC_SAFE_RELEASE(root);
  return true;
}

}  // namespace TillKeep
