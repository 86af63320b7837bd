/*
 * Drives the workshop row of the tap menu through nodes looked up by name. assignMember() fills a
 * dictionary from the layout and rebuilds two arrays of cells and labels; every other method reads
 * its nodes from that dictionary, so nothing changes on screen until the layout has been assigned.
 * open() stores the entity and lays out the cells, the buy control and the stars, and close()
 * forgets them. A cell counts as holding an item when it has a child tagged kItemTag and its label
 * is hidden, and addCell(), clearCell() and _removeCellItems() keep those two in step. Buying a
 * cell charges the player and adds the cell at once, then lets the server's reply or refusal
 * correct it.
 */
#include "View/Dlg/ClickTips/TKWorkshopPanel.h"

#include <algorithm>
#include <cstdio>

#include "Controller/CursorController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Dlg/WorkshopUpgrade2Layer/TKWorkshopUpgradeDlg2.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;

namespace TillKeep {

TKWorkshopPanel* TKWorkshopPanel::sm_panel = nullptr;

namespace {

const int kStars = 5;
// With wideScreen the upgrade layer goes to (334 + 70, 261 + 65) = (404, 326).
const CCPoint kUpgradeAt(334, 261);
const CCPoint kWideShift(70, 65);

// Null when the entity or its model is missing, so callers treat such an entity as having no row.
TKBuildingDefault* rowOf(TKIsoEntity* entity) {
  return entity != nullptr && entity->getModel() != nullptr ? entity->getModel()->buildingRow
                                                            : nullptr;
}

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// Cell 0 has no suffix: index 0 gives "cell" and index 3 gives "cell3"; labels follow the same
// pattern.
std::string cellName(int i) { return i == 0 ? "cell" : "cell" + std::to_string(i); }
std::string labelName(int i) { return i == 0 ? "cellTTF" : "cellTTF" + std::to_string(i); }

}  // namespace

TKWorkshopPanel* TKWorkshopPanel::shared() {
  // Made lazily on first use. The constructor retains the three containers, and the destructor
  // releases them.
  if (sm_panel == nullptr) sm_panel = new TKWorkshopPanel();
  return sm_panel;
}

void TKWorkshopPanel::purgeShared() {
  // Releasing the panel runs the destructor once nothing else holds it, and that also clears
  // sm_panel.
  if (sm_panel != nullptr) sm_panel->release();
  sm_panel = nullptr;
}

TKWorkshopPanel::TKWorkshopPanel() {
  m_cellSprites = CCArray::create();
  m_cellSprites->retain();
  m_cellLabels = CCArray::create();
  m_cellLabels->retain();
  m_members = CCDictionary::create();
  m_members->retain();
}

TKWorkshopPanel::~TKWorkshopPanel() {
  if (sm_panel == this) sm_panel = nullptr;
  CC_SAFE_RELEASE(m_cellSprites);
  CC_SAFE_RELEASE(m_cellLabels);
  CC_SAFE_RELEASE(m_members);
}

bool TKWorkshopPanel::assignMember(const char* name, CCNode* node) {
  if (name == nullptr || node == nullptr) return false;
  const std::string n = name;
  bool known = n == "Wait" || n == "buyCellTTF" || n == "buyCellButton" ||
               n == "buyCellButtonNode" || n == "buyCellSpr" || n == "upgradeInfoLayer" ||
               n == "upgradeInfoBtn";
  // The loops stop at the first match, so a name is checked only until it is known.
  for (int i = 0; i < kCells && !known; ++i) known = n == cellName(i) || n == labelName(i);
  for (int i = 1; i <= kStars && !known; ++i) known = n == "levelstar" + std::to_string(i);
  // An unknown name is rejected before anything is stored, so the arrays stay as they were.
  if (!known) return false;
  // A second node under the same name replaces the first.
  m_members->setObject(node, n);
  // Both arrays are rebuilt in cell order from the dictionary. They skip cells not yet assigned,
  // so an array position matches the cell index only once every earlier cell has been assigned.
  m_cellSprites->removeAllObjects();
  m_cellLabels->removeAllObjects();
  for (int i = 0; i < kCells; ++i) {
    if (CCNode* c = member(cellName(i))) m_cellSprites->addObject(c);
    if (CCNode* l = member(labelName(i))) m_cellLabels->addObject(l);
  }
  return true;
}

void TKWorkshopPanel::releaseMembers() {
  m_members->removeAllObjects();
  m_cellSprites->removeAllObjects();
  m_cellLabels->removeAllObjects();
}

CCNode* TKWorkshopPanel::member(const std::string& name) {
  return dynamic_cast<CCNode*>(m_members->objectForKey(name));
}

CCNode* TKWorkshopPanel::cell(int index) { return member(cellName(index)); }
CCNode* TKWorkshopPanel::cellLabel(int index) { return member(labelName(index)); }

void TKWorkshopPanel::setShown(const char* name, bool shown) {
  if (CCNode* node = member(name)) node->setVisible(shown);
}

bool TKWorkshopPanel::isWorkshop(TKIsoEntity* entity) {
  TKBuildingDefault* row = rowOf(entity);
  return row != nullptr && row->type == "workshop" && row->name != "Train" && row->name != "Ore";
}

bool TKWorkshopPanel::isCashMachine(TKIsoEntity* entity) {
  TKBuildingDefault* row = rowOf(entity);
  return row != nullptr &&
         (row->name == "Hive" || row->name == "StapleMaker" || row->name == "SweetMaker");
}

// The price depends on the current grid count. With input_max 4 and 5 grids, extra is 1 and the
// price is 9; with 3 grids, extra is clamped to 0 and the price is 6. A negative input_max counts
// as 0.
int TKWorkshopPanel::nextCellPrice(TKIsoEntity* entity) {
  TKBuildingDefault* row = rowOf(entity);
  if (row == nullptr || entity->getModel() == nullptr) return 0;
  // A workshop with fewer cells than its row starts with still pays the
  // price of the first extra cell.
  const int extra = std::max(0, entity->getModel()->grids - std::max(0, row->input_max));
  return extra * 3 + 6;
}

void TKWorkshopPanel::open(TKIsoEntity* entity, bool wideScreen) {
  m_entity = entity;
  // Preview flags are reset so a drag state from the last entity doesn't carry over.
  m_cursorCellFilled = false;
  m_cellDragOver = false;
  // For a non-workshop the cells are left as they are, but the star panel is still set up, which
  // hides it.
  if (isWorkshop(entity)) _showWorkCell();
  _configLevelStar();
  if (CCNode* layer = member("upgradeInfoLayer")) {
    layer->setPosition(wideScreen ? kUpgradeAt + kWideShift : kUpgradeAt);
  }
}

void TKWorkshopPanel::close() {
  m_entity = nullptr;
  m_cellDragOver = false;
  m_cursorCellFilled = false;
}

void TKWorkshopPanel::_showWorkCell() {
  if (m_entity == nullptr || m_entity->getModel() == nullptr) return;
  TKEntity* model = m_entity->getModel();
  setShown("Wait", false);
  // g is clamped to 0..9, so a grid count above nine shows all nine cells and nothing to buy.
  const int g = std::max(0, std::min(kCells, model->grids));
  for (int i = 0; i < kCells; ++i) {
    if (CCNode* c = cell(i)) c->setVisible(i < g);
    if (CCNode* l = cellLabel(i)) l->setVisible(i < g);
  }
  auto* buy = dynamic_cast<extension::CCControlButton*>(member("buyCellButton"));
  // All nine cells are owned, so the buy control is hidden and also disabled, so it can't be
  // pressed while hidden.
  if (g >= kCells) {
    setShown("buyCellButtonNode", false);
    if (buy != nullptr) {
      buy->setVisible(false);
      buy->setEnabled(false);
    }
    setShown("buyCellTTF", false);
    setShown("buyCellSpr", false);
  } else {
    // The first cell not yet owned (index g) is drawn as the slot on offer, with its label hidden,
    // and the buy node is centred on it, 3 points below the middle: a 60x60 cell at (100, 0) puts
    // the node at (130, 27).
    if (CCNode* c = cell(g)) c->setVisible(true);
    if (CCNode* l = cellLabel(g)) l->setVisible(false);
    setShown("buyCellButtonNode", true);
    if (buy != nullptr) {
      buy->setVisible(true);
      buy->setEnabled(true);
    }
    setShown("buyCellSpr", true);
    CCNode* c = cell(g);
    CCNode* node = member("buyCellButtonNode");
    if (c != nullptr && node != nullptr) {
      const CCSize size = c->getContentSize();
      node->setPosition(c->getPosition() + CCPoint(size.width / 2, size.height / 2 - 3));
    }
    setShown("buyCellTTF", true);
    if (auto* price = dynamic_cast<CCLabelTTF*>(member("buyCellTTF"))) {
      price->setString(std::to_string(nextCellPrice(m_entity)).c_str());
    }
  }
  // Old item icons are cleared before the queue is redrawn, so a shorter queue leaves no stale
  // icons.
  _removeCellItems();
  if (model->producingList != nullptr && !model->producingList->empty()) {
    updateCells(false, model->producingList);
  }
}

// A label is restored only in a cell that held an item, and it is made visible only if that cell
// is within the owned grids.
void TKWorkshopPanel::_removeCellItems() {
  for (int i = 0; i < kCells; ++i) {
    CCNode* c = cell(i);
    if (c != nullptr && c->getChildByTag(kItemTag) != nullptr) {
      c->removeChildByTag(kItemTag, true);
      if (CCNode* l = cellLabel(i))
        l->setVisible(i < (m_entity != nullptr && m_entity->getModel() != nullptr
                               ? m_entity->getModel()->grids
                               : 0));
    }
  }
  m_cursorCellFilled = false;
}

void TKWorkshopPanel::updateCells(bool addCursor, std::vector<TKEntity::ProducingInfo>* queue) {
  if (auto* price = dynamic_cast<CCLabelTTF*>(member("buyCellTTF"))) {
    price->setString(std::to_string(nextCellPrice(m_entity)).c_str());
  }
  const size_t n = queue != nullptr ? queue->size() : 0;
  // "Wait" shows only while more than one product is queued.
  setShown("Wait", n > 1);
  // addCell() skips a cell whose label is hidden or that already has an item, so queue entries
  // beyond the owned cells are dropped.
  for (size_t i = 0; i < n; ++i) addCell(static_cast<int>(i), (*queue)[i].itemIdText + ".png");
  if (addCursor && !m_cursorCellFilled && m_entity != nullptr && m_entity->getModel() != nullptr) {
    TKEntity* model = m_entity->getModel();
    // When the queue already fills every owned cell, a "workshopIsFull" text shows for 3 s at the
    // model's iso position instead of a preview.
    if (static_cast<int>(n) == model->grids) {
      TKShowScrollingText::create(
          TKLocalization::sharedLocalization()->getRawText("workshopIsFull"),
          CCPoint(static_cast<float>(model->isoX), static_cast<float>(model->isoY)), 3.0f, ccBLACK,
          32.0f);
    } else {
      addCell(static_cast<int>(n), "");
    }
  }
}

void TKWorkshopPanel::addCell(int index, std::string imageName) {
  if (imageName.empty()) {
    // An empty name means the preview of the dragged product; with no GameTool under the cursor
    // nothing is drawn.
    auto* tool = dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
    if (tool == nullptr) return;
    imageName = tool->imageName;
  }
  CCNode* c = cell(index);
  CCNode* label = cellLabel(index);
  // A hidden label marks a cell as not owned or already filled, so such a cell is left unchanged.
  if (c == nullptr || label == nullptr || !label->isVisible() ||
      c->getChildByTag(kItemTag) != nullptr) {
    return;
  }
  CCSprite* sprite = CommUtil::imageToSprite(imageName.c_str(), false);
  if (sprite == nullptr) return;
  const CCSize size = c->getContentSize();
  sprite->setPosition(CCPoint(size.width / 2, size.height / 2));
  sprite->setScale(1.0f);
  c->addChild(sprite, 0, kItemTag);
  label->setVisible(false);
  // Any icon placed here, from the queue or from the cursor, sets the flag.
  m_cursorCellFilled = true;
}

void TKWorkshopPanel::clearCell(int index) {
  CCNode* c = cell(index);
  CCNode* label = cellLabel(index);
  // Acts only when the label is hidden, that is when the cell shows something; an empty cell is
  // left alone.
  if (c == nullptr || label == nullptr || label->isVisible()) return;
  c->removeChildByTag(kItemTag, true);
  label->setVisible(true);
  m_cursorCellFilled = false;
}

void TKWorkshopPanel::_configLevelStar() {
  CCNode* layer = member("upgradeInfoLayer");
  if (layer == nullptr) return;
  // The upgrade panel needs a workshop, a player of level 15 or more and an entity that is not a
  // cash machine.
  const bool shown = isWorkshop(m_entity) && player() != nullptr && player()->level >= 15 &&
                     !isCashMachine(m_entity);
  layer->setVisible(shown);
  if (shown) initLevelStar();
}

void TKWorkshopPanel::initLevelStar() {
  // Level 3 gives three full stars and two empty ones; a level above 5 fills all five.
  const int lv =
      m_entity != nullptr && m_entity->getModel() != nullptr ? m_entity->getModel()->lv : 0;
  for (int i = 0; i < kStars; ++i) {
    auto* star = dynamic_cast<CCSprite*>(member("levelstar" + std::to_string(i + 1)));
    if (star == nullptr) continue;
    CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
        i < lv ? "upgradeStar_full.png" : "upgradeStar_empty.png");
    if (frame != nullptr) star->setDisplayFrame(frame);
  }
}

