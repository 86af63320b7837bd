/*
 * Runs the game's on-screen HUD as one shared layer loaded from a layout file. The loader binds
 * the named nodes listed in a kind-checked table into m_members, where they stay retained, and
 * resolves button callbacks by name. The counters, level and energy bars, portrait and guard
 * timer, the storage and energy reminders, the achievement banner and the tutorial pulses all
 * reach their nodes only through those names, so an unbound name quietly does nothing.
 * Notifications registered in initialize and addObserver drive hiding, showing and redrawing.
 * Level-ups go to the server one request at a time, and the reply updates the player, unlocks
 * items and shows the level-up dialog.
 */
#include "View/Dlg/Hud/Gui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Controller/TKActivityManager.h"
#include "Controller/TKCharmRankController.h"
#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGuardController.h"
#include "Controller/TKTAConfig.h"
#include "Controller/TKWorldCupController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKAudioEngine.h"
#include "Ext/TKHandOverCall.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Tutorial/TKIntroduceLayer.h"
#include "Tutorial/TKTAManager.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAchievementDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKLevelDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Friend/TKFriendLayer2.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "View/Dlg/Recharge/TKRechargeLayer.h"
#include "View/Dlg/Shop/ShopUI.h"
#include "View/Dlg/Storage/StorageLayer.h"
#include "View/Dlg/rechargeActive/TKRecAcGame.h"
#include "View/Widget/TKComSpineNode.h"
#include "View/Widget/TKGuiPigNode.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;
using engine2d::extension::CCControlButton;
using engine2d::extension::CCSafeNotificationCenter;
using engine2d::extension::CCScale9Sprite;

namespace {

// The node class a layout member must have; kindMatches checks it before a node is bound.
enum Kind { kLayer, kLabel, kSprite, kButton, kScale9 };

struct MemberRule {
  const char* name;
  Kind kind;
};

// Every layout member the HUD accepts, with its required class. Names not listed here are refused
// by onAssignCCBMemberVariable, and memberNames() exposes this list in this order.
const MemberRule kMembers[] = {
      {"m_topLeftLayer", kLayer},
      {"m_topRightLayer", kLayer},
      {"m_bottomLeftLayer", kLayer},
      {"m_bottomRightLayer", kLayer},
      {"moneyLayer", kLayer},
      {"topRightTwoLayer", kLayer},
      {"levelTxt", kLabel},
      {"levelBarLayer", kLayer},
      {"expBtn", kSprite},
      {"energyBarLayer", kLayer},
      {"energyIcon", kSprite},
      {"energyAddBtn", kButton},
      {"coinBarLayer", kLayer},
      {"coinNumTxt", kLabel},
      {"coinIcon", kSprite},
      {"addCoinBtn", kButton},
      {"pointBarLayer", kLayer},
      {"pointNumTxt", kLabel},
      {"pointIcon", kSprite},
      {"addPointBtn", kButton},
      {"m_charmBar", kLayer},
      {"caressprogressTTF", kLabel},
      {"charmSp", kSprite},
      {"shopBtn", kButton},
      {"shopTip", kSprite},
      {"shopTipNum", kLabel},
      {"m_speBuyTipLayer", kLayer},
      {"friendBtn", kButton},
      {"gohomeBtn", kButton},
      {"messagelayer", kLayer},
      {"m_myPortrait", kSprite},
      {"m_myPortraitBg", kSprite},
      {"headImgbtn", kButton},
      {"m_msgTip", kSprite},
      {"m_guardIcon", kSprite},
      {"m_remainTime", kLabel},
      {"visitFriendLayer", kLayer},
      {"m_friendNameTxt", kLabel},
      {"m_friendLevelTxt", kLabel},
      {"m_AddFriendBtn", kButton},
      {"concerntrateSpr", kScale9},
      {"concerntrateLb", kLabel},
      {"m_fansLikeBtn", kButton},
      {"specialActTwoBtn", kButton},
      {"cdKeyBtn", kButton},
      {"savaCenterLayer", kLayer},
      {"savaCenterBtn", kButton},
      {"rewardListBtn", kButton},
      {"m_redcardBtn", kButton},
      {"growthBtn", kButton},
      {"zelkBuyBtn", kButton},
      {"zelkPRBtn", kButton},
      {"rechargepkgLayer", kLayer},
      {"limitBuyLayer", kLayer},
      {"limitEndTime", kLabel},
      {"limitIconBtn", kButton},
      {"rechargeActLayer", kLayer},
      {"rechargeActEndTimeLb", kLabel},
      {"rechargeActBtn", kButton},
      {"ltipInfoLayer", kLayer},
      {"ltipInfoTF1", kLabel},
      {"ltipInfoTF2", kLabel},
      {"ltipInfoTF3", kLabel},
      {"ctipInfoLayer", kLayer},
      {"ctipInfoTF1", kLabel},
      {"ctipInfoTF2", kLabel},
      {"ctipInfoTF3", kLabel},
      {"m_showStorageLayer", kLayer},
      {"m_storageTxt", kLabel},
      {"m_storageIcon", kSprite},
      {"m_storageProgressBar", kLayer},
      {"m_storageBg", kScale9},
      {"m_storageFullLb", kLabel},
      {"m_storageFullNumLb", kLabel},
      {"m_upgradeBtn", kButton},
      {"m_upgradeBtnLb", kLabel},
      {"m_energyRemindLayer", kLayer},
      {"m_energyRemindBtn", kButton},
      {"m_energyBtnLb", kLabel},
      {"m_coinAniLayer", kLayer},
      {"glitterLayer_coin", kLayer},
      {"glitterLayer_gem", kLayer},
      {"glitterLayer_energy", kLayer},
};

// The 24 control callback names callbackNames() exposes. The handlers map in
// onResolveCCBCCControlSelector keys the same 24 names, and nothing checks the two lists against
// each other.
const char* const kCallbacks[] = {
    "onShopBtn",         "onFriendBtn",          "onAddCoinBtn",        "onAddPointBtn",
    "onGoHomeBtn",       "onfansLikeBtn",        "onVisitFriendClick",  "onEnergyAddClick",
    "onSpecialActTwoClick", "onCdKeyBtnClick",   "onSavaCenterBtnClick", "onGrowthClick",
    "onZelkBuyClick",    "onZelkPRClick",        "onHeadImgClicked",    "onRewardListBtnClick",
    "onRechargePkgClick", "onRedCardClick",      "onLimitIconClick",    "onRechargeActClick",
    "onUpgradeBtnClick", "onUpdateEnergyClick",  "onLevelInfoBtn",      "onCharmInfoBtn",
};

// Checked with dynamic_cast, so a node of another class, or a null node, does not match.
bool kindMatches(Kind kind, CCNode* node) {
  switch (kind) {
    case kLayer:
      return dynamic_cast<CCLayer*>(node) != nullptr;
    case kLabel:
      return dynamic_cast<CCLabelTTF*>(node) != nullptr;
    case kSprite:
      return dynamic_cast<CCSprite*>(node) != nullptr;
    case kButton:
      return dynamic_cast<CCControlButton*>(node) != nullptr;
    case kScale9:
      return dynamic_cast<CCScale9Sprite*>(node) != nullptr;
  }
  return false;
}

// Function-local statics, so the trace hook and the overrides exist on first use whatever the
// order of static initialization.
Gui::CallTrace& callTrace() {
  static Gui::CallTrace trace;
  return trace;
}
std::map<std::string, CCPoint>& targetOverrides() {
  static std::map<std::string, CCPoint> points;
  return points;
}
// Records a call only when a trace function has been set; an empty function records nothing.
void trace(const std::string& call) {
  if (callTrace()) callTrace()(call);
}

TKPlayer* activePlayer() {
  return TKGameObjectManager::shared()->getActivePlayer();
}
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }
bool visiting() { return TKGameController::shared()->isVisitFriendHome(); }

// The database row stored under `level`, or null when it is missing or is not a level row.
TKLevelDefault* levelRow(int level) {
  return dynamic_cast<TKLevelDefault*>(TKDatabaseDefault::shared()->objectForKey(level));
}

std::string text(const char* key) {
  return TKLocalization::sharedLocalization()->getRawText(key);
}

// Accepts a value held as text or as an integer; a null dictionary, a missing key or any other
// object gives `fallback`. Example: {"level": "12"} gives 12.
int intOf(CCDictionary* dict, const char* key, int fallback) {
  if (dict == nullptr) return fallback;
  CCObject* value = dict->objectForKey(key);
  if (auto* s = dynamic_cast<CCString*>(value)) return s->intValue();
  if (auto* i = dynamic_cast<CCInteger*>(value)) return i->getValue();
  return fallback;
}

// The levels a level-up reply names as reached ("levels", a list of level
// texts), in order, each once and only those the reply's level change
// passes (after `from`, up to `to`).
std::vector<int> reachedLevels(CCDictionary* data, int from, int to) {
  std::vector<int> levels;
  // The list arrives as a dictionary keyed "0", "1", ... and is read by those keys up to
  // count()-1, so any entry under another key is never seen.
  auto* list = dynamic_cast<CCDictionary*>(data->objectForKey("levels"));
  if (list == nullptr) return levels;
  for (unsigned int i = 0; i < list->count(); ++i) {
    auto* entry = dynamic_cast<CCString*>(list->objectForKey(std::to_string(i)));
    if (entry == nullptr) continue;
    const int level = entry->intValue();
    if (level <= from || level > to) continue;
    // Keeps the result strictly rising. Example: from 3, to 5, entries "4", "4", "6", "5" give [4,
    // 5]: the second 4 repeats, 6 is beyond `to`.
    if (!levels.empty() && level <= levels.back()) continue;
    levels.push_back(level);
  }
  return levels;
}

