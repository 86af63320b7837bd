/*
 * Lets the player fill one album slot with a new head photo. Either button disables both buttons,
 * starts observing "MGetHeadImgUrl" and opens the device picker; without a file chooser, it shows
 * a path field whose return hands the typed path to TKPhotoPicker. The notification carries the
 * written file's path: onUserHeadNotified stops observing, checks the path against the slot's own
 * file and uploads it. The success callback then raises the slot's image version before the popup
 * closes. m_selectedIdx must hold the slot before a button is used, since a negative slot uploads
 * nothing.
 */
#include "View/Dlg/takePhoto/TKTakePhotoLayer.h"

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKPlayer.h"
#include "Support/TKPhotoPicker.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetController.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;
using engine2d::extension::TKDevice;

namespace TillKeep {

namespace {
TKTakePhotoLayer* s_dialog = nullptr;

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void fitText(CCLabelTTF* label, const char* key) {
  if (label != nullptr) UIUtil::fitlabelForHeight(label, text(key));
}

TKPlayer* ownPlayer() { return TKGameObjectManager::shared()->getActivePlayer(); }
}  // namespace

TKTakePhotoLayer* TKTakePhotoLayer::shared() {
  if (s_dialog == nullptr) s_dialog = new TKTakePhotoLayer();
  return s_dialog;
}

TKTakePhotoLayer::TKTakePhotoLayer() {
  setCCBFileName("takePhoto.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKTakePhotoLayer");
}

TKTakePhotoLayer::~TKTakePhotoLayer() {
  // Removes the observer in case the notification never arrived.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, "MGetHeadImgUrl");
  // The delegate is cleared before the release because the box may still sit in the scene under
  // its parent and would otherwise call back into the destroyed dialog.
  if (m_pathBox != nullptr) m_pathBox->setDelegate(nullptr);
  CC_SAFE_RELEASE(m_pathBox);
  if (s_dialog == this) s_dialog = nullptr;
}

// Only the current singleton drops its own reference, after which shared() builds a new dialog.
void TKTakePhotoLayer::purgePopup() {
  if (s_dialog != this) return;
  s_dialog = nullptr;
  release();
}

void TKTakePhotoLayer::initialize() {
  fitText(infoTF, "headImgSrc");
  fitText(m_takePhotoLb, "takePhotoTip");
  fitText(m_choosePhotoLb, "choosePhotoTip");
}

void TKTakePhotoLayer::onActive() {
  // Re-enabled each time the popup shows, undoing startPicker's disabling from an earlier attempt.
  if (m_takePhotoBtn != nullptr) m_takePhotoBtn->setEnabled(true);
  if (m_choosePhotoBtn != nullptr) m_choosePhotoBtn->setEnabled(true);
}

void TKTakePhotoLayer::onCloseClick(CCObject*, unsigned int) { close(); }

void TKTakePhotoLayer::onTakePhotoBtnClick(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level1", "Level1_11");
  // Source 0 is for taking a photo and 1 for choosing one; both go to the same picker call.
  startPicker(0);
}

void TKTakePhotoLayer::onChoosePhotoBtnClick(CCObject*, unsigned int) {
  TKDevice::onUMEvent("Level1", "Level1_12");
  startPicker(1);
}

void TKTakePhotoLayer::startPicker(int source) {
  if (m_takePhotoBtn != nullptr) m_takePhotoBtn->setEnabled(false);
  if (m_choosePhotoBtn != nullptr) m_choosePhotoBtn->setEnabled(false);
  // Each attempt adds the observer again, and onUserHeadNotified removes it on the first
  // notification.
  CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(TKTakePhotoLayer::onUserHeadNotified), "MGetHeadImgUrl", nullptr);
  // Without a file chooser, the path field takes the picker's place and no upload call happens
  // here; the observer added above keeps waiting.
  if (!TKPhotoPicker::hasFileChooser()) {
    showPathBox();
    return;
  }
  TKPlayer* player = ownPlayer();
  // Without a player, uid 0 is sent.
  TKDevice::onUploadPhoto(player != nullptr ? player->gameuid : 0, source, m_selectedIdx);
}

