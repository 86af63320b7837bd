/*
 * Shows one material of the wishing-well unlock dialog and lets the player buy the count still
 * missing. setData loads the cell's layout on first use, reads the held and needed counts and
 * prices the shortfall. onBuyBtn checks the player's cash and hands over to _onConfirmCashLayer,
 * which applies the purchase locally at once and sends a BuyItemCommand. A TKCommandUndo attached
 * to that command corrects the charge from the server's reply, or reverses the charge and the
 * items if the server refuses and then rebuilds the shared WishWellUnlockPopup when it is on
 * screen. The popup's total price is refreshed after each purchase.
 */
#include "View/Dlg/WishWell/WishWellUnlockCell.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/WishWell/WishWellUnlockPopup.h"
#include "View/Iso/TKIsoWishingWell.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The count in its colour with a dark outline, as the game's other white
// labels have: plain white does not read on the light cell.
void paintCount(CCLabelTTF* label, const ccColor3B& colour) {
  label->setColor(colour);
  // The stroke width is a tenth of the font size, e.g. 2 for a 20-point label.
  label->enableStroke(ccBLACK, label->getFontSize() / 10, true);
}
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

// Accepts one to nine decimal digits only, so the value always fits an int; "-5", "1e3" and text
// longer than nine digits are rejected.
bool digits(const std::string& text) {
  return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The cash a "BuyItemCommand" reply says it charged ("cost" {"points"}).
bool chargedCash(TKNetResult* reply, int& cash) {
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  auto* cost = data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("cost")) : nullptr;
  auto* points = cost != nullptr ? dynamic_cast<CCString*>(cost->objectForKey("points")) : nullptr;
  // Any missing level, a value of the wrong type or non-digit text returns false and leaves cash
  // untouched, so the caller keeps its local price.
  if (points == nullptr || !digits(points->getCString())) return false;
  cash = points->intValue();
  return true;
}

// Rebuilds the dialog only when it already exists and its display node sits in a parent; hasShared
// is tested first so that shared() never creates a dialog just to refresh it.
void refreshDialog() {
  if (!WishWellUnlockPopup::hasShared()) return;
  WishWellUnlockPopup* dialog = WishWellUnlockPopup::shared();
  CCNode* shown = dialog->getDisplyObject();
  if (shown != nullptr && shown->getParent() != nullptr) dialog->onActive();
}
}  // namespace

// A failed init deletes the cell and yields nullptr; otherwise the cell is autoreleased, so the
// caller has to add it to a parent to keep it.
WishWellUnlockCell* WishWellUnlockCell::create() {
  auto* cell = new WishWellUnlockCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  cell->setClassName("WishWellUnlockCell");
  return cell;
}

WishWellUnlockCell::~WishWellUnlockCell() {
  // A cell runs from its making, as every popup does, so its layout entered
  // the stage when it was loaded and its buttons took their places with the
  // touch dispatcher, which holds them. A cell taken out of a layer that does
  // not run (its dialog closed or not shown yet) was never told it left:
  // it leaves now, and its buttons with it.
  if (isRunning()) onExit();
  // The layout's root: a child of the cell, and one reference of the loader's.
  CC_SAFE_RELEASE(m_root);
  // The six members the loader bound are released here; m_build is not, since the cell only stores
  // that pointer.
  CC_SAFE_RELEASE(m_material);
  CC_SAFE_RELEASE(m_num);
  CC_SAFE_RELEASE(m_price);
  CC_SAFE_RELEASE(m_buySpr);
  CC_SAFE_RELEASE(m_buyBtn);
  CC_SAFE_RELEASE(m_imgOk);
}

void WishWellUnlockCell::onEnter() { CCLayer::onEnter(); }
void WishWellUnlockCell::onExit() { CCLayer::onExit(); }

// The layout loader calls this once per named member; each of the six names binds its node and
// returns true, and any other name or target returns false.
bool WishWellUnlockCell::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                   CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "material") return bindRetainedMember(m_material, node), true;
  if (n == "num") return bindRetainedMember(m_num, node), true;
  if (n == "price") return bindRetainedMember(m_price, node), true;
  if (n == "buySpr") return bindRetainedMember(m_buySpr, node), true;
  if (n == "buyBtn") return bindRetainedMember(m_buyBtn, node), true;
  if (n == "img_ok") return bindRetainedMember(m_imgOk, node), true;
  return false;
}

// Only onBuyClick maps to a handler; every other name gets nullptr.
SEL_CCControlHandler WishWellUnlockCell::onResolveCCBCCControlSelector(CCObject* target,
                                                                       const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onBuyClick") return cccontrol_selector(WishWellUnlockCell::onBuyBtn);
  return nullptr;
}

