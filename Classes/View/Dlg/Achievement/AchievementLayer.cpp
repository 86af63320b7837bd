/*
 * Shows the achievement popup: a vertical table of the session's achievement records, the
 * completed stages against the total, and a farm score derived from each record's score and its
 * stage thresholds. onActive sizes the table, scrolls to the row of the first record that
 * checkStatus accepts, and fills the texts. A reward claim goes through requestReward, which
 * reserves a single pending id and stage, then through rewardCallBack or rewardFailBack, which
 * both clear that reservation. Success applies the server's values to the player, marks the stage
 * in the record's comma-separated status, closes the popup and drops the id from the stored
 * announced list. shared() keeps one instance until purgePopup releases it.
 */
#include "View/Dlg/Achievement/AchievementLayer.h"

#include <cmath>
#include <sstream>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Model/DAO/TKUserAchievement.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/BuildingUtil.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAchievementDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetCommand.h"
#include "Util/Net/TKNetResult.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Achievement/TKAchievementCell.h"
#include "View/Dlg/TKBindMember.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"

namespace TillKeep {

using namespace engine2d;
using namespace engine2d::extension;

namespace {

// Empty fields in the middle are kept ("1,,0" gives "1", "", "0"); an empty text gives no parts,
// and a trailing separator adds no empty part.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}

// Looks up the static definition by the record's dataId; a definition of another type counts as
// missing.
TKAchievementDefault* rowOf(TKUserAchievement* record) {
  return record == nullptr ? nullptr
                           : dynamic_cast<TKAchievementDefault*>(
                                 TKDatabaseDefault::shared()->objectForKey(record->dataId));
}

TKUserAchievement* recordAt(CCArray* list, unsigned int i) {
  return list != nullptr && i < list->count()
             ? dynamic_cast<TKUserAchievement*>(list->objectAtIndex(i))
             : nullptr;
}

// Reads an integer only when the value is a CCString; a missing key or any other type returns
// fallback, for example the player's current exp.
int textInt(CCDictionary* dict, const char* key, int fallback) {
  auto* s = dict != nullptr ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
  return s != nullptr ? s->intValue() : fallback;
}

}  // namespace

AchievementLayer* AchievementLayer::m_pObjManager = nullptr;

AchievementLayer* AchievementLayer::create() {
  auto* layer = new AchievementLayer();
  layer->init();
  layer->autorelease();
  return layer;
}

// Created on first use and retained, so it survives autorelease until purgePopup.
AchievementLayer* AchievementLayer::shared() {
  if (m_pObjManager == nullptr) {
    m_pObjManager = create();
    m_pObjManager->retain();
  }
  return m_pObjManager;
}

AchievementLayer::AchievementLayer() {
  setCCBFileName("achievementdlg.ccbi");
  setPopupTag(kPopupTag);
  setClassName("AchievementLayer");
}

AchievementLayer::~AchievementLayer() {
  CC_SAFE_RELEASE(closeBtn);
  CC_SAFE_RELEASE(titleTF);
  CC_SAFE_RELEASE(completedTF);
  CC_SAFE_RELEASE(scoreTF);
  CC_SAFE_RELEASE(a_itemLayer);
  CC_SAFE_RELEASE(m_achievement);
  CC_SAFE_RELEASE(m_pTableView);
  CC_SAFE_RELEASE(m_pAchievements);
  // Clears the singleton pointer when this instance is destroyed some other way.
  if (m_pObjManager == this) m_pObjManager = nullptr;
}

// The pointer is cleared before release, so shared() builds a new layer on its next call.
void AchievementLayer::purgePopup() {
  if (m_pObjManager == nullptr) return;
  AchievementLayer* layer = m_pObjManager;
  m_pObjManager = nullptr;
  layer->release();
}

SEL_MenuHandler AchievementLayer::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
  return nullptr;
}

SEL_CCControlHandler AchievementLayer::onResolveCCBCCControlSelector(CCObject* target,
                                                                     const char* name) {
  // Only onCloseBtnClick is bound, and only for this object.
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onCloseBtnClick") {
    return cccontrol_selector(AchievementLayer::onCloseBtnClick);
  }
  return nullptr;
}

