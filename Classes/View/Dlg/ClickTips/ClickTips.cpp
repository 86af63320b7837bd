/*
 * Shows the board of tool buttons that opens beside a tapped map object, lets the player press or
 * drag a tool onto it, and shows the object's status bar with its speed-up button. A show call
 * stores the tapped view and a mode, and the popup manager then calls showPopup, which builds the
 * normal, rotate or monkey board. readEntity and _configActionTool fill the parallel
 * toolIds/toolKinds lists, _showClickMenu picks a background and page, _initialize resets the
 * nodes and _showButtons skins each visible button. updatePosition then moves the board clear of
 * the window edges and the HUD, scrolling the map by the same amount. One shared instance is kept
 * in s_menu.
 */
#include "View/Dlg/ClickTips/ClickTips.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKViewport.h"
#include "Model/TKEntity.h"
#include "Model/TKGameSession.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Tutorial/TKTAManager.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKGarbageDefault.h"
#include "Util/Conf/TKActivityGarbageDefault.h"
#include "Util/Conf/TKGlobalData.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/ClickTips/ProgressBar.h"
#include "View/Dlg/ClickTips/TKCircleTabBar.h"
#include "View/Dlg/ClickTips/TKWorkshopPanel.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Iso/TKIsoActivityGarbage.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Iso/TKIsoGarbage.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCLabelTTF;
using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCSize;
using engine2d::CCSprite;
using engine2d::CCString;
using engine2d::extension::CCControlButton;
using engine2d::extension::CCScale9Sprite;

namespace TillKeep {

// Where the board's root is placed relative to the tapped object, in board units before its scale.
// The constructor swaps in 198 and 130 for the mini layout, and a zoo animal's status bar is put
// at this same point.
int marginwidth = 400;
int marginheight = 310;

// Null until shared() creates the instance or useInstance sets one.
ClickTips* ClickTips::s_menu = nullptr;

namespace {

// The cursor node for a dragged tool is added to the layer with this tag, under the node tag
// below.
const int kCursorLayerTag = 2600;
const int kCursorNodeTag = 2601;
// Screens at least this wide for their height shift the cells and open the workshop panel in its
// wide form.
const float kWideAspect = 1.7677778f;
// Given to each tip button when _initialize first wires it.
const int kButtonTouchPriority = 32;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// 0 when no player is active, so an unlock-level check then passes only for items unlocked at
// level 0 or below.
int playerLevel() {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  return player != nullptr ? player->level : 0;
}

// True while the session runs the first guide; false without a session.
bool guideStep() { return session() != nullptr && session()->useGuide1 != 0; }

// Null for an id with no database row, or whose row is not an item.
TKItemDefault* itemRow(const std::string& id) {
  return dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(id));
}

// 0 without a session, which startDrag treats as an empty stock.
int packageCount(const std::string& id) {
  return session() != nullptr ? session()->getItemCountInPackageById(id) : 0;
}

// A localized notice at the origin, shown for 3 seconds in black 32-point text.
void floatNotice(const char* key) {
  TKShowScrollingText::create(TKLocalization::sharedLocalization()->getRawText(key),
                              CCPoint(0, 0), 3.0f, engine2d::ccBLACK, 32.0f);
}

bool visibleAndEnabled(CCControlButton* button) {
  return button != nullptr && button->isEnabled() && button->isVisible();
}

void hide(CCNode* node) {
  if (node != nullptr) node->setVisible(false);
}

}  // namespace

// Created on first use; purgePopup and useInstance are where the shared reference is dropped.
ClickTips* ClickTips::shared() {
  if (s_menu == nullptr) s_menu = new ClickTips();
  return s_menu;
}

// The instance if one exists, without creating one.
ClickTips* ClickTips::peek() { return s_menu; }

// Retains the new instance before releasing the old one, so passing the current instance does
// nothing and passing null just drops the old one.
void ClickTips::useInstance(ClickTips* menu) {
  if (menu == s_menu) return;
  CC_SAFE_RETAIN(menu);
  ClickTips* old = s_menu;
  s_menu = menu;
  CC_SAFE_RELEASE(old);
}

// Sets the board up as a non-modal popup that the back key does not close. It starts on page 1 in
// the normal mode.
ClickTips::ClickTips() {
  setPopupTag(kTag);
  setCCBFileName("ClickTipBoard.ccbi");
  setCloseOnKeyBackPressed(false);
  setClassName("ClickTips");
  setAllowCleanOnClose(false);
  setModal(false);
  setWindowType(0);
  currentPage = 1;
  menuMode = 0;
  // The mini layout rewrites the file-wide margins, which every later placement reads.
  if (TKGlobalData::shared()->miniLayout) {
    marginwidth = 198;
    marginheight = 130;
  }
  // Both arrays live for the instance's whole life and are released in the destructor.
  toolEntities = CCArray::create();
  toolEntities->retain();
  activeButtons = CCArray::create();
  activeButtons->retain();
}

ClickTips::~ClickTips() {
  CC_SAFE_RELEASE(toolEntities);
  CC_SAFE_RELEASE(activeButtons);
  CC_SAFE_RELEASE(pageBackgrounds);
  CC_SAFE_RELEASE(cellSprites);
  CC_SAFE_RELEASE(cellLabels);
  CC_SAFE_RELEASE(levelStars);
  CC_SAFE_RELEASE(pressedButton);
  CC_SAFE_RELEASE(progressBar);
  CC_SAFE_RELEASE(pageDots);
  CC_SAFE_RELEASE(pageDotsHolder);
  for (auto& row : tipButtons) {
    for (auto*& b : row) CC_SAFE_RELEASE(b);
  }
  for (auto*& s : tipMenus) CC_SAFE_RELEASE(s);
  for (auto*& s : cells) CC_SAFE_RELEASE(s);
  for (auto*& l : cellTTFs) CC_SAFE_RELEASE(l);
  for (auto*& s : levelstars) CC_SAFE_RELEASE(s);
  CC_SAFE_RELEASE(refreshBtn);
  CC_SAFE_RELEASE(waitTTF);
  CC_SAFE_RELEASE(buyCellTTF);
  CC_SAFE_RELEASE(buyCellButton);
  CC_SAFE_RELEASE(buyCellButtonNode);
  CC_SAFE_RELEASE(buyCellSpr);
  CC_SAFE_RELEASE(upgradeInfoBtn);
  CC_SAFE_RELEASE(upgradeInfoLayer);
}

// Clears the shared pointer first, so the next shared() call makes a fresh instance; the release
// that follows may free this object.
void ClickTips::purgePopup() {
  if (s_menu == this) s_menu = nullptr;
  release();
}

// Binds the layout's named nodes, retaining each one. tipButtonN_K is button K of the layout with
// N buttons, so "tipButton3_2" goes to tipButtons[2][1]. "cell" and "cellTTF" without a number
// fill slot 0, and "cell1" to "cell8" fill slots 1 to 8. Unknown names return false.
bool ClickTips::onAssignCCBMemberVariable(CCObject* target, const char* memberName, CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  for (int n = 1; n <= 5; ++n) {
    for (int k = 1; k <= n; ++k) {
      if (name == "tipButton" + std::to_string(n) + "_" + std::to_string(k)) {
        bindRetainedMember(tipButtons[n - 1][k - 1], node);
        return true;
      }
    }
    if (name == "tipMenu" + std::to_string(n)) {
      bindRetainedMember(tipMenus[n - 1], node);
      return true;
    }
    if (name == "levelstar" + std::to_string(n)) {
      bindRetainedMember(levelstars[n - 1], node);
      return true;
    }
  }
  for (int i = 0; i < 9; ++i) {
    const std::string suffix = i == 0 ? "" : std::to_string(i);
    if (name == "cell" + suffix) {
      bindRetainedMember(cells[i], node);
      return true;
    }
    if (name == "cellTTF" + suffix) {
      bindRetainedMember(cellTTFs[i], node);
      return true;
    }
  }
  if (name == "refreshBtn") {
    bindRetainedMember(refreshBtn, node);
  } else if (name == "Wait") {
    bindRetainedMember(waitTTF, node);
  } else if (name == "buyCellTTF") {
    bindRetainedMember(buyCellTTF, node);
  } else if (name == "buyCellButton") {
    bindRetainedMember(buyCellButton, node);
  } else if (name == "buyCellButtonNode") {
    bindRetainedMember(buyCellButtonNode, node);
  } else if (name == "buyCellSpr") {
    bindRetainedMember(buyCellSpr, node);
  } else if (name == "upgradeInfoBtn") {
    bindRetainedMember(upgradeInfoBtn, node);
  } else if (name == "upgradeInfoLayer") {
    bindRetainedMember(upgradeInfoLayer, node);
  } else {
    return false;
  }
  return true;
}

