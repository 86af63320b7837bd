/*
 * Drives one page of the thank-you letter book. It binds the page layout's nodes, fills them from
 * a gift entry or a cover/end marker, and turns a tap on a gift page into a letter exchange. A tap
 * runs onCellClick, then either the confirmation (confirmOk) or the shortage dialog (warnOkback,
 * which charges the cash first), then doGetGiftAction, which takes the letters before sending. A
 * LetterExchange keeps what was taken: on refusal it puts that back, and on acceptance it applies
 * the server's figures and forwards the reply to cmdCallBack. The count label also stores the
 * price, which needCount reads back.
 */
#include "View/Dlg/ThanksLetter/TKThanksLetterItem.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/ThanksLetter/TKThanksLetterLayer.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Tag given to the loaded page layout; it has the same value as the book layer's popup tag.
constexpr int kPageTag = 2450;
// Tag of the picture on the trailer layer, which lets a cover or end page add it only once.
constexpr int kPictureTag = 100;
// The cell button's touch priority doubles as the pressed flag: 1 means pressed, 32 means released
// (see isPressed and setPressed).
constexpr int kPressed = 1;
constexpr int kReleased = 32;

TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void floatingMessage(const char* key) {
  TKShowScrollingText::create(text(key), CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32);
}

// Returns the string stored under key. It returns an empty string when the dictionary is null, the
// key is absent or the value is not a CCString.
std::string stringOf(CCDictionary* dict, const char* key) {
  auto* value = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

// One exchange sent: what it took, given back when the server refuses it.
class LetterExchange : public CCObject {
 public:
  // Retains the page so the reply can still reach it, even if the book recreates its items in
  // initialize meanwhile.
  LetterExchange(TKThanksLetterItem* item, int letters, int cash)
      : m_item(item), m_letters(letters), m_cash(cash) {
    m_item->retain();
  }
  ~LetterExchange() override { m_item->release(); }

  // A reply without a "gift" dictionary counts as a refusal and gives everything back. Otherwise
  // giftCard and points are overwritten only when the reply carries them, and then the page
  // handles the gift.
  void onReply(CCObject* result) {
    auto* reply = dynamic_cast<TKNetResult*>(result);
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    if (data == nullptr || dynamic_cast<CCDictionary*>(data->objectForKey("gift")) == nullptr) {
      giveBack();
      return;
    }
    // The server's letters and cash over the page's reckoning.
    if (TKPlayer* player = me()) {
      if (data->objectForKey("giftCard") != nullptr) {
        player->giftCard = data->valueForKey("giftCard")->intValue();
      }
      if (data->objectForKey("points") != nullptr) {
        player->points = data->valueForKey("points")->intValue();
      }
      player->updatePlayerData("giftCard", 0);  // announces the figures
    }
    m_item->cmdCallBack(result);
  }
  void onRefused(CCObject*) { giveBack(); }

 private:
  // Undoes doGetGiftAction and warnOkback: the letters come back as a positive change, and the
  // cash is passed negated to reverse the charge.
  void giveBack() {
    TKPlayer* player = me();
    if (player == nullptr) return;
    if (m_cash > 0) player->updateCashAndCoin(-m_cash, 0);
    player->updatePlayerData("giftCard", m_letters);
  }

  TKThanksLetterItem* m_item;
  int m_letters;
  int m_cash;
};
}  // namespace

