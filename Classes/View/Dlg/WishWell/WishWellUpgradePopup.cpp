/*
 * Runs the wishing well's upgrade dialog as a lazily made singleton: a row of star levels with
 * their wish times, a coin progress bar toward the next level, and an upgrade-now button that pays
 * cash for the missing coins. onActive redraws everything from the well's model each time the
 * dialog shows, since one instance serves every level. onupgradeBtn checks cash and opens the
 * shared confirm layer, whose ok callback upgradeStar checks the price again and asks the well to
 * level up. Touching a level panel shows that level's wish time in a tip layer.
 */
#include "View/Dlg/WishWell/WishWellUpgradePopup.h"

#include <string>

#include <algorithm>
#include <cstdlib>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKPlayer.h"
#include "Model/TKWishWell.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoWishingWell.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Fallback wish times by level index, which levelTime uses when the well's settings have no entry.
const char* const kWishTimes[] = {"24h", "20h", "16h", "12h", "8h"};
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// Seconds a wish takes at star level `k + 1` by the well's settings
// ("wishingTimes", which the server runs the wishes by), -1 without them.
int wishSeconds(TKIsoWishingWell* well, int k) {
  // Any missing link, from well to model to dictionary to entry, gives -1, and an entry that is
  // not a CCString counts as missing.
  TKWishWell* model = well != nullptr ? well->getModel() : nullptr;
  CCDictionary* times = model != nullptr ? model->wishingTimeByIndex : nullptr;
  auto* seconds = times != nullptr ? dynamic_cast<CCString*>(times->objectForKey(std::to_string(k)))
                                   : nullptr;
  return seconds != nullptr ? seconds->intValue() : -1;
}

// A level's wish time for its cell: whole hours as "1h", else minutes
// ("50m"); the fixed text when the settings say nothing.
std::string levelTime(TKIsoWishingWell* well, int k) {
  const int seconds = wishSeconds(well, k);
  if (seconds < 0) return kWishTimes[k];
  // Examples: 7200 seconds gives "2h", 3000 gives "50m", 5400 gives "90m", and 61 rounds up to
  // "2m".
  if (seconds % 3600 == 0) return std::to_string(seconds / 3600) + "h";
  return std::to_string((seconds + 59) / 60) + "m";
}

// "name<digit>" with the digit in [first, first + count): its index, else -1.
int indexed(const std::string& name, const char* prefix, int first, int count) {
  const std::string p = prefix;
  // Only the prefix plus exactly one character matches: "levelstar3" with first 1 gives 2,
  // "infoLayer0" with first 0 gives 0, and "levelstar10" gives -1.
  if (name.size() != p.size() + 1 || name.compare(0, p.size(), p) != 0) return -1;
  const int i = name.back() - '0' - first;
  return i >= 0 && i < count ? i : -1;
}
}  // namespace

WishWellUpgradePopup* WishWellUpgradePopup::s_shared = nullptr;

// The first call makes the dialog with new, and s_shared owns it until purgePopup.
WishWellUpgradePopup* WishWellUpgradePopup::shared() {
  if (s_shared == nullptr) {
    s_shared = new WishWellUpgradePopup();
    s_shared->init();
  }
  return s_shared;
}

WishWellUpgradePopup::WishWellUpgradePopup() {
  setCCBFileName("wishWellUpgradeUI.ccbi");
  setClassName("WishWellUpgradePopup");
  // Both arrays are autoreleased by create and retained here for the dialog's life; initialize
  // refills them.
  m_starList = CCArray::create();
  m_starList->retain();
  m_infoList = CCArray::create();
  m_infoList->retain();
}

