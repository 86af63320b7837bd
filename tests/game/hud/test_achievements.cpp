// The achievements dialog and its rows over their generated layouts: the
// figures, the stage rules of a row, the scroll target, the announced list
// and the server's answer to a collected stage.
#include <gtest/gtest.h>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKPopupManager.h"
#include "HudTestEnv.h"
#include "Model/DAO/TKUserAchievement.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Net/TKNetResult.h"
#include "View/Dlg/Achievement/AchievementLayer.h"
#include "View/Dlg/Achievement/TKAchievementCell.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "extensions.h"

namespace {

using namespace engine2d;
using hudtest::HudTest;
using TillKeep::AchievementLayer;
using TillKeep::TKAchievementCell;
using TillKeep::TKUserAchievement;

// Builds a record for one row id. The status lists the collected stages, one comma-separated "1"
// for each, so "1,1" means two stages are collected.
TKUserAchievement* record(int id, int score, const std::string& status) {
  TKUserAchievement* r = TKUserAchievement::create();
  r->dataId = id;
  r->score = score;
  r->status = status;
  return r;
}

// The dialog and the status updates read records from this list on the shared session. Each test
// fills the list itself, and SetUp empties it first.
CCArray* sessionList() {
  return TillKeep::TKGameObjectManager::shared()->getSession()->userAchievementList;
}

// Wraps the threshold strings as CCString objects in a CCArray, the form calculateStagesScore
// takes for a row's stages.
CCArray* stages(std::initializer_list<const char*> values) {
  CCArray* out = CCArray::create();
  for (const char* v : values) out->addObject(CCString::create(v));
  return out;
}

class AchievementTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    // Stops early when the base fixture failed fatally, because the scene and the session it
    // prepares may be missing.
    if (HasFatalFailure()) return;
    ASSERT_NE(sessionList(), nullptr);
    // The session outlives each test, so records left by an earlier test would change this test's
    // counts.
    sessionList()->removeAllObjects();
  }
  // The popup manager is shared, and TearDown detaches it. It is added to this test's scene only
  // while it has no parent, so later calls in the same test reuse it.
  AchievementLayer* openDialog() {
    auto* manager = TillKeep::TKPopupManager::shared();
    if (manager->getParent() == nullptr) scene->addChild(manager);
    AchievementLayer* dialog = AchievementLayer::shared();
    manager->showPopup(dialog, true, nullptr, uiLayer, true);
    return dialog;
  }
  // The order matters. Popups close first, then 30 frames let their closing run, then the manager
  // leaves the scene. The shared dialog is purged only if one exists, so none is created just to
  // be purged. The base teardown, which owns the scene, runs last.
  void TearDown() override {
    TillKeep::TKPopupManager::shared()->closeAll();
    pump.step(30);
    TillKeep::TKPopupManager::shared()->removeFromParent();
    if (AchievementLayer::hasShared()) AchievementLayer::shared()->purgePopup();
    HudTest::TearDown();
  }
};

TEST_F(AchievementTest, StageScore) {
  // With thresholds 10, 30 and 90, the expected score doubles up to the first threshold (8 gives
  // 16, 10 gives 20). Past it the score grows faster: 20 gives 50, 30 gives 80 and 40 gives 130.
  const std::pair<int, int> cases[] = {{8, 16}, {20, 50}, {40, 130}, {10, 20}, {30, 80}};
  for (const auto& c : cases) {
    EXPECT_EQ(AchievementLayer::calculateStagesScore(c.first, stages({"10", "30", "90"})), c.second)
        << c.first;
  }
  // With a lone threshold of 10, a score of 40 only doubles, to 80.
  EXPECT_EQ(AchievementLayer::calculateStagesScore(40, stages({"10"})), 80);  // one threshold
  // Without a stage list the score is doubled, so 5 gives 10.
  EXPECT_EQ(AchievementLayer::calculateStagesScore(5, nullptr), 10);
  // Scores from the server anywhere in the int range: held at its ends.
  const int most = 2147483647;
  // Written as -most - 1 because the literal 2147483648 does not fit an int, so negating it would
  // not give an int constant.
  const int least = -most - 1;
  // most / 2 + 1 is 1073741824, the smallest score whose double (2147483648) passes INT_MAX, so it
  // must come back as most. The least score must come back unchanged, with or without stages.
  const std::pair<int, int> wild[] = {{most, most}, {most / 2 + 1, most}, {least, least}};
  for (const auto& c : wild) {
    EXPECT_EQ(AchievementLayer::calculateStagesScore(c.first, stages({"10", "30", "90"})), c.second)
        << c.first;
    EXPECT_EQ(AchievementLayer::calculateStagesScore(c.first, nullptr), c.second) << c.first;
  }
}

