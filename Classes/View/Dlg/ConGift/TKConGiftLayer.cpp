/*
 * Drives the gift dialog: onActive rebuilds the list for the current tab from the building
 * catalogue and makes a fresh edit box, a tapped item fills the send panel through
 * updateSendlayerVisiable, and the send button leads to _onConfirmCashLayer. The selected id,
 * price, charm and note stay in members between those steps, so the panel must be filled before a
 * send can go out. Sending applies the cash and charm locally at once, then the request's
 * callbacks correct them to the server's numbers or take them back on refusal. One shared instance
 * lives from shared() until purgePopup.
 */
#include "View/Dlg/ConGift/TKConGiftLayer.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Net/TKCommandUndo.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ConGift/TKColumn4GiftCell.h"
#include "View/Dlg/ConGift/TKConGiftManager.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Widget/TKShowScrollingText.h"
#include "View/Widget/TKTabLook.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

void toast(const char* key) {
  TKShowScrollingText::create(text(key), CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32.0f);
}

// A whole number the reply gives under `key`.
bool replyNumber(TKNetResult* reply, const char* key, int& out) {
  CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
  auto* value = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey(key)) : nullptr;
  if (value == nullptr) return false;
  const std::string digits = value->getCString();
  // Accepts only 1 to 9 plain digits, so a sign, a blank or anything above 999999999 is refused
  // and intValue cannot overflow an int; "12" gives 12, while "-3" or "1e3" give false and leave
  // out untouched.
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  out = value->intValue();
  return true;
}
}  // namespace

TKConGiftLayer* TKConGiftLayer::s_shared = nullptr;

// Built and initialised on first use; purgePopup or the destructor clears the pointer, so the next
// call builds a new instance.
TKConGiftLayer* TKConGiftLayer::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKConGiftLayer();
    s_shared->init();
  }
  return s_shared;
}

TKConGiftLayer::TKConGiftLayer() {
  setCCBFileName("conGiftLayer.ccbi");
  setClassName("TKConGiftLayer");
  // Retained here and released in the destructor; initTableView refills this array rather than
  // replacing it.
  m_rows = CCArray::create();
  m_rows->retain();
}

TKConGiftLayer::~TKConGiftLayer() {
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(m_tableView);
  CC_SAFE_RELEASE(m_rows);
  CC_SAFE_RELEASE(m_editBox);
}

