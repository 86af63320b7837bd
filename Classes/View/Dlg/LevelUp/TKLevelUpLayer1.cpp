/*
 * Shows the level-up dialog for one level. setLevel() picks the level, and onActive() reads that
 * level's row and fills up to three reward slots and up to three unlocked-item slots. It also
 * starts a repeating firework cycle over the three stars. Pressing a slot's tip button shows an
 * item tip for the id stored when the slot was filled. OK closes and purges the dialog, then runs
 * the follow-up steps for that level. onClose() removes any tip, stops the fireworks and may post
 * a tutorial step.
 */
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"

#include <cctype>

#include "Controller/TKActivityManager.h"
#include "Controller/TKGameController.h"
#include "Controller/TKItemTipController.h"
#include "Controller/TKNewTutorialManager.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKTScrollControl.h"
#include "Controller/TKTutorialManager.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKViewport.h"
#include "Support/Channel/SNSPlatform.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKItemDefault.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/SevenDaysReward/SevenDaysRewardLayer.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKLevelDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/TKBindMember.h"

namespace TillKeep {

using namespace engine2d;
using engine2d::extension::CCControlButton;

namespace {

const ccColor3B kBrown = {92, 64, 23};
const ccColor3B kUnlockYellow = {255, 211, 15};

// True only for a non-empty run of ASCII digits; for example, "1203" is true, while "" and "12a"
// are false.
bool isDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Appends each element in order. A null source adds nothing; the target must not be null.
void appendAll(CCArray* to, CCArray* from) {
  if (from == nullptr) return;
  CCObject* object = nullptr;
  CCARRAY_FOREACH(from, object) { to->addObject(object); }
}

// Gives an empty string for a null array, an index out of range or an element that is not a
// CCString.
std::string textAt(CCArray* array, unsigned int i) {
  if (array == nullptr || i >= array->count()) return "";
  auto* s = dynamic_cast<CCString*>(array->objectAtIndex(i));
  return s == nullptr ? "" : s->getCString();
}

}  // namespace

TKLevelUpLayer1* TKLevelUpLayer1::m_pObjManager = nullptr;

TKLevelUpLayer1* TKLevelUpLayer1::shared() {
  if (m_pObjManager == nullptr) m_pObjManager = new TKLevelUpLayer1();
  return m_pObjManager;
}

TKLevelUpLayer1::TKLevelUpLayer1() {
  setCCBFileName("levelUp1.ccbi");
  setPopupTag(kPopupTag);
  setClassName("TKLevelUpLayer1");
  // The two id lists live as long as the dialog and are only emptied between shows, so the tip
  // lookups always have an array to read.
  m_pShownRewardIds = CCArray::create();
  m_pShownRewardIds->retain();
  m_pShownUnlockIds = CCArray::create();
  m_pShownUnlockIds->retain();
}

TKLevelUpLayer1::~TKLevelUpLayer1() {
  CC_SAFE_RELEASE(m_levelExpLb);
  CC_SAFE_RELEASE(m_levelInfoLb);
  // Six reward sprites, three stars and six tip buttons, each released and nulled.
  for (auto*& n : m_rewardItem) CC_SAFE_RELEASE_NULL(n);
  CC_SAFE_RELEASE(_okBtn);
  for (auto*& n : m_star) CC_SAFE_RELEASE_NULL(n);
  CC_SAFE_RELEASE(m_mask1);
  CC_SAFE_RELEASE(m_mask2);
  for (auto*& n : m_tipbtn) CC_SAFE_RELEASE_NULL(n);
  CC_SAFE_RELEASE(m_pRewardList);
  CC_SAFE_RELEASE(m_pRewardItems);
  CC_SAFE_RELEASE(m_pShownRewardIds);
  CC_SAFE_RELEASE(m_pShownUnlockIds);
  if (m_pObjManager == this) m_pObjManager = nullptr;
}

TKLevelUpLayer1* TKLevelUpLayer1::setLevel(int level) {
  m_nLevel = level;
  return this;
}

// The pointer is cleared before the release, so nothing reached during teardown sees a
// half-destroyed dialog. With no instance this does nothing.
void TKLevelUpLayer1::purgePopup() {
  if (m_pObjManager == nullptr) return;
  TKLevelUpLayer1* dialog = m_pObjManager;
  m_pObjManager = nullptr;
  dialog->release();
}

extension::SEL_CCControlHandler TKLevelUpLayer1::onResolveCCBCCControlSelector(CCObject* target,
                                                                                const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  if (n == "onOkBtnClick") return cccontrol_selector(TKLevelUpLayer1::onOkBtnClick);
  if (n == "onShowTipClick") return cccontrol_selector(TKLevelUpLayer1::onShowTipClick);
  return nullptr;
}

void TKLevelUpLayer1::onNodeLoaded(CCNode*, extension::CCNodeLoader*) {}

bool TKLevelUpLayer1::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_levelExpLb") return bindTypedMember(m_levelExpLb, node);
  if (name == "m_levelInfoLb") return bindTypedMember(m_levelInfoLb, node);
  if (name == "_okBtn") return bindTypedMember(_okBtn, node);
  if (name == "m_mask1") return bindTypedMember(m_mask1, node);
  if (name == "m_mask2") return bindTypedMember(m_mask2, node);
  // Layout names count from 1 for reward items and tip buttons (rewardItem1 to rewardItem6 bind
  // slots 0 to 5), but from 0 for the stars (m_star0 to m_star2).
  for (int i = 0; i < 6; ++i) {
    if (name == "rewardItem" + std::to_string(i + 1)) return bindTypedMember(m_rewardItem[i], node);
    if (name == "tipbtn" + std::to_string(i + 1)) return bindTypedMember(m_tipbtn[i], node);
  }
  for (int i = 0; i < 3; ++i) {
    if (name == "m_star" + std::to_string(i)) return bindTypedMember(m_star[i], node);
  }
  return false;
}

