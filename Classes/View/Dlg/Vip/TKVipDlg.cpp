/*
 * Runs the VIP dialog's three tabs: cards for sale, VIP functions, and the box with its list of
 * recent rewards. Each tab handler hides every page, marks its own tab and builds its table lazily
 * inside the matching item layer, keeping a retained pointer that onReloadCCB() and the card
 * rebuild drop. Opening a box happens at once on screen: _onConfirmCashLayer() charges, shows the
 * reward and moves the charm bar. sendOpenBox() then sends the command with an undo record that
 * reconciles the server's answer or restores the charge, the count, the level and the list entry.
 * Collecting the reward flies it out through updateBoxState().
 */
#include "View/Dlg/Vip/TKVipDlg.h"

#include "View/Dlg/Vip/TKVipColumns.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <utility>

#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipCardData.h"
#include "Model/Vip/TKVipFriendRewardData.h"
#include "Model/Vip/TKVipUserData.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Vip/TKVipRewards.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKVipDlg* TKVipDlg::s_shared = nullptr;

namespace {

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
void event(const char* value) { TKDevice::onUMEvent("Level14", value); }

// Like show and setEnabled below, this does nothing on a null node, so layout fields that were
// never bound are skipped.
void setText(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) label->setString(value.c_str());
}

void show(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

void setEnabled(CCControlButton* button, bool enabled) {
  if (button != nullptr) button->setEnabled(enabled);
}

// Both read the usage of the box function and give 0 without a record, so with no session used
// equals max and the open button ends up disabled.
int boxesUsed(TKGameVip* vip) { return vip != nullptr ? vip->getFuncUsed(TKVipDlg::boxFuncId) : 0; }
int boxesMax(TKGameVip* vip) { return vip != nullptr ? vip->getFuncMax(TKVipDlg::boxFuncId) : 0; }

// Matches "null" in any letter case and nothing else, so names such as "Nullo" or "nul" are kept.
bool isNullName(const std::string& name) {
  if (name.size() != 4) return false;
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "null";
}

void openRechargeCash() {
  if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
}

std::string timeLeft(TKGameVip* vip) {
  const int end = vip != nullptr ? vip->getUserData()->vipEndTime : 0;
  return CommUtil::getClockTimeString2(end - CommUtil::getCurrentTime());
}

}  // namespace

TKVipDlg* TKVipDlg::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKVipDlg();
    s_shared->init();
  }
  return s_shared;
}

bool TKVipDlg::hasShared() { return s_shared != nullptr; }

TKVipDlg::TKVipDlg() {
  setCCBFileName("vipDlg.ccbi");
  setPopupTag(2476);
  setClassName("TKVipDlg");
}

TKVipDlg::~TKVipDlg() {
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(m_cardTable);
  CC_SAFE_RELEASE(m_funcTable);
  CC_SAFE_RELEASE(m_rewardTable);
}

void TKVipDlg::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

void TKVipDlg::initialize() {}

void TKVipDlg::onReloadCCB() {
  // The tables live inside the item layers, so the retained pointers and the layers' children both
  // go before the base reloads the layout; each tab builds a new table on its next visit.
  CC_SAFE_RELEASE_NULL(m_cardTable);
  CC_SAFE_RELEASE_NULL(m_funcTable);
  CC_SAFE_RELEASE_NULL(m_rewardTable);
  for (CCLayer* holder : {itemLayer1, itemLayer2, itemLayer3}) {
    if (holder != nullptr) holder->removeAllChildrenWithCleanup(true);
  }
  TKVipDlgBase::onReloadCCB();
}