// doTargetAction shrinks its target to 0.8 times its scale, then reverses that.
const float kBumpScale = 0.8f;
// The tag of the pig on the gift-box button, so initialize can remove the old pig before adding a
// new one.
const int kPigTag = 77;

// A label's text is drawn into a texture: a refresh that changes nothing
// leaves the label alone.
void setText(CCLabelTTF* label, const std::string& text) {
  if (label != nullptr && text != label->getString()) label->setString(text.c_str());
}
void setFittedText(CCLabelTTF* label, const std::string& text) {
  if (label != nullptr && text != label->getString()) UIUtil::fitLabelText(label, text, false);
}

}  // namespace

Gui* Gui::m_pObjManager = nullptr;

Gui* Gui::shared() {
  if (m_pObjManager == nullptr) m_pObjManager = new Gui();
  return m_pObjManager;
}

// The pointer is cleared before teardown, so shared() and topBarsBottom() called while the HUD is
// being released find no HUD, and the destructor's own check changes nothing.
void Gui::purgeShared() {
  if (m_pObjManager == nullptr) return;
  Gui* hud = m_pObjManager;
  m_pObjManager = nullptr;
  // Stops autoShowAllGui, updateTime, disableCdKeyBtn and any other timer before the release, so
  // none of them fires on a freed object.
  CCDirector::sharedDirector()->getScheduler()->unscheduleAllForTarget(hud);
  hud->stopAllActions();
  // The layer it was shown in may be gone already (its children then have
  // no parent); the HUD's own root knows.
  if (CCNode* root = hud->getDisplyObject()) root->removeFromParentAndCleanup(true);
  hud->setParentContainer(nullptr);
  hud->release();
}

// The head-image node is retained here and released in the destructor; showHeadImg makes it again
// if this create gave null.
Gui::Gui() {
  setModal(false);
  setCCBFileName("gui.ccbi");
  setPopupTag(kPopupTag);
  setClassName("Gui");
  m_pHeadImgNode = TKHeadImgNode::create();
  CC_SAFE_RETAIN(m_pHeadImgNode);
}

Gui::~Gui() {
  CCSafeNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
  // A HUD that goes away leaves no observer behind on the engine's centre.
  NotifyUtil::shared()->removeObserver(this, "UPDATEPLAYERACOUNT");
  // Each member was retained when it was bound, so each is released once here.
  for (auto& entry : m_members) entry.second->release();
  m_members.clear();
  CC_SAFE_RELEASE_NULL(m_pHeadImgNode);
  if (m_pObjManager == this) m_pObjManager = nullptr;
}

const std::vector<std::string>& Gui::memberNames() {
  // Built once, in kMembers order, on the first call.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const MemberRule& member : kMembers) out.push_back(member.name);
    return out;
  }();
  return names;
}

const std::vector<std::string>& Gui::callbackNames() {
  static const std::vector<std::string> names(std::begin(kCallbacks), std::end(kCallbacks));
  return names;
}

// trace() sends the name of each traced call to this function; an empty function switches tracing
// off.
void Gui::setCallTrace(CallTrace trace) { callTrace() = std::move(trace); }
// getTargetPos answers these fixed points for the given kinds until clearTargetOverrides empties
// them.
void Gui::setTargetOverride(const std::string& kind, const CCPoint& point) {
  targetOverrides()[kind] = point;
}
void Gui::clearTargetOverrides() { targetOverrides().clear(); }

// -- layout contract ----------------------------------------------------------

SEL_MenuHandler Gui::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

extension::SEL_CCControlHandler Gui::onResolveCCBCCControlSelector(CCObject* target,
                                                                    const char* name) {
  if (target != this || name == nullptr) return nullptr;
  static const std::map<std::string, extension::SEL_CCControlHandler> handlers = {
      {"onShopBtn", cccontrol_selector(Gui::onShopBtn)},
      {"onFriendBtn", cccontrol_selector(Gui::onFriendBtn)},
      {"onAddCoinBtn", cccontrol_selector(Gui::onAddCoinBtn)},
      {"onAddPointBtn", cccontrol_selector(Gui::onAddPointBtn)},
      {"onGoHomeBtn", cccontrol_selector(Gui::onGoHomeBtn)},
      {"onfansLikeBtn", cccontrol_selector(Gui::onfansLikeBtn)},
      {"onVisitFriendClick", cccontrol_selector(Gui::onVisitFriendClick)},
      {"onEnergyAddClick", cccontrol_selector(Gui::onEnergyAddClick)},
      {"onSpecialActTwoClick", cccontrol_selector(Gui::onSpecialActTwoClick)},
      {"onCdKeyBtnClick", cccontrol_selector(Gui::onCdKeyBtnClick)},
      {"onSavaCenterBtnClick", cccontrol_selector(Gui::onSavaCenterBtnClick)},
      {"onGrowthClick", cccontrol_selector(Gui::onGrowthClick)},
      {"onZelkBuyClick", cccontrol_selector(Gui::onZelkBuyClick)},
      {"onZelkPRClick", cccontrol_selector(Gui::onZelkPRClick)},
      {"onHeadImgClicked", cccontrol_selector(Gui::onHeadImgClicked)},
      {"onRewardListBtnClick", cccontrol_selector(Gui::onRewardListBtnClick)},
      {"onRechargePkgClick", cccontrol_selector(Gui::onRechargePkgClick)},
      {"onRedCardClick", cccontrol_selector(Gui::onRedCardClick)},
      {"onLimitIconClick", cccontrol_selector(Gui::onLimitIconClick)},
      {"onRechargeActClick", cccontrol_selector(Gui::onRechargeActClick)},
      {"onUpgradeBtnClick", cccontrol_selector(Gui::onUpgradeBtnClick)},
      {"onUpdateEnergyClick", cccontrol_selector(Gui::onUpdateEnergyClick)},
      {"onLevelInfoBtn", cccontrol_selector(Gui::onLevelInfoBtn)},
      {"onCharmInfoBtn", cccontrol_selector(Gui::onCharmInfoBtn)},
  };
  // An unknown name resolves to null, and no handler is attached.
  auto it = handlers.find(name);
  return it == handlers.end() ? nullptr : it->second;
}

void Gui::onNodeLoaded(CCNode*, extension::CCNodeLoader*) {}

void Gui::onGameTick() {}

// Only a name listed in kMembers, with a node of its required class, is bound; the node is
// retained for as long as it stays bound.
bool Gui::onAssignCCBMemberVariable(CCObject* target, const char* memberName, CCNode* node) {
  if (target != this || memberName == nullptr || node == nullptr) return false;
  for (const MemberRule& member : kMembers) {
    if (std::string(member.name) != memberName) continue;
    // A node of the wrong class is refused, and the member keeps whatever node it had before.
    if (!kindMatches(member.kind, node)) return false;
    // The new node is retained before the old one is released, so binding the same node again
    // leaves its count unchanged instead of freeing it.
    node->retain();
    auto it = m_members.find(member.name);
    if (it != m_members.end()) {
      it->second->release();
      it->second = node;
    } else {
      m_members[member.name] = node;
    }
    return true;
  }
  return false;
}

namespace {

// Lowers `low` to the world bottom of every drawn piece under `n`.
void lowestDrawnY(CCNode* n, float& low) {
  // A hidden node hides its whole subtree. Only buttons and sprites count, and the bounding box is
  // in the parent's space, so its origin is converted through the parent.
  if (n == nullptr || !n->isVisible()) return;
  const bool button = dynamic_cast<engine2d::extension::CCControlButton*>(n) != nullptr;
  if ((button || dynamic_cast<CCSprite*>(n) != nullptr) && n->getParent() != nullptr) {
    const CCRect box = n->boundingBox();
    low = std::min(low, n->getParent()->convertToWorldSpace(box.origin).y);
    if (button) return;  // its title and background lie inside its box
  }
  CCArray* children = n->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    lowestDrawnY(static_cast<CCNode*>(children->objectAtIndex(i)), low);
  }
}

}  // namespace

// Returns the window height when there is no HUD or it is hidden. Otherwise it returns the lowest
// world y drawn by the top-left group and the money layer, each counted only while it is running
// and visible up its whole parent chain. Example: a 640-high window whose lowest coin sprite
// bottom lies at y 540 gives 540.
float Gui::topBarsBottom() {
  const float height = CCDirector::sharedDirector()->getWinSize().height;
  Gui* hud = m_pObjManager;
  if (hud == nullptr || !hud->m_bAllGuiIsShow) return height;
  float low = height;
  for (const char* name : {"m_topLeftLayer", "moneyLayer"}) {
    CCNode* group = hud->getMember(name);
    if (group == nullptr || !group->isRunning()) continue;
    bool shown = true;
    // A group counts only when every ancestor is visible as well, not just the group itself.
    for (CCNode* n = group; n != nullptr; n = n->getParent()) shown = shown && n->isVisible();
    if (shown) lowestDrawnY(group, low);
  }
  return low;
}

namespace {
// Adds the window rectangles of the shown drawing nodes under `node`.
void collectDrawn(CCNode* node, const CCSize& window, std::vector<CCRect>& out) {
  // A hidden node skips its whole subtree; sprites, labels, controls and nine-slice sprites count
  // as drawn.
  if (node == nullptr || !node->isVisible()) return;
  const bool drawn = dynamic_cast<CCSprite*>(node) != nullptr ||
                     dynamic_cast<CCLabelTTF*>(node) != nullptr ||
                     dynamic_cast<engine2d::extension::CCControl*>(node) != nullptr ||
                     dynamic_cast<CCScale9Sprite*>(node) != nullptr;
  if (drawn && node->getParent() != nullptr) {
    const CCRect box = node->boundingBox();
    const CCPoint a = node->getParent()->convertToWorldSpace(CCPoint(box.getMinX(), box.getMinY()));
    const CCPoint b = node->getParent()->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
    // Both corners are converted and then ordered, so a flipped or mirrored parent still gives a
    // rectangle with positive width and height.
    const CCRect r(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    // A backdrop as large as a quarter of the window is no counter or button.
    if (r.size.width > 0 && r.size.height > 0 &&
        r.size.width * r.size.height < window.width * window.height / 4) {
      out.push_back(r);
    }
  }
  CCArray* children = node->getChildren();
  for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
    collectDrawn(static_cast<CCNode*>(children->objectAtIndex(i)), window, out);
  }
}
}  // namespace

