/*
 * Runs the ten-day discount offer dialog, a shared popup whose state lives in the activity
 * manager's offer record ("buyday", "isbuy", "hasaward", "itemconfig", "number"). onActive
 * rebuilds the day list from "itemconfig" and calls updateDataBase. updateDataBase copies the
 * record into fields and draws the buttons, the day marks and the current day's goods. Buying a
 * day changes cash, record and goods at once and sends "buyItemByDay"; a DayPurchase restores them
 * on refusal or takes the server's balances on success. On the box days, opening the box sends
 * "getAwardByKey"; BoxOpening passes the answer to onBoxAnswered, and waitTime completes the
 * collection after five seconds or on the collect button.
 */
#include "View/Dlg/Offers/TKDiscountLayer.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Controller/TKActivityManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Widget/TKBushNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
constexpr int kPopupTag = 2461;
// The HUD activity button that updateActivityBtn shows or hides for this offer.
constexpr int kTenDayButton = 2;
constexpr int kLootContainer = 2500;
constexpr int kDays = 10;
// Seconds between the box's answer and its automatic collection in waitTime.
constexpr float kCollectWait = 5.0f;
const char* const kKey = "BuyTenDay";

TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

std::string field(CCDictionary* dict, const char* key) {
  auto* value = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

// A missing field or one that is not a number reads as 0, because atoi returns 0 for it.
int intField(CCDictionary* dict, const char* key) { return std::atoi(field(dict, key).c_str()); }

void setField(CCDictionary* dict, const char* key, const std::string& value) {
  // A null dictionary is ignored. An existing value under the key is replaced.
  if (dict != nullptr) dict->setObject(CCString::create(value), key);
}

void setLabel(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) label->setString(value.c_str());
}

// The font size is set first, and then the localized text is fitted into the label.
void fit(CCLabelTTF* label, const char* key, float size) {
  if (label == nullptr) return;
  label->setFontSize(size);
  UIUtil::fitLabelText(label, text(key), false);
}

void setBackground(CCControlButton* button, const char* frame) {
  if (button == nullptr) return;
  if (CCSpriteFrame* f = TKTextureController::shared()->createSpriteFrameTryFromSheet(frame)) {
    button->setBackgroundSpriteFrameForState(f, CCControlStateNormal);
  }
}

void setEnabled(CCControlButton* button, bool enabled) {
  if (button != nullptr) button->setEnabled(enabled);
}

// Only day counts 3 and 10 have a box. Worked example: buyday 3 with hasaward "" is ready; with
// hasaward "3" it is collected; buyday 5 is neither.
bool boxReady(int count, const std::string& key) {
  return (count == 3 && key != "3") || (count == 10 && key != "10");
}

bool boxCollected(int count, const std::string& key) {
  return (count == 3 && key == "3") || (count == 10 && key == "10");
}

// Gives (or, with a negative count, takes back) one good of the offer: coins,
// visit energy, or package goods. The configuration must know it as an item.
void credit(const std::string& itemId, int count) {
  TKPlayer* player = me();
  // updateCashAndCoin deducts its arguments, so -count adds count coins. With a negative count, as
  // on a refusal, the coins are taken back.
  if (itemId == "100021") {
    if (player != nullptr) player->updateCashAndCoin(0, -count);
  } else if (itemId == "100034") {
    // Visit energy passes the signed count to updatePlayerData under "visitEnerge".
    if (player != nullptr) player->updatePlayerData("visitEnerge", count);
  } else if (TKGameSession* s = session()) {
    s->updatePackageItemCountById(itemId, count);
  }
}

// The reward animation's kind. "100024" flies as "ticket" but is credited through the package like
// any other goods.
const char* kindOf(const std::string& itemId) {
  if (itemId == "100021") return "coin";
  if (itemId == "100034") return "visitEnerge";
  if (itemId == "100024") return "ticket";
  return "storage";
}

