/*
 * Draws one reusable message-board cell. On each draw, update reads the record at the cell's index
 * from TKSettingLayer and copies its fields into members. It then fixes up the author's name and
 * uid and picks one of three look layers: the reply look when the author is the farm owner, the
 * normal look for a public message, and the private look otherwise. Each look hides the other two
 * and fills its children by tag. The handlers use the cached uid and id: delete goes straight
 * through TKMsgManager or through the confirm dialog, the visit button goes to the author's farm,
 * and the reply button opens the send dialog.
 */
#include "View/Dlg/LeaveMsg/TKMsgCell.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/UIUtil.h"
#include "View/Dlg/LeaveMsg/TKDelMsgConfirmDlg.h"
#include "View/Dlg/LeaveMsg/TKMsgManager.h"
#include "View/Dlg/LeaveMsg/TKSendMsgDlg.h"
#include "View/Dlg/Setting/TKSettingLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// A record with this uid is shown under the fixed name "BUSH".
constexpr int kNpcGameUid = 3006;
constexpr int kReplyButtonTag = 7;  // in each of the three looks
const char kGiftMarker[] = "Present:";

// May return null; every caller checks.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

int ownGameUid() {
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  // Returns 0 when there is no active player.
  return player != nullptr ? player->gameuid : 0;
}

bool onFriendFarm() {
  TKGameController* controller = TKGameController::shared();
  return controller != nullptr && controller->isVisitFriendHome();
}

int farmOwnerGameUid() {
  TKGameSession* game = session();
  // Returns 0 when there is no session.
  return game != nullptr ? game->getUserGameUid() : 0;
}

}  // namespace

