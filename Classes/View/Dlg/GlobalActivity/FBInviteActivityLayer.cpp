/*
 * One event page serves three kinds of event: "fbInvite", "trainOrder" and "contributeActivity".
 * `newFBInviteActivity` stores the kind and loads the layout, and the loader binds the members by
 * name. `initialize` maps the tier nodes by index and builds the progress bar. `onActive` sets up
 * the texts and panels for the kind, then `showDetail` reads tier rewards and thresholds from the
 * global activity controller into the comma lists `m_rewardList` and `m_thresholdList`. `drawBar`
 * and `onRewadClick` read those lists back. Tier claims and contributions are credited on screen
 * first and then sent through `TierCommand`, which is given this page. The contribution panel
 * keeps `m_chosenCount` between 0 and `m_heldCount`; holding plus or minus repeats the change on a
 * scheduler until released or a bound is hit.
 */
#include "View/Dlg/GlobalActivity/FBInviteActivityLayer.h"

#include <cstdint>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Ext/TKTextureController.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Support/TKUtilies.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKDBBaseDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Friend/FriendSelectUI.h"
#include "View/Dlg/GlobalActivity/TierCommand.h"
#include "View/Dlg/TKBindMember.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

constexpr int kPageTag = 2452;
constexpr int kLootContainer = 2500;
// Tag of the repeating pulse on a claimable icon, so it can be stopped before it is restarted.
constexpr int kPulseTag = 7301;

TKGlobalActivityController* state() { return TKGlobalActivityController::shared(); }
TKGameSession* session() { return TKGameObjectManager::shared()->getSession(); }

std::string text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void fit(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) UIUtil::fitLabelText(label, value, false);
}

void setText(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) label->setString(value.c_str());
}

void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

void setEnabled(CCControlButton* button, bool enabled) {
  if (button != nullptr) button->setEnabled(enabled);
}

// Falls back to "empty.png" when the frame is not found, so a missing image leaves no stale
// picture.
void setFrame(CCSprite* sprite, const std::string& name) {
  if (sprite == nullptr) return;
  TKTextureController* textures = TKTextureController::shared();
  CCSpriteFrame* frame = textures->createSpriteFrameTryFromSheet(name.c_str());
  if (frame == nullptr) frame = textures->createSpriteFrameTryFromSheet("empty.png");
  if (frame != nullptr) sprite->setDisplayFrame(frame);
}

// Accepts a string or an integer object; anything else gives "", which matches no threshold.
std::string textOf(CCObject* object) {
  if (auto* s = dynamic_cast<CCString*>(object)) return s->getCString();
  if (auto* n = dynamic_cast<CCInteger*>(object)) return std::to_string(n->getValue());
  return "";
}