void fly(const std::string& itemId, int count, CCPoint from, const char* kind) {
  UIUtil::playRewardAni(from, 1, 1.65f, (itemId + ".png").c_str(), 0.5f, 1, kind, count,
                        std::atoi(itemId.c_str()), UIUtil::lootFlightEnd(std::atoi(itemId.c_str())),
                        kLootContainer);
}

// One day bought: what the purchase showed, taken back when the server
// refuses it; the server's balances taken when it accepts.
class DayPurchase : public CCObject {
 public:
  DayPurchase(CCDictionary* offer, int price, std::vector<std::pair<std::string, int>> goods,
              std::string buyDayBefore, std::string isBuyBefore, bool buttonHidden)
      : m_offer(offer), m_price(price), m_goods(std::move(goods)),
        m_buyDayBefore(std::move(buyDayBefore)), m_isBuyBefore(std::move(isBuyBefore)),
        m_buttonHidden(buttonHidden) {
    // The offer record is retained for the object's lifetime, so it can still be restored after
    // the dialog closes.
    CC_SAFE_RETAIN(m_offer);
  }
  ~DayPurchase() override { CC_SAFE_RELEASE(m_offer); }

  void onPaid(CCObject* result) {
    auto* reply = dynamic_cast<TKNetResult*>(result);
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    TKPlayer* player = me();
    if (data == nullptr || player == nullptr) return;
    // The server's balances over the dialog's reckoning.
    bool changed = false;
    // Each balance present in the reply replaces the local value outright, and with it the changes
    // made at purchase. A missing key leaves the local value as it is.
    if (data->objectForKey("points") != nullptr) {
      player->points = data->valueForKey("points")->intValue();
      changed = true;
    }
    if (data->objectForKey("coin") != nullptr) {
      player->coin = data->valueForKey("coin")->intValue();
      changed = true;
    }
    if (data->objectForKey("visitEnerge") != nullptr) {
      player->visitEnergy = data->valueForKey("visitEnerge")->intValue();
      changed = true;
    }
    if (data->objectForKey("buyday") != nullptr) {
      // The server's "buyday" replaces the count written at purchase, while "isbuy" stays "1".
      setField(m_offer, "buyday", data->valueForKey("buyday")->getCString());
    }
    if (changed) player->updatePlayerData("points", 0);  // announces the figures
  }

  void onRefused(CCObject*) {
    // A refusal reverses every step of the purchase. It pays the price back, takes each granted
    // good back with a negative count, puts both record strings back exactly, and shows the HUD
    // button again if the purchase hid it.
    if (TKPlayer* player = me()) player->updateCashAndCoin(-m_price, 0);
    for (const auto& good : m_goods) credit(good.first, -good.second);
    setField(m_offer, "buyday", m_buyDayBefore);
    setField(m_offer, "isbuy", m_isBuyBefore);
    if (m_buttonHidden) Gui::shared()->updateActivityBtn(kTenDayButton, true);
    // The dialog, shown or kept, draws the record as it is again.
    if (TKDiscountLayer::hasShared()) TKDiscountLayer::shared()->updateDataBase();
  }

 private:
  CCDictionary* m_offer;
  int m_price;
  std::vector<std::pair<std::string, int>> m_goods;
  std::string m_buyDayBefore;
  std::string m_isBuyBefore;
  bool m_buttonHidden;
};

// An opened box's answer: the server's draw, or a refusal.
class BoxOpening : public CCObject {
 public:
  void onAnswered(CCObject* result) {
    auto* reply = dynamic_cast<TKNetResult*>(result);
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    // A missing "add" counts as 0 and a negative one is clamped to 0. That leaves -1 to mean only
    // a refusal.
    const int amount = data != nullptr && data->objectForKey("add") != nullptr
                           ? data->valueForKey("add")->intValue()
                           : 0;
    TKDiscountLayer::shared()->onBoxAnswered(amount < 0 ? 0 : amount);
  }
  void onRefused(CCObject*) { TKDiscountLayer::shared()->onBoxAnswered(-1); }
};
}  // namespace