// Only the refresh button has a handler named in the layout; the tip buttons and the upgrade
// button are wired in code.
engine2d::extension::SEL_CCControlHandler ClickTips::onResolveCCBCCControlSelector(
    CCObject* target, const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onRefreshBtnClick") {
    return cccontrol_selector(ClickTips::onRefreshBtnClick);
  }
  return nullptr;
}

void ClickTips::setprogressBar(ProgressBar* bar) { holdRetained(progressBar, bar); }

// -- opening ------------------------------------------------------------------------

void ClickTips::show(TKIsoEntity* tapped, int itemId) {
  // A new tap during the first guide drops the guide arrow and forgets the blinking tool, so
  // doOnGameTick starts its search again.
  if (guideStep()) {
    TKTAManager::shared()->removeArrow();
    blinkItemId.clear();
  }
  // A page jump pending from an earlier tap must not carry over to this one.
  targetPage = -1;
  entity = tapped;
  // Only the normal mode takes the item id from the caller; the rotate mode reads it from the
  // building row.
  entityItemIdText = std::to_string(itemId);
  menuMode = 0;
  TKPopupManager::shared()->showPopup(this, false, nullptr, nullptr, true);
}

void ClickTips::showRotate(TKIsoEntity* tapped, CCArray* toolPairs) {
  entity = tapped;
  TKEntity* model = tapped != nullptr ? tapped->getModel() : nullptr;
  entityItemIdText = std::to_string(
      model != nullptr && model->buildingRow != nullptr ? model->buildingRow->id : 0);
  menuMode = 1;
  // Held only until showPopup has built the board, which then clears it.
  rotatePairs = toolPairs;
  TKPopupManager::shared()->showPopup(this, false, nullptr, nullptr, true);
}

void ClickTips::showMonkeyTip(TKIsoEntity* tapped) {
  entity = tapped;
  // The monkey mode keeps the entity's names from an earlier readEntity; _showButtons then
  // switches the type name to "monkey".
  menuMode = 2;
  TKPopupManager::shared()->showPopup(this, false, nullptr, nullptr, true);
}

// Builds the board after the base class has loaded the layout; without a display object nothing is
// built.
void ClickTips::showPopup() {
  GameUIFactory::showPopup();
  if (getDisplyObject() == nullptr) return;
  // The buy button's confirm state starts over each time the board opens.
  if (buyCellButton != nullptr) {
    if (auto* confirm = dynamic_cast<TKConfirmButton*>(buyCellButton)) confirm->resetState(1.0f);
  }
  switch (menuMode) {
    case 1:
      buildRotateBoard();
      break;
    case 2:
      buildMonkeyBoard();
      break;
    default:
      buildNormalBoard();
      break;
  }
  rotatePairs = nullptr;
  // A free speed-up of a producing workshop needs no second press.
  TKGameSession* s = session();
  // clickTimes 1 makes the next speedUpClick skip its warning press.
  if (s != nullptr && s->vip != nullptr && s->vip->isFuncAvailable(1) && isWorkshop() &&
      progressBar != nullptr && !progressBar->isConstructing()) {
    TKConfirmCashLayer::shared()->setclickTimes(1);
  }
}

// The order matters. The names read by readEntity choose the tools, margins and status bar, and
// the bar must exist before updatePosition measures the board through getNodeRect.
void ClickTips::buildNormalBoard() {
  readEntity();
  _configActionTool();
  hideBoardExtras();
  setPosition();
  // A zoo animal shows no status bar while the newbie guide runs.
  if (!(entityTypeName == "TKIsoNewAnimal" && guideStep())) _configStatusBar();
  // A workshop's stars and the button to its star dialog (the panel shows
  // them only for a workshop, from level 15).
  TKWorkshopPanel::shared()->open(entity, screenAspect >= kWideAspect);
  updatePosition(true);
}

void ClickTips::buildRotateBoard() {
  readEntity();
  // Set before the tools are appended, so every button of this board gets the picture skin for its
  // pressed look.
  hasRotateOrRecover = true;
  // toolPairs holds an id and a kind in turn. A trailing odd entry is ignored and a pair with a
  // wrong type is skipped; five entries, for example, give two pairs.
  for (unsigned int i = 0; rotatePairs != nullptr && i + 1 < rotatePairs->count(); i += 2) {
    auto* id = dynamic_cast<CCString*>(rotatePairs->objectAtIndex(i));
    auto* kind = dynamic_cast<CCInteger*>(rotatePairs->objectAtIndex(i + 1));
    if (id != nullptr && kind != nullptr) appendTool(id->getCString(), kind->getValue());
  }
  _showClickMenu();
  updatePosition(true);
  hide(upgradeInfoLayer);
}

void ClickTips::buildMonkeyBoard() {
  // There is no readEntity here, so the entity's names stay as they were; the tool lists are
  // cleared before _configActionTool appends to them.
  toolIds.clear();
  toolKinds.clear();
  _configActionTool();
  updatePosition(true);
  hide(upgradeInfoLayer);
}

// Resets the tool lists even when the entity has no model; in that case the names keep their
// previous values.
void ClickTips::readEntity() {
  toolIds.clear();
  toolKinds.clear();
  toolEntities->removeAllObjects();
  TKEntity* model = entity != nullptr ? entity->getModel() : nullptr;
  if (model == nullptr) return;
  // Each kind of row has its own "type" column; a zoo animal is named by
  // its view's class.
  if (auto* animal = dynamic_cast<TKIsoNewAnimal*>(entity)) {
    TKNewAnimal* zooAnimal = animal->getNewAnimal();
    entityName = zooAnimal != nullptr && zooAnimal->animalRow != nullptr ? zooAnimal->animalRow->name : "";
    entityTypeName = "TKIsoNewAnimal";
  } else if (dynamic_cast<TKIsoGarbage*>(entity) != nullptr && model->garbageRow != nullptr) {
    entityName = model->garbageRow->name;
    entityTypeName = model->garbageRow->type;
  } else if (dynamic_cast<TKIsoActivityGarbage*>(entity) != nullptr &&
             model->activityGarbageRow != nullptr) {
    entityName = model->activityGarbageRow->name;
    entityTypeName = model->activityGarbageRow->type;
  } else if (model->buildingRow != nullptr) {
    entityName = model->buildingRow->name;
    entityTypeName = model->buildingRow->type;
  }
}

// Keeps toolIds and toolKinds the same length; a rotate or recover tool changes the pressed look
// of every button on the board.
void ClickTips::appendTool(const std::string& id, int kind) {
  toolIds.push_back(id);
  toolKinds.push_back(kind);
  if (kind == kRotate || kind == kRecover) hasRotateOrRecover = true;
}