// Walks only the layer members; a member counts when it has a parent and every node up its chain
// is visible.
std::vector<CCRect> Gui::drawnRects() {
  std::vector<CCRect> out;
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  for (const auto& entry : m_members) {
    // Layers hold the pictures; each shown member on the running scene.
    CCNode* member = entry.second;
    if (dynamic_cast<CCLayer*>(member) == nullptr) continue;
    bool shown = member->getParent() != nullptr;
    // The loop stops at the first hidden node, and `shown` stays false from there.
    for (CCNode* n = member; shown && n != nullptr; n = n->getParent()) shown = n->isVisible();
    if (shown) collectDrawn(member, window, out);
  }
  return out;
}

// Null for any name that was never bound.
CCNode* Gui::getMember(const std::string& name) const {
  auto it = m_members.find(name);
  return it == m_members.end() ? nullptr : it->second;
}

// Null when the member is missing or is not a label.
CCLabelTTF* Gui::label(const char* name) const {
  return dynamic_cast<CCLabelTTF*>(getMember(name));
}

// An unbound name changes nothing.
void Gui::showMember(const char* name, bool visible) {
  if (CCNode* n = getMember(name)) n->setVisible(visible);
}

bool Gui::isShown(const char* name) const {
  CCNode* n = getMember(name);
  return n != nullptr && n->isVisible();
}

bool Gui::getAllGuiIsShow() { return m_bAllGuiIsShow; }
void Gui::setAllGuiIsShow(bool shown) { m_bAllGuiIsShow = shown; }

void Gui::purgePopup() {}

// -- life cycle ---------------------------------------------------------------

void Gui::show(CCLayer* layer) {
  // The container must be set before showPopup places the root in it; fitResolution runs last,
  // once the root's scale is fixed at 1.
  setParentContainer(layer);
  showPopup();
  // The HUD fits its own corner groups to the screen: its root stays at
  // scale 1 whatever scale the dialogs get.
  if (CCNode* root = getDisplyObject()) root->setScale(1.0f);
  fitResolution();
}

void Gui::initialize() {
  hideLevelTip();
  hideCharmTip();
  showMember("gohomeBtn", false);
  showMember("m_charmBar", true);
  // The head button is enabled again whatever the last mode left it as.
  if (auto* head = dynamic_cast<CCControlButton*>(node("headImgbtn"))) head->setEnabled(true);
  for (const char* name : {"shopTip", "shopTipNum", "visitFriendLayer", "m_showStorageLayer",
                           "m_msgTip", "m_energyRemindLayer"}) {
    showMember(name, false);
  }
  // Removed before it is added, so calling initialize again registers the observer only once.
  NotifyUtil::shared()->removeObserver(this, "UPDATEPLAYERACOUNT");
  NotifyUtil::shared()->addObserver(this, callfuncO_selector(Gui::updateGui),
                                    "UPDATEPLAYERACOUNT", nullptr);
  showMember("messagelayer", true);
  showMember("savaCenterLayer", false);
  showSpecialAct();
  // The gift-box button with the pig on it, for seven seconds, on the own
  // farm from level 7 until the player has opened the gift box from here.
  TKPlayer* owner = activePlayer();
  // Any earlier seven-second timer is cancelled first, so only the one started below can hide the
  // button.
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(Gui::disableCdKeyBtn), this);
  // Shown only when the stored in-HUD open flag is 0, there is an active player of level 7 or
  // more, and the farm is the player's own.
  if (TKStaticData::shared()->getIsOpenInGui() != 0 || owner == nullptr || owner->level < 7 ||
      visiting()) {
    showMember("cdKeyBtn", false);
  } else if (CCNode* giftBox = node("cdKeyBtn")) {
    giftBox->setVisible(true);
    // Runs disableCdKeyBtn once, 7 s from now (no repeats, no delay before the first run).
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(Gui::disableCdKeyBtn), this, 7.0f, 0, 0.0f, false);
    // The old pig is removed by its tag, so repeated calls keep a single pig on the button.
    giftBox->removeChildByTag(kPigTag, true);
    if (TKGuiPigNode* pig = TKGuiPigNode::create()) {
      pig->setState_littlePig("LittlePig", true);
      const CCSize size = giftBox->getContentSize();
      pig->setPosition(CCPoint(size.width / 2, size.height / 2));
      giftBox->addChild(pig, 1, kPigTag);
    }
  }
  for (const char* name : {"growthBtn", "zelkBuyBtn", "zelkPRBtn", "m_fansLikeBtn",
                           "m_speBuyTipLayer", "m_redcardBtn", "rechargepkgLayer",
                           "limitBuyLayer", "rechargeActLayer"}) {
    showMember(name, false);
  }
  showRechargePkgLayer();
  if (TKGameSession* s = session()) s->setUnlockItemsInShop();
  showGilter();
  showShopSpeTip();
  addObserver();
  showHeadImg();
  if (CCNode* bar = node("levelBarLayer")) {
    // Hides the bar's tag-2 label, the one updateProgressBar fills with the "value/max" text.
    if (CCNode* number = bar->getChildByTag(2)) number->setVisible(false);
  }
  updateLimitBuyLayer();
  showRechargeActivity(true);
}

// Returns true only while an offer runs (at least 1 s left), the active player is level 6 or more
// and the player has joined fewer times than allowed. `hideWhenOver` decides whether a missing or
// ended offer also hides the group.
bool Gui::showRechargeActivity(bool hideWhenOver) {
  TKGameSession* s = session();
  TKPlayer* player = activePlayer();
  TKRecAcGame* offer = s != nullptr ? s->rechargeActivity : nullptr;
  if (offer == nullptr || player == nullptr || offer->getRemainTime() < 1 || player->level < 6) {
    if (hideWhenOver) showMember("rechargeActLayer", false);
    return false;
  }
  // Example: joined 2 of 3 allowed times leaves the group open; 3 of 3 hides it.
  const bool open = offer->getJoinCount() < offer->getCanBuyCount();
  showMember("rechargeActLayer", open);
  if (!open) return false;
  refreshRechargeActivityTime();
  if (auto* button = dynamic_cast<CCControlButton*>(node("rechargeActBtn"))) {
    button->setTitleForState(CCString::create("+100%"), extension::CCControlStateNormal);
  }
  // While the offer shows, the HUD is also queued on the game tick under this name.
  TKGameController::shared()->addGameTickQueue("RechargeEndTiemGui", this);
  return true;
}

void Gui::refreshRechargeActivityTime() {
  TKGameSession* s = session();
  TKRecAcGame* offer = s != nullptr ? s->rechargeActivity : nullptr;
  CCLabelTTF* l = label("rechargeActEndTimeLb");
  if (offer == nullptr || l == nullptr) return;
  l->setFontSize(25);
  // The end time is stored as text; std::atoi turns text without a leading number into 0.
  UIUtil::fitLabelText(l, CommUtil::getClockTime_Day(std::atoi(offer->getEndTime().c_str())), false);
}

// Every group is placed from the design size, the resolution rate r and the bottom-left group's
// position. Example: design 960x640, r 1.2, bottom-left at (0,0): top-left goes to (0, 520),
// top-right to (660, 505), the storage reminder to y 540 and the energy reminder to y 560, since
// `small` caps r at 1.
void Gui::fitResolution() {
  const CCSize design = CCEGLView::sharedOpenGLView()->getDesignResolutionSize();
  const float w = design.width;
  const float h = design.height;
  const float r = UIUtil::getResolutionRate(false);
  m_fResolutionRate = r;
  CCNode* bottomLeft = node("m_bottomLeftLayer");
  // Without the bottom-left group every group is placed against (0,0).
  const CCPoint bl = bottomLeft != nullptr ? bottomLeft->getPosition() : CCPointZero;
  if (CCNode* n = node("m_bottomRightLayer")) {
    n->setScale(r);
    n->setPosition(CCPoint(w, bl.y));
  }
  if (CCNode* n = node("m_topLeftLayer")) {
    n->setScale(r);
    n->setPosition(CCPoint(bl.x, h - 100 * r));
  }
  if (CCNode* n = node("m_topRightLayer")) {
    n->setScale(r);
    CCNode* topLeft = node("m_topLeftLayer");
    n->setPosition(CCPoint(w - 250 * r, (topLeft != nullptr ? topLeft->getPositionY() : h) - 15));
  }
  if (bottomLeft != nullptr) bottomLeft->setScale(r);
  const float small = std::min(r, 1.0f);
  if (CCNode* n = node("m_showStorageLayer")) {
    n->setScale(r);
    n->setPosition(CCPoint(w / 2, h - 160 * small + 60));
  }
  if (CCNode* n = node("m_energyRemindLayer")) {
    n->setScale(r);
    n->setPosition(CCPoint(w / 2, h - 80 * small));
  }
}