TKDiscountLayer* TKDiscountLayer::s_instance = nullptr;

// The dialog is created and initialised lazily, once. purgePopup and the destructor clear the
// pointer, so the next call builds a fresh dialog.
TKDiscountLayer* TKDiscountLayer::shared() {
  if (s_instance == nullptr) {
    s_instance = new TKDiscountLayer();
    s_instance->init();
  }
  return s_instance;
}

TKDiscountLayer::TKDiscountLayer() {
  setCCBFileName("discountLayer.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKDiscountLayer");
}

TKDiscountLayer::~TKDiscountLayer() {
  // Only the shared instance clears the pointer. Each bound member was retained by
  // bindRetainedMember and is released here.
  if (s_instance == this) s_instance = nullptr;
  CC_SAFE_RELEASE(m_dayList);
  for (CCObject* member :
       {static_cast<CCObject*>(title), static_cast<CCObject*>(m_introInfo),
        static_cast<CCObject*>(m_cellSp0), static_cast<CCObject*>(m_cellSp1),
        static_cast<CCObject*>(m_Cell0CountLb), static_cast<CCObject*>(m_Cell1CountLb),
        static_cast<CCObject*>(m_oldCoinText), static_cast<CCObject*>(m_oldCoinLb0),
        static_cast<CCObject*>(buyBtn), static_cast<CCObject*>(m_attendNumLayer),
        static_cast<CCObject*>(m_numInfoLb), static_cast<CCObject*>(attendNumLb),
        static_cast<CCObject*>(m_rewardLayer), static_cast<CCObject*>(m_rewardinfo),
        static_cast<CCObject*>(m_receiveBtn), static_cast<CCObject*>(m_rewardSp),
        static_cast<CCObject*>(m_rainbowSp), static_cast<CCObject*>(m_receivePointLb),
        static_cast<CCObject*>(boxInfoLayer), static_cast<CCObject*>(lastReceiveBtn),
        static_cast<CCObject*>(closeBtn), static_cast<CCObject*>(newPriceLb),
        static_cast<CCObject*>(newPriceTxt), static_cast<CCObject*>(aniLayer),
        static_cast<CCObject*>(threeLayer), static_cast<CCObject*>(sevenLayer)}) {
    CC_SAFE_RELEASE(member);
  }
}

void TKDiscountLayer::purgePopup() {
  if (s_instance != this) return;
  // The pointer is cleared before release, so no call after this point reaches the released
  // dialog.
  s_instance = nullptr;
  release();
}

bool TKDiscountLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                               CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
// Stringizing ties each layout member name to the field name. Renaming a field therefore also
// requires renaming it in the layout.
#define TK_BIND(member)               \
  if (name == #member) {              \
    bindRetainedMember(member, node); \
    return true;                      \
  }
  TK_BIND(title)
  TK_BIND(m_introInfo)
  TK_BIND(m_cellSp0)
  TK_BIND(m_cellSp1)
  TK_BIND(m_Cell0CountLb)
  TK_BIND(m_Cell1CountLb)
  TK_BIND(m_oldCoinText)
  TK_BIND(m_oldCoinLb0)
  TK_BIND(buyBtn)
  TK_BIND(m_attendNumLayer)
  TK_BIND(m_numInfoLb)
  TK_BIND(attendNumLb)
  TK_BIND(m_rewardLayer)
  TK_BIND(m_rewardinfo)
  TK_BIND(m_receiveBtn)
  TK_BIND(m_rewardSp)
  TK_BIND(m_rainbowSp)
  TK_BIND(m_receivePointLb)
  TK_BIND(boxInfoLayer)
  TK_BIND(lastReceiveBtn)
  TK_BIND(closeBtn)
  TK_BIND(newPriceLb)
  TK_BIND(newPriceTxt)
  TK_BIND(aniLayer)
  TK_BIND(threeLayer)
  TK_BIND(sevenLayer)
