/*
 * Runs the windmill's level-up dialog as one shared instance. initUpdateMaterial counts the three
 * materials against the controller's need and sets each slot's count, price, tick and buy button.
 * It records whether all three suffice and then calls initUpdateInfo, which needs that flag to
 * size the friend slots and enable the level-up. The level-up and each material purchase change
 * the player's cash, package and windmill right after the command is sent; a TKCommandUndo
 * attached to the command reverses them if the server refuses, and the reply's figures replace the
 * local ones. Both callbacks redraw through the shared instance only while its layout is loaded.
 */
#include "View/Dlg/Winnower/TKWinnowerLevelUpPopup.h"

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKWinnowerController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/Winnower/TKWFriendSelectUI.h"
#include "View/Dlg/Winnower/TKWinnowerGivePopup.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
TKPlayer* me() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKLocalization* loc() { return TKLocalization::sharedLocalization(); }
std::string num(int n) { return CommUtil::int2String(n); }
TKWinnowerController* wind() { return TKWinnowerController::shared(); }

void showOnTop(TKPopup* popup) {
  if (popup != nullptr) TKPopupManager::shared()->showPopup(popup, true, nullptr, nullptr, true);
}

void showRecharge() { showOnTop(TKRechargeLayer::setShowCash()); }

// Price of one unit from the item table. It is 0 when the item has no row, the row isn't an item
// row, or its cost is not positive, so a price never shows as negative.
int cashCost(int item) {
  auto* row = dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(item));
  return row != nullptr && row->cash_cost > 0 ? row->cash_cost : 0;
}

// Units of the item in the package; 0 while there is no session.
int have(int item) { return session() != nullptr ? session()->getItemCountInPackageById(item) : 0; }

void shown(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

// The server's cash and material counts over the dialog's own.
void takeFigures(TKNetResult* reply) {
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  if (data == nullptr) return;
  TKPlayer* player = me();
  if (auto* points = dynamic_cast<CCString*>(data->objectForKey("points"))) {
    const int n = points->intValue();
    // A positive amount passed to updateCashAndCoin takes cash off, as the level-up's own call
    // does, so passing the difference lands on the server's figure. For example, a local 100 and a
    // server 80 passes 20. A negative server figure or an equal one changes nothing.
    if (player != nullptr && n >= 0 && n != player->points) {
      player->updateCashAndCoin(player->points - n, 0);
    }
  }
  if (auto* package = dynamic_cast<CCDictionary*>(data->objectForKey("package"))) {
    for (int item : TKWinnowerLevelUpPopup::kMaterials) {
      auto* count = dynamic_cast<CCString*>(package->objectForKey(num(item)));
      // The package moves by the difference too: holding 3 when the server reports 5 adds 2.
      // Materials absent from the reply keep their local count.
      if (count != nullptr && session() != nullptr) {
        session()->updatePackageItemCountById(item, count->intValue() - have(item));
      }
    }
  }
}

void redraw() {
  // Replies and refusals can arrive after the dialog was purged or before its layout loaded.
  // Without this check, shared() would make a new dialog just to redraw it.
  if (TKWinnowerLevelUpPopup::hasShared() && TKWinnowerLevelUpPopup::shared()->getWidgets() &&
      TKWinnowerLevelUpPopup::shared()->getCCBLoaded()) {
    TKWinnowerLevelUpPopup::shared()->initUpdateMaterial();
  }
}

}  // namespace

// The level-up materials by slot. Slot i of every repeated member, and a buy button's tag i, refer
// to kMaterials[i].
const int TKWinnowerLevelUpPopup::kMaterials[3] = {100007, 100008, 100009};
TKWinnowerLevelUpPopup* TKWinnowerLevelUpPopup::s_instance = nullptr;

// Made and initialised on the first call; purgePopup gives it up again.
TKWinnowerLevelUpPopup* TKWinnowerLevelUpPopup::shared() {
  if (s_instance == nullptr) {
    s_instance = new TKWinnowerLevelUpPopup();
    s_instance->init();
  }
  return s_instance;
}

