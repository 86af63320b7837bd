/*
 * Runs a lottery wheel popup whose state lives in the session's lottery dictionary: "freeTimes"
 * above zero means a spin is paid for, "wheelsArr" queues wheel records, and the head record
 * drives the wheel. Paying through onConfirmButtonClick arms the spin; the rotate view then posts
 * StartRotate and RotateFinished notices, and on finish doSendCmd reads the stop, keeps the prize
 * in pendingReward, tells the server and pops the queue. getRewardAction later collects the prize
 * and loads the next wheel, and onSuccess appends wheels from the reply. Server callbacks reach
 * the dialog only through exists() and shared(), since it may have closed.
 */
#include "View/Dlg/Lottery/LoginEveLayer2.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKDBBaseDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Merchants/TKMerchantsUI.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Widget/TKRotateView.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
const char* const kRotateNotice = "TKROTATENOTIFY";
const char* const kNoCredit = "100023";

// Each lookup may yield null, so callers check before use.
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKGameVip* vip() {
  TKGameSession* s = session();
  return s != nullptr ? s->vip : nullptr;
}

// Empty input gives no parts, so callers can test the size alone.
std::vector<std::string> split(const std::string& textIn, const char* separator) {
  std::vector<std::string> parts;
  if (!textIn.empty()) CommUtil::splitStr(textIn, separator, parts);
  return parts;
}

// A missing key or a non-string value reads as an empty string, which std::atoi turns into 0.
std::string textAt(CCDictionary* dict, const char* key) {
  auto* value = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

// If no frame of that name exists, the sprite keeps its current frame.
void setFrame(CCSprite* sprite, const std::string& name) {
  if (sprite == nullptr) return;
  if (CCSpriteFrame* frame =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(name.c_str())) {
    sprite->setDisplayFrame(frame);
  }
}

// Gives (or, with a negative count, takes back) a prize the way the collect
// credits it: cash, coins, experience or a package item.
void creditPrize(const std::string& id, int count) {
  // updateCashAndCoin subtracts what it is given here (a spin is paid with +kSpinPrice and
  // refunded with -kSpinPrice), so prizes go in negated. Ids equal to kNoCredit are skipped.
  TKPlayer* player = me();
  if (player == nullptr || id == kNoCredit) return;
  if (id == "100020") {
    player->updateCashAndCoin(-count, 0);
  } else if (id == "100021") {
    player->updateCashAndCoin(0, -count);
  } else if (id == "100022") {
    player->updatePlayerData("exp", count);
  } else if (TKGameSession* s = session()) {
    s->updatePackageItemCountById(id, count);
  }
}
}  // namespace

LoginEveLayer2* LoginEveLayer2::s_instance = nullptr;

LoginEveLayer2* LoginEveLayer2::shared() {
  // Creates the dialog on first call without calling init; exists() lets callbacks test for it
  // without creating one.
  if (s_instance == nullptr) s_instance = new LoginEveLayer2();
  return s_instance;
}

bool LoginEveLayer2::exists() { return s_instance != nullptr; }

LoginEveLayer2::LoginEveLayer2() {
  setCCBFileName("loginEve2.ccbi");
  setPopupTag(2421);
  setClassName("LoginEveLayer2");
  rewardCells = CCArray::create();
  rewardCells->retain();
  pendingReward = CCArray::create();
  pendingReward->retain();
}

LoginEveLayer2::~LoginEveLayer2() {
  // Cleared only while it is still this instance, so a late destructor does not drop a newer
  // dialog; observers are removed so no notice reaches a freed object.
  if (s_instance == this) s_instance = nullptr;
  CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  // Releases every node taken through bindRetainedMember, then below the two arrays retained in
  // the constructor.
  for (CCNode* node : std::vector<CCNode*>{
           closeBtn, againBtn, getRewardBtn, rotatePanelCon, titleTF, rotateDescTF1, rotateDescTF2,
           ticketCon, ticketTF, cashNumTF, rotatelighta0Sp, rotatelighta1Sp, rotatelightb0Sp,
           rotatelightb1Sp, moneyCon, _rainbow, teachLayer, rewardLayer}) {
    CC_SAFE_RELEASE(node);
  }
  for (int i = 0; i < 4; ++i) {
    CC_SAFE_RELEASE(rewardcellCon[i]);
    CC_SAFE_RELEASE(rewardcellTF[i]);
    CC_SAFE_RELEASE(teachTF[i]);
  }
  CC_SAFE_RELEASE(rewardCells);
  CC_SAFE_RELEASE(pendingReward);
}

