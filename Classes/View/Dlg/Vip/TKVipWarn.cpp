/*
 * A singleton confirmation popup shown before a VIP card is bought. shared creates and initialises
 * the single instance. onShow puts it on screen and records the card index and price. The toggle
 * flips m_dontTip. onOkClick stores that choice, buys the card found at the recorded index and
 * closes. purgePopup and the destructor both clear the static pointer, so the next shared call
 * builds a fresh instance.
 */
#include "View/Dlg/Vip/TKVipWarn.h"

#include <string>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/Vip/TKGameVip.h"
#include "Model/Vip/TKVipCardData.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/UIUtil.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/Vip/TKVipCardCell.h"
#include "View/Dlg/Vip/TKVipDlg.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

TKVipWarn* TKVipWarn::s_shared = nullptr;

// Created lazily on the first call and kept until purgePopup releases it.
TKVipWarn* TKVipWarn::shared() {
  if (s_shared == nullptr) {
    s_shared = new TKVipWarn();
    s_shared->init();
  }
  return s_shared;
}

bool TKVipWarn::hasShared() { return s_shared != nullptr; }

TKVipWarn::TKVipWarn() {
  setCCBFileName("vipWarn.ccbi");
  setPopupTag(2475);
  setClassName("TKVipWarn");
}

TKVipWarn::~TKVipWarn() {
  // Clearing the pointer here means a destroyed instance is never handed out by shared again.
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(oKSprite);
  CC_SAFE_RELEASE(forbidBtn);
  CC_SAFE_RELEASE(dontTipLb);
  CC_SAFE_RELEASE(tipInfoLb);
  CC_SAFE_RELEASE(okbtn);
}

// Only the live singleton releases itself; a call on any other instance does nothing.
void TKVipWarn::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

void TKVipWarn::onActive() {}

bool TKVipWarn::onAssignCCBMemberVariable(CCObject* target, const char* memberName, CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "oKSprite") {
    bindRetainedMember(oKSprite, node);
  } else if (name == "forbidBtn") {
    bindRetainedMember(forbidBtn, node);
  } else if (name == "dontTipLb") {
    bindRetainedMember(dontTipLb, node);
  } else if (name == "tipInfoLb") {
    bindRetainedMember(tipInfoLb, node);
  } else if (name == "okbtn") {
    bindRetainedMember(okbtn, node);
  } else {
    return false;
  }
  return true;
}

SEL_CCControlHandler TKVipWarn::onResolveCCBCCControlSelector(CCObject* target, const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string selector = name;
  if (selector == "onCloseClick") return cccontrol_selector(TKVipWarn::onCloseClick);
  if (selector == "onforbidClick") return cccontrol_selector(TKVipWarn::onforbidClick);
  if (selector == "onOkClick") return cccontrol_selector(TKVipWarn::onOkClick);
  return nullptr;
}

// The tick sprite mirrors m_dontTip, which starts true, so the box shows as checked the first time
// the popup appears.
void TKVipWarn::initialize() {
  TKLocalization* texts = TKLocalization::sharedLocalization();
  if (oKSprite != nullptr) oKSprite->setVisible(m_dontTip);
  if (dontTipLb != nullptr) {
    dontTipLb->setFontSize(25);
    UIUtil::fitlabelForHeight(dontTipLb, texts->getRawText("FBbindforbid"));
  }
  if (okbtn != nullptr) {
    okbtn->setTitleForState(CCString::create(texts->getRawText("ok")), CCControlStateNormal);
  }
}

// The popup is shown first and the fields are set after. price and days are turned into text and
// fill the localised message.
void TKVipWarn::onShow(int price, int days, int cardIndex) {
  TKPopupManager::shared()->showPopup(this, true, nullptr, nullptr, true);
  m_cardIndex = cardIndex;
  m_price = price;
  if (tipInfoLb != nullptr) {
    tipInfoLb->setFontSize(30);
    UIUtil::fitLabelText(tipInfoLb,
                         TKLocalization::sharedLocalization()->getTextEx(
                             "vipCardTitle8", std::to_string(price).c_str(),
                             std::to_string(days).c_str()),
                         false);
  }
}

void TKVipWarn::onforbidClick(CCObject*, unsigned int) {
  m_dontTip = !m_dontTip;
  if (oKSprite != nullptr) oKSprite->setVisible(m_dontTip);
}

// The setting is written only when the box is checked. Unchecking never clears a value stored
// earlier.
void TKVipWarn::onOkClick(CCObject*, unsigned int) {
  if (m_dontTip) TKStaticData::shared()->setVipInt("vipBuyNotTip", 1);
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  TKGameVip* vip = s != nullptr ? s->vip : nullptr;
  TKVipCardData* card = nullptr;
  // The recorded index is checked again against the card list at click time. An out-of-range index
  // or an entry of another type buys nothing, but the dialog still closes.
  if (vip != nullptr && m_cardIndex >= 0 &&
      m_cardIndex < static_cast<int>(vip->getCardDataList()->count())) {
    card = dynamic_cast<TKVipCardData*>(vip->getCardDataList()->objectAtIndex(m_cardIndex));
  }
  if (card != nullptr) {
    TKVipCardCell::buyCard(card, m_price);
    vip->cardBought = true;  // the card tab rebuilds its list at its next visit
  }
  close();
}

// Returns to the VIP dialog by showing it through the popup manager.
void TKVipWarn::onCloseClick(CCObject*, unsigned int) {
  TKPopupManager::shared()->showPopup(TKVipDlg::shared(), true, nullptr, nullptr, true);
}

}  // namespace TillKeep
