/*
 * Draws and runs one wish slot, filling it from a slot type given by the wish dialog through
 * setData. Its widgets are bound from the "wishWellVowCell.ccbi" layout when the cell is first
 * filled, and initCell then shows or hides them to match the type. The dialog's tick calls
 * onGameTick, which runs the count-down and turns a finished wish back into an empty slot. A drop
 * makes a wish pending through updateCell. The buy, speed-up and close buttons check the cash and
 * ask for confirmation here, then hand the change back to the dialog or the well.
 */
#include "View/Dlg/WishWell/WishWellVowCell.h"

#include <cmath>
#include <cstdlib>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKWishWell.h"
#include "Model/Vip/TKGameVip.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/WishWell/WishWellVowPopup.h"
#include "View/Iso/TKIsoWishingWell.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {
// Passed to isFuncAvailable in vipFree. The wish dialog holds a constant of the same value, and
// the two must agree because both decide whether a speed-up costs nothing.
const int kVipWishSpeedUp = 8;
const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }
// Any non-empty type other than the two fixed words is taken as an item id, whose icon is
// "<id>.png".
bool isItem(const std::string& type) { return !type.empty() && type != "buy" && type != "empty"; }

void showWishDialog(TKIsoWishingWell* well) {
  WishWellVowPopup* dialog = WishWellVowPopup::shared();
  dialog->setBuild(well);
  TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
}
}  // namespace

// Two-step creation: init always returns true here. The cell is autoreleased, so it stays alive
// only once a layer adds it as a child.
WishWellVowCell* WishWellVowCell::create() {
  auto* cell = new WishWellVowCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  cell->setClassName("WishWellVowCell");
  return cell;
}

WishWellVowCell::~WishWellVowCell() {
  // A cell runs from its making, as every popup does, so its layout entered
  // the stage when it was loaded and its buttons took their places with the
  // touch dispatcher, which holds them. A cell taken out of a layer that does
  // not run (its dialog closed or not shown yet) was never told it left:
  // it leaves now, and its buttons with it.
  if (isRunning()) onExit();
  // The layout's root: a child of the cell, and one reference of the loader's.
  CC_SAFE_RELEASE(m_root);
  // Each bound widget is released once here, matching the binding made in
  // onAssignCCBMemberVariable.
  CC_SAFE_RELEASE(m_timeTTF);
  CC_SAFE_RELEASE(m_buyPrice);
  CC_SAFE_RELEASE(m_speedPrice);
  CC_SAFE_RELEASE(m_buyBtn);
  CC_SAFE_RELEASE(m_speedBtn);
  CC_SAFE_RELEASE(m_iconSp);
  CC_SAFE_RELEASE(m_speedSpr);
  CC_SAFE_RELEASE(m_buyLayer);
  CC_SAFE_RELEASE(m_speedLayer);
  CC_SAFE_RELEASE(m_closeBtn);
}

void WishWellVowCell::onEnter() { CCLayer::onEnter(); }
void WishWellVowCell::onExit() { CCLayer::onExit(); }

bool WishWellVowCell::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                CCNode* node) {
  // Claims only bindings aimed at this cell. Names not listed are refused with false, and their
  // members stay null; every use of them below checks for null.
  if (target != this || memberName == nullptr) return false;
  const std::string n = memberName;
  if (n == "timeTTF") return bindRetainedMember(m_timeTTF, node), true;
  if (n == "buyPrice") return bindRetainedMember(m_buyPrice, node), true;
  if (n == "speedPrice") return bindRetainedMember(m_speedPrice, node), true;
  if (n == "buyBtn") return bindRetainedMember(m_buyBtn, node), true;
  if (n == "speedBtn") return bindRetainedMember(m_speedBtn, node), true;
  if (n == "iconSp") return bindRetainedMember(m_iconSp, node), true;
  if (n == "speedSpr") return bindRetainedMember(m_speedSpr, node), true;
  if (n == "buyLayer") return bindRetainedMember(m_buyLayer, node), true;
  if (n == "speedLayer") return bindRetainedMember(m_speedLayer, node), true;
  if (n == "closeBtn") return bindRetainedMember(m_closeBtn, node), true;
  return false;
}

