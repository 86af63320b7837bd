/*
 * A tutorial action that opens the shared animation dialog. initData keeps the animation name and
 * title key, and enterAction closes all popups and then shows the dialog. lastArgs makes
 * checkAction report false only once per argument until enterAction clears it.
 */
#include "NewTutorial/Action2/TKTAShowAniDlg.h"

#include <vector>

#include "Ext/TKPopupManager.h"
#include "Util/CommUtil.h"
#include "View/Dlg/NewTutorialDlg/TKShowAniDlgLayer.h"

namespace TillKeep {

TKTAShowAniDlg* TKTAShowAniDlg::create() {
  auto* a = new TKTAShowAniDlg();
  a->init();
  a->autorelease();
  return a;
}

// Returns true while a popup is open or when the argument repeats the last one. A new argument is
// remembered and returns false.
bool TKTAShowAniDlg::checkAction(std::string arg) {
  if (TKPopupManager::shared()->getCurrentPopup() != nullptr) return true;
  if (arg == lastArgs) return true;
  lastArgs = arg;
  return false;
}

void TKTAShowAniDlg::initData(std::string arg) {
  std::vector<std::string> items;
  CommUtil::splitStr(arg, ",", items);
  aniName.clear();
  titleKey.clear();
  // For example, "intro" alone leaves both fields empty, so enterAction does nothing.
  if (items.size() < 2) return;  // both the animation and the title are needed
  aniName = items[0];
  titleKey = items[1];
}

void TKTAShowAniDlg::enterAction() {
  if (aniName.empty()) return;
  TKPopupManager* popups = TKPopupManager::shared();
  popups->closeAll();
  TKShowAniDlgLayer::shared()->setData(aniName, titleKey);
  popups->showPopup(TKShowAniDlgLayer::shared(), true, nullptr, nullptr, true);
  lastArgs.clear();
}

}  // namespace TillKeep
