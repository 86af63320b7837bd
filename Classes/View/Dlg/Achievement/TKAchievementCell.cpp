/*
 * Fills one achievements row from the user's record and its configured row. It turns the record's
 * comma-separated status flags and the row's stage thresholds into what the row shows: the medals,
 * the stage whose rewards are listed, the bar's target and whether the collect button works. The
 * dialog calls drawCell for each visible row, which goes through update to show. show must run
 * before the stage queries, because they read the m_pAchievement, m_pRow and m_nValue that it
 * sets. A tap asks the dialog to request the current stage from the server, and buttons stay
 * disabled while the dialog has a request pending.
 */
#include "View/Dlg/Achievement/TKAchievementCell.h"

#include <cstdlib>
#include <sstream>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKTextureController.h"
#include "Model/DAO/TKUserAchievement.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKAchievementDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Dlg/Achievement/AchievementLayer.h"
#include "View/Dlg/Hud/Gui.h"
#include "View/Dlg/TKBindMember.h"

namespace TillKeep {

using namespace engine2d;
using engine2d::extension::CCControlButton;

namespace {
// The one achievement whose progress is read from the player's charm instead of the record's score
// (see show).
constexpr int kCharmAchievement = 40031;

// Splits on sep. Empty text gives no parts, and a trailing separator adds no empty part, so "1,0,"
// gives {"1","0"}, while "1,,0" keeps an empty middle part.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, sep)) parts.push_back(part);
  return parts;
}
}  // namespace

// Usual create pattern: a failed init deletes the cell and returns null; otherwise the cell is
// autoreleased for the caller to retain or add.
TKAchievementCell* TKAchievementCell::create() {
  auto* cell = new TKAchievementCell();
  if (!cell->init()) {
    delete cell;
    return nullptr;
  }
  cell->autorelease();
  return cell;
}

// The medal array is retained here and released in the destructor, so it outlives any autorelease
// pool drain.
TKAchievementCell::TKAchievementCell() {
  m_pMedalLayers = CCArray::create();
  m_pMedalLayers->retain();
}

TKAchievementCell::~TKAchievementCell() {
  CC_SAFE_RELEASE(titleTF);
  CC_SAFE_RELEASE(expTF);
  CC_SAFE_RELEASE(pointsTF);
  CC_SAFE_RELEASE(infoTF);
  CC_SAFE_RELEASE(progressLayer);
  CC_SAFE_RELEASE(rewardBtn);
  for (auto*& layer : archLayer) CC_SAFE_RELEASE_NULL(layer);
  CC_SAFE_RELEASE(m_expImg);
  CC_SAFE_RELEASE(m_pointImg);
  CC_SAFE_RELEASE(m_pMedalLayers);
}

// The medal array is filled after the layout is read, from the archLayer slots bound by name in
// onAssignCCBMemberVariable. Only bound slots are added, and clearing first keeps a repeated init
// from adding them twice.
bool TKAchievementCell::init() {
  if (!TKCellBase::init() || !readCcbiFile("achievementcell.ccbi")) return false;
  m_pMedalLayers->removeAllObjects();
  for (CCLayer* layer : archLayer) {
    if (layer != nullptr) m_pMedalLayers->addObject(layer);
  }
  return true;
}

bool TKAchievementCell::onAssignCCBMemberVariable(CCObject* target, const char* memberName,
                                                  CCNode* node) {
  // Only this cell's own members are bound; any other target, or a null name, returns false.
  if (target != this || memberName == nullptr) return false;
  const std::string name = memberName;
  if (name == "titleTF") return bindTypedMember(titleTF, node);
  if (name == "expTF") return bindTypedMember(expTF, node);
  if (name == "pointsTF") return bindTypedMember(pointsTF, node);
  if (name == "infoTF") return bindTypedMember(infoTF, node);
  if (name == "progressLayer") return bindTypedMember(progressLayer, node);
  if (name == "rewardBtn") return bindTypedMember(rewardBtn, node);
  if (name == "m_expImg") return bindTypedMember(m_expImg, node);
  if (name == "m_pointImg") return bindTypedMember(m_pointImg, node);
  // Layout names archLayer1 to archLayer3 map to slots 0 to 2.
  for (int i = 0; i < 3; ++i) {
    if (name == "archLayer" + std::to_string(i + 1)) return bindTypedMember(archLayer[i], node);
  }
  return false;
}