void LoginEveLayer2::purgePopup() {
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

bool LoginEveLayer2::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
// Each use compares the layout name with the member's own name, binding and returning true on a
// match.
#define TK_BIND(name)               \
  if (n == #name) {                 \
    bindRetainedMember(name, node); \
    return true;                    \
  }
  TK_BIND(closeBtn)
  TK_BIND(againBtn)
  TK_BIND(getRewardBtn)
  TK_BIND(rotatePanelCon)
  TK_BIND(titleTF)
  TK_BIND(rotateDescTF1)
  TK_BIND(rotateDescTF2)
  TK_BIND(ticketCon)
  TK_BIND(ticketTF)
  TK_BIND(cashNumTF)
  TK_BIND(rotatelighta0Sp)
  TK_BIND(rotatelighta1Sp)
  TK_BIND(rotatelightb0Sp)
  TK_BIND(rotatelightb1Sp)
  TK_BIND(moneyCon)
  TK_BIND(_rainbow)
  TK_BIND(teachLayer)
  TK_BIND(rewardLayer)
#undef TK_BIND
  for (int i = 0; i < 4; ++i) {
    // Numbering differs: rewardcellCon1..4 and rewardcellTF1..4 fill indexes 0..3, while
    // teachTF0..3 keep their number, so "rewardcellTF2" lands at 1 and "teachTF2" at 2.
    const std::string k = std::to_string(i + 1);
    if (n == "rewardcellCon" + k) {
      bindRetainedMember(rewardcellCon[i], node);
      return true;
    }
    if (n == "rewardcellTF" + k) {
      bindRetainedMember(rewardcellTF[i], node);
      return true;
    }
    if (n == "teachTF" + std::to_string(i)) {
      bindRetainedMember(teachTF[i], node);
      return true;
    }
  }
  return false;
}

SEL_CCControlHandler LoginEveLayer2::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  // Layout names map to handlers here, "getRwardAction" spelt as in the layout; unknown names
  // yield null.
  if (n == "onclose") return cccontrol_selector(LoginEveLayer2::onCloseButtonClick);
  if (n == "onConfirmButtonClick") return cccontrol_selector(LoginEveLayer2::onConfirmButtonClick);
  if (n == "getRwardAction") return cccontrol_selector(LoginEveLayer2::getRewardActionButton);
  if (n == "onAskBtn") return cccontrol_selector(LoginEveLayer2::onAskBtn);
  return nullptr;
}

// -- state ---------------------------------------------------------------------

CCDictionary* LoginEveLayer2::lottery() {
  TKGameSession* s = session();
  return s != nullptr ? s->getLotteryData() : nullptr;
}

CCArray* LoginEveLayer2::wheels() {
  CCDictionary* data = lottery();
  return data != nullptr ? dynamic_cast<CCArray*>(data->objectForKey("wheelsArr")) : nullptr;
}

int LoginEveLayer2::ticketCount() {
  TKGameSession* s = session();
  return s != nullptr ? s->getItemCountInPackageById(kTicketItem) : 0;
}

bool LoginEveLayer2::canFreeReward() {
  // Armed means a spin has been paid for but its result not yet sent; a missing dictionary or key
  // reads as 0, so not armed.
  return std::atoi(textAt(lottery(), "freeTimes").c_str()) > 0;
}

void LoginEveLayer2::showTicketCount() {
  if (ticketTF != nullptr) ticketTF->setString(("x" + std::to_string(ticketCount())).c_str());
}