bool AchievementLayer::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                 CCNode* node) {
  // Each outlet named in the ccbi file is bound by name through bindTypedMember; any other name or
  // target returns false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "closeBtn") return bindTypedMember(closeBtn, node);
  if (name == "titleTF") return bindTypedMember(titleTF, node);
  if (name == "completedTF") return bindTypedMember(completedTF, node);
  if (name == "scoreTF") return bindTypedMember(scoreTF, node);
  if (name == "a_itemLayer") return bindTypedMember(a_itemLayer, node);
  if (name == "m_achievement") return bindTypedMember(m_achievement, node);
  return false;
}

TKIsoEntity* AchievementLayer::getBuilding() { return m_pBuilding; }
void AchievementLayer::setBuilding(TKIsoEntity* building) { m_pBuilding = building; }

void AchievementLayer::onCloseBtnClick(CCObject*, unsigned int) { close(); }

void AchievementLayer::initialize() {
  // The table is built with no rows first and gets them in renderItemList; the session's list is
  // then held with this layer's own retain.
  initTableView(0);
  CC_SAFE_RELEASE_NULL(m_pAchievements);
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  m_pAchievements = session != nullptr ? session->userAchievementList : nullptr;
  CC_SAFE_RETAIN(m_pAchievements);
}

int AchievementLayer::getAchievementCount() const {
  return m_pAchievements != nullptr ? static_cast<int>(m_pAchievements->count()) : 0;
}

// Creates the table only once, adding it to a_itemLayer when that exists; later calls just reset
// its row count. onReloadCCB releases the table, so the next call builds a new one.
void AchievementLayer::initTableView(int count) {
  m_nCount = count;
  if (m_pTableView == nullptr) {
    m_pTableView = TKTableViewExt<TKAchievementCell>::create();
    if (m_pTableView == nullptr) return;
    m_pTableView->retain();
    if (a_itemLayer != nullptr) a_itemLayer->addChild(m_pTableView);
  }
  // One row per achievement, drawn by the row of that index.
  m_pTableView->setProperty(std::max(0, count), kCCScrollViewDirectionVertical,
                            static_cast<int>(kViewWidth), static_cast<int>(kViewHeight),
                            static_cast<int>(kViewWidth), static_cast<int>(kRowHeight));
}

// Runs on each showing: rows from the current list first, then the counts, then the title.
void AchievementLayer::onActive() {
  renderItemList();
  initTxt();
  showinstate();
}

void AchievementLayer::renderItemList() {
  const int count = getAchievementCount();
  initTableView(count);
  const int target = getRewardAchieveId();
  m_nScrolledRow = -1;
  // getRewardAchieveId returns count - 2 when no record qualifies; then there is no scroll and
  // m_nScrolledRow stays -1. Otherwise the table jumps to that row without animation.
  if (target != count - 2 && m_pTableView != nullptr) {
    m_pTableView->scrollToTargetPositon(target, false, 0);
    m_nScrolledRow = target;
  }
}

void AchievementLayer::initTxt() {
  TKLocalization* loc = TKLocalization::sharedLocalization();
  if (completedTF != nullptr) {
    UIUtil::fitLabelText(completedTF,
                         std::string(loc->getRawText("completed")) +
                             std::to_string(getCompletedAchievement()) + "/" +
                             std::to_string(getAchievementTotal()),
                         false);
  }
  if (scoreTF != nullptr) {
    UIUtil::fitLabelText(
        scoreTF, std::string(loc->getRawText("farm_score")) + std::to_string(getFarmScore()),
        false);
  }
}

void AchievementLayer::showinstate() {
  if (titleTF != nullptr) {
    titleTF->setString(TKLocalization::sharedLocalization()->getRawText("achievements"));
  }
  if (m_achievement != nullptr) m_achievement->setVisible(true);
}

void AchievementLayer::onReloadCCB() {
  // The old table is detached and released before the base class reloads, so initTableView builds
  // a fresh one in the reloaded layer.
  if (a_itemLayer != nullptr) a_itemLayer->removeAllChildrenWithCleanup(true);
  CC_SAFE_RELEASE_NULL(m_pTableView);
  GameUIFactory::onReloadCCB();
}

CCObject* AchievementLayer::getCurrentAchievement(int index) {
  return index >= 0 ? recordAt(m_pAchievements, static_cast<unsigned int>(index)) : nullptr;
}