bool TKWinnowerLevelUpPopup::hasShared() { return s_instance != nullptr; }

TKWinnowerLevelUpPopup::TKWinnowerLevelUpPopup() {
  setCCBFileName("winnowerLevelUpUI.ccbi");
  setPopupTag(2472);
  setClassName("TKWinnowerLevelUpPopup");
  m_widgets = CCArray::create();
  m_widgets->retain();
}

TKWinnowerLevelUpPopup::~TKWinnowerLevelUpPopup() {
  // The shared pointer is cleared only if it still points here, then each member the layout bound
  // is released.
  if (s_instance == this) s_instance = nullptr;
  CC_SAFE_RELEASE(m_widgets);
  CC_SAFE_RELEASE(m_titleTTF);
  CC_SAFE_RELEASE(m_info1);
  CC_SAFE_RELEASE(m_info2);
  CC_SAFE_RELEASE(m_levelBtnTTF);
  CC_SAFE_RELEASE(m_cashInfo);
  CC_SAFE_RELEASE(m_cashImg);
  CC_SAFE_RELEASE(m_updateBtn);
  for (int i = 0; i < 3; ++i) {
    CC_SAFE_RELEASE(m_mInfo[i]);
    CC_SAFE_RELEASE(m_pointTxt[i]);
    CC_SAFE_RELEASE(m_okImg[i]);
    CC_SAFE_RELEASE(m_buySpr[i]);
    CC_SAFE_RELEASE(m_buyBtn[i]);
    CC_SAFE_RELEASE(m_inviteBtn[i]);
    CC_SAFE_RELEASE(m_inviteImg[i]);
  }
}

void TKWinnowerLevelUpPopup::purgePopup() {
  // Only the shared instance releases itself, and it drops the pointer first so shared() makes a
  // fresh one next time.
  if (s_instance != this) return;
  s_instance = nullptr;
  release();
}

void TKWinnowerLevelUpPopup::close() { GameUIFactory::close(); }

bool TKWinnowerLevelUpPopup::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                       CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  // The named members are tested before the digit rule, because m_info1 and m_info2 also end in a
  // digit.
  if (name == "m_titleTTF") return bindRetainedMember(m_titleTTF, node), true;
  if (name == "m_info1") return bindRetainedMember(m_info1, node), true;
  if (name == "m_info2") return bindRetainedMember(m_info2, node), true;
  if (name == "m_levelBtnTTF") return bindRetainedMember(m_levelBtnTTF, node), true;
  if (name == "m_cashInfo") return bindRetainedMember(m_cashInfo, node), true;
  if (name == "m_cashImg") return bindRetainedMember(m_cashImg, node), true;
  if (name == "m_updateBtn") return bindRetainedMember(m_updateBtn, node), true;
  // The repeated members end in their slot's digit.
  if (name.size() < 2) return false;
  const char last = name.back();
  if (last < '0' || last > '2') return false;
  const int i = last - '0';
  const std::string stem = name.substr(0, name.size() - 1);
  if (stem == "m_mInfo") bindRetainedMember(m_mInfo[i], node);
  else if (stem == "m_pointTxt") bindRetainedMember(m_pointTxt[i], node);
  else if (stem == "m_okImg") bindRetainedMember(m_okImg[i], node);
  else if (stem == "m_buySpr") bindRetainedMember(m_buySpr[i], node);
  else if (stem == "m_buyBtn") bindRetainedMember(m_buyBtn[i], node);
  else if (stem == "m_inviteBtn") bindRetainedMember(m_inviteBtn[i], node);
  else if (stem == "m_inviteImg") bindRetainedMember(m_inviteImg[i], node);
  else return false;
  return true;
}