void LoginEveLayer2::setAgainTitle(bool withVip) {
  if (againBtn == nullptr) return;
  std::string title = text("lottery_start");
  TKGameVip* v = vip();
  // With VIP the title carries uses left over uses allowed, e.g. a maximum of 3 with 1 used gives
  // "(2/3)"; it is set for the disabled state too, since the button is disabled while a spin is
  // armed.
  if (withVip && v != nullptr) {
    const int most = v->getFuncMax(kVipFunction);
    title += "(" + std::to_string(most - v->getFuncUsed(kVipFunction)) + "/" +
             std::to_string(most) + ")";
    againBtn->setTitleForState(CCString::create(title), CCControlStateDisabled);
  }
  againBtn->setTitleForState(CCString::create(title), CCControlStateNormal);
}

// -- layout and showing -----------------------------------------------------------

void LoginEveLayer2::initialize() {
  if (againBtn == nullptr) return;
  // A mark from an earlier call is removed by tag first, so reloading does not stack marks.
  againBtn->removeChildByTag(kVipMarkTag, true);
  vipMark = CommUtil::imageToSprite("isvip.png", false);
  if (vipMark == nullptr) return;
  const CCSize size = againBtn->getContentSize();
  vipMark->setPosition(CCPoint(size.width / 2 - 130, size.height / 2));
  vipMark->setTag(kVipMarkTag);
  againBtn->addChild(vipMark);
  vipMark->setVisible(false);
}

void LoginEveLayer2::onActive() {
  // A fresh rotate view is built on every activation; the old one is detached first.
  if (rotateView != nullptr && rotateView->getParent() != nullptr) {
    rotateView->removeFromParentAndCleanup(true);
  }
  rotateView = TKRotateView::create();
  rotateView->setAnchorPoint(CCPoint(0, 0));
  rotateView->setPosition(CCPoint(0, 0));
  if (rotatePanelCon != nullptr) rotatePanelCon->addChild(rotateView);
  rotateView->addRotatePanel();
  // Removing before adding keeps a second activation from registering _receiveMsg twice.
  CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kRotateNotice);
  CCNotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(LoginEveLayer2::_receiveMsg), kRotateNotice, nullptr);
  refreshAgainBtn();
  // Order matters: the three icons first, then the three labels, so initRewardCell finds the label
  // for icon i at i + 3. The fourth cell stays out and is driven by setRotateData.
  rewardCells->removeAllObjects();
  for (int i = 0; i < 3; ++i) {
    if (rewardcellCon[i] != nullptr) rewardCells->addObject(rewardcellCon[i]);
  }
  for (int i = 0; i < 3; ++i) {
    if (rewardcellTF[i] != nullptr) rewardCells->addObject(rewardcellTF[i]);
  }
  if (rotateDescTF1 != nullptr) rotateDescTF1->setString(text("lottery_this_version"));
  if (rotateDescTF2 != nullptr) rotateDescTF2->setString(text("lottery_this_time"));
  initRewardCell(textAt(lottery(), "roundReward"));
  if (CCArray* queue = wheels()) {
    if (queue->count() > 0) {
      // The head of the queue is the wheel shown now; it is loaded without animation.
      auto* first = dynamic_cast<CCString*>(queue->objectAtIndex(0));
      if (first != nullptr) setRotateData(first->getCString(), false);
    }
  }
  setFrame(ticketCon, "100024.png");
  showTicketCount();
  displayTile();
  if (getRewardBtn != nullptr) {
    getRewardBtn->setVisible(false);
    getRewardBtn->setScale(2.0f);
  }
  setLayerVisible(false);
  if (_rainbow != nullptr) _rainbow->setScale(1.5f);
}