// currentActionTools gives up to two arrays of (entry, kind) pairs. In the tools, the entry is an
// item id, or an entity for kMateHouseAnimal; in the trailing buttons, the entries are ids. The
// tools are sorted in place, then tools and buttons are appended in that order and shown.
void ClickTips::_configActionTool() {
  hasRotateOrRecover = false;
  CCArray* lists = entity != nullptr ? entity->currentActionTools() : nullptr;
  CCArray* tools = lists != nullptr && lists->count() > 0
                       ? dynamic_cast<CCArray*>(lists->objectAtIndex(0))
                       : nullptr;
  CCArray* buttons = lists != nullptr && lists->count() > 1
                         ? dynamic_cast<CCArray*>(lists->objectAtIndex(1))
                         : nullptr;
  if (tools != nullptr) {
    // Lowest "unlock_level" first; equal levels keep their order. A pass
    // stops at the first entry that is not an item id with a row.
    const unsigned int pairs = tools->count() / 2;
    // False when the pair's entry is not a string or names no item row, which ends the current
    // pass.
    auto levelAt = [&](unsigned int pair, int* level) {
      auto* id = dynamic_cast<CCString*>(tools->objectAtIndex(pair * 2));
      TKItemDefault* row = id != nullptr ? itemRow(id->getCString()) : nullptr;
      if (row == nullptr) return false;
      *level = row->unlock_level;
      return true;
    };
    // A bubble sort over pairs that swaps only on a strictly lower level. Levels 5, 3, 1 become 5,
    // 1, 3 and then 1, 5, 3 in the first pass, and 1, 3, 5 in the second. Kinds move with their
    // ids.
    for (unsigned int i = 0; i < pairs; ++i) {
      for (unsigned int j = pairs - 1; j > i; --j) {
        int lj = 0;
        int lk = 0;
        if (!levelAt(j, &lj) || !levelAt(j - 1, &lk)) break;
        if (lj < lk) {
          tools->exchangeObjectAtIndex(j * 2, (j - 1) * 2);
          tools->exchangeObjectAtIndex(j * 2 + 1, (j - 1) * 2 + 1);
        }
      }
    }
    for (unsigned int i = 0; i + 1 < tools->count(); i += 2) {
      CCObject* first = tools->objectAtIndex(i);
      auto* kind = dynamic_cast<CCInteger*>(tools->objectAtIndex(i + 1));
      const int k = kind != nullptr ? kind->getValue() : 0;
      // A house-animal entry is listed by its item id, and its entity is kept in toolEntities in
      // the same order, so startDrag can find its view on the stage.
      if (k == kMateHouseAnimal) {
        auto* animal = dynamic_cast<TKEntity*>(first);
        if (animal == nullptr) continue;
        toolEntities->addObject(animal);
        appendTool(std::to_string(animal->itemId), k);
      } else if (auto* id = dynamic_cast<CCString*>(first)) {
        appendTool(id->getCString(), k);
      }
    }
  }
  // Ends as the id of the last button pair; _showButtons draws that tool bare when it is the last
  // one in the list.
  buttonToolId.clear();
  for (unsigned int i = 0; buttons != nullptr && i + 1 < buttons->count(); i += 2) {
    auto* id = dynamic_cast<CCString*>(buttons->objectAtIndex(i));
    auto* kind = dynamic_cast<CCInteger*>(buttons->objectAtIndex(i + 1));
    if (id == nullptr) continue;
    toolIds.push_back(id->getCString());
    toolKinds.push_back(kind != nullptr ? kind->getValue() : 0);
    buttonToolId = id->getCString();
  }
  _showClickMenu();
}

// Runs once the layout is loaded. It gathers the bound nodes into arrays, lends the star nodes to
// the workshop panel and adapts the layout to the screen.
void ClickTips::initialize() {
  CCNode* root = getDisplyObject();
  // Releasing before creating lets initialize run again without leaking the arrays.
  CC_SAFE_RELEASE_NULL(cellSprites);
  CC_SAFE_RELEASE_NULL(cellLabels);
  CC_SAFE_RELEASE_NULL(levelStars);
  cellSprites = CCArray::create();
  cellSprites->retain();
  cellLabels = CCArray::create();
  cellLabels->retain();
  levelStars = CCArray::create();
  levelStars->retain();
  TKLocalization* loc = TKLocalization::sharedLocalization();
  for (int i = 0; i < 9; ++i) {
    if (cells[i] != nullptr) cellSprites->addObject(cells[i]);
    if (cellTTFs[i] != nullptr) {
      cellLabels->addObject(cellTTFs[i]);
      cellTTFs[i]->setString(loc->getRawText("empty"));
    }
  }
  for (auto* star : levelstars) {
    if (star != nullptr) levelStars->addObject(star);
  }
  if (waitTTF != nullptr) waitTTF->setString(loc->getRawText("waiting"));
  // The workshop panel draws the upgrade stars and opens the star dialog on
  // this layout's nodes (the layout names no handler for the button).
  TKWorkshopPanel* panel = TKWorkshopPanel::shared();
  panel->releaseMembers();
  panel->assignMember("upgradeInfoLayer", upgradeInfoLayer);
  panel->assignMember("upgradeInfoBtn", upgradeInfoBtn);
  for (int i = 0; i < 5; ++i) {
    panel->assignMember(("levelstar" + std::to_string(i + 1)).c_str(), levelstars[i]);
  }
  // Removing the target first keeps a repeated initialize from adding it twice.
  if (upgradeInfoBtn != nullptr) {
    upgradeInfoBtn->removeTargetWithActionForControlEvents(
        this, cccontrol_selector(ClickTips::onUpgradeInfoClick),
        engine2d::extension::CCControlEventTouchUpInside);
    upgradeInfoBtn->addTargetWithActionForControlEvents(
        this, cccontrol_selector(ClickTips::onUpgradeInfoClick),
        engine2d::extension::CCControlEventTouchUpInside);
  }
  if (root != nullptr) root->setScale(TKPopup::getPopupScale());
  if (buyCellSpr != nullptr) buyCellSpr->setScale(0.4f);
  engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
  const CCSize frame = view != nullptr ? view->getFrameSize() : CCSize(0, 0);
  // 0 when the frame has no height, which counts as not wide.
  screenAspect = frame.height > 0 ? frame.width / frame.height : 0;
  // wideShift is three sixteenths of the multi-page background's width. On a wide screen the cells
  // move by 16/27 and 2/3 of it: a width of 320 gives 60, and a move of about 35.6 right and 40
  // up.
  if (tipMenus[4] != nullptr) wideShift = tipMenus[4]->boundingBox().size.width * 3 / 16;
  if (screenAspect >= kWideAspect) {
    const CCPoint shift(wideShift * 16 / 27, wideShift * 2 / 3);
    for (auto* cell : cells) {
      if (cell != nullptr) cell->setPosition(cell->getPosition() + shift);
    }
    for (auto* label : cellTTFs) {
      if (label != nullptr) label->setPosition(label->getPosition() + shift);
    }
    if (waitTTF != nullptr) waitTTF->setPosition(waitTTF->getPosition() + shift);
  }
}

void ClickTips::onUpgradeInfoClick(CCObject* sender, unsigned int controlEvent) {
  // Showing the dialog closes this menu (the popup manager's one at a time).
  TKWorkshopPanel::shared()->_onUpgradeInfoClick(sender, controlEvent);
}

// Clears the dragging and scroll-skip flags left by an earlier interaction when the board appears.
void ClickTips::onEnter() {
  GameUIFactory::onEnter();
  hasTipsShow = true;
  TKGlobalData::shared()->isCursorDragging = false;
  TKGlobalData::shared()->skipNextScroll = false;
}

void ClickTips::onExit() {
  hasTipsShow = false;
  GameUIFactory::onExit();
}