TKMsgCell* TKMsgCell::create() {
  TKMsgCell* cell = new TKMsgCell();
  // When init fails, the cell is deleted and null is returned; otherwise it is autoreleased and
  // the table must retain it.
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

TKMsgCell::TKMsgCell() {
  // The head image helper lives as long as the cell; the destructor releases it.
  m_headImgNode = TKHeadImgNode::create();
  CC_SAFE_RETAIN(m_headImgNode);
}

TKMsgCell::~TKMsgCell() { CC_SAFE_RELEASE(m_headImgNode); }

bool TKMsgCell::init() {
  if (!TKCellBase::init()) return false;
  readCcbiFile("msgCell.ccbi");
  return true;
}

void TKMsgCell::drawCell(int index) {
  // The base draws first, then the record's content is filled in.
  TKCellBase::drawCell(index);
  update(index);
}

void TKMsgCell::update(int index) {
  TKSettingLayer* board = TKSettingLayer::shared();
  auto* record = dynamic_cast<CCDictionary*>(board != nullptr ? board->getCurrentMsg(index)
                                                              : nullptr);
  // When there is no record, the cell keeps whatever it showed last.
  if (record == nullptr) return;
  m_msg = record->valueForKey("m")->getCString();
  m_userName = record->valueForKey("u")->getCString();
  m_private = record->valueForKey("p")->getCString();
  m_time = record->valueForKey("t")->intValue();
  m_gameUid = record->valueForKey("g")->intValue();
  m_msgId = record->valueForKey("id")->intValue();
  m_vip = record->valueForKey("isvip")->intValue();
  // A private message that arrives with empty text while visiting a friend's farm is treated as
  // withheld. Its name, picture and text are not shown.
  m_hidden = onFriendFarm() && m_msg.empty() && m_private == "1";

  // A missing name falls back to the uid as text, or to the session user's name when the uid is 0.
  // For example, u "null" with g 123 gives the name "123".
  if ((m_userName.empty() || m_userName == "null") && !m_hidden) {
    if (m_gameUid != 0) {
      m_userName = std::to_string(m_gameUid);
    } else {
      TKGameSession* game = session();
      m_userName = game != nullptr ? game->getUserName() : "";
    }
  }
  if (m_gameUid == kNpcGameUid) m_userName = "BUSH";
  // A record with no author uid is counted as the farm owner's, so it goes to the reply look
  // below. A withheld one keeps 0 and goes to the private look.
  if (m_gameUid == 0 && !m_hidden) m_gameUid = farmOwnerGameUid();

  // The head helper is rebuilt if it was never created.
  if (m_headImgNode == nullptr) {
    m_headImgNode = TKHeadImgNode::create();
    CC_SAFE_RETAIN(m_headImgNode);
  }
  // The owner's messages take the reply look whatever their private flag, and the "1" flag chooses
  // between the other two.
  if (m_gameUid == farmOwnerGameUid()) {
    showReplyInfo();
  } else if (m_private != "1") {
    showNormalInfo();
  } else {
    showPrivateInfo();
  }
}

void TKMsgCell::showHead(CCNode* look) {
  // A picture is shown only for a positive uid; in each look, tag 2 holds the photo and tag 1 the
  // frame.
  if (look == nullptr || m_gameUid <= 0 || m_headImgNode == nullptr) return;
  auto* photo = dynamic_cast<CCSprite*>(look->getChildByTag(2));
  auto* frame = dynamic_cast<CCSprite*>(look->getChildByTag(1));
  if (photo != nullptr) m_headImgNode->initFriendCellHeadImg(photo, m_gameUid, 0.9f);
  if (frame != nullptr) m_headImgNode->initFriendCellHeadImgBg(frame, m_vip);
}

void TKMsgCell::showReplyButton(CCNode* look) {
  // Nobody replies to their own message.
  if (CCNode* reply = look != nullptr ? look->getChildByTag(kReplyButtonTag) : nullptr) {
    // Hidden when the author is the local player.
    reply->setVisible(m_gameUid != ownGameUid());
  }
}

void TKMsgCell::putLabel(CCNode* parent, int tag, const std::string& text) {
  auto* label = dynamic_cast<CCLabelTTF*>(parent != nullptr ? parent->getChildByTag(tag) : nullptr);
  // A missing or non-label child is skipped.
  if (label != nullptr) UIUtil::fitlabelForHeight(label, text);
}

void TKMsgCell::showReplyInfo() {
  if (m_normalMsgLayer) m_normalMsgLayer->setVisible(false);
  if (m_privateMsgLayer) m_privateMsgLayer->setVisible(false);
  if (m_replyMsgLayer == nullptr) return;
  m_replyMsgLayer->setVisible(true);
  showHead(m_replyMsgLayer);
  showReplyButton(m_replyMsgLayer);
  putLabel(m_replyMsgLayer, 3, m_userName);
  putLabel(m_replyMsgLayer, 4, CommUtil::getTime(m_time));
  // Tag 5 is shown only on one's own farm, as in the normal look.
  if (CCNode* mark = m_replyMsgLayer->getChildByTag(5)) mark->setVisible(!onFriendFarm());
  dealwithSendGiftMsg(dynamic_cast<CCLabelTTF*>(m_replyMsgLayer->getChildByTag(6)), m_msg);
}

void TKMsgCell::showNormalInfo() {
  if (m_replyMsgLayer) m_replyMsgLayer->setVisible(false);
  if (m_privateMsgLayer) m_privateMsgLayer->setVisible(false);
  if (m_normalMsgLayer == nullptr) return;
  m_normalMsgLayer->setVisible(true);
  showHead(m_normalMsgLayer);
  showReplyButton(m_normalMsgLayer);
  putLabel(m_normalMsgLayer, 3, m_userName);
  putLabel(m_normalMsgLayer, 4, CommUtil::getTime(m_time));
  // Only a board's owner deletes from it (the server refuses anyone else,
  // the author of a message on a friend's board included).
  if (CCNode* mark = m_normalMsgLayer->getChildByTag(5)) mark->setVisible(!onFriendFarm());
  dealwithSendGiftMsg(dynamic_cast<CCLabelTTF*>(m_normalMsgLayer->getChildByTag(6)), m_msg);
}

void TKMsgCell::showPrivateInfo() {
  if (m_normalMsgLayer) m_normalMsgLayer->setVisible(false);
  if (m_replyMsgLayer) m_replyMsgLayer->setVisible(false);
  if (m_privateMsgLayer == nullptr) return;
  m_privateMsgLayer->setVisible(true);
  showReplyButton(m_privateMsgLayer);
  auto* time = dynamic_cast<CCLabelTTF*>(m_privateMsgLayer->getChildByTag(3));
  // The withheld case shows the default picture and the "whisper" text, keeps the VIP frame, hides
  // the time and gives no name.
  if (m_hidden) {
    if (m_canSeeLayer) m_canSeeLayer->setVisible(false);
    if (m_cannotSeeLayer) m_cannotSeeLayer->setVisible(true);
    auto* photo = dynamic_cast<CCSprite*>(m_privateMsgLayer->getChildByTag(2));
    if (photo != nullptr) {
      if (CCSpriteFrame* frame =
              TKTextureController::shared()->createSpriteFrameTryFromSheet("defaultUserImg.png")) {
        photo->setDisplayFrame(frame);
      }
    }
    auto* frame = dynamic_cast<CCSprite*>(m_privateMsgLayer->getChildByTag(1));
    if (frame != nullptr && m_headImgNode != nullptr) {
      m_headImgNode->initFriendCellHeadImgBg(frame, m_vip);
    }
    putLabel(m_cannotSeeLayer, 1, TKLocalization::sharedLocalization()->getRawText("whisper"));
    if (time != nullptr) time->setVisible(false);
    return;
  }
  // Shown when the private text is visible: the picture, time, name and text all appear.
  showHead(m_privateMsgLayer);
  if (time != nullptr) {
    time->setVisible(true);
    UIUtil::fitlabelForHeight(time, CommUtil::getTime(m_time));
  }
  if (m_canSeeLayer) m_canSeeLayer->setVisible(true);
  if (m_cannotSeeLayer) m_cannotSeeLayer->setVisible(false);
  putLabel(m_canSeeLayer, 1, m_userName);
  dealwithSendGiftMsg(
      dynamic_cast<CCLabelTTF*>(m_canSeeLayer != nullptr ? m_canSeeLayer->getChildByTag(3)
                                                         : nullptr),
      m_msg);
}

void TKMsgCell::dealwithSendGiftMsg(CCLabelTTF* label, std::string text) {
  if (label == nullptr) return;
  // Cells are reused, so a gift icon from an earlier record is removed first.
  label->removeAllChildren();
  // The marker is looked for anywhere in the text.
  if (text.find(kGiftMarker) != std::string::npos) {
    text = text.size() > 7 ? text.substr(7) : std::string();
    if (CCSprite* icon = TKTextureController::shared()->createSpriteTryFromSheet("cdKeyIcon.png")) {
      icon->setScale(0.3f);
      icon->setPosition(CCPoint(-10, 30));
      label->addChild(icon);
    }
  }
  UIUtil::fitlabelForHeight(label, text);
}

bool TKMsgCell::wasDragged(CCObject* sender) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  // A press that ends a drag is not taken as a tap.
  return button != nullptr && button->dragFarY;
}