// Two-phase creation: a failed init deletes the object; success hands it to the autorelease pool.
TKThanksLetterItem* TKThanksLetterItem::create() {
  auto* item = new TKThanksLetterItem();
  if (!item->init()) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

// Releases each node bound in onAssignCCBMemberVariable; fields that were never bound are still
// null.
TKThanksLetterItem::~TKThanksLetterItem() {
  CC_SAFE_RELEASE(cellButton);
  CC_SAFE_RELEASE(TrailerLayer);
  CC_SAFE_RELEASE(normalLayer);
  CC_SAFE_RELEASE(name);
  CC_SAFE_RELEASE(info01);
  CC_SAFE_RELEASE(info02);
  CC_SAFE_RELEASE(info03);
  CC_SAFE_RELEASE(count);
  CC_SAFE_RELEASE(pointCnt);
  CC_SAFE_RELEASE(totalInfo);
  CC_SAFE_RELEASE(packageImg);
  CC_SAFE_RELEASE(itemImage01);
  CC_SAFE_RELEASE(itemImage02);
}

bool TKThanksLetterItem::init() {
  setClassName("TKThanksLetterItem");
  setOpenEffect(false);
  return true;
}

SEL_MenuHandler TKThanksLetterItem::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKThanksLetterItem::onResolveCCBCCControlSelector(CCObject*, const char*) {
  return nullptr;
}

void TKThanksLetterItem::onNodeLoaded(CCNode*, CCNodeLoader*) {}

// Binds the named layout node to its field. It returns false for another target, a null name or an
// unknown name, so those names count as not bound here.
bool TKThanksLetterItem::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                   CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string member = memberName;
  if (member == "cellButton") {
    bindRetainedMember(cellButton, node);
  } else if (member == "TrailerLayer") {
    bindRetainedMember(TrailerLayer, node);
  } else if (member == "normalLayer") {
    bindRetainedMember(normalLayer, node);
  } else if (member == "name") {
    bindRetainedMember(name, node);
  } else if (member == "info01") {
    bindRetainedMember(info01, node);
  } else if (member == "info02") {
    bindRetainedMember(info02, node);
  } else if (member == "info03") {
    bindRetainedMember(info03, node);
  } else if (member == "count") {
    bindRetainedMember(count, node);
  } else if (member == "pointCnt") {
    bindRetainedMember(pointCnt, node);
  } else if (member == "totalInfo") {
    bindRetainedMember(totalInfo, node);
  } else if (member == "packageImg") {
    bindRetainedMember(packageImg, node);
  } else if (member == "itemImage01") {
    bindRetainedMember(itemImage01, node);
  } else if (member == "itemImage02") {
    bindRetainedMember(itemImage02, node);
  } else {
    return false;
  }
  return true;
}

// Retaining before releasing keeps the button alive when the same button is set again.
void TKThanksLetterItem::setCellButton(CCControlButton* button) {
  CC_SAFE_RETAIN(button);
  CC_SAFE_RELEASE(cellButton);
  cellButton = button;
}

void TKThanksLetterItem::newThanksLetterItem(CCNode* cell) {
  readCcbiFile("thanksLetterItem.ccbi", "TKThanksLetterItem", cell, kPageTag, 0, false);
  if (CCNode* root = getDisplyObject()) root->setScale(1.0f);
}

// The cell button stays hidden and disabled; it only carries the pressed flag in its touch
// priority.
void TKThanksLetterItem::initialize() {
  if (cellButton != nullptr) {
    cellButton->setVisible(false);
    cellButton->setTouchPriority(kReleased);
    cellButton->setEnabled(false);
  }
  if (info01 != nullptr) info01->setString(text("thanksletter_contain"));
  if (info02 != nullptr) info02->setString(text("thanksletter_or"));
  if (info03 != nullptr) info03->setString(text("thanksletter_or"));
}

bool TKThanksLetterItem::isPressed() {
  return cellButton != nullptr && cellButton->getTouchPriority() == kPressed;
}

void TKThanksLetterItem::setPressed(bool pressed) {
  if (cellButton != nullptr) cellButton->setTouchPriority(pressed ? kPressed : kReleased);
}