void TKVipDlg::onActive() {
  if (againBtn != nullptr) againBtn->resetState(0);
  if (titleTF != nullptr) {
    titleTF->setFontSize(35);
    UIUtil::fitLabelText(titleTF, text("vipCard6"), false);
  }
  const char* tabKeys[] = {"vipCardTitle1", "vipCardTitle2", "vipCardTitle3"};
  CCLabelTTF* tabTitles[] = {tabTF1, tabTF2, tabTF3};
  for (int i = 0; i < 3; ++i) {
    if (tabTitles[i] == nullptr) continue;
    tabTitles[i]->setFontSize(25);
    UIUtil::fitLabelText(tabTitles[i], text(tabKeys[i]), false);
  }
  for (CCControlButton* tab : {tabBtn1, tabBtn2, tabBtn3}) {
    if (tab != nullptr) tab->setTouchPriority(0);
  }
  hideAllContent();
  TKGameVip* vip = sessionVip();
  const bool active = vip != nullptr && vip->isVip();
  // A VIP player opens on the box tab with its counter and button; anyone else opens on the card
  // tab with the notice that they are not VIP.
  if (active) {
    show(unVipLb, false);
    show(openNumTF, true);
    show(greenBigBtnLayer, true);
    onTabBtn3ClickHandler();
  } else {
    show(greenBigBtnLayer, false);
    show(openNumTF, false);
    if (unVipLb != nullptr) {
      show(unVipLb, true);
      UIUtil::fitlabelForHeight(unVipLb, text("errorCode1301"));
    }
    onTabBtn1ClickHandler();
  }
  // Checked after the tab is chosen, because the box tab's refresh enables the button for VIP
  // players.
  if (boxesUsed(vip) >= boxesMax(vip)) setEnabled(againBtn, false);
}

void TKVipDlg::hideAllContent() {
  for (CCLayer* page : {contentLayer1, contentLayer2, contentLayer3}) show(page, false);
  for (CCControlButton* tab : {tabBtn1, tabBtn2, tabBtn3}) {
    if (tab == nullptr) continue;
    if (CCScale9Sprite* bg =
            TKTextureController::shared()->createScale9Sprite("DlgTabBtnUnselected.png")) {
      tab->setBackgroundSpriteForState(bg, CCControlStateNormal);
    }
  }
}

void TKVipDlg::selectTab(int tab) {
  m_currentTab = tab;
  CCControlButton* button = getTabBtn(tab);
  if (button != nullptr) {
    if (CCScale9Sprite* bg =
            TKTextureController::shared()->createScale9Sprite("DlgTabBtnSelected.png")) {
      button->setBackgroundSpriteForState(bg, CCControlStateNormal);
    }
  }
  CCLayer* pages[] = {contentLayer1, contentLayer2, contentLayer3};
  // A tab outside 1 to 3 only records its number and shows no page.
  if (tab >= 1 && tab <= 3) show(pages[tab - 1], true);
}

void TKVipDlg::onTabBtn1Click(CCObject*, unsigned int) {
  event("Level14_1");
  onTabBtn1ClickHandler();
}

void TKVipDlg::onTabBtn2Click(CCObject*, unsigned int) {
  event("Level14_2");
  hideAllContent();
  selectTab(2);
  TKGameVip* vip = sessionVip();
  bool created = false;
  if (m_funcTable == nullptr && itemLayer2 != nullptr) {
    m_funcTable = TKTableViewExt<TKColumn3InfoCell>::create();
    m_funcTable->setPosition(CCPoint(0, 0));
    itemLayer2->addChild(m_funcTable);
    m_funcTable->retain();
    created = true;
  }
  if (m_funcTable == nullptr) return;
  const int count = vip != nullptr ? static_cast<int>(vip->getFuncDataList()->count()) : 0;
  // Rows round up: 7 functions give (7+2)/3 = 3 rows, and 0 give 0.
  const int rows = (count + 2) / 3;
  // The table is reset only when it is new or its row count has changed, so a table that has not
  // changed is left as it is on a later visit.
  if (created || rows != m_funcTable->getRowCount()) {
    m_funcTable->setProperty(rows, kCCScrollViewDirectionVertical, 820, 360, 820, 120);
  }
}

void TKVipDlg::onTabBtn3Click(CCObject*, unsigned int) {
  event("Level14_3");
  onTabBtn3ClickHandler();
}