// The glitter is removed here and rebuilt by showAllGui. The three-second retry is cancelled first
// so only one is ever scheduled, and autoShowAllGui then tries to bring the HUD back.
void Gui::hideAllGui() {
  hideLevelTip();
  hideCharmTip();
  for (const char* name : {"m_topLeftLayer", "m_topRightLayer", "m_bottomLeftLayer",
                           "m_bottomRightLayer"}) {
    showMember(name, false);
  }
  for (const char* name : {"glitterLayer_coin", "glitterLayer_gem", "glitterLayer_energy"}) {
    if (CCNode* n = node(name)) n->removeAllChildrenWithCleanup(true);
  }
  m_bAllGuiIsShow = false;
  CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
  scheduler->unscheduleSelector(schedule_selector(Gui::autoShowAllGui), this);
  scheduler->scheduleSelector(schedule_selector(Gui::autoShowAllGui), this, 3.0f, false);
}

// The retry stops once the HUD shows. An open shop or friend bar hides it again through
// hideAllGui, which schedules the retry once more, so the HUD keeps retrying while either stays
// open.
void Gui::showAllGui() {
  for (const char* name : {"m_topLeftLayer", "m_topRightLayer", "m_bottomLeftLayer",
                           "m_bottomRightLayer"}) {
    showMember(name, true);
  }
  showGilter();
  m_bAllGuiIsShow = true;
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(Gui::autoShowAllGui), this);
  if (ShopUI::getIsShopShow()) {
    // Over the shop only the money and its buttons stay.
    hideAllGui();
    showMember("m_topRightLayer", true);
    showMember("moneyLayer", true);
    showRechargePkgLayer();
    showMember("topRightTwoLayer", false);
  }
  if (TKFriendLayer2::shared()->getIsFriendShow()) hideAllGui();
}

// Stops itself once the HUD shows, and waits while the current popup is modal.
void Gui::autoShowAllGui(float) {
  if (m_bAllGuiIsShow) {
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(Gui::autoShowAllGui), this);
    return;
  }
  TKPopup* current = TKPopupManager::shared()->getCurrentPopup();
  if (current != nullptr && current->isModal()) return;
  showAllGui();
}

void Gui::setButtonsVisible(int unused, bool visible) {
  trace("setButtonsVisible(" + std::to_string(unused) + "," + (visible ? "1" : "0") + ")");
  // The shop button stays as it is while visiting a friend.
  if (!visiting()) showMember("shopBtn", visible);
  showMember("friendBtn", visible);
}

// -- values -------------------------------------------------------------------

void Gui::updateGui(CCObject*) {
  changeCharmBar();
  updateCoinDisplay();
  updatePointDisplay();
  updateLevelBar();
}

void Gui::updateCoinDisplay() {
  TKPlayer* player = activePlayer();
  if (player == nullptr) return;
  // setFittedText refits the label only when the number changed.
  setFittedText(label("coinNumTxt"), std::to_string(player->coin));
}

void Gui::updatePointDisplay() {
  TKPlayer* player = activePlayer();
  if (player == nullptr) return;
  setFittedText(label("pointNumTxt"), std::to_string(player->points));
}

void Gui::changeCharmBar() {
  TKPlayer* player = activePlayer();
  if (player == nullptr) return;
  setText(label("caressprogressTTF"), std::to_string(player->getCharm()));
}

void Gui::updateLevel(int level) {
  // Level 0 is shown as 1.
  setText(label("levelTxt"), std::to_string(level == 0 ? 1 : level));
}

// The bar's children are found by tag: 1 the fill, 2 the text, 100 the full-width reference, 4 an
// optional second text. The unnamed fourth argument is ignored. Example: value 30, max 120,
// reference scale 2 gives "30/120" plus the suffix and a fill scaleX of 0.25 × 2 = 0.5; values are
// cut to whole numbers in the text.
void Gui::updateProgressBar(CCLayer* bar, float value, float max, const char*, const char* suffix) {
  if (bar == nullptr) return;
  const std::string numbers =
      std::to_string(static_cast<int>(value)) + "/" + std::to_string(static_cast<int>(max));
  CCNode* fill = bar->getChildByTag(1);
  auto* text = dynamic_cast<CCLabelTTF*>(bar->getChildByTag(2));
  if (fill != nullptr && text != nullptr) {
    setText(text, numbers + (suffix != nullptr ? suffix : ""));
    // A maximum of 0 or less has nothing to fill (the ratio would be undefined).
    const float ratio = max > 0 ? std::min(1.0f, std::max(0.0f, value / max)) : 0.0f;
    CCNode* reference = bar->getChildByTag(100);
    fill->setScaleX(ratio * (reference != nullptr ? reference->getScaleX() : 1.0f));
  }
  if (auto* second = dynamic_cast<CCLabelTTF*>(bar->getChildByTag(4))) {
    setText(second, numbers);
  }
}

// -- fly targets --------------------------------------------------------------

CCNode* Gui::targetOf(const std::string& kind, bool forAction) const {
  // Kinds shared by positions and bumps; "ticket" aims at the shop button as "shop" does.
  static const std::map<std::string, const char*> targets = {
      {"exp", "expBtn"},       {"coin", "coinIcon"},   {"point", "pointIcon"},
      {"visitEnerge", "energyIcon"}, {"shop", "shopBtn"}, {"ticket", "shopBtn"},
      {"charm", "charmSp"},
  };
  auto it = targets.find(kind);
  if (it != targets.end()) return getMember(it->second);
  // "storage" and "easteractreward" give a position only, and "easteract" gives a bump only.
  if (!forAction && kind == "storage") return getMember("m_storageIcon");
  if (!forAction && kind == "easteractreward") return getMember("m_fansLikeBtn");
  if (forAction && kind == "easteract") return getMember("m_fansLikeBtn");
  // "football" aims at the football visitor, which the visitor feature places.
  return nullptr;
}

// An override comes first. Otherwise the target's position is converted to world space through its
// parent, and a missing target or parent gives (0,0).
CCPoint Gui::getTargetPos(std::string kind) {
  auto over = targetOverrides().find(kind);
  if (over != targetOverrides().end()) return over->second;
  CCNode* target = targetOf(kind, false);
  if (target == nullptr || target->getParent() == nullptr) return CCPointZero;
  return target->getParent()->convertToWorldSpace(target->getPosition());
}

void Gui::doTargetAction(std::string kind) {
  trace("doTargetAction(" + kind + ")");
  CCNode* target = targetOf(kind, true);
  if (target == nullptr) return;
  // The scale before a kind's first bump is stored once, and each bump ends at that value, so a
  // bump started during another one does not leave the node smaller.
  if (m_mapTargetScale.find(kind) == m_mapTargetScale.end()) {
    m_mapTargetScale[kind] = target->getScale();
  }
  CCString* name = CCString::create(kind);
  // Retained so the kind name lives until actionCallBack, which releases it.
  name->retain();
  // 0.1 s down to 0.8 times the scale, then 0.1 s back up.
  CCActionInterval* bump = CCScaleBy::create(0.1f, kBumpScale);
  target->runAction(CCSequence::create(
      bump, bump->reverse(),
      TKHandOverCall::create(this, callfuncND_selector(Gui::actionCallBack), name), nullptr));
}

void Gui::actionCallBack(CCNode* node, void* kind) {
  auto* name = static_cast<CCString*>(kind);
  if (name == nullptr) return;
  // Restores the scale stored for this kind; a kind with nothing stored keeps whatever scale the
  // node has.
  auto it = m_mapTargetScale.find(name->getCString());
  if (it != m_mapTargetScale.end() && node != nullptr) node->setScale(it->second);
  name->release();
}

// -- portrait -----------------------------------------------------------------

void Gui::showHeadImg() {
  trace("showHeadImg");
  // The one-second guard refresh is stopped first and restarted below only when a guard runs, so
  // at most one copy of it is ever scheduled.
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(Gui::updateTime),
                                                                  this);
  if (m_pHeadImgNode == nullptr) {
    m_pHeadImgNode = TKHeadImgNode::create();
    CC_SAFE_RETAIN(m_pHeadImgNode);
  }
  TKGuardController* guard = TKGuardController::shared();
  // The friend's guard while visiting, the player's own otherwise.
  const int guardEnd = visiting() ? guard->getFriendGuardEndTime() : guard->getMyGuardEndTime();
  const bool guarded = guard->isGuardState(guardEnd);
  if (guarded) {
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(Gui::updateTime), this, 1.0f, false);
  }
  showMember("m_guardIcon", guarded);
  showMember("m_remainTime", guarded);
  auto* portrait = dynamic_cast<CCSprite*>(node("m_myPortrait"));
  auto* frame = dynamic_cast<CCSprite*>(node("m_myPortraitBg"));
  if (m_pHeadImgNode == nullptr || portrait == nullptr) return;
  TKPlayer* friendPlayer = TKGameController::shared()->getNeighbor();
  // The friend's portrait and frame need both a visit and a known neighbour; otherwise the
  // player's own portrait is shown.
  if (visiting() && friendPlayer != nullptr) {
    m_pHeadImgNode->initFriendCellHeadImg(portrait, friendPlayer->gameuid, 1.0f);
    if (frame != nullptr) m_pHeadImgNode->initFriendCellHeadImgBg(frame, friendPlayer->isVip);
  } else {
    m_pHeadImgNode->initHeadImg(portrait, 1.0f);
    if (frame != nullptr) m_pHeadImgNode->initHeadImgBg(frame);
  }
}

void Gui::updateTime(float) {
  TKGuardController* guard = TKGuardController::shared();
  const int guardEnd = visiting() ? guard->getFriendGuardEndTime() : guard->getMyGuardEndTime();
  const std::string left = guard->getRemianTimeToSecond(guardEnd);
  // An empty remaining time means the guard is over: the timer stops and the icon and clock are
  // hidden.
  if (left.empty()) {
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(Gui::updateTime), this);
    showMember("m_guardIcon", false);
    showMember("m_remainTime", false);
    return;
  }
  setFittedText(label("m_remainTime"), text("SpecialLbTime") + left);
}

