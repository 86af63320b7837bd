/*
 * Runs a tutorial step that shows a tip bubble. initData splits the step's argument into a text
 * key and a stay-open flag, and checkAction screens the argument. enterAction replaces any earlier
 * bubble with a new TKIntroduceLayer and shows it through the popup manager. The action keeps its
 * one reference to that bubble in bubble, which is released when the bubble is replaced or the
 * action is destroyed.
 */
#include "Tutorial/Action/TKTATipDlg.h"

#include <cstdlib>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "Tutorial/TKIntroduceLayer.h"
#include "Tutorial/TKTAManager.h"
#include "Util/CommUtil.h"

namespace TillKeep {

TKTATipDlg* TKTATipDlg::create() {
  auto* a = new TKTATipDlg();
  a->init();
  a->autorelease();
  return a;
}

TKTATipDlg::~TKTATipDlg() { CC_SAFE_RELEASE(bubble); }

bool TKTATipDlg::checkAction(std::string arg) {
  if (arg == "close") {
    if (bubble != nullptr) bubble->close();
    return true;
  }
  std::vector<std::string> items;
  CommUtil::splitStr(arg, ",", items);
  if (items.size() == 2) {
    TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
    const int level = player != nullptr ? player->level : 0;
    // For example, "npcTip_x,5" at level 3 returns true. A missing player counts as level 0, and a
    // non-numeric limit reads as 0.
    if (level < atoi(items[1].c_str())) return true;
  }
  if (TKPopupManager::shared()->getCurrentPopup() != nullptr) return true;
  if (arg == lastArgs) return true;
  lastArgs = arg;
  return false;
}

void TKTATipDlg::initData(std::string arg) {
  std::vector<std::string> items;
  CommUtil::splitStr(arg, ",", items);
  tipKey = items.empty() ? "" : items[0];
  stayOpen = items.size() == 3;
}

void TKTATipDlg::enterAction() {
  if (tipKey.empty()) return;
  TKTAManager::shared()->removeArrow();
  // Only the last bubble is kept: the one before it is let go here rather
  // than leaked.
  CC_SAFE_RELEASE_NULL(bubble);
  bubble = new TKIntroduceLayer();
  bubble->setData(tipKey, stayOpen);
  TKPopupManager::shared()->showPopup(bubble, false, nullptr, nullptr, true);
}

}  // namespace TillKeep