WishWellUpgradePopup::~WishWellUpgradePopup() {
  if (s_shared == this) s_shared = nullptr;
  CC_SAFE_RELEASE_NULL(m_build);
  CC_SAFE_RELEASE(m_starList);
  CC_SAFE_RELEASE(m_infoList);
  CC_SAFE_RELEASE(m_title);
  CC_SAFE_RELEASE(m_info);
  CC_SAFE_RELEASE(m_needPoint);
  CC_SAFE_RELEASE(m_btnttf);
  CC_SAFE_RELEASE(m_makeInfoTTF);
  for (auto*& star : m_stars) CC_SAFE_RELEASE(star);
  CC_SAFE_RELEASE(m_progressLayer);
  CC_SAFE_RELEASE(m_upgradeBtnLayer);
  CC_SAFE_RELEASE(m_levelstarLayer);
  CC_SAFE_RELEASE(m_makeInfoLayer);
  for (auto*& layer : m_infoLayers) CC_SAFE_RELEASE(layer);
  CC_SAFE_RELEASE(m_upgradeBtn);
  for (auto*& label : m_infoHTF) CC_SAFE_RELEASE(label);
}

// Drops the singleton's own reference; s_shared is cleared first, so the destructor has nothing
// left to clear.
void WishWellUpgradePopup::purgePopup() {
  if (s_shared != this) return;
  s_shared = nullptr;
  release();
}

void WishWellUpgradePopup::close() { GameUIFactory::close(); }

void WishWellUpgradePopup::setBuild(TKIsoWishingWell* well) { holdRetained(m_build, well); }

bool WishWellUpgradePopup::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                     CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "title") return bindRetainedMember(m_title, node), true;
  if (n == "info") return bindRetainedMember(m_info, node), true;
  if (n == "needPoint") return bindRetainedMember(m_needPoint, node), true;
  if (n == "btnttf") return bindRetainedMember(m_btnttf, node), true;
  if (n == "makeInfoTTF") return bindRetainedMember(m_makeInfoTTF, node), true;
  if (n == "progressLayer") return bindRetainedMember(m_progressLayer, node), true;
  if (n == "upgradeBtnLayer") return bindRetainedMember(m_upgradeBtnLayer, node), true;
  if (n == "levelstarLayer") return bindRetainedMember(m_levelstarLayer, node), true;
  if (n == "makeInfoLayer") return bindRetainedMember(m_makeInfoLayer, node), true;
  if (n == "upgradeBtn") return bindRetainedMember(m_upgradeBtn, node), true;
  // Numbered members: levelstar names start at 1, while infoLayer and infoHTF start at 0, so
  // "levelstar1" and "infoLayer0" both land in slot 0.
  int i = indexed(n, "levelstar", 1, kLevels);
  if (i >= 0) return bindRetainedMember(m_stars[i], node), true;
  i = indexed(n, "infoLayer", 0, kLevels);
  if (i >= 0) return bindRetainedMember(m_infoLayers[i], node), true;
  i = indexed(n, "infoHTF", 0, kLevels);
  if (i >= 0) return bindRetainedMember(m_infoHTF[i], node), true;
  return false;
}

SEL_CCControlHandler WishWellUpgradePopup::onResolveCCBCCControlSelector(CCObject* target,
                                                                         const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onCloseBtnClick") return cccontrol_selector(WishWellUpgradePopup::onCloseBtn);
  if (n == "onUpgradeClick") return cccontrol_selector(WishWellUpgradePopup::onupgradeBtn);
  if (n == "onStagePanelDown") return cccontrol_selector(WishWellUpgradePopup::onStagePanelDown);
  return nullptr;
}

// Lists the bound stars and info layers in index order and skips null slots; clearing the lists
// first keeps repeated calls from doubling them.
void WishWellUpgradePopup::initialize() {
  m_starList->removeAllObjects();
  m_infoList->removeAllObjects();
  for (CCSprite* star : m_stars) {
    if (star != nullptr) m_starList->addObject(star);
  }
  for (CCLayer* layer : m_infoLayers) {
    if (layer != nullptr) m_infoList->addObject(layer);
  }
}

