/*
 * Runs the wishing well's wish dialog, created once through shared(). setBuild gives it the well,
 * and onActive rebuilds the slot cells, the wishable inputs and the stars from that well's model
 * before joining the game tick. A touch on an input starts a drag cursor holding a GameTool; a
 * move previews the item on the first free slot, and a release over the slot area makes it a
 * pending wish. Pending wishes are kept in a dictionary keyed by cell tag, with their coin sum in
 * m_needCoin. The vow button pays that sum and hands the dictionary to the well. The tick drives
 * each cell's count-down and the well's animation, and close ends the drag and the tick.
 */
#include "View/Dlg/WishWell/WishWellVowPopup.h"


#include <cstdlib>
#include <string>

#include "Controller/CursorController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Model/TKWishWell.h"
#include "Model/Vip/TKGameVip.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/GameTool.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/WishWell/WishWellUpgradePopup.h"
#include "View/Dlg/WishWell/WishWellVowCell.h"
#include "View/Iso/TKIsoWishingWell.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKWorkshopNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// The tick queue key: added in onActive and removed in close, purgePopup and the destructor.
const char* const kTick = "WishWellVow";
// The cursor container's tag and the cursor's tag inside it; hasDragCursor needs both.
const int kCursorLayer = 2600;
const int kCursorTag = 2601;
const int kVipWishSpeedUp = 8;

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void fit(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) UIUtil::fitLabelText(label, value, false);
}
}  // namespace

// The setting stays 0 until the first wish is dropped, then becomes 1. It picks which hint the tip
// shows.
const char* const WishWellVowPopup::kFirstOpenKey = "VowPopupFirstOpen";
WishWellVowPopup* WishWellVowPopup::s_shared = nullptr;

// Created on first use and initialized once. The creation reference is given up only in
// purgePopup.
WishWellVowPopup* WishWellVowPopup::shared() {
  if (s_shared == nullptr) {
    s_shared = new WishWellVowPopup();
    s_shared->init();
  }
  return s_shared;
}

WishWellVowPopup::WishWellVowPopup() {
  setCCBFileName("wishWellVowUI.ccbi");
  setPopupTag(kPopupTag);
  setClassName("WishWellVowPopup");
  // The three collections are retained here for the dialog's lifetime and released in the
  // destructor.
  m_inputArray = CCArray::create();
  m_inputArray->retain();
  m_starArray = CCArray::create();
  m_starArray->retain();
  m_wishItemDic = CCDictionary::create();
  m_wishItemDic->retain();
}

WishWellVowPopup::~WishWellVowPopup() {
  if (s_shared == this) s_shared = nullptr;
  TKGameController::shared()->removeGameTickQueue(kTick);
  CC_SAFE_RELEASE(m_build);
  CC_SAFE_RELEASE(m_inputArray);
  CC_SAFE_RELEASE(m_starArray);
  CC_SAFE_RELEASE(m_wishItemDic);
  CC_SAFE_RELEASE(m_spineNode);
  CC_SAFE_RELEASE(m_title);
  CC_SAFE_RELEASE(m_starInfo);
  CC_SAFE_RELEASE(m_btnTitle1);
  CC_SAFE_RELEASE(m_btnTitle2);
  CC_SAFE_RELEASE(m_tipInfo);
  for (auto*& star : m_starIcons) CC_SAFE_RELEASE(star);
  for (auto*& icon : m_inputIcons) CC_SAFE_RELEASE(icon);
  for (auto*& button : m_inputBtns) CC_SAFE_RELEASE(button);
  CC_SAFE_RELEASE(m_vowBtn);
  CC_SAFE_RELEASE(m_updateBtn);
  CC_SAFE_RELEASE(m_cellLayer);
  CC_SAFE_RELEASE(m_spineLayer);
  CC_SAFE_RELEASE(m_tipLayer);
}

void WishWellVowPopup::purgePopup() {
  // Acts only on the current shared instance: it leaves the tick queue, then drops the creation
  // reference.
  if (s_shared != this) return;
  TKGameController::shared()->removeGameTickQueue(kTick);
  s_shared = nullptr;
  release();
}

void WishWellVowPopup::setBuild(TKIsoWishingWell* well) { holdRetained(m_build, well); }

