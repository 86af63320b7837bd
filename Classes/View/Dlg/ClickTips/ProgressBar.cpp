/*
 * Shows a countdown bar over a producing or constructing map entity, with a cash button to finish
 * it early. The button is free for VIP players in workshops. The bar's widgets come from a ccbi
 * file and are retained through onAssignCCBMemberVariable; the destructor releases those members.
 * onActive reads the building type, positions the bar, fills it and registers a game tick.
 * onGameTick refreshes the bar each tick and closes it when the time runs out. speedUpClick
 * charges the price and asks the entity to finish, and close undoes the tick, the blink and the
 * highlight.
 */
#include "View/Dlg/ClickTips/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/TKViewport.h"
#include "Model/TKEntity.h"
#include "Model/TKModelRows.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/Vip/TKGameVip.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/Confirm/TKConfirmCashLayer.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Iso/TKIsoFruit.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Layer/TKGameIsoStageLayer.h"

using engine2d::CCNode;
using engine2d::CCObject;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCSize;

namespace TillKeep {

namespace {
// Tag of the popup container that onGameTick looks in before closing the popup.
const int kPopupLayerTag = 2400;
// Name under which the bar is registered in, and removed from, the game tick queue.
const char* kTickName = "ProgressBar";
const int kMineItemId = 230025;
const int kTrainStationItemId = 230037;

TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
}  // namespace

ProgressBar* ProgressBar::create() {
  auto* bar = new ProgressBar();
  if (!bar->init()) {
    delete bar;
    return nullptr;
  }
  bar->autorelease();
  return bar;
}

ProgressBar::ProgressBar() {
  setCCBFileName("plantProgressBar.ccbi");
  setPopupTag(kTag);
  setClassName("ProgressBar");
  setModal(false);
  setWindowType(0);
  // When menuOwned is false, onActive also pushes the bar inside the window through
  // updatePosition.
  menuOwned = false;
}

// Releases the nine members retained during binding. vipIcon and forFreeLabel are not released
// here; they are held only as children of speedBgBtn.
ProgressBar::~ProgressBar() {
  CC_SAFE_RELEASE(speedBgBtn);
  CC_SAFE_RELEASE(speedCash);
  CC_SAFE_RELEASE(speedBtnNode);
  CC_SAFE_RELEASE(speedSpr);
  CC_SAFE_RELEASE(progressTitleTTF);
  CC_SAFE_RELEASE(progressTTF);
  CC_SAFE_RELEASE(progressbar);
  CC_SAFE_RELEASE(progressbarBG);
  CC_SAFE_RELEASE(progressBarMask);
}

bool ProgressBar::init() { return true; }

bool ProgressBar::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                            CCNode* node) {
  // Returns false for another target, for a null name, or for any name not listed here.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "speedBgBtn") {
    bindRetainedMember(speedBgBtn, node);
  } else if (name == "speedCash") {
    bindRetainedMember(speedCash, node);
  } else if (name == "speedBtnNode") {
    bindRetainedMember(speedBtnNode, node);
  } else if (name == "speedSpr") {
    bindRetainedMember(speedSpr, node);
  } else if (name == "progressTitleTTF") {
    bindRetainedMember(progressTitleTTF, node);
  } else if (name == "progressTTF") {
    bindRetainedMember(progressTTF, node);
  } else if (name == "progressbar") {
    bindRetainedMember(progressbar, node);
  } else if (name == "progressbarBG") {
    bindRetainedMember(progressbarBG, node);
  } else if (name == "progressBarMask") {
    bindRetainedMember(progressBarMask, node);
  } else {
    return false;
  }
  return true;
}

engine2d::extension::SEL_CCControlHandler ProgressBar::onResolveCCBCCControlSelector(
    CCObject* target, const char* name) {
  if (target != this || name == nullptr) return nullptr;
  // Only the "speedUp" control selector is resolved; every other name gets null.
  if (std::string(name) == "speedUp") return cccontrol_selector(ProgressBar::onSpeedUpButton);
  return nullptr;
}