// Does nothing when the board is not open. Otherwise it tears down the panel, the status bar and
// the page dots before posting "tipclose".
void ClickTips::close() {
  if (getParentContainer() == nullptr) return;
  TKWorkshopPanel::shared()->close();
  speedBtnVisible = false;
  if (progressBar != nullptr) {
    progressBar->removeGameTick();
    progressBar->close();
    CC_SAFE_RELEASE_NULL(progressBar);
  }
  CC_SAFE_RELEASE_NULL(pageBackgrounds);
  if (pageDotsHolder != nullptr) pageDotsHolder->removeFromParentAndCleanup(true);
  CC_SAFE_RELEASE_NULL(pageDots);
  CC_SAFE_RELEASE_NULL(pageDotsHolder);
  NotifyUtil::shared()->postNotification("tipclose");
  GameUIFactory::close();
}

// -- the board ----------------------------------------------------------------------

void ClickTips::hideBoardExtras() {
  for (auto* cell : cells) hide(cell);
  for (auto* label : cellTTFs) hide(label);
  hide(waitTTF);
  hide(buyCellTTF);
  hide(buyCellButton);
  hide(buyCellSpr);
  hide(upgradeInfoLayer);
}

// Puts the board into a neutral state for a new tool list. The button layout is the row of
// tipButtons for min(toolCount, kToolsPerPage) buttons, and at least 1, so an empty list still
// uses the one-button layout.
void ClickTips::_initialize() {
  CCNode* root = getDisplyObject();
  CCArray* children = root != nullptr ? root->getChildren() : nullptr;
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
    if (dynamic_cast<CCSprite*>(child) != nullptr || dynamic_cast<CCLabelTTF*>(child) != nullptr ||
        dynamic_cast<CCControlButton*>(child) != nullptr) {
      child->setVisible(true);
    }
  }
  currentBackground = nullptr;
  activeButtons->removeAllObjects();
  const int layout = toolCount >= kToolsPerPage ? kToolsPerPage : std::max(toolCount, 1);
  for (int k = 1; k <= layout; ++k) {
    CCControlButton* button = tipButtons[layout - 1][k - 1];
    if (button == nullptr) continue;
    // The tag marks a button that is already wired: a button whose tag equals its index does not
    // get the handler again. Buttons fire on touch down.
    if (button->getTag() != k - 1) {
      button->setTouchPriority(kButtonTouchPriority);
      button->setTag(k - 1);
      button->addTargetWithActionForControlEvents(
          this, cccontrol_selector(ClickTips::_onTipButtonClick),
          engine2d::extension::CCControlEventTouchDown);
    }
    activeButtons->addObject(button);
  }
  CC_SAFE_RELEASE_NULL(pageBackgrounds);
  pageBackgrounds = CCArray::create();
  pageBackgrounds->retain();
  for (auto* background : tipMenus) {
    if (background == nullptr) continue;
    background->setVisible(false);
    pageBackgrounds->addObject(background);
  }
  // Every button starts hidden; the page shows its own.
  for (auto& row : tipButtons) {
    for (auto* b : row) {
      if (b == nullptr) continue;
      b->setEnabled(false);
      b->setVisible(false);
    }
  }
  TKLocalization* loc = TKLocalization::sharedLocalization();
  for (auto* cell : cells) hide(cell);
  for (auto* label : cellTTFs) {
    if (label == nullptr) continue;
    label->setString(loc->getRawText("empty"));
    label->setVisible(false);
  }
  if (waitTTF != nullptr) {
    waitTTF->setString(loc->getRawText("waiting"));
    waitTTF->setVisible(false);
  }
  hide(buyCellTTF);
  hide(buyCellButton);
  hide(buyCellSpr);
  if (refreshBtn != nullptr) {
    refreshBtn->setEnabled(false);
    refreshBtn->setVisible(false);
  }
  // _showClickMenu recreates the page dots when the list needs more than one page.
  if (pageDotsHolder != nullptr) pageDotsHolder->removeFromParentAndCleanup(true);
  CC_SAFE_RELEASE_NULL(pageDots);
  CC_SAFE_RELEASE_NULL(pageDotsHolder);
  cellDragOver = false;
}

// pageCount is toolCount divided by kToolsPerPage, rounded up. toolCount is updated even when
// there is no layout.
void ClickTips::_showClickMenu() {
  toolCount = static_cast<int>(toolIds.size());
  CCNode* root = getDisplyObject();
  if (root == nullptr) return;
  _initialize();
  if (toolCount > kToolsPerPage) {
    pageCount = (toolCount + kToolsPerPage - 1) / kToolsPerPage;
    currentBackground = tipMenus[4];
    if (refreshBtn != nullptr) {
      refreshBtn->setEnabled(true);
      refreshBtn->setVisible(true);
    }
    pageDots = TKCircleTabBar::create();
    pageDots->retain();
    pageDotsHolder = CCNode::create();
    pageDotsHolder->retain();
    pageDots->show(pageCount, pageDotsHolder);
    pageDots->select(0, pageDotsHolder);
    // The dots are drawn above the board at z-order 10, 100 points to the right of the refresh
    // button.
    root->addChild(pageDotsHolder, 10);
    if (refreshBtn != nullptr) pageDotsHolder->setPosition(refreshBtn->getPosition() + CCPoint(100, 0));
  } else {
    pageCount = 1;
    currentBackground = tipMenus[std::max(toolCount, 1) - 1];
  }
  if (currentBackground != nullptr) currentBackground->setVisible(true);
  // The current page survives a rebuild unless the new list has fewer pages.
  if (currentPage > pageCount) currentPage = 1;
  if (pageDots != nullptr) pageDots->select(currentPage - 1, pageDotsHolder);
  for (unsigned int i = 0; i < activeButtons->count(); ++i) {
    auto* button = static_cast<CCControlButton*>(activeButtons->objectAtIndex(i));
    // The bound is the number of tools not on earlier pages, so a full page shows all its buttons
    // and the last page shows only its leftovers.
    if (static_cast<int>(i) < toolCount - kToolsPerPage * currentPage + kToolsPerPage) {
      _showButtons(static_cast<int>(i), currentPage);
    } else {
      button->setEnabled(false);
      button->setVisible(false);
    }
  }
}

// index is the button's slot on the page and page counts from 1; t is the tool's position in the
// lists.
void ClickTips::_showButtons(int index, int page) {
  auto* button = static_cast<CCControlButton*>(activeButtons->objectAtIndex(index));
  const int t = index + kToolsPerPage * page - kToolsPerPage;
  if (button == nullptr || t < 0 || t >= toolCount) return;
  const std::string id = toolIds[t];
  const int kind = toolKinds[t];
  // Only the trailing button entry, when it is the very last tool, is passed to the icon maker as
  // bare.
  const bool bare = !buttonToolId.empty() && id == buttonToolId && t == toolCount - 1;
  std::string typeName = entityTypeName;
  // The switch to "monkey" stays in entityTypeName after this call, so placement, the status bar
  // and _isAutoClose see the monkey type until readEntity runs again.
  if (menuMode == 2 && !bare) {
    entityTypeName = "monkey";
    typeName = entityTypeName;
  }
  // kIconTag lets the pressed skin find the icon's position.
  CCNode* iconNode = _menuDragIconMake(id, typeName, packageCount(id), kind, bare, bare);
  CCScale9Sprite* normal = CCScale9Sprite::create();
  const CCSize size = button->getPreferredSize();
  normal->setPreferredSize(size);
  if (iconNode != nullptr) {
    iconNode->setPosition(CCPoint(size.width / 2, size.height / 2));
    normal->addChild(iconNode, 0, kIconTag);
  }
  // During either guide, the tool on the first page whose id matches the guide's "ClickTips" state
  // pulses and is remembered for doOnGameTick; the state "0" matches no tool.
  if (session() != nullptr && (session()->isUserGuideStarted() || session()->isNewbieGuideStarted())) {
    const std::string state = TKTAConfig::shared()->getActionState("ClickTips");
    if (state != "0" && page == 1 && state == id) {
      CommUtil::playScaleBtnAni(button, true, button->getScale(), 1.2f, 0.5f);
      blinkItemId = state;
    }
  }
  _initButtonSkinAndplayScale(button, normal, kind, id);
}