SEL_CCControlHandler TKWinnowerLevelUpPopup::onResolveCCBCCControlSelector(CCObject* target,
                                                                           const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onCloseBtn") return cccontrol_selector(TKWinnowerLevelUpPopup::onCloseBtn);
  if (selector == "onUpdateBtn") return cccontrol_selector(TKWinnowerLevelUpPopup::onUpdateBtn);
  if (selector == "onBuyBtn") return cccontrol_selector(TKWinnowerLevelUpPopup::onBuyBtn);
  if (selector == "onInviteBtn") return cccontrol_selector(TKWinnowerLevelUpPopup::onInviteBtn);
  return nullptr;
}

void TKWinnowerLevelUpPopup::initialize() {
  if (m_titleTTF != nullptr) m_titleTTF->setString(loc()->getRawText("windupgrade"));
  if (m_info1 != nullptr) m_info1->setString(loc()->getRawText("UpInfo2"));
  if (m_levelBtnTTF != nullptr) m_levelBtnTTF->setString(loc()->getRawText("Upgrade"));
  // Cleared first because a layout reload runs this again. Each group adds its three slots in
  // order, with an empty node for any member left unbound, so the array keeps 21 entries at fixed
  // places: m_buyBtn[1] sits at 4*3+1 = 13.
  m_widgets->removeAllObjects();
  auto add = [this](CCNode* node) { m_widgets->addObject(node != nullptr ? node : CCNode::create()); };
  for (int i = 0; i < 3; ++i) add(m_mInfo[i]);
  for (int i = 0; i < 3; ++i) add(m_pointTxt[i]);
  for (int i = 0; i < 3; ++i) add(m_okImg[i]);
  for (int i = 0; i < 3; ++i) add(m_buySpr[i]);
  for (int i = 0; i < 3; ++i) add(m_buyBtn[i]);
  for (int i = 0; i < 3; ++i) add(m_inviteBtn[i]);
  for (int i = 0; i < 3; ++i) add(m_inviteImg[i]);
}

void TKWinnowerLevelUpPopup::onReloadCCB() { initialize(); }

void TKWinnowerLevelUpPopup::onActive() {
  // Each opening redraws from the current counts and puts the buy buttons back into their scale
  // states.
  initUpdateMaterial();
  for (TKConfirmButton* button : m_buyBtn) {
    if (button == nullptr) continue;
    button->resetState(0.8f);
    button->setdefaultScale(0.7f);
    button->setrunToScale(0.9f);
  }
}

void TKWinnowerLevelUpPopup::initUpdateMaterial() {
  // With a need of 5, holding 3 shows "3/5" with the price of the 2 missing units and the buy
  // button. Holding 7 shows "5/5" and the tick, because the count shown never goes above the need.
  const int need = wind()->getLevelUpMaterialCnt();
  int ready = 0;
  for (int i = 0; i < 3; ++i) {
    const int count = have(kMaterials[i]);
    const bool missing = count < need;
    if (m_mInfo[i] != nullptr) {
      m_mInfo[i]->setString((num(missing ? count : need) + "/" + num(need)).c_str());
    }
    if (m_pointTxt[i] != nullptr && missing) {
      m_pointTxt[i]->setString(num(cashCost(kMaterials[i]) * (need - count)).c_str());
    }
    shown(m_pointTxt[i], missing);
    shown(m_okImg[i], !missing);
    shown(m_buySpr[i], missing);
    shown(m_buyBtn[i], missing);
    if (!missing) ++ready;
  }
  // initUpdateInfo reads this flag, so it has to be set before the call.
  m_materialsReady = ready == 3;
  initUpdateInfo();
}