// -- notifications ------------------------------------------------------------

void Gui::addObserver() {
  auto* center = CCSafeNotificationCenter::sharedNotificationCenter();
  // Every registration is removed first, so repeated calls register each name once.
  center->removeAllObservers(this);
  const std::pair<const char*, SEL_CallFuncO> observers[] = {
      {"MModelPopupOpened", callfuncO_selector(Gui::onModelPopupOpenedNotified)},
      {"MModelPopupClosed", callfuncO_selector(Gui::onModelPopupClosedNotified)},
      {"MFriendBarOpened", callfuncO_selector(Gui::onFriendBarOpenedNotified)},
      {"MFriendBarClosed", callfuncO_selector(Gui::onFriendBarClosedNotified)},
      {"MShopOpened", callfuncO_selector(Gui::onShopOpenedNotified)},
      {"MShopClosed", callfuncO_selector(Gui::onShopClosedNotified)},
      {"MUpdateHomeBtn", callfuncO_selector(Gui::onUpdateGoHomeBtnNotified)},
      {"MUPdateGuiElem", callfuncO_selector(Gui::onGotoFriendHomeNotify)},
      {"MNewMsg", callfuncO_selector(Gui::onHasNewMsgNotify)},
      {"updateGuardTime", callfuncO_selector(Gui::onShowGuardTime)},
  };
  for (const auto& entry : observers) center->addObserver(this, entry.second, entry.first, nullptr);
}

void Gui::onModelPopupOpenedNotified(CCObject*) {
  hideAllGui();
  // Over the shop the money group and its buttons stay, as in showAllGui.
  if (ShopUI::getIsShopShow()) {
    showMember("m_topRightLayer", true);
    showMember("moneyLayer", true);
    showRechargePkgLayer();
    showMember("topRightTwoLayer", false);
  }
}

void Gui::onModelPopupClosedNotified(CCObject*) {
  showAllGui();
  showMember("moneyLayer", true);
  showRechargePkgLayer();
  showMember("topRightTwoLayer", true);
}

void Gui::showRechargePkgLayer() {
  TKGameSession* s = session();
  showMember("rechargepkgLayer", s != nullptr && s->isRechargePkgVisible());
}

void Gui::onFriendBarOpenedNotified(CCObject*) {
  if (TKFriendLayer2::shared()->getIsFriendShow()) hideAllGui();
  // The shop and friend buttons are hidden whether or not the HUD was hidden.
  showMember("shopBtn", false);
  showMember("friendBtn", false);
  if (visiting()) showMember("gohomeBtn", false);
}

void Gui::onFriendBarClosedNotified(CCObject*) {
  showAllGui();
  showMember("shopBtn", true);
  showMember("friendBtn", true);
  // While visiting, closing the bar brings back the go-home button but not the shop.
  if (visiting()) {
    showMember("gohomeBtn", true);
    showMember("shopBtn", false);
  }
}

void Gui::onShopOpenedNotified(CCObject*) {
  showMember("shopBtn", false);
  showMember("friendBtn", false);
}

void Gui::onShopClosedNotified(CCObject*) {
  showMember("shopBtn", true);
  showMember("friendBtn", true);
  showUnlockItemTip();
  TKPlayer* player = activePlayer();
  // A player whose isNewDay is 0 loses the special-offer badge once the shop closes.
  if (player != nullptr && player->isNewDay == 0) showMember("m_speBuyTipLayer", false);
}

void Gui::onUpdateGoHomeBtnNotified(CCObject*) { updateGohomeBtn(); }

void Gui::onGotoFriendHomeNotify(CCObject*) { showMember("m_speBuyTipLayer", false); }

void Gui::onHasNewMsgNotify(CCObject*) {
  CCNode* tip = node("m_msgTip");
  if (tip == nullptr) return;
  tip->setVisible(true);
  // Earlier actions are stopped so repeated messages never stack fade loops: 1 s in, 1 s held, 1 s
  // out, forever.
  tip->stopAllActions();
  tip->runAction(CCRepeatForever::create(CCSequence::create(
      CCFadeIn::create(1.0f), CCDelayTime::create(1.0f), CCFadeOut::create(1.0f), nullptr)));
}

void Gui::onShowGuardTime(CCObject*) {
  CCDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(Gui::updateTime),
                                                                this, 1.0f, false);
  showMember("m_guardIcon", true);
  showMember("m_remainTime", true);
}

// -- level-up engine ----------------------------------------------------------

void Gui::updateLevelBar() {
  // The bar shows progress within the current level. Example: previous threshold 100, this one
  // 250, experience 180 gives 80/150. Level 1 and below use kFirstBarMax and kFirstEnergyMax
  // instead of a previous row.
  TKPlayer* player = activePlayer();
  if (player == nullptr) return;
  updateLevel(player->level);
  TKLevelDefault* row = levelRow(player->level);
  if (row == nullptr) return;
  auto* expBar = dynamic_cast<CCLayer*>(node("levelBarLayer"));
  auto* energyBar = dynamic_cast<CCLayer*>(node("energyBarLayer"));
  int value = 0;
  int max = 0;
  if (player->level <= 1) {
    value = player->exp;
    max = kFirstBarMax;
    updateProgressBar(expBar, value, max, "", "");
    updateProgressBar(energyBar, player->visitEnergy, kFirstEnergyMax, "", "");
  } else {
    TKLevelDefault* previous = levelRow(player->level - 1);
    if (previous == nullptr) return;
    value = player->exp - previous->getLevelupexp();
    max = row->getLevelupexp() - previous->getLevelupexp();
    updateProgressBar(expBar, value, max, "", "");
    updateProgressBar(energyBar, player->visitEnergy, row->maxVisitEnergy, "", "");
  }
  const bool overCap = player->exp > kExpCap;
  // The last Level row is the last level: nothing follows it.
  const bool topLevel = player->level >= kLevelCap || levelRow(player->level + 1) == nullptr;
  // A request goes out when the experience is past kExpCap, or when this level's progress is full
  // and a next level exists; at the top level only experience past the cap sends one.
  if (!overCap && (value < max || topLevel)) return;
  // The level is the server's: it checks the experience against the same
  // thresholds, raises the level, credits each level's rewards once and
  // answers with the new values.
  if (m_bLevelUpPending) return;
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) return;
  m_bLevelUpPending = true;
  command->setCommand("user/LevelUp");
  command->add("level", player->level);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(Gui::levelUpCallBack), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(Gui::levelUpFailBack), nullptr));
  command->doSend();
}

void Gui::levelUpFailBack(CCObject*) { m_bLevelUpPending = false; }

void Gui::levelUpCallBack(CCObject* result) {
  m_bLevelUpPending = false;
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = netResult == nullptr ? nullptr : netResult->getResultData();
  TKPlayer* player = activePlayer();
  if (data == nullptr || player == nullptr) return;
  const int oldLevel = player->level;
  // The answer is outside input: the level and experience stay within the
  // game's caps (a level far beyond them would walk every level between).
  player->level = std::min(kLevelCap, std::max(0, intOf(data, "level", player->level)));
  player->exp = std::min(kExpCap, std::max(0, intOf(data, "exp", player->exp)));
  // Coins and points are taken from the reply as they are.
  player->coin = intOf(data, "coin", player->coin);
  player->points = intOf(data, "points", player->points);
  TKGameSession* s = session();
  if (s != nullptr) {
    // Items the server put into the package, as {item id: count added}.
    if (auto* items = dynamic_cast<CCDictionary*>(data->objectForKey("items"))) {
      CCDictElement* element = nullptr;
      CCDICT_FOREACH(items, element) {
        auto* count = dynamic_cast<CCString*>(element->getObject());
        // Only counts held as text are applied; any other value is skipped.
        if (count != nullptr) s->updatePackageItemCountById(element->getStrKey(), count->intValue());
      }
    }
    // Adds the unlock items of every level after the old one up to the new one; a level that did
    // not rise runs no step.
    for (int level = oldLevel + 1; level <= player->level; ++level) {
      TKLevelDefault* row = levelRow(level);
      if (row == nullptr || row->unlockItem == nullptr) continue;
      s->addToUnlockItems(row->unlockItem);
    }
    if (player->level > oldLevel) {
      s->setUnlockItemsInShop();
      TKStaticData::shared()->setString("unlockReminder", "");
    }
  }
  // The observer from initialize runs updateGui. Its updateLevelBar can send the next request at
  // once when the new experience still reaches the next threshold, since the pending flag is
  // already cleared.
  NotifyUtil::shared()->postNotification("UPDATEPLAYERACOUNT");
  // What each level the server names as reached opens, once per level. A
  // level set by the experience cap is not reached that way: it credits
  // nothing, opens nothing and shows no dialog.
  const std::vector<int> reached = reachedLevels(data, oldLevel, player->level);
  for (int level : reached) startLevelOpenings(level);
  if (!reached.empty()) {
    // One dialog for the last level reached; the server credited every
    // level passed on the way. Over the guide's speech bubble the guide
    // shows it later.
    if (dynamic_cast<TKIntroduceLayer*>(TKPopupManager::shared()->getCurrentPopup()) != nullptr) {
      TKTAManager::shared()->setneedShowLevelUp(true);
    } else {
      TKLevelUpLayer1* dialog = TKLevelUpLayer1::shared()->setLevel(reached.back());
      TKPopupManager::shared()->showPopup(dialog, true, nullptr, nullptr, true);
    }
  }
}

// -- buttons and visiting mode -----------------------------------------------