void WishWellUpgradePopup::onActive() {
  if (m_title != nullptr) m_title->setString(text("Upgrade"));
  if (m_info != nullptr) UIUtil::fitlabelForHeight(m_info, text("WishingDesc9"));
  for (int i = 0; i < kLevels; ++i) {
    // Each level's time label is rewritten on every show from the current settings.
    if (m_infoHTF[i] != nullptr) m_infoHTF[i]->setString(levelTime(m_build, i).c_str());
  }
  TKWishWell* model = m_build != nullptr ? m_build->getModel() : nullptr;
  const int level = model != nullptr ? model->level : 0;
  if (model != nullptr) {
    CCSpriteFrame* full = TKTextureController::shared()->createSpriteFrameTryFromSheet(
        "upgradeStar_full.png");
    CCSpriteFrame* empty = TKTextureController::shared()->createSpriteFrameTryFromSheet(
        "upgradeStar_empty.png");
    // The singleton shows other levels later: every star is set.
    for (int i = 0; i < kLevels; ++i) {
      // Level n fills the first n stars: level 2 shows stars 0 and 1 full and the rest empty.
      CCSpriteFrame* frame = i < level ? full : empty;
      if (m_stars[i] != nullptr && frame != nullptr) m_stars[i]->setDisplayFrame(frame);
    }
  }
  // At or past the top level there is nothing to buy, so the progress bar and upgrade button are
  // hidden and their labels are left as they were.
  const bool top = level >= kLevels;
  if (m_progressLayer != nullptr) {
    m_progressLayer->setVisible(!top);
    if (model != nullptr && !top) {
      const std::string suffix = std::string(" ") + text("coin");
      // The bar runs from the coins already put into the well to the coins needed, labelled with
      // the localized coin word.
      Gui::shared()->updateProgressBar(m_progressLayer, static_cast<float>(model->costCoin),
                                       static_cast<float>(getNeedCoin()), "", suffix.c_str());
    }
  }
  if (m_upgradeBtnLayer != nullptr) m_upgradeBtnLayer->setVisible(!top);
  if (!top) {
    if (m_btnttf != nullptr) {
      m_btnttf->setFontSize(25);
      UIUtil::fitLabelText(m_btnttf, text("upgradenow"), false);
    }
    if (m_needPoint != nullptr) {
      UIUtil::fitLabelText(m_needPoint, std::to_string(calculateNeedPoint()), false);
    }
  }
  for (int i = 0; i < kLevels; ++i) {
    if (m_infoLayers[i] == nullptr) continue;
    // Panels for levels already reached are enabled and the rest are disabled: at level 2, panels
    // 0 and 1 are enabled.
    if (i >= level) {
      CommUtil::disableSprites(m_infoLayers[i]);
    } else {
      CommUtil::enableSprites(m_infoLayers[i]);
    }
  }
  if (m_makeInfoLayer != nullptr) m_makeInfoLayer->setVisible(false);
}

// Sums upgradeCoinByIndex entries from "0" up to min(level, 4) - 1: level 2 adds entries 0 and 1,
// and level 0 or a missing model needs 0. An absent entry, or one that is not a CCString, adds
// nothing.
int WishWellUpgradePopup::getNeedCoin() {
  TKWishWell* model = m_build != nullptr ? m_build->getModel() : nullptr;
  if (model == nullptr || model->level < 1) return 0;
  const int steps = std::min(model->level, 4);
  int need = 0;
  for (int k = 0; k < steps; ++k) {
    auto* entry = model->upgradeCoinByIndex != nullptr
                      ? dynamic_cast<CCString*>(model->upgradeCoinByIndex->objectForKey(
                            std::to_string(k)))
                      : nullptr;
    if (entry != nullptr) need += entry->intValue();
  }
  return need;
}