// Empty input gives no parts at all, not one empty part. "a,,b" gives "a", "", "b", and a trailing
// comma gives a trailing empty part.
std::vector<std::string> split(const std::string& all, char by) {
  std::vector<std::string> parts;
  if (all.empty()) return parts;
  std::string::size_type from = 0;
  while (true) {
    const std::string::size_type at = all.find(by, from);
    parts.push_back(all.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return parts;
}

// The item and count parts of a reward text; a text without ":" is an item
// of count 0.
void splitReward(const std::string& reward, std::string* item, std::string* count) {
  // With no colon, `substr(0, npos)` keeps the whole text as the item, so "coins" gives "coins"
  // and "0".
  const std::string::size_type colon = reward.find(':');
  *item = reward.substr(0, colon);
  *count = colon == std::string::npos ? "0" : reward.substr(colon + 1);
}

// Compares by text, so an integer 10 in the claimed list matches the threshold "10".
bool claimedHas(const std::string& threshold) {
  CCArray* claimed = state()->getClaimedThresholds();
  if (claimed == nullptr) return false;
  for (unsigned int i = 0; i < claimed->count(); ++i) {
    if (textOf(claimed->objectAtIndex(i)) == threshold) return true;
  }
  return false;
}

}  // namespace

FBInviteActivityLayer* FBInviteActivityLayer::create() {
  auto* page = new FBInviteActivityLayer();
  if (!page->init()) {
    delete page;
    return nullptr;
  }
  page->autorelease();
  return page;
}

bool FBInviteActivityLayer::init() { return GameUIFactory::init(); }

// Stops the repeat first so the scheduler no longer calls `ontimeTick` on this page.
FBInviteActivityLayer::~FBInviteActivityLayer() {
  stopRepeat();
  CCNode* members[] = {m_detailTF,        m_leftTimeTF,     m_successCount,  m_participateTTF,
                       m_participateBtn,  guideStar,        guidePro,        progressCurrent,
                       progressLayer,     m_activityImg,    m_globalImg,     m_contributeLayer,
                       m_activityItemImg, m_contributeTTF,  m_minusBtn,      m_plusBtn,
                       m_contributeBtn,   m_leftTimeImg,    m_activityItemCount};
  for (CCNode* node : members) CC_SAFE_RELEASE(node);
  for (int i = 0; i < kTiers; ++i) {
    CC_SAFE_RELEASE(sNumTF[i]);
    CC_SAFE_RELEASE(sKeyTF[i]);
    CC_SAFE_RELEASE(sReward[i]);
    CC_SAFE_RELEASE(noRwdImg[i]);
    CC_SAFE_RELEASE(rewardImg[i]);
    CC_SAFE_RELEASE(sRewardBtn[i]);
  }
}

void FBInviteActivityLayer::purgePopup() {}

void FBInviteActivityLayer::newFBInviteActivity(CCLayer* layer, std::string kind) {
  m_kind = kind;
  readCcbiFile("fbInviteActivity.ccbi", "FBInviteActivityLayer", layer, kPageTag, 0, false);
  // Resets the loaded page's scale to 1 after loading.
  if (getDisplyObject() != nullptr) getDisplyObject()->setScale(1.0f);
}

SEL_MenuHandler FBInviteActivityLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler FBInviteActivityLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                         const char* name) {
  if (target != this || name == nullptr) return nullptr;
  const std::string n = name;
  // The names are matched exactly as they are spelled in the layout file.
  if (n == "onRewadClick") return cccontrol_selector(FBInviteActivityLayer::onRewadClick);
  if (n == "onParticipateBtn") return cccontrol_selector(FBInviteActivityLayer::onParticipateBtn);
  if (n == "onMinusBtn") return cccontrol_selector(FBInviteActivityLayer::onMinusBtn);
  if (n == "onPlusBtn") return cccontrol_selector(FBInviteActivityLayer::onPlusBtn);
  if (n == "onContributeBtn") return cccontrol_selector(FBInviteActivityLayer::onContributeBtn);
  return nullptr;
}

bool FBInviteActivityLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                      CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
// Each use compares the loader's name with the member's own name turned into a string.
#define PAGE_BIND(m) \
  if (name == #m) return bindTypedMember(m, node);
  PAGE_BIND(m_detailTF)
  PAGE_BIND(m_leftTimeTF)
  PAGE_BIND(m_successCount)
  PAGE_BIND(m_participateTTF)
  PAGE_BIND(m_participateBtn)
  PAGE_BIND(guideStar)
  PAGE_BIND(guidePro)
  PAGE_BIND(progressCurrent)
  PAGE_BIND(progressLayer)
  PAGE_BIND(m_activityImg)
  PAGE_BIND(m_globalImg)
  PAGE_BIND(m_contributeLayer)
  PAGE_BIND(m_activityItemImg)
  PAGE_BIND(m_contributeTTF)
  PAGE_BIND(m_minusBtn)
  PAGE_BIND(m_plusBtn)
  PAGE_BIND(m_contributeBtn)
  PAGE_BIND(m_leftTimeImg)
  PAGE_BIND(m_activityItemCount)
#undef PAGE_BIND
  for (int i = 0; i < kTiers; ++i) {
    // Tier members carry "0" plus their index, so tier 3 binds "sNumTF03".
    const std::string digits = "0" + std::to_string(i);
    if (name == "sNumTF" + digits) return bindTypedMember(sNumTF[i], node);
    if (name == "sKeyTF" + digits) return bindTypedMember(sKeyTF[i], node);
    if (name == "sReward" + digits) return bindTypedMember(sReward[i], node);
    if (name == "noRwdImg" + digits) return bindTypedMember(noRwdImg[i], node);
    if (name == "rewardImg" + digits) return bindTypedMember(rewardImg[i], node);
    if (name == "sRewardBtn" + digits) return bindTypedMember(sRewardBtn[i], node);
  }
  return false;
}