void TKVipDlg::onTabBtn1ClickHandler() {
  hideAllContent();
  selectTab(1);
  TKGameVip* vip = sessionVip();
  if (vip == nullptr) return;
  bool rebuilt = false;
  // Cards whose purchase limit is reached leave the list; every card is
  // looked at, also the one that moves up behind a removed card.
  CCArray* cards = vip->getCardDataList();
  for (unsigned int i = 0; i < cards->count();) {
    auto* card = dynamic_cast<TKVipCardData*>(cards->objectAtIndex(i));
    if (card != nullptr && card->buyLimit >= 1 &&
        vip->getUserData()->getBuyCardCnt(card->cardId) >= card->buyLimit) {
      // The index is not advanced after a removal, because the next card now sits at i.
      vip->removeCardData(card->cardId);
      rebuilt = true;
      continue;
    }
    ++i;
  }
  // A card removed or bought since the last visit drops the old table, so its cells are drawn
  // again from the current list.
  if (rebuilt || vip->cardBought) {
    if (itemLayer1 != nullptr) itemLayer1->removeAllChildrenWithCleanup(true);
    CC_SAFE_RELEASE_NULL(m_cardTable);
  }
  // After a purchase with no card removed, the time left is refreshed here; the flag is cleared
  // only on this path.
  if (!rebuilt && vip->cardBought) {
    vip->cardBought = false;
    if (timeInfo != nullptr) {
      timeInfo->setFontSize(18);
      UIUtil::fitLabelText(timeInfo, timeLeft(vip), false);
      show(timeInfo, vip->isVip());
    }
  }
  bool created = false;
  if (m_cardTable == nullptr && itemLayer1 != nullptr) {
    m_cardTable = TKTableViewExt<TKColumn3CardCell>::create();
    m_cardTable->setPosition(CCPoint(20, 0));
    itemLayer1->addChild(m_cardTable);
    m_cardTable->retain();
    created = true;
  }
  if (m_cardTable == nullptr) return;
  // Counts the cards left after removals: 5 cards give 2 rows, and the second row has its third
  // column hidden.
  const int rows = (static_cast<int>(cards->count()) + 2) / 3;
  if (created || rows != m_cardTable->getRowCount()) {
    m_cardTable->setProperty(rows, kCCScrollViewDirectionVertical, 820, 360, 820, 180);
  }
}

void TKVipDlg::onTabBtn3ClickHandler() {
  hideAllContent();
  selectTab(3);
  TKGameVip* vip = sessionVip();
  if (m_rewardTable == nullptr && itemLayer3 != nullptr) {
    m_rewardTable = TKTableViewExt<TKVipRewardCell>::create();
    m_rewardTable->setPosition(CCPoint(0, 0));
    itemLayer3->addChild(m_rewardTable);
    m_rewardTable->retain();
  }
  if (m_rewardTable != nullptr) {
    const int entries = vip != nullptr ? static_cast<int>(vip->getFriendDataList()->count()) : 0;
    // Unlike the other tabs, this table is reset on every visit, with one row for each reward
    // entry.
    m_rewardTable->setProperty(entries, kCCScrollViewDirectionVertical, 300, 360, 280, 90);
  }
  show(itemTitleTF, false);
  populateVipUserData();
}

void TKVipDlg::populateVipUserData() {
  TKGameVip* vip = sessionVip();
  const bool active = vip != nullptr && vip->isVip();
  if (timeInfo != nullptr) {
    timeInfo->setFontSize(18);
    UIUtil::fitLabelText(timeInfo, timeLeft(vip), false);
  }
  // Enabled only for an active VIP, then disabled again once used reaches the maximum.
  setEnabled(againBtn, active);
  show(timeInfo, active);
  const int used = boxesUsed(vip);
  const int most = boxesMax(vip);
  if (used >= most) setEnabled(againBtn, false);
  closeBoxPanel();
  setText(openNumTF, std::to_string(used) + "/" + std::to_string(most));
  setText(cashNumTF, "X10");
  setText(btnTitleTF, text("vipCardOpen"));
  changeCharmBar();
}

void TKVipDlg::closeBoxPanel() {
  show(boxLayer, true);
  show(openBoxSp, false);
  show(closeBoxSp, true);
  show(rewardLayer, false);
}

void TKVipDlg::changeCharmBar() {
  TKGameVip* vip = sessionVip();
  if (vip == nullptr) return;
  TKVipUserData* user = vip->getUserData();
  // The exp needed for the current level: 30 of 120 shows "30/120" and scales the bar to 0.25.
  const int needed = user->getMaxExp(user->vipLevel);
  setText(caressprogressTTF, std::to_string(user->vipExp) + "/" + std::to_string(needed));
  if (caressprogressbar != nullptr) {
    // No threshold: an empty bar rather than a division by zero.
    caressprogressbar->setScaleX(needed > 0 ? static_cast<float>(user->vipExp) / needed : 0.0f);
  }
  setText(m_charmLevel, std::to_string(user->vipLevel));
}