// Requires the ccbi members to be bound already, since the icon and label are sized from
// speedBgBtn. Both start hidden; _populateBarInfo shows them when the speed-up is free.
void ProgressBar::initialize() {
  if (speedSpr != nullptr) speedSpr->setScale(0.4f);
  if (speedBgBtn == nullptr) return;
  const CCSize button = speedBgBtn->getContentSize();
  vipIcon = TKTextureController::shared()->createSpriteTryFromSheet("isvip.png");
  if (vipIcon != nullptr) {
    vipIcon->setPosition(CCPoint(button.width / 2 + 30, button.height + 5));
    vipIcon->setVisible(false);
    speedBgBtn->addChild(vipIcon);
  }
  forFreeLabel = engine2d::CCLabelTTF::create(
      TKLocalization::sharedLocalization()->getRawText("forFree"), "SecOrigBB.ttf", 25);
  UIUtil::standardLabelTTF(forFreeLabel, "SecOrigBB.ttf", engine2d::ccc3(92, 64, 23));
  forFreeLabel->setPosition(CCPoint(button.width / 2 + 30, button.height / 1.7f));
  forFreeLabel->setVisible(false);
  speedBgBtn->addChild(forFreeLabel);
}

bool ProgressBar::isConstructing() {
  // Only workshop entities with a model can be constructing.
  if (dynamic_cast<TKIsoWorkshop*>(entity) == nullptr || entity->getModel() == nullptr) {
    return false;
  }
  return entity->getModel()->isConstructing();
}

bool ProgressBar::freeVipSpeedUp() {
  TKGameSession* s = session();
  // Free speed-up requires VIP function 1, a workshop building type, and a workshop that is not
  // under construction.
  return s != nullptr && s->vip != nullptr && s->vip->isFuncAvailable(1) &&
         typeName == "workshop" && !isConstructing();
}

void ProgressBar::onActive() {
  if (speedBgBtn != nullptr) speedBgBtn->resetState(1.0f);
  if (entity == nullptr) return;
  TKBuildingDefault* row = TKModelRows::building(itemId);
  // An item id with no building row leaves typeName empty.
  typeName = row != nullptr ? row->type : "";
  CCNode* root = getDisplyObject();
  if (root != nullptr && root->getParent() != nullptr) {
    root->setAnchorPoint(CCPoint(0, 0));
    if ((dynamic_cast<TKIsoFarm*>(entity) != nullptr || dynamic_cast<TKIsoFruit*>(entity) != nullptr) &&
        entity->getParent() != nullptr) {
      TKRect iso;
      entity->getIsoRect(iso);
      // For farms and fruit trees, the bar is anchored at the far grid corner of the entity's iso
      // rectangle. It is centred horizontally on half the background's width and hangs below by
      // the button height plus 7, both scaled like the bar.
      const CCPoint corner = TKMap::gridToOpengl(iso.x + iso.width, iso.y + iso.height);
      const CCPoint p =
          root->getParent()->convertToNodeSpace(entity->getParent()->convertToWorldSpace(corner));
      const float bgWidth = progressbarBG != nullptr ? progressbarBG->getContentSize().width : 0;
      const float buttonHeight = speedBgBtn != nullptr ? speedBgBtn->getContentSize().height : 0;
      root->setPosition(CCPoint(p.x - bgWidth / 2 * root->getScaleX(),
                                p.y - (buttonHeight + 7) * root->getScaleY()));
    } else if (entity->getParent() != nullptr) {
      root->setPosition(root->getParent()->convertToNodeSpace(
          entity->getParent()->convertToWorldSpace(entity->getPosition())));
    }
  }
  // Animal houses get no filled bar and no tick.
  if (dynamic_cast<TKIsoNewAnimalHouse*>(entity) == nullptr) {
    _populateBarInfo();
    TKGameController::shared()->addGameTickQueue(kTickName, this);
  }
  if (!menuOwned) updatePosition();
}

int ProgressBar::speedUpPrice(int speedCash, int left, int total) {
  if (total <= 0) return 0;
  // Five seconds are taken off the time left before the price is prorated and rounded up. For
  // example, a speed cash of 10 with 65 of 120 seconds left costs ceil(10 × 60 / 120) = 5. With 5
  // seconds or less left, the price is 0 or below.
  return static_cast<int>(std::ceil(static_cast<double>(speedCash) * (left - 5) / total));
}