bool WishWellVowPopup::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                 CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "title") return bindRetainedMember(m_title, node), true;
  if (n == "starInfo") return bindRetainedMember(m_starInfo, node), true;
  if (n == "Btn_title1") return bindRetainedMember(m_btnTitle1, node), true;
  if (n == "Btn_title2") return bindRetainedMember(m_btnTitle2, node), true;
  if (n == "tipInfo") return bindRetainedMember(m_tipInfo, node), true;
  if (n == "vowBtn") return bindRetainedMember(m_vowBtn, node), true;
  if (n == "updateBtn") return bindRetainedMember(m_updateBtn, node), true;
  if (n == "cellLayer") return bindRetainedMember(m_cellLayer, node), true;
  if (n == "spineLayer") return bindRetainedMember(m_spineLayer, node), true;
  if (n == "tipLayer") return bindRetainedMember(m_tipLayer, node), true;
  // Turns a name such as "starIcon2" into 2 when the number is below the limit. A bare prefix, a
  // non-digit tail or a number at or above the limit gives -1.
  auto indexAfter = [&n](const char* prefix, int limit) {
    const std::string p = prefix;
    if (n.compare(0, p.size(), p) != 0 || n.size() == p.size()) return -1;
    const std::string digits = n.substr(p.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    const int i = std::atoi(digits.c_str());
    return i < limit ? i : -1;
  };
  int i = indexAfter("starIcon", kStars);
  if (i >= 0) return bindRetainedMember(m_starIcons[i], node), true;
  i = indexAfter("inputIcon", kInputs);
  if (i >= 0) return bindRetainedMember(m_inputIcons[i], node), true;
  i = indexAfter("inputBtn", kInputs);
  if (i >= 0) return bindRetainedMember(m_inputBtns[i], node), true;
  return false;
}

SEL_CCControlHandler WishWellVowPopup::onResolveCCBCCControlSelector(CCObject* target,
                                                                     const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtnClick") return cccontrol_selector(WishWellVowPopup::onCloseBtn);
  if (n == "onVowBtn") return cccontrol_selector(WishWellVowPopup::onVowBtn);
  if (n == "onAskBtn") return cccontrol_selector(WishWellVowPopup::onAskBtn);
  return nullptr;
}

CCLabelTTF* WishWellVowPopup::getLabel(const std::string& member) const {
  if (member == "title") return m_title;
  if (member == "starInfo") return m_starInfo;
  if (member == "Btn_title1") return m_btnTitle1;
  if (member == "Btn_title2") return m_btnTitle2;
  if (member == "tipInfo") return m_tipInfo;
  return nullptr;
}

// The arrays are rebuilt from the bound widgets, so unbound places are left out. Input buttons get
// touch priority 32.
void WishWellVowPopup::initialize() {
  m_inputArray->removeAllObjects();
  m_starArray->removeAllObjects();
  for (CCSprite* icon : m_inputIcons) {
    if (icon != nullptr) m_inputArray->addObject(icon);
  }
  for (CCControlButton* button : m_inputBtns) {
    if (button == nullptr) continue;
    button->setTouchPriority(32);
    m_inputArray->addObject(button);
  }
  for (CCSprite* star : m_starIcons) {
    if (star != nullptr) m_starArray->addObject(star);
  }
}

