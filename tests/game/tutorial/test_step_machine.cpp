// The newbie tutorial's script and step machine: the script's integrity, the
// per-frame walk, counted messages and the back rule, the replay of an
// animation dialog, the restore from the server's progress text, the
// endings, and the analytics milestones.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Controller/TKNewTutorialManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/Device/TKDevice.h"
#include "RecordingActions.h"
#include "Tutorial/TKNewTutorialScript.h"
#include "TutorialTestEnv.h"
#include "Util/Conf/TKStaticData.h"

using TillKeep::TKNewTutorialManager;
using TillKeep::TKStaticData;
using TillKeep::totuMapArr_new;
using tutorialtest::performed;
using tutorialtest::session;

namespace {

// Reads one script cell as text: column 0 is the action, 1 its trigger, 2 the count, 3 and 4 the
// back and forward reach, 5 those two joined by a comma, and 6 the "auto" mark.
std::string col(int row, int c) { return totuMapArr_new[row][c]; }

// A row's state text is "stepN" until counted and "stepN_k" after k counts; it is finished once k
// reaches the row's count, so for row 33 (count 6) "step33_5" is open and "step33_6" is finished.
bool finished(int row) {
  const std::string& state = TKNewTutorialManager::shared()->getStateArr()[row];
  const size_t u = state.find('_');
  // A state with no '_' is never finished, whatever the row's count.
  return u != std::string::npos && std::stoi(state.substr(u + 1)) >= std::stoi(col(row, 2));
}

// Each case starts from a stopped machine, a session with no saved progress and no sub-guide
// flags, an empty visit marker, and empty lists of performed actions and device events.
class StepMachine : public tutorialtest::TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    machine()->stop();
    session()->isNew = 0;
    session()->useGuide1 = 1;
    session()->guideInfo1.clear();
    session()->isWindMillGuide = 0;
    session()->isDonkeyGuide = 0;
    TKStaticData::shared()->setVisitBush("");
    performed().clear();
    events.clear();
    // Device events are kept as "name=value" strings, the form the milestone case filters on.
    engine2d::extension::TKDevice::setEventSink(
        [this](const std::string& e, const std::string& v) { events.push_back(e + "=" + v); });
  }
  // The sink is cleared before the fixture goes away because its lambda captures this.
  void TearDown() override {
    engine2d::extension::TKDevice::setEventSink(nullptr);
    machine()->stop();
    session()->isNew = 0;
    TutorialTest::TearDown();
  }
  TKNewTutorialManager* machine() { return TKNewTutorialManager::shared(); }
  // Cases that expect performed() to fill go through here, so the registry is armed after the
  // machine has started.
  void start() {
    machine()->start();
    tutorialtest::armRegistry();
  }
  void tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) machine()->onGameTick();
  }
  // Messages take the same notification route the game uses, so they reach the machine's handler
  // without a tick.
  void post(const char* message) {
    engine2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "NEW_TUTORIALNOTIFY", engine2d::CCString::create(message));
  }
  // Ticks until `row` is the step waited for (at most `limit` frames).
  void walkTo(int row, int limit = 400) {
    // The waited-for row outlives a stop: at least one frame decides it.
    tick();
    // Gives up after `limit` further frames, and the assertion then reports the row actually
    // waited on.
    for (int i = 0; i < limit && machine()->getWaitStep() != row; ++i) tick();
    ASSERT_EQ(row, machine()->getWaitStep());
  }
  std::vector<std::string> events;
};