void ClickTips::_initButtonSkinAndplayScale(CCControlButton* button, CCScale9Sprite* normal,
                                            int kind, const std::string& id) {
  button->setEnabled(true);
  button->setVisible(true);
  const CCSize size = button->getPreferredSize();
  button->setBackgroundSpriteForState(normal, engine2d::extension::CCControlStateNormal);
  CCScale9Sprite* highlighted = nullptr;
  // On a rotate board the pressed look is the picture named by the tool id; a young animal's mate
  // button shows the mating picture at 60%.
  if (hasRotateOrRecover) {
    highlighted = CCScale9Sprite::create();
    if (CCSprite* picture = CommUtil::imageToSprite((id + ".png").c_str(), false)) {
      picture->setPosition(CCPoint(size.width / 2, size.height / 2));
      highlighted->addChild(picture);
    }
  } else if (kind == kMateYoung) {
    highlighted = CCScale9Sprite::create();
    CCNode* holder = CCNode::create();
    if (CCSprite* picture = CommUtil::imageToSprite("animalMateing.png", true)) holder->addChild(picture);
    holder->setScale(0.6f);
    holder->setPosition(CCPoint(size.width / 2, size.height / 2));
    highlighted->addChild(holder);
  }
  if (highlighted != nullptr) {
    highlighted->setPreferredSize(size);
    button->setBackgroundSpriteForState(highlighted, engine2d::extension::CCControlStateHighlighted);
  } else {
    // The pressed look is the same icon.
    CCScale9Sprite* copy = CCScale9Sprite::create();
    copy->setPreferredSize(size);
    CCNode* iconNode = normal->getChildByTag(kIconTag);
    if (iconNode != nullptr) {
      // A node has one parent, so the pressed skin gets its own icon, built the same way and
      // placed where the normal icon sits.
      CCNode* again = _menuDragIconMake(id, entityTypeName, packageCount(id), kind,
                                        id == buttonToolId, id == buttonToolId);
      if (again != nullptr) {
        again->setPosition(iconNode->getPosition());
        copy->addChild(again, 0, kIconTag);
      }
    }
    button->setBackgroundSpriteForState(copy, engine2d::extension::CCControlStateHighlighted);
  }
  button->setPreferredSize(size);
  playScale(button);
}

// Also clears blinkItemId, so the tutorial tick no longer treats the tool as blinking.
void ClickTips::stopButton(CCControlButton* button) {
  if (button == nullptr) return;
  button->stopAllActions();
  button->setScale(1.0f);
  blinkItemId.clear();
}

void ClickTips::playScale(CCControlButton* button) {
  stopButton(button);
  button->runAction(engine2d::CCSequence::createWithTwoActions(
      engine2d::CCScaleBy::create(0.1f, 0.85f), engine2d::CCScaleTo::create(0.1f, 1.0f)));
}

void ClickTips::onRefreshBtnClick(CCObject*, unsigned int) { _onRefreshBtnClick(); }

// Advances one page and wraps from the last page to the first, so with 3 pages, page 3 goes to 1.
// A targetPage set by refreshClickTipBtn overrides this once.
void ClickTips::_onRefreshBtnClick() {
  currentPage = currentPage >= pageCount ? 1 : currentPage + 1;
  if (targetPage != -1) {
    currentPage = targetPage;
    targetPage = -1;
  }
  if (pageDots != nullptr) pageDots->select(currentPage - 1, pageDotsHolder);
  for (unsigned int i = 0; i < activeButtons->count(); ++i) {
    auto* button = static_cast<CCControlButton*>(activeButtons->objectAtIndex(i));
    if (static_cast<int>(i) < toolCount - kToolsPerPage * currentPage + kToolsPerPage) {
      _showButtons(static_cast<int>(i), currentPage);
    } else {
      button->setEnabled(false);
      button->setVisible(false);
    }
  }
}

// Turns to the page of the first tool with this item id; with kToolsPerPage as P, the tool at
// index t is on page t / P + 1. Nothing happens when the id is not listed.
void ClickTips::refreshClickTipBtn(int itemId) {
  const std::string id = std::to_string(itemId);
  for (size_t t = 0; t < toolIds.size(); ++t) {
    if (toolIds[t] != id) continue;
    targetPage = static_cast<int>(t) / kToolsPerPage + 1;
    _onRefreshBtnClick();
    return;
  }
}

// -- pressing a tool ------------------------------------------------------------------

void ClickTips::_onTipButtonClick(CCObject* sender, unsigned int) {
  // The pressed button stays retained until showClickButton, close or a buy offer releases it.
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (button == nullptr) return;
  holdRetained(pressedButton, button);
  stopButton(button);
  // The tag is the button's slot on the page, so the current page turns it into the list index.
  const int t = button->getTag() + kToolsPerPage * currentPage - kToolsPerPage;
  if (t < 0 || t >= toolCount) return;
  const int kind = toolKinds[t];
  if (kind == kMateAdult || kind == kMateYoung) {
    matePath(kind);
    return;
  }
  if (hasRotateOrRecover && kind == kRotate) {
    // Turning acts at once: the view mirrors itself and the server is told.
    if (entity != nullptr && entity->canMove()) {
      entity->rotate();
      TKGameController::shared()->doRotateCmd(entity);
    }
    return;
  }
  if (hasRotateOrRecover && kind == kRecover) {
    // Taking a decoration back into storage acts at once too.
    auto* decoration = dynamic_cast<TKIsoDecoration*>(entity);
    if (decoration != nullptr && !decoration->getIsDoingInteraction()) {
      decoration->onDecorationRecover();
      // The decoration is then moved like a dragged tool, and the next map scroll is skipped.
      UIUtil::setCursorDragging(true);
      TKGlobalData::shared()->skipNextScroll = true;
    }
    return;
  }
  startDrag(t);
}

// During the first guide, the guide notifications are posted for any mate press, before the type
// check.
void ClickTips::matePath(int kind) {
  if (guideStep()) {
    TKTAManager::shared()->removeArrow();
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create("clickPigMate"));
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY",
                                           CCString::create("clickAniamlMate"));
  }
  if (entityTypeName != "TKIsoNewAnimal") return;
  if (kind == kMateYoung) {
    floatNotice("smallAniMateTip");
    return;
  }
  // An adult's mate button opens breeding.
  if (auto* animal = dynamic_cast<TKIsoNewAnimal*>(entity)) {
    animal->showChoosePanel();
    TKGlobalData::shared()->skipNextScroll = true;
  }
}

