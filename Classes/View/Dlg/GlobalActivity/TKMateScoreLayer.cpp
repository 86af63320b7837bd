/*
 * Ranking page of the animal-mate event, filled from the shared activity controller. initialize
 * writes the player's own row, the two reward lines and the claim button's state, and onActive
 * builds or refreshes the table of TKMateScoreItem cells. onRewardBtn credits the rank reward
 * locally, marks it claimed and plays the flight before sending "getRankAward". A MateClaim object
 * then either takes the credit and the claimed state back on failure, or replaces the purse
 * figures with the server's on success.
 */
#include "View/Dlg/GlobalActivity/TKMateScoreLayer.h"

#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKLocalization.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/UIUtil.h"
#include "View/Dlg/GlobalActivity/ActivityClaim.h"
#include "View/Dlg/GlobalActivity/GlobalActivityLayer.h"
#include "View/Dlg/GlobalActivity/TKMateScoreItem.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Iso/TKIsoEntity.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

constexpr int kLootContainer = 2500;

TKGlobalActivityController* state() { return TKGlobalActivityController::shared(); }

// Returns "" when the row is null, the key is absent or the value is not a CCString, so callers
// never see null text.
std::string field(CCDictionary* row, const char* key) {
  auto* value = row != nullptr ? dynamic_cast<CCString*>(row->objectForKey(key)) : nullptr;
  return value != nullptr ? value->getCString() : "";
}

// One rank-reward claim sent: a refusal takes back exactly its credit and
// the claimed state; a payment's figures replace the screen's.
class MateClaim : public CCObject {
 public:
  MateClaim(int item, int count) : m_item(item), m_count(count) {}
  // For each of points, coin and exp the server sends, the difference from what the player holds
  // is applied. For example, a server "points" of 120 against 100 held gives
  // updatePlayerData("points", 20). Values that are missing, not CCString or negative leave that
  // figure alone, and the long long difference is clamped back into int.
  void onPaid(CCObject* result) {
    auto* reply = dynamic_cast<TKNetResult*>(result);
    CCDictionary* data = reply != nullptr ? reply->getResultData() : nullptr;
    TKPlayer* me = TKGameObjectManager::shared()->getActivePlayer();
    if (data == nullptr || me == nullptr) return;
    const struct {
      const char* key;
      int held;
    } figures[] = {{"points", me->points}, {"coin", me->coin}, {"exp", me->exp}};
    for (const auto& f : figures) {
      auto* value = dynamic_cast<CCString*>(data->objectForKey(f.key));
      if (value == nullptr || value->intValue() < 0) continue;
      const long long delta = static_cast<long long>(value->intValue()) - f.held;
      if (delta != 0) me->updatePlayerData(f.key, CommUtil::clampToInt(delta));
    }
  }
  // Undoes exactly the count credited in onRewardBtn. Resetting the reward state to 0 lets
  // canClaim turn the button on again.
  void onRefused(CCObject*) {
    ActivityClaim::credit(m_item, m_count, -1);
    state()->setMateActRankRewardState(0);
  }

 private:
  int m_item;
  int m_count;
};

}  // namespace

TKMateScoreLayer* TKMateScoreLayer::create() {
  auto* page = new TKMateScoreLayer();
  if (!page->init()) {
    delete page;
    return nullptr;
  }
  page->autorelease();
  return page;
}

bool TKMateScoreLayer::init() { return GameUIFactory::init(); }

// Releases the list and the head node it retained, plus every CCB-bound member.
TKMateScoreLayer::~TKMateScoreLayer() {
  CC_SAFE_RELEASE(m_list);
  CC_SAFE_RELEASE(m_head);
  for (CCObject* member : std::initializer_list<CCObject*>{
           m_itemLayer, m_timeTxt, m_hintTxt, m_loadingTxt, m_numTxt, m_nameTxt, m_scoreTxt,
           m_levelTxt, m_pPortraitImage, lifeFriendbg, warnConfirmBtn}) {
    CC_SAFE_RELEASE(member);
  }
}

// The kind argument is ignored. Scale is forced to 1 after loading.
void TKMateScoreLayer::newTrainOrderActivity(CCLayer* layer, std::string) {
  readCcbiFile("mateScoreLayer.ccbi", "TKMateScoreLayer", layer, GlobalActivityLayer::kPopupTag, 0,
               false);
  if (getDisplyObject() != nullptr) getDisplyObject()->setScale(1.0f);
}