#undef TK_BIND
  return false;
}

SEL_CCControlHandler TKDiscountLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                   const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onBuyClick") return cccontrol_selector(TKDiscountLayer::onBuyClick);
  if (n == "onReceiveClick") return cccontrol_selector(TKDiscountLayer::onReceiveClick);
  if (n == "onlastReceiveClick") return cccontrol_selector(TKDiscountLayer::onlastReceiveClick);
  if (n == "onCloseBtnClick") return cccontrol_selector(TKDiscountLayer::onCloseBtnClick);
  return nullptr;
}

CCDictionary* TKDiscountLayer::offer() const {
  return TKActivityManager::shared()->getFarmSpecialTenData();
}

CCDictionary* TKDiscountLayer::day(int index) const {
  // An index outside the list gives null. Example: buyday 10 with ten configured days asks for
  // index 10 and gets null.
  if (m_dayList == nullptr || index < 0 || index >= static_cast<int>(m_dayList->count())) {
    return nullptr;
  }
  return dynamic_cast<CCDictionary*>(m_dayList->objectAtIndex(index));
}

void TKDiscountLayer::initialize() { setComText(); }

void TKDiscountLayer::setComText() {
  fit(title, "SpecialTitle", 35);
  fit(m_introInfo, "discountIntroInfo", 20);
  fit(m_numInfoLb, "discountNumInfo", 20);
  fit(m_oldCoinText, "original", 25);
  fit(newPriceTxt, "current", 25);
  if (newPriceLb != nullptr) newPriceLb->setFontSize(25);
  if (m_rewardinfo == nullptr) return;
  m_rewardinfo->setFontSize(25);
  CCDictionary* data = offer();
  // Worked example: buyday 2 with hasaward "" fills the tip with "5" and "20". Buyday 3 with
  // hasaward "3", or any buyday above 3, fills it with "20" and "50".
  const bool firstBox = intField(data, "buyday") <= 3 && field(data, "hasaward") != "3";
  std::string tip = TKLocalization::sharedLocalization()->getTextEx(
      "disCountboxTip", firstBox ? "5" : "20", firstBox ? "20" : "50");
  TKLocalization::sharedLocalization()->doGeneralReplace(tip);
  UIUtil::fitLabelText(m_rewardinfo, tip, false);
}