CCSprite* TKLevelUpLayer1::getRewardItem(int slot) const {
  return slot >= 0 && slot < 6 ? m_rewardItem[slot] : nullptr;
}
// Reads the map that initialize() builds, so before that every slot gives null.
CCControlButton* TKLevelUpLayer1::getTipButton(int slot) const {
  auto it = m_tipButtons.find(slot);
  return it == m_tipButtons.end() ? nullptr : it->second;
}
CCNode* TKLevelUpLayer1::getStar(int i) const { return i >= 0 && i < 3 ? m_star[i] : nullptr; }

void TKLevelUpLayer1::initialize() {
  m_tipButtons.clear();
  // The map mirrors m_tipbtn, null entries included.
  for (int i = 0; i < 6; ++i) m_tipButtons[i] = m_tipbtn[i];
  CC_SAFE_RELEASE_NULL(m_pRewardItems);
  m_pRewardItems = CCArray::create();
  m_pRewardItems->retain();
  // All count labels are placed by slot 0's size; if slot 0 is missing, they all sit at the
  // origin.
  const CCSize size = m_rewardItem[0] != nullptr ? m_rewardItem[0]->getContentSize() : CCSizeZero;
  for (int i = 0; i < 6; ++i) {
    CCSprite* picture = m_rewardItem[i];
    if (picture == nullptr) continue;
    m_pRewardItems->addObject(picture);
    picture->removeAllChildrenWithCleanup(true);
    // The text comes last: a label with text is drawn again on every change
    // of its font, stroke or size.
    CCLabelTTF* count = CCLabelTTF::create("", "SecOrigBB.ttf", 25);
    // populateRewardItemSp finds the label again by tag slot + 1; for example, slot 4 uses tag 5.
    count->setTag(i + 1);
    count->setZOrder(5000);
    count->setPosition(CCPoint(size.width * 0.7f, size.height * 0.1f));
    UIUtil::standardLabelTTF(count, "SecOrigBB.ttf", kBrown);
    // Slots 3 to 5 show unlocked items and get yellow, tilted, smaller text; slots 0 to 2 are
    // rewards.
    if (i >= 3) {
      count->setColor(kUnlockYellow);
      count->setRotation(-30);
      count->setFontSize(20);
    }
    count->setString("Content");
    picture->addChild(count);
    // Reward slots are drawn at 0.8 scale and unlock slots at 1.2.
    picture->setScale(i < 3 ? 0.8f : 1.2f);
  }
  if (_okBtn != nullptr) {
    CCString* title = CCString::create(
        TKLocalization::sharedLocalization()->getRawText("marketPopupConfirm"));
    _okBtn->setTitleForState(title, extension::CCControlStateNormal);
    _okBtn->setTitleTTFSizeForState(30, extension::CCControlStateNormal);
  }
}