SEL_CCControlHandler WishWellVowCell::onResolveCCBCCControlSelector(CCObject* target,
                                                                    const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onBuyBtn") return cccontrol_selector(WishWellVowCell::onBuyBtn);
  if (n == "onSpeedBtn") return cccontrol_selector(WishWellVowCell::onSpeedBtn);
  if (n == "onCloseBtn") return cccontrol_selector(WishWellVowCell::onCloseBtn);
  return nullptr;
}

// True when the session's VIP card makes speed-ups free. In that case the price becomes 0, and the
// speed-up shows the "forFree" label instead of a price.
bool WishWellVowCell::vipFree() {
  TKGameSession* s = TKGameObjectManager::shared()->getSession();
  return s != nullptr && s->vip != nullptr && s->vip->isFuncAvailable(kVipWishSpeedUp);
}

void WishWellVowCell::onActive() {
  if (m_speedBtn == nullptr) return;
  // The speed-up button is set up for 2 before acting when a paid speed-up must be confirmed, and
  // 1 otherwise. onSpeedBtn checks the same condition before it spends anything.
  m_speedBtn->setTotalTimes(!vipFree() && TKConfirmCashLayer::needConfirm() ? 2 : 1);
}

void WishWellVowCell::setData(std::string type, int endTime, int index) {
  // The layout is loaded only on the first fill and then shrunk to 80%. Later fills reuse the same
  // widgets.
  if (m_root == nullptr) {
    m_root = loadCCBFile("wishWellVowCell.ccbi", this, this, 0, false);
    if (m_root != nullptr) m_root->setScale(0.8f);
    onActive();
  }
  m_build = WishWellVowPopup::shared()->getBuild();
  m_cellType = type;
  m_endTime = endTime;
  m_cellIndex = index;
  // Only an item id given here counts as already working. A wish placed through updateCell stays
  // pending and is not in progress.
  m_inProgress = isItem(type);
  initCell();
}

// Reads the slot's price from the well's "gridPointByIndex" table, keyed by this cell's index as
// text. Without a well, a table or an entry, it returns an empty string, which onBuyBtn treats as
// "nothing to buy".
std::string WishWellVowCell::slotPrice() const {
  TKWishWell* model = m_build != nullptr ? m_build->getModel() : nullptr;
  CCDictionary* prices = model != nullptr ? model->gridPointByIndex : nullptr;
  auto* price = prices != nullptr
                    ? dynamic_cast<CCString*>(prices->objectForKey(std::to_string(m_cellIndex)))
                    : nullptr;
  return price != nullptr ? price->getCString() : std::string();
}