extension::SEL_CCControlHandler TKAchievementCell::onResolveCCBCCControlSelector(
    CCObject* target, const char* name) {
  if (target != this || name == nullptr) return nullptr;
  if (std::string(name) == "onRewardBtn") return cccontrol_selector(TKAchievementCell::onRewardBtn);
  return nullptr;
}

// Looks members up by the same names the layout binds them under; an unknown name or an unbound
// member gives null.
CCNode* TKAchievementCell::getMember(const std::string& name) const {
  if (name == "titleTF") return titleTF;
  if (name == "expTF") return expTF;
  if (name == "pointsTF") return pointsTF;
  if (name == "infoTF") return infoTF;
  if (name == "progressLayer") return progressLayer;
  if (name == "rewardBtn") return rewardBtn;
  if (name == "m_expImg") return m_expImg;
  if (name == "m_pointImg") return m_pointImg;
  for (int i = 0; i < 3; ++i) {
    if (name == "archLayer" + std::to_string(i + 1)) return archLayer[i];
  }
  return nullptr;
}

// -- stage terms --------------------------------------------------------------

int TKAchievementCell::stageCount() const {
  return m_pRow != nullptr ? static_cast<int>(m_pRow->stagesVec.size()) : 0;
}

// A row with fewer than three thresholds repeats its last one for the
// missing stages.
int TKAchievementCell::threshold(int stage) const {
  // Stage indexes past the last threshold are clamped: with thresholds {"10","50"}, threshold(2)
  // reads "50". No row, or no thresholds, gives 0.
  const int n = stageCount();
  if (n == 0) return 0;
  return std::atoi(m_pRow->stagesVec[std::min(stage, n - 1)].c_str());
}

int TKAchievementCell::collectedCount() const {
  if (m_pAchievement == nullptr) return 0;
  int c = 0;
  // Counts every "1" flag wherever it sits, so status "1,1,0" gives 2; any other text counts as
  // not collected.
  for (const std::string& flag : split(m_pAchievement->status, ',')) {
    if (flag == "1") ++c;
  }
  return c;
}

bool TKAchievementCell::hasGetRewardByIndex(int stage) {
  const int c = collectedCount();
  // Stages below the collected count are collected. A single-stage row with its one flag set also
  // treats stages 1 and 2 as collected, so all three of its medals show as collected.
  return stage < c || (stageCount() == 1 && stage > 0 && c == 1);
}

bool TKAchievementCell::hasGetAllReward() {
  if (m_pAchievement == nullptr) return false;
  // Matches whole status strings only: "1,1,1", or "1" for a single-stage row.
  return m_pAchievement->status == "1,1,1" || (m_pAchievement->status == "1" && stageCount() == 1);
}

bool TKAchievementCell::canGetReward() {
  const int c = collectedCount();
  // True when some stage k (1-based) has its threshold reached while fewer than k flags are set.
  // With thresholds 10, 50, 100, value 60 and one flag set, k = 2 passes (50 <= 60 and 1 < 2).
  for (int k = 1; k <= stageCount(); ++k) {
    if (threshold(k - 1) <= m_nValue && c < k) return true;
  }
  return false;
}

int TKAchievementCell::getCurrentRewardIndex() {
  const int c = collectedCount();
  const int n = stageCount();
  if (n == 0) return -1;
  // Returns only the stage right after the collected ones, and only when its threshold is reached.
  // With thresholds 10, 50, 100 and one flag set, value 120 gives 1 and value 30 gives -1.
  if (m_nValue >= threshold(0) && c == 0) return 0;
  if (n > 1 && m_nValue >= threshold(1) && c <= 1) return c == 1 ? 1 : -1;
  if (n > 2 && m_nValue >= threshold(2) && c <= 2) return c == 2 ? 2 : -1;
  return -1;
}

