/*
 * Draws and sells one VIP card. drawCell() stores the card's list index, and every later step
 * reads the card from the session's list by that index, so the cell acts on whatever card sits
 * there at that moment. A tap chooses the cash path (_onConfirmCashLayer, which may turn to
 * recharge or the warning instead) or the store path (buyWithDollar). buyCard() is static and
 * needs no cell: it charges and counts the purchase at once, then sends the command whose undo
 * object reconciles or reverses the change.
 */
#include "View/Dlg/Vip/TKVipCardCell.h"

#include "View/Dlg/Vip/TKVipColumns.h"
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/Pay/TKPay.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipCardData.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Vip/TKVipDlg.h"
#include "View/Dlg/Vip/TKVipRewards.h"
#include "View/Dlg/Vip/TKVipWarn.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Returns null for a negative or past-the-end index, for no session, or for an entry that is not a
// card, so each caller checks the result.
TKVipCardData* cardAt(int index) {
  TKGameVip* vip = sessionVip();
  if (vip == nullptr || index < 0 || index >= static_cast<int>(vip->getCardDataList()->count())) {
    return nullptr;
  }
  return dynamic_cast<TKVipCardData*>(vip->getCardDataList()->objectAtIndex(index));
}

void setText(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) label->setString(value.c_str());
}

void show(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

// Tiers 1 and 2 have their own prices; any other tier shows the last one.
std::string storePrice(int tier) {
  if (tier == 1) return "9.99";
  if (tier == 2) return "19.99";
  return "99.9";
}

}  // namespace

TKVipCardCell* TKVipCardCell::create() {
  auto* cell = new TKVipCardCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

bool TKVipCardCell::init() {
  // A layout that fails to load makes init fail, and create() then deletes the cell and returns
  // null.
  if (!TKCellBase::init() || !readCcbiFile("vipCardItem.ccbi")) return false;
  // The whole card zooms with its button.
  if (m_cellLayer != nullptr && imageBtn1 != nullptr) {
    // Retained across the move, because removing the layer from its parent could drop its last
    // reference before addChild takes a new one.
    m_cellLayer->retain();
    m_cellLayer->removeFromParentAndCleanup(false);
    imageBtn1->addChild(m_cellLayer);
    m_cellLayer->release();
  }
  return true;
}

void TKVipCardCell::drawCell(int index) {
  m_cardIndex = index;
  TKVipCardData* card = cardAt(index);
  if (card == nullptr) return;
  // A cash price below the list price is a discount: list 300 and cash 240 show 300 as the old
  // price and 240 as the current one in the discount node. An equal or higher cash price shows
  // only the cash price.
  if (card->cashPrice < card->listPrice) {
    show(specBuyNode, true);
    show(buyNode, false);
    setText(specRawBuyTF, std::to_string(card->listPrice));
    setText(specCurBuyTF, std::to_string(card->cashPrice));
    show(specTipSp, true);
    if (specTipTF != nullptr) {
      specTipTF->setFontSize(30);
      UIUtil::fitlabelForHeight(specTipTF,
                                TKLocalization::sharedLocalization()->getRawText("vipCardTitle5"));
    }
  } else {
    show(specBuyNode, false);
    show(buyNode, true);
    show(specTipSp, false);
    setText(buyTF, std::to_string(card->cashPrice));
  }
  drawPurchasesLeft(card);
  if (dayTF != nullptr) {
    dayTF->setVisible(true);
    setText(dayTF, TKLocalization::sharedLocalization()->getTextEx(
                       "vipCardTitle4", std::to_string(card->cardValue).c_str()));
  }
  // Runs after the price branch, so for a store-priced card the store price overwrites buyTF and
  // the dollar sign replaces the cash icon.
  if (card->priceTier > 0) {
    show(costiconSp, false);
    show(dollarSp, true);
    setText(buyTF, storePrice(card->priceTier));
  } else {
    show(costiconSp, true);
    show(dollarSp, false);
  }
}

void TKVipCardCell::drawPurchasesLeft(TKVipCardData* card) {
  if (maxBuyTF == nullptr) return;
  // A limit below 1 means no limit, so no count is shown.
  if (card->buyLimit < 1) {
    maxBuyTF->setVisible(false);
    return;
  }
  TKGameVip* vip = sessionVip();
  // Purchases left is the limit minus the count bought: a limit of 3 with 1 bought shows 2.
  const int bought = vip != nullptr ? vip->getUserData()->getBuyCardCnt(card->cardId) : 0;
  maxBuyTF->setVisible(true);
  maxBuyTF->setFontSize(25);
  UIUtil::fitlabelForHeight(maxBuyTF, TKLocalization::sharedLocalization()->getTextEx(
                                          "vipCard8", std::to_string(card->buyLimit - bought).c_str()));
}

void TKVipCardCell::onImageBtnClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  // A drag that scrolled the table is not a tap, so nothing is bought.
  if (button != nullptr && button->dragMoved) return;  // the list was slid
  // Only the first four cards send an analytics value, offset by 4: card 0 sends "Level14_4" and
  // card 3 sends "Level14_7".
  if (m_cardIndex >= 0 && m_cardIndex <= 3) {
    TKDevice::onUMEvent("Level14", "Level14_" + std::to_string(m_cardIndex + 4));
  }
  TKVipCardData* card = cardAt(m_cardIndex);
  if (card == nullptr) return;
  // A tier below 1 marks a cash price; any higher tier goes through the store.
  if (card->priceTier < 1) {
    _onConfirmCashLayer();
  } else {
    buyWithDollar();
  }
}