// The table's touches follow the page: on while it is on stage, off after it leaves.
void TKMateScoreLayer::onEnter() {
  GameUIFactory::onEnter();
  if (m_list != nullptr && m_list->getTableView() != nullptr) {
    m_list->getTableView()->setTouchEnabled(true);
  }
}

void TKMateScoreLayer::onExit() {
  GameUIFactory::onExit();
  if (m_list != nullptr && m_list->getTableView() != nullptr) {
    m_list->getTableView()->setTouchEnabled(false);
  }
}

SEL_CCControlHandler TKMateScoreLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                    const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onBuyClick") return cccontrol_selector(TKMateScoreLayer::onRewardBtn);
  return nullptr;
}

bool TKMateScoreLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                 CCNode* node) {
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "m_itemLayer") return bindTypedMember(m_itemLayer, node);
  if (name == "m_timeTxt") return bindTypedMember(m_timeTxt, node);
  if (name == "m_hintTxt") return bindTypedMember(m_hintTxt, node);
  if (name == "m_loadingTxt") return bindTypedMember(m_loadingTxt, node);
  if (name == "m_numTxt") return bindTypedMember(m_numTxt, node);
  if (name == "m_nameTxt") return bindTypedMember(m_nameTxt, node);
  if (name == "m_scoreTxt") return bindTypedMember(m_scoreTxt, node);
  if (name == "m_levelTxt") return bindTypedMember(m_levelTxt, node);
  if (name == "m_pPortraitImage") return bindTypedMember(m_pPortraitImage, node);
  if (name == "lifeFriendbg") return bindTypedMember(lifeFriendbg, node);
  if (name == "warnConfirmBtn") return bindTypedMember(warnConfirmBtn, node);
  return false;
}

// All of these must hold: own rank info exists, the reward state is 0 (unclaimed), and now is
// between the event end time and the award end time, both inclusive. The rank must be 1 to 100. A
// missing or non-numeric rank goes through CommUtil::toInt and fails unless it lands in that
// range.
bool TKMateScoreLayer::canClaim() {
  TKGlobalActivityController* s = state();
  CCDictionary* mine = s->getMateMyRankInfo();
  if (mine == nullptr || s->getMateRankRewardState() != 0) return false;
  const int now = CommUtil::getCurrentTime();
  if (now < s->getMateEndTime() || now > s->getMateAwardEndTime()) return false;
  const int rank = CommUtil::toInt(field(mine, "rank").c_str());
  return rank >= 1 && rank <= 100;
}

void TKMateScoreLayer::initialize() {
  // The head node is created and retained once. Later reloads only re-point it at the newly bound
  // portrait and background.
  if (m_head == nullptr) {
    m_head = TKHeadImgNode::create();
    if (m_head != nullptr) m_head->retain();
  }
  if (m_head != nullptr) {
    m_head->initHeadImg(m_pPortraitImage, 0.5f);
    m_head->initHeadImgBg(lifeFriendbg);
  }
  TKGlobalActivityController* s = state();
  if (CCDictionary* mine = s->getMateMyRankInfo()) {
    // Falls back to the game uid when the nickname is empty.
    std::string name = field(mine, "nickName");
    if (name.empty()) name = field(mine, "gameuid");
    const struct {
      CCLabelTTF* label;
      std::string value;
    } own[] = {{m_numTxt, field(mine, "rank")},
               {m_nameTxt, name},
               {m_scoreTxt, CommUtil::int2String(s->getMateMyScore())},
               {m_levelTxt, field(mine, "level")}};
    for (const auto& o : own) {
      if (o.label != nullptr) UIUtil::fitLabelText(o.label, o.value, true);
    }
  }
  TKLocalization* texts = TKLocalization::sharedLocalization();
  for (auto rule : {std::make_pair(m_timeTxt, "mateRewardInfo"),
                    std::make_pair(m_hintTxt, "mateRewardInfo1")}) {
    if (rule.first == nullptr) continue;
    UIUtil::fitLabelText(rule.first, texts->getRawText(rule.second), false);
    rule.first->setAnchorPoint(CCPoint(0, 0.5f));
  }
  if (warnConfirmBtn != nullptr) {
    warnConfirmBtn->setVisible(true);
    warnConfirmBtn->setTitleForState(CCString::create(texts->getRawText("Receive")),
                                     CCControlStateNormal);
    // The button is shown with the "Receive" title whether or not it can be pressed. canClaim
    // decides only its enabled state.
    warnConfirmBtn->setEnabled(canClaim());
  }
  if (m_itemLayer != nullptr) m_itemLayer->setTouchPriority(0);
}