void TKWorkshopPanel::_onbuyCellButtonClick(CCObject* /*sender*/, unsigned int /*event*/) {
  if (m_entity == nullptr || m_entity->getModel() == nullptr || player() == nullptr) return;
  auto* button = dynamic_cast<TKConfirmButton*>(member("buyCellButton"));
  if (TKConfirmCashLayer::needConfirm() && button != nullptr) {
    // The first press arms the button; the second buys.
    if (!button->getCanhandle()) return;
    button->resetState(1.0f);
  }
  const int price = nextCellPrice(m_entity);
  // Zero means the entity has no row. A workshop with nine cells can't buy more.
  if (price <= 0 || m_entity->getModel()->grids >= kCells) return;
  if (player()->points < price) {
    // Short of cash: the shortfall (price 9 with 4 points gives 5) goes to the SMS purchase, and
    // if that doesn't go ahead the cash recharge popup opens.
    if (!TKWarnLayer::checkAndBuySms(price - player()->points)) {
      if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
        TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
      }
    }
    return;
  }
  _onConfirmCashLayer();
}

void TKWorkshopPanel::_onConfirmCashLayer() {
  TKEntity* model = m_entity != nullptr ? m_entity->getModel() : nullptr;
  if (model == nullptr || player() == nullptr) return;
  // The price is taken before grids grows, so it is the price of this cell; taken after, it would
  // be the price of the following one.
  const int price = nextCellPrice(m_entity);
  // Paired with the refusal below, which passes -price, this charges the price now, before the
  // server answers.
  player()->updateCashAndCoin(price, 0);
  // The cell is added locally before the send, so the panel shows it at once.
  model->grids += 1;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("building/WorkshopBuyGrids");
  command->add("itemtype",
               model->buildingRow != nullptr ? model->buildingRow->type : std::string("workshop"));
  command->add("dataid", model->dataId);
  // This purchase's own undo: a refusal gives this cell and this price back
  // to the workshop that bought it, shown or not; a reply charges what the
  // server took.
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->keep(model);
  undo->onReply = [price](TKNetResult* result) {
    CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
    if (data == nullptr || data->objectForKey("cash_cost") == nullptr || player() == nullptr) {
      return;
    }
    const int charged = std::max(0, data->valueForKey("cash_cost")->intValue());
    // Only the difference is applied: price 9 and a server cost of 12 charge 3 more, and a cost of
    // 6 gives 3 back.
    if (charged != price) player()->updateCashAndCoin(charged - price, 0);
  };
  undo->onRefused = [this, model, price](TKNetResult*) {
    // Clamped so a refusal can't drive the grid count below zero.
    model->grids = std::max(0, model->grids - 1);
    if (player() != nullptr) player()->updateCashAndCoin(-price, 0);
    // The cells are redrawn only if the panel still shows this same model.
    if (m_entity != nullptr && m_entity->getModel() == model) _showWorkCell();
  };
  undo->attachTo(command);
  command->doSend();
  // This redraw already includes the new cell, before any reply arrives.
  _showWorkCell();
  if (m_refreshStatus) m_refreshStatus();
}

void TKWorkshopPanel::_onUpgradeInfoClick(CCObject* /*sender*/, unsigned int /*event*/) {
  // Only a TKIsoWorkshop opens the dialog; other entities are ignored.
  auto* workshop = dynamic_cast<TKIsoWorkshop*>(m_entity);
  if (workshop == nullptr) return;
  TKWorkshopUpgradeDlg2* dialog = TKWorkshopUpgradeDlg2::shared();
  dialog->setIso(workshop);
  TKPopupManager::shared()->showPopup(dialog, false, nullptr, nullptr, true);
}

}  // namespace TillKeep