void TKThanksLetterItem::setThanksLetterItem(CCObject* content) {
  TKPlayer* player = me();
  const int letters = player != nullptr ? player->giftCard : 0;
  // A text names the cover or end page. The trailer layer, with a picture named after the text
  // (e.g. "ThkTopPage.png"), replaces the gift layer, and only the cover shows the total: 12
  // letters give "12/40". The early return keeps the reset below from hiding it again.
  if (auto* page = dynamic_cast<CCString*>(content)) {
    const std::string which = page->getCString();
    if (totalInfo != nullptr) {
      if (which == "ThkTopPage") {
        totalInfo->setString((CommUtil::int2String(letters) + "/40").c_str());
        totalInfo->enableStroke(ccc3(0, 0, 0), 2);
      } else {
        totalInfo->setVisible(false);
        totalInfo->disableStroke();
      }
    }
    if (TrailerLayer != nullptr) {
      if (TrailerLayer->getChildByTag(kPictureTag) == nullptr) {
        CCSprite* picture =
            TKTextureController::shared()->createSpriteTryFromSheet((which + ".png").c_str());
        picture->setAnchorPoint(CCPoint(0, 1));
        TrailerLayer->addChild(picture, 0, kPictureTag);
      }
      TrailerLayer->setVisible(true);
    }
    if (normalLayer != nullptr) normalLayer->setVisible(false);
    if (which == "ThkTopPage" && totalInfo != nullptr) totalInfo->setVisible(true);
    return;
  }
  // A gift entry from the book's table. With needCnt "10", holding 4 letters colors the count red,
  // and holding 10 or more colors it orange. The "type" becomes the giftIndex that the exchange
  // sends.
  if (auto* entry = dynamic_cast<CCDictionary*>(content)) {
    const std::string box = stringOf(entry, "name");
    const std::string need = stringOf(entry, "needCnt");
    if (name != nullptr) name->setString(text(("thanksletter_" + box).c_str()));
    if (count != nullptr) {
      count->setString(need.c_str());
      count->setColor(letters < std::atoi(need.c_str()) ? ccc3(255, 0, 0) : ccc3(255, 165, 0));
      count->enableStroke(ccc3(0, 0, 0), 2);
    }
    m_giftType = std::atoi(stringOf(entry, "type").c_str());
    if (packageImg != nullptr) {
      if (CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
              (box + ".png").c_str())) {
        packageImg->setDisplayFrame(frame);
      }
    }
    displayerReward(stringOf(entry, "reward"));
  }
  // Reached for a dictionary and for any other content, including null: the gift layer shows, and
  // null leaves the gift's labels as they were.
  if (TrailerLayer != nullptr) TrailerLayer->setVisible(false);
  if (normalLayer != nullptr) normalLayer->setVisible(true);
  if (totalInfo != nullptr) totalInfo->setVisible(false);
}

// For "230071-1,100020-3", the first pair's id names itemImage01's frame, and the second pair
// names itemImage02's frame and sets pointCnt to "3x". Pairs beyond the second, and pairs without
// a '-', are skipped.
void TKThanksLetterItem::displayerReward(const std::string& reward) {
  std::vector<std::string> pairs;
  CommUtil::splitStr(reward, ",", pairs);
  for (size_t i = 0; i < pairs.size() && i < 2; ++i) {
    std::vector<std::string> parts;
    CommUtil::splitStr(pairs[i], "-", parts);
    if (parts.size() < 2) continue;
    CCSprite* icon = i == 0 ? itemImage01 : itemImage02;
    if (icon != nullptr) {
      if (CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
              (parts[0] + ".png").c_str())) {
        icon->setDisplayFrame(frame);
      }
    }
    if (i == 1 && pointCnt != nullptr) pointCnt->setString((parts[1] + "x").c_str());
  }
}

// The price is read back from the count label, so it is only meaningful after a gift entry was
// shown; text that is not a number gives 0.
int TKThanksLetterItem::needCount() {
  return count != nullptr ? std::atoi(count->getString()) : 0;
}

// Reopens the book popup after a dialog is dismissed.
void TKThanksLetterItem::showBook() {
  TKPopupManager::shared()->showPopup(TKThanksLetterLayer::shared(), true, nullptr, nullptr, true);
}