void WishWellVowPopup::onActive() {
  // Pending wishes and their coin sum start empty on each showing, which is why the vow button
  // starts disabled with "0".
  m_wishItemDic->removeAllObjects();
  m_needCoin = 0;
  initCell();
  initInputCell();
  initStarLevel();
  TKGameController::shared()->addGameTickQueue(kTick, this);
  if (m_vowBtn != nullptr) m_vowBtn->setEnabled(false);
  if (m_btnTitle2 != nullptr) m_btnTitle2->setString("0");
  if (m_btnTitle1 != nullptr) m_btnTitle1->setString(text("WishingBtn2"));
  if (m_title != nullptr) m_title->setString(text("WishingTitle2"));
  // The hint: how to get more slots once the first wish was dropped (and
  // always on a friend's farm); the first use explains the dragging.
  if (m_tipLayer != nullptr) m_tipLayer->setVisible(true);
  // After the first drop, or on a friend's farm, a well with fewer than kMaxSlots slots shows the
  // "more slots" hint, and a full well hides the tip. Before the first drop, the tip explains the
  // dragging.
  if (visiting() || TKStaticData::shared()->getInt(kFirstOpenKey, 0) != 0) {
    TKEntity* model = m_build != nullptr ? m_build->getModel() : nullptr;
    const int grids = model != nullptr ? model->grids : 0;
    if (grids < kMaxSlots) {
      if (m_tipInfo != nullptr) UIUtil::fitlabelForHeight(m_tipInfo, text("WishWellOpen"));
    } else if (m_tipLayer != nullptr) {
      m_tipLayer->setVisible(false);
    }
  } else if (m_tipInfo != nullptr) {
    m_tipInfo->setString(text("WishingDesc3"));
  }
  // The animation is rebuilt for each showing, from the well's building row, in the working or
  // closed state.
  if (m_spineNode != nullptr && m_spineNode->getParent() != nullptr) {
    m_spineNode->removeFromParentAndCleanup(true);
  }
  CC_SAFE_RELEASE_NULL(m_spineNode);
  TKBuildingDefault* row = m_build != nullptr ? m_build->getBuildingDef() : nullptr;
  if (row != nullptr && m_spineLayer != nullptr) {
    m_spineNode = TKWorkshopNode::create();
    m_spineNode->retain();
    m_spineNode->setState(row->name, isWorking() ? kSpineWorking : kSpineClosed, true);
    m_spineNode->setPosition(CCPoint(500, 200));
    m_spineLayer->addChild(m_spineNode);
  }
}

// -- slots, inputs, stars -----------------------------------------------------

void WishWellVowPopup::initCell() {
  if (m_cellLayer == nullptr) return;
  // Each call throws away the old cells. Slot i takes the producing entry whose index is i, or
  // "empty".
  m_cellLayer->removeAllChildrenWithCleanup(true);
  TKEntity* model = m_build != nullptr ? m_build->getModel() : nullptr;
  if (model == nullptr) return;
  auto place = [this](WishWellVowCell* cell, int i) {
    // Two columns of 60 px and rows 70 px apart. Example: slot 3 sits at (250, 90). The tag is the
    // slot index, which cellAt and the pending-wish keys use.
    cell->setPosition(CCPoint(190 + 60 * (i % 2), 160 - 70 * (i / 2)));
    cell->setTag(i);
  };
  for (int i = 0; i < model->grids; ++i) {
    WishWellVowCell* cell = WishWellVowCell::create();
    m_cellLayer->addChild(cell);
    const TKEntity::ProducingInfo* wish = nullptr;
    if (model->producingList != nullptr) {
      for (const TKEntity::ProducingInfo& info : *model->producingList) {
        if (info.index == i) {
          wish = &info;
          break;
        }
      }
    }
    if (wish != nullptr) {
      cell->setData(wish->itemIdText, wish->time, i);
    } else {
      cell->setData("empty", 0, i);
    }
    place(cell, i);
  }
  // Up to 3 slots, the buy cell comes after them; for example, with 3 slots it is slot 3. No buy
  // cell appears on a friend's farm.
  if (model->grids <= 3 && !visiting()) {
    WishWellVowCell* cell = WishWellVowCell::create();
    m_cellLayer->addChild(cell);
    cell->setData("buy", 0, model->grids);
    place(cell, model->grids);
  }
}

void WishWellVowPopup::initInputCell() {
  TKWishWell* model = m_build != nullptr ? m_build->getModel() : nullptr;
  if (model == nullptr) return;
  int k = 0;
  CCDictionary* table = model->wishingItemParts;
  // The table is keyed "0", "1", ... in list order.
  for (int key = 0; table != nullptr && k < kInputs; ++key) {
    auto* parts = dynamic_cast<CCArray*>(table->objectForKey(std::to_string(key)));
    if (parts == nullptr) break;
    auto* id = parts->count() > 0 ? dynamic_cast<CCString*>(parts->objectAtIndex(0)) : nullptr;
    if (id == nullptr) continue;
    CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
        (std::string(id->getCString()) + ".png").c_str());
    if (m_inputIcons[k] != nullptr) {
      if (frame != nullptr) m_inputIcons[k]->setDisplayFrame(frame);
      m_inputIcons[k]->setVisible(true);
    }
    if (m_inputBtns[k] != nullptr) m_inputBtns[k]->setVisible(true);
    ++k;
  }
  // Places without a wishable item stay empty and take no drag.
  for (; k < kInputs; ++k) {
    if (m_inputIcons[k] != nullptr) m_inputIcons[k]->setVisible(false);
    if (m_inputBtns[k] != nullptr) m_inputBtns[k]->setVisible(false);
  }
}