void TKLevelUpLayer1::onActive() {
  // m_nLevel must be set through setLevel() before the dialog is shown, since every step below
  // reads it.
  if (m_levelExpLb != nullptr) m_levelExpLb->setString(std::to_string(m_nLevel).c_str());
  if (m_levelInfoLb != nullptr) {
    m_levelInfoLb->setString(TKLocalization::sharedLocalization()->getRawText("cdkeydlg0"));
  }
  initData();
  initRewardItemsPanel();
  TKAudioEngine::shared()->playEffect("LevelupFireworks", false);
  // Removes bursts left on the stars by an earlier show before the cycle starts again.
  for (CCSprite* star : m_star) {
    if (star != nullptr) star->removeAllChildrenWithCleanup(true);
  }
  playFireWorks();
}

void TKLevelUpLayer1::initData() {
  m_pLevelRow = dynamic_cast<TKLevelDefault*>(TKDatabaseDefault::shared()->objectForKey(m_nLevel));
  CC_SAFE_RELEASE_NULL(m_pRewardList);
  // A level with no row leaves m_pRewardList null, so no reward slot is shown.
  if (m_pLevelRow == nullptr) return;
  m_pRewardList = CCArray::create();
  m_pRewardList->retain();
  appendAll(m_pRewardList, m_pLevelRow->reward);
  // The merged list is read as id, amount pairs, so an odd last element is ignored.
  appendAll(m_pRewardList, m_pLevelRow->rewardItem);
}

void TKLevelUpLayer1::initRewardItemsPanel() {
  for (int i = 0; i < 6; ++i) {
    if (m_rewardItem[i] != nullptr) m_rewardItem[i]->setVisible(false);
    if (m_tipbtn[i] != nullptr) m_tipbtn[i]->setVisible(false);
  }
  // These record what each slot shows, in slot order, for onShowTipClick.
  m_pShownRewardIds->removeAllObjects();
  m_pShownUnlockIds->removeAllObjects();
  auto showSlot = [this](int slot) {
    if (m_rewardItem[slot] != nullptr) m_rewardItem[slot]->setVisible(true);
    if (m_tipbtn[slot] != nullptr) m_tipbtn[slot]->setVisible(true);
  };
  // For example, 7 entries give 3 pairs; only the first three pairs are shown, in slots 0 to 2.
  const unsigned int pairs = m_pRewardList != nullptr ? m_pRewardList->count() / 2 : 0;
  for (unsigned int j = 0; j < pairs && j < 3; ++j) {
    std::string id = textAt(m_pRewardList, 2 * j);
    const int amount = std::atoi(textAt(m_pRewardList, 2 * j + 1).c_str());
    m_pShownRewardIds->addObject(CCString::create(id));
    // An amount of 0, a negative amount or a non-numeric amount shows no count; an amount of 5
    // shows "X5".
    populateRewardItemSp(id, static_cast<int>(j), amount > 0 ? "X" + std::to_string(amount) : "");
    showSlot(static_cast<int>(j));
  }
  CCArray* unlocked = m_pLevelRow != nullptr ? m_pLevelRow->unlockItem : nullptr;
  const unsigned int count = unlocked != nullptr ? unlocked->count() : 0;
  const std::string newItem = TKLocalization::sharedLocalization()->getRawText("newItem");
  // At most three unlocked items fill slots 3 to 5, each labelled with the localized "newItem"
  // text.
  for (unsigned int k = 0; k < count && k < 3; ++k) {
    std::string id = textAt(unlocked, k);
    m_pShownUnlockIds->addObject(CCString::create(id));
    populateRewardItemSp(id, static_cast<int>(k) + 3, newItem);
    showSlot(static_cast<int>(k) + 3);
  }
}

void TKLevelUpLayer1::populateRewardItemSp(std::string& itemId, int slot, std::string text) {
  CCSprite* picture = getRewardItem(slot);
  if (picture == nullptr) return;
  // A slot without its tagged label just keeps no text.
  if (auto* label = dynamic_cast<CCLabelTTF*>(picture->getChildByTag(slot + 1))) {
    label->setString(text.c_str());
  }
  // Item ids name picture files: only plain numbers are looked up.
  if (!isDigits(itemId)) return;
  CCSpriteFrame* frame =
      TKTextureController::shared()->createSpriteFrameTryFromSheet((itemId + ".png").c_str());
  // If no frame is found, the sprite keeps the picture it had before.
  if (frame != nullptr) picture->setDisplayFrame(frame);
}