int WishWellUpgradePopup::calculateNeedPoint() {
  TKWishWell* model = m_build != nullptr ? m_build->getModel() : nullptr;
  if (model == nullptr) return 0;
  // 30 cash for every 10,000 coins still missing, rounded up, in whole
  // numbers (a float quotient can land a hair above a whole price). Coins
  // spent beyond the need cost nothing: the price never turns into a credit.
  const long long missing = static_cast<long long>(getNeedCoin()) - model->costCoin;
  if (missing <= 0) return 0;
  // Example: 15,000 coins missing gives (450,000 + 9,999) / 10,000 = 45; 3,500 missing gives
  // 114,999 / 10,000 = 11, rounded up from 10.5; 1 coin missing costs 1.
  return static_cast<int>((missing * 30 + 9999) / 10000);
}

// Cash is checked before the question is asked; a player who is short, or no player at all, gets
// the recharge popup instead.
void WishWellUpgradePopup::onupgradeBtn(CCObject*, unsigned int) {
  const int price = calculateNeedPoint();
  TKPlayer* me = player();
  if (me == nullptr || me->points < price) {
    if (TKRechargeLayer* recharge = TKRechargeLayer::setShowCash()) {
      TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
    }
    return;
  }
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  confirm->setInfo(text("upgradeconfirm"));
  confirm->setOkTextStr(text("marketPopupConfirm"));
  confirm->setCancelTextStr(text("cancel"));
  confirm->setType(TKConfirmLayer::NORMAL);
  // The confirm layer calls back into this dialog on ok, and nothing runs on cancel.
  confirm->setOkFunction(CCCallFunc::create(this, callfunc_selector(WishWellUpgradePopup::upgradeStar)));
  confirm->setCancelFunction(nullptr);
  TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
}

void WishWellUpgradePopup::upgradeStar() {
  if (m_build == nullptr) return;
  TKWishWell* model = m_build->getModel();
  // Without a model, or with the well already at the top level, the upgrade ends here.
  if (model == nullptr || model->level >= kLevels) return;
  const int price = calculateNeedPoint();
  TKPlayer* me = player();
  // The cash may have gone while the question was open.
  if (me == nullptr || me->points < price) return;
  // Both the cash price and the coin need are computed at the current level and passed together.
  m_build->doLevelUpAct(price, getNeedCoin());
  // The panel enabled is the model's level minus one, as read after doLevelUpAct: a level of 3
  // enables panel 2, and an index outside the panels enables none.
  const int shown = model->level - 1;
  if (shown >= 0 && shown < kLevels && m_infoLayers[shown] != nullptr) {
    CommUtil::enableSprites(m_infoLayers[shown]);
  }
}

void WishWellUpgradePopup::onStagePanelDown(CCObject* sender, unsigned int event) {
  auto* node = dynamic_cast<CCNode*>(sender);
  if (node == nullptr) return;
  const int tag = node->getTag();
  // A panel's tag is its level index. Tags outside the panels, or levels with no settings entry,
  // fall back to 24 - 4 * tag hours, so tag 0 reads 24 and tag 2 reads 16.
  const int seconds = tag >= 0 && tag < kLevels ? wishSeconds(m_build, tag) : -1;
  const std::string hours =
      seconds >= 0 ? TKWishWell::hoursText(seconds) : std::to_string(24 - 4 * tag);
  if (m_makeInfoTTF != nullptr) {
    UIUtil::fitlabelForHeight(
        m_makeInfoTTF, TKLocalization::sharedLocalization()->getTextEx("WishingDesc10", hours.c_str()));
  }
  if (m_makeInfoLayer == nullptr) return;
  // Touch down or dragging back in shows the tip at the panel's x; dragging out or lifting inside
  // hides it, and any other event leaves the tip as it is.
  if (event == CCControlEventTouchDown || event == CCControlEventTouchDragEnter) {
    m_makeInfoLayer->setVisible(true);
    m_makeInfoLayer->setPositionX(node->getPositionX());
  } else if (event == CCControlEventTouchDragExit || event == CCControlEventTouchUpInside) {
    m_makeInfoLayer->setVisible(false);
  }
}

void WishWellUpgradePopup::onCloseBtn(CCObject*, unsigned int) { close(); }

}  // namespace TillKeep
