/*
 * Runs the guard dog purchase dialog as one lazily made instance. shared() creates it, purgePopup
 * drops it, and the destructor clears the static pointer if it still names this object. initialize
 * places a fresh dog model and fills the info; onActive refills the info from the guard
 * controller's state, end time and package list. Each package button carries its index as a tag,
 * which onBuyClick reads back to find the price and then either opens the recharge cash page or
 * buys and closes.
 */
#include "View/Dlg/dogGuard/TKGuardLayer.h"

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGuardController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Widget/TKPetNode.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// The single instance. It is nullptr until shared() first runs, and again after purgePopup or
// destruction.
TKGuardLayer* s_dialog = nullptr;

// The herding dog's skeleton (its animal row's name).
const char* const kDogSkin = "herding dog";

// A missing key gives an empty string, so the concatenations below never start from a null
// pointer.
std::string text(const char* key) {
  const char* raw = TKLocalization::sharedLocalization()->getRawText(key);
  return raw != nullptr ? raw : "";
}

void setText(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) label->setString(value.c_str());
}

void show(CCNode* node, bool visible) {
  if (node != nullptr) node->setVisible(visible);
}

}  // namespace

TKGuardLayer* TKGuardLayer::shared() {
  if (s_dialog == nullptr) s_dialog = new TKGuardLayer();
  return s_dialog;
}

TKGuardLayer::TKGuardLayer() {
  setCCBFileName("TKGuardLayer.ccbi");
  setClassName("TKGuardLayer");
}

TKGuardLayer::~TKGuardLayer() {
  if (s_dialog == this) s_dialog = nullptr;
}

void TKGuardLayer::purgePopup() {
  if (s_dialog != this) return;
  // The pointer is cleared before release, so the destructor's check finds nothing to clear and a
  // later shared() builds a new dialog.
  s_dialog = nullptr;
  release();
}

void TKGuardLayer::initialize() {
  if (donkeyLayer != nullptr) {
    // Old children are removed first so that repeated initialization does not stack dogs.
    donkeyLayer->removeAllChildrenWithCleanup(true);
    if (TKPetNode* dog = TKPetNode::create()) {
      dog->setState("", kDogSkin, 12, true, nullptr);
      dog->setScale(2.2f);
      donkeyLayer->addChild(dog);
    }
  }
  initGuardInfo();
}

void TKGuardLayer::onActive() { initGuardInfo(); }

void TKGuardLayer::initGuardInfo() {
  TKGuardController* guard = TKGuardController::shared();
  // The default text, replaced below while a guard is running.
  setText(m_contentLabel, text("Guard_Content"));
  if (guard->isGuardState(guard->getMyGuardEndTime())) {
    show(m_costLayer, false);
    show(m_remainTime, true);
    if (m_remainTime != nullptr) {
      UIUtil::fitLabelText(m_remainTime,
                           text("SpecialLbTime") + guard->getLeftTime(guard->getMyGuardEndTime()),
                           true);
    }
    setText(m_contentLabel, text("Guarding_State"));
  } else {
    show(m_costLayer, true);
    show(m_remainTime, false);
    setText(m_hintLabel, text("Guard_Hint"));
  }
  for (int i = 0; i < kPackages; ++i) {
    // The tag is the package index that onBuyClick reads back.
    if (m_btn[i] != nullptr) m_btn[i]->setTag(i);
    bindGuardByTag(i, m_timeLabel[i], m_costLabel[i]);
  }
}

void TKGuardLayer::bindGuardByTag(int index, CCLabelTTF* timeLabel, CCLabelTTF* costLabel) {
  TKGuardController* guard = TKGuardController::shared();
  const int cost = guard->getCostPointsByTag(index);
  const int hours = guard->getHoursByTag(index);
  // A negative cost or negative hours from the controller mean there is no package at this index.
  const bool exists = cost >= 0 && hours >= 0;
  // Only the packages the server listed are offered.
  show(timeLabel, exists);
  show(costLabel, exists);
  if (index >= 0 && index < kPackages) show(m_btn[index], exists);
  if (!exists) return;
  setText(timeLabel, std::to_string(hours) + text("hours"));
  // A zero cost shows the free text instead of 0. For example, cost 0 and hours 8 show "8" plus
  // the hours text, and the free text.
  setText(costLabel, cost == 0 ? text("forFree") : std::to_string(cost));
}

void TKGuardLayer::onBuyClick(CCObject* sender, unsigned int) {
  CCLog("onBuyClick...........");
  auto* button = dynamic_cast<CCNode*>(sender);
  if (button == nullptr) return;
  const int index = button->getTag();
  TKGuardController* guard = TKGuardController::shared();
  const int cost = guard->getCostPointsByTag(index);
  // A negative cost means the index has no package, so the click does nothing.
  if (cost < 0) return;
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (player == nullptr) return;
  // For example, 30 points against a cost of 50 opens the cash page and buys nothing. A free
  // package (cost 0) passes with any non-negative balance.
  if (player->points < cost) {
    if (TKRechargeLayer* recharge = TKRechargeLayer::shared()) {
      if (TKRechargeLayer* page = recharge->setShowCash()) {
        TKPopupManager::shared()->showPopup(page, true, nullptr, nullptr, true);
      }
    }
    return;
  }
  retain();  // closing may let the popup manager's reference go
  // The purchase is requested before closing, while the dialog is still held.
  guard->purchase(index);
  close();
  release();
}

void TKGuardLayer::onClosedClick(CCObject*, unsigned int) { close(); }

}  // namespace TillKeep