void TKLevelUpLayer1::playFireWorks() {
  // Stops any pending step, so a second start never runs two cycles at once.
  stopActionByTag(kFireworkActionTag);
  CCSprite* middle = m_star[1];
  if (middle != nullptr) {
    CCParticleSystemQuad* burst = CCParticleSystemQuad::create("LevelUP.plist");
    if (burst != nullptr) {
      burst->setPositionType(kCCPositionTypeGrouped);
      burst->setAutoRemoveOnFinish(true);
      const CCSize size = middle->getContentSize();
      CCSprite* holder = nullptr;
      CCPoint at;
      // The step cycles left, right, middle. Step 0 puts a burst one star width left of star 0,
      // step 1 puts one two widths right on star 2, and step 2 centres one on star 1. All offsets
      // use the middle star's size.
      switch (m_nFireworkStep) {
        case 0:
          holder = m_star[0];
          at = CCPoint(-size.width, size.height / 2);
          break;
        case 1:
          holder = m_star[2];
          at = CCPoint(2 * size.width, size.height / 2);
          break;
        default:
          holder = m_star[1];
          at = CCPoint(size.width / 2, size.height / 2);
          break;
      }
      if (holder != nullptr) {
        burst->setPosition(at);
        // Placed three z levels below the middle star.
        holder->addChild(burst, middle->getZOrder() - 3);
      }
    }
  }
  // The step advances even when no burst was added, so the order stays fixed.
  m_nFireworkStep = (m_nFireworkStep + 1) % 3;
  // Reschedules itself every 0.5 s until onClose() stops the tagged action.
  CCAction* next = CCSequence::create(
      CCDelayTime::create(0.5f),
      CCCallFunc::create(this, callfunc_selector(TKLevelUpLayer1::playFireWorks)), nullptr);
  next->setTag(kFireworkActionTag);
  runAction(next);
}

void TKLevelUpLayer1::onShowTipClick(CCObject* sender, unsigned int controlEvent) {
  auto* button = dynamic_cast<CCControlButton*>(sender);
  if (button == nullptr) return;
  // The button's tag is used as its slot; tags outside 0 to 5 are ignored.
  const int slot = button->getTag();
  if (slot < 0 || slot > 5) return;
  CCNode* shown = getDisplyObject();
  const unsigned int press =
      extension::CCControlEventTouchDown | extension::CCControlEventTouchDragEnter;
  const unsigned int release = extension::CCControlEventTouchDragExit |
                               extension::CCControlEventTouchUpInside |
                               extension::CCControlEventTouchUpOutside;
  // Release is checked first, so an event carrying both kinds hides the tip.
  if ((controlEvent & release) != 0) {
    TKItemTipController::shared()->disableItemTip(shown);
    return;
  }
  if ((controlEvent & press) == 0 || shown == nullptr) return;
  // Slots 0 to 2 read reward ids and slots 3 to 5 read unlock ids. A slot not filled in this show
  // yields an empty id and no tip.
  const std::string id =
      slot < 3 ? textAt(m_pShownRewardIds, slot) : textAt(m_pShownUnlockIds, slot - 3);
  // Coins and cash have no tip; neither has anything that is not an item.
  if (id.empty() || id == "100020" || id == "100021") return;
  // Only ids that are item rows in the database get a tip.
  if (dynamic_cast<TKItemDefault*>(TKDatabaseDefault::shared()->objectForKey(id)) == nullptr) {
    return;
  }
  const float s = shown->getScale();
  CCPoint at = button->getParent() != nullptr
                   ? button->getParent()->convertToWorldSpace(button->getPosition())
                   : button->getPosition();
  // The tip sits at the button's world position, moved 5 right and 125 up in the display's scale;
  // at scale 0.5 that is 2.5 and 62.5.
  at = CCPoint(at.x + 5 * s, at.y + 125 * s);
  TKItemTipController::shared()->addItemTip(shown, at, id, false);
}