void WishWellVowCell::initCell() {
  auto show = [](CCNode* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
  };
  // An item shows its icon. The speed-up shows only for a wish in progress, so a pending wish
  // shows only its time.
  if (isItem(m_cellType)) {
    if (m_iconSp != nullptr) {
      CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
          (m_cellType + ".png").c_str());
      if (frame != nullptr) m_iconSp->setDisplayFrame(frame);
    }
    show(m_iconSp, true);
    show(m_buyLayer, false);
    show(m_speedLayer, m_inProgress);
    if (m_speedPrice != nullptr) m_speedPrice->setString(std::to_string(getNeedMoney()).c_str());
    show(m_speedSpr, true);
    // With the VIP speed-up, the mark and the "forFree" label are each added once, looked up by
    // tag, so repeated calls never stack them. The coin sprite and the price text are then hidden.
    if (vipFree() && m_speedBtn != nullptr) {
      const CCSize size = m_speedBtn->getContentSize();
      if (m_speedBtn->getChildByTag(kVipMarkTag) == nullptr) {
        if (CCSprite* mark = TKTextureController::shared()->createSpriteTryFromSheet("isvip.png")) {
          mark->setPosition(CCPoint(size.width / 2 + 30, size.height + 8));
          m_speedBtn->addChild(mark, 1, kVipMarkTag);
        }
      }
      if (m_speedBtn->getChildByTag(kFreeLabelTag) == nullptr) {
        CCLabelTTF* free = CCLabelTTF::create(text("forFree"), "SecOrigBB.ttf", 25);
        free->setPosition(CCPoint(size.width / 2 + 30, size.height / 2 + 5));
        UIUtil::standardLabelTTF(free, "SecOrigBB.ttf", ccc3(92, 64, 23));
        m_speedBtn->addChild(free, 1, kFreeLabelTag);
      }
      show(m_speedSpr, false);
      if (m_speedPrice != nullptr) m_speedPrice->setString("");
    }
    // On a friend's farm, a wish shows only its icon: no time and no speed-up.
    if (visiting()) {
      show(m_timeTTF, false);
      show(m_speedLayer, false);
    }
  } else if (m_cellType == "empty") {
    show(m_buyLayer, false);
    show(m_timeTTF, false);
    show(m_speedLayer, false);
    show(m_iconSp, false);
    // Emptying a slot also ends a pending wish, so canUse is true again.
    m_pending = false;
  } else if (m_cellType == "buy") {
    show(m_buyLayer, true);
    show(m_timeTTF, false);
    show(m_speedLayer, false);
    show(m_iconSp, false);
    if (m_buyPrice != nullptr) m_buyPrice->setString(slotPrice().c_str());
  }
  // Every refill hides the close button. updateCell shows it again only for a wish that has just
  // been placed.
  show(m_closeBtn, false);
}

int WishWellVowCell::getNeedMoney() {
  TKWishWell* model = m_build != nullptr ? m_build->getModel() : nullptr;
  // "cdTime" is the number of seconds one cash buys. The "!(>= 1)" test also catches NaN and
  // values below 1. Example: 125 s left with "60" gives ceil(2.08) = 3 cash.
  double perCash = model != nullptr ? std::atof(model->cdTime.c_str()) : 0.0;
  // A missing or zero "cdTime" prices a second per cash, as the server does.
  if (!(perCash >= 1.0)) perCash = 1.0;
  const int left = m_endTime - CommUtil::getCurrentTime();
  // A wish that is due costs nothing.
  if (left <= 0) return 0;
  return static_cast<int>(std::ceil(static_cast<float>(left / perCash)));
}

void WishWellVowCell::onGameTick() {
  // Pending wishes and non-item slots do not count down.
  if (!isItem(m_cellType) || !m_inProgress) return;
  const int remaining = m_endTime - CommUtil::getCurrentTime();
  // When the time runs out, the wish becomes an empty slot.
  if (remaining < 1) {
    m_cellType = "empty";
    m_inProgress = false;
    initCell();
    return;
  }
  if (m_timeTTF != nullptr) m_timeTTF->setString(CommUtil::getClockTimeString(remaining).c_str());
  if (!vipFree() && m_speedPrice != nullptr) {
    const int price = getNeedMoney();
    // The price text is rewritten only when the price changes, not on every tick.
    if (std::atoi(m_speedPrice->getString()) != price) {
      m_speedPrice->setString(std::to_string(price).c_str());
    }
  }
}

void WishWellVowCell::onFingerOver(std::string itemId, bool over) {
  // The preview shows only on an empty slot. Leaving the slot hides the icon again.
  if (m_cellType != "empty" || itemId.empty() || m_iconSp == nullptr) return;
  if (!over) {
    m_iconSp->setVisible(false);
    return;
  }
  CCSpriteFrame* frame =
      TKTextureController::shared()->createSpriteFrameTryFromSheet((itemId + ".png").c_str());
  if (frame != nullptr) m_iconSp->setDisplayFrame(frame);
  m_iconSp->setVisible(true);
}

// Free for a drop: an empty or finished slot that holds no pending wish and is not the buy slot.
bool WishWellVowCell::canUse() { return !m_inProgress && !m_pending && m_cellType != "buy"; }