void Gui::updateGohomeBtn() {
  // Every mode starts from the same base set of shown and hidden members, then visiting and
  // own-farm each change their part.
  for (const char* name : {"shopBtn", "gohomeBtn", "levelBarLayer", "visitFriendLayer",
                           "growthBtn", "shopTip", "shopTipNum"}) {
    showMember(name, false);
  }
  for (const char* name : {"m_charmBar", "friendBtn", "messagelayer", "rewardListBtn"}) {
    showMember(name, true);
  }
  if (auto* head = dynamic_cast<CCControlButton*>(node("headImgbtn"))) head->setEnabled(true);
  showShopSpeTip();
  if (visiting()) {
    showMember("gohomeBtn", true);
    showMember("m_charmBar", false);
    showMember("visitFriendLayer", true);
    for (const char* name : {"messagelayer", "rewardListBtn", "m_redcardBtn", "limitBuyLayer",
                             "rechargeActLayer"}) {
      showMember(name, false);
    }
    updateVisitFriendLayer();
  } else {
    showMember("shopBtn", true);
    showMember("levelBarLayer", true);
    showUnlockItemTip();
    showMember("zelkBuyBtn", false);
    showMember("zelkPRBtn", false);
    showHeadImg();
    if (TKWorldCupController::shared()->bExistWorldCup()) showMember("m_redcardBtn", true);
    updateLimitBuyLayer();
    // A running offer shows exactly while it can still be bought; an ended
    // one leaves the group as it was.
    showRechargeActivity(false);
  }
}

// The tutorial's state for "Gui" chooses the button to pulse. "0" resets every button and sets the
// state to "Gui,-1". m_sBlinkingButton keeps a running twinkle from being restarted each tick, and
// it is cleared whenever the named button is hidden.
void Gui::doOnGameTick() {
  trace("doOnGameTick");
  const std::string state = TKTAConfig::shared()->getActionState("Gui");
  // Reset before a pulse, so each twinkle starts from scale 1 and not from a half-finished one.
  auto reset = [](CCNode* n) {
    if (n == nullptr) return;
    n->stopAllActions();
    n->setScale(1.0f);
  };
  auto pulse = [&](CCNode* n) {
    if (n == nullptr) return;
    reset(n);
    CommUtil::twinkSprite(n, 0.5f, 1.2f);
  };
  // Only buttons on the running scene are reset here.
  auto onStage = [](CCNode* n) { return n != nullptr && n->isRunning(); };
  CCNode* shop = node("shopBtn");
  CCNode* friends = node("friendBtn");
  CCNode* home = node("gohomeBtn");
  if (visiting()) {
    if (onStage(shop)) {
      reset(shop);
      reset(node("shopTip"));
      reset(node("shopTipNum"));
    }
    if (onStage(friends)) reset(friends);
    if (state == "0") {
      if (onStage(home)) reset(home);
      m_sBlinkingButton.clear();
      TKTAConfig::shared()->setAction("Gui,-1");
    }
    if (home == nullptr || !home->isVisible()) {
      reset(home);
      m_sBlinkingButton.clear();
    } else if (state == "GoHomeBtn" && m_sBlinkingButton != "GoHomeBtn") {
      pulse(home);
      m_sBlinkingButton = "GoHomeBtn";
    }
    return;
  }
  if (onStage(home)) reset(home);
  if (state == "0") {
    if (onStage(shop)) {
      reset(shop);
      reset(node("shopTip"));
      reset(node("shopTipNum"));
    }
    if (onStage(friends)) reset(friends);
    m_sBlinkingButton.clear();
    TKTAConfig::shared()->setAction("Gui,-1");
    return;
  }
  if (shop == nullptr || !shop->isVisible()) {
    reset(shop);
    m_sBlinkingButton.clear();
  } else if (friends == nullptr || !friends->isVisible()) {
    reset(friends);
    m_sBlinkingButton.clear();
  } else if (state == "ShopBtn" && m_sBlinkingButton != "ShopBtn") {
    pulse(shop);
    pulse(node("shopTip"));
    pulse(node("shopTipNum"));
    m_sBlinkingButton = "ShopBtn";
  } else if (state == "FriendBtn" && m_sBlinkingButton != "FriendBtn") {
    pulse(friends);
    m_sBlinkingButton = "FriendBtn";
  }
}

void Gui::updateActivityBtn(int kind, bool show) {
  trace("updateActivityBtn(" + std::to_string(kind) + "," + (show ? "1" : "0") + ")");
  // Kind 2 is the only one handled; other kinds are traced and ignored.
  if (kind != 2) return;
  showMember("specialActTwoBtn", show && tenDayOfferVisible());
}

// Without "DailyTenActivity" in the session's open parameters, or without offer data, isbuy stays
// 2 and the button stays hidden. Example: buyday 10 with hasaward "3" and level 8 makes isbuy 0
// and shows it; buyday 3 with hasaward other than "3" shows it regardless of level or purchase.
bool Gui::tenDayOfferVisible() {
  std::string hasaward = "0";
  int isbuy = 2;
  int buyday = 0;
  CCDictionary* offer = nullptr;
  TKGameSession* s = session();
  if (s != nullptr && s->openparams.find("DailyTenActivity") != std::string::npos) {
    offer = TKActivityManager::shared()->getFarmSpecialTenData();
    if (offer != nullptr) {
      if (auto* award = dynamic_cast<CCString*>(offer->objectForKey("hasaward"))) {
        hasaward = award->getCString();
      }
      isbuy = intOf(offer, "isbuy", isbuy);
      buyday = intOf(offer, "buyday", buyday);
    }
  }
  // The tenth day with its award taken counts as not bought.
  if (buyday == 10 && hasaward == "3") isbuy = 0;
  TKPlayer* player = activePlayer();
  bool visible = offer != nullptr && player != nullptr && player->level >= 7 && isbuy == 0 &&
                 hasaward != "10";
  if (buyday == 3 && hasaward != "3") visible = true;
  return visible;
}

void Gui::showSpecialAct() {
  CCNode* button = node("specialActTwoBtn");
  if (button == nullptr) return;
  // Tagged 9999 and set pulsing but hidden; updateActivityBtn decides whether it shows.
  button->setTag(9999);
  button->stopAllActions();
  button->runAction(CCRepeatForever::create(CCSequence::create(
      CCScaleTo::create(0.5f, 1.1f), CCScaleTo::create(0.5f, 1.0f), nullptr)));
  button->setVisible(false);
}

void Gui::showLimitAct() {
  const std::pair<const char*, int> pulsing[] = {{"limitIconBtn", 10102}, {"limitEndTime", 10103}};
  for (const auto& entry : pulsing) {
    CCNode* n = node(entry.first);
    if (n == nullptr) continue;
    // The icon and its end time get fixed tags, 10102 and 10103, and pulse 0.5 s up to 1.1 and 0.5
    // s back.
    n->setTag(entry.second);
    n->stopAllActions();
    n->runAction(CCRepeatForever::create(CCSequence::create(
        CCScaleTo::create(0.5f, 1.1f), CCScaleTo::create(0.5f, 1.0f), nullptr)));
  }
}

// Open needs "LimitActivity" in the open parameters, level 10 or more and the player's own farm.
// The pulse and end time start only when the group goes from hidden to shown, so repeated calls do
// not restart them.
void Gui::updateLimitBuyLayer() {
  TKGameSession* s = session();
  TKPlayer* owner = activePlayer();
  const bool open = s != nullptr && owner != nullptr &&
                    s->openparams.find("LimitActivity") != std::string::npos &&
                    owner->level >= 10 && !visiting();
  const bool wasShown = isShown("limitBuyLayer");
  showMember("limitBuyLayer", open);
  if (!open || wasShown) return;
  showLimitAct();
  showLimitEndTime();
}

void Gui::updateFirstRechargeBtn(bool on) {
  // Off ends the first-recharge offer.
  if (!on) TKActivityManager::shared()->closeFirstRecharge();
  CCNode* button = node("addPointBtn");
  if (button == nullptr) return;
  button->stopAllActions();
  button->setScale(1.0f);
  // Any earlier pulse is stopped and the scale reset, so turning it off leaves the button still at
  // 1.
  if (on) {
    button->runAction(CCRepeatForever::create(CCSequence::create(
        CCScaleTo::create(0.5f, 1.3f), CCScaleTo::create(0.5f, 1.0f), nullptr)));
  }
}

// Runs once: it cancels itself, hides the gift box and removes the pig with it.
void Gui::disableCdKeyBtn(float) {
  CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
      schedule_selector(Gui::disableCdKeyBtn), this);
  if (CCNode* button = node("cdKeyBtn")) {
    button->setVisible(false);
    button->removeAllChildrenWithCleanup(true);
  }
}


// -- notices ------------------------------------------------------------------

void Gui::onLevelInfoBtn(CCObject*, unsigned int) {
  // Only one tip shows at a time; a second tap on the same button closes it.
  hideCharmTip();
  if (isShown("ltipInfoLayer")) {
    hideLevelTip();
  } else {
    showLevelTip();
  }
}

void Gui::onCharmInfoBtn(CCObject*, unsigned int) {
  hideLevelTip();
  if (isShown("ctipInfoLayer")) {
    hideCharmTip();
  } else {
    showCharmTip();
  }
}

void Gui::showLevelTip() {
  TKPlayer* player = activePlayer();
  if (player == nullptr) return;
  TKLevelDefault* row = levelRow(player->level);
  TKLevelDefault* previous = levelRow(player->level - 1);
  // Needs the rows for this level and the one below; without either the tip stays as it was.
  if (row == nullptr || previous == nullptr) return;
  TKLocalization* loc = TKLocalization::sharedLocalization();
  showMember("ltipInfoLayer", true);
  if (CCLabelTTF* l = label("ltipInfoTF1")) {
    l->setString(loc->getTextEx("infotip3", std::to_string(player->level).c_str()).c_str());
  }
  if (CCLabelTTF* l = label("ltipInfoTF2")) {
    const std::string progress = std::to_string(player->exp - previous->getLevelupexp()) + "/" +
                                 std::to_string(row->getLevelupexp() - previous->getLevelupexp());
    l->setString(loc->getTextEx("infotip4", progress.c_str()).c_str());
  }
  if (CCLabelTTF* l = label("ltipInfoTF3")) l->setString(text("infotip5").c_str());
}

