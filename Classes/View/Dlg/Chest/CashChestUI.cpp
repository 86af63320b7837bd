/*
 * Runs the chest dialog that opens a chest, either free or for kPrice cash, or throws it away.
 * show() stores the chest and the completion callback, and records whether a friend's farm is
 * being visited. onActive() fills the three reward slots from the chest manager's reward list and
 * switches between the free and paid widgets. The buy button does one of three things: opens a
 * free chest at once, opens a paid one once the player can afford it, or closes the dialog and
 * sends the player to recharge while the chest stays. Opening hands the chest, the won reward and
 * the callback to the shared ChestUI reveal, takes the cash locally and sends "open" with a
 * TKChestOpening attached to settle the answer. onClose reads m_opening and m_keepChest to decide
 * whether closing sends "clear" and reports false.
 */
#include "View/Dlg/Chest/CashChestUI.h"

#include <vector>

#include "Controller/TKChestManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Chest/ChestUI.h"
#include "View/Dlg/Chest/TKChestOpening.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoChest.h"
#include "View/Widget/TKPetNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

// The shared instance: shared() sets it, and purgePopup and the destructor clear it, so the next
// shared() builds a fresh dialog.
CashChestUI* CashChestUI::m_pObjManager = nullptr;

namespace {

// The herding dog's figure: the skeleton of its animal row (the one the farm
// and the dog dialogs draw), grown, in state 12, its first idle "Idle_1".
const char* const kDogPrefix = "";
const char* const kDogKind = "herding dog";
const int kDogState = 12;
// onActive applies this as a negative X scale, so the figure is mirrored but keeps its size.
const float kDogScale = 1.2f;

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

// Labels the layout did not bind stay null and are skipped.
void fit(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) UIUtil::fitLabelText(label, value, false);
}

void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

// Returns an empty string when the list is null, the index is past the end, or the entry is not a
// CCString. For a two-entry list, index 3 gives "", so missing reward fields never throw.
std::string textAt(CCArray* list, unsigned int index) {
  if (list == nullptr || index >= list->count()) return "";
  auto* value = dynamic_cast<CCString*>(list->objectAtIndex(index));
  return value != nullptr ? value->m_sString : "";
}

// The chest record's parameters of both commands, in the server's order.
TKNetCommand* chestCommand(const char* action, bool friendFarm, int useCash) {
  TKChestManager* chests = TKChestManager::shared();
  CCArray* won = friendFarm ? chests->fReward() : chests->myReward();
  const std::string reward = textAt(won, 0) + ":" + textAt(won, 1);
  CCArray* list = friendFarm ? chests->fRewardList() : chests->myRewardList();
  // Entry 3 of the reward list is the index; onActive reads entries 0 to 2 of the same list as the
  // three shown rewards.
  const std::string index = textAt(list, 3);
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("reward/RewardBoxCmd");
  command->add("action", action);
  command->add("rewardItem", reward);
  if (friendFarm) {
    TKPlayer* friendPlayer = TKGameController::shared()->getNeighbor();
    command->add("fgameuid", friendPlayer != nullptr ? friendPlayer->gameuid : 0);
  }
  command->add("rewardIndex", index);
  command->add("useCash", useCash);
  return command;
}

}  // namespace

// init here always succeeds; the dialog comes back autoreleased, so a caller that keeps it must
// retain it.
CashChestUI* CashChestUI::create() {
  auto* dialog = new CashChestUI();
  if (!dialog->init()) {
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

// The single retain taken here is the one that purgePopup later releases.
CashChestUI* CashChestUI::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = create();
    CC_SAFE_RETAIN(m_pObjManager);
  }
  return m_pObjManager;
}

// GameUIFactory loads the layout named here and identifies the popup by the tag and class name.
CashChestUI::CashChestUI() {
  setCCBFileName("cashChestUI.ccbi");
  setPopupTag(2425);
  setClassName("CashChestUI");
}