// Example: level 2 fills stars 0 and 1. The upgrade button is hidden from level 5 on and on a
// friend's farm.
void WishWellVowPopup::initStarLevel() {
  TKEntity* model = m_build != nullptr ? m_build->getModel() : nullptr;
  const int level = model != nullptr ? model->level : 0;
  if (m_updateBtn != nullptr) m_updateBtn->setVisible(level < 5 && !visiting());
  TKTextureController* textures = TKTextureController::shared();
  for (int i = 0; i < kStars; ++i) {
    if (m_starIcons[i] == nullptr) continue;
    CCSpriteFrame* frame = textures->createSpriteFrameTryFromSheet(
        i < level ? "upgradeStar_full.png" : "upgradeStar_empty.png");
    if (frame != nullptr) m_starIcons[i]->setDisplayFrame(frame);
  }
  if (m_starInfo != nullptr && m_build != nullptr) {
    // The star text quotes the well's current wish time in hours.
    const std::string hours = TKWishWell::hoursText(m_build->getItemWishTime());
    m_starInfo->setString(
        TKLocalization::sharedLocalization()->getTextEx("WishingDesc2", hours.c_str()).c_str());
  }
}

// Working means the well has at least one producing entry.
bool WishWellVowPopup::isWorking() {
  TKEntity* model = m_build != nullptr ? m_build->getModel() : nullptr;
  return model != nullptr && model->producingList != nullptr && !model->producingList->empty();
}

void WishWellVowPopup::setSpineNodeState() {
  if (m_spineNode == nullptr) return;
  TKBuildingDefault* row = m_build != nullptr ? m_build->getBuildingDef() : nullptr;
  const std::string name = row != nullptr ? row->name : std::string();
  const int wanted = isWorking() ? kSpineWorking : kSpineClosed;
  // The state is set only when it changes, so the tick does not restart the animation every frame.
  if (m_spineNode->getState() != wanted) m_spineNode->setState(name, wanted, true);
}

// -- dragging -------------------------------------------------------------------

bool WishWellVowPopup::hasDragCursor() const {
  CCNode* layer = UIUtil::getContainerByTag(kCursorLayer);
  return layer != nullptr && layer->getChildByTag(kCursorTag) != nullptr;
}

bool WishWellVowPopup::ccTouchBegan(CCTouch* touch, CCEvent*) {
  // Always returns true so that moves and ends come here. A drag starts from the first visible
  // input button under the finger, and no second drag starts while one runs.
  if (visiting() || m_dragIcon != nullptr || touch == nullptr) return true;
  for (CCControlButton* button : m_inputBtns) {
    if (button != nullptr && button->isVisible() && CommUtil::isTouchInside(button, touch)) {
      onInputBtn(button);
      if (m_dragIcon != nullptr) break;
    }
  }
  return true;
}

void WishWellVowPopup::onInputBtn(CCObject* sender) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (visiting() || button == nullptr || m_build == nullptr) return;
  // The button's tag picks both the item in the row's "input_id" list and the icon that is hidden
  // while the item is dragged.
  const int k = button->getTag();
  TKBuildingDefault* row = m_build->getBuildingDef();
  if (k < 0 || k >= kInputs || row == nullptr || row->input_id == nullptr ||
      k >= static_cast<int>(row->input_id->count())) {
    return;
  }
  auto* id = dynamic_cast<CCString*>(row->input_id->objectAtIndex(k));
  TKItemDefault* item = id != nullptr ? TKModelRows::item(id->getCString()) : nullptr;
  if (item == nullptr) return;
  GameTool* tool = GameTool::create();
  tool->item = item;
  tool->target = m_build;
  CCNode* cursor = tool->makeCursor("", "", id->getCString(), 1, 9);
  if (cursor == nullptr) return;
  m_dragIcon = m_inputIcons[k];
  if (m_dragIcon != nullptr) m_dragIcon->setVisible(false);
  cursor->retain();
  UIUtil::addChildToLayer(kCursorLayer, cursor, kCursorTag, 0);
  CursorController* cursors = CursorController::shared();
  cursors->setMinCursor(cursor);
  CCNode* parent = button->getParent();
  // The cursor starts on the button, given in world space.
  cursors->updateCursor(parent != nullptr ? parent->convertToWorldSpace(button->getPosition())
                                          : button->getPosition());
  // The controller keeps the tool (and lets go of one it held).
  cursors->setCurrentTool(tool);
}