void TKDiscountLayer::onActive() {
  if (aniLayer != nullptr) {
    // The guide animation is rebuilt on each activation, and the old one is removed first.
    aniLayer->removeAllChildrenWithCleanup(true);
    TKBushNode* guide = TKBushNode::create();
    guide->setState("Man_UI", 2, true);
    guide->setScale(0.8f);
    aniLayer->addChild(guide);
  }
  // The day list is rebuilt from the record each time the dialog becomes active, and the old list
  // is released.
  CC_SAFE_RELEASE(m_dayList);
  m_dayList = CCArray::create();
  m_dayList->retain();
  if (m_receiveBtn != nullptr) {
    // Removing the target before adding it keeps repeated activations from registering
    // onReceiveBtnUp twice. It fires on release inside the button or on dragging out, and hides
    // the box info.
    m_receiveBtn->removeTargetWithActionForControlEvents(
        this, cccontrol_selector(TKDiscountLayer::onReceiveBtnUp),
        CCControlEventTouchUpInside | CCControlEventTouchDragOutside);
    m_receiveBtn->addTargetWithActionForControlEvents(
        this, cccontrol_selector(TKDiscountLayer::onReceiveBtnUp),
        CCControlEventTouchUpInside | CCControlEventTouchDragOutside);
  }
  if (m_rewardLayer != nullptr) m_rewardLayer->setVisible(false);
  if (boxInfoLayer != nullptr) boxInfoLayer->setVisible(false);
  // The rays turn only behind an opened box.
  if (m_rainbowSp != nullptr && !m_boxOpen) m_rainbowSp->setVisible(false);
  setEnabled(lastReceiveBtn, false);

  // The days in the order the reply holds them; entry i is day i + 1.
  if (auto* config = dynamic_cast<CCDictionary*>(offer() != nullptr
                                                      ? offer()->objectForKey("itemconfig")
                                                      : nullptr)) {
    CCArray* keys = config->allKeys();
    for (unsigned i = 0; keys != nullptr && i < keys->count(); ++i) {
      auto* key = dynamic_cast<CCString*>(keys->objectAtIndex(i));
      auto* entry = key != nullptr ? dynamic_cast<CCDictionary*>(config->objectForKey(key->getCString()))
                                   : nullptr;
      if (entry == nullptr) continue;
      std::vector<std::string> parts;
      std::string goods = field(entry, "item");
      size_t start = 0;
      // The "item" text is split at each colon. Example: "A:5:B:2" gives itemId0 "A", itemCount0
      // "5", itemId1 "B" and itemCount1 "2". resize(4) pads a shorter text with empty strings, so
      // "A:5" leaves the second good empty, and it drops any extra parts.
      for (size_t colon; (colon = goods.find(':', start)) != std::string::npos; start = colon + 1) {
        parts.push_back(goods.substr(start, colon - start));
      }
      parts.push_back(goods.substr(start));
      parts.resize(4);
      CCDictionary* dayEntry = CCDictionary::create();
      setField(dayEntry, "itemId0", parts[0]);
      setField(dayEntry, "itemCount0", parts[1]);
      setField(dayEntry, "itemId1", parts[2]);
      setField(dayEntry, "itemCount1", parts[3]);
      setField(dayEntry, "price", field(entry, "price"));
      setField(dayEntry, "oPrice", field(entry, "oPrice"));
      m_dayList->addObject(dayEntry);
    }
  }
  updateDataBase();
  setLabel(attendNumLb, field(offer(), "number"));
}

void TKDiscountLayer::lightMarks(CCLayer* layer, int count, int lit) {
  if (layer == nullptr) return;
  for (int t = 1; t <= count; ++t) {
    // The marks are the layer's children tagged 1 to count. Those up to lit are enabled and the
    // rest are disabled.
    auto* mark = dynamic_cast<CCNodeRGBA*>(layer->getChildByTag(t));
    if (mark == nullptr) continue;
    if (t <= lit) {
      CommUtil::enableSprite(mark);
    } else {
      CommUtil::disableSprite(mark);
    }
  }
}

