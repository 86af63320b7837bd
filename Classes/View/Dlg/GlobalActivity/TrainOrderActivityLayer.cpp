/*
 * Page for the train-order and contribution events. It shows the all-player goal, a ten-digit
 * counter of the running total, a vertical progress bar with stars, the top contributors list and
 * one reward button. onActive either uses a recent rank list or requests a fresh one, then calls
 * loadData, which runs again when kRankListPosted is posted. loadData fills the labels, progress
 * and list from the controller and turns the button on once the goal is met and a reward can be
 * taken. onRewardBtn claims whichever of the all-player and rank rewards are available.
 */
#include "View/Dlg/GlobalActivity/TrainOrderActivityLayer.h"

#include <algorithm>

#include "Controller/TKGlobalActivityController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Util/CommUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/GlobalActivity/ActivityClaim.h"
#include "View/Dlg/GlobalActivity/ContributorCell.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Widget/TKShowScrollingText.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

constexpr const char* kRankListPosted = "MGlobalRankListSuccess";

TKGlobalActivityController* state() { return TKGlobalActivityController::shared(); }

std::string text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

void setText(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) label->setString(value.c_str());
}

void setShown(CCNode* node, bool shown) {
  if (node != nullptr) node->setVisible(shown);
}

// Returns "" when there is no own rank info or no CCString nickname.
std::string ownName() {
  CCDictionary* mine = state()->getMyRankInfo();
  auto* name = mine != nullptr ? dynamic_cast<CCString*>(mine->objectForKey("nickName")) : nullptr;
  return name != nullptr ? name->getCString() : "";
}

// Prefers the non-empty "rank" text of the own row and falls back to the controller's numeric
// rank.
std::string ownRank() {
  CCDictionary* mine = state()->getMyRankInfo();
  auto* rank = mine != nullptr ? dynamic_cast<CCString*>(mine->objectForKey("rank")) : nullptr;
  if (rank != nullptr && rank->length() > 0) return rank->getCString();
  return std::to_string(state()->getMyRank());
}

// Shows the localized text for key, filled with the player's nickname, as red scrolling text.
void notice(const char* key) {
  TKShowScrollingText::create(
      TKLocalization::sharedLocalization()->getTextEx(key, ownName().c_str()), CCPointZero, 3.0f,
      ccc3(255, 0, 0), 32.0f);
}

}  // namespace

TrainOrderActivityLayer* TrainOrderActivityLayer::create() {
  auto* page = new TrainOrderActivityLayer();
  if (!page->init()) {
    delete page;
    return nullptr;
  }
  page->autorelease();
  return page;
}

bool TrainOrderActivityLayer::init() { return GameUIFactory::init(); }

// Removes the rank-list observer added in onActive before releasing the list and every bound node.
TrainOrderActivityLayer::~TrainOrderActivityLayer() {
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kRankListPosted);
  CC_SAFE_RELEASE(m_list);
  CCNode* members[] = {enabledTouchbtn, m_totalNumTTF, m_leftTimeTTF, m_topContributorsTTF,
                       m_rewardNumTTF,  guideStar,     guidePro,      progressLayer,
                       m_activityImg,   m_contributorLayer, m_rewardBtn, m_rewardIcon};
  for (CCNode* node : members) CC_SAFE_RELEASE(node);
  for (CCLabelTTF* digit : m_total) CC_SAFE_RELEASE(digit);
  for (CCSprite* star : m_proStar) CC_SAFE_RELEASE(star);
}

void TrainOrderActivityLayer::purgePopup() {}

void TrainOrderActivityLayer::newTrainOrderActivity(CCLayer* layer, std::string kind) {
  m_kind = kind;
  readCcbiFile("trainOrderActivity.ccbi", "TrainOrderActivityLayer", layer,
               GlobalActivityLayer::kPopupTag, 0, false);
  if (getDisplyObject() != nullptr) getDisplyObject()->setScale(1.0f);
}

void TrainOrderActivityLayer::onEnter() {
  GameUIFactory::onEnter();
  if (m_list != nullptr && m_list->getTableView() != nullptr) {
    m_list->getTableView()->setTouchEnabled(true);
  }
}

void TrainOrderActivityLayer::onExit() {
  GameUIFactory::onExit();
  if (m_list != nullptr && m_list->getTableView() != nullptr) {
    m_list->getTableView()->setTouchEnabled(false);
  }
}

SEL_MenuHandler TrainOrderActivityLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler TrainOrderActivityLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                           const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onRewardBtn") return cccontrol_selector(TrainOrderActivityLayer::onRewardBtn);
  return nullptr;
}