void WishWellVowPopup::ccTouchMoved(CCTouch* touch, CCEvent*) {
  if (visiting() || touch == nullptr || !hasDragCursor()) return;
  // The cursor follows the finger, and the first free slot previews the item.
  CursorController::shared()->updateCursor(touch->getLocation());
  onFingerOver(touch);
}

// Returns the lowest free cell. Cells are added in slot order, so the child index given back
// equals the cell's tag.
WishWellVowCell* WishWellVowPopup::firstFreeCell(int* position) {
  CCArray* children = m_cellLayer != nullptr ? m_cellLayer->getChildren() : nullptr;
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    auto* cell = dynamic_cast<WishWellVowCell*>(children->objectAtIndex(i));
    if (cell != nullptr && cell->canUse()) {
      if (position != nullptr) *position = static_cast<int>(i);
      return cell;
    }
  }
  return nullptr;
}

WishWellVowCell* WishWellVowPopup::cellAt(int slot) const {
  return m_cellLayer != nullptr ? dynamic_cast<WishWellVowCell*>(m_cellLayer->getChildByTag(slot))
                                : nullptr;
}

void WishWellVowPopup::onFingerOver(CCTouch* touch) {
  auto* tool = dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
  if (tool == nullptr || tool->item == nullptr) return;
  WishWellVowCell* cell = firstFreeCell(nullptr);
  if (cell == nullptr) return;
  // The preview always goes to the first free cell, shown while the finger is inside the slot area
  // and hidden otherwise.
  cell->onFingerOver(std::to_string(tool->item->id), isRectTouchInside(m_cellLayer, touch));
}

bool WishWellVowPopup::isRectTouchInside(CCNode* node, CCTouch* touch) {
  if (node == nullptr || touch == nullptr || node->getParent() == nullptr) return false;
  // After the (180, 90) shift, only parent-space points with x from 360 to 620 and y from 180 to
  // 440 pass.
  const CCPoint local = node->getParent()->convertToNodeSpace(touch->getLocation()) - CCPoint(180, 90);
  return local.x >= 180 && local.x <= 180 + 260 && local.y >= 90 && local.y <= 90 + 260;
}

void WishWellVowPopup::ccTouchEnded(CCTouch* touch, CCEvent*) {
  if (visiting() || !hasDragCursor()) return;
  doToolUpAction(touch);
}

void WishWellVowPopup::doToolUpAction(CCTouch* touch) {
  auto* tool = dynamic_cast<GameTool*>(CursorController::shared()->getCurrentTool());
  int position = 0;
  WishWellVowCell* cell = tool != nullptr && tool->item != nullptr ? firstFreeCell(&position)
                                                                    : nullptr;
  // Without a tool item or a free cell, the drop only ends the drag. A drop outside the slot area
  // clears the preview.
  if (cell != nullptr && m_build != nullptr) {
    const std::string itemId = std::to_string(tool->item->id);
    if (!isRectTouchInside(m_cellLayer, touch)) {
      cell->onFingerOver("empty", false);
    } else if (cell->updateCell(itemId, CommUtil::getCurrentTime() + m_build->getItemWishTime(),
                                position)) {
      // The pending wish is filed under the cell's tag, and its cost is added to the sum the vow
      // button shows.
      m_wishItemDic->setObject(CCString::create(itemId), cell->getTag());
      m_needCoin += m_build->getItemCostCoin(tool->item->id);
      fit(m_btnTitle2, std::to_string(m_needCoin));
      if (m_vowBtn != nullptr) m_vowBtn->setEnabled(true);
      TKStaticData* settings = TKStaticData::shared();
      // The first drop ever sets the setting. It also turns the tip into the "more slots" hint
      // when the well has at most 2 slots.
      if (settings->getInt(kFirstOpenKey, 0) == 0) {
        settings->setInt(kFirstOpenKey, 1);
        TKEntity* model = m_build->getModel();
        if (model != nullptr && model->grids <= 2 && m_tipInfo != nullptr) {
          UIUtil::fitlabelForHeight(m_tipInfo, text("WishWellOpen"));
        }
      }
    }
  }
  // Every release clears the cursor and shows the dragged icon again.
  clearCursor();
}