// Edits the session's list rather than m_pAchievements, and only the first record with that id.
// "0,0" with stage 1 gives "0,1". A stage at or past the end appends a single "1", so "0" with
// stage 3 gives "0,1". An empty status becomes "1", and a negative stage leaves the flags as they
// are.
void AchievementLayer::updateAchievementStatus(int achievementId, int stageIndex) {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  CCArray* list = session != nullptr ? session->userAchievementList : nullptr;
  for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
    TKUserAchievement* record = recordAt(list, i);
    if (record == nullptr || record->dataId != achievementId) continue;
    std::vector<std::string> flags = split(record->status, ',');
    if (record->status.empty()) {
      flags = {"1"};
    } else if (stageIndex >= static_cast<int>(flags.size())) {
      flags.push_back("1");
    } else if (stageIndex >= 0) {
      flags[stageIndex] = "1";
    }
    std::string joined;
    for (size_t k = 0; k < flags.size(); ++k) joined += (k ? "," : "") + flags[k];
    record->status = joined;
    return;
  }
}

// Counts every "1" flag across all records, which counts stages rather than achievements: "1,1,0"
// adds 2.
int AchievementLayer::getCompletedAchievement() {
  int completed = 0;
  for (int i = 0; i < getAchievementCount(); ++i) {
    TKUserAchievement* record = recordAt(m_pAchievements, i);
    if (record == nullptr) continue;
    for (const std::string& flag : split(record->status, ',')) completed += flag == "1";
  }
  return completed;
}

int AchievementLayer::getAchievementTotal() {
  int total = 0;
  for (int i = 0; i < getAchievementCount(); ++i) {
    TKAchievementDefault* row = rowOf(recordAt(m_pAchievements, i));
    // The first record without a definition ends the sum, so records after it are not counted.
    if (row == nullptr) break;
    total += static_cast<int>(row->stagesVec.size());
  }
  return total;
}

int AchievementLayer::getFarmScore() {
  // The scores come from the server: the sum is held at the int range.
  long long score = 0;
  for (int i = 0; i < getAchievementCount(); ++i) {
    TKUserAchievement* record = recordAt(m_pAchievements, i);
    TKAchievementDefault* row = rowOf(record);
    if (row == nullptr) break;
    // clampToInt keeps the running sum within int range after each record; as in the total, the
    // first record without a definition stops the loop.
    score = CommUtil::clampToInt(score + calculateStagesScore(record->score, row->stages));
  }
  return static_cast<int>(score);
}

// Scores in tiers: 2 per point up to stages[0], 3 per point up to stages[1], and 5 per point
// beyond. Stages 10 and 20 with value 25 give 2*10 + 3*10 + 5*5 = 75, and value 8 gives 16. With
// fewer than two stages, every point counts 2; missing or non-string entries count as 0.
int AchievementLayer::calculateStagesScore(int value, CCArray* stages) {
  auto at = [stages](unsigned int i) {
    auto* s = stages != nullptr && i < stages->count()
                  ? dynamic_cast<CCString*>(stages->objectAtIndex(i))
                  : nullptr;
    return s != nullptr ? s->intValue() : 0;
  };
  const unsigned int n = stages != nullptr ? stages->count() : 0;
  const int s0 = at(0);
  // Worked in double and held at the int range: a stored score may be
  // anywhere in it.
  const auto held = [](double score) {
    if (score >= 2147483647.0) return 2147483647;
    if (score <= -2147483648.0) return static_cast<int>(-2147483647 - 1);
    return static_cast<int>(score);
  };
  if (value <= s0 || n < 2) return held(2.0 * value);
  const int s1 = at(1);
  if (value <= s1) return held(2.0 * s0 + 3.0 * (static_cast<double>(value) - s0));
  return held(2.0 * s0 + 3.0 * (static_cast<double>(s1) - s0) +
              5.0 * (static_cast<double>(value) - s1));
}

// Record i maps to row count - 2 - i, so with 10 records, record 3 gives row 5. For record 40031,
// the player's charm is checked instead of the stored score.
int AchievementLayer::getRewardAchieveId() {
  const int count = getAchievementCount();
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  for (int i = 0; session != nullptr && i < count; ++i) {
    TKUserAchievement* record = recordAt(m_pAchievements, i);
    TKAchievementDefault* row = rowOf(record);
    if (row == nullptr) continue;
    const int value = record->dataId == 40031 && player != nullptr ? player->getCharm()
                                                                    : record->score;
    if (session->checkStatus(row, record->status, value)) return count - 2 - i;
  }
  return count - 2;
}

