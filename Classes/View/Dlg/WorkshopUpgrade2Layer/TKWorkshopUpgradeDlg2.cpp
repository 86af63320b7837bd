/*
 * Shows the star upgrade of one workshop kind in a single non-modal dialog instance kept in
 * s_dialog and laid out from a ccbi file. setIso chooses the workshop and its building row.
 * onActive centres the dialog and calls redraw, which refreshes the stage panels, labels, panel
 * enabling and star row from the model's star count. The upgrade button buys through
 * TKWorkshopStar, at once when the gears suffice or after a confirmation when cash is needed, and
 * opens the recharge dialog when cash is short. Once the server agrees, upgradeCallBack shows a
 * scrolling text and refreshes upgrade marks; panel taps open an info bubble that the next touch
 * hides.
 */
#include "View/Dlg/WorkshopUpgrade2Layer/TKWorkshopUpgradeDlg2.h"

#include <algorithm>
#include <string>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKConfirmLayer.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKEntity.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Friend/TKAllFriendSelectLayer.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/WorkshopUpgrade2Layer/TKWorkshopStar.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKShowScrollingText.h"

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

// Created by shared and cleared by purgePopup or the destructor, so shared after a purge builds a
// fresh dialog.
TKWorkshopUpgradeDlg2* s_dialog = nullptr;

const char* text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

// What a stage panel shows: the bonus, its picture, and the picture of what
// it applies to (null: the workshop's own).
struct Stage {
  const char* bonus;
  const char* picture;
  const char* target;
};
// One entry per panel, where index i describes star i + 1; initSps picks the table with
// isSharedStar and reads index i for each panel below kPanels.
const Stage kOrdinaryStages[] = {{"10%", "100021.png", "ordercar.png"},
                                 {"10%", "100022.png", "ordercar.png"},
                                 {"15%", "naozhong.png", nullptr},
                                 {"20%", "naozhong.png", nullptr},
                                 {"5%", "workshopDouble.png", nullptr}};
const Stage kSharedStarStages[] = {{"5%", "naozhong.png", nullptr},
                                   {"10%", "naozhong.png", nullptr},
                                   {"15%", "naozhong.png", nullptr},
                                   {"20%", "naozhong.png", nullptr},
                                   {"25%", "naozhong.png", nullptr}};
// Scale for the workshop's own picture when a stage has no target picture; the shared target
// pictures keep scale 1.
const float kWorkshopPictureScale = 0.4f;

void showFrame(CCNode* node, const std::string& name) {
  auto* sprite = dynamic_cast<CCSprite*>(node);
  if (sprite == nullptr) return;
  if (CCSpriteFrame* frame =
          TKTextureController::shared()->createSpriteFrameTryFromSheet(name.c_str())) {
    sprite->setDisplayFrame(frame);
  }
}

void setText(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) label->setString(value.c_str());
}

}  // namespace

TKWorkshopUpgradeDlg2* TKWorkshopUpgradeDlg2::shared() {
  if (s_dialog == nullptr) s_dialog = new TKWorkshopUpgradeDlg2();
  return s_dialog;
}

TKWorkshopUpgradeDlg2::TKWorkshopUpgradeDlg2() {
  setCCBFileName("workshopUpgradeDlg2.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKWorkshopUpgradeDlg2");
  setModal(false);
  m_panels = CCArray::create();
  m_panels->retain();
}

TKWorkshopUpgradeDlg2::~TKWorkshopUpgradeDlg2() {
  if (s_dialog == this) s_dialog = nullptr;
  CC_SAFE_RELEASE(m_iso);
  CC_SAFE_RELEASE(m_panels);
}

void TKWorkshopUpgradeDlg2::purgePopup() {
  // Only the current shared instance drops its reference here, the one new gave it; any other
  // instance is left alone.
  if (s_dialog != this) return;
  s_dialog = nullptr;
  release();
}

void TKWorkshopUpgradeDlg2::setIso(TKIsoWorkshop* workshop) {
  // Retaining before releasing keeps the workshop alive when the same one is set again.
  CC_SAFE_RETAIN(workshop);
  CC_SAFE_RELEASE(m_iso);
  m_iso = workshop;
  m_row = nullptr;
  // m_row is reset first, so a workshop without a model leaves no row, and the row-dependent
  // refreshes then do nothing.
  if (m_iso != nullptr && m_iso->getModel() != nullptr) m_row = m_iso->getModel()->buildingRow;
}

