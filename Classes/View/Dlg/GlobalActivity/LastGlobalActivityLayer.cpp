/*
 * Builds the event board's page for an ended event: the layout is loaded into the board's content
 * layer, initialize fills its labels from localized texts and the controller's all-award string,
 * and a horizontal table lists the ranked contributors. onActive requests the ranking only while
 * getRankListTime is 0 and subscribes to the rank-list notification, so renderContributorCell runs
 * once at once and again when the data is posted. The table is created on the first render,
 * retained, and only has its row count reset afterwards. The destructor removes the observer
 * before releasing the held nodes.
 */
#include "View/Dlg/GlobalActivity/LastGlobalActivityLayer.h"

#include "Controller/TKGlobalActivityController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKLocalization.h"
#include "Util/UIUtil.h"
#include "View/Dlg/GlobalActivity/ContributorCell.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// The notification that reruns renderContributorCell; the destructor removes the observer under
// this same name.
constexpr const char* kRankListPosted = "MGlobalRankListSuccess";

TKGlobalActivityController* state() { return TKGlobalActivityController::shared(); }

// Skips null labels, because a layout without a given member leaves that pointer null.
void fit(CCLabelTTF* label, const std::string& value) {
  if (label != nullptr) UIUtil::fitLabelText(label, value, false);
}

std::string text(const char* key) { return TKLocalization::sharedLocalization()->getRawText(key); }

}  // namespace

// Two-step creation: a failed init deletes the page and returns null, and a page that succeeds is
// autoreleased, so the caller must retain it to keep it.
LastGlobalActivityLayer* LastGlobalActivityLayer::create() {
  auto* page = new LastGlobalActivityLayer();
  if (!page->init()) {
    delete page;
    return nullptr;
  }
  page->autorelease();
  return page;
}

bool LastGlobalActivityLayer::init() { return GameUIFactory::init(); }

LastGlobalActivityLayer::~LastGlobalActivityLayer() {
  // Removed first, so a later post cannot call renderContributorCell on a destroyed page.
  CCSafeNotificationCenter::sharedNotificationCenter()->removeObserver(this, kRankListPosted);
  // Balances the retain in renderContributorCell.
  CC_SAFE_RELEASE(m_list);
  CC_SAFE_RELEASE(m_activityTitleTF);
  CC_SAFE_RELEASE(m_activityDetailTF);
  CC_SAFE_RELEASE(m_globalRewardTF);
  CC_SAFE_RELEASE(m_rewardNumTF);
  CC_SAFE_RELEASE(m_topContributorTF);
  CC_SAFE_RELEASE(m_contributorLayer);
}

void LastGlobalActivityLayer::purgePopup() {}

void LastGlobalActivityLayer::newLastGlobalActivity(CCLayer* layer, std::string kind) {
  // The kind is kept only for getKind; the page's content does not depend on it.
  m_kind = kind;
  readCcbiFile("lastGlobalActivity.ccbi", "LastGlobalActivityLayer", layer,
               GlobalActivityLayer::kPopupTag, 0, false);
  if (getDisplyObject() != nullptr) getDisplyObject()->setScale(1.0f);
}

void LastGlobalActivityLayer::onEnter() {
  GameUIFactory::onEnter();
  // The table takes touches only while the page is on stage, so a page hidden behind another tab
  // does not catch the visible tab's touches.
  if (m_list != nullptr && m_list->getTableView() != nullptr) {
    m_list->getTableView()->setTouchEnabled(true);
  }
}

void LastGlobalActivityLayer::onExit() {
  GameUIFactory::onExit();
  if (m_list != nullptr && m_list->getTableView() != nullptr) {
    m_list->getTableView()->setTouchEnabled(false);
  }
}

SEL_MenuHandler LastGlobalActivityLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler LastGlobalActivityLayer::onResolveCCBCCControlSelector(CCObject*,
                                                                           const char*) {
  return nullptr;
}

bool LastGlobalActivityLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                        CCNode* node) {
  // Binds only this page's own members; unknown names return false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_activityTitleTF") return bindTypedMember(m_activityTitleTF, node);
  if (name == "m_activityDetailTF") return bindTypedMember(m_activityDetailTF, node);
  if (name == "m_globalRewardTF") return bindTypedMember(m_globalRewardTF, node);
  if (name == "m_rewardNumTF") return bindTypedMember(m_rewardNumTF, node);
  if (name == "m_topContributorTF") return bindTypedMember(m_topContributorTF, node);
  if (name == "m_contributorLayer") return bindTypedMember(m_contributorLayer, node);
  return false;
}

void LastGlobalActivityLayer::initialize() {
  if (m_contributorLayer != nullptr) m_contributorLayer->setTouchPriority(0);
  fit(m_activityTitleTF, text("G_AwardText"));
  fit(m_activityDetailTF, text("G_AwardTitle"));
  fit(m_globalRewardTF, text("G_AwardGem"));
  fit(m_topContributorTF, text("G_Top"));
  // Everything after the first colon is the amount, e.g. "x:50" gives "+50"; without a colon the
  // label shows just "+".
  const std::string& all = state()->getAllAward();
  const std::string::size_type colon = all.find(':');
  fit(m_rewardNumTF, "+" + (colon == std::string::npos ? std::string() : all.substr(colon + 1)));
}

void LastGlobalActivityLayer::onReloadCCB() { initialize(); }

void LastGlobalActivityLayer::onActive() {
  TKGlobalActivityController* s = state();
  // A zero time means no ranking is held yet. trainOrder and contributeActivity each map to their
  // own request name, any other kind sends nothing, and the observer is added either way.
  if (s->getRankListTime() == 0) {
    const std::string& kind = s->getActivityKind();
    if (kind == "trainOrder") {
      s->getTrainOrderRankList("TrainOrderActivity");
    } else if (kind == "contributeActivity") {
      s->getTrainOrderRankList("ContributeActivity");
    }
    CCSafeNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(LastGlobalActivityLayer::renderContributorCell), kRankListPosted,
        nullptr);
  }
  // Renders at once from whatever ranking is held, which may be zero rows; a later notification
  // fills the list.
  renderContributorCell(nullptr);
}

void LastGlobalActivityLayer::renderContributorCell(CCObject*) {
  CCArray* rows = state()->getRankRows();
  // Missing rows count as 0, so the table is still built, only empty.
  const int count = rows != nullptr ? static_cast<int>(rows->count()) : 0;
  if (m_list == nullptr) {
    m_list = TKTableViewExt<ContributorCell>::create();
    // If creation fails, the page simply has no list, and the next call tries again.
    if (m_list == nullptr) return;
    m_list->retain();
    m_list->setPosition(CCPoint(10, -25));
    if (m_contributorLayer != nullptr) m_contributorLayer->addChild(m_list);
  }
  // Each call resets the row count, so a ranking posted later replaces the empty list without
  // creating a new table.
  m_list->setProperty(count, kCCScrollViewDirectionHorizontal, 690, 190, 140, 150);
}

}  // namespace TillKeep
