#include "NewTutorial/TKTutorialClickFilter.h"

#include <cmath>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Dev/TKDevPanelWindow.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "NewTutorial/TKTANewManager.h"
#include "Tutorial/Action/TKTAShowArrow.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/Hud/Gui.h"

using namespace engine2d;

namespace TillKeep {

namespace {

bool hasChildren(CCNode* node) { return node != nullptr && node->getChildrenCount() > 0; }

bool shownOnStage(CCNode* node) {
  if (node == nullptr || node->getParent() == nullptr) return false;
  for (CCNode* n = node; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

// Something that takes the taps itself is up: a dialog, the tap menu, the
// cursor of an object being placed. Its own buttons decide.
bool modalUiShown() {
  if (TKPopupManager::shared()->getCurrentPopup() != nullptr) return true;
  CCNode* popups = UIUtil::getContainerByTag(2400);
  if (popups != nullptr && popups->getChildByTag(2403) != nullptr) return true;
  if (ClickTips* menu = ClickTips::peek()) {
    if (menu->getHasTipsShow()) return true;
  }
  return hasChildren(UIUtil::getContainerByTag(2600));
}

// The HUD button the click permission "Gui" names, or null.
CCNode* permittedHudButton() {
  const std::string state = TKTAConfig::shared()->getActionState("Gui");
  const char* member = state == "ShopBtn"     ? "shopBtn"
                       : state == "FriendBtn" ? "friendBtn"
                       : state == "GoHomeBtn" ? "gohomeBtn"
                                              : nullptr;
  if (member == nullptr) return nullptr;
  CCNode* button = Gui::shared()->getMember(member);
  return shownOnStage(button) ? button : nullptr;
}

bool inWorldBox(CCNode* node, const CCPoint& p) {
  CCNode* parent = node->getParent();
  if (parent == nullptr) return false;
  const CCRect box = node->boundingBox();
  const CCPoint a = parent->convertToWorldSpace(box.origin);
  const CCPoint b =
      parent->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
  return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
         p.y <= std::max(a.y, b.y);
}

// The tutorial arrow on the map, when one shows.
TKTAShowArrow* shownArrow() {
  auto* action = dynamic_cast<TKTAShowArrow*>(TKTANewManager::shared()->actionNamed("showArrow"));
  if (action == nullptr || action->getArrow() == nullptr) return nullptr;
  if (action->getArrow()->getParent() == nullptr) return nullptr;
  return action;
}

// Near the grid point the arrow stands on, measured in map points so that the
// reach follows the map's zoom.
bool nearArrow(TKTAShowArrow* action, const CCPoint& p) {
  CCNode* container = action->getArrow()->getParent();
  const CCPoint spot = TKMap::gridToOpengl(action->getGridX(), action->getGridY());
  const CCPoint centre = container->convertToWorldSpace(spot);
  const CCPoint unit = container->convertToWorldSpace(CCPoint(spot.x + 1.0f, spot.y));
  const float scale = std::hypot(unit.x - centre.x, unit.y - centre.y);
  const float reach = TKTutorialClickFilter::kArrowReach * (scale > 0.0f ? scale : 1.0f);
  return std::hypot(p.x - centre.x, p.y - centre.y) <= reach;
}

// The developer panel's window is open and the point is on it.
bool onDevPanel(const CCPoint& p) {
  TKDevPanelWindow* panel = TKDevPanelWindow::current();
  if (panel == nullptr || !shownOnStage(panel)) return false;
  const CCPoint local = panel->convertToNodeSpace(p);
  const CCSize size = panel->getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

}  // namespace

TKTutorialClickFilter* TKTutorialClickFilter::shared() {
  static TKTutorialClickFilter* s_filter = new TKTutorialClickFilter();
  return s_filter;
}

void TKTutorialClickFilter::enable() {
  if (enabled) return;
  CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
  if (dispatcher == nullptr) return;
  dispatcher->addTargetedDelegate(this, kTouchPriority, true);
  enabled = true;
}

void TKTutorialClickFilter::disable() {
  if (!enabled) return;
  if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
    dispatcher->removeDelegate(this);
  }
  enabled = false;
}

bool TKTutorialClickFilter::allows(const CCPoint& p) {
  if (!enabled) return true;
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  if (session == nullptr || !session->isNewbieGuideStarted()) return true;
  if (modalUiShown() || onDevPanel(p)) return true;
  CCNode* button = permittedHudButton();
  TKTAShowArrow* arrow = shownArrow();
  if (button == nullptr && arrow == nullptr) return true;
  if (button != nullptr && inWorldBox(button, p)) return true;
  if (arrow == nullptr) return false;
  if (nearArrow(arrow, p)) return true;
  // Anywhere on the drawn picture of what the arrow points at (a tall
  // building's roof stands far above the spot the arrow marks).
  CCRect picture;
  return arrow->pointedPictureRect(picture) && picture.containsPoint(p);
}

bool TKTutorialClickFilter::ccTouchBegan(CCTouch* touch, CCEvent*) {
  return !allows(touch->getLocation());
}

}  // namespace TillKeep