// Looks up a bound node by the same names the loader uses. Returns null for an unknown name or an
// unbound member.
CCNode* FBInviteActivityLayer::member(const std::string& name) const {
  const struct {
    const char* name;
    CCNode* node;
  } named[] = {{"m_detailTF", m_detailTF},
               {"m_leftTimeTF", m_leftTimeTF},
               {"m_successCount", m_successCount},
               {"m_participateTTF", m_participateTTF},
               {"m_participateBtn", m_participateBtn},
               {"guideStar", guideStar},
               {"guidePro", guidePro},
               {"progressCurrent", progressCurrent},
               {"progressLayer", progressLayer},
               {"m_activityImg", m_activityImg},
               {"m_globalImg", m_globalImg},
               {"m_contributeLayer", m_contributeLayer},
               {"m_activityItemImg", m_activityItemImg},
               {"m_contributeTTF", m_contributeTTF},
               {"m_minusBtn", m_minusBtn},
               {"m_plusBtn", m_plusBtn},
               {"m_contributeBtn", m_contributeBtn},
               {"m_leftTimeImg", m_leftTimeImg},
               {"m_activityItemCount", m_activityItemCount}};
  for (const auto& n : named) {
    if (name == n.name) return n.node;
  }
  for (int i = 0; i < kTiers; ++i) {
    const std::string digits = "0" + std::to_string(i);
    if (name == "sNumTF" + digits) return sNumTF[i];
    if (name == "sKeyTF" + digits) return sKeyTF[i];
    if (name == "sReward" + digits) return sReward[i];
    if (name == "noRwdImg" + digits) return noRwdImg[i];
    if (name == "rewardImg" + digits) return rewardImg[i];
    if (name == "sRewardBtn" + digits) return sRewardBtn[i];
  }
  return nullptr;
}

// The bar is not a bound member; `initialize` adds it to `progressLayer` under `kBarTag`.
CCProgressTimer* FBInviteActivityLayer::getBar() const {
  return progressLayer != nullptr
             ? dynamic_cast<CCProgressTimer*>(progressLayer->getChildByTag(kBarTag))
             : nullptr;
}

void FBInviteActivityLayer::initialize() {
  // The maps are cleared so that running `initialize` again after a reload keeps no nodes from the
  // old layout.
  m_numMap.clear();
  m_keyMap.clear();
  m_rewardMap.clear();
  m_noRewardMap.clear();
  m_claimedMap.clear();
  m_buttonMap.clear();
  for (int i = 0; i < kTiers; ++i) {
    m_numMap[i] = sNumTF[i];
    m_keyMap[i] = sKeyTF[i];
    m_rewardMap[i] = sReward[i];
    m_noRewardMap[i] = noRwdImg[i];
    m_claimedMap[i] = rewardImg[i];
    m_buttonMap[i] = sRewardBtn[i];
    // Keeps each icon's layout scale so the pulse can be undone exactly.
    m_iconScale[i] = sReward[i] != nullptr ? sReward[i]->getScale() : 1.0f;
  }
  // The bar reuses `guidePro`'s frame as a horizontal timer. Midpoint (0,0) with change rate (1,0)
  // fills it from left to right, and the static guide sprite is hidden behind it.
  if (guidePro != nullptr && progressLayer != nullptr && guidePro->displayFrame() != nullptr) {
    CCProgressTimer* bar =
        CCProgressTimer::create(CCSprite::createWithSpriteFrame(guidePro->displayFrame()));
    bar->setType(kCCProgressTimerTypeBar);
    bar->setMidpoint(CCPoint(0, 0));
    bar->setBarChangeRate(CCPoint(1, 0));
    bar->setTag(kBarTag);
    progressLayer->addChild(bar, 0);
    bar->setScaleX(1.11f);
    bar->setScaleY(1.235f);
    bar->setPosition(CCPoint(310, 42));
    guidePro->setVisible(false);
  }
  // Only the contribution event shows this panel; `onActive` turns it on.
  setShown(m_contributeLayer, false);
  if (m_minusBtn != nullptr) {
    // Pressing down starts the repeat. The handlers resolved from the file, `onMinusBtn` and
    // `onPlusBtn`, stop it.
    m_minusBtn->addTargetWithActionForControlEvents(
        this, cccontrol_selector(FBInviteActivityLayer::onMinusBtnDown), CCControlEventTouchDown);
  }
  if (m_plusBtn != nullptr) {
    m_plusBtn->addTargetWithActionForControlEvents(
        this, cccontrol_selector(FBInviteActivityLayer::onPlusBtnDown), CCControlEventTouchDown);
  }
}

// The old bar is removed before `initialize` adds a new one, so only one child holds `kBarTag`.
void FBInviteActivityLayer::onReloadCCB() {
  stopRepeat();
  if (progressLayer != nullptr) progressLayer->removeChildByTag(kBarTag, true);
  initialize();
}