// Releases the chest, the callback and every layout node bound through bindRetainedMember.
CashChestUI::~CashChestUI() {
  if (m_pObjManager == this) m_pObjManager = nullptr;
  CC_SAFE_RELEASE(m_chest);
  CC_SAFE_RELEASE(m_callback);
  CC_SAFE_RELEASE(m_titleTTF);
  CC_SAFE_RELEASE(m_pTitleTTF);
  CC_SAFE_RELEASE(m_buyBtn);
  CC_SAFE_RELEASE(m_closeBtn);
  CC_SAFE_RELEASE(m_pointTTF);
  CC_SAFE_RELEASE(m_pPointSpr);
  CC_SAFE_RELEASE(m_BtnInfoTTF);
  CC_SAFE_RELEASE(m_pFreeBtnInfoTTF);
  for (auto*& item : m_pRewardItem) CC_SAFE_RELEASE_NULL(item);
  for (auto*& count : m_pRewardCount) CC_SAFE_RELEASE_NULL(count);
  CC_SAFE_RELEASE(herdingDog);
  CC_SAFE_RELEASE(dogLayer);
}

bool CashChestUI::init() { return true; }

// Only the shared instance purges itself. The pointer is cleared before release, so the destructor
// that release may trigger leaves it alone.
void CashChestUI::purgePopup() {
  if (m_pObjManager != this) return;
  m_pObjManager = nullptr;
  release();
}

// Layout names are 1-based: "m_pRewardItem1" is m_pRewardItem[0]. An unknown name gives null.
CCNode* CashChestUI::member(const std::string& name) {
  if (name == "m_titleTTF") return m_titleTTF;
  if (name == "m_pTitleTTF") return m_pTitleTTF;
  if (name == "m_buyBtn") return m_buyBtn;
  if (name == "m_closeBtn") return m_closeBtn;
  if (name == "m_pointTTF") return m_pointTTF;
  if (name == "m_pPointSpr") return m_pPointSpr;
  if (name == "m_BtnInfoTTF") return m_BtnInfoTTF;
  if (name == "m_pFreeBtnInfoTTF") return m_pFreeBtnInfoTTF;
  if (name == "herdingDog") return herdingDog;
  if (name == "dogLayer") return dogLayer;
  for (int i = 0; i < 3; ++i) {
    if (name == "m_pRewardItem" + std::to_string(i + 1)) return m_pRewardItem[i];
    if (name == "m_pRewardCount" + std::to_string(i + 1)) return m_pRewardCount[i];
  }
  return nullptr;
}

// Called for each named node in the layout; returns true only for names it binds. A suffix of 1 to
// 3 selects index 0 to 2, so "m_pRewardCount3" binds m_pRewardCount[2]. Bound nodes are released
// in the destructor.
bool CashChestUI::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                            CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  for (int i = 0; i < 3; ++i) {
    if (name == "m_pRewardItem" + std::to_string(i + 1)) {
      bindRetainedMember(m_pRewardItem[i], node);
      return true;
    }
    if (name == "m_pRewardCount" + std::to_string(i + 1)) {
      bindRetainedMember(m_pRewardCount[i], node);
      return true;
    }
  }
  if (name == "m_titleTTF") {
    bindRetainedMember(m_titleTTF, node);
  } else if (name == "m_pTitleTTF") {
    bindRetainedMember(m_pTitleTTF, node);
  } else if (name == "m_buyBtn") {
    bindRetainedMember(m_buyBtn, node);
  } else if (name == "m_closeBtn") {
    bindRetainedMember(m_closeBtn, node);
  } else if (name == "m_pointTTF") {
    bindRetainedMember(m_pointTTF, node);
  } else if (name == "m_pPointSpr") {
    bindRetainedMember(m_pPointSpr, node);
  } else if (name == "m_BtnInfoTTF") {
    bindRetainedMember(m_BtnInfoTTF, node);
  } else if (name == "m_pFreeBtnInfoTTF") {
    bindRetainedMember(m_pFreeBtnInfoTTF, node);
  } else if (name == "herdingDog") {
    bindRetainedMember(herdingDog, node);
  } else if (name == "dogLayer") {
    bindRetainedMember(dogLayer, node);
  } else {
    return false;
  }
  return true;
}

// The layout's buttons are CCControl buttons, so no menu selectors are resolved.
SEL_MenuHandler CashChestUI::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler CashChestUI::onResolveCCBCCControlSelector(CCObject* target,
                                                                const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onBuyBtn") return cccontrol_selector(CashChestUI::onBuyBtn);
  if (n == "onCloseBtn") return cccontrol_selector(CashChestUI::onCloseBtn);
  return nullptr;
}