void ClickTips::startDrag(int t) {
  UIUtil::setCursorDragging(true);
  const std::string id = toolIds[t];
  const int kind = toolKinds[t];
  TKItemDefault* row = itemRow(id);
  // Farms, garbage of both kinds and zoo animals use up the tool, so for them the player's stock
  // of it is checked.
  const bool needsStock = dynamic_cast<TKIsoFarm*>(entity) != nullptr ||
                          dynamic_cast<TKIsoGarbage*>(entity) != nullptr ||
                          dynamic_cast<TKIsoActivityGarbage*>(entity) != nullptr ||
                          entityTypeName == "TKIsoNewAnimal";
  // When the item is unlocked but none is in the package, a buy offer for one replaces the drag. A
  // locked item, or an id with no item row, still starts a drag.
  if (needsStock && row != nullptr && playerLevel() >= row->unlock_level && packageCount(id) < 1) {
    // Nothing to drag: offer to buy it instead.
    if (auto* farm = dynamic_cast<TKIsoFarm*>(entity)) farm->setPlantIdString(id);
    engine2d::CCDictionary* wanted = engine2d::CCDictionary::create();
    wanted->setObject(CCString::create("1"), id);
    TKGlobalData::shared()->skipNextScroll = true;
    UIUtil::setCursorDragging(false);
    CC_SAFE_RELEASE_NULL(pressedButton);
    TKWarnLayer::shared()->show(entity, wanted, true, false);
    return;
  }
  GameTool* tool = GameTool::create();
  tool->kind = kind;
  tool->item = row;
  tool->target = entity;
  if (kind == kMateHouseAnimal) {
    // The zoo animal on the stage that the entry stands for.
    TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
    // Matched by both item id and data id. When several views match, the last one wins; without a
    // match, the tool keeps the tapped entity as its target.
    for (unsigned int i = 0; stage != nullptr && i < toolEntities->count(); ++i) {
      auto* animal = static_cast<TKEntity*>(toolEntities->objectAtIndex(i));
      if (std::to_string(animal->itemId) != id) continue;
      CCArray* views = stage->getEntitiesByItemId(animal->itemId);
      for (unsigned int v = 0; v < views->count(); ++v) {
        auto* view = static_cast<TKIsoEntity*>(views->objectAtIndex(v));
        if (view->getModel() != nullptr && view->getModel()->dataId == animal->dataId) {
          tool->target = view;
        }
      }
      break;
    }
  }
  CCNode* cursor = tool->makeCursor(entityTypeName, entityName, id, packageCount(id), kind);
  CursorController* controller = CursorController::shared();
  if (cursor != nullptr) {
    // The cursor is retained here before it joins the cursor layer.
    cursor->retain();
    UIUtil::addChildToLayer(kCursorLayerTag, cursor, kCursorNodeTag, 0);
    controller->setMinCursor(cursor);
    // Starts the cursor where the pressed button sits on screen.
    if (pressedButton != nullptr) {
      controller->updateCursor(pressedButton->getParent()->convertToWorldSpace(
          pressedButton->getPosition()));
    }
  }
  controller->setCurrentTool(tool);
  if (entity != nullptr) entity->setIsHighLight(true);
  if (cursor != nullptr) {
    if (CCNode* info = cursor->getChildByTag(GameTool::kInfoTag)) tool->adjustInfoNodePosition(info);
    if (CCNode* lock = cursor->getChildByTag(GameTool::kLockTag)) tool->adjustInfoNodePosition(lock);
  }
  // Boards that stay open hide the used button until showClickButton shows it again.
  if (_isAutoClose()) {
    CC_SAFE_RELEASE_NULL(pressedButton);
    close();
  } else if (pressedButton != nullptr) {
    pressedButton->setVisible(false);
    pressedButton->setEnabled(false);
  }
}

// Workshops, zoo animals, pet houses, pastures and the monkey keep the board open after a drag
// starts; every other object closes it.
bool ClickTips::_isAutoClose() {
  return !(isWorkshop() || entityTypeName == "TKIsoNewAnimal" || entityTypeName == "pethouse" ||
           isPasture() || entityTypeName == "monkey");
}

// Runs when a drag ends. It shows the hidden button again with its stock count refreshed, then
// drops the reference and ends dragging.
void ClickTips::showClickButton() {
  if (pressedButton != nullptr) {
    pressedButton->setEnabled(true);
    pressedButton->setVisible(true);
    const int t = pressedButton->getTag() + kToolsPerPage * currentPage - kToolsPerPage;
    if (t >= 0 && t < toolCount) {
      if (itemRow(toolIds[t]) != nullptr) {
        setTipButtonNumberTTFValue(pressedButton, packageCount(toolIds[t]));
      } else if (isPasture()) {
        // A pasture with nothing to harvest keeps its harvest button away;
        // the count comes from the pasture view.
      }
    }
  }
  CC_SAFE_RELEASE_NULL(pressedButton);
  UIUtil::setCursorDragging(false);
}

// Only a zoo animal, or a workshop outside the rotate board, takes a dropped tool here. A drop
// over a cell goes straight to the entity; otherwise the drop must land on the entity's grid.
void ClickTips::doToolUpAction(int gridX, int gridY) {
  if (entity == nullptr) return;
  const bool zooAnimal = entityTypeName == "TKIsoNewAnimal";
  if (!zooAnimal && !(menuMode != 1 && isWorkshop())) return;
  if (cellDragOver) {
    entity->doToolUpAction(nullptr);
    return;
  }
  if (entity->checkOver(gridX, gridY)) {
    entity->setIsOverMyContent(true);
    entity->doToolUpAction(nullptr);
  }
}

// -- placement ------------------------------------------------------------------------

void ClickTips::setPosition() {
  // Needs both the entity and the board to be attached to parents; otherwise the board stays where
  // it was.
  CCNode* root = getDisplyObject();
  if (entity == nullptr || root == nullptr || entity->getParent() == nullptr ||
      root->getParent() == nullptr) {
    return;
  }
  CCPoint world = entity->getParent()->convertToWorldSpace(entity->getPosition());
  // Truncated so the board lands on whole points.
  world = CCPoint(std::trunc(world.x), std::trunc(world.y));
  const CCPoint p = root->getParent()->convertToNodeSpace(world);
  const float s = root->getScale();
  // The margin is scaled with the board: 400 by 310 at scale 0.5 puts the board's origin 200 left
  // of and 155 below the entity. A workshop uses 410 by 300 and a zoo animal 400 by 260.
  CCPoint margin(static_cast<float>(marginwidth), static_cast<float>(marginheight));
  if (isWorkshop()) {
    margin = CCPoint(static_cast<float>(marginwidth + 10), static_cast<float>(marginheight - 10));
  } else if (entityTypeName == "TKIsoNewAnimal") {
    margin = CCPoint(static_cast<float>(marginwidth), static_cast<float>(marginheight - 50));
  }
  root->setAnchorPoint(CCPoint(0, 0));
  root->setPosition(p - margin * s);
}

// The board's extent in its own space. It is the background, extended down to the refresh button
// and, except for a workshop, right to the status bar's right edge and down to the bar's origin.
// It is empty when no background is chosen.
CCRect ClickTips::getNodeRect() {
  if (currentBackground == nullptr) return CCRect(0, 0, 0, 0);
  CCRect rect = currentBackground->boundingBox();
  float left = rect.getMinX();
  float right = rect.getMaxX();
  float bottom = rect.getMinY();
  const float top = rect.getMaxY();
  if (refreshBtn != nullptr && refreshBtn->isVisible()) {
    const CCRect r = refreshBtn->boundingBox();
    bottom = std::min(bottom, r.getMidY() - r.size.height / 2);
  }
  if (progressBar != nullptr && progressBar->getDisplyObject() != nullptr && !isWorkshop()) {
    CCNode* barRoot = progressBar->getDisplyObject();
    const CCRect barRect = progressBar->getNodeRect();
    right = barRect.getMaxX() * barRoot->getScaleX() + barRoot->getPositionX();
    bottom = std::min(bottom, barRoot->getPositionY());
  }
  return CCRect(left, bottom, right - left, top - bottom);
}