void Gui::hideLevelTip() { showMember("ltipInfoLayer", false); }

void Gui::showCharmTip() {
  TKPlayer* player = activePlayer();
  if (player == nullptr) return;
  TKLocalization* loc = TKLocalization::sharedLocalization();
  showMember("ctipInfoLayer", true);
  if (CCLabelTTF* l = label("ctipInfoTF1")) {
    l->setString(loc->getTextEx("infotip1", std::to_string(player->getCharm()).c_str()).c_str());
  }
  if (CCLabelTTF* l = label("ctipInfoTF2")) l->setString(text("infotip2").c_str());
  // While visiting, the week line is not rewritten and keeps its last text.
  if (visiting()) return;
  // The week's charm, from the player's ranking record.
  const int week = TKCharmRankController::shared()->getMyWeekScore();
  if (CCLabelTTF* l = label("ctipInfoTF3")) {
    l->setString((text("Week_Charm") + ":" + std::to_string(week)).c_str());
  }
}

void Gui::hideCharmTip() { showMember("ctipInfoLayer", false); }

bool Gui::canShowSpeTip() {
  TKPlayer* player = activePlayer();
  // Only on a new day (isNewDay 1), above level 7, on the player's own farm.
  return player != nullptr && player->isNewDay == 1 && player->level > 7 && !visiting();
}

void Gui::showUnlockItemTip() {
  trace("showUnlockItemTip");
  TKGameSession* s = session();
  CCArray* unlocked = s != nullptr ? s->getUnlockItemsInshop() : nullptr;
  if (unlocked != nullptr && unlocked->count() > 0) {
    showMember("m_speBuyTipLayer", false);
    // The special offer adds 5 to the badge. Example: 3 unlocked items on a new day at level 8
    // show 8.
    const int count = static_cast<int>(unlocked->count()) + (canShowSpeTip() ? 5 : 0);
    if (CCLabelTTF* l = label("shopTipNum")) l->setString(std::to_string(count).c_str());
    showMember("shopTip", true);
    showMember("shopTipNum", true);
  } else {
    showMember("shopTip", false);
    showMember("shopTipNum", false);
    showShopSpeTip();
  }
}

void Gui::hideUnlockItemTip() {
  trace("hideUnlockItemTip");
  showMember("shopTip", false);
  showMember("shopTipNum", false);
  showShopSpeTip();
}

// With the shop badge shown, the 5 special items are folded into its number and the separate badge
// is hidden. Otherwise the separate badge shows "5", but only when it holds children tagged 1 and
// 2.
void Gui::showShopSpeTip() {
  TKGameSession* s = session();
  CCArray* unlocked = s != nullptr ? s->getUnlockItemsInshop() : nullptr;
  const int n = unlocked != nullptr ? static_cast<int>(unlocked->count()) : 0;
  if (!canShowSpeTip()) return;
  if (isShown("shopTip")) {
    showMember("m_speBuyTipLayer", false);
    if (CCLabelTTF* l = label("shopTipNum")) l->setString(std::to_string(n + 5).c_str());
    return;
  }
  CCNode* badge = node("m_speBuyTipLayer");
  if (badge == nullptr) return;
  auto* number = dynamic_cast<CCLabelTTF*>(badge->getChildByTag(2));
  if (badge->getChildByTag(1) == nullptr || number == nullptr) return;
  badge->setVisible(true);
  number->setString("5");
}

void Gui::showFullStorageLayer(std::string kind) {
  // A second call for the same kind while the reminder shows does nothing.
  if (isShown("m_showStorageLayer") && m_sStorageFullKind == kind) return;
  trace("showFullStorageLayer(" + kind + ")");
  // While visiting, crop and machine only scroll a short text; other kinds show nothing.
  if (visiting()) {
    const char* key = kind == "crop"      ? "seedStorageFullToClick"
                      : kind == "machine" ? "materialStorageFullToClick"
                                          : nullptr;
    if (key != nullptr) TKShowScrollingText::create(text(key), CCPointZero, 3.0f, ccBLACK, 32.0f);
    return;
  }
  m_sStorageFullKind = kind;
  // The flag is true only during the showStorageLayer call below, which then keeps the upgrade
  // button and beats the capacity in red; direct calls get the plain form.
  m_bStorageFullShowing = true;
  showMember("m_upgradeBtn", true);
  showMember("m_upgradeBtnLb", true);
  if (CCNode* bg = node("m_storageBg")) bg->setScale(1.0f);
  TKPlayer* player = activePlayer();
  TKGameSession* s = session();
  int capacity = 0;
  int count = 0;
  CCLabelTTF* full = label("m_storageFullLb");
  if (player != nullptr && s != nullptr && (kind == "crop" || kind == "machine")) {
    const bool crop = kind == "crop";
    if (full != nullptr) {
      full->setString(text(crop ? "seedStorageFullToClick" : "materialStorageFullToClick").c_str());
    }
    // Only crop and machine read a capacity and count; any other kind passes 0 and 0, and
    // showStorageLayer then writes no numbers.
    capacity = crop ? player->seedMax : player->materialMax;
    count = crop ? s->getCropItemNum() : s->getMaterialItemNum();
  }
  if (full != nullptr) {
    full->stopAllActions();
    // The label fades and rises 30 points over 3 s, then disPoseStorageLb moves it 30 back down.
    full->runAction(CCSequence::create(
        CCSpawn::create(CCFadeOut::create(3.0f), CCMoveBy::create(3.0f, CCPoint(0, 30)), nullptr),
        CCCallFunc::create(this, callfunc_selector(Gui::disPoseStorageLb)), nullptr));
  }
  showStorageLayer(kind, count, capacity);
  m_bStorageFullShowing = false;
}

void Gui::disPoseStorageLb() {
  CCNode* full = node("m_storageFullLb");
  if (full == nullptr) return;
  full->stopAllActions();
  full->setPositionY(full->getPositionY() - 30);
}

void Gui::showStorageLayer(std::string kind, int count, int capacity) {
  trace("showStorageLayer(" + kind + "," + std::to_string(count) + "," +
        std::to_string(capacity) + ")");
  showMember("m_energyRemindLayer", false);
  // Outside the full-storage call, or at 750 items or more, the upgrade button is hidden and the
  // backdrop narrowed to 0.7.
  if (!m_bStorageFullShowing || count >= 750) {
    showMember("m_upgradeBtn", false);
    showMember("m_upgradeBtnLb", false);
    if (CCNode* bg = node("m_storageBg")) bg->setScaleX(0.7f);
  }
  TKLocalization* loc = TKLocalization::sharedLocalization();
  CCLabelTTF* storageText = label("m_storageTxt");
  // A capacity of 0 skips the count text and the capacity number.
  if (capacity != 0) {
    if (storageText != nullptr) {
      UIUtil::fitLabelText(storageText,
                           loc->getTextEx("storageCapacity", std::to_string(count).c_str(), ""),
                           false);
    }
    if (CCLabelTTF* l = label("m_upgradeBtnLb")) UIUtil::fitLabelText(l, text("Upgrade"), false);
    if (CCLabelTTF* number = label("m_storageFullNumLb")) {
      number->setString(std::to_string(capacity).c_str());
      number->stopAllActions();
      number->setScale(1.0f);
      number->setPositionX(60);
      number->setHorizontalAlignment(kCCTextAlignmentLeft);
      if (!m_bStorageFullShowing) {
        if (storageText != nullptr) number->setColor(storageText->getColor());
      } else {
        number->setHorizontalAlignment(kCCTextAlignmentCenter);
        number->setPositionX(40);
        number->setColor(ccc3(255, 0, 0));
        CCActionInterval* beat =
            CCSequence::create(CCScaleTo::create(0.3f, 1.5f), CCScaleTo::create(0.3f, 1.0f), nullptr);
        number->runAction(CCRepeat::create(beat, 2));
      }
    }
  }
  const char* frame = nullptr;
  bool barShown = true;
  // The kind picks the icon and the upgrade target, 1 for seeds and 2 for materials. "trainScore"
  // has no bar, and any other kind returns before the icon and the layer are touched.
  if (kind == "crop") {
    frame = "seedStorage.png";
    m_nStorageUpgradeKind = 1;
  } else if (kind == "machine") {
    frame = "materialStorage.png";
    m_nStorageUpgradeKind = 2;
  } else if (kind == "trainScore") {
    frame = "trainStationIcon.png";
    if (storageText != nullptr) UIUtil::fitLabelText(storageText, text("TrainScoreTitle"), false);
    barShown = false;
  } else {
    return;
  }
  if (auto* icon = dynamic_cast<CCSprite*>(node("m_storageIcon"))) {
    if (CCSpriteFrame* f = TKTextureController::shared()->createSpriteFrameTryFromSheet(frame)) {
      icon->setDisplayFrame(f);
    }
  }
  auto* bar = dynamic_cast<CCLayer*>(node("m_storageProgressBar"));
  if (bar != nullptr) {
    bar->setVisible(barShown);
    if (barShown) UIUtil::updateNewProgressBar(bar, count, capacity);
  }
  CCNode* layer = node("m_showStorageLayer");
  // The fade starts only when the layer was hidden; remindLayerCB hides it after the 3-second
  // fade.
  if (layer != nullptr && !layer->isVisible()) {
    layer->setVisible(true);
    layer->runAction(CCSequence::create(
        CCFadeOut::create(3.0f), CCCallFuncN::create(this, callfuncN_selector(Gui::remindLayerCB)),
        nullptr));
  }
}