ProgressBar::BarInfo ProgressBar::_getBarInfo() {
  BarInfo info;
  if (entity == nullptr) return info;
  info.left = entity->getLeftTime();
  info.total = entity->getTotalTime();
  TKEntity* model = entity->getModel();
  // During construction, the time comes from the building row. For example, a build time of 300
  // placed at time 1000 and read at 1100 gives a total of 300 and 200 seconds left.
  if (isConstructing() && model != nullptr && model->buildingRow != nullptr) {
    info.total = model->buildingRow->build_time;
    info.left = info.total + model->placeTime - CommUtil::getCurrentTime();
  }
  int speedCash = 0;
  CCObject* product = entity->getCurProduct();
  if (auto* item = dynamic_cast<TKItemDefault*>(product)) {
    speedCash = item->speed_cash;
    info.title = item->name;
  } else if (auto* animal = dynamic_cast<TKAnimalDefault*>(product)) {
    speedCash = animal->speed_cash;
    info.title = animal->name;
  } else if (auto* building = dynamic_cast<TKBuildingDefault*>(product)) {
    speedCash = building->speed_cash;
    info.title = building->name;
  }
  info.price = speedUpPrice(speedCash, info.left, info.total);
  engine2d::CCArray* tips = entity->getStatusTips();
  // A status tip, when present, replaces the product name as the title key.
  if (tips != nullptr && tips->count() > 0) {
    if (auto* key = dynamic_cast<engine2d::CCString*>(tips->objectAtIndex(0))) {
      info.title = key->getCString();
    }
  }
  return info;
}

void ProgressBar::_populateBarInfo() {
  const BarInfo info = _getBarInfo();
  if (progressTTF != nullptr) progressTTF->setString(CommUtil::getClockTimeString(info.left).c_str());
  if (progressbar != nullptr) {
    // The bar shows the fraction already done, clamped to 0 through 1. For example, 30 of 120
    // seconds left gives a scale of 0.75. A total of 0 gives a full bar.
    const float done = info.total > 0 ? static_cast<float>(info.left) / info.total : 0.0f;
    progressbar->setScaleX(1.0f - std::min(1.0f, std::max(0.0f, done)));
  }
  const bool free = freeVipSpeedUp();
  if (vipIcon != nullptr) vipIcon->setVisible(free);
  if (forFreeLabel != nullptr) forFreeLabel->setVisible(free);
  if (speedSpr != nullptr) speedSpr->setVisible(!free);
  // The price text is emptied when the speed-up is free.
  if (speedCash != nullptr) speedCash->setString(free ? "" : std::to_string(info.price).c_str());
  if (progressTitleTTF != nullptr) {
    progressTitleTTF->setString(TKLocalization::sharedLocalization()->getRawText(info.title.c_str()));
  }
}

void ProgressBar::onGameTick() {
  if (entity == nullptr || entity->getModel() == nullptr) return;
  ClickTips* menu = ClickTips::peek();
  // Pastures refresh only while the tap menu exists and shows its speed button.
  if (typeName == "pasture" && (menu == nullptr || !menu->isSpeedBtnVisible())) return;
  const BarInfo info = _getBarInfo();
  // Once the time is up, the tick stops, and the popup closes only if the bar is still in the
  // popup container. doOnGameTick runs in both cases.
  if (info.left < 1) {
    removeGameTick();
    CCNode* popups = UIUtil::getContainerByTag(kPopupLayerTag);
    if (popups != nullptr && popups->getChildByTag(kTag) != nullptr) {
      TKPopupManager::shared()->closePopup();
    }
  } else {
    _populateBarInfo();
  }
  doOnGameTick();
}

void ProgressBar::doOnGameTick() {
  const std::string state = TKTAConfig::shared()->getActionState("ProgressBar");
  // blinkState records the state already blinked for, so the button blinks once on entering
  // "SpeedBtn" rather than restarting on every tick.
  if (speedBtnNode != nullptr && speedBtnNode->isVisible() && state != blinkState &&
      state == "SpeedBtn") {
    CommUtil::twinkSprite(speedBtnNode, 0.5f, 1.2f);
    blinkState = state;
  }
}

void ProgressBar::onSpeedUpButton(CCObject*, unsigned int) { speedUpClick(); }