// Can be called again on the same cell: the layout loads only the first time, while counts, price,
// visibility and icon are recomputed on each call.
void WishWellUnlockCell::setData(TKIsoWishingWell* well, int itemId) {
  if (m_root == nullptr) {
    m_root = loadCCBFile("wishWellUnlockCell.ccbi", this, this, 0, false);
    if (m_root != nullptr) m_root->setScale(0.9f);
  }
  m_build = well;
  m_itemId = itemId;
  TKGameSession* s = session();
  // Without a session or a well the count falls to 0; with both at 0 the material counts as not
  // missing.
  m_haveCount = s != nullptr ? s->getItemCountInPackageById(itemId) : 0;
  m_needCount = well != nullptr ? well->getUnlockItemCntById(itemId) : 0;
  auto show = [](CCNode* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
  };
  const bool missing = m_haveCount < m_needCount;
  if (missing) {
    TKItemDefault* row = TKModelRows::item(itemId);
    // A negative cash_cost counts as 0. Example: 2 held, 5 needed and a cash_cost of 10 give 10 *
    // 3 = 30.
    m_buyPrice = (row != nullptr ? std::max(0, row->cash_cost) : 0) * (m_needCount - m_haveCount);
    if (m_price != nullptr) m_price->setString(std::to_string(m_buyPrice).c_str());
  } else {
    m_buyPrice = 0;
  }
  show(m_price, missing);
  show(m_buyBtn, missing);
  show(m_buySpr, missing);
  show(m_imgOk, !missing);
  if (m_num != nullptr) {
    // A satisfied material shows needed/needed, so 6 held of 5 reads "5/5" in white; a missing one
    // reads, e.g., "2/5" in red.
    const int shown = missing ? m_haveCount : m_needCount;
    m_num->setString((std::to_string(shown) + "/" + std::to_string(m_needCount)).c_str());
    paintCount(m_num, missing ? ccc3(255, 0, 0) : ccc3(255, 255, 255));
  }
  if (m_material != nullptr) {
    // The icon's frame name is the item id plus ".png", e.g. item 7 looks for "7.png"; when no
    // frame is found the old icon stays.
    CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
        (std::to_string(itemId) + ".png").c_str());
    if (frame != nullptr) m_material->setDisplayFrame(frame);
  }
}

// With cash confirmation on, a TKConfirmButton that reports it cannot handle the tap ends the
// click here; otherwise its state is reset before the purchase goes on.
void WishWellUnlockCell::onBuyBtn(CCObject* sender, unsigned int) {
  if (TKConfirmCashLayer::needConfirm()) {
    auto* button = dynamic_cast<TKConfirmButton*>(sender);
    if (button != nullptr) {
      if (!button->getCanhandle()) return;
      button->resetState(1.0f);
    }
  }
  TKPlayer* me = player();
  // No active player counts as short of cash, so the recharge popup opens instead of a purchase.
  if (me == nullptr || me->points < m_buyPrice) {
    if (TKRechargeLayer* recharge = TKRechargeLayer::setShowCash()) {
      TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
    }
    return;
  }
  auto show = [](CCNode* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
  };
  // The cell switches to its done state before the purchase is sent, not after a reply.
  show(m_price, false);
  show(m_buyBtn, false);
  show(m_buySpr, false);
  show(m_imgOk, true);
  _onConfirmCashLayer();
}

void WishWellUnlockCell::_onConfirmCashLayer() {
  if (m_num != nullptr) {
    m_num->setString((std::to_string(m_needCount) + "/" + std::to_string(m_needCount)).c_str());
    paintCount(m_num, ccc3(255, 255, 255));
  }
  // The amounts are copied now because the callbacks may run after this cell is gone.
  const int count = m_needCount - m_haveCount;
  const int itemId = m_itemId;
  // Both callbacks share one value: a reply may correct it, and a later refusal reverses whatever
  // it then holds.
  auto charged = std::make_shared<int>(m_buyPrice);
  // The charge and the items are applied before the server answers; onRefused passes the negated
  // amounts to undo them.
  if (TKPlayer* me = player()) me->updateCashAndCoin(m_buyPrice, 0);
  if (TKGameSession* s = session()) s->updatePackageItemCountById(itemId, count);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("BuyItemCommand");
  command->add("itemId", itemId);
  command->add("itemAccount", count);
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->onReply = [charged](TKNetResult* reply) {
    int cash = *charged;
    // Example: 30 charged locally and a reply saying 25 calls updateCashAndCoin(-5, 0) and stores
    // 25; a reply that matches the local amount or has no readable amount changes nothing.
    if (!chargedCash(reply, cash) || cash == *charged) return;
    if (TKPlayer* me = player()) me->updateCashAndCoin(cash - *charged, 0);
    *charged = cash;
  };
  undo->onRefused = [charged, itemId, count](TKNetResult*) {
    if (TKPlayer* me = player()) me->updateCashAndCoin(-*charged, 0);
    if (TKGameSession* s = session()) s->updatePackageItemCountById(itemId, -count);
    refreshDialog();
  };
  undo->attachTo(command);
  command->doSend();
  // The dialog's total now counts this material as held, so its unlock button shows the smaller
  // price.
  if (WishWellUnlockPopup::hasShared()) WishWellUnlockPopup::shared()->updateAllPrice();
}

}  // namespace TillKeep
