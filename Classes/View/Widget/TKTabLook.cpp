/*
 * Chooses a tab's background picture by selection and width, sets it on the tab's normal state,
 * and then restores the tab's earlier size.
 */
#include "View/Widget/TKTabLook.h"

#include "Ext/TKTextureController.h"

namespace TillKeep {

const char* tabFrameName(bool selected, bool wide) {
  if (wide) return selected ? "DlgTabBtn2Selected.png" : "DlgTabBtn2Unselected.png";
  return selected ? "DlgTabBtnSelected.png" : "DlgTabBtnUnselected.png";
}

void setTabLook(engine2d::extension::CCControlButton* tab, bool selected, bool wide) {
  if (tab == nullptr) return;
  engine2d::CCSpriteFrame* frame =
      TKTextureController::shared()->createSpriteFrameTryFromSheet(tabFrameName(selected, wide));
  // A picture that cannot be found leaves the tab as it was.
  if (frame == nullptr) return;
  // A new background takes the picture's size: the tab keeps its own.
  const engine2d::CCSize size = tab->getPreferredSize();
  tab->setBackgroundSpriteFrameForState(frame, engine2d::extension::CCControlStateNormal);
  // A size with a zero side is not restored, so the tab takes the picture's size.
  if (size.width > 0 && size.height > 0) tab->setPreferredSize(size);
}

}  // namespace TillKeep