void TKConGiftLayer::purgePopup() {
  // Only the shared instance gives up its reference, and the pointer is cleared first so shared()
  // cannot hand out the layer being released.
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

void TKConGiftLayer::initialize() {
  if (m_tab1Btn != nullptr) {
    m_tab1Btn->setTitleForState(CCString::create(text("buildSheetText_4")), CCControlStateNormal);
  }
  if (m_tab2Btn != nullptr) {
    m_tab2Btn->setTitleForState(CCString::create(text("con_gift2")), CCControlStateNormal);
  }
}

void TKConGiftLayer::onReloadCCB() {
  // Drops the list's children and the retained table view so the next initTableView builds a new
  // table in the reloaded layout.
  if (m_itemLayer != nullptr && m_itemLayer->getChildrenCount() > 0) {
    m_itemLayer->removeAllChildrenWithCleanup(true);
  }
  CC_SAFE_RELEASE_NULL(m_tableView);
}

void TKConGiftLayer::onActive() {
  // Each activation starts with the send button idle and the send panel hidden, then rebuilds the
  // list and the edit box.
  if (m_sendBtn != nullptr) m_sendBtn->resetState(1.0f);
  if (m_sendLayer != nullptr) m_sendLayer->setVisible(false);
  initTableView();
  initEditbox();
  // The four controls get the same touch priority on every activation, including the one that
  // follows a tab change.
  for (CCControlButton* button :
       {static_cast<CCControlButton*>(m_sendBtn), m_checkBoxBtn, m_tab1Btn, m_tab2Btn}) {
    if (button != nullptr) button->setTouchPriority(-222);
  }
}

CCArray* TKConGiftLayer::getSellArr() {
  // The visited player's reserveValue2 decides which qualities are offered; with no visited player
  // it is 0, which hides qualities 1 and 2.
  TKPlayer* visited = TKGameController::shared()->getNeighbor();
  const int reserve2 = visited != nullptr ? visited->reserveValue2 : 0;
  std::vector<TKBuildingDefault*> rows;
  const std::vector<TKDBBaseDefault*>* all = TKDatabaseDefault::shared()->rowsOfGroup("Building");
  for (TKDBBaseDefault* base : all != nullptr ? *all : std::vector<TKDBBaseDefault*>()) {
    auto* row = dynamic_cast<TKBuildingDefault*>(base);
    // Only decorations with a cash price of at least 1 qualify. Quality 4 is never shown, quality
    // 1 needs 212 or more and goes to tab 2, quality 2 needs 243 or more and stays in tab 1 with
    // the rest.
    if (row == nullptr || row->type != "decoration" || row->cash_cost < 1) continue;
    int tab = 1;
    if (row->isQualilty == 4) continue;
    if (row->isQualilty == 1) {
      if (reserve2 < 212) continue;
      tab = 2;
    } else if (row->isQualilty == 2 && reserve2 < 243) {
      continue;
    }
    if (tab == m_tabIndex) rows.push_back(row);
  }
  // Ascending ids first, then the exchange sort by cash price (not stable:
  // equal prices may change places).
  std::sort(rows.begin(), rows.end(),
            [](TKBuildingDefault* a, TKBuildingDefault* b) { return a->id < b->id; });
  // After pass i the cheapest remaining row sits at i: prices 30, 10, 20 become 10, 30, 20 after
  // i=0 and 10, 20, 30 after i=1.
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    for (size_t j = i + 1; j < rows.size(); ++j) {
      if (rows[j]->cash_cost < rows[i]->cash_cost) std::swap(rows[i], rows[j]);
    }
  }
  CCArray* out = CCArray::create();
  for (TKBuildingDefault* row : rows) out->addObject(CCString::create(std::to_string(row->id)));
  return out;
}

void TKConGiftLayer::initTableView() {
  if (m_title != nullptr) m_title->setString(text("con_gift1"));
  // Cleared first so a tab change leaves no rows of the other tab; the ids are then grouped four
  // to a row.
  m_rows->removeAllObjects();
  CommUtil::convertArr2Arr(getSellArr(), 4, m_rows, false);
  // Built once per layout and retained, so later activations only reset its row count and sizes.
  if (m_tableView == nullptr) {
    m_tableView = TKTableViewExt<TKColumn4GiftCell>::create();
    m_tableView->retain();
    m_tableView->setPosition(CCPoint(0, 0));
    if (m_itemLayer != nullptr) m_itemLayer->addChild(m_tableView);
  }
  m_tableView->setProperty(static_cast<int>(m_rows->count()), kCCScrollViewDirectionVertical, 850,
                           350, 213, 213);
}

void TKConGiftLayer::initEditbox() {
  // Without the send panel there is nowhere to put the box, and m_editBox is left as it was.
  if (m_sendLayer == nullptr) return;
  // The previous box is removed and released so repeated activations do not stack boxes on the
  // panel.
  m_sendLayer->removeChildByTag(kEditBoxTag, true);
  CC_SAFE_RELEASE_NULL(m_editBox);
  CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet("empty.png");
  CCScale9Sprite* background =
      frame != nullptr ? CCScale9Sprite::createWithSpriteFrame(frame) : CCScale9Sprite::create();
  m_editBox = CCEditBox::create(CCSize(370, 65), background);
  // If creation fails m_editBox stays null; updateSendlayerVisiable and the destructor both allow
  // that.
  if (m_editBox == nullptr) return;
  m_editBox->retain();
  m_editBox->setAnchorPoint(CCPoint(0.5f, 0.5f));
  m_editBox->setFontSize(15);
  m_editBox->setPlaceHolder(text(""));
  m_editBox->setFontName("CCBackBeatRegular.ttf");
  m_editBox->setMaxLength(11);
  m_editBox->setFontColor(ccc3(92, 64, 23));
  if (m_editBgSp != nullptr) m_editBox->setPosition(m_editBgSp->getPosition());
  m_editBox->setReturnType(kKeyboardReturnTypeDone);
  // As delegate this layer receives editBoxReturn, the only place typed text reaches m_message.
  m_editBox->setDelegate(this);
  m_sendLayer->addChild(m_editBox, 1, kEditBoxTag);
}