void TKVipCardCell::buyWithDollar() {
  // A store-priced card is bought through the store: its product is
  // "vip_" and the card id; the game server gives the days once the store's
  // payment report is verified, and that answer brings the new VIP record.
  TKVipCardData* card = cardAt(m_cardIndex);
  if (card == nullptr) return;
  const std::string product = "vip_" + std::to_string(card->cardId);
  const char* fee = card->priceTier == 1 ? "9.99" : card->priceTier == 2 ? "19.99" : "99.9";
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  // The order joins the player's uid and the card id, using 0 as the uid when no player is active.
  const std::string order = std::to_string(me != nullptr ? me->gameuid : 0) + ":vip:" +
                            std::to_string(card->cardId);
  TKPay::purchase(product.c_str(), fee,
                  TKLocalization::sharedLocalization()->getRawText("vipCardTitle1"), 1,
                  order.c_str());
}

void TKVipCardCell::_onConfirmCashLayer() {
  TKVipCardData* card = cardAt(m_cardIndex);
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (card == nullptr || me == nullptr) return;
  const int price = card->cashPrice;
  // A price below 1 skips the balance check. A short balance opens the recharge dialog on its cash
  // page and buys nothing.
  if (price >= 1 && !me->playerPointIsEnough(price)) {
    if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
      TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
    }
    return;
  }
  // Unless the setting is exactly 1, the warning takes over with the price, the days and the
  // index, and nothing is bought here.
  if (TKStaticData::shared()->getVipInt("vipBuyNotTip", 0) != 1) {
    TKDevice::onUMEvent("Level14", "Level14_9");
    TKVipWarn::shared()->onShow(price, card->cardValue, m_cardIndex);
    return;
  }
  card->retain();  // the purchase may take the card off the list
  buyCard(card, price);
  // Redrawn at once because buyCard has already counted the purchase locally.
  drawPurchasesLeft(card);
  card->release();
  TKDevice::onUMEvent("Level14", "Level14_10");
  // Closes the popup manager's current popup once the purchase has been sent.
  TKPopupManager::shared()->closePopup();
}

void TKVipCardCell::buyCard(TKVipCardData* card, int price) {
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  TKGameVip* vip = sessionVip();
  if (card == nullptr || me == nullptr || vip == nullptr) return;
  const int cardId = card->cardId;
  const int days = card->cardValue;
  // Cash is spent and the count raised before the command is sent, so the screen shows the
  // purchase at once; the callbacks below reconcile or reverse both.
  me->updateCashAndCoin(price, 0);
  vip->getUserData()->addBuyCardCnt(cardId);

  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("VipCardCmd");
  command->add("action", "buyCard");
  command->add("cardId", cardId);
  command->add("cash", price);
  TKCommandUndo* undo = TKCommandUndo::create();
  // The callback captures only values, not this cell or the card, and looks up the player and the
  // VIP record again when the reply arrives.
  undo->onReply = [price](TKNetResult* reply) {
    int cost = price;
    // readCost may replace cost with the server's figure, and only the difference is charged:
    // price 100 with a server cost of 80 calls updateCashAndCoin(-20), which gives 20 back.
    TKVipRewards::readCost(reply != nullptr ? reply->getResultData() : nullptr, cost);
    TKPlayer* buyer = TKGameObjectManager::shared()->getActivePlayer();
    if (buyer != nullptr && cost != price) buyer->updateCashAndCoin(cost - price, 0);
    if (TKGameVip* owner = sessionVip()) {
      owner->updateDataBase(reply);
      owner->cardBought = true;  // the card tab redraws the time left
      // What reads the player's VIP flag (the train's help requests) sees
      // the card at once, as the next load would.
      if (buyer != nullptr && owner->isVip()) buyer->isVip = 1;
    }
  };
  undo->onRefused = [price, cardId](TKNetResult*) {
    CCLog("VIP card %d refused: %d cash given back", cardId, price);
    if (TKPlayer* buyer = TKGameObjectManager::shared()->getActivePlayer()) {
      // A negative amount gives back what the earlier updateCashAndCoin(price, 0) spent.
      buyer->updateCashAndCoin(-price, 0);
    }
    if (TKGameVip* owner = sessionVip()) {
      TKVipUserData* user = owner->getUserData();
      // lowerCount rewrites the purchase count text with this card's entry lowered, which reverses
      // addBuyCardCnt.
      user->buyCardText = TKVipRewards::lowerCount(user->buyCardText, cardId);
      // Set so the card tab rebuilds its table on its next visit and shows the card again if its
      // limit had removed it.
      owner->cardBought = true;
    }
  };
  undo->attachTo(command);
  command->doSend();

  // Shown as soon as the command leaves, before any reply arrives.
  TKShowScrollingText::create(
      TKLocalization::sharedLocalization()->getTextEx("vipCardTitle10",
                                                      std::to_string(days).c_str()),
      CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32.0f);
}

}  // namespace TillKeep
