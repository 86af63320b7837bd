/*
 * Draws one row of the picker's candidate table and passes its button on to the shared picker. The
 * table calls drawCell with a row index. update looks up the player at that index in the picker's
 * current candidate list, keeps a retained reference to it, and fills in the marks, portrait,
 * frame and name. The row index is stored so that a later tap can hand it to pickCandidate, which
 * must therefore see the same candidate list the row was drawn from.
 */
#include "View/Dlg/Friend/TKAllFriendSelectItem.h"

#include "Controller/TKGameObjectManager.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "View/Dlg/Friend/TKAllFriendSelectLayer.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Sets the visibility of the layer's child with the given tag. A null layer or a missing child is
// ignored, so a layout without that mark does no harm.
void showMark(CCLayer* layer, int tag, bool visible) {
  if (CCNode* mark = layer != nullptr ? layer->getChildByTag(tag) : nullptr) {
    mark->setVisible(visible);
  }
}

}  // namespace

// Two-phase creation. A failed init deletes the item and returns null. On success the item is
// autoreleased, so the table that receives it must retain it.
TKAllFriendSelectItem* TKAllFriendSelectItem::create() {
  auto* item = new TKAllFriendSelectItem();
  if (!item->init()) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

// The portrait helper is made and retained here because update uses it on every redraw. The
// destructor releases it.
TKAllFriendSelectItem::TKAllFriendSelectItem() {
  m_headImgNode = TKHeadImgNode::create();
  CC_SAFE_RETAIN(m_headImgNode);
}

// The layout members, the current player and the portrait helper are released once each.
// CC_SAFE_RELEASE skips any that are still null.
TKAllFriendSelectItem::~TKAllFriendSelectItem() {
  CC_SAFE_RELEASE(m_bg);
  CC_SAFE_RELEASE(m_facebookFd);
  CC_SAFE_RELEASE(m_friendbg);
  CC_SAFE_RELEASE(m_selectBtn);
  CC_SAFE_RELEASE(m_friendName);
  CC_SAFE_RELEASE(m_spLayer);
  CC_SAFE_RELEASE(m_item);
  CC_SAFE_RELEASE(m_headImgNode);
}

// Reading the layout binds the members through onAssignCCBMemberVariable and the button through
// onResolveCCBCCControlSelector. The result of readCcbiFile is not checked, so init still succeeds
// if members stay null.
bool TKAllFriendSelectItem::init() {
  if (!TKCellBase::init()) return false;
  readCcbiFile("AllFriendSelectItem.ccbi");
  return true;
}

// Only the six names handled here return true. A foreign target, a null name or an unknown name
// returns false.
bool TKAllFriendSelectItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                      CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_bg")
    bindRetainedMember(m_bg, node);
  else if (name == "m_facebookFd")
    bindRetainedMember(m_facebookFd, node);
  else if (name == "m_friendbg")
    bindRetainedMember(m_friendbg, node);
  else if (name == "m_selectBtn")
    bindRetainedMember(m_selectBtn, node);
  else if (name == "m_friendName")
    bindRetainedMember(m_friendName, node);
  else if (name == "m_spLayer")
    bindRetainedMember(m_spLayer, node);
  else
    return false;
  return true;
}

SEL_CCControlHandler TKAllFriendSelectItem::onResolveCCBCCControlSelector(CCObject* target,
                                                                          const char* name) {
  // Only "onSelectBtn" on this item resolves, to onSelectBtnClick. Every other name yields null.
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onSelectBtn") {
    return cccontrol_selector(TKAllFriendSelectItem::onSelectBtnClick);
  }
  return nullptr;
}

SEL_MenuHandler TKAllFriendSelectItem::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

void TKAllFriendSelectItem::drawCell(int row) {
  TKCellBase::drawCell(row);
  update(row);
}

void TKAllFriendSelectItem::update(int row) {
  // Both marks are hidden first, so a reused row never shows the mark of the player it drew
  // before.
  showMark(m_spLayer, 3, false);
  showMark(m_spLayer, 4, false);
  TKPlayer* item = TKAllFriendSelectLayer::shared()->getCurSelectItemByIdx(row);
  // The new player is retained before the old one is released, which keeps it alive when the same
  // player is drawn again in this row.
  CC_SAFE_RETAIN(item);
  CC_SAFE_RELEASE(m_item);
  m_item = item;
  m_idx = row;
  if (m_headImgNode == nullptr) {
    m_headImgNode = TKHeadImgNode::create();
    CC_SAFE_RETAIN(m_headImgNode);
  }
  // A row past the end of the candidate list keeps its marks hidden but leaves the portrait and
  // name from its previous drawing.
  if (item == nullptr) return;
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  const int type = session != nullptr ? session->getFriendType(item->gameuid) : 0;
  // Only a type of 3 or more shows a mark: the child whose tag equals the type, for example tag 4
  // for type 4. Lower types show none.
  if (type >= 3) showMark(m_spLayer, type, true);
  if (m_friendbg != nullptr) m_headImgNode->initFriendCellHeadImg(m_friendbg, item->gameuid, 0.8f);
  if (m_facebookFd != nullptr) m_headImgNode->initFriendCellHeadImgBg(m_facebookFd, item->isVip);
  if (m_friendName != nullptr) {
    m_friendName->setString(TKAllFriendSelectLayer::rowName(item).c_str());
  }
}

void TKAllFriendSelectItem::onSelectBtnClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (button != nullptr && button->dragFarY) return;  // a scroll of the list
  // The picker checks the daily limit before moving the candidate at m_idx into the chosen list.
  TKAllFriendSelectLayer::shared()->pickCandidate(m_idx);
}

}  // namespace TillKeep
