/*
 * Draws one friend cell from the shared dialog's list and handles its button. drawCell first
 * undoes whatever the reused cell still holds from its last use: the mark, a pending picture load
 * and the retained record. It then takes the new record, sets the mark for the dialog's mode and
 * the name, and starts the picture load. onUserImageLoaded applies the picture only while that
 * load is still current. A file-level pointer tracks the single cell marked in ask mode, so a new
 * choice can hide the old mark.
 */
#include "View/Dlg/Winnower/TKWFriendSelectItem.h"

#include <string>

#include "Controller/TKWinnowerController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKUrlImageCache.h"
#include "Model/TKWinnowerPlayer.h"
#include "Support/TKSocialClient.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Winnower/TKWFriendSelectUI.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Invitations stop at this many; the limit only blocks marking, never unmarking.
constexpr unsigned kInviteLimit = 50;
// The cell showing the selection mark in ask mode; cleared when it goes.
TKWFriendSelectItem* s_marked = nullptr;

// 0 is ask mode, 1 is invite mode, and -1 means no dialog exists yet.
int mode() { return TKWFriendSelectUI::hasShared() ? TKWFriendSelectUI::shared()->getType() : -1; }
}  // namespace

TKWFriendSelectItem* TKWFriendSelectItem::create() {
  auto* cell = new TKWFriendSelectItem();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

TKWFriendSelectItem* TKWFriendSelectItem::markedCell() { return s_marked; }

// Clears the marked-cell pointer and cancels the pending picture load, so neither still names this
// cell once it is freed.
TKWFriendSelectItem::~TKWFriendSelectItem() {
  if (s_marked == this) s_marked = nullptr;
  if (!m_pictureUrl.empty()) TKUrlImageCache::shared()->cancelImageLoad(m_pictureUrl, this);
  CC_SAFE_RELEASE(m_record);
}

bool TKWFriendSelectItem::init() {
  if (!TKCellBase::init()) return false;
  readCcbiFile("winnowerFriendSelectItem.ccbi");
  return true;
}

void TKWFriendSelectItem::drawCell(int index) {
  if (m_okImg != nullptr) m_okImg->setVisible(false);
  // A reused cell may hold the mark for another entry. The mark is set again below only if this
  // entry is the chosen friend.
  if (s_marked == this) s_marked = nullptr;
  m_loading = false;
  if (!m_pictureUrl.empty()) {
    TKUrlImageCache::shared()->cancelImageLoad(m_pictureUrl, this);
    m_pictureUrl.clear();
  }
  CCArray* list = TKWFriendSelectUI::hasShared() ? TKWFriendSelectUI::shared()->getTableViewData()
                                                 : nullptr;
  TKWinnowerPlayer* record =
      list != nullptr && index >= 0 && index < static_cast<int>(list->count())
          ? dynamic_cast<TKWinnowerPlayer*>(list->objectAtIndex(index))
          : nullptr;
  // The new record is retained before the old one is released, so passing the same record twice
  // never frees it in between.
  CC_SAFE_RETAIN(record);
  CC_SAFE_RELEASE(m_record);
  m_record = record;
  if (record == nullptr) return;
  // Ask mode marks only the friend whose gameuid the controller holds as chosen. Invite mode shows
  // each record's own winnowerFlag.
  if (mode() == 0) {
    if (record->gameuid == TKWinnowerController::shared()->getSelectGameUid()) {
      s_marked = this;
      if (m_okImg != nullptr) m_okImg->setVisible(true);
    }
  } else if (mode() == 1 && m_okImg != nullptr) {
    m_okImg->setVisible(record->winnowerFlag);
  }
  if (m_name != nullptr) {
    m_name->setFontSize(20);
    // The display name wins; the network name is used when it is empty.
    UIUtil::fitlabelForHeight(m_name, !record->displayName.empty() ? record->displayName
                                                                   : record->snsName);
  }
  if (!record->facebookId.empty()) {
    m_pictureUrl = TKSocialClient::pictureUrl(record->facebookId);
    if (m_pictureUrl.empty()) return;
    m_loading = true;
    TKUrlImageCache::shared()->loadImageAsync(
        m_pictureUrl,
        CCCallFuncO::create(this, callfuncO_selector(TKWFriendSelectItem::onUserImageLoaded),
                            nullptr));
  }
}

void TKWFriendSelectItem::onUserImageLoaded(CCObject* object) {
  // drawCell clears m_loading on every redraw, so a late reply meant for an earlier entry is
  // ignored.
  if (!m_loading) return;
  m_loading = false;
  m_pictureUrl.clear();
  auto* path = dynamic_cast<CCString*>(object);
  if (path == nullptr || m_img == nullptr) return;
  if (CCSpriteFrame* frame =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(path->getCString())) {
    m_img->setDisplayFrame(frame);
    m_img->setScale(1.4f);
  }
}

void TKWFriendSelectItem::onSendBtnClick(CCObject*, unsigned int) {
  if (m_record == nullptr || m_okImg == nullptr) return;
  TKWinnowerController* wind = TKWinnowerController::shared();
  if (mode() == 0) {
    // Only one friend can be chosen, so the previous mark is hidden before this cell takes it.
    if (s_marked != nullptr && s_marked->m_okImg != nullptr) s_marked->m_okImg->setVisible(false);
    s_marked = this;
    m_okImg->setVisible(true);
    wind->setSelectGameUid(m_record->gameuid);
  } else if (mode() == 1) {
    CCArray* invited = wind->getInviteIdArr();
    // Once 50 are invited, marking another friend is refused with the PushNote text. An already
    // marked friend can still be unmarked.
    if (invited != nullptr && invited->count() >= kInviteLimit && !m_okImg->isVisible()) {
      TKShowScrollingText::create(TKLocalization::sharedLocalization()->getRawText("PushNote"),
                                  CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32);
      return;
    }
    m_okImg->setVisible(!m_okImg->isVisible());
    // The record's flag follows the mark, so a later redraw of the row shows the same state.
    m_record->winnowerFlag = m_okImg->isVisible();
    if (m_record->winnowerFlag) {
      wind->addToInviteData(m_record->facebookId);
    } else {
      wind->removeFormInviteData(m_record->facebookId);
    }
  } else {
    return;
  }
  // The confirm button depends on the choice or on the invitation count, so it is recomputed after
  // every change.
  TKWFriendSelectUI::shared()->refreshTableView();
}

}  // namespace TillKeep