void LoginEveLayer2::refreshAgainBtn() {
  // The again button and the wheel are enabled opposite ways: until paid only the button works,
  // once armed only the wheel does.
  const bool armed = canFreeReward();
  if (vipMark != nullptr) vipMark->setVisible(false);
  if (moneyCon != nullptr) moneyCon->setVisible(true);
  if (cashNumTF != nullptr) cashNumTF->setVisible(true);
  setAgainTitle(false);
  TKGameVip* v = vip();
  // A VIP use is spent before tickets or points, so the cost display is hidden and the title shows
  // the remaining uses.
  if (v != nullptr && v->isFuncAvailable(kVipFunction)) {
    if (againBtn != nullptr) againBtn->setEnabled(!armed);
    if (rotateView != nullptr) rotateView->setEnabled(armed);
    if (vipMark != nullptr) vipMark->setVisible(true);
    if (moneyCon != nullptr) moneyCon->setVisible(false);
    if (cashNumTF != nullptr) cashNumTF->setVisible(false);
    setAgainTitle(true);
    return;
  }
  if (againBtn != nullptr) againBtn->setEnabled(!armed);
  if (rotateView != nullptr) rotateView->setEnabled(armed);
  // Otherwise the cost shows one ticket when any is held, else the other icon with 2.
  const bool ticket = ticketCount() >= 1;
  setFrame(moneyCon, ticket ? "100024.png" : "100020.png");
  if (cashNumTF != nullptr) cashNumTF->setString(ticket ? "1" : "2");
}

void LoginEveLayer2::SetingCondition() {
  // Arms the spin locally before the server has answered; a refusal sets freeTimes back to "0".
  if (CCDictionary* data = lottery()) data->setObject(CCString::create("1"), "freeTimes");
  if (rotateView != nullptr) rotateView->setEnabled(true);
  if (againBtn != nullptr) againBtn->setEnabled(false);
}

// -- paying --------------------------------------------------------------------------