void TKDiscountLayer::updateDataBase() {
  // The buy button starts disabled on every refresh. It is enabled only when today is not bought,
  // buyday is 9 or less, and no box is open.
  setEnabled(buyBtn, false);
  if (m_receivePointLb != nullptr && !m_boxOpen) m_receivePointLb->setVisible(false);
  CCDictionary* data = offer();
  m_hasAward = field(data, "hasaward");
  m_buyDay = intField(data, "buyday");
  m_isBuy = intField(data, "isbuy");
  if (m_isBuy == 0 && m_buyDay <= 9 && !m_boxOpen) setEnabled(buyBtn, true);

  // Worked example: buyday 2 shows three marks with 2 lit. Buyday 3 bought today still shows all
  // three lit. Buyday 3 not bought today shows seven marks with none lit. Buyday 5 shows seven
  // marks with 2 lit.
  const bool firstStage = m_buyDay < 3 || (m_buyDay == 3 && m_isBuy == 1);
  if (threeLayer != nullptr) threeLayer->setVisible(firstStage);
  if (sevenLayer != nullptr) sevenLayer->setVisible(!firstStage);
  if (firstStage) {
    lightMarks(threeLayer, 3, m_buyDay);
  } else {
    lightMarks(sevenLayer, 7, m_buyDay - 3);
  }

  // The box button is left alone while a box is open, so its open picture survives a refresh. A
  // ready box pulses between scales 0.8 and 1; a collected box stays at 0.8.
  if (m_receiveBtn != nullptr && !m_boxOpen) {
    m_receiveBtn->stopAllActions();
    m_receiveBtn->setScale(1.0f);
    if (boxReady(m_buyDay, m_hasAward)) {
      setBackground(m_receiveBtn, "discount_closeBox.png");
      m_receiveBtn->runAction(CCRepeatForever::create(CCSequence::create(
          CCScaleTo::create(0.6f, 0.8f), CCScaleTo::create(0.6f, 1.0f), nullptr)));
      m_receiveBtn->setEnabled(true);
    } else if (boxCollected(m_buyDay, m_hasAward)) {
      setBackground(m_receiveBtn, "discount_closeBox.png");
      m_receiveBtn->setScale(0.8f);
    }
  }

  // The shown day; a day bought today keeps the goods already shown, except
  // at the box days.
  const int index = m_buyDay == kDays ? kDays - 1 : m_buyDay;
  // Trace: buyday 10 shows index 9, the last day. A day bought on count 3 or 10 shows index buyday
  // - 1, the day just bought. A day bought on any other count returns here. Otherwise index buyday
  // is shown, the next day to buy.
  if (m_isBuy == 1 && m_buyDay != 3 && m_buyDay != kDays) return;
  const int shown = m_isBuy == 1 ? m_buyDay - 1 : index;
  CCDictionary* entry = day(shown);
  if (entry == nullptr) return;
  for (int i = 0; i < 2; ++i) {
    CCSprite* icon = i == 0 ? m_cellSp0 : m_cellSp1;
    const std::string id = field(entry, i == 0 ? "itemId0" : "itemId1");
    if (icon != nullptr) {
      if (CCSpriteFrame* f =
              TKTextureController::shared()->createSpriteFrameTryFromSheet((id + ".png").c_str())) {
        icon->setDisplayFrame(f);
      }
    }
    setLabel(i == 0 ? m_Cell0CountLb : m_Cell1CountLb,
             "x" + field(entry, i == 0 ? "itemCount0" : "itemCount1"));
  }
  setLabel(newPriceLb, field(entry, "price"));
  setLabel(m_oldCoinLb0, field(entry, "oPrice"));
}

void TKDiscountLayer::onBuyClick(CCObject*, unsigned int) {
  // buyday counts the days bought, so index buyday is the next day for sale. Nothing happens once
  // today is bought or all ten days are.
  CCDictionary* entry = day(m_buyDay);
  TKPlayer* player = me();
  if (entry == nullptr || player == nullptr || m_isBuy != 0 || m_buyDay >= kDays) return;
  if (player->playerPointIsEnough(intField(entry, "price"))) {
    _onConfirmCashLayer();
    return;
  }
  TKPopupManager::shared()->showPopup(TKRechargeLayer::shared()->setShowCash(), true, nullptr,
                                      nullptr, true);
}

void TKDiscountLayer::grant(int which, const std::string& itemId, int count) {
  credit(itemId, count);
  const CCSize design = CCDirector::sharedDirector()->getWinSize();
  // Worked example: in a 960 by 640 window, slot 0 starts at about (565, 356) and slot 1 at about
  // (738, 356).
  const CCPoint from(design.width / (which == 0 ? 1.7f : 1.3f), design.height / 1.8f);
  fly(itemId, count, from, kindOf(itemId));
}