// Walks every row of the script and checks its column rules, then spot-checks a few fixed rows.
TEST(NewTutorialScript, Integrity) {
  std::set<std::string> triggers;
  for (int i = 0; i < TillKeep::kNewTutorialRows; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(std::string::npos, col(i, 0).find(':'));
    if (!col(i, 1).empty()) {
      EXPECT_TRUE(triggers.insert(col(i, 1)).second) << col(i, 1);
    }
    // Counts run from 1 to 60, so the "_k" suffix that finished() parses stays small.
    const int count = std::stoi(col(i, 2));
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 60);
    // The back, forward and joined columns are all filled or all empty.
    const bool hasBack = !col(i, 3).empty();
    EXPECT_EQ(hasBack, !col(i, 4).empty());
    EXPECT_EQ(hasBack, !col(i, 5).empty());
    if (hasBack) {
      EXPECT_EQ(col(i, 3) + "," + col(i, 4), col(i, 5));
      // Back and forward reach must stay inside the script: row 41's "14,6" covers rows 27 to 47.
      EXPECT_GE(i - std::stoi(col(i, 3)), 0);
      EXPECT_LE(i + std::stoi(col(i, 4)), 213);
    }
    EXPECT_TRUE(col(i, 6).empty() || col(i, 6) == "auto");
    // A row with neither a trigger nor "auto" is finished only by its own action, and the script
    // keeps such rows to map pans.
    if (col(i, 6).empty() && col(i, 1).empty()) {
      EXPECT_EQ(0u, col(i, 0).rfind("panMap:", 0));
    }
  }
  struct Spot {
    int row;
    const char* action;
    const char* trigger;
    const char* count;
    const char* relate;
    const char* autoColumn;
  };
  const Spot spots[] = {
      {7, "showArrow:10010,0", "ZooCare", "1", "4,2", ""},
      {33, "showArrow:220001,2", "FarmlandHarvest320001", "6", "4,3", ""},
      {41, "showArrow:220001,4", "FarmlandPlant320001", "6", "14,6", ""},
      {185, "finishPreview:All", "InBushHome", "1", "", "auto"},
      {202, "showNpc:Exit", "npcExit", "1", "", "auto"},
      {213, "justWait:null", "donkeyUiClosed", "1", "6,0", ""},
  };
  for (const Spot& s : spots) {
    SCOPED_TRACE(s.row);
    EXPECT_EQ(s.action, col(s.row, 0));
    EXPECT_EQ(s.trigger, col(s.row, 1));
    EXPECT_EQ(s.count, col(s.row, 2));
    EXPECT_EQ(s.relate, col(s.row, 5));
    EXPECT_EQ(s.autoColumn, col(s.row, 6));
  }
  EXPECT_EQ(std::string("closeIntroTip:introTip_bgIntro"), TillKeep::umLogArr[0]);
  EXPECT_EQ(std::string("GoHome"), TillKeep::umLogArr[68]);
}

// Lookups match the trigger column, so a dialog's closing message finds its row; unknown and empty
// names give -1.
TEST_F(StepMachine, LookupsByTrigger) {
  EXPECT_EQ(7, machine()->getToturialIndexByName("ZooCare"));
  EXPECT_EQ(173, machine()->getToturialIndexByName("closeIntroTip:npcTip_neighber"));
  EXPECT_EQ(-1, machine()->getToturialIndexByName("enterNowhere"));
  EXPECT_EQ(-1, machine()->getToturialIndexByName(""));
}

TEST_F(StepMachine, FreshTutorialWalk) {
  start();
  tick(3);
  // Row 0 waits for its dialog and is performed on every frame.
  EXPECT_EQ((std::vector<std::string>(3, "showIntroTip:introTip_bgIntro")), performed());
  EXPECT_EQ(0, machine()->getWaitStep());
  performed().clear();
  // The dialog's closing message finishes row 0, and the next two frames each advance one row
  // while performing that row's action.
  post("closeIntroTip:introTip_bgIntro");
  tick();
  EXPECT_EQ(1, machine()->getWaitStep());
  tick();
  EXPECT_EQ(2, machine()->getWaitStep());
  EXPECT_EQ((std::vector<std::string>{"showNpc:mainHouse", "showNpc:yellowPig"}), performed());
  // Row 3 is a pause of 24 frames; row 4's dialog follows.
  tick(24);
  EXPECT_EQ(3, machine()->getWaitStep());
  tick();
  EXPECT_EQ(4, machine()->getWaitStep());
  EXPECT_EQ("showAniDlg:TutorialCaress,title_care", performed().back());
}