void TKWorkshopUpgradeDlg2::initialize() {
  // Rebuilt on each initialize so it holds only the bound panel layers that exist, in m_panelLayer
  // order; a panel's index is its star index.
  m_panels->removeAllObjects();
  for (CCLayer* panel : m_panelLayer) {
    if (panel != nullptr) m_panels->addObject(panel);
  }
}

int TKWorkshopUpgradeDlg2::getStars() const {
  TKEntity* model = m_iso != nullptr ? m_iso->getModel() : nullptr;
  return model != nullptr ? model->lv : 0;
}

int TKWorkshopUpgradeDlg2::getGearsForNext() const {
  return TKWorkshopStar::gearsForNext(m_row, getStars());
}

int TKWorkshopUpgradeDlg2::getCashNeeded() const {
  return TKWorkshopStar::cashNeeded(m_row, getStars());
}

void TKWorkshopUpgradeDlg2::onActive() {
  // Shown without the modal frame, the dialog is not placed by the popup
  // manager: it centres itself (at the window's left it stood off the middle
  // of a window wider than 4:3).
  if (CCNode* display = getDisplyObject()) {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    // Example: a 1280 × 800 window at scale 1 gives position (128, 16); when the scaled 1024 × 768
    // is wider or taller than the window, that coordinate clamps at 0.
    const float scale = TKPopup::getPopupScale();
    display->setPosition(CCPoint(std::max(0.0f, (window.width - 1024.0f * scale) / 2),
                                 std::max(0.0f, (window.height - 768.0f * scale) / 2)));
  }
  const int id = m_row != nullptr ? m_row->id : 0;
  TKDevice::onUMEvent("jiagongjishengji", "mianbandakai" + std::to_string(id));
  // Redrawn on every activation, so reopening shows stars changed in the meantime.
  redraw();
}

void TKWorkshopUpgradeDlg2::redraw() {
  initSps();
  initLabel();
  initPanelBtns();
  initLevelStar();
}

void TKWorkshopUpgradeDlg2::initSps() {
  if (m_row == nullptr) return;
  const Stage* stages =
      TKWorkshopStar::isSharedStar(m_row->id) ? kSharedStarStages : kOrdinaryStages;
  const std::string own = std::to_string(m_row->id) + ".png";
  // Panel i gets its stage's bonus text and picture; a null target shows "<id>.png" at
  // kWorkshopPictureScale, otherwise the given target picture at scale 1.
  for (unsigned int i = 0; i < m_panels->count() && i < kPanels; ++i) {
    auto* panel = dynamic_cast<CCNode*>(m_panels->objectAtIndex(i));
    if (panel == nullptr) continue;
    setText(dynamic_cast<CCLabelTTF*>(panel->getChildByTag(kPanelLabel)), stages[i].bonus);
    showFrame(panel->getChildByTag(kPanelBonus), stages[i].picture);
    CCNode* target = panel->getChildByTag(kPanelTarget);
    showFrame(target, stages[i].target != nullptr ? stages[i].target : own);
    if (target != nullptr) {
      target->setScale(stages[i].target != nullptr ? 1.0f : kWorkshopPictureScale);
    }
  }
}

void TKWorkshopUpgradeDlg2::initPanelBtns() {
  const int stars = getStars();
  for (unsigned int i = 0; i < m_panels->count(); ++i) {
    auto* panel = dynamic_cast<CCNode*>(m_panels->objectAtIndex(i));
    if (panel == nullptr) continue;
    for (int tag : {kPanelBonus, kPanelTarget, kPanelFrame}) {
      auto* sprite = dynamic_cast<CCNodeRGBA*>(panel->getChildByTag(tag));
      if (sprite == nullptr) continue;
      // Panels below the star count are enabled and the rest greyed: with 2 stars, panels 0 and 1
      // are enabled.
      if (static_cast<int>(i) < stars) {
        CommUtil::enableSprite(sprite);
      } else {
        CommUtil::disableSprite(sprite);
      }
    }
  }
}

