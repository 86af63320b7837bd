/*
 * Runs the ticket stall popup as a lazily created singleton. The CCB loader binds its labels and
 * buttons by name, initialize tags each buy button with its slot plus one and writes the prices,
 * and onActive refreshes the owned counts. A confirmed tap goes through onBuyClick to
 * _onConfirmCashLayer. That method applies the purchase locally before sending it, and registers
 * reply and refusal callbacks that adjust or undo it. The callbacks reach the player, the package
 * and the layer only through the shared accessors, so they do not hold this layer.
 */
#include "View/Dlg/Ticket/TKTicketLayer.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// The shared instance: shared() creates it, and purgePopup and the destructor clear it.
TKTicketLayer* TKTicketLayer::m_pObjManager = nullptr;

namespace {

// The offers in slot order: the gold, blue, green and red tickets.
const char* const kPrices[TKTicketLayer::kSlots] = {"15", "30", "50", "80"};
// Ids and prices are kept as text and parsed by itemOf and priceOf; index i belongs to the button
// tagged i + 1.
const char* const kItems[TKTicketLayer::kSlots] = {"100030", "100026", "100027", "100028"};

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// Accepts only 1 to 9 unsigned digits, so std::atoi cannot overflow an int (at most 999999999),
// and a signed or negative cost is rejected.
bool digits(const std::string& value) {
  if (value.empty() || value.size() > 9) return false;
  for (char c : value) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// CCB names are 1-based: slot 0 gives "generic_tf1", "num1" and "buyBtn1".
std::string numbered(const char* stem, int slot) { return stem + std::to_string(slot + 1); }

}  // namespace

TKTicketLayer* TKTicketLayer::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = new TKTicketLayer();
    m_pObjManager->init();
  }
  return m_pObjManager;
}

TKTicketLayer::TKTicketLayer() {
  setCCBFileName("ticket.ccbi");
  setPopupTag(2416);
  setClassName("TKTicketLayer");
}

TKTicketLayer::~TKTicketLayer() {
  // A destroyed shared instance must not stay reachable through shared() or hasShared().
  if (m_pObjManager == this) m_pObjManager = nullptr;
  CC_SAFE_RELEASE(bgImg);
  CC_SAFE_RELEASE(title);
  CC_SAFE_RELEASE(info);
  for (int i = 0; i < kSlots; ++i) {
    CC_SAFE_RELEASE(generic_tf[i]);
    CC_SAFE_RELEASE(num[i]);
    CC_SAFE_RELEASE(buyBtn[i]);
  }
}

bool TKTicketLayer::init() { return true; }

void TKTicketLayer::purgePopup() {
  // Only the shared instance releases itself here, and clearing the pointer first makes the next
  // shared() build a fresh layer.
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

int TKTicketLayer::itemOf(int slot) {
  return slot >= 0 && slot < kSlots ? std::atoi(kItems[slot]) : 0;
}

int TKTicketLayer::priceOf(int slot) {
  return slot >= 0 && slot < kSlots ? std::atoi(kPrices[slot]) : 0;
}

TKConfirmButton* TKTicketLayer::getBuyButton(int slot) const {
  return slot >= 0 && slot < kSlots ? buyBtn[slot] : nullptr;
}

CCNode* TKTicketLayer::member(const std::string& name) {
  if (name == "bgImg") return bgImg;
  if (name == "title") return title;
  if (name == "info") return info;
  for (int i = 0; i < kSlots; ++i) {
    if (name == numbered("generic_tf", i)) return generic_tf[i];
    if (name == numbered("num", i)) return num[i];
    if (name == numbered("buyBtn", i)) return buyBtn[i];
  }
  return nullptr;
}

bool TKTicketLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                              CCNode* node) {
  // Returns false for another target or for a name this layer does not bind.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  for (int i = 0; i < kSlots; ++i) {
    if (name == numbered("generic_tf", i)) {
      bindRetainedMember(generic_tf[i], node);
      return true;
    }
    if (name == numbered("num", i)) {
      bindRetainedMember(num[i], node);
      return true;
    }
    if (name == numbered("buyBtn", i)) {
      bindRetainedMember(buyBtn[i], node);
      return true;
    }
  }
  if (name == "bgImg") {
    bindRetainedMember(bgImg, node);
  } else if (name == "title") {
    bindRetainedMember(title, node);
  } else if (name == "info") {
    bindRetainedMember(info, node);
  } else {
    return false;
  }
  return true;
}

void TKTicketLayer::onNodeLoaded(CCNode*, CCNodeLoader*) {}

SEL_MenuHandler TKTicketLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TKTicketLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                  const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onBuyClick") return cccontrol_selector(TKTicketLayer::onBuyClick);
  // Closing uses the base class handler; this class adds nothing to it.
  if (n == "onCloseBtnClick") return cccontrol_selector(GameUIFactory::onCloseButtonClick);
  return nullptr;
}