void TKVipDlg::onConfirmButtonClick(CCObject*, unsigned int) {
  TKConfirmCashLayer::shared();
  // With confirmation on, a tap continues only when getCanhandle() is true, and the button is
  // reset for the next round.
  if (TKConfirmCashLayer::needConfirm() && againBtn != nullptr) {
    if (!againBtn->getCanhandle()) return;  // the first tap arms the button
    againBtn->resetState(0);
  }
  event("Level14_8");
  TKGameVip* vip = sessionVip();
  if (vip == nullptr) return;
  // Enough cash goes on to the opening, too little opens recharge, and no boxes left disables the
  // button.
  if (boxesUsed(vip) < boxesMax(vip)) {
    TKPlayer* me = player();
    if (me != nullptr && me->playerPointIsEnough(vip->getUserData()->boxPrice)) {
      _onConfirmCashLayer();
    } else {
      openRechargeCash();
    }
  } else {
    setEnabled(againBtn, false);
  }
}

// Repeats the checks of onConfirmButtonClick because this public method can also be called
// directly.
void TKVipDlg::_onConfirmCashLayer() {
  TKGameVip* vip = sessionVip();
  TKPlayer* me = player();
  if (vip == nullptr || me == nullptr) return;
  TKVipUserData* user = vip->getUserData();
  const int price = user->boxPrice;
  if (boxesUsed(vip) >= boxesMax(vip)) {
    setEnabled(againBtn, false);
    return;
  }
  if (!me->playerPointIsEnough(price)) {
    openRechargeCash();
    return;
  }
  // The slot is the number of boxes already opened: with 2 of 5 used, reward slot 2 is opened and
  // used becomes 3.
  const int slot = boxesUsed(vip);
  const std::string reward = user->getCurrentReward(slot);
  if (reward.empty()) return;  // no box rewards: nothing to open
  const int count = user->getCurrentRewardCnt(slot);

  // Charged before the server answers; a refusal gives the cash back through the undo record.
  me->updateCashAndCoin(price, 0);
  show(closeBoxSp, false);
  show(openBoxSp, true);
  show(rewardLayer, true);
  m_rewardIndex = slot;
  showReward(reward, count);

  TKVipFriendRewardData* entry = TKVipFriendRewardData::create();
  if (entry != nullptr) {
    entry->gameuid = me->gameuid;
    entry->entryText = "7";
    // An empty name or a "null" name is shown as the uid instead.
    entry->friendName = me->displayName.empty() || isNullName(me->displayName)
                            ? std::to_string(me->gameuid)
                            : me->displayName;
    entry->rewardIcon = reward;
    entry->rewardCount = std::to_string(count);
    // Inserted at the front so the newest reward leads the list; sendOpenBox looks for it at index
    // 0.
    vip->getFriendDataList()->insertObject(entry, 0);
    if (m_rewardTable != nullptr && m_rewardTable->getTableView() != nullptr) {
      m_rewardTable->setProperty(static_cast<int>(vip->getFriendDataList()->count()),
                                 kCCScrollViewDirectionVertical, 300, 360, 280, 90);
    }
  }
  // The screen's guess of the server's answer (before the command is
  // made, so that it knows what to undo).
  const std::pair<int, int> before(user->vipLevel, user->vipExp);
  // openBox moves the level and exp locally; the pair taken just before lets a refusal restore
  // them.
  user->openBox();
  changeCharmBar();
  vip->addFuncUsed(boxFuncId);
  sendOpenBox(price, slot, before);
  // Together with the disabled button below, this makes the next opening wait until this reward is
  // collected.
  m_rewardShowing = true;
  showRainbow("rainbow");
  const int used = boxesUsed(vip);
  const int most = boxesMax(vip);
  setText(openNumTF, std::to_string(used) + "/" + std::to_string(most));
  setEnabled(againBtn, false);
  // Remembered so that updateBoxState keeps the button off after the last reward is collected.
  if (used >= most) m_boxUsedUp = true;
}

void TKVipDlg::showReward(const std::string& item, int count) {
  m_rewardItem = item;
  m_rewardCount = count;
  // Shown before the server answers; the reply may change the item or the count and draw them
  // again.
  setText(rewardNumLb, "x" + std::to_string(count));
  if (getRewardBtn == nullptr) return;
  getRewardBtn->setVisible(true);
  const std::string frameName = item + ".png";
  TKTextureController* textures = TKTextureController::shared();
  // The button takes the size of the reward's frame when one is found, and otherwise keeps its
  // previous size.
  if (CCSpriteFrame* frame = textures->createSpriteFrameTryFromSheet(frameName.c_str())) {
    getRewardBtn->setPreferredSize(frame->getRect().size);
  }
  for (CCControlState state : {CCControlStateNormal, CCControlStateHighlighted}) {
    if (CCScale9Sprite* bg = textures->createScale9Sprite(frameName.c_str())) {
      getRewardBtn->setBackgroundSpriteForState(bg, state);
    }
  }
}

