/*
 * Runs the wishing well's unlock dialog as a lazily made singleton. materials() reads the well's
 * openItemsText into (id, needed) pairs. onActive rebuilds one WishWellUnlockCell per pair and
 * records their ids in m_itemIdArray in the same order, so a tip button's tag indexes that array;
 * it then shows the total through updateAllPrice. onBuyBtnClick checks cash against m_allPrice,
 * and _onConfirmCashLayer recomputes the price, charges it, removes the held materials, closes the
 * dialog and asks the well to open.
 */
#include "View/Dlg/WishWell/WishWellUnlockPopup.h"

#include <algorithm>
#include <cstdlib>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKModelRows.h"
#include "Model/TKPlayer.h"
#include "Model/TKWishWell.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/WishWell/WishWellUnlockCell.h"
#include "View/Iso/TKIsoWishingWell.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
}  // namespace

WishWellUnlockPopup* WishWellUnlockPopup::s_shared = nullptr;

// The first call makes the dialog with new and keeps that reference in s_shared until purgePopup;
// init's result is not checked.
WishWellUnlockPopup* WishWellUnlockPopup::shared() {
  if (s_shared == nullptr) {
    s_shared = new WishWellUnlockPopup();
    s_shared->init();
  }
  return s_shared;
}

WishWellUnlockPopup::WishWellUnlockPopup() {
  setCCBFileName("wishWellUnlockUI.ccbi");
  setPopupTag(kPopupTag);
  setClassName("WishWellUnlockPopup");
  // CCArray::create autoreleases, so the retain keeps the array for the dialog's life.
  m_itemIdArray = CCArray::create();
  m_itemIdArray->retain();
}

WishWellUnlockPopup::~WishWellUnlockPopup() {
  // Clears the singleton pointer when the shared dialog is destroyed, so shared() will not hand
  // out a freed dialog.
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE(m_build);
  CC_SAFE_RELEASE(m_itemIdArray);
  CC_SAFE_RELEASE(m_title);
  CC_SAFE_RELEASE(m_info);
  CC_SAFE_RELEASE(m_btnTitle1);
  CC_SAFE_RELEASE(m_btnTitle2);
  CC_SAFE_RELEASE(m_confirmBtn);
  CC_SAFE_RELEASE(m_cellLayer);
  CC_SAFE_RELEASE(m_makeInfoLayer);
  CC_SAFE_RELEASE(m_titleTTF);
  CC_SAFE_RELEASE(m_makeInfoTTF);
}

// Only the shared dialog drops itself; s_shared is cleared before release, so the destructor finds
// nothing left to clear.
void WishWellUnlockPopup::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

void WishWellUnlockPopup::setBuild(TKIsoWishingWell* well) { holdRetained(m_build, well); }

// Each of the nine names binds its node and returns true; any other name or target returns false
// to the loader.
bool WishWellUnlockPopup::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                    CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "title") return bindRetainedMember(m_title, node), true;
  if (n == "info") return bindRetainedMember(m_info, node), true;
  if (n == "Btn_title1") return bindRetainedMember(m_btnTitle1, node), true;
  if (n == "Btn_title2") return bindRetainedMember(m_btnTitle2, node), true;
  if (n == "warnConfirmBtn") return bindRetainedMember(m_confirmBtn, node), true;
  if (n == "cellLayer") return bindRetainedMember(m_cellLayer, node), true;
  if (n == "makeInfoLayer") return bindRetainedMember(m_makeInfoLayer, node), true;
  if (n == "titleTTF") return bindRetainedMember(m_titleTTF, node), true;
  if (n == "makeInfoTTF") return bindRetainedMember(m_makeInfoTTF, node), true;
  return false;
}

SEL_CCControlHandler WishWellUnlockPopup::onResolveCCBCCControlSelector(CCObject* target,
                                                                        const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtnClick") return cccontrol_selector(WishWellUnlockPopup::onCloseBtn);
  if (n == "onConfirmClick") return cccontrol_selector(WishWellUnlockPopup::onBuyBtnClick);
  if (n == "onTipBtnClick") return cccontrol_selector(WishWellUnlockPopup::onTipBtnClick);
  return nullptr;
}

std::vector<std::pair<int, int>> WishWellUnlockPopup::materials() const {
  std::vector<std::pair<int, int>> out;
  TKWishWell* model = m_build != nullptr ? m_build->getModel() : nullptr;
  if (model == nullptr) return out;
  // The settings text keeps the list order ("id:count,...").
  const std::string& list = model->openItemsText;
  size_t start = 0;
  // The <= lets the last entry, which has no comma after it, still be read; an empty list gives
  // one empty entry, which has no colon and is skipped. Example: "11:3,12:5" yields ids 11 and 12.
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    const size_t colon = entry.find(':');
    if (colon != std::string::npos) {
      const int id = std::atoi(entry.substr(0, colon).c_str());
      // Ids that atoi reads as 0 or below, or that have no item row, are dropped; the needed count
      // comes from the well's getUnlockItemCntById, not from the number after the colon.
      if (id > 0 && TKModelRows::item(id) != nullptr) {
        out.emplace_back(id, m_build->getUnlockItemCntById(id));
      }
    }
    start = end + 1;
  }
  return out;
}