// At row 5 the player sends row 7's trigger early: row 7's back reach of 4 (7 - 4 = 3) finishes
// rows 3 to 7 at once, and the next frame waits on row 8.
TEST_F(StepMachine, BackRuleFinishesSkippedSteps) {
  start();
  post("closeIntroTip:introTip_bgIntro");
  post("closeAniDlg:TutorialCaress");
  walkTo(5);
  post("ZooCare");  // the player caressed before being asked
  for (int row = 3; row <= 7; ++row) EXPECT_TRUE(finished(row)) << row;
  EXPECT_EQ(7, machine()->getCurStep());
  tick();
  EXPECT_EQ(8, machine()->getWaitStep());
}

// When the machine already waits on the triggered row, only that row is counted.
TEST_F(StepMachine, BackRuleIdleWhenThePreviousRowIsDone) {
  start();
  post("closeIntroTip:introTip_bgIntro");
  post("closeAniDlg:TutorialCaress");
  walkTo(7);
  const std::vector<std::string> before = machine()->getStateArr();
  post("ZooCare");
  std::vector<std::string> after = machine()->getStateArr();
  EXPECT_EQ("step7_1", after[7]);
  after[7] = before[7];
  EXPECT_EQ(before, after);  // nothing else changed
  // A trigger of a finished row changes no state, only the current step.
  post("closeIntroTip:introTip_bgIntro");
  EXPECT_EQ(0, machine()->getCurStep());
  EXPECT_EQ("step0_1", machine()->getStateArr()[0]);
}

// Row 33 counts six harvests: each of the first five arrivals performs the row's arrow again, the
// sixth only finishes it, and a seventh changes nothing.
TEST_F(StepMachine, RepeatedTriggerPerformsTheRowAgain) {
  start();
  tick();
  performed().clear();
  for (int i = 1; i <= 6; ++i) {
    post("FarmlandHarvest320001");
    // For arrivals 1 to 5 the size equals the arrival number; the sixth adds no entry, so it stays
    // at 5.
    EXPECT_EQ(i < 6 ? i : 5, static_cast<int>(performed().size())) << i;
  }
  // Five re-performances (after the first five arrivals), then finished.
  EXPECT_EQ(5u, performed().size());
  EXPECT_EQ("showArrow:220001,2", performed().front());
  EXPECT_EQ("step33_6", machine()->getStateArr()[33]);
  post("FarmlandHarvest320001");
  EXPECT_EQ("step33_6", machine()->getStateArr()[33]);
}

// The guide tap while waiting on row 7 reopens row 4 (its bare "step4") and leaves 5 and 6
// finished, so the next frame replays the caress dialog, and closing it walks straight back to row
// 7.
TEST_F(StepMachine, TappingTheGuideReplaysTheAnimationDialog) {
  start();
  post("closeIntroTip:introTip_bgIntro");
  post("closeAniDlg:TutorialCaress");
  walkTo(7);
  post("npcClicked");
  EXPECT_EQ("step4", machine()->getStateArr()[4]);
  EXPECT_TRUE(finished(5));
  EXPECT_TRUE(finished(6));
  performed().clear();
  tick();
  EXPECT_EQ(4, machine()->getWaitStep());
  EXPECT_EQ("showAniDlg:TutorialCaress,title_care", performed().back());
  post("closeAniDlg:TutorialCaress");
  tick();
  EXPECT_EQ(7, machine()->getWaitStep());
}