void TKWorkshopUpgradeDlg2::initLevelStar() {
  if (levelstarLayer == nullptr) return;
  const int stars = getStars();
  const int count = static_cast<int>(levelstarLayer->getChildrenCount());
  // Star children are tagged from 1; with 3 stars and five children, tags 1–3 show full and 4–5
  // empty.
  for (int tag = 1; tag <= count; ++tag) {
    showFrame(levelstarLayer->getChildByTag(tag),
              tag - 1 < stars ? "upgradeStar_full.png" : "upgradeStar_empty.png");
  }
}

void TKWorkshopUpgradeDlg2::initLabel() {
  if (m_row == nullptr) return;
  setText(title, text(m_row->name.c_str()));
  // Nothing to buy at five stars, nor for a kind without a gear price.
  const int need = getGearsForNext();
  const bool offered = getStars() < TKWorkshopStar::kMaxStars && need > 0;
  if (progressLayer != nullptr) progressLayer->setVisible(offered);
  if (upgradeBtnLayer != nullptr) upgradeBtnLayer->setVisible(offered);
  TKPlayer* me = player();
  if (m_sendRequireLayer != nullptr) {
    // The ask-friends layer shows only from kAskFriendsLevel up and stays hidden when there is no
    // active player.
    m_sendRequireLayer->setVisible(me != nullptr && me->level >= kAskFriendsLevel);
  }
  const int cashNeeded = getCashNeeded();
  if (progressLayer != nullptr) {
    Gui::shared()->updateProgressBar(progressLayer, static_cast<float>(TKWorkshopStar::gearsHeld()),
                                     static_cast<float>(need), "", text("gear"));
    if (auto* numbers = dynamic_cast<CCLabelTTF*>(progressLayer->getChildByTag(2))) {
      // The progress numbers (tag 2) turn red when the held gears fall short and cash would be
      // needed.
      numbers->setColor(cashNeeded > 0 ? ccc3(255, 0, 0) : ccc3(255, 255, 255));
    }
  }
  showFrame(wokshopImage, std::to_string(m_row->id) + ".png");
  setText(generic_tf2, std::to_string(cashNeeded));
  // The cash figure and its icon show only when cash is needed.
  if (generic_tf2 != nullptr) generic_tf2->setVisible(cashNeeded > 0);
  if (cash != nullptr) cash->setVisible(cashNeeded > 0);
  if (generic_tf1 != nullptr) {
    setText(generic_tf1, text("upgradenow"));
    UIUtil::fitlabelForHeight(generic_tf1, text("upgradenow"));
  }
  // The stage info bubble starts hidden on each redraw.
  if (makeInfoLayer != nullptr) makeInfoLayer->setVisible(false);
  if (m_sendRequireBtn != nullptr) {
    m_sendRequireBtn->setTitleForState(CCString::create(text("freegift_askGift")),
                                       CCControlStateNormal);
  }
}

std::string TKWorkshopUpgradeDlg2::getStageInfo(int tag) {
  // Panel buttons carry tags from kFirstPanelButton; any other tag, or no row, gives an empty
  // string.
  const int stage = tag - kFirstPanelButton;
  if (stage < 0 || stage >= kPanels || m_row == nullptr) return "";
  TKLocalization* texts = TKLocalization::sharedLocalization();
  const std::string name = text(m_row->name.c_str());
  static const char* const kPercents[] = {"5", "10", "15", "20", "25"};
  // Kind 230012 and the third and fourth stages use "level3" with the stage's percent, so stage 3
  // gives "20"; kOthers is read only at stages 0, 1 and 4.
  if (m_row->id == 230012 || stage == 2 || stage == 3) {
    return texts->getTextEx("level3", name.c_str(), kPercents[stage]);
  }
  static const char* const kOthers[] = {"level1", "level2", "", "", "workshopStar_2"};
  // For other kinds, stage 4 reads "workshopStar_2" with the kind's name.
  return texts->getTextEx(kOthers[stage], name.c_str());
}

void TKWorkshopUpgradeDlg2::onCloseBtnClick(CCObject*, unsigned int) { close(); }