void FBInviteActivityLayer::onClose() { GameUIFactory::onClose(); }

void FBInviteActivityLayer::onActive() {
  if (m_kind == "fbInvite") {
    fit(m_detailTF, text("EventFriend_Text"));
    fit(m_participateTTF, text("EventFriend_Button"));
    showDetail(m_kind);
    setFrame(m_activityImg, "geInviteImg.png");
    setShown(m_globalImg, false);
    return;
  }
  // Any other kind leaves the page as loaded.
  if (m_kind != "trainOrder" && m_kind != "contributeActivity") return;
  // Train-order and contribution pages share the tier layout passed as "trainOrder", which hides
  // the per-tier captions.
  showDetail("trainOrder");
  fit(m_detailTF, text("G__Text"));
  setShown(m_participateBtn, false);
  setShown(m_participateTTF, false);
  setShown(m_globalImg, true);
  if (m_kind == "trainOrder") {
    setFrame(m_activityImg, "geTrainOrderImg.png");
    return;
  }
  setShown(m_activityImg, false);
  setShown(m_leftTimeTF, false);
  setShown(m_leftTimeImg, false);
  setShown(m_contributeLayer, true);
  fit(m_contributeTTF, text("ge_contribute_btn"));
  const int item = state()->getActivityItem();
  TKDBBaseDefault* row = TKDatabaseDefault::shared()->objectForKey(item);
  const std::string itemName = row != nullptr ? text(row->name.c_str()) : "";
  if (m_detailTF != nullptr) m_detailTF->setFontSize(26);
  fit(m_detailTF, TKLocalization::sharedLocalization()->getTextEx(
                      "ge_contribute_activity_two", itemName.c_str(), itemName.c_str()));
  setFrame(m_activityItemImg, std::to_string(item) + ".png");
  TKGameSession* s = session();
  // Starts with every held item chosen, so plus begins disabled. With exactly one item held, minus
  // also begins disabled.
  m_heldCount = s != nullptr ? s->getItemCountInPackageById(item) : 0;
  m_chosenCount = m_heldCount;
  if (m_heldCount <= 0) {
    m_heldCount = 0;
    m_chosenCount = 0;
    setText(m_activityItemCount, "0");
    setEnabled(m_minusBtn, false);
    setEnabled(m_plusBtn, false);
    setEnabled(m_contributeBtn, false);
    return;
  }
  setEnabled(m_minusBtn, m_heldCount != 1);
  setEnabled(m_plusBtn, false);
  setEnabled(m_contributeBtn, true);
  setText(m_activityItemCount, std::to_string(m_chosenCount));
}

// An invite event counts successful invites. Other events use the controller's user number, which
// `onContributeBtn` raises locally.
int FBInviteActivityLayer::progressOf() const {
  if (m_kind == "fbInvite") {
    CCArray* successes = state()->getInviteSuccesses();
    return successes != nullptr ? static_cast<int>(successes->count()) : 0;
  }
  return state()->getUserNum();
}

// Cash and coins show a larger image when the count is 11 or more. "coins:5" with count 5 gives
// "100021.png", with count 20 gives "recharge_coin3.png", and "1234:2" gives "1234.png".
std::string FBInviteActivityLayer::iconFor(const std::string& rewardText, int count) {
  std::string item;
  std::string amount;
  splitReward(rewardText, &item, &amount);
  if (item == "points" || item == "100020") {
    item = count < 11 ? "100020" : "recharge_cash3";
  } else if (item == "coins" || item == "100021") {
    item = count < 11 ? "100021" : "recharge_coin3";
  }
  return item + ".png";
}

