// The feature guides: their action registry and the step machine walking its
// script with the real actions in a real GL context, and a guide started by
// its feature's first opening.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKNpcManager.h"
#include "Controller/TKTAConfig.h"
#include "Controller/TKTrainManager.h"
#include "Ext/TKViewport.h"
#include "Controller/TKTutorialManager.h"
#include "Ext/Device/TKDevice.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "NewTutorial/TKTANewManager.h"
#include "Tutorial/Action/TKTAMoveNpc.h"
#include "Tutorial/Action/TKTAPanMap.h"
#include "Tutorial/Action/TKTASetClickCancle.h"
#include "Tutorial/Action/TKTAShowAni.h"
#include "Tutorial/Action/TKTAShowArrow.h"
#include "Tutorial/Action/TKTATipDlg.h"
#include "Tutorial/TKIntroduceLayer.h"
#include "Tutorial/TKTAManager.h"
#include "Tutorial/TKTNpc.h"
#include "Util/Map/TKMap.h"
#include "Util/UIUtil.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "View/Iso/TKIsoTrain.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Iso/TKIsoUnmoveable.h"
#include "View/Widget/TKSkeletonAnimation.h"
#include "View/Widget/TKTrainNode.h"
#include "View/Widget/TKNpcSpinNode.h"
#include "game/tutoractions/TutorActionsEnv.h"
#include "gamekit/doubles/FeatureManagers.h"

using namespace engine2d;
using namespace TillKeep;
using engine2d::extension::TKDevice;

