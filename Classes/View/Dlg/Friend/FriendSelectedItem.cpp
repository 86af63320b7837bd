/*
 * Draws one chosen entry of the shared picker per table row. drawCell calls update, which fetches
 * the entry at that row from FriendSelectUI, holds it, shows its name and turns on the life or
 * social mark. The delete button hands the remembered row back to the picker's deleteItemByIdx.
 */
#include "View/Dlg/Friend/FriendSelectedItem.h"

#include "Model/TKPlayer.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Friend/FriendSelectUI.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// A layer without a child of that tag is left unchanged.
void showMark(CCLayer* layer, int tag, bool visible) {
  if (CCNode* mark = layer != nullptr ? layer->getChildByTag(tag) : nullptr) {
    mark->setVisible(visible);
  }
}

}  // namespace

FriendSelectedItem* FriendSelectedItem::create() {
  auto* item = new FriendSelectedItem();
  // A failed init deletes the object outright, since it was never autoreleased.
  if (!item->init()) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

FriendSelectedItem::~FriendSelectedItem() {
  CC_SAFE_RELEASE(m_friendName);
  CC_SAFE_RELEASE(m_deleteBtn);
  CC_SAFE_RELEASE(m_spLayer);
  CC_SAFE_RELEASE(m_item);
}

bool FriendSelectedItem::init() {
  if (!TKCellBase::init()) return false;
  readCcbiFile("friendSelectedItem.ccbi");
  return true;
}

bool FriendSelectedItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                   CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_friendName")
    bindRetainedMember(m_friendName, node);
  else if (name == "m_deleteBtn")
    bindRetainedMember(m_deleteBtn, node);
  else if (name == "m_spLayer")
    bindRetainedMember(m_spLayer, node);
  else
    return false;
  return true;
}

SEL_CCControlHandler FriendSelectedItem::onResolveCCBCCControlSelector(CCObject* target,
                                                                       const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onDeleteBtn") {
    return cccontrol_selector(FriendSelectedItem::onDeleteBtn);
  }
  return nullptr;
}

SEL_MenuHandler FriendSelectedItem::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

void FriendSelectedItem::drawCell(int row) {
  TKCellBase::drawCell(row);
  update(row);
}

void FriendSelectedItem::onCellHighlight(int) {}

void FriendSelectedItem::update(int row) {
  // Cells are reused, so both marks are hidden before the current entry's mark is shown; a null
  // entry or one of neither type shows no mark.
  showMark(m_spLayer, 3, false);
  showMark(m_spLayer, 4, false);
  CCObject* item = FriendSelectUI::shared()->getCurSelectedItemByIdx(row);
  // Retaining the new entry before releasing the old one keeps it alive when the row still holds
  // the same object.
  CC_SAFE_RETAIN(item);
  CC_SAFE_RELEASE(m_item);
  m_item = item;
  m_idx = row;
  if (auto* player = dynamic_cast<TKPlayer*>(item)) {
    if (m_friendName != nullptr) {
      m_friendName->setString(FriendSelectUI::entryName(player).c_str());
    }
    showMark(m_spLayer, 3, true);
  } else if (dynamic_cast<CCDictionary*>(item) != nullptr) {
    if (m_friendName != nullptr) {
      // Social names are fitted to the label, while life-friend names are set as they are.
      UIUtil::fitLabelText(m_friendName, FriendSelectUI::entryName(item), true);
    }
    showMark(m_spLayer, 4, true);
  }
}

void FriendSelectedItem::onDeleteBtn(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (button != nullptr && button->dragFarY) return;  // a scroll of the list
  // Uses the row from the last update, so the index refers to the chosen list as last drawn.
  FriendSelectUI::shared()->deleteItemByIdx(m_idx);
}

}  // namespace TillKeep