bool TrainOrderActivityLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                        CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
#define PAGE_BIND(m) \
  if (name == #m) return bindTypedMember(m, node);
  PAGE_BIND(enabledTouchbtn)
  PAGE_BIND(m_totalNumTTF)
  PAGE_BIND(m_leftTimeTTF)
  PAGE_BIND(m_topContributorsTTF)
  PAGE_BIND(m_rewardNumTTF)
  PAGE_BIND(guideStar)
  PAGE_BIND(guidePro)
  PAGE_BIND(progressLayer)
  PAGE_BIND(m_activityImg)
  PAGE_BIND(m_contributorLayer)
  PAGE_BIND(m_rewardBtn)
  PAGE_BIND(m_rewardIcon)
#undef PAGE_BIND
  for (int i = 0; i < 10; ++i) {
    // CCB names m_total1 to m_total10 fill m_total[0] to m_total[9], and m_proStar1 to m_proStar5
    // fill m_proStar[0] to m_proStar[4].
    if (name == "m_total" + std::to_string(i + 1)) return bindTypedMember(m_total[i], node);
  }
  for (int i = 0; i < 5; ++i) {
    if (name == "m_proStar" + std::to_string(i + 1)) return bindTypedMember(m_proStar[i], node);
  }
  return false;
}

// Looks up a bound node by the same names the CCB binding uses, or returns null for an unknown
// name.
CCNode* TrainOrderActivityLayer::member(const std::string& name) const {
  const struct {
    const char* name;
    CCNode* node;
  } named[] = {{"enabledTouchbtn", enabledTouchbtn},
               {"m_totalNumTTF", m_totalNumTTF},
               {"m_leftTimeTTF", m_leftTimeTTF},
               {"m_topContributorsTTF", m_topContributorsTTF},
               {"m_rewardNumTTF", m_rewardNumTTF},
               {"guideStar", guideStar},
               {"guidePro", guidePro},
               {"progressLayer", progressLayer},
               {"m_activityImg", m_activityImg},
               {"m_contributorLayer", m_contributorLayer},
               {"m_rewardBtn", m_rewardBtn},
               {"m_rewardIcon", m_rewardIcon}};
  for (const auto& n : named) {
    if (name == n.name) return n.node;
  }
  for (int i = 0; i < 10; ++i) {
    if (name == "m_total" + std::to_string(i + 1)) return m_total[i];
  }
  for (int i = 0; i < 5; ++i) {
    if (name == "m_proStar" + std::to_string(i + 1)) return m_proStar[i];
  }
  return nullptr;
}

void TrainOrderActivityLayer::initialize() {
  if (enabledTouchbtn != nullptr) enabledTouchbtn->setTouchPriority(0);
  if (m_contributorLayer != nullptr) m_contributorLayer->setTouchPriority(0);
  setText(m_topContributorsTTF, text("G_Top"));
  const std::string& all = state()->getAllAward();
  const std::string::size_type colon = all.find(':');
  // The count is the text after the first colon of the all-player award. For example, "100021:500"
  // shows "x500", and text without a colon shows "x".
  m_rewardNum = colon == std::string::npos ? "" : all.substr(colon + 1);
  setText(m_rewardNumTTF, "x" + m_rewardNum);
  // The icon is the reward's own item (the server's reward may be coins as
  // well as cash); the claim credits that item.
  int item = 0;
  int count = 0;
  if (m_rewardIcon != nullptr && ActivityClaim::parseReward(all, &item, &count)) {
    CCSpriteFrame* frame = TKTextureController::shared()->createSpriteFrameTryFromSheet(
        (std::to_string(item) + ".png").c_str());
    if (frame != nullptr) m_rewardIcon->setDisplayFrame(frame);
  }
  // Builds a bar progress timer from guidePro's frame that fills upward from the bottom, tagged
  // kBarTag so loadData can find it. guidePro itself is then hidden.
  if (guidePro != nullptr && progressLayer != nullptr && guidePro->displayFrame() != nullptr) {
    CCSprite* picture = CCSprite::createWithSpriteFrame(guidePro->displayFrame());
    CCProgressTimer* bar = CCProgressTimer::create(picture);
    bar->setType(kCCProgressTimerTypeBar);
    bar->setMidpoint(CCPoint(0, 0));
    bar->setBarChangeRate(CCPoint(0, 1));
    bar->setTag(kBarTag);
    progressLayer->addChild(bar, 0);
    bar->setScaleX(0.9f);
    bar->setScaleY(0.79f);
    bar->setPosition(CCPoint(43, 195));
    guidePro->setVisible(false);
  }
  // The button stays off until loadData finds the goal met and a reward available.
  if (m_rewardBtn != nullptr) m_rewardBtn->setEnabled(false);
}

void TrainOrderActivityLayer::onReloadCCB() {
  // Clearing progressLayer first keeps a reload from adding a second tagged bar.
  if (progressLayer != nullptr) progressLayer->removeAllChildrenWithCleanup(true);
  initialize();
}