void TKDiscountLayer::_onConfirmCashLayer() {
  CCDictionary* data = offer();
  CCDictionary* entry = day(m_buyDay);
  TKPlayer* player = me();
  if (data == nullptr || entry == nullptr || player == nullptr) return;
  setEnabled(buyBtn, false);
  const int price = intField(entry, "price");
  // The old record strings are captured before anything changes, so a refusal can restore them
  // exactly.
  const std::string buyDayBefore = field(data, "buyday");
  const std::string isBuyBefore = field(data, "isbuy");
  player->updateCashAndCoin(price, 0);
  setField(data, "isbuy", "1");
  setField(data, "buyday", CommUtil::int2String(m_buyDay + 1));
  // updateDataBase rereads the record, so from here m_buyDay is the new count. Buying the third
  // day makes it 3.
  updateDataBase();
  // With the new count, buying the day that brings the count to 3 or 10 keeps the HUD button,
  // because a box is due then.
  const bool hideButton = m_buyDay != 3 && m_buyDay != kDays;
  if (hideButton) Gui::shared()->updateActivityBtn(kTenDayButton, false);

  // Only goods the configuration knows as items are granted (and sold by the
  // server); anything else is left out of the bundle.
  std::vector<std::pair<std::string, int>> goods;
  for (int i = 0; i < 2; ++i) {
    const std::string id = field(entry, i == 0 ? "itemId0" : "itemId1");
    const int count = intField(entry, i == 0 ? "itemCount0" : "itemCount1");
    // A good with a missing or non-positive count is skipped.
    if (count <= 0) continue;
    if (dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(std::atoi(id.c_str()))) ==
        nullptr) {
      continue;
    }
    goods.emplace_back(id, count);
  }

  // The purchase object is the target of both callbacks and carries what a refusal must restore.
  auto* purchase = new DayPurchase(data, price, goods, buyDayBefore, isBuyBefore, hideButton);
  purchase->autorelease();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add("activitykey", kKey);
  CCDictionary* params = CCDictionary::create();
  params->setObject(CCString::create(CommUtil::int2String(m_buyDay + 1)), "day");
  command->add("activityParams", params);
  command->add("action", "buyItemByDay");
  command->setSuccessCallback(
      CCCallFuncO::create(purchase, callfuncO_selector(DayPurchase::onPaid), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(purchase, callfuncO_selector(DayPurchase::onRefused), nullptr));
  command->doSend();

  // Goods are granted only after the send. Their index picks the animation's start point.
  for (size_t i = 0; i < goods.size(); ++i) grant(static_cast<int>(i), goods[i].first, goods[i].second);
}

void TKDiscountLayer::onReceiveClick(CCObject*, unsigned int) {
  // Taps are ignored while a box is open. A ready box opens; otherwise the info layer shows until
  // the button is released, and a collected box sets the tip to the later pair of values.
  if (m_boxOpen) return;
  if (boxReady(m_buyDay, m_hasAward)) {
    runActionBox();
    return;
  }
  if (boxInfoLayer != nullptr) boxInfoLayer->setVisible(true);
  if (boxCollected(m_buyDay, m_hasAward) && m_rewardinfo != nullptr) {
    std::string tip = TKLocalization::sharedLocalization()->getTextEx("disCountboxTip", "20", "50");
    TKLocalization::sharedLocalization()->doGeneralReplace(tip);
    UIUtil::fitLabelText(m_rewardinfo, tip, false);
  }
}

void TKDiscountLayer::onReceiveBtnUp(CCObject*, unsigned int) {
  if (boxInfoLayer != nullptr) boxInfoLayer->setVisible(false);
}