int TKAchievementCell::getCurrentScoreTotal() {
  const int v = m_nValue;
  const int n = stageCount();
  // Target for the progress bar, worked with thresholds 10, 50, 100. Value 5 gives 10, and value
  // 10 with stage 0 collected gives 50. Value 30 gives 10 until stage 0 is collected, then 50,
  // then 100 once stage 1 is collected too. Above 50 it always gives 100. A single-stage row
  // always gives its one threshold.
  if (v <= threshold(0) || n == 1) {
    return hasGetRewardByIndex(0) && n != 1 ? threshold(1) : threshold(0);
  }
  if (v <= threshold(1)) {
    if (!hasGetRewardByIndex(0)) return threshold(0);
    if (!hasGetRewardByIndex(1)) return threshold(1);
    return threshold(2);
  }
  return threshold(2);
}

int TKAchievementCell::getNextStage() {
  const int v = m_nValue;
  const int n = stageCount();
  // Returns the stage whose rewards the row lists, or 3 when none is left; a single-stage row
  // gives 0 until it is collected, then 3.
  if (v <= threshold(0) || n == 1) {
    if (!hasGetRewardByIndex(0)) return 0;
    return n == 1 ? 3 : 1;
  }
  if (v <= threshold(1)) {
    if (!hasGetRewardByIndex(0)) return 0;
    return hasGetRewardByIndex(1) ? 2 : 1;
  }
  // Above the second threshold (also above the third): the first stage not
  // yet collected, so that a reached third stage still shows its rewards.
  for (int stage = 0; stage < 3; ++stage) {
    if (!hasGetRewardByIndex(stage)) return stage;
  }
  return 3;
}

CCString* TKAchievementCell::getActionText(std::string actionType, int amount) {
  // An amount of 0 means the bar's current target from getCurrentScoreTotal. The text is looked up
  // as actionType + "_action" and filled with the number alone, or with the row's localized action
  // item before the number when the row names one.
  if (amount == 0) amount = getCurrentScoreTotal();
  const std::string key = actionType + "_action";
  TKLocalization* loc = TKLocalization::sharedLocalization();
  const std::string number = std::to_string(amount);
  if (m_pRow == nullptr || m_pRow->actionItem.empty()) {
    return CCString::create(loc->getTextEx(key.c_str(), number.c_str()));
  }
  const std::string item = loc->getRawText(m_pRow->actionItem.c_str());
  return CCString::create(loc->getTextEx(key.c_str(), item.c_str(), number.c_str()));
}

// Parses rewards such as "exp:10,points:5;exp:20" into two dictionaries, {exp:10, points:5} and
// {exp:20}. A pair without a colon is skipped, and the key ends at the first colon. A set with no
// valid pair still adds an empty dictionary, so later sets keep their positions. No row gives an
// empty array.
CCArray* TKAchievementCell::getRewardItem(TKAchievementDefault* row) {
  if (row == nullptr) row = m_pRow;
  CCArray* sets = CCArray::create();
  if (row == nullptr) return sets;
  for (const std::string& set : split(row->rewards, ';')) {
    CCDictionary* rewards = CCDictionary::create();
    for (const std::string& pair : split(set, ',')) {
      const size_t colon = pair.find(':');
      if (colon == std::string::npos) continue;
      rewards->setObject(CCString::create(pair.substr(colon + 1)), pair.substr(0, colon));
    }
    sets->addObject(rewards);
  }
  return sets;
}

std::string TKAchievementCell::getRewardByType(std::string key) {
  // Reads key from the set of the stage getNextStage picks. No stage left, too few sets, or a
  // missing or non-string value all give an empty string, which show uses to hide the matching
  // icon.
  const int stage = getNextStage();
  if (stage == 3) return "";
  CCArray* sets = getRewardItem(nullptr);
  if (stage >= static_cast<int>(sets->count())) return "";
  auto* set = static_cast<CCDictionary*>(sets->objectAtIndex(stage));
  auto* value = dynamic_cast<CCString*>(set->objectForKey(key));
  return value != nullptr ? value->getCString() : "";
}