namespace {

// The window rectangle of `node`'s box, `node` drawn `shift` lower/left.
CCRect windowRectOf(CCNode* node, const CCRect& box, float dx, float dy) {
  const CCPoint a = node->convertToWorldSpace(CCPoint(box.getMinX(), box.getMinY()));
  const CCPoint b = node->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
  return CCRect(std::min(a.x, b.x) - dx, std::min(a.y, b.y) - dy, std::fabs(b.x - a.x),
                std::fabs(b.y - a.y));
}

// Adds up the overlap of every board rectangle, moved by -move, with every HUD rectangle. Board
// (0,0,100,50) and HUD (80,40,50,50) overlap 20 by 10, which is 200; moving the board 10 down
// leaves no height and gives 0.
float coveredArea(const std::vector<CCRect>& board, const std::vector<CCRect>& hud,
                  const CCPoint& move) {
  float area = 0;
  for (const CCRect& b : board) {
    for (const CCRect& r : hud) {
      const float w = std::min(b.getMaxX() - move.x, r.getMaxX()) -
                      std::max(b.getMinX() - move.x, r.getMinX());
      const float h = std::min(b.getMaxY() - move.y, r.getMaxY()) -
                      std::max(b.getMinY() - move.y, r.getMinY());
      if (w > 0 && h > 0) area += w * h;
    }
  }
  return area;
}

// How far to move the board (its root, its box `rect`, already shifted by
// dx/dy; positive is left/down) so that nothing the HUD draws covers it.
CCPoint hudClearance(CCNode* root, const CCRect& rect, float dx, float dy, bool workshop) {
  // No move is made when there is no HUD or it draws nothing.
  Gui* hud = Gui::peek();
  if (hud == nullptr) return engine2d::CCPointZero;
  const std::vector<CCRect> covered = hud->drawnRects();
  if (covered.empty()) return engine2d::CCPointZero;
  // The board and what a workshop's board shows beside it (its stars and
  // the button to the star dialog).
  std::vector<CCRect> board{windowRectOf(root, rect, dx, dy)};
  if (workshop) {
    CCNode* stars = TKWorkshopPanel::shared()->member("upgradeInfoLayer");
    // The stars count only while every node from them up to the board root is visible.
    bool shown = stars != nullptr && stars->getParent() != nullptr;
    for (CCNode* n = stars; shown && n != nullptr && n != root; n = n->getParent()) {
      shown = n->isVisible();
    }
    CCArray* children = shown ? stars->getChildren() : nullptr;
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
      auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
      if (child->isVisible()) board.push_back(windowRectOf(stars, child->boundingBox(), dx, dy));
    }
  }
  float bestArea = coveredArea(board, covered, engine2d::CCPointZero);
  // A board that nothing covers is not moved.
  if (bestArea <= 0) return engine2d::CCPointZero;
  // Moves that take one part of the board just past one thing of the HUD
  // (down, left or right), kept inside the window and below the top bars;
  // the smallest that leaves the board clear, else the one that hides least.
  const float window = engine2d::CCDirector::sharedDirector()->getWinSize().width;
  float left = board[0].getMinX();
  float right = board[0].getMaxX();
  float lowest = board[0].getMinY();
  for (const CCRect& b : board) {
    left = std::min(left, b.getMinX());
    right = std::max(right, b.getMaxX());
    lowest = std::min(lowest, b.getMinY());
  }
  std::vector<CCPoint> moves;
  for (const CCRect& r : covered) {
    for (const CCRect& b : board) {
      // A down move takes the board's top below the HUD item's bottom; the limit by lowest keeps
      // the board's bottom at or above 0. A top at 500 over an item starting at 460 gives 40.
      const float down = std::ceil(b.getMaxY() - r.getMinY());
      if (down > 0 && down <= lowest) moves.emplace_back(0.0f, down);
      const float toLeft = std::ceil(b.getMaxX() - r.getMinX());
      // A left move is limited by the board's left edge; a right move, which has a negative x
      // because positive is left, is limited by the window's width.
      if (toLeft > 0 && toLeft <= left) moves.emplace_back(toLeft, 0.0f);
      const float toRight = std::ceil(r.getMaxX() - b.getMinX());
      if (toRight > 0 && right + toRight <= window) moves.emplace_back(-toRight, 0.0f);
    }
  }
  // Shortest moves come first, by x plus y distance, so the first move that clears the board is
  // the smallest one that does.
  std::sort(moves.begin(), moves.end(), [](const CCPoint& m, const CCPoint& n) {
    return std::fabs(m.x) + std::fabs(m.y) < std::fabs(n.x) + std::fabs(n.y);
  });
  CCPoint best = engine2d::CCPointZero;
  for (const CCPoint& move : moves) {
    const float area = coveredArea(board, covered, move);
    if (area < bestArea) {
      best = move;
      bestArea = area;
    }
    if (area <= 0) break;
  }
  return best;
}

}  // namespace

// Places the board beside the entity, then adds up the shifts: off the window edges, below the top
// bars and clear of the HUD. The board moves by the total, and with scrollMap the map scrolls by
// the same amount over 0.5 seconds so the entity stays beside the board.
void ClickTips::updatePosition(bool scrollMap) {
  CCNode* root = getDisplyObject();
  if (entity == nullptr || root == nullptr) return;
  setPosition();
  const CCRect rect = getNodeRect();
  const CCPoint shift = UIUtil::offsetOutsideWindow(root, rect);
  float dx = shift.x;
  float dy = shift.y;
  // The HUD's top bars keep the window's top strip: the board goes below
  // them as far as the window's bottom allows.
  const float top = root->convertToWorldSpace(CCPoint(rect.getMinX(), rect.getMaxY())).y - dy;
  const float bottom = root->convertToWorldSpace(CCPoint(rect.getMinX(), rect.getMinY())).y - dy;
  const float limit = Gui::topBarsBottom();
  // The drop is capped by the bottom's distance from 0: a top at 700 under bars ending at 640,
  // with the bottom at 30, moves down by 30, not 60.
  if (top > limit && bottom > 0) dy += std::trunc(std::min(top - limit, bottom));
  const CCPoint clear = hudClearance(root, rect, dx, dy, isWorkshop());
  dx += clear.x;
  dy += clear.y;
  root->setVisible(true);
  // The board is made visible even when no move is needed.
  if (dx == 0 && dy == 0) return;
  root->setPosition(root->getPosition() - CCPoint(dx, dy));
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (scrollMap && viewport != nullptr && stage != nullptr) {
    viewport->scrollToSmooth(stage->getPosition() - CCPoint(dx, dy), nullptr, 0.5f);
  }
}

void ClickTips::setIsoHighLight(bool on) {
  if (entity != nullptr) entity->setIsHighLight(on);
}

// -- status bar -------------------------------------------------------------------------

void ClickTips::resetStatusBar() { _configStatusBar(); }