// Drops every token equal to the id and every empty token: "12,,7,12" with id 12 gives "7".
std::string AchievementLayer::removeAnnouncedId(const std::string& list, int achievementId) {
  const std::string id = std::to_string(achievementId);
  std::string out;
  for (const std::string& token : split(list, ',')) {
    if (token == id || token.empty()) continue;
    out += (out.empty() ? "" : ",") + token;
  }
  return out;
}

bool AchievementLayer::beginReward(int achievementId, int stage) {
  // Allows one claim at a time: a claim is refused while another is pending, and for id 0, which
  // is also the no-pending value.
  if (m_nPendingId != 0 || achievementId == 0) return false;
  m_nPendingId = achievementId;
  m_nPendingStage = stage;
  return true;
}

void AchievementLayer::requestReward(int achievementId, int stage) {
  // The callbacks receive no copy of the id and stage; rewardCallBack reads the pending pair set
  // here.
  if (!beginReward(achievementId, stage)) return;
  TKNetCommand* command = TKNetCommand::create();
  if (command == nullptr) {
    rewardFailBack(nullptr);
    return;
  }
  command->setCommand("achievement/AchievementReward");
  command->add("itemindex", achievementId);
  command->add("statusindex", stage);
  command->setSuccessCallback(
      CCCallFuncO::create(this, callfuncO_selector(AchievementLayer::rewardCallBack), nullptr));
  command->setFailCallback(
      CCCallFuncO::create(this, callfuncO_selector(AchievementLayer::rewardFailBack), nullptr));
  command->doSend();
}

void AchievementLayer::rewardFailBack(CCObject*) {
  // Refused: nothing was credited or marked; the rows show the record again.
  m_nPendingId = 0;
  m_nPendingStage = -1;
  // Reloading redraws the rows from the unchanged records.
  if (m_pTableView != nullptr && m_pTableView->getTableView() != nullptr) {
    m_pTableView->getTableView()->reloadData();
  }
}

void AchievementLayer::rewardCallBack(CCObject* result) {
  // The pending pair is taken and cleared before anything else, so a new claim can start even when
  // the rest of this method fails.
  const int id = m_nPendingId;
  const int stage = m_nPendingStage;
  m_nPendingId = 0;
  m_nPendingStage = -1;
  auto* netResult = dynamic_cast<TKNetResult*>(result);
  CCDictionary* data = netResult != nullptr ? netResult->getResultData() : nullptr;
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  // A missing result, player or pending id takes the failure path, which also reloads the table.
  if (data == nullptr || player == nullptr || id == 0) {
    rewardFailBack(nullptr);
    return;
  }
  // The icons of what the server paid fly out of the building; the values
  // are the server's.
  if (auto* paid = dynamic_cast<CCDictionary*>(data->objectForKey("reward"))) {
    if (m_pBuilding != nullptr) {
      // flownIconRemover makes each arrived icon remove itself.
      BuildingUtil::buildingCollect(m_pBuilding, paid, UIUtil::flownIconRemover(), false,
                                    CCPointZero);
    }
  }
  // Each field keeps the player's current value when the server sends none.
  player->exp = textInt(data, "exp", player->exp);
  player->points = textInt(data, "points", player->points);
  player->coin = textInt(data, "coin", player->coin);
  updateAchievementStatus(id, stage);
  // The retain and release around close() keep this object alive until the method ends, whatever
  // close() does to its other references.
  retain();
  close();
  NotifyUtil::shared()->postNotification("HomeHouse");
  NotifyUtil::shared()->postNotification("UPDATEPLAYERACOUNT");
  // The next stage may announce itself again.
  char key[64];
  // The announced list is stored per game uid, under "achievement_" followed by the uid.
  std::snprintf(key, sizeof key, "%s_%d", "achievement", TKStaticData::shared()->getGameuid());
  TKStaticData* settings = TKStaticData::shared();
  const std::string announced = settings->getString(key);
  const std::string kept = removeAnnouncedId(announced, id);
  // Written back only when the id was present or empty tokens were dropped.
  if (kept != announced) settings->setString(key, kept);
  release();
}

}  // namespace TillKeep