void ProgressBar::speedUpClick() {
  if (entity == nullptr) return;
  const int id = itemId;
  if (typeName == "fruit" || typeName == "farmland" || typeName == "wishWell" ||
      id == kMineItemId || id == kTrainStationItemId || isConstructing()) {
    if (TKConfirmCashLayer::needConfirm() && speedBgBtn != nullptr && !speedBgBtn->getCanhandle()) {
      return;
    }
    if (speedBgBtn != nullptr) speedBgBtn->resetState(1.0f);
  }
  if (CCNode* root = getDisplyObject()) root->setVisible(false);
  BarInfo info = _getBarInfo();
  if (info.price < 1) {
    // Nothing to pay for (a few seconds left, or no price): the bar goes.
    close();
    return;
  }
  // Without a free speed-up, a player short of points gets the recharge popup, and nothing is
  // bought.
  if (!freeVipSpeedUp()) {
    TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
    if (player == nullptr || !player->playerPointIsEnough(info.price)) {
      if (TKRechargeLayer* recharge = TKRechargeLayer::shared()) {
        TKPopupManager::shared()->showPopup(recharge->setShowCash(), true, nullptr, nullptr, true);
      }
      return;
    }
  }
  const bool guide = session() != nullptr && session()->useGuide1 != 0;
  // The info is read again just before the charge, so the price matches the time left at that
  // moment.
  info = _getBarInfo();
  entity->speedUpProducing(info.price);
  // Outside the guide the bar is not closed here. Inside it, the bar closes unless the tap menu is
  // on screen or the guide's state for the menu is "SpeedBtn".
  if (!guide) return;
  const bool menuOnScreen = UIUtil::getContainerByTag(ClickTips::kTag) != nullptr;
  if (!menuOnScreen && TKTAConfig::shared()->getActionState("ClickTips") != "SpeedBtn") close();
}

void ProgressBar::removeGameTick() { TKGameController::shared()->removeGameTickQueue(kTickName); }

void ProgressBar::close() {
  if (speedBtnNode != nullptr) {
    speedBtnNode->stopAllActions();
    speedBtnNode->setScale(1.0f);
  }
  // Clearing blinkState lets the button blink again the next time the bar opens.
  blinkState.clear();
  removeGameTick();
  dispose();
  if (entity != nullptr) entity->setIsHighLight(false);
  GameUIFactory::close();
  // The confirmation click count is reset last, after the popup itself has closed.
  TKConfirmCashLayer::shared()->setclickTimes(0);
}

void ProgressBar::setProgressTitleTTF(std::string text) {
  if (progressTitleTTF != nullptr) progressTitleTTF->setString(text.c_str());
}

// A rect spanning the background and the button side by side, as tall as the button and centred on
// the background vertically. For example, a background at y 100 that is 20 high, with a 60-high
// button, gives a rect starting at y 80.
CCRect ProgressBar::getNodeRect() {
  if (progressbarBG == nullptr || speedBgBtn == nullptr) return CCRect(0, 0, 0, 0);
  const CCRect bg = progressbarBG->boundingBox();
  const CCSize button = speedBgBtn->getContentSize();
  return CCRect(bg.origin.x, bg.origin.y - (button.height - bg.size.height) / 2,
                button.width + bg.size.width, button.height);
}

void ProgressBar::setProgressBarNodeVisible(bool visible) {
  if (progressbar != nullptr) progressbar->setVisible(visible);
  if (progressbarBG != nullptr) progressbarBG->setVisible(visible);
  if (progressBarMask != nullptr) progressBarMask->setVisible(visible);
}

void ProgressBar::updatePosition() {
  CCNode* root = getDisplyObject();
  if (entity == nullptr || root == nullptr) return;
  const CCRect rect = getNodeRect();
  // The offset is how far the rect reaches outside the window. The bar moves back by it, and the
  // stage scrolls the same amount over 0.2 seconds.
  const CCPoint shift = UIUtil::offsetOutsideWindow(root, rect);
  const float dx = shift.x;
  const float dy = shift.y;
  if (dx == 0 && dy == 0) return;
  root->setPosition(root->getPosition() - CCPoint(dx, dy));
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  if (viewport != nullptr && stage != nullptr) {
    viewport->scrollToSmooth(stage->getPosition() - CCPoint(dx, dy), nullptr, 0.2f);
  }
}

}  // namespace TillKeep