CCArray* TKConGiftLayer::getCurListByIdx(int row) {
  // Rows outside 0 to count-1 give null rather than an out-of-range access, and a row that is not
  // an array also gives null.
  if (row < 0 || row >= static_cast<int>(m_rows->count())) return nullptr;
  return dynamic_cast<CCArray*>(m_rows->objectAtIndex(row));
}

bool TKConGiftLayer::isSendLayerVisiable() {
  return m_sendLayer != nullptr && m_sendLayer->isVisible();
}

void TKConGiftLayer::updateSendlayerVisiable(bool show, std::string itemId) {
  // atoi gives 0 for a non-numeric id, and _onConfirmCashLayer refuses to send with an id of 0 or
  // less.
  m_itemId = std::atoi(itemId.c_str());
  TKBuildingDefault* row = TKModelRows::building(m_itemId);
  if (m_sendLayer != nullptr) m_sendLayer->setVisible(show);
  if (m_imteSp != nullptr) {
    CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
        (itemId + ".png").c_str());
    if (frame != nullptr) m_imteSp->setDisplayFrame(frame);
  }
  // Without a catalogue row the price and charm are 0 and the raw id stands in as the name.
  const int cost = row != nullptr ? row->cash_cost : 0;
  const std::string name = row != nullptr ? text(row->name.c_str()) : itemId;
  if (m_itemName != nullptr) m_itemName->setString(name.c_str());
  if (m_sendInfo1 != nullptr) {
    m_sendInfo1->setString(TKLocalization::sharedLocalization()->getTextEx("con_gift3", "").c_str());
  }
  // Charm follows the catalogue price while the price paid may be a sale price: a 50-cash item on
  // sale for 40 costs 40 and still brings 10 charm.
  m_charm = TKConGiftManager::shared()->calSendCharmNum(cost);
  if (m_charmNum != nullptr) m_charmNum->setString(("X" + std::to_string(m_charm)).c_str());
  TKGameSession* s = session();
  if (m_friendName != nullptr && s != nullptr) m_friendName->setString(s->getUserName().c_str());
  if (m_checkBoxLb != nullptr) m_checkBoxLb->setString(text("privateSend"));
  m_price = cost;
  const int sale = s != nullptr ? s->isSaleItem(m_itemId) : 0;
  if (sale >= 1) m_price = sale;
  if (m_cashNum != nullptr) m_cashNum->setString(std::to_string(m_price).c_str());
  if (m_confirmLb != nullptr) m_confirmLb->setString(text("gift"));
  // This localized default note becomes the placeholder and is what gets sent unless the player
  // finishes typing with return.
  m_message = TKLocalization::sharedLocalization()->getTextEx("con_gift4", name.c_str());
  if (m_editBox != nullptr) m_editBox->setPlaceHolder(m_message.c_str());
}

void TKConGiftLayer::editBoxReturn(CCEditBox* editBox) {
  if (editBox != nullptr && editBox->getText() != nullptr) m_message = editBox->getText();
}

void TKConGiftLayer::onCheckBoxClick(CCObject*, unsigned int) {
  // The tick's visibility is the private flag that _onConfirmCashLayer reads.
  if (oKSprite != nullptr) oKSprite->setVisible(!oKSprite->isVisible());
}

void TKConGiftLayer::onCloseSubLayerClick(CCObject*, unsigned int) {
  if (m_sendLayer != nullptr) m_sendLayer->setVisible(false);
}

void TKConGiftLayer::onCloseBtnClick(CCObject*, unsigned int) { TKPopup::close(); }

void TKConGiftLayer::selectTab(int index) {
  // Tapping the tab already open does nothing.
  if (index == m_tabIndex) return;
  setTabLook(index == 1 ? m_tab1Btn : m_tab2Btn, true);
  setTabLook(index == 1 ? m_tab2Btn : m_tab1Btn, false);
  // The index is set before onActive because getSellArr filters by it.
  settabIndex(index);
  onActive();
}