void CashChestUI::setPaid(bool value) { paid = value; }
void CashChestUI::setDogFound(int found) { dogFound = found; }

// The new chest is retained before the old one is released, so setting the same chest twice does
// not free it.
void CashChestUI::setChest(TKIsoEntity* chest) {
  CC_SAFE_RETAIN(chest);
  CC_SAFE_RELEASE(m_chest);
  m_chest = chest;
}

// The visiting state is sampled here; later opening, clearing and the reward list all follow this
// sample, not the current state.
void CashChestUI::show(TKIsoEntity* chest, CCCallFuncO* done) {
  setChest(chest);
  CC_SAFE_RETAIN(done);
  CC_SAFE_RELEASE(m_callback);
  m_callback = done;
  m_opening = false;
  m_keepChest = false;
  m_friendFarm = visiting();
}

void CashChestUI::initialize() {
  fit(m_titleTTF, text("ShepherdDogMsg1"));
  // The price label shows kPrice, so with the value 3 it reads "3".
  if (m_pointTTF != nullptr) m_pointTTF->setString(std::to_string(kPrice).c_str());
  if (m_BtnInfoTTF != nullptr) m_BtnInfoTTF->setString(text("cashChestAction"));
  fit(m_pFreeBtnInfoTTF, text("forFree"));
  fit(m_pTitleTTF, text("openbox"));
}

void CashChestUI::onActive() {
  // The dog is drawn only when the flag is set and both layers are bound. The layer is emptied
  // first so repeated shows do not stack dog figures.
  if (dogFound != 0 && herdingDog != nullptr && dogLayer != nullptr) {
    herdingDog->setVisible(true);
    dogLayer->removeAllChildrenWithCleanup(true);
    if (TKPetNode* dog = TKPetNode::create()) {
      dog->setState(kDogPrefix, kDogKind, kDogState, true, nullptr);
      dog->setScaleX(-kDogScale);
      dog->setScaleY(kDogScale);
      dogLayer->addChild(dog);
    }
  } else {
    setShown(herdingDog, false);
  }
  // Reset after every show, so a show without a fresh setDogFound hides the dog.
  dogFound = 0;

  // A free chest shows only the free label and has no working close button; a paid one shows the
  // price sprite, price, action label and an enabled close button.
  setShown(m_pFreeBtnInfoTTF, !paid);
  setShown(m_pPointSpr, paid);
  setShown(m_pointTTF, paid);
  setShown(m_BtnInfoTTF, paid);
  setShown(m_closeBtn, paid);
  if (m_closeBtn != nullptr) m_closeBtn->setEnabled(paid);

  TKChestManager* chests = TKChestManager::shared();
  CCArray* list = m_friendFarm ? chests->fRewardList() : chests->myRewardList();
  // Each entry i is "picture:count"; "12:5" sets frame "12.png" and count label "5". An entry with
  // no picture part leaves the slot's frame as it was, and one without a count part empties the
  // label.
  for (unsigned int i = 0; i < 3; ++i) {
    std::vector<std::string> parts;
    CommUtil::splitStr(textAt(list, i), ":", parts);
    if (m_pRewardItem[i] != nullptr && !parts.empty()) {
      const std::string picture = parts[0] + ".png";
      if (CCSpriteFrame* frame =
              TKTextureController::shared()->createSpriteFrameTryFromSheet(picture.c_str())) {
        m_pRewardItem[i]->setDisplayFrame(frame);
      }
    }
    fit(m_pRewardCount[i], parts.size() >= 2 ? parts[1] : "");
  }
}

// Sets the result object on the callback and runs it; with no callback it does nothing.
void CashChestUI::runCallback(CCObject* result) {
  if (m_callback == nullptr) return;
  m_callback->retain();  // the chest may drop the dialog's last show meanwhile
  m_callback->setObject(result);
  m_callback->execute();
  m_callback->release();
}

