/*
 * Fills one row of the charm ranking table from the record at its index in TKCharmRankLayer's
 * current list. drawCell runs the base drawing and then mloadcell, which sets the labels and
 * builds the portrait through a head image node the cell owns. It also decides whether the row is
 * the active player's own, and picks the extra picture by the layer's current tab. The gameuid
 * read there is kept for the visit button, so onVisitFriend acts on the last record drawn into
 * this cell.
 */
#include "View/Dlg/CharmRank/TKCharmRankItem.h"

#include <cstdlib>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/UIUtil.h"
#include "View/Dlg/CharmRank/TKCharmRankLayer.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// A missing value shows as "" (a missing "gameuid" visits nobody).
std::string field(CCDictionary* record, const char* key) {
  auto* value = record != nullptr ? dynamic_cast<CCString*>(record->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

void fit(CCLabelTTF* label, const std::string& text) {
  if (label != nullptr) UIUtil::fitLabelText(label, text, false);
}

}  // namespace

// Creation takes two steps: a failed init deletes the item and gives null, otherwise the item is
// autoreleased, and anything that keeps it must retain it.
TKCharmRankItem* TKCharmRankItem::create() {
  auto* item = new TKCharmRankItem();
  if (!item->init()) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

TKCharmRankItem::TKCharmRankItem() {
  // The head image node is retained here and released in the destructor; mloadcell recreates it if
  // this creation failed.
  m_headImgNode = TKHeadImgNode::create();
  CC_SAFE_RETAIN(m_headImgNode);
}

TKCharmRankItem::~TKCharmRankItem() {
  CC_SAFE_RELEASE(m_rankTxt);
  CC_SAFE_RELEASE(m_nameTxt);
  CC_SAFE_RELEASE(m_levelTxt);
  CC_SAFE_RELEASE(m_charmTxt);
  CC_SAFE_RELEASE(m_pPortraitImage);
  CC_SAFE_RELEASE(lifeFriendbg);
  CC_SAFE_RELEASE(visitBtn);
  CC_SAFE_RELEASE(m_pngSprite);
  CC_SAFE_RELEASE(m_bgSprite);
  CC_SAFE_RELEASE(m_headImgNode);
}

bool TKCharmRankItem::init() {
  if (!TKCellBase::init()) return false;
  // Reading the layout calls onAssignCCBMemberVariable for each named node, which fills the
  // members.
  readCcbiFile("charmRankItem.ccbi");
  return true;
}

bool TKCharmRankItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_rankTxt")
    bindRetainedMember(m_rankTxt, node);
  else if (name == "m_nameTxt")
    bindRetainedMember(m_nameTxt, node);
  else if (name == "m_levelTxt")
    bindRetainedMember(m_levelTxt, node);
  else if (name == "m_charmTxt")
    bindRetainedMember(m_charmTxt, node);
  else if (name == "m_pPortraitImage")
    bindRetainedMember(m_pPortraitImage, node);
  else if (name == "lifeFriendbg")
    bindRetainedMember(lifeFriendbg, node);
  else if (name == "visitBtn")
    bindRetainedMember(visitBtn, node);
  else if (name == "m_pngSprite")
    bindRetainedMember(m_pngSprite, node);
  else if (name == "m_bgSprite")
    bindRetainedMember(m_bgSprite, node);
  else
    return false;
  return true;
}

SEL_CCControlHandler TKCharmRankItem::onResolveCCBCCControlSelector(CCObject* target,
                                                                    const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onVisitBtn") return cccontrol_selector(TKCharmRankItem::onVisitFriend);
  return nullptr;
}

SEL_MenuHandler TKCharmRankItem::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

void TKCharmRankItem::drawCell(int index) {
  TKCellBase::drawCell(index);
  mloadcell(index);
}

void TKCharmRankItem::mloadcell(int index) {
  // The highlight starts hidden on every drawing and is shown only for the own row, so a cell
  // drawn again for another index keeps none from its previous record.
  if (m_bgSprite != nullptr) m_bgSprite->setVisible(false);
  if (m_nameTxt != nullptr) m_nameTxt->setColor(ccc3(78, 35, 1));
  if (visitBtn != nullptr) {
    visitBtn->setTitleForState(
        CCString::create(
            TKLocalization::sharedLocalization()->getRawText("visitFriendButton")),
        CCControlStateNormal);
  }
  auto* record = dynamic_cast<CCDictionary*>(TKCharmRankLayer::shared()->getCurItemByIdx(index));
  // An index with no record leaves the labels and pictures from the previous drawing.
  if (record == nullptr) return;
  fit(m_charmTxt, field(record, "score"));
  const std::string nick = field(record, "nickName");
  // A player without a nickname shows the gameuid instead.
  fit(m_nameTxt, nick.empty() ? field(record, "gameuid") : nick);
  fit(m_rankTxt, field(record, "rank"));
  fit(m_levelTxt, field(record, "level"));
  // atoi gives 0 for a missing or non-numeric gameuid, which onVisitFriend refuses.
  m_gameuid = atoi(field(record, "gameuid").c_str());
  if (m_headImgNode == nullptr) {
    m_headImgNode = TKHeadImgNode::create();
    CC_SAFE_RETAIN(m_headImgNode);
  }
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  // Compares against the active player; with no active player, every row counts as another
  // player's.
  const bool own = me != nullptr && me->gameuid == m_gameuid;
  if (own) {
    if (m_pPortraitImage != nullptr) m_headImgNode->initHeadImg(m_pPortraitImage, 0.8f);
    if (lifeFriendbg != nullptr) m_headImgNode->initHeadImgBg(lifeFriendbg);
    if (m_bgSprite != nullptr) m_bgSprite->setVisible(true);
  } else {
    // A missing isvip reads as 0.
    const int vip = atoi(field(record, "isvip").c_str());
    if (m_pPortraitImage != nullptr) {
      m_headImgNode->initFriendCellHeadImg(m_pPortraitImage, m_gameuid, 0.8f);
    }
    if (lifeFriendbg != nullptr) m_headImgNode->initFriendCellHeadImgBg(lifeFriendbg, vip);
  }
  if (visitBtn != nullptr) {
    // The own row hides and disables the visit button; every other row shows and enables it.
    visitBtn->setEnabled(!own);
    visitBtn->setVisible(!own);
  }
  if (m_pngSprite == nullptr) return;
  const int tab = TKCharmRankLayer::shared()->getCurrentTabIndex();
  TKTextureController* textures = TKTextureController::shared();
  if (tab == TKCharmRankLayer::kNearbyTab) {
    TKGameSession* session = TKGameObjectManager::shared()->getSession();
    // The distance picture's name comes from the session, and with no session the name is empty.
    // When no frame is found, the sprite keeps its previous frame but is still shown.
    const std::string picture =
        session != nullptr ? session->onDistance(atoi(field(record, "distance").c_str())) : "";
    if (CCSpriteFrame* frame = textures->createSpriteFrameTryFromSheet(picture.c_str())) {
      m_pngSprite->setDisplayFrame(frame);
    }
    m_pngSprite->setScale(0.8f);
    m_pngSprite->setVisible(true);
  } else if (tab == TKCharmRankLayer::kFriendsTab) {
    if (CCSpriteFrame* frame = textures->createSpriteFrameTryFromSheet("friendRankBg.png")) {
      m_pngSprite->setDisplayFrame(frame);
    }
    m_pngSprite->setScale(0.5f);
    m_pngSprite->setVisible(true);
  } else {
    m_pngSprite->setVisible(false);
  }
}

void TKCharmRankItem::onVisitFriend(CCObject*, unsigned int) {
  // Ignores rows whose gameuid was missing, zero or negative.
  if (m_gameuid <= 0) return;
  TKGameController::shared()->visitNeighbor(m_gameuid, "", false);
}

}  // namespace TillKeep
