#include "gamekit/PopupKit.h"

#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/rechargeActive/TKRechargeActiveDlg.h"

#include "Ext/TKPopupManager.h"
#include "View/Dlg/Shop/ShopUI.h"

namespace gamekit {

int resetPopupManager() {
  TillKeep::TKPopupManager* manager = TillKeep::TKPopupManager::shared();
  int closed = 0;
  // Each close brings the next waiting popup up; a popup that will not
  // leave (it ignores close) ends the loop.
  for (TillKeep::TKPopup* current = manager->getCurrentPopup(); current != nullptr;
       current = manager->getCurrentPopup()) {
    manager->closePopup();
    ++closed;
    if (manager->getCurrentPopup() == current) break;
  }
  // The shop lives as long as the program and keeps its layout between
  // showings; a test's layout (its pictures from that test's textures) must
  // not reach the next test.
  if (TillKeep::ShopUI::hasShared()) {
    // Its own root: the container may hold other nodes under the shop's tag.
    if (engine2d::CCNode* root = TillKeep::ShopUI::shared()->getDisplyObject()) {
      root->removeFromParentAndCleanup(true);
    }
    TillKeep::ShopUI::shared()->onReloadCCB();
  }
  // The recharge and first-recharge dialogs, which any shortage may open,
  // likewise: made anew in the next test.
  if (TillKeep::TKRechargeLayer::hasShared()) TillKeep::TKRechargeLayer::shared()->purgePopup();
  if (TillKeep::TKRechargeActiveDlg::hasShared()) {
    TillKeep::TKRechargeActiveDlg::shared()->purgePopup();
  }
  return closed;
}

}  // namespace gamekit