void LoginEveLayer2::onConfirmButtonClick(CCObject*, unsigned int) {
  // A prize still waiting is collected before paying for the next spin.
  getRewardAction();
  TKPlayer* player = me();
  TKGameSession* s = session();
  // Nothing is charged when a spin is already armed or the session data is missing.
  if (player == nullptr || s == nullptr || lottery() == nullptr || canFreeReward()) return;
  TKGameVip* v = vip();
  int useCash = 1;
  int useVip = 0;
  std::string vipUsesBefore;
  // Payment tries, in order, a VIP use, then a ticket, then points; too few points opens the
  // recharge popup and arms nothing. useCash records the way taken: 0 VIP, 2 ticket, 1 points.
  if (v != nullptr && v->isFuncAvailable(kVipFunction)) {
    // The use text is copied before addFuncUsed so a refusal can restore it exactly.
    vipUsesBefore = v->getUserData()->funcUseText;
    v->addFuncUsed(kVipFunction);
    setAgainTitle(true);
    SetingCondition();
    useCash = 0;
    useVip = 1;
  } else if (ticketCount() >= 1) {
    SetingCondition();
    s->updatePackageItemCountById(kTicketItem, -1);
    showTicketCount();
    useCash = 2;
  } else if (player->points < kSpinPrice) {
    TKPopupManager::shared()->showPopup(TKRechargeLayer::setShowCash(), true, nullptr, nullptr,
                                        true);
    return;
  } else {
    // Positive values are deducted, matching the -kSpinPrice refund in onRefused.
    player->updateCashAndCoin(kSpinPrice, 0);
    SetingCondition();
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("LotteryCmd");
  command->add("useCash", useCash);
  // Sent after any ticket deduction, so it is the count the client now holds.
  command->add("ticketCnt", ticketCount());
  command->add("useVipCard", useVip);
  TKCommandUndo* undo = TKCommandUndo::create();
  // Captures only values, because the dialog may be gone when the answer arrives; it is reached
  // again only through exists().
  undo->onRefused = [useCash, vipUsesBefore](TKNetResult*) {
    // The payment back, the spin disarmed.
    if (useCash == 0) {
      if (TKGameVip* vv = vip()) vv->getUserData()->funcUseText = vipUsesBefore;
    } else if (useCash == 2) {
      if (TKGameSession* ss = session()) ss->updatePackageItemCountById(kTicketItem, 1);
    } else if (TKPlayer* p = me()) {
      p->updateCashAndCoin(-kSpinPrice, 0);
    }
    if (TKGameSession* ss = session()) {
      if (CCDictionary* data = ss->getLotteryData()) {
        data->setObject(CCString::create("0"), "freeTimes");
      }
    }
    if (exists()) {
      LoginEveLayer2* dialog = shared();
      dialog->showTicketCount();
      dialog->refreshAgainBtn();
    }
  };
  undo->onReply = [](TKNetResult* reply) {
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    if (data == nullptr) return;
    if (TKPlayer* p = me()) {
      if (data->objectForKey("points") != nullptr) {
        p->points = data->valueForKey("points")->intValue();
        p->updatePlayerData("points", 0);
      }
    }
    TKGameSession* ss = session();
    if (ss != nullptr && data->objectForKey("ticketCnt") != nullptr) {
      const int server = data->valueForKey("ticketCnt")->intValue();
      const int local = ss->getItemCountInPackageById(kTicketItem);
      // Moves the local count to the server's by the difference, e.g. server 3 and local 2 adds 1.
      if (server != local) ss->updatePackageItemCountById(kTicketItem, server - local);
      if (exists()) shared()->showTicketCount();
    }
  };
  undo->attachTo(command);
  command->doSend();
}

// -- the wheel ------------------------------------------------------------------------

void LoginEveLayer2::_receiveMsg(CCObject* message) {
  auto* what = dynamic_cast<CCString*>(message);
  if (what == nullptr) return;
  const std::string m = what->getCString();
  if (m == "StartRotate") {
    // Closing and paying are blocked while the wheel turns; the lights then run every frame from
    // the first light.
    if (closeBtn != nullptr) closeBtn->setEnabled(false);
    if (againBtn != nullptr) againBtn->setEnabled(false);
    schedule(schedule_selector(LoginEveLayer2::_playLightsAnim));
    lightIndex = 0;
    lightTick = 0;
  } else if (m == "RotateFinished") {
    if (rotateView != nullptr) rotateView->setEnabled(false);
    _stopLights();
    if (closeBtn != nullptr) closeBtn->setEnabled(true);
    // Only an armed spin is sent, so a finish without payment claims nothing.
    if (canFreeReward()) doSendCmd();
  }
}

void LoginEveLayer2::doSendCmd() {
  CCArray* queue = wheels();
  CCDictionary* data = lottery();
  if (queue == nullptr || queue->count() == 0 || data == nullptr) return;
  auto* first = dynamic_cast<CCString*>(queue->objectAtIndex(0));
  const std::vector<std::string> fields = split(first != nullptr ? first->getCString() : "", ",");
  // Fields 0 to 11 hold the prizes as "id:count" and field 12 the stop index; a stop of "3" with
  // field 3 "100021:50" queues id 100021, count 50. A missing or out-of-range stop sends nothing.
  const int stop = fields.size() > 12 ? std::atoi(fields[12].c_str()) : -1;
  if (stop < 0 || stop > 11) return;
  const std::string prize = fields[static_cast<size_t>(stop)];
  const std::vector<std::string> parts = split(prize, ":");
  if (parts.size() < 2) return;
  pendingReward->removeAllObjects();
  pendingReward->addObject(CCString::create(parts[0]));
  pendingReward->addObject(CCString::create(parts[1]));
  // Each prize gets a new serial, so a late refusal can tell whether the prize it concerns is
  // still the one waiting.
  m_pendingClaim = ++m_claimSerial;
  if (getRewardBtn != nullptr) getRewardBtn->setVisible(true);
  if (_rainbow != nullptr) {
    _rainbow->setVisible(true);
    _rainbow->stopAllActions();
    _rainbow->runAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 180)));
  }
  if (getRewardBtn != nullptr) {
    // The collect button takes the prize's icon and that icon's size.
    if (CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
            (parts[0] + ".png").c_str())) {
      getRewardBtn->setPreferredSize(frame->getOriginalSize());
      getRewardBtn->setBackgroundSpriteFrameForState(frame, CCControlStateNormal);
      getRewardBtn->setBackgroundSpriteFrameForState(frame, CCControlStateHighlighted);
    }
  }
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("LotteryCmd");
  command->add("rewardItem", prize);
  command->add("rewardIndex", stop);
  const int claim = m_pendingClaim;
  const std::string id = parts[0];
  const int count = std::atoi(parts[1].c_str());
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->onReply = [](TKNetResult* reply) {
    if (exists()) shared()->onSuccess(reply);
  };
  // With no dialog left, the prize is simply taken back through creditPrize.
  undo->onRefused = [claim, id, count](TKNetResult* result) {
    if (!exists()) {
      creditPrize(id, -count);
      return;
    }
    LoginEveLayer2* dialog = shared();
    dialog->onFail(result);
    // The server gave no prize: a prize still waiting is dropped, one
    // collected already is taken back.
    if (dialog->m_pendingClaim == claim && dialog->pendingReward->count() == 2) {
      dialog->pendingReward->removeAllObjects();
      if (dialog->getRewardBtn != nullptr) dialog->getRewardBtn->setVisible(false);
      if (dialog->_rainbow != nullptr) {
        dialog->_rainbow->stopAllActions();
        dialog->_rainbow->setVisible(false);
      }
    } else {
      creditPrize(id, -count);
      dialog->showTicketCount();
    }
    dialog->refreshAgainBtn();
  };
  undo->attachTo(command);
  command->doSend();
  // Disarms the spin and drops the used wheel right after sending; the next wheel becomes the
  // head, and the buttons are refreshed only if one remains.
  data->setObject(CCString::create("0"), "freeTimes");
  queue->removeObjectAtIndex(0);
  if (queue->count() > 0) refreshAgainBtn();
}