void FBInviteActivityLayer::showDetail(std::string kind) {
  TKGlobalActivityController* s = state();
  const bool invite = kind == "fbInvite";
  fit(m_leftTimeTF, text("SpecialLbTime") + s->getLeftTime(s->getEndTime()));

  m_rewardList.clear();
  // Reads at most `kTiers` rewards and stops at the first null entry. Each tier's count goes into
  // its number label, which is read back later for the icon choice.
  if (CCArray* rewards = s->getTierRewards()) {
    for (unsigned int i = 0; i < rewards->count() && i < static_cast<unsigned int>(kTiers);
         ++i) {
      CCObject* entry = rewards->objectAtIndex(i);
      if (entry == nullptr) break;
      const std::string reward = textOf(entry);
      std::string item;
      std::string count;
      splitReward(reward, &item, &count);
      setText(m_numMap[i], count);
      if (!m_rewardList.empty()) m_rewardList += ",";
      m_rewardList += reward;
    }
  }
  m_thresholdList.clear();
  // Ends as the last threshold listed, even one past `kTiers`, and marks the end of the bar; it
  // stays "0" when there are none.
  std::string top = "0";
  if (CCArray* thresholds = s->getTierThresholds()) {
    for (unsigned int i = 0; i < thresholds->count(); ++i) {
      const std::string threshold = textOf(thresholds->objectAtIndex(i));
      top = threshold;
      if (i >= static_cast<unsigned int>(kTiers)) continue;
      const std::string caption =
          TKLocalization::sharedLocalization()->getTextEx("EventFriend_Number",
                                                          text(threshold.c_str()).c_str());
      CCLabelTTF* key = m_keyMap[i];
      // Threshold captions are shown only on the invite page.
      if (invite) {
        fit(key, caption);
        setShown(key, true);
      } else {
        setShown(key, false);
      }
      if (!m_thresholdList.empty()) m_thresholdList += ",";
      m_thresholdList += threshold;
    }
  }
  const int topThreshold = CommUtil::toInt(top);
  const int progress = progressOf();
  const std::vector<std::string> rewards = split(m_rewardList, ',');
  const std::vector<std::string> thresholds = split(m_thresholdList, ',');
  // Index of the last tier reached so far, used to pick the target shown in the "progress/target"
  // text.
  int lastReached = -1;
  for (int n = 0; n < kTiers; ++n) {
    const std::string reward = n < static_cast<int>(rewards.size()) ? rewards[n] : "";
    const bool hasTier = n < static_cast<int>(thresholds.size());
    CCControlButton* button = m_buttonMap[n];
    CCSprite* icon = m_rewardMap[n];
    CCLabelTTF* number = m_numMap[n];
    // A tier missing either its threshold or its reward is hidden entirely.
    if (!hasTier || reward.empty()) {
      // A tier the event does not have shows nothing.
      for (CCNode* node : {static_cast<CCNode*>(button), static_cast<CCNode*>(icon),
                           static_cast<CCNode*>(number), static_cast<CCNode*>(m_keyMap[n]),
                           static_cast<CCNode*>(m_claimedMap[n]),
                           static_cast<CCNode*>(m_noRewardMap[n])}) {
        setShown(node, false);
      }
      continue;
    }
    const std::string& threshold = thresholds[n];
    const int count = number != nullptr ? CommUtil::toInt(number->getString()) : 0;
    const std::string frame = iconFor(reward, count);
    // Each tier is in one of three states: not reached, reached and claimed, or claimable. With
    // thresholds 5,10,20 and progress 12, tiers 0 and 1 are reached and tier 2 shows "12/20".
    if (progress < CommUtil::toInt(threshold)) {
      setShown(button, false);
      setShown(m_claimedMap[n], false);
      setShown(icon, false);
      setShown(number, false);
      setShown(m_keyMap[n], false);
      setShown(m_noRewardMap[n], true);
      // With ascending thresholds, this is the first tier not yet reached.
      const int next = lastReached + 1;
      const std::string nextThreshold =
          next < static_cast<int>(thresholds.size()) ? thresholds[next] : threshold;
      setText(m_successCount, std::to_string(progress) + "/" + nextThreshold);
    } else if (claimedHas(threshold)) {
      lastReached = n;
      setShown(button, false);
      setShown(m_noRewardMap[n], false);
      setShown(icon, false);
      setShown(number, false);
      setShown(m_claimedMap[n], true);
    } else {
      lastReached = n;
      setShown(m_claimedMap[n], false);
      setShown(m_noRewardMap[n], false);
      if (icon != nullptr) {
        setFrame(icon, frame);
        // Stops the earlier pulse and restores the scale before starting a new one, so repeated
        // redraws do not stack pulses.
        icon->stopActionByTag(kPulseTag);
        icon->setScale(m_iconScale[n]);
        // Scaling by 0.8 and then by its reverse returns the icon to its layout scale on every
        // cycle.
        CCActionInterval* shrink = CCScaleBy::create(0.4f, 0.8f);
        CCAction* pulse =
            CCRepeatForever::create(CCSequence::create(shrink, shrink->reverse(), nullptr));
        pulse->setTag(kPulseTag);
        icon->runAction(pulse);
        icon->setVisible(true);
      }
      setEnabled(button, true);
      setShown(button, true);
      setShown(number, true);
    }
  }
  drawBar(progress, topThreshold);
}

