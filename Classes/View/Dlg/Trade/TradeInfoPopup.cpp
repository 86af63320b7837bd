/*
 * Shows one of the player's own stall offers, picked by index into the session's trade list, and
 * lets the player advertise it again or cancel it. onActive retains the TKUserTrade at m_clickId
 * and draws its price, count and item image. refreshNews then picks the advert face: none while
 * the stall's own advert still runs; the free face when the session holds an advert point or the
 * cool-down from adCdStart is over; otherwise the paid face, with a countdown driven by the game
 * tick queue under kTick. onAddBtn and _onConfirmCashLayer change the session at once, send an
 * order/TradeCmd command with a tradestall::StallChange attached, and return to the market dialog.
 */
#include "View/Dlg/Trade/TradeInfoPopup.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/DAO/TKUserTrade.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/Trade/TradePopup.h"
#include "View/Dlg/Trade/TradeStallUndo.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// How long a stall's own advert runs, in the units of CommUtil::getCurrentTime(). It is added to
// putAdTime, and refreshNews hides the add button while putAdTime + kAdRuns - now is 1 or more.
constexpr int kAdRuns = 10800;
// Key of this dialog's tick queue entry. refreshNews adds it; onGameTick, onAddBtn, onClose and
// the destructor remove it under the same key.
const char* const kTick = "tradeSelectPublish";

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

const char* rawText(const char* key) {
  return TKLocalization::sharedLocalization()->getRawText(key);
}

void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

// Nothing is shown when setShowCash() returns null.
void showRecharge() {
  if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
}

// The confirm-cash rule of a cash button: with the setting on, its taps
// must be complete; then they are cleared.
bool confirmed(CCObject* sender) {
  auto* button = dynamic_cast<TKConfirmButton*>(sender);
  // With cash confirmation on, a sender that is not a TKConfirmButton, or whose getCanhandle() is
  // false, is refused and its state is left as it is.
  if (TKConfirmCashLayer::needConfirm()) {
    if (button == nullptr || !button->getCanhandle()) return false;
  }
  // Reached whether confirmation is on or off, so any TKConfirmButton sender is reset before the
  // action runs.
  if (button != nullptr) button->resetState(0);
  return true;
}

}  // namespace

TradeInfoPopup* TradeInfoPopup::m_pObjManager = nullptr;

// Created lazily and never autoreleased here, so init() runs once and purgePopup's release() is
// what frees the instance.
TradeInfoPopup* TradeInfoPopup::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = new TradeInfoPopup();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

TradeInfoPopup::TradeInfoPopup() {
  setCCBFileName("tradeInfoUI.ccbi");
  setClassName("TradeInfoPopup");
  setPopupTag(kPopupTag);
  // The paid-advert cool-down length, added to m_cdStart in cooldownLeft().
  m_cdLength = 300;
}

TradeInfoPopup::~TradeInfoPopup() {
  // The tick entry is removed first, so no tick reaches this object once it is gone.
  TKGameController::shared()->removeGameTickQueue(kTick);
  CC_SAFE_RELEASE(m_trade);
  // Every member bound in onAssignCCBMemberVariable is released through one array. The casts only
  // view each typed pointer as CCNode** for the release macro.
  CCNode** members[] = {
      reinterpret_cast<CCNode**>(&m_titleTxT),    reinterpret_cast<CCNode**>(&m_publishLayer),
      reinterpret_cast<CCNode**>(&m_publishBtn),  reinterpret_cast<CCNode**>(&m_publishImg),
      reinterpret_cast<CCNode**>(&m_publishInfo), reinterpret_cast<CCNode**>(&m_cdTimeLayer),
      reinterpret_cast<CCNode**>(&m_buyCdBtn),    reinterpret_cast<CCNode**>(&m_cdTimeInfo),
      reinterpret_cast<CCNode**>(&m_cdTime),      reinterpret_cast<CCNode**>(&m_buyCdPrice),
      reinterpret_cast<CCNode**>(&m_priceTxT),    reinterpret_cast<CCNode**>(&m_countTxT),
      reinterpret_cast<CCNode**>(&m_addBtn),      reinterpret_cast<CCNode**>(&m_deleteBtn),
      reinterpret_cast<CCNode**>(&deletePrice),   reinterpret_cast<CCNode**>(&speedLayer),
      reinterpret_cast<CCNode**>(&rightImage),    reinterpret_cast<CCNode**>(&m_cdTimeInfoTwo)};
  for (CCNode** slot : members) CC_SAFE_RELEASE(*slot);
  // Clearing the static pointer makes shared() build a new dialog after this one is destroyed.
  if (m_pObjManager == this) m_pObjManager = nullptr;
}