void Gui::remindLayerCB(CCNode* n) {
  if (n == nullptr) return;
  n->stopAllActions();
  n->setVisible(false);
}

void Gui::onUpgradeBtnClick(CCObject*, unsigned int) {
  // The last storage reminder chooses the building: kind 2 asks for storage 230002, anything else
  // 230001.
  const bool material = m_nStorageUpgradeKind == 2;
  TKPlayer* player = activePlayer();
  TKIsoEntity* storage =
      player != nullptr ? player->getStorageById(material ? 230002 : 230001) : nullptr;
  if (storage == nullptr) return;
  StorageLayer* dialog = StorageLayer::shared();
  if (dialog == nullptr) return;
  if (material) {
    dialog->setMaterialStorage();
  } else {
    dialog->setSeedStorage();
  }
  dialog->setUpgradeLayer();
  showDialog(dialog->setBuilding(storage), true);
}

// The layer's children are found by tag: 2 "/max", 20 the value, 1 the fill, 100 the full-width
// reference. Example: value 12, max 20 gives a fill of 0.6 times the reference scale.
void Gui::fillEnergyBar(int value, int max) {
  CCNode* layer = node("m_energyRemindLayer");
  if (layer == nullptr) return;
  if (auto* l = dynamic_cast<CCLabelTTF*>(layer->getChildByTag(2))) {
    l->setString(("/" + std::to_string(max)).c_str());
  }
  if (auto* l = dynamic_cast<CCLabelTTF*>(layer->getChildByTag(20))) {
    l->setString(std::to_string(value).c_str());
  }
  if (CCNode* fill = layer->getChildByTag(1)) {
    // A level row without a visit-energy maximum shows an empty bar.
    const float ratio = max > 0 ? std::min(1.0f, static_cast<float>(value) / max) : 0.0f;
    CCNode* reference = layer->getChildByTag(100);
    fill->setScaleX(ratio * (reference != nullptr ? reference->getScaleX() : 1.0f));
  }
}

void Gui::showEnergyRemind() {
  trace("showEnergyRemind");
  CCNode* layer = node("m_energyRemindLayer");
  // An energy reminder already showing is left alone.
  if (layer == nullptr || layer->isVisible()) return;
  TKPlayer* player = activePlayer();
  TKLevelDefault* row = player != nullptr ? levelRow(player->level) : nullptr;
  if (row == nullptr) return;
  // The storage reminder is hidden here, as showStorageLayer hides this one, so only one shows at
  // a time; this one hides itself after 5 s.
  showMember("m_showStorageLayer", false);
  layer->stopAllActions();
  layer->setVisible(true);
  if (CCLabelTTF* l = label("m_energyBtnLb")) UIUtil::fitLabelText(l, text("Recovery1"), false);
  fillEnergyBar(player->visitEnergy, row->maxVisitEnergy);
  layer->runAction(CCSequence::create(
      CCDelayTime::create(5.0f), CCCallFuncN::create(this, callfuncN_selector(Gui::remindLayerCB)),
      nullptr));
}

void Gui::onUpdateEnergyClick(CCObject*, unsigned int) {
  if (CCNode* layer = node("m_energyRemindLayer")) {
    layer->stopAllActions();
    layer->setVisible(false);
  }
  showDialog(TKRechargeLayer::shared()->setTabIndex(2), true);
}

void Gui::showGilter() {
  for (const char* name : {"glitterLayer_coin", "glitterLayer_gem", "glitterLayer_energy"}) {
    CCNode* holder = node(name);
    if (holder == nullptr) continue;
    holder->removeAllChildrenWithCleanup(true);
    TKComSpineNode* glitter = TKComSpineNode::create();
    if (glitter == nullptr) continue;
    // Each glitter gets a random scale of 1 or 2, and a second argument from 0 to 2 in steps of
    // 1/6.
    glitter->setScale(static_cast<float>(1 + std::rand() % 2));
    glitter->setState("Glitter", static_cast<float>(std::rand() % 13) / 6.0f, -1, true);
    holder->addChild(glitter);
  }
}

void Gui::showAchieveTipAni(const char* title, const char* text) {
  TKAudioEngine::shared()->playEffect("AchievementComplete", false);
  CCSprite* plate = TKTextureController::shared()->createSpriteTryFromSheet("achieveTipBg.png");
  CCSprite* left = CommUtil::imageToSprite("tipmedal1.png", false);
  CCSprite* right = CommUtil::imageToSprite("tipmedal1.png", false);
  // Without the plate nothing is built; the old banner also stays until its own timer removes it.
  if (plate == nullptr) return;
  const CCSize size = plate->getContentSize();
  const ccColor3B brown = {92, 64, 23};
  CCLabelTTF* first = CCLabelTTF::create(title != nullptr ? title : "", "SecOrigBB.ttf", 22);
  first->setAnchorPoint(CCPoint(0.5f, 1.0f));
  first->setColor(brown);
  first->setPosition(CCPoint(size.width / 2, size.height * 11 / 12));
  CCLabelTTF* second = CCLabelTTF::create(text != nullptr ? text : "", "SecOrigBB.ttf", 20);
  second->setAnchorPoint(CCPoint(0.5f, 1.0f));
  second->setColor(brown);
  second->setPosition(CCPoint(size.width / 2, size.height * 6 / 12));
  // Any banner still showing is removed first, so only one exists.
  destroyAchieveTip();
  CCProgressTimer* banner = CCProgressTimer::create(plate);
  if (banner == nullptr) return;
  // The banner opens as a horizontal bar from its middle, reaching 100 percent in 1 s.
  banner->setType(kCCProgressTimerTypeBar);
  banner->setMidpoint(CCPoint(0.5f, 0.5f));
  banner->setBarChangeRate(CCPoint(1, 0));
  banner->addChild(first);
  banner->addChild(second);
  banner->setScale(m_fResolutionRate);
  const CCSize design = CCEGLView::sharedOpenGLView()->getDesignResolutionSize();
  banner->setPosition(CCPoint(design.width / 2, size.height * m_fResolutionRate));
  CCNode* container = UIUtil::getContainerByTag(2400);
  // Without the game scene's popup layer on stage the banner goes where
  // the HUD is.
  if (container == nullptr || !container->isRunning()) container = getParentContainer();
  if (container == nullptr) return;
  container->addChild(banner, 2453);
  m_pAchieveTip = banner;
  if (left != nullptr && right != nullptr) {
    // The two medals start mirrored around x 213 of the banner, half a medal's width less 29
    // apart, then slide 180 points outward over 1 s.
    const float half = left->getContentSize().width / 2 - 29;
    right->setScaleX(-1);
    left->setPosition(CCPoint(213 - half, 35));
    right->setPosition(CCPoint(213 + half, 35));
    banner->addChild(left);
    banner->addChild(right);
    left->runAction(CCMoveBy::create(1.0f, CCPoint(-180, 0)));
    right->runAction(CCMoveBy::create(1.0f, CCPoint(180, 0)));
  }
  // Opens in 1 s, stays 3 s, then destroyAchieveTip removes it.
  banner->runAction(CCSequence::create(
      CCProgressTo::create(1.0f, 100), CCDelayTime::create(3.0f),
      CCCallFunc::create(this, callfunc_selector(Gui::destroyAchieveTip)), nullptr));
}

void Gui::destroyAchieveTip() {
  if (m_pAchieveTip == nullptr) return;
  m_pAchieveTip->removeFromParentAndCleanup(true);
  m_pAchieveTip = nullptr;
}

// Matches whole comma-separated entries only. Example: "12,120" holds 12 and 120 but not 1 or 20,
// and an empty list holds nothing.
bool Gui::announcedListHas(const std::string& list, int achievementId) {
  const std::string id = std::to_string(achievementId);
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = list.find(',', start);
    const size_t end = comma == std::string::npos ? list.size() : comma;
    if (list.compare(start, end - start, id) == 0 && end - start == id.size()) return true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

void Gui::showAchievementFinishLayer(int achievementId, int count) {
  char key[64];
  // The list is stored per account under "achievement_" plus the game uid, so each achievement is
  // announced once per account.
  std::snprintf(key, sizeof key, "%s_%d", "achievement", TKStaticData::shared()->getGameuid());
  const std::string announced = TKStaticData::shared()->getString(key);
  if (announcedListHas(announced, achievementId)) return;
  auto* row = dynamic_cast<TKAchievementDefault*>(
      TKDatabaseDefault::shared()->objectForKey(achievementId));
  if (row == nullptr) return;
  const std::string body = std::string(text(row->name.c_str())) + std::to_string(count);
  showAchieveTipAni(text("achievementUnlock").c_str(), body.c_str());
  TKStaticData::shared()->setString(
      key, announced.empty() ? std::to_string(achievementId)
                             : announced + "," + std::to_string(achievementId));
}

std::string Gui::limitTimeText(int left) {
  // Under one day it shows whole hours, otherwise whole days. Example: 7200 gives 2 hours, 200000
  // gives 2 days, and -7200 gives -2 hours.
  if (std::abs(left) < 86400) return std::to_string((left % 86400) / 3600) + text("hours");
  return std::to_string(left / 86400) + text("days");
}

void Gui::showLimitEndTime() {
  TKGameSession* s = session();
  CCLabelTTF* l = label("limitEndTime");
  if (s == nullptr || l == nullptr) return;
  // Seconds left: the stored end time minus the current time.
  const int left = std::atoi(s->limitActivity.c_str()) - CommUtil::getCurrentTime();
  l->setFontSize(22);
  UIUtil::fitLabelText(l, text("SpecialLbTime") + limitTimeText(left), false);
}

}  // namespace TillKeep