void TKAchievementCell::addMetalPicByIdx(int stage) {
  // Out-of-range stages and unbound slots are ignored. Old children are removed first so repeated
  // draws do not stack medals. A collected stage n shows achievement<n+1>.png, otherwise
  // noAchievement.png; a frame that cannot be made leaves the slot empty.
  if (stage < 0 || stage > 2 || archLayer[stage] == nullptr) return;
  archLayer[stage]->removeAllChildrenWithCleanup(true);
  const std::string frame =
      hasGetRewardByIndex(stage) ? "achievement" + std::to_string(stage + 1) + ".png"
                                 : "noAchievement.png";
  if (CCSprite* medal = TKTextureController::shared()->createSpriteTryFromSheet(frame.c_str())) {
    archLayer[stage]->addChild(medal);
  }
}

// -- drawing ------------------------------------------------------------------

void TKAchievementCell::drawCell(int row) {
  TKCellBase::drawCell(row);
  update(row);
}

void TKAchievementCell::update(int row) {
  // Rows are drawn only while the dialog exists. Anything that is not an achievement record, or
  // null, makes show hide the cell.
  if (!AchievementLayer::hasShared()) return;
  show(dynamic_cast<TKUserAchievement*>(AchievementLayer::shared()->getCurrentAchievement(row)));
}

void TKAchievementCell::show(TKUserAchievement* record) {
  m_pAchievement = record;
  // The configured row is looked up by the record's dataId; without a record, or without a row for
  // that id, the cell is hidden.
  m_pRow = record != nullptr ? dynamic_cast<TKAchievementDefault*>(
                                   TKDatabaseDefault::shared()->objectForKey(record->dataId))
                             : nullptr;
  if (record == nullptr || m_pRow == nullptr) {
    setVisible(false);
    return;
  }
  setVisible(true);
  TKPlayer* player = TKGameObjectManager::shared()->getActivePlayer();
  // This is the value compared with the thresholds. The charm achievement uses the active player's
  // live charm, and falls back to the stored score when there is no player.
  m_nValue = record->dataId == kCharmAchievement && player != nullptr ? player->getCharm()
                                                                       : record->score;
  TKLocalization* loc = TKLocalization::sharedLocalization();
  if (titleTF != nullptr) titleTF->setString(loc->getRawText(m_pRow->name.c_str()));
  if (infoTF != nullptr) infoTF->setString(getActionText(m_pRow->actionType, 0)->getCString());
  const std::string exp = getRewardByType("exp");
  const std::string points = getRewardByType("points");
  if (expTF != nullptr) expTF->setString(exp.c_str());
  if (pointsTF != nullptr) pointsTF->setString(points.c_str());
  if (m_expImg != nullptr) m_expImg->setVisible(!exp.empty());
  if (m_pointImg != nullptr) m_pointImg->setVisible(!points.empty());
  for (int stage = 0; stage < 3; ++stage) addMetalPicByIdx(stage);
  if (rewardBtn != nullptr) {
    rewardBtn->setTitleForState(CCString::create(loc->getRawText("Receive")),
                                extension::CCControlStateNormal);
  }
  Gui::shared()->updateProgressBar(progressLayer, m_nValue, getCurrentScoreTotal(), "null", "");
  // With every stage collected, the button and bar are hidden and the button's enabled state is
  // left as it was.
  const bool done = hasGetAllReward();
  if (rewardBtn != nullptr) rewardBtn->setVisible(!done);
  if (progressLayer != nullptr) progressLayer->setVisible(!done);
  if (!done && rewardBtn != nullptr) {
    // Only one reward request runs at a time, so while any row's request is pending, every redrawn
    // button stays disabled even if its stage is reached.
    const bool pending = AchievementLayer::hasShared() && AchievementLayer::shared()->isRewardPending();
    rewardBtn->setEnabled(canGetReward() && !pending);
  }
}

void TKAchievementCell::onRewardBtn(CCObject*, unsigned int) {
  if (m_pAchievement == nullptr) return;
  const int stage = getCurrentRewardIndex();
  // -1 means the next uncollected stage is not reached yet, so the tap does nothing.
  if (stage < 0) return;
  // Disabled at once so a second tap cannot send the same stage again before the answer redraws
  // the row.
  if (rewardBtn != nullptr) rewardBtn->setEnabled(false);
  // The stage is paid by the server; the dialog flies and credits what it
  // answers.
  AchievementLayer::shared()->requestReward(m_pAchievement->dataId, stage);
}

}  // namespace TillKeep