void TKMateScoreLayer::onReloadCCB() { initialize(); }

void TKMateScoreLayer::onActive() { renderContributorCell(); }

// The table is created, retained and attached to m_itemLayer on the first call only. Later calls
// just reset it to the current row count, which is 0 when the controller has no rows.
void TKMateScoreLayer::renderContributorCell() {
  CCArray* rows = state()->getMateRankRows();
  const int count = rows != nullptr ? static_cast<int>(rows->count()) : 0;
  if (m_list == nullptr) {
    m_list = TKTableViewExt<TKMateScoreItem>::create();
    if (m_list == nullptr) return;
    m_list->retain();
    m_list->setPosition(CCPoint(10, -5));
    if (m_itemLayer != nullptr) m_itemLayer->addChild(m_list);
  }
  m_list->setProperty(count, kCCScrollViewDirectionVertical, 780, 250, 740, 68);
}

// The claim is applied locally before the server answers, and the page closes as soon as the
// command is sent.
void TKMateScoreLayer::onRewardBtn(CCObject*, unsigned int) {
  CCLog("on reward btn");
  TKGlobalActivityController* s = state();
  // The button is on only inside the claim window; a press that comes
  // anyway (a second press before it turned off) claims nothing.
  if (!canClaim()) return;
  const std::string rankText = field(s->getMateMyRankInfo(), "rank");
  const std::string reward = s->getMateRewardByRank(CommUtil::toInt(rankText.c_str()));
  if (reward.empty()) return;
  std::vector<std::string> parts;
  CommUtil::splitStr(reward, ":", parts);
  // The reward text must split into exactly two parts around ":" before parseReward reads the item
  // and count.
  if (parts.size() != 2) return;
  int item = 0;
  int count = 0;
  if (!ActivityClaim::parseReward(reward, &item, &count)) return;
  // Marking the reward claimed and disabling the button before any crediting makes canClaim false,
  // so a second press returns early.
  s->setMateActRankRewardState(1);
  if (warnConfirmBtn != nullptr) warnConfirmBtn->setEnabled(false);

  ActivityClaim::credit(item, count, 1);
  const std::string image = std::to_string(item) + ".png";
  // From the board's building, or the screen centre when the board was
  // opened from elsewhere.
  const CCSize screen = CCDirector::sharedDirector()->getWinSize();
  CCPoint from(screen.width / 2, screen.height / 2);
  TKIsoEntity* building = GlobalActivityLayer::shared()->getBuilding();
  // Uses the building's position converted to world space only when it is in a node tree.
  // Otherwise the flight starts at the screen centre.
  if (building != nullptr && building->getParent() != nullptr) {
    from = building->getParent()->convertToWorldSpace(building->getPosition());
  }
  UIUtil::playRewardAni(from, 1, 1.65f, image.c_str(), 0.5f, 1, "storage", count, item,
                        UIUtil::lootFlightEnd(item), kLootContainer);

  auto* claim = new MateClaim(item, count);
  claim->autorelease();
  TKNetCommand* command = TKNetCommand::create();
  command->setCommand("other/ActivityBase");
  command->add("activitykey", "AnimalMateActivity");
  command->add("action", "getRankAward");
  CCDictionary* params = CCDictionary::create();
  // The server gets the rank text as read from the own row, not the parsed number.
  params->setObject(CCString::create(rankText), "rank");
  command->add("activityParams", params);
  command->setSuccessCallback(
      CCCallFuncO::create(claim, callfuncO_selector(MateClaim::onPaid), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(claim, callfuncO_selector(MateClaim::onRefused), nullptr));
  command->doSend();
  close();
}

}  // namespace TillKeep