void TKThanksLetterItem::onCellClick() {
  // Only gift pages react, because the cover and end page hide the gift layer.
  if (normalLayer == nullptr || !normalLayer->isVisible()) return;
  TKGameSession* s = session();
  // A gift still pending in the session blocks any new exchange.
  if (s != nullptr && s->getGiftCardReward() != nullptr) {
    floatingMessage("thanksletter_exist");
    return;
  }
  setPressed(false);
  TKPlayer* player = me();
  const int need = needCount();
  const int have = player != nullptr ? player->giftCard : 0;
  // Example: need 10 and have 4 sends "6" under key "100036" and a cost of 18 to the dialog.
  if (have < need) {
    CCDictionary* missing = CCDictionary::create();
    missing->setObject(CCString::create(CommUtil::int2String(need - have)), "100036");
    // The dialog shows the price this page charges (3 cash a letter), not a
    // price of its own for the letters.
    TKWarnLayer::shared()->show(
        missing, (need - have) * kCashPerLetter,
        CCCallFuncO::create(this, callfuncO_selector(TKThanksLetterItem::warnOkback), nullptr),
        CCCallFuncO::create(this, callfuncO_selector(TKThanksLetterItem::warncancelBack), nullptr),
        false);
    return;
  }
  // Enough letters: the confirmation names the price and the box. Ok leads to confirmOk, while
  // cancel and close reopen the book.
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  const std::string needText = CommUtil::int2String(need);
  const std::string boxName = name != nullptr ? name->getString() : "";
  confirm->setInfo(TKLocalization::sharedLocalization()->getText(
      "thanksletter_exchagetip", needText.c_str(), "Giftcard", boxName.c_str(), nullptr));
  confirm->setOkTextStr(text("ok"));
  confirm->setCancelTextStr(text("cancel"));
  confirm->setType("normal");
  confirm->setOkFunction(CCCallFunc::create(this, callfunc_selector(TKThanksLetterItem::confirmOk)));
  confirm->setCancelFunction(
      CCCallFunc::create(this, callfunc_selector(TKThanksLetterItem::cancelBack)));
  confirm->setCloseFunction(
      CCCallFunc::create(this, callfunc_selector(TKThanksLetterItem::cancelBack)));
  TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
}

void TKThanksLetterItem::confirmOk() {
  // No cash is spent on this path, so a refusal gives back only the letters.
  m_cashSpent = 0;
  doGetGiftAction(false);
}

void TKThanksLetterItem::cancelBack() { showBook(); }

void TKThanksLetterItem::warncancelBack(CCObject*) { showBook(); }

void TKThanksLetterItem::warnOkback(CCObject*) {
  TKPlayer* player = me();
  if (player == nullptr) return;
  // The shortage is recomputed from the current letter count rather than taken from the dialog,
  // and is clamped at 0.
  const int missing = needCount() - player->giftCard;
  const int cost = (missing > 0 ? missing : 0) * kCashPerLetter;
  if (player->playerPointIsEnough(cost)) {
    // The cash is charged before sending, and m_cashSpent carries it into doGetGiftAction. Without
    // enough cash, the recharge dialog opens instead and nothing is sent.
    player->updateCashAndCoin(cost, 0);
    m_cashSpent = cost;
    doGetGiftAction(true);
    return;
  }
  if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
}

void TKThanksLetterItem::doGetGiftAction(bool useCash) {
  TKPopupManager::shared()->closePopup();
  TKPlayer* player = me();
  if (player == nullptr) return;
  // With cash, all letters held are taken and the cash covers the rest; without cash, exactly the
  // price is taken. Example: price 10 with 4 letters held takes 4 letters and 18 cash.
  const int taken = useCash ? player->giftCard : needCount();
  player->updatePlayerData("giftCard", -taken);
  // The exchange records what was taken. Clearing m_cashSpent keeps a later exchange from reusing
  // it.
  auto* exchange = new LetterExchange(this, taken, useCash ? m_cashSpent : 0);
  exchange->autorelease();
  m_cashSpent = 0;
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ThanksLetterCmd");
  // "count" carries the letter count after the letters were taken.
  command->add("count", player->giftCard);
  command->add("action", "exchangeGift");
  command->add("useCash", useCash ? 1 : 0);
  command->add("giftIndex", m_giftType);
  command->setSuccessCallback(
      CCCallFuncO::create(exchange, callfuncO_selector(LetterExchange::onReply), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(exchange, callfuncO_selector(LetterExchange::onRefused), nullptr));
  command->doSend();
}

// A reply without a gift dictionary changes nothing. Otherwise a gift already pending goes to
// TKNpcManager::getGiftCardReward before the new gift takes its place in the session.
void TKThanksLetterItem::cmdCallBack(CCObject* result) {
  auto* reply = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  auto* gift = data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("gift")) : nullptr;
  if (gift == nullptr) return;
  floatingMessage("exchangeGift_sucTip");
  TKGameSession* s = session();
  if (s == nullptr) return;
  if (s->getGiftCardReward() != nullptr) TKNpcManager::shared()->getGiftCardReward();
  s->setGiftCardReward(gift);
  TKNpcManager::shared()->addPostman(2);
}

}  // namespace TillKeep