// Fills the bar in equal steps per tier, plus the fraction of the way to the next tier. For
// thresholds 5,10,20 and progress 12: reached is 2 and f = 2/10.1 ≈ 0.198, so r = 2.198/3.1 ≈
// 0.709, about 70.9%.
void FBInviteActivityLayer::drawBar(int progress, int top) {
  CCProgressTimer* bar = getBar();
  if (bar == nullptr) return;
  const std::vector<std::string> thresholds = split(m_thresholdList, ',');
  const int n = static_cast<int>(thresholds.size());
  int reached = 0;
  double previous = 0;
  double next = 0;
  bool found = false;
  for (const std::string& t : thresholds) {
    const int value = CommUtil::toInt(t);
    if (progress >= value) {
      ++reached;
      previous = value;
    } else {
      next = value;
      found = true;
      break;
    }
  }
  // With every tier reached, `next` becomes the last threshold, or 0 when there are none.
  if (!found) next = n > 0 ? CommUtil::toInt(thresholds.back()) : 0;
  double f = 0;
  // Past the last tier the bar is full and the star stays at its end.
  if (found && progress - previous >= 1) f = (progress - previous) / ((next - previous) + 0.1);
  // The extra 0.1 keeps each denominator above zero, even with no tiers or with two equal
  // thresholds.
  const double r = (reached + f) / (n + 0.1);
  bar->setPercentage(static_cast<float>(r * 100.0));
  const double length = bar->getContentSize().width * bar->getScaleX();
  // Puts the star and the counter at the bar's filled end. For example, a drawn length of 400 at r
  // ≈ 0.709 gives `kBarEndX` minus about 116.
  const float x = static_cast<float>(kBarEndX - (1.0 - r) * length);
  // Below the top threshold, the star is hidden while progress is 0. From the top threshold on,
  // the counter and its text are hidden and only the star remains.
  if (progress < top) {
    if (progress < 1) {
      setShown(guideStar, false);
    } else {
      setShown(guideStar, true);
      if (guideStar != nullptr) guideStar->setPositionX(x);
    }
    setShown(progressCurrent, true);
    setShown(m_successCount, true);
  } else {
    setShown(guideStar, true);
    if (guideStar != nullptr) guideStar->setPositionX(x);
    setShown(progressCurrent, false);
    setShown(m_successCount, false);
  }
  if (progressCurrent != nullptr) progressCurrent->setPositionX(x);
  if (m_successCount != nullptr) m_successCount->setPositionX(x);
}

// The pressed button's tag is the tier index.
void FBInviteActivityLayer::onRewadClick(CCObject* sender, unsigned int) {
  auto* pressed = dynamic_cast<CCNode*>(sender);
  if (pressed == nullptr) return;
  const int n = pressed->getTag();
  if (n < 0 || n >= kTiers) return;
  const std::vector<std::string> thresholds = split(m_thresholdList, ',');
  const std::vector<std::string> rewards = split(m_rewardList, ',');
  if (n >= static_cast<int>(thresholds.size()) || n >= static_cast<int>(rewards.size())) return;
  const std::string& threshold = thresholds[n];
  // A tier is claimed once: a second press (or a stale button) sends nothing.
  if (claimedHas(threshold) || progressOf() < CommUtil::toInt(threshold)) return;
  if (CCControlButton* button = m_buttonMap[n]) {
    button->setEnabled(false);
    if (m_rewardMap[n] != nullptr) {
      m_rewardMap[n]->stopActionByTag(kPulseTag);
      m_rewardMap[n]->setScale(m_iconScale[n]);
    }
    setShown(m_numMap[n], false);
    setShown(button, false);
    setShown(m_rewardMap[n], false);
    setShown(m_claimedMap[n], true);
  }
  // Adding the threshold to the controller's claimed list makes `claimedHas` true for later
  // presses and redraws.
  if (CCArray* claimed = state()->getClaimedThresholds()) {
    claimed->addObject(CCString::create(threshold));
  }
  std::string item;
  std::string count;
  splitReward(rewards[n], &item, &count);
  std::string flyKind;
  std::string creditedItem = item;
  const int amount = CommUtil::toInt(count);
  // `credit` can rewrite the item id and set the fly kind. Its result goes to `TierCommand::claim`
  // together with the original item and this page.
  const TierCommand::Credit how = TierCommand::credit(&creditedItem, amount, 1, &flyKind);
  TierCommand::claim(m_kind, threshold, item, amount, how, this);
  // Starts the flight at tier n's icon in page space; for tier 2 that is x = 2 × 186.6 + 137.8 =
  // 511.
  const CCPoint at(static_cast<float>(n * 186.6 + 137.8), 440.8f);
  UIUtil::playRewardAni(getDisplyObject() != nullptr ? getDisplyObject()->convertToWorldSpace(at)
                                                     : at,
                        1, 1.65f, (creditedItem + ".png").c_str(), 0.5f, 1, flyKind, amount,
                        CommUtil::toInt(creditedItem),
                        CCCallFuncND::create(this, callfuncND_selector(FBInviteActivityLayer::rewardBack),
                                             reinterpret_cast<void*>(static_cast<intptr_t>(
                                                 CommUtil::toInt(creditedItem)))),
                        kLootContainer);
}