// With no earlier dialog to replay, the guide tap leaves every state untouched.
TEST_F(StepMachine, TappingTheGuideWithoutADialogToReplay) {
  start();
  for (const char* m : {"closeIntroTip:introTip_bgIntro", "closeAniDlg:TutorialCaress", "ZooCare",
                        "closeIntroTip:introTip_mating"}) {
    post(m);
  }
  walkTo(14);
  const std::vector<std::string> before = machine()->getStateArr();
  post("npcClicked");
  EXPECT_EQ(before, machine()->getStateArr());
}

// Progress is comma-separated "trigger:count" entries; an empty entry, an entry without a colon or
// an unknown trigger is skipped and the rest still apply.
TEST_F(StepMachine, RestoreFromProgressText) {
  struct Case {
    const char* name;
    const char* progress;
    std::vector<int> finishedRows;
    std::vector<int> openRows;
    int firstWait;
  };
  const Case cases[] = {
      {"caress and mating", "ZooCare:1,ZooMate:1", {2, 3, 9, 17, 26}, {0, 1, 27}, 0},
      {"malformed entries are skipped", "ZooCare:1,,junk,Nothing:3,ZooMate:1", {2, 26}, {0, 27},
       0},
      {"partial count", "Speed10002:2", {}, {78, 81, 84}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine()->stop();
    session()->guideInfo1 = c.progress;
    start();
    for (int row : c.finishedRows) EXPECT_TRUE(finished(row)) << row;
    for (int row : c.openRows) EXPECT_FALSE(finished(row)) << row;
  }
  // Read after the loop, so this is the last case: a count of 2 out of row 81's count leaves the
  // row open but records "step81_2" and the action state "2".
  EXPECT_EQ("step81_2", machine()->getStateArr()[81]);
  EXPECT_EQ("2", TillKeep::TKTAConfig::shared()->getActionState("Speed10002"));

  // Rows 0 and 1 are shown again, then the walk goes on where it was left.
  machine()->stop();
  session()->guideInfo1 = "ZooCare:1,ZooMate:1";
  start();
  performed().clear();
  tick();
  post("closeIntroTip:introTip_bgIntro");
  tick(2);
  EXPECT_EQ(27, machine()->getWaitStep());
  EXPECT_EQ((std::vector<std::string>{"showIntroTip:introTip_bgIntro", "showNpc:mainHouse",
                                      "showNpc:farmland"}),
            performed());
}

// A "Finished" visit marker together with the second-order entry stops the machine before anything
// is restored: it is paused at step -1 with the guide turned off, and ZooCare:1 finishes nothing,
// even after a tick.
TEST_F(StepMachine, RestoreOfACompletedTutorialStopsIt) {
  TKStaticData::shared()->setVisitBush("Finished");
  session()->guideInfo1 = "SecondOrderFinished:1,ZooCare:1";
  machine()->start();
  EXPECT_TRUE(machine()->isPaused());
  EXPECT_EQ(-1, machine()->getCurStep());
  EXPECT_EQ(0, session()->useGuide1);
  tick();
  EXPECT_FALSE(finished(7));
}

// Each sub-guide flag makes start() finish everything before its first row; the ending message
// clears the flag and pauses the machine without counting the listed row, which for the donkey
// guide is the row whose trigger is that very message.
TEST_F(StepMachine, SubGuidesStartAtTheirMarkersAndEndOnTheirMessage) {
  struct Case {
    int TillKeep::TKGameSession::*flag;
    int firstRow;
    const char* firstAction;
    const char* ending;
    int neverCounted;
  };
  const Case cases[] = {
      {&TillKeep::TKGameSession::isWindMillGuide, 204, "showIntroTip:guideend", "clickWindMill",
       206},
      {&TillKeep::TKGameSession::isDonkeyGuide, 208, "panMap:donkey", "donkeyUiClosed", 213},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstRow);
    machine()->stop();
    performed().clear();
    session()->*c.flag = 1;
    start();
    EXPECT_TRUE(finished(c.firstRow - 1));
    EXPECT_FALSE(finished(c.firstRow));
    tick();
    EXPECT_EQ(c.firstRow, machine()->getWaitStep());
    EXPECT_EQ(c.firstAction, performed().front());
    post(c.ending);
    EXPECT_EQ(0, session()->*c.flag);
    EXPECT_TRUE(machine()->isPaused());
    EXPECT_FALSE(finished(c.neverCounted));
  }
}