void TKWinnowerLevelUpPopup::initUpdateInfo() {
  TKWinnowerController* w = wind();
  const int level = w->getLevel();
  if (m_info1 != nullptr) {
    m_info1->setString(
        loc()->getTextEx("UpInfo2", num(w->getLevelUpDailyLimit(level + 1)).c_str()).c_str());
  }
  // The slots are the difference between this level's friend need and the previous level's,
  // limited to 0–3. Example: level 2 with needs 3 and 1 and 2 invited gives 2 slots and 1 filled.
  // Friends are still missing, so slot 0 shows closed, slot 1 shows open and slot 2 is hidden.
  const int need = w->getLevelUpFriendNeed(level);
  const int previous = level > 1 ? w->getLevelUpFriendNeed(level - 1) : 0;
  CCArray* friends = w->getFriendListDic();
  const int invited = friends != nullptr ? static_cast<int>(friends->count()) : 0;
  // Level 5 and above has no friend slots.
  int slots = level >= 5 ? 0 : need - previous;
  if (slots < 0) slots = 0;
  if (slots > 3) slots = 3;
  int filled = invited - previous;
  if (filled < 0) filled = 0;
  if (m_info2 != nullptr) {
    m_info2->setString((std::string(loc()->getRawText("invitedinfo")) + num(filled)).c_str());
  }
  // A slot off screen is hidden. One on screen can be pressed, and shows its image, only when it
  // is open.
  auto slot = [this](int i, bool onScreen, bool open) {
    if (m_inviteBtn[i] != nullptr) {
      m_inviteBtn[i]->setVisible(onScreen);
      m_inviteBtn[i]->setEnabled(onScreen && open);
    }
    shown(m_inviteImg[i], onScreen && open);
  };
  const bool friendsMissing = invited < need;
  for (int i = 0; i < 3; ++i) {
    if (i >= slots) slot(i, false, false);
    else slot(i, true, friendsMissing && i >= filled);
  }
  // The cost and an enabled level-up button appear only when the friends are enough and all three
  // materials are ready.
  const bool canLevel = !friendsMissing && m_materialsReady;
  if (canLevel && m_cashInfo != nullptr) m_cashInfo->setString(num(w->getLevelUpCashNeed()).c_str());
  shown(m_cashImg, canLevel);
  shown(m_cashInfo, canLevel);
  if (m_updateBtn != nullptr) m_updateBtn->setEnabled(canLevel);
}

void TKWinnowerLevelUpPopup::onUpdateBtn(CCObject*, unsigned int) {
  TKPlayer* player = me();
  if (player == nullptr) return;
  // A player short of the level-up cost is sent to recharging instead.
  if (player->points < wind()->getLevelUpCashNeed()) {
    showRecharge();
    return;
  }
  // With cash confirmation on, the press goes through only while the button reports it can be
  // handled, and the button's state is reset before the level-up runs.
  if (TKConfirmCashLayer::needConfirm()) {
    if (m_updateBtn == nullptr || !m_updateBtn->getCanhandle()) return;
    m_updateBtn->resetState(1.0f);
  }
  _onConfirmCashLayer();
}

void TKWinnowerLevelUpPopup::_onConfirmCashLayer() {
  TKWinnowerController* w = wind();
  TKPlayer* player = me();
  TKGameSession* s = session();
  if (player == nullptr || s == nullptr) return;
  // These are read before the local changes so that a refusal restores the level, cash, materials
  // and daily limit as they were.
  const int cash = w->getLevelUpCashNeed();
  const int level = w->getLevel();
  const int n = w->getLevelUpMaterialCnt();
  const int dailyLimit = w->getDailyLimit();
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand("BigPinwheel");
  command->add("action", "lvup");
  command->add("lv", level);
  TKCommandUndo* undo = TKCommandUndo::create();
  undo->onRefused = [cash, level, n, dailyLimit](TKNetResult*) {
    // Back to the level before, with its cash, materials and daily limit.
    if (TKPlayer* p = me()) p->updateCashAndCoin(-cash, 0);
    if (TKGameSession* gs = session()) {
      for (int item : kMaterials) gs->updatePackageItemCountById(item, n);
    }
    wind()->setLevel(level);
    wind()->setDailyLimit(dailyLimit);
    NotifyUtil::shared()->postNotification("WINNOWERLEVELUP");
    redraw();
  };
  // An accepted level-up keeps the local changes, except where the reply's cash or package figures
  // differ.
  undo->onReply = [](TKNetResult* reply) {
    takeFigures(reply);
    redraw();
  };
  undo->attachTo(command);
  command->doSend();
  // The changes are made right after sending, not on the reply. initUpdateMaterial then redraws
  // for the next level's needs, and the notification tells the other views about the new level.
  player->updateCashAndCoin(cash, 0);
  for (int item : kMaterials) s->updatePackageItemCountById(item, -n);
  w->refreshDailyLimit();
  w->setLevel(level + 1);
  initUpdateMaterial();
  NotifyUtil::shared()->postNotification("WINNOWERLEVELUP");
}