void TKConGiftLayer::onTab1Click(CCObject*, unsigned int) { selectTab(1); }
void TKConGiftLayer::onTab2Click(CCObject*, unsigned int) { selectTab(2); }

void TKConGiftLayer::onSendBtnClick(CCObject* sender, unsigned int) {
  // With confirmation on, taps before the confirming one do nothing here; after sending, the
  // button is reset so the next gift needs the full count of taps again.
  if (TKConfirmCashLayer::needConfirm()) {
    auto* button = dynamic_cast<TKConfirmButton*>(sender);
    if (button == nullptr || !button->getCanhandle()) return;
    _onConfirmCashLayer();
    button->resetState(1.0f);
    return;
  }
  _onConfirmCashLayer();
}

void TKConGiftLayer::playAni(const std::string& itemId, int count) {
  // Zero or negative charm does nothing; otherwise the charm is added to the player before the
  // icons fly from the charm label's world position.
  if (count <= 0) return;
  if (TKPlayer* me = player()) me->updatePlayerCharm(count);
  CCDictionary* reward = CCDictionary::create();
  // Item 100037 is keyed as "charm", any other id by itself.
  reward->setObject(CCString::create(std::to_string(count)), itemId == "100037" ? "charm" : itemId);
  CCPoint start(0, 0);
  if (m_charmNum != nullptr && m_charmNum->getParent() != nullptr) {
    start = m_charmNum->getParent()->convertToWorldSpace(m_charmNum->getPosition());
  }
  BuildingUtil::buildingCollect(nullptr, reward, UIUtil::flownIconRemover(), false, start);
}

void TKConGiftLayer::_onConfirmCashLayer() {
  TKPlayer* me = player();
  TKPlayer* visited = TKGameController::shared()->getNeighbor();
  // No sender, no visited farm or no selected item means nothing is sent.
  if (me == nullptr || visited == nullptr || m_itemId <= 0) return;
  // Checked against the shown price, which may be the sale price.
  if (me->points < m_price) {
    toast("moneyNotEnough");
    return;
  }
  // Read before the panel is hidden.
  const bool hidden = oKSprite != nullptr && oKSprite->isVisible();
  if (m_sendLayer != nullptr) m_sendLayer->setVisible(false);
  toast("con_gift6");
  playAni("100037", m_charm);
  // Cash and charm change locally before the request; the callbacks below reconcile them.
  me->updateCashAndCoin(m_price, 0);
  // The note goes with the gift: the server posts it on the friend's board
  // in the same request that moves the cash and the charm.
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("ConGiftCmd");
  command->add("action", "send");
  command->add("itemid", m_itemId);
  command->add("s_points", m_charm);
  command->add("fgameuid", visited->gameuid);
  command->add("msg", m_message);
  command->add("isPrivate", hidden ? 1 : 0);
  // Copied for the callbacks so a later selection that changes m_price or m_charm does not alter
  // what they correct.
  auto paid = std::make_shared<int>(m_price);
  auto gained = std::make_shared<int>(m_charm);
  TKCommandUndo* undo = TKCommandUndo::create();
  // The server's cost and charm replace the local numbers by their difference: paid 50 and reply
  // cost 40 passes -10, so the total passed is 40. A missing or malformed number keeps the local
  // value.
  undo->onReply = [paid, gained](TKNetResult* reply) {
    TKPlayer* buyer = player();
    int value = 0;
    if (buyer == nullptr) return;
    if (replyNumber(reply, "cost", value) && value != *paid) {
      buyer->updateCashAndCoin(value - *paid, 0);
    }
    if (replyNumber(reply, "charm", value) && value != *gained) {
      buyer->updatePlayerCharm(value - *gained);
    }
  };
  // The negated amounts undo what was applied before sending; the player is looked up again, and
  // without one nothing changes.
  undo->onRefused = [paid, gained](TKNetResult*) {
    if (TKPlayer* buyer = player()) {
      buyer->updateCashAndCoin(-*paid, 0);
      buyer->updatePlayerCharm(-*gained);
    }
  };
  undo->attachTo(command);
  command->doSend();
  // Reported only after the request has been sent.
  TKDevice::onUMEvent("songli", std::to_string(m_itemId));
}

}  // namespace TillKeep