void WishWellVowPopup::clearCursor() {
  if (m_dragIcon != nullptr) m_dragIcon->setVisible(true);
  m_dragIcon = nullptr;
  if (hasDragCursor()) CursorController::shared()->removeCursor();
}

// -- pending wishes, the wish, the speed-up -------------------------------------

void WishWellVowPopup::updateWishItemDic(int slotTag) {
  // A slot with no pending wish changes nothing. Otherwise its cost leaves the sum, and the vow
  // button turns off once the sum is back to 0.
  auto* item = dynamic_cast<CCString*>(m_wishItemDic->objectForKey(slotTag));
  if (item == nullptr) return;
  if (m_build != nullptr) m_needCoin -= m_build->getItemCostCoin(item->intValue());
  fit(m_btnTitle2, std::to_string(m_needCoin));
  m_wishItemDic->removeObjectForKey(slotTag);
  if (m_needCoin == 0 && m_vowBtn != nullptr) m_vowBtn->setEnabled(false);
}

void WishWellVowPopup::onVowBtn(CCObject*, unsigned int) {
  // The button and its sum are reset before the checks.
  if (m_vowBtn != nullptr) m_vowBtn->setEnabled(false);
  if (m_btnTitle2 != nullptr) m_btnTitle2->setString("0");
  if (m_build == nullptr) return;
  if (m_build->isRipeFull()) {
    TKShowScrollingText::create(text("workshopRipeFull"), CCPoint(0, 0), 3.0f, ccc3(0, 0, 0),
                                32.0f);
    return;
  }
  TKPlayer* me = player();
  // The player needs more coins than the sum. After paying, the pending wishes go to the well, and
  // the slots and stars are rebuilt from its model.
  if (me != nullptr && me->coin > m_needCoin) {
    me->updateCashAndCoin(0, m_needCoin);
    m_build->addToWishAct(m_wishItemDic, m_needCoin);
    m_wishItemDic->removeAllObjects();
    m_needCoin = 0;
    initCell();
    initStarLevel();
    return;
  }
  // With too few coins, the recharge dialog opens on its coin page.
  if (TKRechargeLayer* recharge = TKRechargeLayer::setShowCoin()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
}

// The upgrade dialog opens for the same well.
void WishWellVowPopup::onAskBtn(CCObject*, unsigned int) {
  WishWellUpgradePopup* upgrade = WishWellUpgradePopup::shared();
  upgrade->setBuild(m_build);
  TKPopupManager::shared()->showPopup(upgrade, true, nullptr, nullptr, true);
}

void WishWellVowPopup::doSpeedAct(int slotIndex, int cashCost) {
  if (m_build == nullptr) return;
  // The well may close this dialog (no wish left): keep it for the rest.
  retain();
  TKGameSession* s = session();
  TKGameVip* vip = s != nullptr ? s->vip : nullptr;
  const bool free = vip != nullptr && vip->isFuncAvailable(kVipWishSpeedUp);
  // The well counts the card's free use itself when it sends the speed-up:
  // counting it here too would spend two uses on one wish.
  m_build->doSpeedAct(slotIndex, cashCost);
  // A free speed-up rebuilds the slots, but only while the dialog is still on screen.
  if (free && getDisplyObject() != nullptr && getDisplyObject()->getParent() != nullptr) initCell();
  release();
}

void WishWellVowPopup::onGameTick() {
  // The tick drives every cell's count-down, then matches the animation to whether the well still
  // works.
  CCArray* children = m_cellLayer != nullptr ? m_cellLayer->getChildren() : nullptr;
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    if (auto* cell = dynamic_cast<WishWellVowCell*>(children->objectAtIndex(i))) cell->onGameTick();
  }
  setSpineNodeState();
}

void WishWellVowPopup::onCloseBtn(CCObject*, unsigned int) { close(); }

void WishWellVowPopup::close() {
  // A drag in progress is ended first so its cursor does not outlive the dialog. The cells go too,
  // and onActive rebuilds them.
  clearCursor();
  TKGameController::shared()->removeGameTickQueue(kTick);
  if (m_cellLayer != nullptr) m_cellLayer->removeAllChildrenWithCleanup(true);
  GameUIFactory::close();
}

}  // namespace TillKeep
