/*
 * Draws one row of the peddler chooser's table and turns touches on its two item buttons into tips
 * and choices. The cell holds no item data of its own. drawCell and onCellHighlight both fetch a
 * row by index from the PeddlerChooseUI singleton, and each row is an array of up to two one-key
 * dictionaries that map an item id to its stock. onCellHighlight must run before the button
 * handlers, because onItem only works on the row that it stored. A press shows the item's tip
 * through TKItemTipController, and a release hands the entry back to the chooser's
 * updateRightLayer.
 */
#include "View/Dlg/Peddler/PeddlerChooseItem.h"

#include <string>

#include "Controller/TKItemTipController.h"
#include "Util/CommUtil.h"
#include "View/Dlg/Peddler/PeddlerChooseUI.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// Two-step creation: on success the cell is autoreleased, and when init fails it is deleted, so
// callers get either a pooled object or null.
PeddlerChooseItem* PeddlerChooseItem::create() {
  auto* cell = new PeddlerChooseItem();
  if (cell->init()) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

PeddlerChooseItem::~PeddlerChooseItem() {
  CC_SAFE_RELEASE(m_num0);
  CC_SAFE_RELEASE(m_num1);
  CC_SAFE_RELEASE(m_item1Btn);
  CC_SAFE_RELEASE(m_item2Btn);
  CC_SAFE_RELEASE(m_curList);
}

bool PeddlerChooseItem::init() {
  if (!TKCellBase::init()) return false;
  // Loading the ccbi fills the four members through onAssignCCBMemberVariable, so the loops below
  // must come after it.
  readCcbiFile("tradeSelectItem.ccbi");
  for (CCLabelTTF* label : {m_num0, m_num1}) {
    if (label != nullptr) label->setString("");
  }
  for (CCControlButton* button : {m_item1Btn, m_item2Btn}) {
    // Opacity 0 hides the buttons' own look while they keep taking touches; the player sees the
    // pictures that drawCell adds.
    if (button != nullptr) button->setOpacity(0);
  }
  return true;
}

// Each matched name is kept with a retain, which the releases in the destructor balance; unknown
// names return false.
bool PeddlerChooseItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "m_num0") {
    bindRetainedMember(m_num0, node);
  } else if (n == "m_num1") {
    bindRetainedMember(m_num1, node);
  } else if (n == "m_item1Btn") {
    bindRetainedMember(m_item1Btn, node);
  } else if (n == "m_item2Btn") {
    bindRetainedMember(m_item2Btn, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler PeddlerChooseItem::onResolveCCBCCControlSelector(CCObject* target,
                                                                      const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onItemClick1") return cccontrol_selector(PeddlerChooseItem::onItemClick1);
  if (n == "onItemClick2") return cccontrol_selector(PeddlerChooseItem::onItemClick2);
  return nullptr;
}

SEL_MenuHandler PeddlerChooseItem::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

void PeddlerChooseItem::drawCell(int index) {
  TKCellBase::drawCell(index);
  // Cells are reused for different rows, so the previous row's pictures and numbers are removed
  // before drawing; a row with one entry leaves the second slot blank.
  for (int tag : {kPictureTag, kPictureTag + 1}) {
    if (CCNode* old = getChildByTag(tag)) old->removeFromParentAndCleanup(true);
  }
  for (CCLabelTTF* label : {m_num0, m_num1}) {
    if (label != nullptr) label->setString("");
  }
  CCArray* row = PeddlerChooseUI::shared()->getCurListByIdx(index);
  for (unsigned int j = 0; row != nullptr && j < row->count() && j < 2; ++j) {
    auto* entry = dynamic_cast<CCDictionary*>(row->objectAtIndex(j));
    CCDictElement* first = nullptr;
    // Only the first key of the entry is read, because the loop breaks as soon as it is set.
    if (entry != nullptr) CCDICT_FOREACH(entry, first) { break; }
    if (first == nullptr) continue;
    const std::string picture = std::string(first->getStrKey()) + ".png";
    if (CCSprite* sprite = CommUtil::imageToSprite(picture.c_str(), false)) {
      // Each slot sits 180 points right of the one before, so x is 50 for the first and 230 for
      // the second, both at y 40.
      sprite->setPosition(CCPoint(static_cast<float>(j * 180 + 50), 40));
      sprite->setScale(0.8f);
      addChild(sprite, 1, kPictureTag + static_cast<int>(j));
    }
    CCLabelTTF* label = getNum(static_cast<int>(j));
    auto* stock = dynamic_cast<CCString*>(first->getObject());
    if (label != nullptr && stock != nullptr) label->setString(stock->getCString());
  }
}

void PeddlerChooseItem::onCellHighlight(int index) {
  CCArray* row = PeddlerChooseUI::shared()->getCurListByIdx(index);
  CC_SAFE_RETAIN(row);
  CC_SAFE_RELEASE(m_curList);
  m_curList = row;
}

void PeddlerChooseItem::onItemClick1(CCObject* sender, unsigned int event) {
  onItem(0, sender, event);
}

void PeddlerChooseItem::onItemClick2(CCObject* sender, unsigned int event) {
  onItem(1, sender, event);
}

void PeddlerChooseItem::onItem(int entry, CCObject* sender, unsigned int event) {
  // m_curList is the row last highlighted; an entry index past its end, such as the second button
  // of a one-item row, does nothing.
  if (m_curList == nullptr || static_cast<int>(m_curList->count()) <= entry) return;
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (button != nullptr && button->dragFarY) return;  // a scroll, not a choice
  auto* item = dynamic_cast<CCDictionary*>(m_curList->objectAtIndex(entry));
  CCDictElement* first = nullptr;
  if (item != nullptr) CCDICT_FOREACH(item, first) { break; }
  if (first == nullptr) return;
  PeddlerChooseUI* chooser = PeddlerChooseUI::shared();
  CCNode* node = chooser->getNode();
  // A press, or a finger sliding back onto the button, shows the item's tip 120 scaled points
  // above the button's world position and 1 scaled point left, so at a node scale of 0.5 it rises
  // 60 points.
  if (event == CCControlEventTouchDown || event == CCControlEventTouchDragEnter) {
    if (button == nullptr || node == nullptr) return;
    CCPoint at = button->getParent() != nullptr
                     ? button->getParent()->convertToWorldSpace(button->getPosition())
                     : button->getPosition();
    const float scale = node->getScale();
    at = CCPoint(at.x - 1 * scale, at.y + 120 * scale);
    TKItemTipController::shared()->addItemTip(node, at, first->getStrKey(), false);
  } else if (event == CCControlEventTouchDragExit || event == CCControlEventTouchUpInside ||
             event == CCControlEventTouchUpOutside) {
    if (m_curList->count() > 0) chooser->updateRightLayer(item);
    TKItemTipController::shared()->disableItemTip(node);
  }
}

}  // namespace TillKeep