TEST_F(AchievementTest, StatusUpdates) {
  struct Case {
    const char* before;
    int stage;
    const char* after;
  };
  // Each case starts from one record of row 40001. The status gains exactly one "1", whatever
  // stage number is passed: "1" with stage 5 still becomes "1,1", and an empty status becomes "1".
  const Case cases[] = {{"", 0, "1"}, {"1", 1, "1,1"}, {"1", 5, "1,1"}, {"1,1", 2, "1,1,1"}};
  for (const Case& c : cases) {
    // Cleared for each case, so the update finds only this case's record for 40001.
    sessionList()->removeAllObjects();
    TKUserAchievement* r = record(40001, 0, c.before);
    sessionList()->addObject(r);
    AchievementLayer::updateAchievementStatus(40001, c.stage);
    EXPECT_EQ(r->status, c.after) << c.before << " " << c.stage;
  }
  AchievementLayer::updateAchievementStatus(49999, 0);  // no record: nothing
}

TEST_F(AchievementTest, AnnouncedListLosesWholeIdsOnly) {
  // Entries of the announced list are compared as whole ids. Only an entry equal to the id goes,
  // and 4003 leaves "40031" alone. Removing the only entry, or removing from an empty list, gives
  // "".
  const std::tuple<const char*, int, const char*> cases[] = {
      {"40001,40002,40003", 40002, "40001,40003"},
      {"40001,40002,40003", 40001, "40002,40003"},
      {"40002", 40002, ""},
      {"40031,4003", 4003, "40031"},
      {"40031", 4003, "40031"},
      {"", 40001, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AchievementLayer::removeAnnouncedId(std::get<0>(c), std::get<1>(c)),
              std::get<2>(c))
        << std::get<0>(c);
  }
}