void TKWinnowerLevelUpPopup::onBuyBtn(CCObject* sender, unsigned int event) {
  auto* button = dynamic_cast<TKConfirmButton*>(sender);
  // This is the same confirmation as the level-up, except that here the purchase runs before the
  // button is reset.
  if (TKConfirmCashLayer::needConfirm()) {
    if (button == nullptr || !button->getCanhandle()) return;
    _onConfirmCashLayer(sender, event);
    button->resetState(0.8f);
    return;
  }
  _onConfirmCashLayer(sender, event);
}

void TKWinnowerLevelUpPopup::_onConfirmCashLayer(CCObject* sender, unsigned int) {
  auto* node = dynamic_cast<CCNode*>(sender);
  // The sender's tag picks the slot. A sender that is not a node, a tag outside 0–2 or a material
  // that is already sufficient does nothing.
  const int slot = node != nullptr ? node->getTag() : -1;
  if (slot < 0 || slot > 2) return;
  const int item = kMaterials[slot];
  const int n = wind()->getLevelUpMaterialCnt();
  // Example: with a need of 5, holding 2 and a unit cost of 10, missing is 3 and the price is 30.
  const int missing = n - have(item);
  if (missing <= 0) return;
  // Every missing unit at its price, as the server charges it.
  const int price = cashCost(item) * missing;
  TKPlayer* player = me();
  if (player == nullptr || player->points < price) {
    showRecharge();
    return;
  }
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  command->setCommand("BuyItemCommand");
  command->add("itemId", item);
  command->add("itemAccount", missing);
  TKCommandUndo* undo = TKCommandUndo::create();
  // A refusal gives the cash back and removes the bought units. The reply only corrects the cash,
  // so the package keeps its local count.
  undo->onRefused = [item, missing, price](TKNetResult*) {
    if (TKPlayer* p = me()) p->updateCashAndCoin(-price, 0);
    if (TKGameSession* gs = session()) gs->updatePackageItemCountById(item, -missing);
    redraw();
  };
  undo->onReply = [](TKNetResult* reply) {
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    auto* points = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey("points")) : nullptr;
    TKPlayer* p = me();
    if (points != nullptr && p != nullptr && points->intValue() >= 0 &&
        points->intValue() != p->points) {
      p->updateCashAndCoin(p->points - points->intValue(), 0);
    }
  };
  undo->attachTo(command);
  command->doSend();
  // As with the level-up, the changes are applied right after sending. The redraw can turn on the
  // slot's tick and enable the level-up.
  player->updateCashAndCoin(price, 0);
  session()->updatePackageItemCountById(item, missing);
  initUpdateMaterial();
}

void TKWinnowerLevelUpPopup::onInviteBtn(CCObject*, unsigned int) {
  // Type 1 is set on the friend-selection dialog before it is shown on top of this one.
  if (TKWFriendSelectUI* invite = TKWFriendSelectUI::shared()) {
    invite->setType(1);
    showOnTop(invite);
  }
}

void TKWinnowerLevelUpPopup::onCloseBtn(CCObject*, unsigned int) {
  // Closing returns to the friend help's main dialog, which is shown before this one closes.
  showOnTop(TKWinnowerGivePopup::shared());
  close();
}

}  // namespace TillKeep