void TKVipDlg::sendOpenBox(int price, int slot, std::pair<int, int> before) {
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("VipCardCmd");
  command->add("action", "openBox");
  // Sends the screen's guess of the reward as item and count joined by a colon, with the slot it
  // came from.
  command->add("reward", m_rewardItem + ":" + std::to_string(m_rewardCount));
  command->add("cash", price);
  command->add("rewardIdx", slot);

  // What this opening changed, so that a refusal undoes exactly it and the
  // answer's figures replace the guess.
  struct Opening {
    int charged;
    std::string item;
    int count;
    int serial;
    TKVipFriendRewardData* entry;
    int levelAfter, expAfter, levelBefore, expBefore;
  };
  TKGameVip* vip = sessionVip();
  TKVipUserData* user = vip->getUserData();
  auto opening = std::make_shared<Opening>();
  opening->charged = price;
  opening->item = m_rewardItem;
  opening->count = m_rewardCount;
  // Each opening gets a new serial, so a late answer can tell whether its reward is still the one
  // on screen.
  opening->serial = ++m_openingSerial;
  // The entry that _onConfirmCashLayer just put at the front; the undo object keeps it so that a
  // refusal can still take it off the list.
  opening->entry = dynamic_cast<TKVipFriendRewardData*>(vip->getFriendDataList()->count() > 0
                                                            ? vip->getFriendDataList()->objectAtIndex(0)
                                                            : nullptr);
  opening->levelBefore = before.first;
  opening->expBefore = before.second;
  opening->levelAfter = user->vipLevel;
  opening->expAfter = user->vipExp;

  TKCommandUndo* undo = TKCommandUndo::create();
  if (opening->entry != nullptr) undo->keep(opening->entry);
  // Captures only the shared record and reaches the dialog through hasShared() and shared(), since
  // the dialog may have been purged by the time the reply arrives.
  undo->onReply = [opening](TKNetResult* reply) {
    std::string item = opening->item;
    int count = opening->count;
    int cost = opening->charged;
    TKVipRewards::readOpening(reply != nullptr ? reply->getResultData() : nullptr, item, count,
                              cost);
    TKPlayer* me = player();
    // Only the difference between the server's cost and the charge moves: a charge of 10 and a
    // cost of 12 take 2 more.
    if (me != nullptr && cost != opening->charged) me->updateCashAndCoin(cost - opening->charged, 0);
    // The server paid the reward; the flight only shows it.
    TKVipRewards::credit(item, count);
    if (opening->entry != nullptr) {
      opening->entry->rewardIcon = item;
      opening->entry->rewardCount = std::to_string(count);
    }
    if (TKGameVip* owner = sessionVip()) owner->updateDataBase(reply);
    if (!hasShared()) return;
    TKVipDlg* dlg = shared();
    // Draws the reward again only if this opening's reward is still showing and the server changed
    // it.
    if (dlg->m_rewardShowing && dlg->m_openingSerial == opening->serial &&
        (item != dlg->m_rewardItem || count != dlg->m_rewardCount)) {
      dlg->showReward(item, count);
    }
    // A display object with a parent means the dialog is on screen; only then is its view
    // refreshed.
    if (dlg->getDisplyObject() != nullptr && dlg->getDisplyObject()->getParent() != nullptr) {
      dlg->changeCharmBar();
      if (dlg->m_rewardTable != nullptr) {
        dlg->m_rewardTable->setProperty(
            static_cast<int>(sessionVip()->getFriendDataList()->count()),
            kCCScrollViewDirectionVertical, 300, 360, 280, 90);
      }
    }
  };
  undo->onRefused = [opening](TKNetResult*) {
    CCLog("VIP box refused: %d cash given back", opening->charged);
    if (TKPlayer* me = player()) me->updateCashAndCoin(-opening->charged, 0);
    TKGameVip* owner = sessionVip();
    if (owner == nullptr) return;
    TKVipUserData* data = owner->getUserData();
    data->funcUseText = TKVipRewards::lowerCount(data->funcUseText, boxFuncId);
    // Level and exp are rolled back only if nothing has moved them since the guess.
    if (data->vipLevel == opening->levelAfter && data->vipExp == opening->expAfter) {
      data->vipLevel = opening->levelBefore;
      data->vipExp = opening->expBefore;
    }
    if (opening->entry != nullptr) owner->getFriendDataList()->removeObject(opening->entry);
    if (!hasShared()) return;
    TKVipDlg* dlg = shared();
    // Only the opening still tied to the screen clears its reward and the used-up flag; a refusal
    // of an older opening leaves the current one alone.
    if (dlg->m_openingSerial == opening->serial) {
      // The reward was never paid: it is taken off the screen uncollected.
      if (dlg->m_rewardShowing) {
        dlg->m_rewardShowing = false;
        if (dlg->rainbow != nullptr) {
          dlg->rainbow->stopAllActions();
          dlg->rainbow->setVisible(false);
        }
      }
      dlg->m_boxUsedUp = false;
    }
    if (dlg->getDisplyObject() != nullptr && dlg->getDisplyObject()->getParent() != nullptr &&
        dlg->getCurrentTab() == 3) {
      // Draws the box tab again with the restored counts when it is the tab being shown.
      dlg->onTabBtn3ClickHandler();
    }
  };
  undo->attachTo(command);
  command->doSend();
}