TEST_F(AchievementTest, RowStageRules) {
  // 40001: thresholds 10, 50, 200; rewards exp:5,points:1; exp:10,points:2; exp:20,points:3.
  struct Case {
    int score;
    const char* status;
    // The stage index that is ready to collect, or -1 when none is.
    int rewardIndex;
    int nextStage;
    const char* bar;
    const char* exp;
    bool medals[3];
    bool buttonShown, buttonEnabled;
  };
  // Traced: score 60 with one stage collected has stage 1 (threshold 50) ready, so the index is 1
  // and the shown experience is that stage's 10. Score 5 reaches no threshold, so the button shows
  // disabled beside stage 0's 5 experience. With all three collected, the next stage is 3, the
  // experience text is empty and the button is hidden.
  const Case cases[] = {
      {60, "1", 1, 1, "60/200", "10", {true, false, false}, true, true},
      {5, "", -1, 0, "5/10", "5", {false, false, false}, true, false},
      {250, "1,1", 2, 2, "250/200", "20", {true, true, false}, true, true},
      {250, "1,1,1", -1, 3, "250/200", "", {true, true, true}, false, false},
  };
  for (const Case& c : cases) {
    // A fresh cell for each case, so nothing from the previous record carries over. The cell is
    // never added to the scene.
    TKAchievementCell* cell = TKAchievementCell::create();
    ASSERT_NE(cell, nullptr);
    TKUserAchievement* r = record(40001, c.score, c.status);
    cell->show(r);
    EXPECT_EQ(cell->getCurrentRewardIndex(), c.rewardIndex) << c.score << c.status;
    EXPECT_EQ(cell->getNextStage(), c.nextStage) << c.score << c.status;
    auto* bar = cell->getMember("progressLayer");
    // The progress layer follows the bar convention, with the "score/maximum" label as its tag-2
    // child.
    EXPECT_STREQ(static_cast<CCLabelTTF*>(bar->getChildByTag(2))->getString(), c.bar);
    EXPECT_STREQ(static_cast<CCLabelTTF*>(cell->getMember("expTF"))->getString(), c.exp);
    EXPECT_EQ(cell->getMember("m_expImg")->isVisible(), c.exp[0] != '\0');
    // A medal is set for each of the first n stages, where n is the number of entries in the
    // status.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cell->hasGetRewardByIndex(i), c.medals[i]);
    auto* button = static_cast<extension::CCControlButton*>(cell->getMember("rewardBtn"));
    EXPECT_EQ(button->isVisible(), c.buttonShown);
    // The enabled state is checked only while the button shows. The hidden case makes no claim
    // about it.
    if (c.buttonShown) {
      EXPECT_EQ(button->isEnabled(), c.buttonEnabled) << c.score << c.status;
    }
  }
}

TEST_F(AchievementTest, CharmAchievementReadsTheCharm) {
  // The charm is set on the shared active player and left as it is after the test.
  TillKeep::TKGameObjectManager::shared()->getActivePlayer()->charm = 150;
  TKAchievementCell* cell = TKAchievementCell::create();
  // Row 40031 takes its value from the player's charm, not from the record's score of 0. A charm
  // of 150 makes stage 0 ready to collect.
  cell->show(record(40031, 0, ""));
  EXPECT_EQ(cell->getValue(), 150);
  EXPECT_EQ(cell->getCurrentRewardIndex(), 0);
}

TEST_F(AchievementTest, DialogFiguresListAndScrollTarget) {
  // Records with 1 and 3 collected stages give the completed figure of 4. The expected total for
  // these four records is 12.
  sessionList()->addObject(record(40001, 5, "1"));       // 1 collected, nothing to collect
  sessionList()->addObject(record(40002, 0, "1,1,1"));   // 3 collected
  sessionList()->addObject(record(40003, 30, ""));       // collectable
  sessionList()->addObject(record(40004, 0, ""));
  AchievementLayer* dialog = openDialog();
  EXPECT_EQ(dialog->getCompletedAchievement(), 4);
  EXPECT_EQ(dialog->getAchievementTotal(), 12);
  // 40003 is the third record: the list scrolls to row position 4 - 4.
  EXPECT_EQ(dialog->getRewardAchieveId(), 0);
  EXPECT_EQ(dialog->getScrolledRow(), 0);
  // The list adapter draws one achievement row per record.
  ASSERT_NE(dialog->getTableView(), nullptr);
  // The adapter's row count and the data source's cell count must both match the four records.
  EXPECT_EQ(dialog->getTableView()->getRowCount(), 4);
  EXPECT_NE(dialog->getTableView()->getParent(), nullptr);
  auto* table = dialog->getTableView()->getTableView();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(dialog->getTableView()->numberOfCellsInTableView(table), 4u);
  // Scrolled to row position 0 (counted from the bottom): the collectable
  // third row is on screen, the first is not.
  EXPECT_NE(dynamic_cast<TKAchievementCell*>(table->cellAtIndex(2)), nullptr);
  EXPECT_EQ(table->cellAtIndex(0), nullptr);
  const std::string completed = dialog->getCompletedLabel()->getString();
  // The label's text must contain the completed-of-total figure "4/12".
  EXPECT_NE(completed.find("4/12"), std::string::npos) << completed;
}