void LoginEveLayer2::onSuccess(CCObject* result) {
  if (TKGameSession* s = session()) s->publicMerchants(800002);
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  auto* added = data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("wheels")) : nullptr;
  CCArray* queue = wheels();
  if (added == nullptr || queue == nullptr) return;
  // Added wheels arrive keyed "0", "1" and so on and are appended in that order; a key that is
  // missing or not a string is skipped.
  for (unsigned int i = 0; i < added->count(); ++i) {
    auto* wheel = dynamic_cast<CCString*>(added->objectForKey(std::to_string(i)));
    if (wheel != nullptr) queue->addObject(wheel);
  }
}

void LoginEveLayer2::onFail(CCObject*) {}

void LoginEveLayer2::getRewardAction(float) {
  // Collects only while a prize waits and its button and rainbow both show, so a second call does
  // nothing.
  if (pendingReward->count() != 2 || _rainbow == nullptr || getRewardBtn == nullptr ||
      !_rainbow->isVisible() || !getRewardBtn->isVisible()) {
    return;
  }
  getRewardBtn->setVisible(false);
  _rainbow->setVisible(false);
  _rainbow->stopAllActions();
  const std::string id = static_cast<CCString*>(pendingReward->objectAtIndex(0))->getCString();
  const int count = static_cast<CCString*>(pendingReward->objectAtIndex(1))->intValue();
  TKGameSession* s = session();
  CCDictionary* reward = id == kNoCredit || s == nullptr ? CCDictionary::create()
                                                         : s->createRewardDict(id, count);
  // The flight starts from the button's point in world space, or from its raw position when it has
  // no parent.
  const CCPoint start = getRewardBtn->getParent() != nullptr
                            ? getRewardBtn->getParent()->convertToWorldSpace(getRewardBtn->getPosition())
                            : getRewardBtn->getPosition();
  if (isoEntity != nullptr) {
    reward->retain();  // released by rewardbackFunc
    BuildingUtil::buildingCollect(
        isoEntity, reward,
        CCCallFuncND::create(this, callfuncND_selector(LoginEveLayer2::rewardbackFunc), reward),
        true, start);
  } else {
    // No building to fly from (a dialog opened without one): credited at once.
    creditPrize(id, count);
  }
  // A ticket prize changes the ticket count and cost display at once.
  if (id == "100024") {
    showTicketCount();
    refreshAgainBtn();
  }
  pendingReward->removeAllObjects();
  m_pendingClaim = 0;
  // With the prize collected, the next queued wheel is loaded with animation.
  CCArray* queue = wheels();
  if (queue != nullptr && queue->count() > 0) {
    auto* first = dynamic_cast<CCString*>(queue->objectAtIndex(0));
    if (first != nullptr) setRotateData(first->getCString(), true);
  }
}

