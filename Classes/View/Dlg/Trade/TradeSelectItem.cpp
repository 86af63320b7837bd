/*
 * Shows one row of the item picker as up to two icons with counts, and shows an item's tip while
 * one of them is pressed. drawCell calls update, which clears the previous icons and counts,
 * fetches the row's list from the shared TradeSelectPopup through onCellHighlight (kept retained
 * in m_row), then draws each entry through changeItem and initPicAndNumData. Each button press
 * goes to click with its slot, which reads m_row and hands the touched entry to showItemTip.
 * Presses do nothing until a draw or highlight has set m_row.
 */
#include "View/Dlg/Trade/TradeSelectItem.h"

#include "Controller/TKItemTipController.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/Trade/TradeSelectPopup.h"
#include "Util/CommUtil.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// The item id of a one-entry dictionary {item id: count}.
std::string itemIdOf(CCDictionary* item) {
  CCArray* keys = item != nullptr ? item->allKeys() : nullptr;
  auto* key = keys != nullptr && keys->count() > 0 ? dynamic_cast<CCString*>(keys->objectAtIndex(0))
                                                   : nullptr;
  return key != nullptr ? key->getCString() : std::string();
}

}  // namespace

// A failed init deletes the cell; a good one is autoreleased, so the caller must retain it to keep
// it.
TradeSelectItem* TradeSelectItem::create() {
  auto* cell = new TradeSelectItem();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

TradeSelectItem::~TradeSelectItem() {
  // m_row was retained by onCellHighlight; the bound layout members are released alongside it.
  CC_SAFE_RELEASE(m_row);
  CC_SAFE_RELEASE(m_num0);
  CC_SAFE_RELEASE(m_num1);
  CC_SAFE_RELEASE(m_item1Btn);
  CC_SAFE_RELEASE(m_item2Btn);
}

bool TradeSelectItem::init() {
  return TKCellBase::init() && readCcbiFile("tradeSelectItem.ccbi");
}

bool TradeSelectItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                CCNode* node) {
  // Only the four count and button names are bound; any other name, or another target, returns
  // false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_num0") return bindTypedMember(m_num0, node);
  if (name == "m_num1") return bindTypedMember(m_num1, node);
  if (name == "m_item1Btn") return bindTypedMember(m_item1Btn, node);
  if (name == "m_item2Btn") return bindTypedMember(m_item2Btn, node);
  return false;
}

SEL_CCControlHandler TradeSelectItem::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onItemClick1") return cccontrol_selector(TradeSelectItem::onItemClick1);
  if (n == "onItemClick2") return cccontrol_selector(TradeSelectItem::onItemClick2);
  return nullptr;
}

void TradeSelectItem::drawCell(int row) {
  TKCellBase::drawCell(row);
  update(row);
}

void TradeSelectItem::onCellHighlight(int row) {
  // With no shared dialog the row becomes null, which turns later draws and clicks into no-ops.
  CCArray* items = TradeSelectPopup::hasShared() ? TradeSelectPopup::shared()->getCurListByIdx(row)
                                                 : nullptr;
  // Retaining before releasing keeps the list alive when the new row is the same array as the old
  // one.
  CC_SAFE_RETAIN(items);
  CC_SAFE_RELEASE(m_row);
  m_row = items;
}

void TradeSelectItem::update(int row) {
  // Icons from the last draw carry tags kImageTag and kImageTag + 1; removing them stops a reused
  // cell from stacking icons.
  for (int tag : {kImageTag, kImageTag + 1}) {
    if (CCNode* old = getChildByTag(tag)) old->removeFromParentAndCleanup(true);
  }
  if (m_num0 != nullptr) m_num0->setString("");
  if (m_num1 != nullptr) m_num1->setString("");
  // A redrawn cell answers for the row it shows now.
  onCellHighlight(row);
  // At most two entries are drawn; an entry without a readable id is skipped, so its slot stays
  // blank.
  for (unsigned int slot = 0; m_row != nullptr && slot < m_row->count() && slot < 2; ++slot) {
    auto* item = dynamic_cast<CCDictionary*>(m_row->objectAtIndex(slot));
    const std::string id = itemIdOf(item);
    if (id.empty()) continue;
    changeItem(static_cast<int>(slot), id.c_str(), item->valueForKey(id)->getCString());
  }
}

void TradeSelectItem::changeItem(int slot, const char* itemId, const char* countText) {
  // The icon frame is the item id plus ".png", e.g. id "1201" gives "1201.png".
  const std::string frame = std::string(itemId) + ".png";
  CCSprite* image = CommUtil::imageToSprite(frame.c_str(), false);
  initPicAndNumData(slot, countText, image, slot == 0 ? m_num0 : m_num1);
}

void TradeSelectItem::initPicAndNumData(int slot, const char* countText, CCSprite* image,
                                        CCLabelTTF* label) {
  if (image != nullptr) {
    // x is slot * 180 + 50, so slot 0 sits at 50 and slot 1 at 230, both at y 40.
    image->setPosition(CCPoint(static_cast<float>(slot * 180 + 50), 40));
    image->setScale(0.8f);
    image->setTag(kImageTag + slot);
    addChild(image);
  }
  if (label != nullptr) label->setString(countText);
}

void TradeSelectItem::onItemClick1(CCObject* sender, unsigned int event) { click(0, sender, event); }
void TradeSelectItem::onItemClick2(CCObject* sender, unsigned int event) { click(1, sender, event); }

void TradeSelectItem::click(int slot, CCObject* sender, unsigned int event) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  // The press is dropped when the button's dragFarY is set.
  if (button == nullptr || button->dragFarY) return;
  // A slot past the row's end is ignored, e.g. the second button of a one-entry row.
  if (m_row == nullptr || static_cast<int>(m_row->count()) <= slot) return;
  showItemTip(dynamic_cast<CCDictionary*>(m_row->objectAtIndex(static_cast<unsigned>(slot))),
              button, event);
}

void TradeSelectItem::showItemTip(CCDictionary* item, CCControlButton* button, unsigned int event) {
  if (!TradeSelectPopup::hasShared() || button == nullptr) return;
  TradeSelectPopup* dialog = TradeSelectPopup::shared();
  CCNode* root = dialog->getDisplyObject();
  switch (event) {
    case CCControlEventTouchDown:
    case CCControlEventTouchDragEnter: {
      const std::string id = itemIdOf(item);
      if (root == nullptr || id.empty()) return;
      const float s = root->getScale();
      CCNode* holder = button->getParent();
      CCPoint at = holder != nullptr ? holder->convertToWorldSpace(button->getPosition())
                                     : button->getPosition();
      // The offset follows the root's scale: at 0.5 the tip moves by (-5, 60) from the button.
      at = at + CCPoint(-10 * s, 120 * s);
      TKItemTipController::shared()->addItemTip(root, at, id, false);
      break;
    }
    case CCControlEventTouchDragExit:
    case CCControlEventTouchUpInside:
    case CCControlEventTouchUpOutside:
      // The right layer is updated only for a non-empty row and a dictionary entry, but the tip is
      // removed whenever the root exists.
      if (m_row != nullptr && m_row->count() > 0 && item != nullptr) {
        dialog->updateRightLayer(item);
      }
      if (root != nullptr) TKItemTipController::shared()->disableItemTip(root);
      break;
    default:
      break;
  }
}

}  // namespace TillKeep
