/*
 * A table row that shows one friend record from the give dialog's list. drawCell cancels any
 * picture load still pending for the row's previous content, then calls update. update takes the
 * record at the row's index from the open dialog, retains it, and calls initData, which puts the
 * row in one of three states: collect, send or countdown. The portrait starts as a default frame
 * and is replaced when the asynchronous URL load calls onUserImageLoaded. The dialog's tick drives
 * onGameTick, which runs the countdown. The two buttons change the controller's send-all and
 * receive data and then ask the dialog to refresh its own controls.
 */
#include "View/Dlg/Winnower/TKWinnowerGiveItem.h"

#include <climits>

#include "Controller/TKWinnowerController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKUrlImageCache.h"
#include "Model/TKWinnowerPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Friend/FriendSelectItem.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/Winnower/TKWinnowerGivePopup.h"
#include "View/Dlg/Winnower/TKWinnowerLevelUpPopup.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// When the daily collect limit is reached, levels below this open the level-up dialog; at this
// level or above, only a message is shown.
constexpr int kTopLevel = 5;

// until - now, held at the int range (the times come from the server).
int secondsLeft(int until, int now) {
  // The subtraction is done in 64 bits so it cannot overflow. For example, until = 2000000000 and
  // now = -1000000000 gives 3000000000, which is clamped to INT_MAX.
  const long long left = static_cast<long long>(until) - now;
  return left > INT_MAX ? INT_MAX : left < INT_MIN ? INT_MIN : static_cast<int>(left);
}

TKLocalization* loc() { return TKLocalization::sharedLocalization(); }
TKWinnowerController* wind() { return TKWinnowerController::shared(); }

void floating(const std::string& message) {
  TKShowScrollingText::create(message, CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32);
}

}  // namespace

