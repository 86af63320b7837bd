/*
 * Runs the arch purchase dialog through one shared instance. A caller sets the arch's item id, and
 * onActive fills the texts, price and picture from the arch's building row. onConfirmClick either
 * unlocks the arch through the game controller or, when the player's cash falls short, closes the
 * dialog and opens the recharge dialog. takeBuyReply is static and works without the dialog,
 * applying a purchase answer to the arch's model and to the player's cash.
 */
#include "View/Dlg/BuyExpandArch/TKBuyExpandArchUI.h"

#include <algorithm>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKDecorationNode.h"

using namespace engine2d;

namespace TillKeep {

namespace {

TKBuyExpandArchUI* s_dialog = nullptr;

const int kWaterSlides = 240006;
const int kBoatArch = 240007;
// Figures of an answer are taken within this range.
const int kMostFigure = 1000000;

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void fitted(CCLabelTTF* label, const std::string& value) {
  if (label == nullptr) return;
  label->setString(value.c_str());
  UIUtil::fitlabelForHeight(label, value);
}

// The first view of the arch on the stage, or null.
TKIsoEntity* archView(int itemId) {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  // An item id of 0 or a missing stage gives null without any lookup; onActive and onConfirmClick
  // both treat null as no arch to sell.
  CCArray* found = stage != nullptr && itemId != 0 ? stage->getEntitiesByItemId(itemId) : nullptr;
  return found != nullptr && found->count() > 0
             ? dynamic_cast<TKIsoEntity*>(found->objectAtIndex(0))
             : nullptr;
}

TKBuildingDefault* rowOf(int itemId) {
  return dynamic_cast<TKBuildingDefault*>(TKDatabaseDefault::shared()->objectForKey(itemId));
}

// Gives a non-negative whole number, or -1 when the key is missing or empty, not all digits, or
// longer than 9 characters; 9 digits always fit an int, so stoi cannot throw. For example "250"
// gives 250, while "-5", "1e3" and "1234567890" give -1.
int figure(CCDictionary* data, const char* key) {
  auto* value = data != nullptr ? dynamic_cast<CCString*>(data->objectForKey(key)) : nullptr;
  if (value == nullptr) return -1;
  const std::string digits = value->getCString();
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  return std::stoi(digits);
}

}  // namespace

TKBuyExpandArchUI* TKBuyExpandArchUI::shared() {
  if (s_dialog == nullptr) s_dialog = new TKBuyExpandArchUI();
  return s_dialog;
}

TKBuyExpandArchUI::TKBuyExpandArchUI() {
  setCCBFileName("buyExpandArchUI.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKBuyExpandArchUI");
}

TKBuyExpandArchUI::~TKBuyExpandArchUI() {
  if (s_dialog == this) s_dialog = nullptr;
}

void TKBuyExpandArchUI::purgePopup() {
  // Only the shared instance is purged; the pointer is cleared before release, so a later shared()
  // builds a new dialog even if release destroys this one.
  if (s_dialog != this) return;
  s_dialog = nullptr;
  release();
}

void TKBuyExpandArchUI::onActive() {
  if (m_pConfirmBtn != nullptr) m_pConfirmBtn->resetState(0);
  if (m_itemId == 0) onCloseBtnClick(nullptr, 0);
  if (m_pTitle != nullptr) fitted(m_pTitle, text("Building_the_manor"));
  if (m_pInfo != nullptr) {
    fitted(m_pInfo, TKLocalization::sharedLocalization()->getTextEx("Building_the_manor_tip", ""));
  }
  if (m_boatLb != nullptr) {
    m_boatLb->setString(m_itemId == kBoatArch ? text("Decoration_Interaction_tip") : "");
  }
  if (m_pBtn_title != nullptr) m_pBtn_title->setString(text("buyformoney"));
  TKBuildingDefault* row = rowOf(m_itemId);
  // Without a view of the arch on the stage or a building row, the price and the picture keep
  // their previous values.
  if (archView(m_itemId) == nullptr || row == nullptr) return;
  if (m_pCashCost != nullptr) m_pCashCost->setString(std::to_string(row->cash_cost).c_str());
  CCNode* node = getNode();
  // Removes the skeleton added by an earlier opening, so reopening for a spinning arch never
  // stacks two of them.
  if (node != nullptr) node->removeChildByTag(kSkeletonTag, true);
  if (m_pIconNew == nullptr) return;
  if (row->isSpin > 0) {
    m_pIconNew->setVisible(false);
    TKDecorationNode* skeleton = TKDecorationNode::create();
    if (skeleton != nullptr && node != nullptr) {
      // The skeleton sits 100 points below the icon at half scale and takes the icon's z order,
      // standing in for the hidden icon.
      skeleton->setPosition(m_pIconNew->getPosition() - CCPoint(0, 100));
      skeleton->setScale(0.5f);
      node->addChild(skeleton, m_pIconNew->getZOrder(), kSkeletonTag);
      skeleton->setState_Decoration(row->name, 0, true, nullptr);
    }
    return;
  }
  m_pIconNew->setVisible(true);
  if (CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
          (row->name + ".png").c_str())) {
    m_pIconNew->setDisplayFrame(frame);
  }
  // The scale is set on every opening, so a water slides opening does not leave its 0.6 scale on
  // the next arch.
  m_pIconNew->setScale(m_itemId == kWaterSlides ? 0.6f : 1.0f);
}

void TKBuyExpandArchUI::onCloseBtnClick(CCObject*, unsigned int) { close(); }

void TKBuyExpandArchUI::onConfirmClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<TKConfirmButton*>(sender);
  if (button != nullptr) {
    // While cash confirmations are on, a tap on a button that cannot handle it yet is dropped
    // here; an accepted tap resets the button to its first state.
    if (TKConfirmCashLayer::needConfirm() && !button->getCanhandle()) return;
    button->resetState(0);
  }
  TKBuildingDefault* row = rowOf(m_itemId);
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  if (archView(m_itemId) != nullptr && row != nullptr && me != nullptr) {
    // A negative price counts as free, and a price of 0 skips the cash check and goes straight to
    // the unlock.
    const int price = std::max(0, row->cash_cost);
    if (price != 0 && !me->playerPointIsEnough(price)) {
      // The purchase dialog closes before the recharge dialog shows, and the arch stays locked.
      onCloseBtnClick(nullptr, 0);
      if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
        TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
      }
      return;
    }
    TKGameController::shared()->unlockExpandArch(m_itemId);
  }
  onCloseBtnClick(nullptr, 0);
}

void TKBuyExpandArchUI::takeBuyReply(TKEntity* arch, CCDictionary* data, int cashTaken) {
  if (data == nullptr) return;
  const int dataId = figure(data, "dataid");
  if (arch != nullptr && dataId > 0) arch->dataId = dataId;
  const int charged = figure(data, "cash_cost");
  TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
  // Nothing changes when the answer has no valid cash_cost or it matches what was taken. Otherwise
  // the difference is passed, with the charge capped at kMostFigure: 80 charged after 50 taken
  // passes 30, and 2000000 charged after 50 taken passes 999950.
  if (charged >= 0 && me != nullptr && charged != cashTaken) {
    me->updateCashAndCoin(std::min(charged, kMostFigure) - cashTaken, 0);
  }
}

}  // namespace TillKeep