void TKLevelUpLayer1::onOkBtnClick(CCObject*, unsigned int) {
  // The steps below run after the singleton is dropped: hold the dialog
  // until they are done.
  retain();
  const int level = m_nLevel;
  close();
  purgePopup();
  // The steps of the level this dialog showed (several levels at once each
  // showed their own).
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  // The seven-day reward opens only at level 6, and only when the session's today differs from its
  // last day.
  if (level == 6 && session != nullptr && session->sevenDayToday != session->sevenDayLastDay) {
    if (SevenDaysRewardLayer* reward = SevenDaysRewardLayer::shared()) {
      TKPopupManager::shared()->showPopup(reward, true, nullptr, nullptr, true);
    }
  }
  if (level == 4) {
    // The first truck orders: the map stands still while the truck drives
    // in.
    TKTScrollControl::setScenceTouch(false, false);
    if (TKViewport* viewport = TKGameController::shared()->getMapViewport()) {
      viewport->zoomToSmooth(TKViewport::getResolutionRate(), 0);
    }
    if (TKNetCommand* command = TKNetCommand::create()) {
      command->setCommand("GeneratorNewData");
      command->add("type", "order");
      command->add("needData", 4);
      command->add("isInit", 1);
      command->setCanResend(true);
      command->doSend();
    }
    if (session != nullptr) session->initCarList();
    CommUtil::isoScrollToPos(55, 83, 2.0f);
    TKNpcManager::shared()->setIsFirstTruck(true);
    TKNpcManager::shared()->addTruck();
  }
  if (level == 5 && session != nullptr && session->useGuide1 != 0) {
    TKStaticData::shared()->setString("visitBush", "visitBush");
  }
  // The windmill guide starts at level 7 only where isGoogleOrIosChannal() is false.
  if (level == 7 && session != nullptr && !SNSPlatform::shared()->isGoogleOrIosChannal()) {
    session->isWindMillGuide = 1;
    TKNewTutorialManager::shared()->start();
  }
  if (level == 14 && session != nullptr) {
    session->isDonkeyGuide = 1;
    TKNewTutorialManager::shared()->start();
  }
  if (level == 19) TKActivityManager::shared()->firstClickWishWell();
  if (level == 18) {
    // The reply's callback keeps this dialog until it comes.
    if (TKNetCommand* command = TKNetCommand::create()) {
      command->setCommand("order/OrderAddNew");
      command->add("ordertype", 4);
      command->setSuccessCallback(
          CCCallFuncO::create(this, callfuncO_selector(TKLevelUpLayer1::addTrainOrder), nullptr));
      command->doSend();
    }
    if (session != nullptr) session->userGuidePending2 = 1;  // the train guide
    TKTutorialManager::shared()->start();
  }
  // At level 21 the growth button is hidden only on the player's own farm, and only while
  // growthFundBuyLevel is 0.
  if (level == 21 && session != nullptr && session->growthFundBuyLevel == 0 &&
      !TKGameController::shared()->isVisitFriendHome()) {
    if (CCNode* growth = Gui::shared()->getMember("growthBtn")) growth->setVisible(false);
  }
  // Balances the retain at the top; with no other holder, the dialog may be freed here.
  release();
}

// Leaves the session unchanged if any part of the reply or the session is missing. Each of the
// three keys is applied only when present with the expected type.
void TKLevelUpLayer1::addTrainOrder(CCObject* result) {
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = netResult != nullptr ? netResult->getResultData() : nullptr;
  auto* orders = data != nullptr ? dynamic_cast<CCDictionary*>(data->objectForKey("data")) : nullptr;
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  if (orders == nullptr || session == nullptr) return;
  if (auto* list = dynamic_cast<CCDictionary*>(orders->objectForKey("trainOrderlist"))) {
    session->initTrainOrderList(list);
  }
  if (auto* reward = dynamic_cast<CCString*>(orders->objectForKey("trainOrderReward"))) {
    session->trainOrderReward = reward->getCString();
  }
  if (auto* start = dynamic_cast<CCString*>(orders->objectForKey("trainOrderStart"))) {
    session->trainOrderStart = start->intValue();
  }
}

void TKLevelUpLayer1::onClose() {
  TKItemTipController::shared()->disableItemTip(getDisplyObject());
  // Without this, the firework action would keep rescheduling itself after the dialog closes.
  stopActionByTag(kFireworkActionTag);
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  if (session == nullptr || player == nullptr || session->useGuide1 == 0) return;
  // Uses the active player's current level, not m_nLevel. For example, level 3 posts
  // "levelLayerClose3", and levels outside 2 to 5 post nothing.
  if (player->level >= 2 && player->level <= 5) {
    const std::string step = "levelLayerClose" + std::to_string(player->level);
    NotifyUtil::shared()->postNotification("NEW_TUTORIALNOTIFY", CCString::create(step));
  }
}

}  // namespace TillKeep