namespace {

TKTutorialManager* machine() { return TKTutorialManager::shared(); }
TKGameSession* session() { return tutorialtest::session(); }
TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

void post(const std::string& message) {
  NotifyUtil::shared()->postNotification("TUTORIALNOTIFY", CCString::create(message));
}

std::vector<std::string> g_statLines;
void keepStatLine(const char* line) { g_statLines.push_back(line); }

class FeatureGuides : public tutoractions::TutorTest {
 protected:
  void SetUp() override {
    TutorTest::SetUp();
    machine()->stop();
    clearFlags();
    savedIsNew = session()->isNew;
    session()->isNew = 0;
    TKTAConfig::shared()->setAction("train,-1");
    g_statLines.clear();
    umEvents.clear();
    TKDevice::setEventSink([this](const std::string& event, const std::string& value) {
      umEvents.push_back(event + "=" + value);
    });
    TKGameController::setStatLogListener(keepStatLine);
  }
  void TearDown() override {
    machine()->stop();
    clearFlags();
    session()->isNew = savedIsNew;
    TKDevice::setEventSink(nullptr);
    TKGameController::setStatLogListener(nullptr);
    TKTAConfig::shared()->setAction("train,-1");
    gamekit::resetPopupManager();
    TutorTest::TearDown();
  }
  static void clearFlags() {
    session()->userGuidePending1 = 0;
    session()->userGuidePending2 = 0;
    session()->userGuidePending3 = 0;
  }
  // One frame of the game: the machine's tick, then the scheduler (the
  // guide character's animations).
  void frame() {
    machine()->onGameTick();
    run(1.0f / 60, 1.0f / 60);
    if (TKTNpc* girl = TKNpcManager::shared()->getTnpc()) {
      if (girl->getNpcNode() != nullptr && girl->getNpcNode()->skeleton != nullptr) {
        girl->getNpcNode()->skeleton->update(0.1f);
      }
    }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  const std::string& state(int row) const { return machine()->getStateArr().at(row); }
  int guidePosts(const std::string& text) const { return guideNotes->count(text); }

  int savedIsNew = 0;
  std::vector<std::string> umEvents;
};

// -- registry ------------------------------------------------------------------------

TEST_F(FeatureGuides, RegistryHoldsSixActionsOfItsOwn) {
  TKTAManager* registry = TKTAManager::shared();
  struct Entry {
    const char* name;
    const std::type_info& type;
  } table[] = {
      {"showNpcTip", typeid(TKTATipDlg)},         {"showArrow", typeid(TKTAShowArrow)},
      {"setClickCancle", typeid(TKTASetClickCancle)}, {"panMap", typeid(TKTAPanMap)},
      {"moveNpc", typeid(TKTAMoveNpc)},           {"ShowAni", typeid(TKTAShowAni)},
  };
  for (const Entry& e : table) {
    SCOPED_TRACE(e.name);
    TKTAction* action = registry->actionNamed(e.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(typeid(*action), e.type);
  }
  // Names of the newbie registry, and the name with another case, are not
  // this registry's.
  for (const char* name : {"showAni", "showNpc", "setTwink", "closeNpcTip", "justWait"}) {
    EXPECT_EQ(registry->actionNamed(name), nullptr) << name;
  }
  // Same classes, other objects than the newbie registry's.
  EXPECT_NE(static_cast<CCObject*>(registry->actionNamed("showArrow")),
            static_cast<CCObject*>(TKTANewManager::shared()->actionNamed("showArrow")));
  EXPECT_NE(static_cast<CCObject*>(registry->actionNamed("panMap")),
            static_cast<CCObject*>(TKTANewManager::shared()->actionNamed("panMap")));
}

TEST_F(FeatureGuides, ActionTextsRunTheirActionAndUnknownOnesNothing) {
  TKTAManager* registry = TKTAManager::shared();
  registry->performAction("setClickCancle:train,2");
  EXPECT_EQ(TKTAConfig::shared()->getActionState("train"), "2");
  // Only the text up to a second ":" is the argument.
  registry->performAction("setClickCancle:train,3:ignored");
  EXPECT_EQ(TKTAConfig::shared()->getActionState("train"), "3");
  // Triggers, waits and broken texts do nothing: no popup, no message, no
  // change of the click permission.
  for (const char* text : {"closeNpcTip:trainGuideFix", "closeAni:Tutorial_Click",
                           "justWait:null", "waitTime:none", "finishPreview:All",
                           "setClickCancle", "", ":train,1", "showarrow:train,none"}) {
    registry->performAction(text);
    EXPECT_EQ(TKPopupManager::shared()->getCurrentPopup(), nullptr) << text;
  }
  EXPECT_TRUE(guideNotes->texts.empty());
  EXPECT_EQ(TKTAConfig::shared()->getActionState("train"), "3");
}

TEST_F(FeatureGuides, StopForgetsOwedLevelUpAndAnimationName) {
  TKTAManager* registry = TKTAManager::shared();
  EXPECT_FALSE(registry->getneedShowLevelUp());
  EXPECT_EQ(registry->getAniName(), "");
  registry->setneedShowLevelUp(true);
  registry->setAniName("Tutorial_Click");
  EXPECT_TRUE(TKTAManager::shared()->getneedShowLevelUp());
  TKTAManager::stop();
  TKTAManager::stop();  // twice is harmless
  EXPECT_FALSE(TKTAManager::shared()->getneedShowLevelUp());
  EXPECT_EQ(TKTAManager::shared()->getAniName(), "");
}

TEST_F(FeatureGuides, TapAnimationShownOnceAndRemovedWithItsReport) {
  TKTAManager* registry = TKTAManager::shared();
  registry->removeAni();  // nothing shown: nothing reported
  EXPECT_TRUE(guideNotes->texts.empty());
  CCNode* map = UIUtil::getContainerByTag(1400);
  ASSERT_NE(map, nullptr);
  for (int i = 0; i < 5; ++i) registry->performAction("ShowAni:Tutorial_Click,farmlandAnimal");
  EXPECT_EQ(registry->getAniName(), "Tutorial_Click");
  int shown = 0;
  for (unsigned i = 0; i < map->getChildrenCount(); ++i) {
    shown += static_cast<CCNode*>(map->getChildren()->objectAtIndex(i))->getTag() ==
                     TKTAShowAni::kMapTag
                 ? 1
                 : 0;
  }
  EXPECT_EQ(shown, 1);
  registry->removeAni();
  EXPECT_EQ(map->getChildByTag(TKTAShowAni::kMapTag), nullptr);
  EXPECT_EQ(guideNotes->texts, std::vector<std::string>{"closeAni:Tutorial_Click"});
  EXPECT_EQ(registry->getAniName(), "");
  registry->removeAni();
  EXPECT_EQ(guideNotes->texts.size(), 1u);
}

TEST_F(FeatureGuides, RemoveArrowTakesTheGuideArrowOnly) {
  TKTAShowArrow* arrow = gamekit::showGuideArrow(UIUtil::getContainerByTag(1400));
  ASSERT_NE(arrow, nullptr);
  TKTAManager::shared()->removeArrow();
  EXPECT_EQ(arrow->getArrow(), nullptr);
  EXPECT_EQ(UIUtil::getContainerByTag(1400)->getChildByTag(TKTAShowArrow::kArrowTag), nullptr);
  TKTAManager::shared()->removeArrow();  // none left: harmless
}

// -- step machine --------------------------------------------------------------------

TEST_F(FeatureGuides, ScriptMarkersAndEndings) {
  EXPECT_EQ(machine()->getToturialIndexByName("workshopAnimalGuide"), 0);
  EXPECT_EQ(machine()->getToturialIndexByName("trainGuide"), 4);
  EXPECT_EQ(machine()->getToturialIndexByName("trainGuide2"), 13);
  EXPECT_EQ(machine()->getToturialIndexByName("clickTrain3"), 21);
  EXPECT_EQ(machine()->getToturialIndexByName(""), 5);  // the first row without a trigger
  EXPECT_EQ(machine()->getToturialIndexByName("nothing"), -1);
}

TEST_F(FeatureGuides, StartPicksTheFirstFlaggedGuide) {
  struct Case {
    int pest, train, station;
    int marker;
  } cases[] = {{1, 1, 1, 0}, {0, 1, 1, 4}, {0, 0, 1, 13}, {0, 1, 0, 4}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    machine()->stop();
    session()->userGuidePending1 = c.pest;
    session()->userGuidePending2 = c.train;
    session()->userGuidePending3 = c.station;
    machine()->start();
    EXPECT_FALSE(machine()->isPaused());
    EXPECT_EQ(machine()->getStepCount(), kGuideScriptRows);
    EXPECT_EQ(machine()->getCurStep(), c.marker);
    const bool any = c.pest + c.train + c.station > 0;
    for (int row = 0; row < kGuideScriptRows; ++row) {
      const bool done = any && row <= c.marker;
      const std::string want = "step" + std::to_string(row) + (done ? "_" + std::string(totuMapArr[row][2]) : "");
      EXPECT_EQ(state(row), want) << row;
    }
  }
}

TEST_F(FeatureGuides, TrainGuideWalksItsScriptWithTheRealActions) {
  tutorialtest::place(200007, 36, -40, 4, 4);  // the train
  session()->userGuidePending2 = 1;
  machine()->start();
  frame();
  EXPECT_EQ(machine()->getWaitStep(), 5);
  EXPECT_EQ(state(5), "step5_1");
  frames(39);
  EXPECT_EQ(state(5), "step5_40");
  EXPECT_EQ(state(6), "step6");
  frame();  // frame 41: the pan is performed and finished at once
  EXPECT_EQ(machine()->getWaitStep(), 6);
  EXPECT_EQ(state(6), "step6_1");
  frames(60);
  EXPECT_EQ(state(7), "step7_60");
  // The girl is shown at the train and greets; her greeting's end counts.
  for (int i = 0; i < 60 && state(8) == "step8"; ++i) frame();
  ASSERT_NE(TKNpcManager::shared()->getTnpc(), nullptr);
  EXPECT_EQ(guidePosts("moveNpc:movetotrain"), 1);  // performed every frame, acted on once
  EXPECT_EQ(state(8), "step8_1");
  EXPECT_EQ(machine()->getCurStep(), 8);
  // The speech bubble, closed by a tap.
  frames(2);
  auto* bubble = dynamic_cast<TKIntroduceLayer*>(TKPopupManager::shared()->getCurrentPopup());
  ASSERT_NE(bubble, nullptr);
  run(0.6f);
  bubble->ccTouchBegan(nullptr, nullptr);
  EXPECT_EQ(state(9), "step9_1");
  EXPECT_EQ(TKPopupManager::shared()->getCurrentPopup(), nullptr);
  closeTapMenuLayer();  // the arrow waits while the tap menu shows
  // The train may be tapped; the arrow points at it.
  frames(2);
  EXPECT_EQ(TKTAConfig::shared()->getActionState("train"), "1");
  EXPECT_EQ(machine()->getWaitStep(), 11);
  frames(2);
  auto* arrow = dynamic_cast<TKTAShowArrow*>(TKTAManager::shared()->actionNamed("showArrow"));
  ASSERT_NE(arrow, nullptr);
  EXPECT_NE(arrow->getArrow(), nullptr);
  // The train's tap under the guide's permission: the arrow goes, the tap
  // is reported.
  TKTAManager::shared()->removeArrow();
  post("clickTrain1");
  EXPECT_EQ(state(11), "step11_1");
  // The girl leaves at once and her exit ends the guide.
  frame();
  EXPECT_EQ(guidePosts("moveNpc:exitScence3finished"), 1);
  EXPECT_EQ(TKNpcManager::shared()->getTnpc(), nullptr);
  EXPECT_EQ(session()->userGuidePending2, 0);
  EXPECT_TRUE(machine()->isPaused());
  EXPECT_EQ(machine()->getCurStep(), -1);
  EXPECT_EQ(state(11), "step11");  // progress reset
  EXPECT_EQ(UIUtil::getContainerByTag(1400)->getChildByTag(TKTAShowArrow::kArrowTag), nullptr);
  // Stopped: ticks and messages change nothing.
  frames(3);
  post("closeNpcTip:trainGuideFix");
  EXPECT_EQ(state(9), "step9");
}

TEST_F(FeatureGuides, PestGuideShowsTheTapAnimationAndEndsOnTheTap) {
  session()->userGuidePending1 = 1;
  session()->userGuidePending2 = 1;  // the train guide waits its turn
  machine()->start();
  frames(3);
  EXPECT_EQ(machine()->getWaitStep(), 1);
  EXPECT_EQ(TKTAManager::shared()->getAniName(), "");
  post("HamsterAppear");
  EXPECT_EQ(state(1), "step1_1");
  frame();
  EXPECT_EQ(machine()->getWaitStep(), 2);
  EXPECT_EQ(TKTAManager::shared()->getAniName(), "Tutorial_Click");
  frames(3);  // performed again each frame: still one animation
  TKTAManager::shared()->removeAni();  // as the tapped pest does
  EXPECT_EQ(state(2), "step2_1");
  post("farmlandAnimalClicked");
  EXPECT_EQ(session()->userGuidePending1, 0);
  EXPECT_EQ(session()->userGuidePending2, 1);  // not cleared, not started
  EXPECT_TRUE(machine()->isPaused());
  EXPECT_EQ(state(3), "step3");
  frames(2);
  EXPECT_EQ(state(5), "step5");
}

TEST_F(FeatureGuides, LaterTriggerCountsAtOnceAndIsSkipped) {
  session()->userGuidePending3 = 1;
  machine()->start();
  frame();  // row 14: the pan, finished at once
  EXPECT_EQ(state(14), "step14_1");
  post("closeNpcTip:trainGuideScore");  // row 19, before its time
  EXPECT_EQ(state(19), "step19_1");
  EXPECT_EQ(machine()->getCurStep(), 19);
  post("closeNpcTip:trainGuideScore");  // already finished: only the current step
  EXPECT_EQ(state(19), "step19_1");
  post("no such message");
  EXPECT_EQ(machine()->getCurStep(), 19);
  // Rows 15-18 done by their messages; the walk then passes 19 to 20.
  for (const char* m : {"moveNpc:movetotrainScore", "closeNpcTip:trainGuideOrder"}) post(m);
  frame();  // row 17: auto
  EXPECT_EQ(TKTAConfig::shared()->getActionState("train"), "2");
  post("clickTrain2");
  frame();
  EXPECT_EQ(machine()->getWaitStep(), 20);
  EXPECT_EQ(TKTAConfig::shared()->getActionState("train"), "3");
  post("clickTrain3");
  frame();  // row 22: the girl (not on the map) is taken away, the guide ends
  EXPECT_EQ(session()->userGuidePending3, 0);
  EXPECT_TRUE(machine()->isPaused());
}

// The train-ranking building (200008) as the world shows it.
TKIsoUnmoveable* rankingBuilding() {
  TKIsoUnmoveable* view = TKIsoUnmoveable::create();
  view->initDataById(200008);
  if (view->getModel() == nullptr) return nullptr;
  view->initSkin();
  gamekit::isoStage()->addIsoObject(view, 1300, 0, false);
  return view;
}

TEST_F(FeatureGuides, RankingTapReportsOnlyUnderTheStationGuidesLastPermission) {
  TKIsoUnmoveable* ranking = rankingBuilding();
  ASSERT_NE(ranking, nullptr);
  struct Case {
    int station, train;
    const char* permission;
    bool reported;
  } cases[] = {{1, 0, "3", true}, {0, 0, "3", false}, {0, 1, "3", false},
               {1, 0, "2", false}, {1, 0, "-1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.permission) + " station " + std::to_string(c.station));
    session()->userGuidePending2 = c.train;
    session()->userGuidePending3 = c.station;
    TKTAConfig::shared()->setAction(std::string("train,") + c.permission);
    TKTAShowArrow* arrow = gamekit::showGuideArrow(UIUtil::getContainerByTag(1400));
    ASSERT_NE(arrow, nullptr);
    guideNotes->texts.clear();
    ranking->onClick();
    EXPECT_EQ(guidePosts("clickTrain3"), c.reported ? 1 : 0);
    // The reported tap takes the arrow away.
    if (c.reported) {
      EXPECT_EQ(arrow->getArrow(), nullptr);
    }
    TKTAManager::shared()->removeArrow();
    gamekit::resetPopupManager();
  }
}

TEST_F(FeatureGuides, StationGuideEndsWithTheTapOnTheRankingBuilding) {
  tutorialtest::place(200007, 36, -40, 4, 4);  // the train
  TKIsoUnmoveable* ranking = rankingBuilding();
  ASSERT_NE(ranking, nullptr);
  session()->userGuidePending3 = 1;
  machine()->start();
  EXPECT_EQ(machine()->getCurStep(), 13);
  frame();  // row 14: the pan
  for (const char* m : {"moveNpc:movetotrainScore", "closeNpcTip:trainGuideOrder"}) post(m);
  frame();  // row 17: the train may be tapped
  EXPECT_EQ(TKTAConfig::shared()->getActionState("train"), "2");
  post("clickTrain2");
  post("closeNpcTip:trainGuideScore");
  frames(2);  // row 20 gives the ranking building its permission, row 21 points at it
  EXPECT_EQ(TKTAConfig::shared()->getActionState("train"), "3");
  EXPECT_EQ(machine()->getWaitStep(), 21);
  closeTapMenuLayer();  // the arrow waits while the tap menu shows
  frames(2);
  auto* arrow = dynamic_cast<TKTAShowArrow*>(TKTAManager::shared()->actionNamed("showArrow"));
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(arrow->getArrow(), nullptr);
  EXPECT_EQ(arrow->getTarget(), "200008");
  // The player taps the building the arrow points at.
  ranking->onClick();
  EXPECT_EQ(guidePosts("clickTrain3"), 1);
  EXPECT_EQ(state(21), "step21_1");
  EXPECT_EQ(UIUtil::getContainerByTag(1400)->getChildByTag(TKTAShowArrow::kArrowTag), nullptr);
  // The girl leaves and her exit ends the guide.
  frames(2);
  EXPECT_EQ(session()->userGuidePending3, 0);
  EXPECT_TRUE(machine()->isPaused());
  gamekit::resetPopupManager();
}

TEST_F(FeatureGuides, AnalyticsAndStatisticsFollowTheNewPlayerValue) {
  struct Case {
    int isNew;
    std::vector<std::string> events;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {}, {}},
      {2, {"tutorial=step5", "tutorial=step9"}, {}},
      // Each step is reported once per run of the program: 5 and 9 went
      // with the case before.
      {1, {}, {"Milestone,Guide,step9,showNpcTip:trainGuideFix"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isNew);
    machine()->stop();
    session()->isNew = c.isNew;
    session()->userGuidePending2 = 1;
    umEvents.clear();
    g_statLines.clear();
    machine()->start();
    frame();  // row 5 counted by the tick
    post("closeNpcTip:trainGuideFix");
    frames(2);  // row 5 again: already reported
    std::vector<std::string> guideEvents;
    for (const std::string& e : umEvents) {
      if (e.rfind("tutorial=", 0) == 0) guideEvents.push_back(e);
    }
    std::vector<std::string> guideLines;
    for (const std::string& l : g_statLines) {
      if (l.rfind("Milestone,Guide", 0) == 0) guideLines.push_back(l);
    }
    EXPECT_EQ(guideEvents, c.events);
    EXPECT_EQ(guideLines, c.lines);
  }
}

TEST_F(FeatureGuides, LevelEighteenOpensTheTrainGuide) {
  player()->level = 18;
  TKLevelUpLayer1* dialog = TKLevelUpLayer1::shared()->setLevel(18);
  dialog->onOkBtnClick(nullptr, 0);
  EXPECT_EQ(session()->userGuidePending2, 1);
  EXPECT_FALSE(machine()->isPaused());
  EXPECT_EQ(machine()->getCurStep(), 4);
  frame();
  EXPECT_EQ(state(5), "step5_1");
}

}  // namespace

// The train's guide arrow and its pan aim at the train as drawn (its look
// sits far along the track from its grid cell), not at a spot beside it.
TEST_F(FeatureGuides, TrainArrowAndPanAimAtTheDrawnTrain) {
  TKTrainManager::shared()->addLockedTrain();
  TKIsoTrain* train = TKTrainManager::shared()->gettrain();
  ASSERT_NE(train, nullptr);
  ASSERT_NE(train->getTrainNode(), nullptr);
  spine::CCSkeleton* skeleton = train->getTrainNode()->skeleton;
  ASSERT_NE(skeleton, nullptr);
  run(0.1f);
  TKViewport* viewport = TKGameController::shared()->getMapViewport();
  ASSERT_NE(viewport, nullptr);
  // The view far from the railway, so the arrow has to bring the train in.
  viewport->scrollTo(UIUtil::moveToCenterPostion(TKMap::gridToOpengl(60, 60)), nullptr, false);

  auto* action = TKTAShowArrow::create();
  action->initData("train,none");
  action->enterAction();
  CCSprite* arrow = action->getArrow();
  ASSERT_NE(arrow, nullptr);
  const CCPoint placed = arrow->getPosition();  // before its bounce moves it
  run(2.0f);  // the pan ends

  // The drawn train, in world space.
  const CCRect box = skeleton->boundingBox();
  ASSERT_GT(box.size.width, 0);
  const CCPoint low = skeleton->convertToWorldSpace(CCPoint(box.getMinX(), box.getMinY()));
  const CCPoint high = skeleton->convertToWorldSpace(CCPoint(box.getMaxX(), box.getMaxY()));
  CCNode* container = arrow->getParent();
  ASSERT_NE(container, nullptr);
  const CCPoint tip = container->convertToWorldSpace(placed - CCPoint(0, 50));
  const float onePoint = (container->convertToWorldSpace(CCPoint(1, 0)) -
                          container->convertToWorldSpace(CCPoint(0, 0))).x;
  SCOPED_TRACE(::testing::Message() << "tip " << tip.x << "," << tip.y << " train " << low.x
                                    << "," << low.y << " - " << high.x << "," << high.y);
  // The tip over the train: within its width, on its top.
  EXPECT_GE(tip.x, std::min(low.x, high.x));
  EXPECT_LE(tip.x, std::max(low.x, high.x));
  EXPECT_NEAR(tip.y, std::max(low.y, high.y), 2.0f * onePoint);
  // The pan centred the arrow, so the train's top is in the middle of the view.
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  const CCPoint arrowAt = container->convertToWorldSpace(placed);
  EXPECT_NEAR(arrowAt.x, window.width / 2, 2.0f);
  EXPECT_NEAR(arrowAt.y, window.height / 2, 2.0f);

  // The drawn train lies inside the world the map may show, so the view can
  // always bring it in whole.
  TKGameIsoStageLayer* stage = TKGameController::shared()->getIsoStage();
  const CCPoint a = stage->convertToNodeSpace(low);
  const CCPoint b = stage->convertToNodeSpace(high);
  const CCRect world = viewport->getWorldBound();
  SCOPED_TRACE(::testing::Message() << "on stage " << a.x << "," << a.y << " - " << b.x << ","
                                    << b.y);
  EXPECT_GE(std::min(a.x, b.x), world.getMinX());
  EXPECT_LE(std::max(a.x, b.x), world.getMaxX());
  EXPECT_GE(std::min(a.y, b.y), world.getMinY());
  EXPECT_LE(std::max(a.y, b.y), world.getMaxY());

  action->removeArrow();
  train->removeFromParentAndCleanup(true);
  gamekit::resetFeatureManagers();
}
