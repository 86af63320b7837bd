/*
 * A tutorial action that opens the newbie intro popup with a tip key and an optional speaker,
 * closing other popups first. checkAction returns true while a popup is open or when the argument
 * repeats the last one.
 */
#include "NewTutorial/Action2/TKTAShowIntroTip.h"

#include <vector>

#include "Ext/TKPopupManager.h"
#include "Util/CommUtil.h"
#include "View/Dlg/NewTutorialDlg/TKNewbieIntroLayer.h"

namespace TillKeep {

TKTAShowIntroTip* TKTAShowIntroTip::create() {
  auto* a = new TKTAShowIntroTip();
  a->init();
  a->autorelease();
  return a;
}

bool TKTAShowIntroTip::checkAction(std::string arg) {
  if (TKPopupManager::shared()->getCurrentPopup() != nullptr) return true;
  if (arg == lastArgs) return true;
  lastArgs = arg;
  return false;
}

void TKTAShowIntroTip::initData(std::string arg) {
  std::vector<std::string> items;
  CommUtil::splitStr(arg, ",", items);
  tipKey = items.empty() ? "" : items[0];
  // A speaker is kept only when there are exactly two items. For example, "tip1,Bush" gives
  // speaker Bush, while "tip1,Bush,x" keeps the tip but leaves the speaker empty.
  speaker = items.size() == 2 ? items[1] : "";
}

// lastArgs is not cleared here, so the same argument keeps returning true from checkAction after
// the popup closes.
void TKTAShowIntroTip::enterAction() {
  if (tipKey.empty()) return;
  TKPopupManager* popups = TKPopupManager::shared();
  popups->closeAll();
  TKNewbieIntroLayer::shared()->setData(tipKey, speaker);
  popups->showPopup(TKNewbieIntroLayer::shared(), true, nullptr, nullptr, true);
}

}  // namespace TillKeep