// Credits and flies a reward text from a point without marking a tier or sending a claim.
void FBInviteActivityLayer::rewardAction(std::string rewardText, CCPoint at) {
  std::string item;
  std::string count;
  splitReward(rewardText, &item, &count);
  const int amount = CommUtil::toInt(count);
  std::string flyKind;
  TierCommand::credit(&item, amount, 1, &flyKind);
  const int id = CommUtil::toInt(item);
  const CCPoint start =
      getDisplyObject() != nullptr ? getDisplyObject()->convertToWorldSpace(at) : at;
  UIUtil::playRewardAni(start, 1, 1.65f, (item + ".png").c_str(), 0.5f, 1, flyKind, amount, id,
                        CCCallFuncND::create(this,
                                             callfuncND_selector(FBInviteActivityLayer::rewardBack),
                                             reinterpret_cast<void*>(static_cast<intptr_t>(id))),
                        kLootContainer);
}

// The callback data is the item id packed in `onRewadClick`, `rewardAction` or `onContributeBtn`;
// the matching child is removed from the loot container.
void FBInviteActivityLayer::rewardBack(CCNode*, void* data) {
  UIUtil::removeChildFromLayer(kLootContainer,
                               static_cast<int>(reinterpret_cast<intptr_t>(data)));
}

// -- contribution panel ---------------------------------------------------------

void FBInviteActivityLayer::onGameTickUpdate() {
  // Clamps the chosen count to 0..held and then enables the buttons to match, so it also serves as
  // the panel's refresh.
  if (m_chosenCount > m_heldCount) m_chosenCount = m_heldCount;
  if (m_chosenCount < 0) m_chosenCount = 0;
  setEnabled(m_plusBtn, m_chosenCount < m_heldCount);
  setEnabled(m_minusBtn, m_chosenCount > 0);
  setEnabled(m_contributeBtn, m_chosenCount > 0);
  setText(m_activityItemCount, std::to_string(m_chosenCount));
}

// Each tick moves the count by one in the held direction.
void FBInviteActivityLayer::step() {
  if (m_holdDirection == kHoldPlus) {
    ++m_chosenCount;
  } else if (m_holdDirection == kHoldMinus) {
    --m_chosenCount;
  }
  onGameTickUpdate();
  // The repeat ends at the bound of the held direction.
  if ((m_holdDirection == kHoldPlus && m_chosenCount >= m_heldCount) ||
      (m_holdDirection == kHoldMinus && m_chosenCount <= 0)) {
    stopRepeat();
  }
}

void FBInviteActivityLayer::ontimeTick(float) { step(); }

void FBInviteActivityLayer::startRepeat(int direction) {
  // Cancels any earlier schedule so only one repeat runs. The immediate `step` makes the press
  // change the count before the first tick.
  stopRepeat();
  m_holdDirection = direction;
  m_repeating = true;
  CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
      schedule_selector(FBInviteActivityLayer::ontimeTick), this, kRepeatSeconds, false);
  step();
}

void FBInviteActivityLayer::stopRepeat() {
  // The flag keeps a selector that was never scheduled from being unscheduled.
  if (m_repeating) {
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(FBInviteActivityLayer::ontimeTick), this);
  }
  m_repeating = false;
}

void FBInviteActivityLayer::onMinusBtnDown(CCObject*, unsigned int) { startRepeat(kHoldMinus); }
void FBInviteActivityLayer::onPlusBtnDown(CCObject*, unsigned int) { startRepeat(kHoldPlus); }

// Release ends the hold and clears its direction.
void FBInviteActivityLayer::onMinusBtn(CCObject*, unsigned int) {
  stopRepeat();
  m_holdDirection = 0;
  setEnabled(m_minusBtn, m_chosenCount > 0);
}