void TKTicketLayer::initialize() {
  for (int i = 0; i < kSlots; ++i) {
    // Tags start at 1, and _onConfirmCashLayer subtracts 1 to recover the slot.
    if (buyBtn[i] != nullptr) buyBtn[i]->setTag(i + 1);
    if (generic_tf[i] != nullptr) generic_tf[i]->setString(kPrices[i]);
  }
  if (title != nullptr) title->setString(text("TicketPopouTitle"));
  if (info != nullptr) info->setString(text("TicketPopouInfo"));
}

void TKTicketLayer::showOwnedCounts() {
  TKGameSession* s = session();
  for (int i = 0; i < kSlots; ++i) {
    if (num[i] == nullptr) continue;
    const int owned = s != nullptr ? s->getItemCountInPackageById(itemOf(i)) : 0;
    num[i]->setString(std::to_string(owned).c_str());
  }
}

void TKTicketLayer::onActive() {
  showOwnedCounts();
  // Each opening refreshes the counts from the package and resets every button to state 0, so the
  // two-tap confirm starts over.
  for (TKConfirmButton* button : buyBtn) {
    if (button != nullptr) button->resetState(0);
  }
}

void TKTicketLayer::onClose() { GameUIFactory::onClose(); }

void TKTicketLayer::onBuyClick(CCObject* sender, unsigned int event) {
  auto* button = dynamic_cast<TKConfirmButton*>(sender);
  if (button == nullptr || !button->getCanhandle()) return;  // the first of two taps
  // Resetting before buying makes the next purchase need two taps again.
  button->resetState(0);
  _onConfirmCashLayer(sender, event);
}

// cash is written only on success; a missing, empty or non-numeric cost leaves it as passed in.
bool TKTicketLayer::readCost(CCDictionary* data, int& cash) {
  if (data == nullptr) return false;
  CCObject* cost = data->objectForKey("cost");
  std::string value;
  if (auto* parts = dynamic_cast<CCDictionary*>(cost)) {
    auto* points = dynamic_cast<CCString*>(parts->objectForKey("points"));
    if (points != nullptr) value = points->m_sString;
  } else if (auto* plain = dynamic_cast<CCString*>(cost)) {
    value = plain->m_sString;
  }
  if (!digits(value)) return false;
  cash = std::atoi(value.c_str());
  return true;
}

void TKTicketLayer::_onConfirmCashLayer(CCObject* sender, unsigned int) {
  auto* node = dynamic_cast<CCNode*>(sender);
  // A sender that is not a node, or whose tag is outside 1..4, gives a slot outside 0..3 and is
  // ignored.
  const int slot = node != nullptr ? node->getTag() - 1 : -1;
  if (slot < 0 || slot >= kSlots) return;
  TKPlayer* p = player();
  TKGameSession* s = session();
  if (p == nullptr || s == nullptr) return;
  const int price = priceOf(slot);
  const int item = itemOf(slot);
  if (!p->playerPointIsEnough(price)) {
    // The recharge dialog takes the stall's place.
    if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
      TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
    }
    return;
  }
  // The owned count shows at once by adding 1 to the label's own text rather than reading the
  // package again.
  if (num[slot] != nullptr) {
    num[slot]->setString(std::to_string(std::atoi(num[slot]->getString()) + 1).c_str());
  }
  // A positive amount charges the player; the refusal callback passes the negative of the same
  // amount to give it back.
  p->updateCashAndCoin(price, 0);
  s->updatePackageItemCountById(item, 1);

  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("BuyItemCommand");
  command->add("itemId", item);
  command->add("itemAccount", 1);
  // Both callbacks share this charge, so a refusal after a corrected reply returns the corrected
  // amount, not the list price.
  auto charged = std::make_shared<int>(price);
  TKCommandUndo* undo = TKCommandUndo::create();
  // Example: a charge of 30 and a reply costing 35 charge 5 more and record 35; a reply with no
  // readable cost, or the same cost, changes nothing.
  undo->onReply = [charged](TKNetResult* reply) {
    int cash = *charged;
    if (!readCost(reply != nullptr ? reply->getResultData() : nullptr, cash)) return;
    if (cash == *charged) return;
    if (TKPlayer* buyer = player()) buyer->updateCashAndCoin(cash - *charged, 0);
    *charged = cash;
  };
  undo->onRefused = [charged, item](TKNetResult*) {
    CCLog("ticket %d refused: undone", item);
    if (TKPlayer* buyer = player()) buyer->updateCashAndCoin(-*charged, 0);
    if (TKGameSession* owner = session()) owner->updatePackageItemCountById(item, -1);
    // hasShared is checked first because shared() would build a new layer; counts are redrawn only
    // while the display object has a parent.
    if (hasShared() && shared()->getDisplyObject() != nullptr &&
        shared()->getDisplyObject()->getParent() != nullptr) {
      shared()->showOwnedCounts();
    }
  };
  // The callbacks are attached before sending, so they are in place when the command goes out.
  undo->attachTo(command);
  command->doSend();
}

}  // namespace TillKeep