bool WishWellVowCell::updateCell(std::string itemId, int endTime, int index) {
  // Only an empty slot takes a wish. The time label shows the whole wait until endTime, while the
  // speed-up stays hidden because the wish is not in progress.
  if (m_cellType != "empty" || itemId.empty()) return false;
  m_cellType = itemId;
  m_endTime = endTime;
  m_cellIndex = index;
  m_inProgress = false;
  if (m_timeTTF != nullptr) {
    m_timeTTF->setString(CommUtil::getClockTimeString(endTime - CommUtil::getCurrentTime()).c_str());
  }
  initCell();
  if (m_timeTTF != nullptr) m_timeTTF->setVisible(true);
  m_pending = true;
  if (m_closeBtn != nullptr) m_closeBtn->setVisible(true);
  return true;
}

// The cell's tag is its slot index, set by the dialog. The dialog uses that key to drop the
// pending wish and take its coins off the total.
void WishWellVowCell::onCloseBtn(CCObject*, unsigned int) {
  m_cellType = "empty";
  initCell();
  WishWellVowPopup::shared()->updateWishItemDic(getTag());
}

bool WishWellVowCell::isMoneyEnough(int cash) {
  TKPlayer* me = player();
  // With no active player, the recharge dialog opens as if cash were short.
  if (me != nullptr && me->points >= cash) return true;
  if (TKRechargeLayer* recharge = TKRechargeLayer::setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
  return false;
}

void WishWellVowCell::onBuyBtn(CCObject*, unsigned int) {
  const std::string price = slotPrice();
  // An unpriced slot does nothing, and short cash opens the recharge dialog before any question is
  // asked.
  if (price.empty() || !isMoneyEnough(std::atoi(price.c_str()))) return;
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  confirm->setInfo(TKLocalization::sharedLocalization()->getTextEx("Paycash", price.c_str()));
  confirm->setOkTextStr(text("ok"));
  confirm->setCancelTextStr(text("cancel"));
  confirm->setType(TKConfirmLayer::NORMAL);
  // Both answers come back to buyGridBack: OK carries the price as a string, while cancel carries
  // null.
  confirm->setOkFunction(CCCallFuncO::create(this, callfuncO_selector(WishWellVowCell::buyGridBack),
                                             CCString::create(price)));
  confirm->setCancelFunction(
      CCCallFuncO::create(this, callfuncO_selector(WishWellVowCell::buyGridBack), nullptr));
  confirm->setCloseFunction(nullptr);
  TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
}

void WishWellVowCell::buyGridBack(CCObject* answer) {
  if (auto* price = dynamic_cast<CCString*>(answer)) {
    const int cash = price->intValue();
    TKPlayer* me = player();
    // The cash may have gone while the question was open.
    if (me == nullptr || me->points < cash) {
      isMoneyEnough(cash);
      return;
    }
    me->updateCashAndCoin(cash, 0);
    if (m_build != nullptr) m_build->dobuyGridAct(cash);
  }
  // After a purchase or a cancel, the wish dialog is shown again for the same well.
  if (m_build != nullptr) showWishDialog(m_build);
}

void WishWellVowCell::onSpeedBtn(CCObject* sender, unsigned int) {
  const int price = vipFree() ? 0 : getNeedMoney();
  // A paid speed-up that needs confirming goes on only when the button lets it; otherwise the
  // press stops here. A free speed-up skips the check.
  if (price != 0 && TKConfirmCashLayer::needConfirm()) {
    auto* button = dynamic_cast<TKConfirmButton*>(sender);
    if (button != nullptr) {
      if (!button->getCanhandle()) return;
      button->resetState(1.0f);
    }
  }
  if (!isMoneyEnough(price)) return;
  // The dialog rebuilds or closes its slots meanwhile: stay alive.
  retain();
  // The slot is emptied first, and the dialog then sends the speed-up with the cash price (0 when
  // free).
  m_cellType = "empty";
  m_inProgress = false;
  initCell();
  WishWellVowPopup::shared()->doSpeedAct(m_cellIndex, price);
  release();
}

}  // namespace TillKeep