void TKWorkshopUpgradeDlg2::onPanelBtnClick(CCObject* sender, unsigned int) {
  auto* button = dynamic_cast<CCNode*>(sender);
  if (button == nullptr || makeInfoTTF == nullptr || makeInfoLayer == nullptr) return;
  const std::string info = getStageInfo(button->getTag());
  makeInfoTTF->setString(info.c_str());
  UIUtil::fitlabelForHeight(makeInfoTTF, info);
  makeInfoLayer->setVisible(true);
  // Over the tapped panel: the button's x in the bubble's parent.
  CCNode* holder = makeInfoLayer->getParent();
  if (holder != nullptr && button->getParent() != nullptr) {
    // Goes from the button's parent space to world space and then into the bubble parent's space;
    // only x follows the tapped panel, and y stays as laid out.
    const CCPoint at =
        holder->convertToNodeSpace(button->getParent()->convertToWorldSpace(button->getPosition()));
    makeInfoLayer->setPositionX(at.x);
  }
}

bool TKWorkshopUpgradeDlg2::ccTouchBegan(CCTouch* touch, CCEvent* event) {
  if (makeInfoLayer != nullptr) makeInfoLayer->setVisible(false);
  // Returns true so the dialog claims each touch it gets, after hiding the bubble and passing the
  // touch to TKPopup.
  TKPopup::ccTouchBegan(touch, event);
  return true;
}

void TKWorkshopUpgradeDlg2::onSendRequireBtnclick(CCObject*, unsigned int) {
  TKDevice::onUMEvent("jiagongjishengji", "suoqu");
  if (TKAllFriendSelectLayer* picker = TKAllFriendSelectLayer::shared()) {
    TKPopupManager::shared()->showPopup(picker, true, nullptr, nullptr, true);
  }
}

void TKWorkshopUpgradeDlg2::onUpgradeClick(CCObject*, unsigned int) {
  if (m_iso == nullptr || getGearsForNext() <= 0) return;
  // With enough gears the star is bought at once, and the dialog closes only when upgrade accepted
  // the purchase; otherwise a confirmation comes before any cash is spent.
  if (getCashNeeded() == 0) {
    if (TKWorkshopStar::upgrade(m_iso, false, &TKWorkshopUpgradeDlg2::upgradeCallBack)) close();
    return;
  }
  TKConfirmLayer* confirm = TKConfirmLayer::shared();
  confirm->setInfo(text("upgradeconfirm"));
  confirm->setOkTextStr(text("marketPopupConfirm"));
  confirm->setCancelTextStr(text("cancel"));
  confirm->setType(TKConfirmLayer::NORMAL);
  // OK runs upgradeStar on this dialog; cancel has no action.
  confirm->setOkFunction(
      CCCallFunc::create(this, callfunc_selector(TKWorkshopUpgradeDlg2::upgradeStar)));
  confirm->setCancelFunction(nullptr);
  TKPopupManager::shared()->showPopup(confirm, true, nullptr, nullptr, true);
}

void TKWorkshopUpgradeDlg2::upgradeStar() {
  TKPlayer* me = player();
  if (m_iso == nullptr || me == nullptr || getGearsForNext() <= 0) return;
  // Cash is checked again because the confirmation may come later; when it is short, the recharge
  // dialog opens in its cash view and nothing is bought.
  if (me->playerPointIsEnough(getCashNeeded())) {
    // upgradeCallBack is passed as done, so it runs only after the server's answer.
    TKWorkshopStar::upgrade(m_iso, true, &TKWorkshopUpgradeDlg2::upgradeCallBack);
    return;
  }
  if (TKRechargeLayer* recharge = TKRechargeLayer::shared()->setShowCash()) {
    TKPopupManager::shared()->showPopup(recharge, true, nullptr, nullptr, true);
  }
}

void TKWorkshopUpgradeDlg2::upgradeCallBack() {
  TKShowScrollingText::create(text("workshopStar_3"), CCPoint(0, 0), 3.0f, ccc3(0, 0, 0), 32.0f);
  dealWithCanUpTip();
}

void TKWorkshopUpgradeDlg2::dealWithCanUpTip() {
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  CCArray* workshops = stage != nullptr ? stage->getWorkshopEntitys() : nullptr;
  for (unsigned int i = 0; workshops != nullptr && i < workshops->count(); ++i) {
    auto* workshop = dynamic_cast<TKIsoWorkshop*>(workshops->objectAtIndex(i));
    // Only workshops whose canUpgrade is false get their upgrade mark refreshed here.
    if (workshop != nullptr && !workshop->canUpgrade()) workshop->updateUpgradeMark();
  }
}

}  // namespace TillKeep