void TKVipDlg::showRainbow(const char* memberName) {
  auto* sprite = dynamic_cast<CCSprite*>(member(memberName));
  if (sprite == nullptr) return;
  sprite->stopAllActions();
  sprite->setVisible(true);
  CCFiniteTimeAction* grow =
      CCSpawn::create(CCScaleBy::create(1.0f, 1.0f), CCRotateBy::create(2.0f, 360.0f), nullptr);
  auto* turn = static_cast<CCActionInterval*>(grow);
  sprite->runAction(
      CCRepeatForever::create(CCSequence::create(turn, turn->reverse(), nullptr)));
}

void TKVipDlg::ongetRwardActionClick(CCObject*, unsigned int) {
  // Ignored when no reward is showing, so a second tap cannot collect it twice.
  if (!m_rewardShowing) return;
  m_rewardShowing = false;
  updateBoxState();
}

void TKVipDlg::updateBoxState() {
  if (rainbow != nullptr) {
    rainbow->stopAllActions();
    // Reset to 0.6 so that the next showing starts from the same scale.
    rainbow->setScale(0.6f);
    rainbow->setVisible(false);
  }
  getOpenBoxReward();
  setEnabled(againBtn, true);
  // Enabled again for the next box unless the last opening used the boxes up.
  if (m_boxUsedUp) setEnabled(againBtn, false);
  show(rewardLayer, false);
  show(closeBoxSp, true);
  show(openBoxSp, false);
}

void TKVipDlg::getOpenBoxReward() {
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  // Nothing flies when there is no item or the count is below 1.
  if (s == nullptr || m_rewardItem.empty() || m_rewardCount < 1) return;
  CCDictionary* rewards = s->createRewardDict(m_rewardItem, m_rewardCount);
  if (rewards == nullptr) return;
  CCPoint start(0, 0);
  if (getRewardBtn != nullptr && getRewardBtn->getParent() != nullptr) {
    // The flight starts where the reward button sits on screen, or at the origin when the button
    // has no parent.
    start = getRewardBtn->getParent()->convertToWorldSpace(getRewardBtn->getPosition());
  }
  BuildingUtil::buildingCollect(
      nullptr, rewards,
      CCCallFuncND::create(this, callfuncND_selector(TKVipDlg::rewardbackFunc), nullptr), false,
      start);
}

void TKVipDlg::rewardbackFunc(CCNode* node, void*) {
  // Called when the flight ends, and removes the node it is given.
  if (node != nullptr) node->removeFromParentAndCleanup(true);
}

void TKVipDlg::onCloseBtnClick(CCObject*, unsigned int) {
  // A reward still showing is collected before the dialog closes.
  if (m_rewardShowing) {
    updateBoxState();
    m_rewardShowing = false;
  }
  close();
}

void TKVipDlg::onCharmIntroBtnClick(CCObject*, unsigned int) {}

}  // namespace TillKeep