void LoginEveLayer2::rewardbackFunc(CCNode* node, void* reward) {
  // The building credits the landed prize and takes over the flight's
  // reference to it.
  if (isoEntity != nullptr) {
    isoEntity->addValueForPlayer(node, reward);
    return;
  }
  // Without a building nothing takes over the reference, so the node is removed and the dictionary
  // retained before the flight is released here.
  if (node != nullptr) node->removeFromParentAndCleanup(true);
  if (reward != nullptr) static_cast<CCDictionary*>(reward)->release();
}

void LoginEveLayer2::setRotateData(std::string record, bool animate) {
  if (rotateView != nullptr) rotateView->setRotateData(record, animate);
  const std::vector<std::string> fields = split(record, ",");
  // Field 13 is an extra prize "id:count" shown in the fourth cell; a count of "1" hides its
  // label, so "100024:1" shows only the icon.
  if (fields.size() < 14) return;
  const std::vector<std::string> extra = split(fields[13], ":");
  if (extra.size() < 2) return;
  setFrame(rewardcellCon[3], extra[0] + ".png");
  if (rewardcellTF[3] != nullptr) {
    rewardcellTF[3]->setVisible(extra[1] != "1");
    rewardcellTF[3]->setString(("x" + extra[1]).c_str());
  }
}

void LoginEveLayer2::initRewardCell(std::string list) {
  const std::vector<std::string> entries = split(list, ",");
  // At most three entries are used; "a:5,b:2" sets icon 0 to a.png with label x5 and icon 1 to
  // b.png with x2. Entries without a count are skipped.
  for (size_t i = 0; i < entries.size() && i < 3; ++i) {
    const std::vector<std::string> parts = split(entries[i], ":");
    if (parts.size() < 2) continue;
    if (i < rewardCells->count()) {
      setFrame(dynamic_cast<CCSprite*>(rewardCells->objectAtIndex(i)), parts[0] + ".png");
    }
    if (i + 3 < rewardCells->count()) {
      if (auto* label = dynamic_cast<CCLabelTTF*>(rewardCells->objectAtIndex(i + 3))) {
        label->setString(("x" + parts[1]).c_str());
      }
    }
  }
}

// -- banner and lights ----------------------------------------------------------------

void LoginEveLayer2::displayTile() {
  if (titleTF == nullptr) return;
  titleTF->stopAllActions();
  // Each 7-second cycle changes the text, fades in over 1 second, holds 5 and fades out over 1.
  titleTF->runAction(CCRepeatForever::create(CCSequence::create(
      CCCallFunc::create(this, callfunc_selector(LoginEveLayer2::changTitle)),
      CCFadeIn::create(1.0f), CCDelayTime::create(5.0f), CCFadeOut::create(1.0f), nullptr)));
}

void LoginEveLayer2::changTitle() {
  const std::vector<std::string> records = split(textAt(lottery(), "publicInfo"), ",");
  if (records.empty() || titleTF == nullptr) return;
  // The index wraps to 0 when the list has shrunk or run out.
  if (titleIndex >= static_cast<int>(records.size()) || titleIndex < 0) titleIndex = 0;
  const std::vector<std::string> parts = split(records[static_cast<size_t>(titleIndex)], ":");
  // Advanced before the size check, so a short record is skipped next time rather than retried.
  ++titleIndex;
  // Records are "p0:p1:p2:p3": a name with p0 as fallback when p1 is empty or null, a database key
  // for the prize name, and a count.
  if (parts.size() < 4) return;
  std::string name = parts[1];
  if (name.empty() || name == "null" || name == "NULL") name = parts[0];
  std::string prize;
  if (TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(parts[2])) {
    prize = text(row->name.c_str());
  }
  prize += " x" + parts[3];
  titleTF->setFontSize(25);
  UIUtil::fitLabelText(titleTF,
                       TKLocalization::sharedLocalization()->getTextEx(
                           "lottery_record", name.c_str(), prize.c_str()),
                       false);
}