void TradeInfoPopup::purgePopup() {
  // Only the current singleton releases itself. m_pObjManager is cleared before release(), so the
  // destructor's check finds nothing to clear.
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

// Only stores the index. onActive reads it into m_trade, so it must be set before the dialog is
// shown. Returning this allows chaining straight into showPopup.
TradeInfoPopup* TradeInfoPopup::setClickId(int position) {
  m_clickId = position;
  return this;
}

bool TradeInfoPopup::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  // A request for another target, or one without a name, is declined with false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
// Each line compares the layout name with the member's own spelling and binds the node to that
// member. A name not in the list falls through to false.
#define INFO_BIND(m) \
  if (name == #m) return bindTypedMember(m, node);
  INFO_BIND(m_titleTxT)
  INFO_BIND(m_publishLayer)
  INFO_BIND(m_publishBtn)
  INFO_BIND(m_publishImg)
  INFO_BIND(m_publishInfo)
  INFO_BIND(m_cdTimeLayer)
  INFO_BIND(m_buyCdBtn)
  INFO_BIND(m_cdTimeInfo)
  INFO_BIND(m_cdTime)
  INFO_BIND(m_buyCdPrice)
  INFO_BIND(m_priceTxT)
  INFO_BIND(m_countTxT)
  INFO_BIND(m_addBtn)
  INFO_BIND(m_deleteBtn)
  INFO_BIND(deletePrice)
  INFO_BIND(speedLayer)
  INFO_BIND(rightImage)
  INFO_BIND(m_cdTimeInfoTwo)
#undef INFO_BIND
  return false;
}

SEL_CCControlHandler TradeInfoPopup::onResolveCCBCCControlSelector(CCObject* target,
                                                                  const char* name) {
  // Maps the layout's selector names to the handlers. An unknown name resolves to null.
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtn") return cccontrol_selector(TradeInfoPopup::onCloseBtn);
  if (n == "onBuyCdBtn") return cccontrol_selector(TradeInfoPopup::onBuyCdBtn);
  if (n == "onPublishBtn") return cccontrol_selector(TradeInfoPopup::onPublishBtn);
  if (n == "onAddBtn") return cccontrol_selector(TradeInfoPopup::onAddBtn);
  if (n == "onDeleteBtn") return cccontrol_selector(TradeInfoPopup::onDeleteBtn);
  return nullptr;
}

// Looks a bound node up by name over the same member set. An unknown or unbound name gives null.
CCNode* TradeInfoPopup::member(const std::string& name) const {
  const std::pair<const char*, CCNode*> members[] = {
      {"m_titleTxT", m_titleTxT},       {"m_publishLayer", m_publishLayer},
      {"m_publishBtn", m_publishBtn},   {"m_publishImg", m_publishImg},
      {"m_publishInfo", m_publishInfo}, {"m_cdTimeLayer", m_cdTimeLayer},
      {"m_buyCdBtn", m_buyCdBtn},       {"m_cdTimeInfo", m_cdTimeInfo},
      {"m_cdTime", m_cdTime},           {"m_buyCdPrice", m_buyCdPrice},
      {"m_priceTxT", m_priceTxT},       {"m_countTxT", m_countTxT},
      {"m_addBtn", m_addBtn},           {"m_deleteBtn", m_deleteBtn},
      {"deletePrice", deletePrice},     {"speedLayer", speedLayer},
      {"rightImage", rightImage},       {"m_cdTimeInfoTwo", m_cdTimeInfoTwo}};
  for (const auto& entry : members) {
    if (name == entry.first) return entry.second;
  }
  return nullptr;
}

void TradeInfoPopup::initialize() {
  if (m_titleTxT != nullptr) m_titleTxT->setString(rawText("marketTradeInfoTitle"));
  if (m_addBtn != nullptr) {
    m_addBtn->setTitleForState(CCString::create(rawText("marketPopupNewsButton")),
                               CCControlStateNormal);
  }
  // Both cash prices show "1", matching the points < 1 check in the two paid actions.
  if (m_buyCdPrice != nullptr) m_buyCdPrice->setString("1");
  if (deletePrice != nullptr) deletePrice->setString("1");
}

int TradeInfoPopup::cooldownLeft() const {
  // Time left of the paid-advert cool-down; zero or negative once it is over. Example: m_cdStart
  // 1000, m_cdLength 300 and now 1250 give 50.
  return m_cdStart + m_cdLength - CommUtil::getCurrentTime();
}

void TradeInfoPopup::onActive() {
  if (m_addBtn != nullptr) m_addBtn->resetState(1.0f);
  if (m_deleteBtn != nullptr) m_deleteBtn->resetState(1.0f);
  TKGameSession* s = session();
  CCArray* list = s != nullptr ? s->getTradelist() : nullptr;
  // The index is checked against the session's trade list. If it is out of range, or the entry
  // there is not a TKUserTrade (such as a marker string), the previous m_trade is kept.
  if (list != nullptr && m_clickId >= 0 && m_clickId < static_cast<int>(list->count())) {
    if (auto* trade = dynamic_cast<TKUserTrade*>(list->objectAtIndex(m_clickId))) {
      // The new trade is retained before the old one is released, so showing the same trade again
      // never drops it.
      trade->retain();
      CC_SAFE_RELEASE(m_trade);
      m_trade = trade;
    }
  }
  if (m_trade != nullptr) {
    if (m_priceTxT != nullptr) m_priceTxT->setString(std::to_string(m_trade->price).c_str());
    if (m_countTxT != nullptr) {
      m_countTxT->setString((std::to_string(m_trade->itemCnt) + "x").c_str());
    }
    CCNode* root = getDisplyObject();
    if (root != nullptr) {
      // The image from an earlier showing is found by its tag and removed, so images do not pile
      // up on the root.
      if (CCNode* old = root->getChildByTag(kImageTag)) old->removeFromParentAndCleanup(true);
      const std::string frame = std::to_string(m_trade->itemId) + ".png";
      if (CCSprite* image = CommUtil::imageToSprite(frame.c_str(), false)) {
        image->setScale(1.0f);
        image->setTag(kImageTag);
        if (m_countTxT != nullptr) {
          // Placed 40 points to the right of the count label, on its line. Without a count label
          // the sprite keeps its default position.
          image->setPosition(CCPoint(m_countTxT->getPositionX() + 40, m_countTxT->getPositionY()));
        }
        root->addChild(image);
      }
    }
  }
  // The cool-down start is read from the session on each showing. With no session it is 0, so the
  // cool-down counts as over once the current time passes m_cdLength.
  m_cdStart = s != nullptr ? s->adCdStart : 0;
  refreshNews();
}

void TradeInfoPopup::refreshNews() {
  // Both advert layers start hidden and the add button shown. Each branch below turns on only its
  // own face.
  setShown(m_publishLayer, false);
  setShown(m_cdTimeLayer, false);
  setShown(m_addBtn, true);
  // The stall's own advert still runs, so the add button is hidden and m_advertise is left
  // unchanged. Example: putAdTime 5000 and now 10000 give 5000 + 10800 - 10000 = 5800, which hides
  // it.
  if (m_trade != nullptr && m_trade->putAdTime + kAdRuns - CommUtil::getCurrentTime() >= 1) {
    setShown(m_addBtn, false);
    return;
  }
  // Advertising starts selected on every refresh; onPublishBtn and onBuyCdBtn toggle it.
  m_advertise = true;
  TKGameSession* s = session();
  const int points = s != nullptr ? s->pointTime : 0;
  // The advert is free when a stored point exists or the cool-down is over. Otherwise the paid
  // face is drawn and the countdown starts.
  if (points > 0 || cooldownLeft() < 1) {
    setShown(m_publishImg, true);
    setShown(m_publishLayer, true);
    if (m_publishInfo != nullptr) m_publishInfo->setString(rawText("marketPopupAd"));
  } else {
    setShown(speedLayer, true);
    setShown(rightImage, true);
    setShown(m_cdTimeLayer, true);
    if (m_cdTimeInfoTwo != nullptr) m_cdTimeInfoTwo->setString(rawText("marketAdd"));
    if (m_cdTimeInfo != nullptr) m_cdTimeInfo->setString(rawText("marketPopupAdCool"));
    if (m_cdTime != nullptr) {
      m_cdTime->setString(CommUtil::getClockTimeString(cooldownLeft()).c_str());
    }
    // From here onGameTick keeps m_cdTime counting down and calls refreshNews again when the
    // advert becomes free.
    TKGameController::shared()->addGameTickQueue(kTick, this);
  }
  if (m_addBtn != nullptr) {
    m_addBtn->setEnabled(true);
    // The button needs two taps only when cash confirmation is on and the paid face is visible.
    // Every other case needs one.
    const bool paid = m_cdTimeLayer != nullptr && m_cdTimeLayer->isVisible() &&
                      speedLayer != nullptr && speedLayer->isVisible();
    m_addBtn->setTotalTimes(TKConfirmCashLayer::needConfirm() && paid ? 2 : 1);
  }
}

void TradeInfoPopup::onGameTick() {
  TKGameSession* s = session();
  // Same free test as in refreshNews. Once it passes, the countdown entry is dropped and the free
  // face is drawn.
  if ((s != nullptr && s->pointTime > 0) || cooldownLeft() < 1) {
    TKGameController::shared()->removeGameTickQueue(kTick);
    refreshNews();
    return;
  }
  if (m_cdTime != nullptr) {
    m_cdTime->setString(CommUtil::getClockTimeString(cooldownLeft()).c_str());
  }
}

void TradeInfoPopup::onPublishBtn(CCObject*, unsigned int) {
  // Toggles the advert choice. The add button is enabled only while the advert is selected, so a
  // deselected advert cannot be sent.
  m_advertise = !m_advertise;
  setShown(m_publishImg, m_advertise);
  if (m_addBtn != nullptr) m_addBtn->setEnabled(m_advertise);
}

void TradeInfoPopup::onBuyCdBtn(CCObject*, unsigned int) {
  // The same toggle for the paid face, with rightImage showing the choice.
  m_advertise = !m_advertise;
  setShown(rightImage, m_advertise);
  if (m_addBtn != nullptr) m_addBtn->setEnabled(m_advertise);
}

void TradeInfoPopup::backToMarket() {
  TKPopupManager::shared()->showPopup(TradePopup::shared(), true, nullptr, nullptr, true);
}

void TradeInfoPopup::onAddBtn(CCObject* sender, unsigned int) {
  // A refused tap does nothing at all.
  if (!confirmed(sender)) return;
  TKGameSession* s = session();
  TKPlayer* me = player();
  if (s == nullptr || me == nullptr || m_trade == nullptr) return;
  retain();  // showing the market dialog closes this one
  // Paid path: no stored point and the cool-down still running. With less than 1 cash point the
  // recharge dialog opens and nothing is sent. Otherwise buyAdvert runs and a point is added,
  // which the shared code below spends again.
  if (s->pointTime < 1 && cooldownLeft() >= 1) {
    if (me->points < 1) {
      showRecharge();
      // Balances the retain above on this early return.
      release();
      return;
    }
    tradestall::buyAdvert();
    s->pointTime += 1;
    TKGameController::shared()->removeGameTickQueue(kTick);
    refreshNews();
  }
  const int now = CommUtil::getCurrentTime();
  // A new record replaces the old one at the same stall index. It gets createTime now, and
  // putAdTime now only when advertising is chosen (0 otherwise).
  TKUserTrade* fresh = TKUserTrade::create();
  fresh->dataId = m_clickId;
  fresh->createTime = now;
  fresh->itemId = m_trade->itemId;
  fresh->itemCnt = m_trade->itemCnt;
  fresh->price = m_trade->price;
  fresh->putAdTime = m_advertise ? now : 0;
  // A friendUid of 0 keeps the record on sale in TradePopupItem::getType.
  fresh->friendUid = 0;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/TradeCmd");
  command->add("action", "put2Ads");
  command->add("dataid", m_clickId);
  command->add("itemid", m_trade->itemId);
  command->add("itemcnt", m_trade->itemCnt);
  command->add("price", m_trade->price);
  command->add("putAd", m_advertise);
  tradestall::StallChange change(m_clickId);
  s->updateTradeList(fresh, m_clickId);
  // A stored point is spent when one is left; otherwise the cool-down restarts at now. Example:
  // with pointTime 0 and the cool-down over, adCdStart becomes now, and the next advert within
  // m_cdLength is paid.
  if (s->pointTime >= 1) {
    s->pointTime -= 1;
  } else {
    s->adCdStart = now;
  }
  change.attachTo(command, fresh, "advertising a stall");
  command->doSend();
  backToMarket();
  // Balances the retain taken before the market dialog replaced this one.
  release();
}

void TradeInfoPopup::onDeleteBtn(CCObject* sender, unsigned int) {
  if (!confirmed(sender)) return;
  // The cancel runs only after confirmed() passes.
  _onConfirmCashLayer();
}

void TradeInfoPopup::_onConfirmCashLayer() {
  TKGameSession* s = session();
  TKPlayer* me = player();
  if (s == nullptr || me == nullptr || m_trade == nullptr) return;
  // Cancelling costs 1 cash. With less, the recharge dialog opens and the sale stays.
  if (me->points < 1) {
    showRecharge();
    return;
  }
  // As in onAddBtn, this keeps the dialog alive until the method ends, past backToMarket.
  retain();
  TKUserTrade* trade = m_trade;
  // The cash is taken locally before the command is built.
  me->updateCashAndCoin(1, 0);
  tradestall::StallChange change(m_clickId);
  change.cash = 1;
  // The goods go back to the package (the server gives them back too).
  trade->retain();
  change.itemId = trade->itemId;
  change.goods = trade->itemCnt;
  s->updateTradeList(trade, -1);
  s->updatePackageItemCountById(trade->itemId, trade->itemCnt);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("order/TradeCmd");
  command->add("action", "cancelTrade");
  command->add("dataid", m_clickId);
  command->add("itemid", trade->itemId);
  command->add("itemcnt", trade->itemCnt);
  command->add("price", trade->price);
  change.attachTo(command, nullptr, "cancelling a sale");
  // Balances the retain taken before the goods went back.
  trade->release();
  command->doSend();
  backToMarket();
  release();
}

void TradeInfoPopup::onCloseBtn(CCObject*, unsigned int) { backToMarket(); }

void TradeInfoPopup::onClose() {
  // The countdown entry is removed on every close, before the base class closes.
  TKGameController::shared()->removeGameTickQueue(kTick);
  GameUIFactory::onClose();
}

}  // namespace TillKeep