// With "InOwnHome" the walk starts at row 200, and closing the friend-home tip sets the marker to
// "visitBush".
TEST_F(StepMachine, VisitMarkerOnTheOwnFarm) {
  TKStaticData::shared()->setVisitBush("InOwnHome");
  start();
  EXPECT_EQ(200, machine()->getCurStep());
  tick();
  EXPECT_EQ(201, machine()->getWaitStep());
  post("closeIntroTip:introTip_goFriendHome");
  EXPECT_EQ("visitBush", TKStaticData::shared()->getVisitBush());
}

// After stop() neither a message nor a frame performs an action, and row 0 keeps its uncounted
// "step0".
TEST_F(StepMachine, StoppedMachineIgnoresMessagesAndTicks) {
  start();
  machine()->stop();
  post("closeIntroTip:introTip_bgIntro");
  tick(5);
  EXPECT_TRUE(performed().empty());
  EXPECT_EQ("step0", machine()->getStateArr()[0]);
}

// Only a new player's messages send "Level11" events; the lambda keeps the milestone suffix of
// each and empties the list, so every check sees only the last messages.
TEST_F(StepMachine, MilestonesOfANewPlayer) {
  session()->isNew = 1;
  start();
  auto milestones = [this]() {
    std::vector<std::string> out;
    for (const std::string& e : events) {
      if (e.rfind("Level11=", 0) == 0) out.push_back(e.substr(std::string("Level11=Level11_").size()));
    }
    events.clear();
    return out;
  };
  using V = std::vector<std::string>;
  post("clickShopBtn");
  EXPECT_EQ(V{"21"}, milestones());
  post("clickPasture");
  EXPECT_EQ(V{"24"}, milestones());
  const std::pair<const char*, const char*> purchases[] = {
      {"Buy220007", "25"}, {"Buy10002", "36"}, {"Buy230013", "46"}, {"Buy230012", "21"}};
  // After each purchase the shop button reports the next buy's milestone; after the last one it
  // falls back to 21.
  for (const auto& [buy, next] : purchases) {
    post(buy);
    milestones();
    post("clickShopBtn");
    EXPECT_EQ(V{next}, milestones()) << buy;
  }
  post("Feed10002");
  milestones();
  post("clickPasture");
  EXPECT_EQ(V{"32"}, milestones());
  post("InBushHome");
  // One message can report several milestones, and they come in descending order.
  EXPECT_EQ((V{"65", "64", "63"}), milestones());
  post("GoHome");
  EXPECT_EQ((V{"69", "68"}), milestones());
  post("closeAniDlg:TutorialWorkshopAdd");
  EXPECT_EQ((V{"41", "40"}), milestones());
  post("enterBushHome");
  post("BushCome");
  EXPECT_EQ(V{}, milestones());
  // The per-step events: "tutorial3" once per step, "tutorial2" for a row
  // above the last one reported.
  events.clear();
  post("ZooCare");
  // A row's first count also sends "tutorial3" for its step; a repeat sends only the milestone.
  EXPECT_EQ((V{"Level11=Level11_4", "tutorial3=step7"}), events);
  events.clear();
  post("ZooCare");
  EXPECT_EQ((V{"Level11=Level11_4"}), events);
}

// An old player sends no events and logs no messages, whatever it triggers.
TEST_F(StepMachine, NoMilestonesForAnOldPlayer) {
  start();
  post("clickShopBtn");
  post("ZooCare");
  tick(3);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(machine()->getLoggedMsgs().empty());
}

}  // namespace