void LoginEveLayer2::_playLightsAnim(float) {
  // Called every frame but acts on every fourth tick: ticks 0, 4, 8 and 12 light indexes 0, 1, 2
  // and 3, going round a0, b0, b1, a1.
  const int tick = lightTick++;
  if (tick % 4 != 0) return;
  CCSprite* lights[4] = {rotatelighta0Sp, rotatelightb0Sp, rotatelightb1Sp, rotatelighta1Sp};
  const bool groupA[4] = {true, false, false, true};
  // The previously lit light gets the off frame of its own group.
  if (litLight != nullptr) {
    setFrame(litLight, litLight == rotatelighta0Sp || litLight == rotatelighta1Sp
                           ? "rotatelighta0.png"
                           : "rotatelightb0.png");
  }
  litLight = lights[lightIndex];
  setFrame(litLight, groupA[lightIndex] ? "rotatelighta1.png" : "rotatelightb1.png");
  lightIndex = (lightIndex + 1) % 4;
}

void LoginEveLayer2::_stopLights() {
  // lightIndex is reset here and lightTick on the next StartRotate, so each turn starts from the
  // first light.
  unschedule(schedule_selector(LoginEveLayer2::_playLightsAnim));
  lightIndex = 0;
  setFrame(rotatelighta0Sp, "rotatelighta0.png");
  setFrame(rotatelighta1Sp, "rotatelighta0.png");
  setFrame(rotatelightb0Sp, "rotatelightb0.png");
  setFrame(rotatelightb1Sp, "rotatelightb0.png");
  litLight = nullptr;
}

// -- help and closing -----------------------------------------------------------------

void LoginEveLayer2::setLayerVisible(bool help) {
  if (teachLayer != nullptr) teachLayer->setVisible(help);
  if (rewardLayer != nullptr) rewardLayer->setVisible(!help);
  // The two layers always show opposite ways; the tip labels are filled once, on the first showing
  // of help.
  if (!help || tipsFilled) return;
  const char* keys[4] = {"lottery_tip1", "lottery_tip2", "lottery_tip3", "lottery_tip4"};
  for (int i = 0; i < 4; ++i) {
    if (teachTF[i] == nullptr) continue;
    teachTF[i]->setFontSize(18);
    UIUtil::fitlabelForHeight(teachTF[i], text(keys[i]));
  }
  tipsFilled = true;
}

void LoginEveLayer2::onAskBtn(CCObject*, unsigned int) {
  // Toggles help; with no help layer it passes true.
  setLayerVisible(teachLayer == nullptr || !teachLayer->isVisible());
}

// Labels made by a reload need their tip text again.
void LoginEveLayer2::onReloadCCB() { tipsFilled = false; }

void LoginEveLayer2::onCloseButtonClick(CCObject* sender, unsigned int event) {
  // A waiting prize is collected before closing so it is not lost.
  if (pendingReward->count() > 0) getRewardAction();
  GameUIFactory::onCloseButtonClick(sender, event);
  TKGameSession* s = session();
  // A merchants popup the session deferred is shown once, after this one closes.
  if (s != nullptr && s->merchantsPopupDeferred) {
    s->merchantsPopupDeferred = false;
    TKMerchantsUI* board = TKMerchantsUI::shared();
    board->setType(1);
    TKPopupManager::shared()->showPopup(board, true, nullptr, nullptr, true);
  }
}

void LoginEveLayer2::close() {
  CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
  // Observers of this dialog and its rotate view are removed before TKPopup::close so no notice
  // reaches them afterwards.
  centre->removeAllObservers(this);
  if (rotateView != nullptr) centre->removeAllObservers(rotateView);
  NotifyUtil::shared()->postNotification("SlotMachine");
  _stopLights();
  setLayerVisible(false);
  TKPopup::close();
}

}  // namespace TillKeep
