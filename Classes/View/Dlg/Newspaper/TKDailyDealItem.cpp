/*
 * Fills and runs the newspaper's daily-deal entry. setDailyDeal reads the list entry's "itemid"
 * and "price" and derives from them the goods count, the goods picture and the old price. A tap
 * checks the newspaper's purchases left and opens a cash confirmation; its OK calls okBuyGoods,
 * which checks storage and cash before _onConfirmCashLayer sends the purchase. The purchase
 * changes cash and package at once, a refusal undoes exactly those amounts, and retBuy takes the
 * server's purchases left, points and item totals. Count and price are read back from the labels,
 * so setDailyDeal must have filled them first.
 */
#include "View/Dlg/Newspaper/TKDailyDealItem.h"

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Newspaper/Newspaper.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;

namespace TillKeep {

namespace {

std::string raw(const char* key) {
  const char* text = TKLocalization::sharedLocalization()->getRawText(key);
  // A key that has no localized text is shown as the key itself.
  return text != nullptr ? text : key;
}

std::string textAt(CCDictionary* entry, const char* key) {
  auto* text = entry != nullptr ? dynamic_cast<CCString*>(entry->objectForKey(key)) : nullptr;
  // A missing key, a null entry or a value that is not a string gives an empty string.
  return text != nullptr ? text->getCString() : "";
}

int labelInt(CCLabelTTF* label) {
  // A missing label reads as 0, and okBuyGoods and the purchase then use that 0 as count or price.
  return label != nullptr ? CommUtil::toInt(label->getString()) : 0;
}

TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

}  // namespace

// If init fails, the object is freed and null is returned. Otherwise the object is handed to the
// autorelease pool, and the caller must retain it to keep it.
TKDailyDealItem* TKDailyDealItem::create() {
  auto* item = new TKDailyDealItem();
  if (!item->init()) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

TKDailyDealItem* TKDailyDealItem::newDailyDealItem(CCNode* slot) {
  TKDailyDealItem* item = create();
  if (item != nullptr) item->embed("dailyDealItemRender.ccbi", "TKDailyDealItem", slot, kSlotTag);
  return item;
}

TKDailyDealItem::~TKDailyDealItem() {
  CCNode* members[] = {m_title, m_info1, m_cnt, m_info3, m_time, m_image, m_oldPrice,
                       m_discountPrice};
  for (CCNode* node : members) CC_SAFE_RELEASE(node);
}

bool TKDailyDealItem::bindMember(const std::string& name, CCNode* node) {
  if (name == "title_txt") return bindTypedMember(m_title, node);
  if (name == "info1_txt") return bindTypedMember(m_info1, node);
  if (name == "cnt_txt") return bindTypedMember(m_cnt, node);
  if (name == "info3_txt") return bindTypedMember(m_info3, node);
  if (name == "time_txt") return bindTypedMember(m_time, node);
  if (name == "image") return bindTypedMember(m_image, node);
  if (name == "old_price") return bindTypedMember(m_oldPrice, node);
  if (name == "discount_price") return bindTypedMember(m_discountPrice, node);
  return false;
}

CCLabelTTF* TKDailyDealItem::getLabel(const std::string& member) const {
  if (member == "title_txt") return m_title;
  if (member == "info1_txt") return m_info1;
  if (member == "cnt_txt") return m_cnt;
  if (member == "info3_txt") return m_info3;
  if (member == "time_txt") return m_time;
  if (member == "old_price") return m_oldPrice;
  if (member == "discount_price") return m_discountPrice;
  return nullptr;
}

void TKDailyDealItem::setDailyDeal(CCDictionary* entry) {
  m_dealId = CommUtil::toInt(textAt(entry, "itemid"));
  const int price = CommUtil::toInt(textAt(entry, "price"));
  // Worked example: itemid 10305 gives count 10305 / 100 % 10 = 3 and goods 10305 - 300 = 10005,
  // so the picture is "10005.png" and the count label reads "3X".
  const int count = dealCount(m_dealId);
  const int goods = dealGoods(m_dealId);
  if (m_image != nullptr) {
    if (CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
            (std::to_string(goods) + ".png").c_str())) {
      m_image->setDisplayFrame(frame);
    }
    // The image is halved even when no frame is found; in that case it keeps its layout frame.
    m_image->setScale(0.5f);
  }
  if (m_info1 != nullptr) m_info1->setString(raw("Offers").c_str());
  if (m_cnt != nullptr) m_cnt->setString((std::to_string(count) + "X").c_str());
  if (m_title != nullptr) UIUtil::fitLabelText(m_title, raw("DailyDeal"), false);
  if (m_info3 != nullptr) UIUtil::fitLabelText(m_info3, raw("Timeleft"), false);
  // oldPrice divides the price by 0.8 and truncates the result to int.
  if (m_oldPrice != nullptr) UIUtil::fitLabelText(m_oldPrice, std::to_string(oldPrice(price)), false);
  if (m_discountPrice != nullptr) {
    UIUtil::fitLabelText(m_discountPrice, std::to_string(price), false);
  }
}

std::string TKDailyDealItem::formatDayHour(int seconds) {
  // Worked example: 90000 seconds gives days 1 and rest 3600, so hours 3600 / 3600 + 1 = 2 and the
  // text is "1D2H". Any whole number of days, 0 included, gives "0D0H".
  const int days = seconds / 86400;
  const int rest = seconds - 86400 * days;
  if (rest == 0) return "0D0H";
  return std::to_string(days) + "D" + std::to_string(rest / 3600 + 1) + "H";
}

void TKDailyDealItem::updateTime(int seconds) {
  if (m_time != nullptr) m_time->setString(formatDayHour(seconds).c_str());
}

void TKDailyDealItem::onCellClick(CCObject*, unsigned int) {
  // The marker is released first, so the button is back at idle priority whichever branch follows.
  releaseMark();
  // itemCnt comes from the server's "itemcnt" in retBuy. Below 1, only a red scrolling text
  // appears and no confirmation opens.
  if (Newspaper::shared()->itemCnt < 1) {
    TKShowScrollingText::create(raw("BuyAtimes"), CCPoint(0, 0), 3, ccc3(255, 0, 0), 32);
    return;
  }
  // The confirmation layer is shared, so every setter below overwrites what an earlier caller
  // left. Clearing the cancel and close callbacks keeps stale ones from firing.
  TKPopupManager::shared()->closePopup();
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  confirm->setInfo(TKLocalization::sharedLocalization()->getTextEx(
      "Paycash", std::to_string(labelInt(m_discountPrice)).c_str()));
  confirm->setOkTextStr(raw("ok"));
  confirm->setCancelTextStr(raw("cancel"));
  confirm->setType("normal");
  confirm->setOkFunction(CCCallFunc::create(this, callfunc_selector(TKDailyDealItem::okBuyGoods)));
  confirm->setCancelFunction(nullptr);
  confirm->setCloseFunction(nullptr);
  TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
}

void TKDailyDealItem::okBuyGoods() {
  TKGameSession* s = session();
  TKPlayer* player = me();
  if (s == nullptr || player == nullptr) return;
  const int materials = s->getMaterialItemNum();
  const int count = labelInt(m_cnt);
  // Worked example: with materialMax 100 and 98 materials held, buying 3 makes 101, which is more
  // than 100, so the purchase is refused.
  if (player->materialMax < count + materials) {
    TKShowScrollingText::create(raw("materialStorageFullToClick"), CCPoint(0, 0), 3, ccBLACK, 32);
    return;
  }
  // If the player has too little cash, the recharge popup opens instead of the purchase.
  if (!player->playerPointIsEnough(labelInt(m_discountPrice))) {
    TKPopupManager::shared()->showPopup(TKRechargeLayer::setShowCash(), true, nullptr, nullptr,
                                        true);
    return;
  }
  _onConfirmCashLayer();
}

void TKDailyDealItem::_onConfirmCashLayer() {
  // Price and count are taken from the labels as setDailyDeal wrote them.
  const int price = labelInt(m_discountPrice);
  const int count = labelInt(m_cnt);
  const int goods = dealGoods(m_dealId);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("BuyItemCommand");
  command->add("itemId", std::to_string(m_dealId));
  command->add("itemAccount", count);
  command->setCanResend(false);
  // Shown at once; a refusal takes back exactly this purchase, a reply's
  // cash is the server's.
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->keep(this);
  undo->onReply = [this](TKNetResult* result) { retBuy(result); };
  // The refusal handler captures plain values rather than the labels. It therefore reverses
  // exactly the amounts applied below. updateCashAndCoin deducts its argument, so -price pays the
  // cash back.
  undo->onRefused = [price, goods, count](TKNetResult*) {
    if (TKPlayer* player = me()) player->updateCashAndCoin(-price, 0);
    if (TKGameSession* s = session()) s->updatePackageItemCountById(goods, -count);
  };
  undo->attachTo(command);
  // The purchase is applied before sending, so cash drops and goods appear at once.
  if (TKPlayer* player = me()) player->updateCashAndCoin(price, 0);
  if (TKGameSession* s = session()) s->updatePackageItemCountById(goods, count);
  command->doSend();
}

void TKDailyDealItem::retBuy(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  // A reply that is not a TKNetResult gives no data. The list is still read, itemCnt becomes 0,
  // and points and items stay as they are.
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  // The reply's newspaper list is the next one shown: once the day's last
  // purchase is used the front page is back, with the offers placed for it.
  TKGameController::shared()->readNewspaperList(result);
  // The purchases left the server counts; none when it does not say.
  Newspaper::shared()->itemCnt =
      data != nullptr && data->objectForKey("itemcnt") != nullptr
          ? CommUtil::toInt(textAt(data, "itemcnt"))
          : 0;
  TKPlayer* player = me();
  if (data != nullptr && player != nullptr && data->objectForKey("points") != nullptr) {
    const int points = CommUtil::toInt(textAt(data, "points"));
    // updateCashAndCoin deducts its argument, so passing own points minus server points makes the
    // balance equal the server's. Example: own 500 and server 450 deducts 50. A negative server
    // value is ignored.
    if (points >= 0 && points != player->points) {
      player->updateCashAndCoin(player->points - points, 0);
    }
  }
  auto* items = data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("items")) : nullptr;
  TKGameSession* s = session();
  if (items != nullptr && s != nullptr) {
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(items, element) {
      auto* total = dynamic_cast<CCString*>(element->getObject());
      const std::string id = element->getStrKey();
      // Only keys made of digits, with a total of 0 or more, are taken. Each package count is
      // moved to the server's total by adding the difference. Example: 4 held and server total 7
      // adds 3.
      if (total == nullptr || total->intValue() < 0 || id.empty() ||
          id.find_first_not_of("0123456789") != std::string::npos) {
        continue;
      }
      s->updatePackageItemCountById(id, total->intValue() - s->getItemCountInPackageById(id));
    }
  }
}

}  // namespace TillKeep