TEST_F(AchievementTest, TotalsStopAtARecordWithoutARow) {
  // Counting stops at the record for 99999, which has no row. The figures cover 40001 alone: its
  // three stages make the total 3, and 40002, after the gap, adds nothing.
  sessionList()->addObject(record(40001, 20, ""));
  sessionList()->addObject(record(99999, 500, ""));  // no such row
  sessionList()->addObject(record(40002, 20, ""));
  AchievementLayer* dialog = openDialog();
  EXPECT_EQ(dialog->getAchievementTotal(), 3);
  EXPECT_EQ(dialog->getFarmScore(), 2 * 10 + 3 * 10);
  // Nothing collectable... but 40001 and 40002 are: the first one counts.
  EXPECT_EQ(dialog->getRewardAchieveId(), 3 - 2 - 0);
}

TEST_F(AchievementTest, ServerAnswerMarksTheStageAndClosesTheDialog) {
  TillKeep::TKPlayer* player = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  player->exp = 45;
  player->points = 25;
  TKUserAchievement* r = record(40001, 60, "1");
  sessionList()->addObject(r);
  // The announced list is stored per player under "achievement_" followed by the game uid. 64
  // characters hold that prefix and any int.
  char key[64];
  std::snprintf(key, sizeof key, "achievement_%d", TillKeep::TKStaticData::shared()->getGameuid());
  // 40001 sits between two other ids, so the test shows that only that whole entry leaves the
  // list.
  TillKeep::TKStaticData::shared()->setString(key, "40003,40001,40031");
  AchievementLayer* dialog = openDialog();
  // The request is on its way (the send itself is checked against the server).
  ASSERT_TRUE(dialog->beginReward(40001, 1));
  EXPECT_TRUE(dialog->isRewardPending());
  EXPECT_FALSE(dialog->beginReward(40001, 1));  // a second tap while waiting asks nothing
  // The server's answer (see server/test_hud.py).
  auto* data = CCDictionary::create();
  data->setObject(CCString::create("1,1"), "status");
  data->setObject(CCString::create("55"), "exp");
  data->setObject(CCString::create("27"), "points");
  data->setObject(CCString::create("1200"), "coin");
  auto* reply = CCDictionary::create();
  reply->setObject(data, "data");
  // Code 0 with this reply is taken as success. The status is replaced by the reply's "1,1", and
  // the player's exp and points are set to the reply's values (45 becomes 55, not 100). The
  // pending flag clears, and 40001 leaves the announced list.
  dialog->rewardCallBack(TillKeep::TKNetResult::create(0, reply));
  EXPECT_FALSE(dialog->isRewardPending());
  EXPECT_EQ(r->status, "1,1");
  EXPECT_EQ(player->exp, 55);
  EXPECT_EQ(player->points, 27);
  EXPECT_EQ(TillKeep::TKStaticData::shared()->getString(key), "40003,40031");
  // Emptied because the settings store is shared, and the HUD's announcement test reads the same
  // key.
  TillKeep::TKStaticData::shared()->setString(key, "");
}

TEST_F(AchievementTest, RefusalChangesNothing) {
  TillKeep::TKPlayer* player = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  player->exp = 45;
  TKUserAchievement* r = record(40001, 60, "1");
  sessionList()->addObject(r);
  AchievementLayer* dialog = openDialog();
  ASSERT_TRUE(dialog->beginReward(40001, 1));
  // A non-zero code with no data must clear the pending flag, so a later tap can ask again. The
  // status and experience stay as they were.
  dialog->rewardFailBack(TillKeep::TKNetResult::create(9131, nullptr));
  EXPECT_FALSE(dialog->isRewardPending());
  EXPECT_EQ(r->status, "1");
  EXPECT_EQ(player->exp, 45);
}

}  // namespace