void TKDiscountLayer::runActionBox() {
  // While m_boxOpen is set, it blocks buying, closing, redrawing of the box button and further
  // taps, until the answer and the collection finish.
  m_boxOpen = true;
  m_boxAmount = 0;
  setEnabled(closeBtn, false);
  setEnabled(buyBtn, false);
  if (m_receiveBtn != nullptr) {
    m_receiveBtn->stopAllActions();
    m_receiveBtn->setEnabled(false);
  }
  if (m_rainbowSp != nullptr) {
    m_rainbowSp->setVisible(true);
    m_rainbowSp->runAction(CCRepeatForever::create(CCSequence::create(
        CCRotateTo::create(2.0f, 180.0f), CCRotateTo::create(2.0f, 360.0f), nullptr)));
  }
  setBackground(m_receiveBtn, "discount_openBox.png");
  if (m_rewardLayer != nullptr) m_rewardLayer->setVisible(true);
  // The server draws the box's cash: the amount shows with its answer, and
  // the box can be collected from then on.
  setLabel(m_receivePointLb, "x ...");
  if (m_receivePointLb != nullptr) m_receivePointLb->setVisible(true);

  auto* opening = new BoxOpening();
  opening->autorelease();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add("activitykey", kKey);
  CCDictionary* params = CCDictionary::create();
  // The box is named by the current buyday (3 or 10), sent with "add" set to "0".
  params->setObject(CCString::create(CommUtil::int2String(m_buyDay)), "key");
  params->setObject(CCString::create("0"), "add");
  command->add("activityParams", params);
  command->add("action", "getAwardByKey");
  command->setSuccessCallback(
      CCCallFuncO::create(opening, callfuncO_selector(BoxOpening::onAnswered), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(opening, callfuncO_selector(BoxOpening::onRefused), nullptr));
  command->doSend();
}

void TKDiscountLayer::onBoxAnswered(int amount) {
  // An answer that arrives when no box is open is ignored.
  if (!m_boxOpen) return;
  if (amount < 0) {
    // Refused: nothing was paid; the box closes as it was.
    m_boxOpen = false;
    if (m_rainbowSp != nullptr) {
      m_rainbowSp->stopAllActions();
      m_rainbowSp->setVisible(false);
    }
    if (m_rewardLayer != nullptr) m_rewardLayer->setVisible(false);
    setEnabled(lastReceiveBtn, false);
    setEnabled(closeBtn, true);
    setBackground(m_receiveBtn, "discount_closeBox.png");
    updateDataBase();
    return;
  }
  m_boxAmount = amount;
  setLabel(m_receivePointLb, "x" + CommUtil::int2String(amount));
  setEnabled(lastReceiveBtn, true);
  // waitTime unschedules itself first, so this schedule fires only once, after five seconds.
  schedule(schedule_selector(TKDiscountLayer::waitTime), kCollectWait);
}

void TKDiscountLayer::onlastReceiveClick(CCObject*, unsigned int) {
  unschedule(schedule_selector(TKDiscountLayer::waitTime));
  // The collect button skips the wait. A second call does nothing, because waitTime returns once
  // m_boxOpen is cleared.
  waitTime(0);
}

void TKDiscountLayer::waitTime(float) {
  unschedule(schedule_selector(TKDiscountLayer::waitTime));
  if (!m_boxOpen) return;
  m_boxOpen = false;
  setBackground(m_receiveBtn, "discount_closeBox.png");
  setEnabled(m_receiveBtn, true);
  setEnabled(lastReceiveBtn, false);
  if (m_rainbowSp != nullptr) {
    m_rainbowSp->stopAllActions();
    m_rainbowSp->setVisible(false);
  }
  if (m_rewardLayer != nullptr) m_rewardLayer->setVisible(false);
  if (threeLayer != nullptr) threeLayer->setVisible(false);
  if (sevenLayer != nullptr) sevenLayer->setVisible(true);
  // At buyday 3 this shows the seven-day marks with none lit, because the next stage begins.
  lightMarks(sevenLayer, 7, m_buyDay - 3);

  // hasaward becomes the current buyday, so boxCollected holds and this day's box is never ready
  // again.
  m_hasAward = CommUtil::int2String(m_buyDay);
  setField(offer(), "hasaward", m_hasAward);
  Gui::shared()->updateActivityBtn(kTenDayButton, false);
  // The server paid its draw when it answered; the purse shows it now.
  if (TKPlayer* player = me()) player->updateCashAndCoin(-m_boxAmount, 0);
  const CCSize design = CCDirector::sharedDirector()->getWinSize();
  fly("100020", m_boxAmount, CCPoint(design.width / 1.2f, design.height / 4.3f), "point");
  setEnabled(closeBtn, true);
  updateDataBase();
}

void TKDiscountLayer::onCloseBtnClick(CCObject*, unsigned int) {
  // Closing is refused while a box is open; the close button is disabled then as well.
  if (m_boxOpen) return;
  close();
}

}  // namespace TillKeep
