/*
 * Draws one row of the picker's chosen table. On each drawCell it fetches the player at that row
 * from the picker's chosen list, keeps it retained, sets the friend-kind mark and fits the name.
 * The row index is stored so the delete button can hand it to deleteItemByIdx, which moves that
 * friend back to the candidates and redraws both tables.
 */
#include "View/Dlg/Friend/TKAllFriendSelectedItem.h"

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Friend/TKAllFriendSelectLayer.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Sets a tagged child's visibility, ignoring a null layer or a missing child.
void showMark(CCLayer* layer, int tag, bool visible) {
  if (CCNode* mark = layer != nullptr ? layer->getChildByTag(tag) : nullptr) {
    mark->setVisible(visible);
  }
}

}  // namespace

// A failed init deletes the item and returns null; otherwise the item is autoreleased for the
// table to retain.
TKAllFriendSelectedItem* TKAllFriendSelectedItem::create() {
  auto* item = new TKAllFriendSelectedItem();
  if (!item->init()) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

// Unlike the candidate row, this row holds no portrait helper; only its layout members and its
// player are released.
TKAllFriendSelectedItem::~TKAllFriendSelectedItem() {
  CC_SAFE_RELEASE(m_bg);
  CC_SAFE_RELEASE(m_deleteBtn);
  CC_SAFE_RELEASE(m_friendName);
  CC_SAFE_RELEASE(m_spLayer);
  CC_SAFE_RELEASE(m_item);
}

bool TKAllFriendSelectedItem::init() {
  if (!TKCellBase::init()) return false;
  readCcbiFile("AllFriendSelectedItem.ccbi");
  return true;
}

bool TKAllFriendSelectedItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                        CCNode* node) {
  // Only the four names handled here bind; anything else returns false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_bg")
    bindRetainedMember(m_bg, node);
  else if (name == "m_deleteBtn")
    bindRetainedMember(m_deleteBtn, node);
  else if (name == "m_friendName")
    bindRetainedMember(m_friendName, node);
  else if (name == "m_spLayer")
    bindRetainedMember(m_spLayer, node);
  else
    return false;
  return true;
}

SEL_CCControlHandler TKAllFriendSelectedItem::onResolveCCBCCControlSelector(CCObject* target,
                                                                            const char* name) {
  if (target != this || name == nullptr) return nullptr;
  // Only "onDeleteBtn" resolves, to onDeleteBtnClick.
  if (std::string(name) == "onDeleteBtn") {
    return cccontrol_selector(TKAllFriendSelectedItem::onDeleteBtnClick);
  }
  return nullptr;
}

SEL_MenuHandler TKAllFriendSelectedItem::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

void TKAllFriendSelectedItem::drawCell(int row) {
  TKCellBase::drawCell(row);
  update(row);
}

void TKAllFriendSelectedItem::update(int row) {
  // The new player is retained before the old one is released, so redrawing the same player is
  // harmless.
  TKPlayer* item = TKAllFriendSelectLayer::shared()->getCurSelectedItemByIdx(row);
  CC_SAFE_RETAIN(item);
  CC_SAFE_RELEASE(m_item);
  m_item = item;
  // Both marks are hidden before the type check, so a reused row never keeps an earlier mark.
  showMark(m_spLayer, 3, false);
  showMark(m_spLayer, 4, false);
  m_idx = row;
  // An out-of-range row leaves the name from its previous drawing.
  if (item == nullptr) return;
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  const int type = session != nullptr ? session->getFriendType(item->gameuid) : 0;
  // A type of 3 or more shows the child tagged with that type, if the layer has one.
  if (type >= 3) showMark(m_spLayer, type, true);
  if (m_friendName != nullptr) {
    UIUtil::fitLabelText(m_friendName, TKAllFriendSelectLayer::rowName(item), true);
  }
}

void TKAllFriendSelectedItem::onDeleteBtnClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (button != nullptr && button->dragFarY) return;  // a scroll of the list
  // m_idx is the row set by the last update.
  TKAllFriendSelectLayer::shared()->deleteItemByIdx(m_idx);
}

}  // namespace TillKeep