void CashChestUI::onBuyBtn(CCObject*, unsigned int) {
  // m_opening blocks repeated taps, and it stays true after an opening so onClose neither clears
  // the chest nor calls back.
  if (m_opening) return;
  m_opening = true;
  if (!paid) {
    openChest(0);
    return;
  }
  // A paid chest opens only when the active player's points cover kPrice.
  TKPlayer* p = TKGameObjectManager::shared()->getActivePlayer();
  if (p != nullptr && p->playerPointIsEnough(kPrice)) {
    _onConfirmCashLayer();
    return;
  }
  // Short of cash: the chest stays for another try once the player has it.
  m_opening = false;
  // m_keepChest makes the following onClose skip the clear. The chest's clicked flag is reset so
  // it can be tapped again. The dialog closes before the recharge popup is shown.
  m_keepChest = true;
  if (auto* chest = dynamic_cast<TKIsoChest*>(m_chest)) chest->setIsClicked(false);
  close();
  if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
}

// Opens the chest for kPrice and then resets the confirm layer's click count.
void CashChestUI::_onConfirmCashLayer() {
  openChest(kPrice);
  TKConfirmCashLayer::shared()->setclickTimes(0);
}

void CashChestUI::openChest(int cash) {
  TKChestManager* chests = TKChestManager::shared();
  const bool friendFarm = m_friendFarm;
  // A new array holding the record's entries, so the reveal keeps the won reward even after
  // updateBoxStatue changes the record.
  CCArray* won = CCArray::create();
  won->addObjectsFromArray(friendFarm ? chests->fReward() : chests->myReward());
  const std::string itemId = textAt(won, 0);
  const int count = CommUtil::toInt(textAt(won, 1));

  // Reports true before the reveal takes over the same callback; ChestUI later runs it once more
  // with a null object when it closes.
  runCallback(CCBool::create(true));  // the chest opens
  // The opening keeps the expected reward and the cash taken, so the server's answer can correct
  // the reward or refund the difference.
  TKChestOpening* opening = TKChestOpening::create(m_chest, itemId, count, cash, friendFarm);
  ChestUI* reveal = ChestUI::shared();
  reveal->show(m_chest, won, m_callback);
  reveal->setOpening(opening);
  TKPopupManager::shared()->showPopup(reveal, true, nullptr, nullptr, true);
  // The dialog drops its chest reference; the reveal and the opening keep their own.
  setChest(nullptr);

  // The cash is taken locally before any answer; TKChestOpening gives it back on a refusal or
  // adjusts it to the server's cost.
  if (cash > 0) {
    if (TKPlayer* p = TKGameObjectManager::shared()->getActivePlayer()) {
      p->updateCashAndCoin(cash, 0);
    }
  }
  // useCash is 1 for a paid opening and 0 for a free one.
  TKNetCommand* command = chestCommand("open", friendFarm, cash > 0 ? 1 : 0);
  // The opening is attached before sending so that either answer reaches it.
  opening->attachTo(command);
  command->doSend();
  chests->updateBoxStatue(friendFarm);
  close();  // the reveal comes up
}

// Closing by button drops the chest; onClose then throws the chest away unless an opening or
// recharge is pending.
void CashChestUI::onCloseBtn(CCObject*, unsigned int) {
  setChest(nullptr);
  close();
}

// Three outcomes: an opening in progress does nothing more, a recharge trip only resets
// m_keepChest, and any other close sends "clear" and reports false.
void CashChestUI::onClose() {
  GameUIFactory::onClose();
  if (m_opening) return;
  if (m_keepChest) {
    m_keepChest = false;
    return;
  }
  removeBoxInMap();
  runCallback(CCBool::create(false));  // the chest is thrown away
}

// friendFarm is captured by value, so a later show on another farm cannot change which record the
// reply marks. The record is updated only when the reply arrives.
void CashChestUI::removeBoxInMap() {
  const bool friendFarm = m_friendFarm;
  TKNetCommand* command = chestCommand("clear", friendFarm, 0);
  TKCommandUndo* answer = TKCommandUndo::create();
  answer->onReply = [friendFarm](TKNetResult*) {
    TKChestManager::shared()->updateBoxStatue(friendFarm);
  };
  answer->attachTo(command);
  command->doSend();
}

// The record is marked taken whatever the reveal shows. The reveal is abandoned only if it still
// holds this opening, so a newer reveal is left alone.
void CashChestUI::onfail(TKChestOpening* opening) {
  TKChestManager::shared()->updateBoxStatue(opening->isFriendFarm());
  if (ChestUI::hasShared() && ChestUI::shared()->getOpening() == opening) {
    ChestUI::shared()->abandon();
  }
}

}  // namespace TillKeep
