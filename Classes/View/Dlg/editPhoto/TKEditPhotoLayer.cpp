/*
 * Runs the album photo dialog as one lazily made instance for one slot index, which is set through
 * setSelectedIdx before the dialog shows. onActive starts the photo's asynchronous load, whose
 * callback swaps the portrait frame, and decides which buttons show and which work. Either action
 * button sends one UserAlbumCmd with the slot and disables all buttons while it is out. Its
 * success callback updates the session (the icon index or the delete list) and closes the dialog.
 */
#include "View/Dlg/editPhoto/TKEditPhotoLayer.h"

#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKUrlImageCache.h"
#include "Model/TKGameSession.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "View/Dlg/Hud/Gui.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
TKEditPhotoLayer* s_dialog = nullptr;

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void enable(CCControlButton* button, bool on) {
  if (button != nullptr) button->setEnabled(on);
}
}  // namespace

TKEditPhotoLayer* TKEditPhotoLayer::shared() {
  if (s_dialog == nullptr) s_dialog = new TKEditPhotoLayer();
  return s_dialog;
}

TKEditPhotoLayer::TKEditPhotoLayer() {
  setCCBFileName("editPhoto.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKEditPhotoLayer");
}

TKEditPhotoLayer::~TKEditPhotoLayer() {
  if (s_dialog == this) s_dialog = nullptr;
}

void TKEditPhotoLayer::purgePopup() {
  if (s_dialog != this) return;
  s_dialog = nullptr;
  release();
}

void TKEditPhotoLayer::initialize() {
  if (m_chosenBtn != nullptr) {
    m_chosenBtn->setTitleForState(CCString::create(text("setAsHeadImg")), CCControlStateNormal);
  }
  if (m_deleteImgBtn != nullptr) {
    m_deleteImgBtn->setTitleForState(CCString::create(text("delete")), CCControlStateNormal);
  }
  if (m_portraitSp != nullptr) {
    // The default user image shows until the slot's photo loads.
    if (CCSpriteFrame* frame =
            TKTextureController::shared()->createSpriteFrameTryFromSheet("defaultUserImg.png")) {
      m_portraitSp->setDisplayFrame(frame);
    }
  }
}

void TKEditPhotoLayer::onActive() {
  // onMyHeadImgLoaded receives the result as a CCString that names the loaded file.
  TKUrlImageCache::shared()->loadImageAsync(
      session()->getHeadImgUrl(m_selectedIdx),
      CCCallFuncO::create(this, callfuncO_selector(TKEditPhotoLayer::onMyHeadImgLoaded), nullptr));
  enable(closeBtn, true);
  // On a friend's farm both action buttons are hidden, leaving only viewing and closing.
  const bool own = !TKGameController::shared()->isVisitFriendHome();
  if (m_deleteImgBtn != nullptr) m_deleteImgBtn->setVisible(own);
  if (m_chosenBtn != nullptr) m_chosenBtn->setVisible(own);
  // The current head image can be neither deleted nor set again. For example, icon index 2 with
  // slot 2 disables both buttons.
  const bool isIcon = session()->getIconIndex() == m_selectedIdx;
  enable(m_deleteImgBtn, !isIcon);
  enable(m_chosenBtn, !isIcon);
}

void TKEditPhotoLayer::onMyHeadImgLoaded(CCObject* object) {
  auto* file = dynamic_cast<CCString*>(object);
  if (file == nullptr || m_portraitSp == nullptr) return;
  if (CCSpriteFrame* frame =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(file->getCString())) {
    m_portraitSp->setDisplayFrame(frame);
  }
}

void TKEditPhotoLayer::onCloseClick(CCObject*, unsigned int) { close(); }

void TKEditPhotoLayer::sendAlbum(const char* action, SEL_CallFuncO success) {
  // All three buttons are disabled so that no second command or close happens while this one is
  // out. The success callback closes the dialog.
  enable(m_deleteImgBtn, false);
  enable(m_chosenBtn, false);
  enable(closeBtn, false);
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand("UserAlbumCmd");
  command->add("action", action);
  // The slot goes as photo_seq, the same index the session uses for the icon and the delete list.
  command->add("photo_seq", m_selectedIdx);
  command->setSuccessCallback(CCCallFuncO::create(this, success, nullptr));
  command->doSend();
}

void TKEditPhotoLayer::onChosenBtnClick(CCObject*, unsigned int) {
  sendAlbum("setIcon", callfuncO_selector(TKEditPhotoLayer::onChangeHeadImg));
}

void TKEditPhotoLayer::onChangeHeadImg(CCObject*) {
  // The session and the shown head image change only after the server reports success.
  session()->setIconIndex(m_selectedIdx);
  Gui::shared()->showHeadImg();
  close();
}

void TKEditPhotoLayer::onDelImgBtnClick(CCObject*, unsigned int) {
  sendAlbum("delete", callfuncO_selector(TKEditPhotoLayer::onDeleteHeadImg));
}

void TKEditPhotoLayer::onDeleteHeadImg(CCObject*) {
  if (CCDictionary* deleted = session()->getDeleteList()) {
    // The key is the slot as text: slot 3 is stored as "3" mapped to "deleted".
    deleted->setObject(CCString::create("deleted"), std::to_string(m_selectedIdx));
  }
  close();
}

bool TKEditPhotoLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
  // With no visible close button, the touch is left unclaimed for others.
  if (closeBtn == nullptr || !closeBtn->isVisible()) return false;
  CCNode* root = getDisplyObject();
  // A touch outside the dialog's displayed tree closes it. Either way the touch is claimed, so
  // nothing below receives it.
  if (root != nullptr && !CommUtil::isTouchInsideRecursive(root, touch)) close();
  return true;
}

}  // namespace TillKeep