// Two-step creation. If init fails, the object is deleted and nullptr is returned. On success the
// object is autoreleased, so a holder must retain it.
TKWinnowerGiveItem* TKWinnowerGiveItem::create() {
  auto* cell = new TKWinnowerGiveItem();
  if (cell->init()) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

TKWinnowerGiveItem::~TKWinnowerGiveItem() {
  // Cancel the pending load first so the image cache does not call onUserImageLoaded on a
  // destroyed row.
  if (!m_pictureUrl.empty()) TKUrlImageCache::shared()->cancelImageLoad(m_pictureUrl, this);
  // These releases match the retain taken in update and the retain each bindRetainedMember takes.
  CC_SAFE_RELEASE(m_record);
  for (CCNode* node : std::initializer_list<CCNode*>{
           m_img, m_facebookFd, m_cashImg, m_nameTTF, m_levelTTF, m_timeTTF, m_infoTTF,
           m_sendBtn, m_sendBtn1, m_receiveBtn}) {
    CC_SAFE_RELEASE(node);
  }
}

bool TKWinnowerGiveItem::init() {
  if (!TKCellBase::init()) return false;
  // Reading the layout calls back into onAssignCCBMemberVariable and
  // onResolveCCBCCControlSelector, which fill the members and the handlers.
  readCcbiFile("winnowerGiveItem.ccbi");
  return true;
}

bool TKWinnowerGiveItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                   CCNode* node) {
  // Returns false for any other target or any unlisted name, so only this row's own named nodes
  // are bound.
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "m_img") {
    bindRetainedMember(m_img, node);
  } else if (n == "m_facebookFd") {
    bindRetainedMember(m_facebookFd, node);
  } else if (n == "m_cashImg") {
    bindRetainedMember(m_cashImg, node);
  } else if (n == "m_nameTTF") {
    bindRetainedMember(m_nameTTF, node);
  } else if (n == "m_levelTTF") {
    bindRetainedMember(m_levelTTF, node);
  } else if (n == "m_timeTTF") {
    bindRetainedMember(m_timeTTF, node);
  } else if (n == "m_infoTTF") {
    bindRetainedMember(m_infoTTF, node);
  } else if (n == "m_sendBtn") {
    bindRetainedMember(m_sendBtn, node);
  } else if (n == "m_sendBtn1") {
    bindRetainedMember(m_sendBtn1, node);
  } else if (n == "m_receiveBtn") {
    bindRetainedMember(m_receiveBtn, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler TKWinnowerGiveItem::onResolveCCBCCControlSelector(CCObject* target,
                                                                       const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onSendBtn") return cccontrol_selector(TKWinnowerGiveItem::onSendBtn);
  // The string must match the handler name written in the layout, spelling included.
  if (n == "onReiceveBtn") return cccontrol_selector(TKWinnowerGiveItem::onReiceveBtn);
  return nullptr;
}

void TKWinnowerGiveItem::drawCell(int index) {
  TKCellBase::drawCell(index);
  // A row can be redrawn for another index. Clearing m_loading and cancelling the old URL stops a
  // picture of the previous friend from appearing on this row.
  m_loading = false;
  if (!m_pictureUrl.empty()) {
    TKUrlImageCache::shared()->cancelImageLoad(m_pictureUrl, this);
    m_pictureUrl.clear();
  }
  update(index);
}

void TKWinnowerGiveItem::update(int index) {
  TKWinnowerGivePopup* dialog = TKWinnowerGivePopup::existing();
  CCArray* rows = dialog != nullptr ? dialog->getTableViewData() : nullptr;
  // If there is no open dialog or the index is out of range, nothing changes: the row keeps its
  // previous record and display.
  if (rows == nullptr || index < 0 || index >= static_cast<int>(rows->count())) return;
  if (m_receiveBtn != nullptr) {
    // Both the normal and the highlighted background use the controller's send-item icon. If a
    // sprite cannot be made, that state keeps its current background.
    const std::string icon = wind()->getSendItem() + ".png";
    TKTextureController* textures = TKTextureController::shared();
    for (CCControlState state : {CCControlStateNormal, CCControlStateHighlighted}) {
      if (CCScale9Sprite* bg = textures->createScale9Sprite(icon.c_str())) {
        m_receiveBtn->setBackgroundSpriteForState(bg, state);
      }
    }
  }
  // The old record is released before the new one is taken. An entry that is not a
  // TKWinnowerPlayer leaves m_record null, and the row then shows only the default portrait.
  CC_SAFE_RELEASE_NULL(m_record);
  m_record = dynamic_cast<TKWinnowerPlayer*>(rows->objectAtIndex(static_cast<unsigned int>(index)));
  if (m_record != nullptr) {
    m_record->retain();
    initData();
  }
  // Reset to the default portrait at scale 0.45 with the marker hidden. A loaded picture later
  // switches these to scale 1.2 with the marker shown.
  if (m_facebookFd != nullptr) m_facebookFd->setVisible(false);
  if (m_img != nullptr) {
    if (CCSpriteFrame* frame =
            TKTextureController::shared()->createSpriteFrameTryFromSheet("DefaultPortrait.png")) {
      m_img->setDisplayFrame(frame);
    }
    m_img->setScale(0.45f);
  }
  if (m_record == nullptr) return;
  // Only friends with a facebookId get a picture. m_loading is set so that onUserImageLoaded
  // accepts the result.
  if (!m_record->facebookId.empty()) {
    m_pictureUrl = FriendSelectItem::pictureUrl(m_record->facebookId);
    m_loading = true;
    TKUrlImageCache::shared()->loadImageAsync(
        m_pictureUrl,
        CCCallFuncO::create(this, callfuncO_selector(TKWinnowerGiveItem::onUserImageLoaded),
                            nullptr));
  }
  if (m_levelTTF != nullptr) m_levelTTF->setString(std::to_string(m_record->level).c_str());
  if (m_nameTTF != nullptr) {
    // Uses snsName when it is not empty; otherwise uses displayName.
    UIUtil::fitLabelText(m_nameTTF,
                         m_record->snsName.empty() ? m_record->displayName : m_record->snsName,
                         false);
  }
}

void TKWinnowerGiveItem::onUserImageLoaded(CCObject* object) {
  // Ignores a result that arrives after drawCell has reset the row, and ignores a second result
  // for the same load.
  if (!m_loading) return;
  m_loading = false;
  m_pictureUrl.clear();
  auto* path = dynamic_cast<CCString*>(object);
  if (path == nullptr || m_img == nullptr) return;
  if (CCSpriteFrame* frame =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(path->getCString())) {
    m_img->setDisplayFrame(frame);
  }
  m_img->setScale(1.2f);
  if (m_facebookFd != nullptr) m_facebookFd->setVisible(true);
}

void TKWinnowerGiveItem::showCountdown(int left) {
  if (m_timeTTF == nullptr) return;
  m_timeTTF->setVisible(true);
  UIUtil::fitlabelForHeight(
      m_timeTTF, loc()->getTextEx("giftagain", CommUtil::getClockTimeString(left).c_str()));
}

// Example: now = 1000 and m_sendTime = 1300, so the row is not sendable and shows a 300-second
// countdown. If the friend also has winnowerTime = 1500 and winnowerState = 1, the row is
// collectable, and that state takes precedence.
void TKWinnowerGiveItem::initData() {
  if (m_record == nullptr) return;
  const int now = CommUtil::getCurrentTime();
  m_sendTime = wind()->getSendTime(m_record->gameuid);
  const bool sendable = m_sendTime == 0 || m_sendTime <= now;
  const bool collectable = m_record->winnowerTime != 0 && m_record->winnowerTime > now &&
                           m_record->winnowerState == 1;
  auto show = [](CCNode* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
  };
  if (m_receiveBtn != nullptr) {
    // The old pulse is stopped before a new one may start, so repeated calls never stack several
    // pulses.
    m_receiveBtn->stopActionByTag(kPulseTag);
    m_receiveBtn->setVisible(collectable);
    if (collectable) {
      // The button scales to 0.9 and back to 0.8, half a second each way, until a stop by
      // kPulseTag.
      CCAction* pulse = CCRepeatForever::create(CCSequence::create(
          CCScaleTo::create(0.5f, 0.9f), CCScaleTo::create(0.5f, 0.8f), nullptr));
      pulse->setTag(kPulseTag);
      m_receiveBtn->runAction(pulse);
    }
  }
  // Collect state: send controls, cash mark and countdown are hidden and the info line shows
  // winnowerInfo3, whatever the send time.
  if (collectable) {
    show(m_sendBtn, false);
    if (m_sendBtn1 != nullptr) m_sendBtn1->setEnabled(false);
    show(m_cashImg, false);
    show(m_timeTTF, false);
    if (m_infoTTF != nullptr) {
      m_infoTTF->setVisible(true);
      m_infoTTF->setString(loc()->getTextEx("winnowerInfo3", "1").c_str());
    }
    return;
  }
  show(m_sendBtn, sendable);
  if (m_sendBtn1 != nullptr) m_sendBtn1->setEnabled(sendable);
  // The cash mark, which means the friend is in the send-all, shows only when the row is sendable
  // and the record's winnowerFlag is set.
  show(m_cashImg, sendable && m_record->winnowerFlag);
  if (sendable) {
    show(m_timeTTF, false);
  } else {
    showCountdown(secondsLeft(m_sendTime, now));
  }
  if (m_infoTTF == nullptr) return;
  // While winnowerTime is nonzero and the row is not sendable, the info line is shown with the
  // text it already held.
  if (m_record->winnowerTime == 0) {
    m_infoTTF->setVisible(false);
  } else {
    m_infoTTF->setVisible(true);
    if (sendable) m_infoTTF->setString(loc()->getTextEx("winnowerInfo2", "1").c_str());
  }
}

void TKWinnowerGiveItem::onGameTick() {
  if (m_record == nullptr) return;
  const int left = secondsLeft(m_sendTime, CommUtil::getCurrentTime());
  // This branch only acts while the countdown label is visible. Hiding the label makes the switch
  // to the send state happen once, not on every later tick.
  if (left < 1) {
    if (m_timeTTF != nullptr && m_timeTTF->isVisible()) {
      if (m_sendBtn != nullptr) m_sendBtn->setVisible(true);
      if (m_sendBtn1 != nullptr) m_sendBtn1->setEnabled(true);
      m_timeTTF->setVisible(false);
      // Only when canSend allows it is the friend added to the send-all and passed to
      // removeSendPlayer. The dialog then re-evaluates whether its send button is enabled.
      if (wind()->canSend(m_record->reserveValue2)) {
        if (m_cashImg != nullptr) m_cashImg->setVisible(true);
        wind()->refreshSendAllData(m_record->gameuid, true);
        wind()->removeSendPlayer(m_record->gameuid);
        if (TKWinnowerGivePopup* dialog = TKWinnowerGivePopup::existing()) {
          dialog->refreshSendBtn();
        }
      }
    }
  } else if (m_timeTTF != nullptr && m_timeTTF->isVisible()) {
    showCountdown(left);
  }
}

void TKWinnowerGiveItem::onSendBtn(CCObject*, unsigned int) {
  if (m_record == nullptr || m_cashImg == nullptr) return;
  // The cash mark's visibility is the friend's send-all choice. If it was just turned on but
  // canSend refuses, a tip is shown and the mark is turned back off.
  m_cashImg->setVisible(!m_cashImg->isVisible());
  if (m_cashImg->isVisible() && !wind()->canSend(m_record->reserveValue2)) {
    floating(loc()->getRawText("winnowertips"));
    m_cashImg->setVisible(false);
  }
  // The controller's send-all data follows the mark's final state, so a refused toggle records
  // false.
  wind()->refreshSendAllData(m_record->gameuid, m_cashImg->isVisible());
  if (TKWinnowerGivePopup* dialog = TKWinnowerGivePopup::existing()) dialog->refreshSendBtn();
}

void TKWinnowerGiveItem::onReiceveBtn(CCObject*, unsigned int) {
  if (m_record == nullptr) return;
  TKWinnowerController* w = wind();
  // Example: with 2 collected and a limit of 3, this press collects and the count becomes 3. The
  // next press goes to the level-up or message branch.
  if (w->getReceivedToday() < w->getDailyLimit()) {
    CCPoint from;
    if (m_receiveBtn != nullptr) {
      m_receiveBtn->stopActionByTag(kPulseTag);
      m_receiveBtn->setScale(0.8f);
      m_receiveBtn->setVisible(false);
      // The reward effect starts at the button's world position. It stays at (0,0) when the row
      // has no receive button.
      from = m_receiveBtn->getParent() != nullptr
                 ? m_receiveBtn->getParent()->convertToWorldSpace(m_receiveBtn->getPosition())
                 : m_receiveBtn->getPosition();
    }
    const int gameUid = m_record->gameuid;
    w->refreshReceiveData(gameUid, 2);
    w->setReceivedToday(w->getReceivedToday() + 1);
    // initData re-evaluates the row after refreshReceiveData has updated this friend's receive
    // state.
    initData();
    CCArray* ids = CCArray::create();
    // The reward call takes an array of uid strings; here the array holds this one friend.
    ids->addObject(CCString::create(std::to_string(gameUid)));
    w->giveWinnowerReward(ids, from);
    if (TKWinnowerGivePopup* dialog = TKWinnowerGivePopup::existing()) dialog->initInfoTTF();
    NotifyUtil::shared()->postNotification("WINNOWER", CCString::create("1"));
    TKStaticData* settings = TKStaticData::shared();
    // The story is published at most once, because the stored winnowerFeed flag is set to 1 right
    // after.
    if (settings->getInt("winnowerFeed", 0) != 1) {
      const std::string shown = m_nameTTF != nullptr ? m_nameTTF->getString() : "";
      TKUtilies::fbPublishStory(
          loc()->getRawText("gameName"), loc()->getRawText("giftdetail2"),
          loc()->getTextEx("GemGet", shown.c_str()), settings->stringFromKey("google_play_link"),
          std::string(settings->stringFromKey("feed_pic_url_base")) + "feed_winnower.png",
          "winnower");
      settings->setInt("winnowerFeed", 1);
    }
    return;
  }
  // At the limit: below kTopLevel, the level-up dialog opens with type 1. Otherwise a message
  // shows the level and that level's daily limit.
  if (w->getLevel() < kTopLevel) {
    if (TKWinnowerLevelUpPopup* dialog = TKWinnowerLevelUpPopup::shared()) {
      dialog->setType(1);
      TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
    }
    return;
  }
  const std::string level = std::to_string(w->getLevel());
  const std::string limit = std::to_string(w->getLevelUpDailyLimit(w->getLevel()));
  floating(loc()->getTextEx("UpInfo", level.c_str(), limit.c_str()));
}

}  // namespace TillKeep