void FBInviteActivityLayer::onPlusBtn(CCObject*, unsigned int) {
  stopRepeat();
  m_holdDirection = 0;
  setEnabled(m_plusBtn, m_chosenCount < m_heldCount);
}

// Rejects counts outside 1..held. For 3 items at 5 reward each, it removes 3 of the event item
// from the package and credits 15 of the reward.
void FBInviteActivityLayer::onContributeBtn(CCObject*, unsigned int) {
  const int c = m_chosenCount;
  if (c <= 0 || c > m_heldCount) return;
  TKGlobalActivityController* s = state();
  const int eventItem = s->getActivityItem();
  if (TKGameSession* session = TKGameObjectManager::shared()->getSession()) {
    session->updatePackageItemCountById(eventItem, -c);
  }
  const int rewardId = s->getActivityItemAwardId();
  const int rewardCount = c * s->getActivityItemAwardNum();
  TierCommand::Credit how = TierCommand::kNothing;
  std::string rewardItem = std::to_string(rewardId);
  // A reward id of 0 means no reward: nothing is credited and a reward count of 0 is sent.
  if (rewardId != 0) {
    std::string flyKind;
    std::string credited = rewardItem;
    how = TierCommand::credit(&credited, rewardCount, 1, &flyKind);
    const CCPoint at(137.8f, 140.8f);
    const int id = CommUtil::toInt(credited);
    UIUtil::playRewardAni(
        getDisplyObject() != nullptr ? getDisplyObject()->convertToWorldSpace(at) : at, 1, 1.65f,
        (credited + ".png").c_str(), 0.5f, 1, flyKind, rewardCount, id,
        CCCallFuncND::create(this, callfuncND_selector(FBInviteActivityLayer::rewardBack),
                             reinterpret_cast<void*>(static_cast<intptr_t>(id))),
        kLootContainer);
  }
  // The server counts the items whatever the reward per item: the page does
  // too.
  m_heldCount -= c;
  s->setUserNum(s->getUserNum() + c);
  s->setAllTotalPoints(s->getAllTotalPoints() + c);
  // A partial contribution keeps the chosen count until `onGameTickUpdate` clamps it. For example,
  // held 5 with 3 chosen leaves 2 held and 2 chosen.
  if (m_heldCount <= 0) m_chosenCount = 0;
  TierCommand::contribute(c, eventItem, rewardItem, rewardId != 0 ? rewardCount : 0, how, this);
  onGameTickUpdate();
  showDetail("trainOrder");
}

// Gives back the held count and redraws. The controller's user and total counts are not changed
// here.
void FBInviteActivityLayer::contributionRefused(int count) {
  m_heldCount += count;
  redraw();
}

// A negative count is stored as 0.
void FBInviteActivityLayer::setHeldCount(int count) { m_heldCount = count < 0 ? 0 : count; }

// Does nothing while the page has no display object.
void FBInviteActivityLayer::redraw() {
  if (getDisplyObject() == nullptr) return;
  if (m_kind == "contributeActivity") onGameTickUpdate();
  showDetail(m_kind == "fbInvite" ? m_kind : "trainOrder");
}

// -- invitation -------------------------------------------------------------------

void FBInviteActivityLayer::onParticipateBtn(CCObject*, unsigned int) {
  // Without a login this only starts the login, so the player has to press again afterwards.
  if (!TKUtilies::fbIsLogin()) {
    TKUtilies::fbLogin();
    return;
  }
  // The excluded list is today's sends plus the ids of friends who already play, joined by commas,
  // and the picker opens in "invite" mode with it.
  std::string exclude = state()->getSendToday();
  TKGameSession* s = session();
  CCArray* playing = s != nullptr ? s->fbFriendList : nullptr;
  for (unsigned int i = 0; playing != nullptr && i < playing->count(); ++i) {
    auto* friendPlayer = dynamic_cast<TKPlayer*>(playing->objectAtIndex(i));
    if (friendPlayer == nullptr || friendPlayer->facebookId.empty()) continue;
    if (!exclude.empty()) exclude += ",";
    exclude += friendPlayer->facebookId;
  }
  FriendSelectUI* picker = FriendSelectUI::shared();
  picker->m_mode = "invite";
  picker->m_excludeUids = exclude;
  TKPopupManager::shared()->showPopup(picker, true, nullptr, nullptr, true);
}

}  // namespace TillKeep