void TKMsgCell::onDelBtnClick(CCObject*, unsigned int) {
  // The event is logged even when no id is set.
  TKDevice::onUMEvent("Level1", "Level1_10");
  if (m_msgId == -1) return;
  // With do-not-ask stored, the message is deleted at once and the board refreshed; otherwise the
  // confirm dialog gets the id and is shown.
  if (TKStaticData::shared()->getDelMsgNotShow()) {
    TKMsgManager::shared()->delMsg(m_msgId);
    if (TKSettingLayer* board = TKSettingLayer::shared()) board->refreshMsg();
    return;
  }
  TKDelMsgConfirmDlg* dialog = TKDelMsgConfirmDlg::shared();
  dialog->setMsgId(m_msgId);
  TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
}

void TKMsgCell::ongofriendClick(CCObject* sender, unsigned int) {
  if (wasDragged(sender)) return;
  // There is no visit for a missing author, for the player's own message, or for the owner of the
  // farm being visited.
  if (m_gameUid == 0 || m_gameUid == ownGameUid()) return;
  if (onFriendFarm() && m_gameUid == farmOwnerGameUid()) return;
  // A withheld message names no author.
  if (m_gameUid <= 0) return;
  // Logged only once the visit is going ahead.
  TKDevice::onUMEvent("Level12", "Level12_8");
  if (TKGameController* controller = TKGameController::shared()) {
    controller->visitNeighbor(m_gameUid, "", false);
  }
}

void TKMsgCell::onToReplyClick(CCObject* sender, unsigned int) {
  if (wasDragged(sender)) return;
  // The player cannot reply to their own message.
  if (m_gameUid == ownGameUid()) return;
  if (onFriendFarm()) {
    TKGameSession* game = session();
    const int type = game != nullptr ? game->getFriendType(m_gameUid) : 0;
    // On a friend's farm, only friend types 1 through 4 can be replied to. A missing session gives
    // 0 and shows the tip instead.
    if (type < 1 || type > 4) {
      TKShowScrollingText::create(TKLocalization::sharedLocalization()->getRawText("unlikeTip"),
                                  CCPoint(0, 0), 3, ccc3(0, 0, 0), 32);
      return;
    }
  }
  TKSendMsgDlg* dialog = TKSendMsgDlg::shared();
  // The reply dialog is aimed at the author's uid.
  dialog->setGameUid(m_gameUid);
  TKPopupManager::shared()->showPopup(dialog, false, nullptr, nullptr, true);
}

}  // namespace TillKeep