// Rebuilds the status bar from the entity's tips, whose first entry is the title key and whose
// second, when present, is a state text. Only pastures, workshops (not those with build state 0)
// and zoo animals that have tips get a bar; speedBtnVisible says whether its speed button counts
// for touches.
void ClickTips::_configStatusBar() {
  if (progressBar != nullptr) {
    progressBar->removeGameTick();
    progressBar->close();
    CC_SAFE_RELEASE_NULL(progressBar);
  }
  speedBtnVisible = false;
  CCArray* tips = entity != nullptr ? entity->getStatusTips() : nullptr;
  if (tips == nullptr || tips->count() == 0) return;
  if (!isPasture() && !isWorkshop() && entityTypeName != "TKIsoNewAnimal") return;
  TKEntity* model = entity->getModel();
  if (isWorkshop() && model != nullptr && model->getBuildState() == 0) return;
  speedBtnVisible = true;
  ProgressBar* bar = ProgressBar::create();
  bar->setEntity(entity);
  bar->setMenuOwned(true);
  bar->setItemId(model != nullptr && model->buildingRow != nullptr ? model->buildingRow->id : 0);
  setprogressBar(bar);
  CCNode* root = getDisplyObject();
  if (root != nullptr) bar->setParentContainer(root);
  bar->showPopup();
  CCNode* barRoot = bar->getDisplyObject();
  if (barRoot == nullptr) return;
  // The button itself stays disabled; isTouchInSpeedButon finds touches on it by visibility only.
  if (bar->getSpeedBtn() != nullptr) bar->getSpeedBtn()->setEnabled(false);
  barRoot->setScale(1.0f);
  if (auto* title = dynamic_cast<CCString*>(tips->objectAtIndex(0))) {
    bar->setProgressTitleTTF(TKLocalization::sharedLocalization()->getRawText(title->getCString()));
  }
  if (entityTypeName == "TKIsoNewAnimal" || entityTypeName == "zoo") {
    barRoot->setPosition(CCPoint(static_cast<float>(marginwidth), static_cast<float>(marginheight)));
  } else if (isPasture()) {
    barRoot->setPosition(CCPoint(280, 135));
  } else {
    // A workshop's timer runs on its bar as a crop's does (a bare time
    // told the player nothing of how far the work was).
    barRoot->setPosition(CCPoint(255, 170));
    bar->setProgressBarNodeVisible(true);
  }
  // A title with a state ("hungry", "ready to collect") has nothing to
  // speed up; a producing object's title, time and price keep the button.
  if (tips->count() == 2) {
    auto* text = dynamic_cast<CCString*>(tips->objectAtIndex(1));
    if (text != nullptr && bar->getProgressTTF() != nullptr) {
      bar->getProgressTTF()->setString(text->getCString());
      if (bar->getProgressbar() != nullptr) {
        const bool hungry =
            text->m_sString == TKLocalization::sharedLocalization()->getRawText("hungry");
        // A hungry state hides the progress fill by scaling it to 0.
        bar->getProgressbar()->setScale(hungry ? 0.0f : 1.0f);
      }
    }
    hide(bar->getSpeedBtnNode());
    hide(bar->getSpeedSpr());
    speedBtnVisible = false;
  }
  // Undoes the board's scale so the bar is drawn at the resolution rate: rate 1 under a board at
  // 0.5 gives the bar a scale of 2.
  if (root != nullptr && root->getScale() > 0) {
    barRoot->setScale(UIUtil::getResolutionRate(true) / root->getScale());
  }
}

// With cash confirmation on, a first press with clickTimes 0 only warns, pulses the speed button
// and sets clickTimes to 1; the next press resets it to 0 and speeds up. Any other clickTimes
// value speeds up at once. The bar is rebuilt after the speed-up.
void ClickTips::speedUpClick() {
  if (progressBar == nullptr) return;
  TKGlobalData::shared()->isCursorDragging = true;
  if (TKConfirmCashLayer::needConfirm()) {
    TKConfirmCashLayer* confirm = TKConfirmCashLayer::shared();
    const int clicks = confirm->getclickTimes();
    auto* buy = dynamic_cast<TKConfirmButton*>(buyCellButton);
    if (clicks == 1) {
      confirm->setclickTimes(0);
      if (progressBar->getSpeedBtnNode() != nullptr) progressBar->getSpeedBtnNode()->stopAllActions();
      if (buy != nullptr) buy->resetState(1.0f);
    } else if (clicks == 0) {
      floatNotice("cashconfirm3");
      if (progressBar->getSpeedBtnNode() != nullptr) {
        CommUtil::playScaleBtnAni(progressBar->getSpeedBtnNode(), true, 1.0f, 1.1f, 0.5f);
      }
      if (buy != nullptr) buy->resetState(1.0f);
      confirm->setclickTimes(1);
      return;
    }
  }
  progressBar->speedUpClick();
  _configStatusBar();
}

// -- tutorial ---------------------------------------------------------------------------

CCControlButton* ClickTips::_getBtnByItemId(const std::string& id) {
  // The speed button is not a tip button; doOnGameTick handles it separately.
  if (id == "SpeedBtn") return nullptr;
  for (unsigned int i = 0; i < activeButtons->count(); ++i) {
    auto* button = static_cast<CCControlButton*>(activeButtons->objectAtIndex(i));
    // Every button checked before the match is reset to scale 1.
    button->setScale(1.0f);
    const int t = button->getTag() + kToolsPerPage * currentPage - kToolsPerPage;
    if (t >= 0 && t < toolCount && toolIds[t] == id) return button;
  }
  return nullptr;
}

// Follows the guide's "ClickTips" state on each tick. "0" stops the blinking tool and writes "-1"
// back, "SpeedBtn" twinkles the speed button while it is shown, and an item id twinkles its button
// on the current page. Nothing is done while the state equals blinkItemId.
void ClickTips::doOnGameTick() {
  if (blinkItemId == "-1") return;
  TKTAConfig* config = TKTAConfig::shared();
  const std::string state = config->getActionState("ClickTips");
  if (state == blinkItemId) return;
  if (state == "0") {
    if (CCControlButton* button = _getBtnByItemId(blinkItemId)) stopButton(button);
    blinkItemId.clear();
    config->setAction("ClickTips,-1");
    return;
  }
  if (state == "-1") return;
  if (state == "SpeedBtn") {
    CCNode* holder = progressBar != nullptr ? progressBar->getSpeedBtnNode() : nullptr;
    if (holder != nullptr && holder->isVisible()) {
      CommUtil::twinkSprite(holder, 0.5f, 1.2f);
      blinkItemId = state;
    }
    return;
  }
  if (CCControlButton* button = _getBtnByItemId(state)) {
    CommUtil::twinkSprite(button, 0.5f, 1.2f);
    blinkItemId = state;
  }
}

// -- touches ----------------------------------------------------------------------------

bool ClickTips::buttonHit(CCControlButton* button, engine2d::CCTouch* touch) {
  return visibleAndEnabled(button) && CommUtil::isTouchInside(button, touch);
}

// Only visible and enabled buttons count.
bool ClickTips::isTouchInTipButtons(engine2d::CCTouch* touch) {
  for (unsigned int i = 0; i < activeButtons->count(); ++i) {
    if (buttonHit(static_cast<CCControlButton*>(activeButtons->objectAtIndex(i)), touch)) return true;
  }
  return false;
}

// Only the buttons of adult mate tools count.
bool ClickTips::isTouchInMateBtn(engine2d::CCTouch* touch) {
  for (unsigned int i = 0; i < activeButtons->count(); ++i) {
    auto* button = static_cast<CCControlButton*>(activeButtons->objectAtIndex(i));
    const int t = button->getTag() + kToolsPerPage * currentPage - kToolsPerPage;
    if (t >= 0 && t < toolCount && toolKinds[t] == kMateAdult && buttonHit(button, touch)) {
      return true;
    }
  }
  return false;
}

bool ClickTips::isTouchInSpeedButon(engine2d::CCTouch* touch) {
  if (!speedBtnVisible || progressBar == nullptr) return false;
  CCControlButton* button = progressBar->getSpeedBtn();
  return button != nullptr && button->isVisible() && CommUtil::isTouchInside(button, touch);
}

bool ClickTips::isTouchInBuyCell(engine2d::CCTouch* touch) { return buttonHit(buyCellButton, touch); }

bool ClickTips::isTouchInRefreshBtn(engine2d::CCTouch* touch) { return buttonHit(refreshBtn, touch); }

// False while the board is not attached to a parent.
bool ClickTips::isTouchInBtn(engine2d::CCTouch* touch) {
  CCNode* root = getDisplyObject();
  if (root == nullptr || root->getParent() == nullptr) return false;
  return isTouchInSpeedButon(touch) || isTouchInRefreshBtn(touch) || isTouchInBuyCell(touch) ||
         isTouchInTipButtons(touch);
}

// -- kinds --------------------------------------------------------------------------------

bool ClickTips::isWorkshop() {
  // Objects named Train or Ore are excluded even when typed as a workshop; isPasture does the same
  // for pastures.
  return entityTypeName == "workshop" && entityName != "Train" && entityName != "Ore";
}

bool ClickTips::isPasture() {
  return entityTypeName == "pasture" && entityName != "Train" && entityName != "Ore";
}

// Decided by the object's name alone.
bool ClickTips::isCashMachine() {
  return entityName == "Hive" || entityName == "StapleMaker" || entityName == "SweetMaker";
}

}  // namespace TillKeep