void TrainOrderActivityLayer::onActive() {
  TKGlobalActivityController* s = state();
  // A rank list fetched within kRankFreshSeconds is reused without a request. The event kind is
  // read from the controller.
  if (CommUtil::getCurrentTime() - s->getRankListTime() <= kRankFreshSeconds) {
    loadData(nullptr);
    return;
  }
  const std::string& kind = s->getActivityKind();
  if (kind == "trainOrder") {
    s->getTrainOrderRankList("TrainOrderActivity");
  } else if (kind == "contributeActivity") {
    s->getTrainOrderRankList("ContributeActivity");
  }
  // Draws at once with the data already held. The notification triggers a redraw when the
  // requested list arrives.
  CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
      this, callfuncO_selector(TrainOrderActivityLayer::loadData), kRankListPosted, nullptr);
  loadData(nullptr);
}

// m_total[0] holds the units digit. For example, 4072 shows 2, 7, 0, 4 in m_total[0] to m_total[3]
// and 0 in the rest. The last slot is not reduced modulo 10, so it keeps everything above the
// ninth digit.
void TrainOrderActivityLayer::setNowNum(int n) {
  const long long value = n;
  long long power = 1;
  for (int k = 0; k < 10; ++k) {
    long long digit = value / power;
    if (k < 9) digit %= 10;
    setText(m_total[k], std::to_string(digit));
    power *= 10;
  }
}

void TrainOrderActivityLayer::loadData(CCObject*) {
  TKGlobalActivityController* s = state();
  for (CCSprite* star : m_proStar) setShown(star, false);
  setText(m_leftTimeTTF, text("SpecialLbTime") + s->getLeftTime(s->getEndTime()));
  const int goal = s->getAllAwardLimit();
  const int total = s->getAllTotalPoints();
  setText(m_totalNumTTF, std::to_string(goal));
  setNowNum(total);
  renderContributorCell();
  auto* bar = progressLayer != nullptr
                  ? dynamic_cast<CCProgressTimer*>(progressLayer->getChildByTag(kBarTag))
                  : nullptr;
  if (bar == nullptr) return;
  // The total is capped at the goal, and the +0.1 keeps the ratio defined for a goal of 0. For
  // example, goal 1000 with total 500 gives r 0.49995 and p about 50, which shows stars 0 to 2
  // (thresholds 5, 25, 45) but not star 3 (65).
  const double r = std::min(total, goal) / (goal + 0.1);
  const double p = r * 100.0;
  const double bounds[4] = {5, 25, 45, 65};
  for (int i = 0; i < 4; ++i) setShown(m_proStar[i], p > bounds[i]);
  bar->setPercentage(static_cast<float>(p));
  const double height = bar->getContentSize().height * bar->getScaleY();
  // Moves the marker star down from 396.8 by the unfilled share of the scaled bar height.
  const float y = static_cast<float>(396.8 - (1.0 - r) * height);
  if (guideStar != nullptr) guideStar->setPositionY(y);
  if (total < goal) return;
  // The fifth star and the pulsing button appear only once the goal is reached and at least one
  // reward can be taken.
  if (s->canGetGlobalReward() || s->canGetRankReward()) {
    setShown(m_proStar[4], true);
    if (m_rewardBtn != nullptr) {
      m_rewardBtn->setEnabled(true);
      m_rewardBtn->stopAllActions();
      m_rewardBtn->runAction(CCRepeatForever::create(CCSequence::create(
          CCScaleTo::create(0.5f, 1.1f), CCScaleTo::create(0.5f, 1.0f), nullptr)));
    }
  }
}

void TrainOrderActivityLayer::renderContributorCell() {
  CCArray* rows = state()->getRankRows();
  const int count = rows != nullptr ? static_cast<int>(rows->count()) : 0;
  if (m_list == nullptr) {
    m_list = TKTableViewExt<ContributorCell>::create();
    if (m_list == nullptr) return;
    m_list->retain();
    m_list->setPosition(CCPoint(10, -15));
    if (m_contributorLayer != nullptr) m_contributorLayer->addChild(m_list);
  }
  m_list->setProperty(count, kCCScrollViewDirectionHorizontal, 420, 190, 160, 150);
}

// The pulse and button are stopped first, so a second press during the claim does nothing here.
// Each available reward is marked taken before its claim is sent, and each is followed by its own
// notice.
void TrainOrderActivityLayer::onRewardBtn(CCObject*, unsigned int) {
  if (m_rewardBtn != nullptr) {
    m_rewardBtn->stopAllActions();
    m_rewardBtn->setScale(1.0f);
    m_rewardBtn->setEnabled(false);
  }
  TKGlobalActivityController* s = state();
  if (s->canGetGlobalReward()) {
    s->setAllAwardTaken(true);
    ActivityClaim::claim(ActivityClaim::kAllPlayers, s->getAllAward(), "");
    notice("ge_everyone_got");
  }
  if (s->canGetRankReward()) {
    s->setRankAwardTaken(1);
    ActivityClaim::claim(ActivityClaim::kRank, s->getMyRankReward(), ownRank());
    notice("ge_ranklist_award");
  }
}

}  // namespace TillKeep