void WishWellUnlockPopup::onActive() {
  if (m_confirmBtn != nullptr) m_confirmBtn->resetState(1.0f);
  if (m_info != nullptr) {
    m_info->setFontSize(20);
    UIUtil::fitlabelForHeight(m_info, text("WishingDesc1"));
  }
  if (m_title != nullptr) m_title->setString(text("WishingTitle1"));
  if (m_btnTitle1 != nullptr) m_btnTitle1->setString(text("WishingBtn1"));
  if (m_makeInfoLayer != nullptr) m_makeInfoLayer->setVisible(false);
  // The old cells are removed with cleanup on each show, so reopening does not stack cells.
  if (m_cellLayer != nullptr) m_cellLayer->removeAllChildrenWithCleanup(true);
  // The id list is cleared together with the cells so that its indices keep matching cell order.
  m_itemIdArray->removeAllObjects();
  int k = 0;
  for (const auto& material : materials()) {
    WishWellUnlockCell* cell = WishWellUnlockCell::create();
    if (m_cellLayer != nullptr) m_cellLayer->addChild(cell);
    cell->setData(m_build, material.first);
    m_itemIdArray->addObject(CCString::create(std::to_string(material.first)));
    // Cells sit 83 points apart starting at -155: x is -155, -72, 11 and 94 for k = 0 to 3.
    cell->setPosition(CCPoint(83.0f * k - 155, -50));
    ++k;
  }
  // The layout has a tip button for each of four materials (tags 0 to 3);
  // those past the listed materials would explain nothing.
  if (m_cellLayer != nullptr && m_cellLayer->getParent() != nullptr) {
    CCArray* nodes = m_cellLayer->getParent()->getChildren();
    for (unsigned int i = 0; nodes != nullptr && i < nodes->count(); ++i) {
      auto* tip = dynamic_cast<CCControlButton*>(nodes->objectAtIndex(i));
      // Tip buttons are found among the cell layer's siblings. With k = 2, tags 0 and 1 show and
      // tags 2 and 3 hide; buttons with tags outside 0 to 3 are left alone.
      if (tip != nullptr && tip->getTag() >= 0 && tip->getTag() < 4) tip->setVisible(tip->getTag() < k);
    }
  }
  updateAllPrice();
}

// Without a well the old total stays. Each missing material adds (needed - held) * cash_cost, with
// negative costs taken as 0: 5 needed and 2 held at 10 add 30, while a material held in full adds
// nothing.
void WishWellUnlockPopup::updateAllPrice() {
  if (m_build == nullptr) return;
  TKGameSession* s = session();
  m_allPrice = 0;
  for (const auto& material : materials()) {
    const int have = s != nullptr ? s->getItemCountInPackageById(material.first) : 0;
    TKItemDefault* row = TKModelRows::item(material.first);
    if (have < material.second && row != nullptr) {
      m_allPrice += (material.second - have) * std::max(0, row->cash_cost);
    }
  }
  if (m_btnTitle2 != nullptr) m_btnTitle2->setString(std::to_string(m_allPrice).c_str());
}

void WishWellUnlockPopup::onTipBtnClick(CCObject* sender, unsigned int event) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  // A tag outside the recorded ids ends the click, so tips for slots with no material do nothing.
  if (button == nullptr || button->getTag() < 0 ||
      button->getTag() >= static_cast<int>(m_itemIdArray->count())) {
    return;
  }
  auto* id = static_cast<CCString*>(m_itemIdArray->objectAtIndex(button->getTag()));
  TKItemDefault* row = TKModelRows::item(id->getCString());
  if (row == nullptr) return;
  // The tip title is the localized text for the item row's name key.
  if (m_titleTTF != nullptr) UIUtil::fitlabelForHeight(m_titleTTF, text(row->name.c_str()));
  if (m_makeInfoTTF != nullptr) {
    UIUtil::fitlabelForHeight(m_makeInfoTTF, text("upgradeMaterialTip"));
  }
  if (m_makeInfoLayer != nullptr) CommUtil::addTip(button, m_makeInfoLayer, event);
}

// The same confirm gating and cash check as the cell's buy button, but against the whole dialog's
// m_allPrice.
void WishWellUnlockPopup::onBuyBtnClick(CCObject* sender, unsigned int) {
  if (TKConfirmCashLayer::needConfirm()) {
    auto* button = dynamic_cast<TKConfirmButton*>(sender);
    if (button != nullptr) {
      if (!button->getCanhandle()) return;
      button->resetState(1.0f);
    }
  }
  TKPlayer* me = player();
  if (me == nullptr || me->points < m_allPrice) {
    if (TKRechargeLayer* recharge = TKRechargeLayer::setShowCash()) {
      TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
    }
    return;
  }
  _onConfirmCashLayer();
}

void WishWellUnlockPopup::_onConfirmCashLayer() {
  TKPlayer* me = player();
  TKGameSession* s = session();
  if (me == nullptr || m_build == nullptr) return;
  // The price is recomputed from the current package counts rather than taken from the label,
  // since cells may have bought materials in the meantime.
  updateAllPrice();
  const int price = m_allPrice;
  // The charge is made before the materials are taken, and openWishWell receives the same price.
  me->updateCashAndCoin(price, 0);
  std::vector<std::pair<int, int>> taken;
  for (const auto& material : materials()) {
    const int have = s != nullptr ? s->getItemCountInPackageById(material.first) : 0;
    // Takes only what is held, up to the need: 2 held of 5 takes 2 and 7 held of 5 takes 5. A zero
    // take is still listed, so the well receives every material.
    const int take = std::min(have, material.second);
    if (take > 0 && s != nullptr) s->updatePackageItemCountById(material.first, -take);
    taken.emplace_back(material.first, take);
  }
  // Keep the well while the dialog lets go of it.
  TKIsoWishingWell* well = m_build;
  well->retain();
  close();
  well->openWishWell(price, taken);
  well->release();
}

void WishWellUnlockPopup::onCloseBtn(CCObject*, unsigned int) { close(); }

}  // namespace TillKeep