void TKTakePhotoLayer::showPathBox() {
  CCNode* root = getDisplyObject();
  if (root == nullptr) return;
  // Built once and retained by the dialog, so later calls only refresh the placeholder and show it
  // again.
  if (m_pathBox == nullptr) {
    CCScale9Sprite* bg = TKTextureController::shared()->createScale9Sprite("DlgEditBox.png");
    if (bg == nullptr) bg = CCScale9Sprite::create();
    m_pathBox = CCEditBox::create(CCSize(520, 56), bg);
    if (m_pathBox == nullptr) return;
    m_pathBox->retain();
    m_pathBox->setFontName("CCBackBeatRegular.ttf");
    m_pathBox->setFontSize(22);
    m_pathBox->setFontColor(ccc3(92, 64, 23));
    m_pathBox->setMaxLength(1024);
    m_pathBox->setReturnType(kKeyboardReturnTypeDone);
    m_pathBox->setDelegate(this);
    m_pathBox->setTag(kPathBoxTag);
  }
  m_pathBox->setPlaceHolder(text("photoPathTip"));
  // Added to the tree only once: 60 points below the info label in that label's parent, or at
  // (512, 300) in the root when there is no label.
  if (m_pathBox->getParent() == nullptr) {
    CCNode* anchor = infoTF != nullptr ? infoTF->getParent() : root;
    if (anchor == nullptr) anchor = root;
    m_pathBox->setPosition(infoTF != nullptr ? infoTF->getPosition() - CCPoint(0, 60)
                                             : CCPoint(512, 300));
    anchor->addChild(m_pathBox, 10);
  }
  m_pathBox->setVisible(true);
}

void TKTakePhotoLayer::editBoxReturn(CCEditBox* editBox) {
  if (editBox != m_pathBox || m_pathBox == nullptr) return;
  const char* typed = m_pathBox->getText();
  std::string path = typed != nullptr ? typed : "";
  while (!path.empty() && (path.back() == ' ' || path.back() == '\n')) path.pop_back();
  if (path.empty()) return;
  // A path the picker rejects shows a red message and leaves the field up for another try.
  if (!TKPhotoPicker::usePath(path, m_selectedIdx)) {
    TKShowScrollingText::create(text("photoNotPicture"), CCPointZero, 3.0f, ccc3(255, 0, 0), 32);
  }
}

void TKTakePhotoLayer::onUserHeadNotified(CCObject* object) {
  // Removed first, so one notification leads to at most one upload.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, "MGetHeadImgUrl");
  auto* path = dynamic_cast<CCString*>(object);
  if (path == nullptr || m_selectedIdx < 0) return;
  // Only the file the picker writes for this slot is uploaded: a stray post
  // cannot send another file of the machine.
  if (path->getCString() != TKPhotoPicker::headPhotoPath(m_selectedIdx)) {
    CCLog("head photo: not uploading %s", path->getCString());
    return;
  }
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand("user/UploadPhotoCN");
  command->add("photo_seq", m_selectedIdx);
  command->setCanResend(false);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKTakePhotoLayer::onLoadHeadImg), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(TKTakePhotoLayer::onLoadHeadImgFail), nullptr));
  TKNetController::shared()->upload(path->getCString(), command);
}

void TKTakePhotoLayer::onLoadHeadImg(CCObject* object) {
  TKPlayer* player = ownPlayer();
  if (player != nullptr) {
    const std::string key = std::to_string(m_selectedIdx);
    CCDictionary* images = player->getImageList();
    // Example: slot "2" at "3" becomes 4, a slot with no entry becomes 1, and a server answer with
    // version 7 sets it to 7.
    int version = images->objectForKey(key) != nullptr ? images->valueForKey(key)->intValue() + 1
                                                       : 1;
    // The server's version of the slot stands over the own count.
    auto* result = dynamic_cast<TKNetResult*>(object);
    CCDictionary* data = result != nullptr ? result->getResultData() : nullptr;
    if (data != nullptr && data->valueForKey("version")->intValue() > 0) {
      version = data->valueForKey("version")->intValue();
    }
    images->setObject(CCString::create(std::to_string(version)), key);
    // The slot leaves the delete list, since it holds an image again.
    player->getDeleteList()->removeObjectForKey(key);
  }
  // The path field is hidden on success and on failure alike, so a reopened popup starts without
  // it.
  if (m_pathBox != nullptr) m_pathBox->setVisible(false);
  close();
}

void TKTakePhotoLayer::onLoadHeadImgFail(CCObject*) {
  TKShowScrollingText::create(text("freegift_sendFailed"), CCPointZero, 3.0f, ccc3(0, 0, 0), 32);
  if (m_pathBox != nullptr) m_pathBox->setVisible(false);
  close();
}

}  // namespace TillKeep
