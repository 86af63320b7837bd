// The tutorials' characters on the map (the walking guide girl, the newbie
// guide girl with her speech tip, the neighbour) and the path walker that
// walks the guide girl on the map grid's A*.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Controller/TKTAConfig.h"
#include "Ext/TKLocalization.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayerNpc.h"
#include "NewTutorial/TKBushNpc.h"
#include "NewTutorial/TKNewbieNpc.h"
#include "TutorActionsEnv.h"
#include "Tutorial/TKTAstarHelper.h"
#include "Tutorial/TKTNpc.h"
#include "Util/Map/TKMap.h"
#include "View/Widget/TKBushNode.h"
#include "View/Widget/TKNpcSpinNode.h"
#include "Model/TKEntity.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "View/Iso/TKIsoEntity.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "NewTutorial/TKTANewManager.h"
#include "Tutorial/Action/TKTAShowArrow.h"

using namespace engine2d;
using namespace TillKeep;
using tutoractions::NoteLog;

namespace {

// A walk's arrival callback that notes what the guides had been told by then.
class ArrivalProbe : public CCObject {
 public:
  explicit ArrivalProbe(NoteLog* log) : m_log(log) {}
  void arrived() {
    ++calls;
    reportsBefore = static_cast<int>(m_log->texts.size());
  }
  int calls = 0;
  int reportsBefore = -1;

 private:
  NoteLog* m_log;
};

class GuideCharacters : public tutoractions::TutorTest {
 protected:
  template <class T>
  T* make(int itemId, int x, int y, const char* skin, int size = 1) {
    TKPlayerNpc* model = TKTNpc::guideModel(x, y, skin);
    model->itemId = itemId;
    model->gridWidth = model->gridHeight = size;
    T* view = T::create();
    view->initData(model);
    view->initSkin();
    gamekit::isoStage()->addIsoObject(view, 1300, 0, false);
    return view;
  }
  TKTNpc* girl(int x, int y) { return make<TKTNpc>(1, x, y, "Girl"); }
  static std::string text(const char* key) {
    return TKLocalization::sharedLocalization()->getRawText(key);
  }
  // A building of row `itemId` on (x, y) drawn as a picture node of `size`
  // (lower left at its position); the picture is returned.
  CCNode* building(int itemId, int x, int y, const CCSize& size) {
    TKEntity* m = TKEntity::create();
    m->isoX = x;
    m->isoY = y;
    m->itemId = itemId;
    m->buildingRow = TKBuildingDefault::create(std::to_string(itemId));
    m->buildingRow->retain();  // the model does not own its row
    m->buildState = TKEntity::kWaitingToProduce;
    auto* view = new TKIsoEntity();
    view->init();
    view->autorelease();
    view->initData(m);
    view->setPositionByModel();
    CCNode* picture = CCNode::create();
    picture->setContentSize(size);
    picture->setAnchorPoint(CCPoint(0, 0));
    view->addChild(picture);
    view->setSkin(picture);
    gamekit::isoStage()->addIsoObject(view, 1300, 0, false);
    return picture;
  }
  // Moves the map so that her feet stand on the window point `at`.
  static void standAt(TKNewbieNpc* girl, const CCPoint& at) {
    TKGameIsoStageLayer* stage = gamekit::isoStage();
    stage->stopAllActions();
    const CCPoint now = girl->getParent()->convertToWorldSpace(girl->getPosition());
    stage->setPosition(stage->getPosition() + (at - now));
  }
  // The tip's window box at its full size.
  static CCRect tipBox(TKNewbieNpc* girl) {
    CCNode* tip = girl->getTipNode();
    const CCPoint a = tip->getParent()->convertToWorldSpace(tip->getPosition());
    const CCPoint b = tip->getParent()->convertToWorldSpace(
        tip->getPosition() + CCPoint(tip->getContentSize().width, tip->getContentSize().height));
    return CCRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                  std::fabs(b.y - a.y));
  }
  static std::string tipText(TKNewbieNpc* npc) {
    auto* label =
        dynamic_cast<CCLabelTTF*>(npc->getTipNode()->getChildByTag(TKNewbieNpc::kTipLabelTag));
    return label != nullptr ? label->getString() : "<no label>";
  }
};

TEST_F(GuideCharacters, WalkingGirlStateTable) {
  TKTNpc* npc = girl(40, 20);
  ASSERT_NE(npc->getNpcNode(), nullptr);
  EXPECT_EQ(npc->getNpcState(), "walk");  // her picture starts walking
  struct Case {
    int state;
    const char* word;
    int nodeState;  // the skeleton state played after it
  };
  const Case cases[] = {
      {1, "wait", 1}, {2, "walk", 2}, {14, "hello", 14}, {15, "look", 15},
      {7, "", 15},  // outside the table: the picture stays as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    npc->setNPCState(c.state, nullptr);
    EXPECT_EQ(npc->getNpcState(), c.word);
    EXPECT_EQ(npc->getNpcNode()->getState(), c.nodeState);
  }
}

TEST_F(GuideCharacters, NewbieGirlAndNeighbourStateTables) {
  TKNewbieNpc* newbie = make<TKNewbieNpc>(TKNewbieNpc::kItemId, 39, 14, "Girl");
  EXPECT_EQ(newbie->getNpcNode()->getState(), 1);  // waits until placed
  newbie->setNPCState(3);
  EXPECT_EQ(newbie->getNpcState(), "idle");
  EXPECT_EQ(newbie->getNpcNode()->getState(), 3);
  newbie->setNPCState(2);
  EXPECT_EQ(newbie->getNpcState(), "");
  EXPECT_EQ(newbie->getNpcNode()->getState(), 3);

  TKBushNpc* bush = make<TKBushNpc>(TKBushNpc::kItemId, 50, 31, "Bush", 2);
  EXPECT_EQ(bush->getNpcState(), "walk");
  bush->setNPCState("Bush", 1, nullptr);
  EXPECT_EQ(bush->getNpcState(), "wait");
  EXPECT_EQ(bush->getNpcNode()->getState(), 1);
  bush->setNPCState("Bush", 0, nullptr);
  EXPECT_EQ(bush->getNpcState(), "walk");
  EXPECT_EQ(bush->getNpcNode()->getState(), 0);
  bush->setNPCState("Bush", 3, nullptr);
  EXPECT_EQ(bush->getNpcState(), "");
  EXPECT_EQ(bush->getNpcNode()->getState(), 0);
  // The characters are found on the map by their item ids.
  EXPECT_EQ(TKNewbieNpc::onMap(), newbie);
  EXPECT_EQ(TKBushNpc::onMap(), bush);
}

TEST_F(GuideCharacters, CheckOverIncludesBothEdges) {
  TKBushNpc* bush = make<TKBushNpc>(TKBushNpc::kItemId, 50, 30, "Bush", 2);
  TKNewbieNpc* newbie = make<TKNewbieNpc>(TKNewbieNpc::kItemId, 50, 30, "Girl", 2);
  struct Case {
    int x, y;
    bool over;
  };
  const Case cases[] = {{52, 32, true}, {50, 30, true}, {53, 30, false},
                        {49, 31, false}, {51, 33, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(bush->checkOver(c.x, c.y), c.over);
    EXPECT_EQ(newbie->checkOver(c.x, c.y), c.over);
  }
}

TEST_F(GuideCharacters, SpeechTipFollowsTheChickensSpedUp) {
  TKNewbieNpc* newbie = make<TKNewbieNpc>(TKNewbieNpc::kItemId, 39, 14, "Girl");
  ASSERT_NE(newbie->getTipNode(), nullptr);
  EXPECT_FALSE(newbie->getTipNode()->isVisible());  // hidden until a tip is asked for
  struct Case {
    const char* speed;  // "Speed10002"
    const char* shown;  // key whose text shows, null: hidden
  };
  const Case cases[] = {
      {"-1", "npcTip_speedChick1"}, {"1", "npcTip_speedChick2"},
      {"2", "npcTip_speedChick3"},  {"3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    newbie->showTip("hide");
    TKTAConfig::shared()->setAction(std::string("Speed10002,") + c.speed);
    newbie->showTip("npcTip_speedChick1");
    EXPECT_EQ(newbie->getTipNode()->isVisible(), c.shown != nullptr);
    if (c.shown != nullptr) {
      EXPECT_EQ(tipText(newbie), text(c.shown));
    }
  }
  // Without a chicken house "dragChick" shows its own text; "hide" and an
  // empty key hide the tip.
  newbie->showTip("dragChick");
  EXPECT_EQ(tipText(newbie), text("dragChick"));
  EXPECT_TRUE(newbie->getTipNode()->isVisible());
  newbie->showTip("");
  EXPECT_FALSE(newbie->getTipNode()->isVisible());
}

// The tip stands on the map's top layer, drawn after every building and
// animal (a building in front of her covered it), and follows her on every
// frame as she walks; it leaves the map with her.
TEST_F(GuideCharacters, SpeechTipIsDrawnOverTheBuildingsBesideHer) {
  design(1136, 640);
  TKNewbieNpc* girl = make<TKNewbieNpc>(TKNewbieNpc::kItemId, 39, 14, "Girl");
  // A tall house just in front of her, drawn after her.
  building(230013, 41, 16, CCSize(400, 500));
  standAt(girl, CCPoint(500, 300));
  girl->showTip("npcTip_feedChick");
  CCNode* tip = girl->getTipNode();
  ASSERT_TRUE(tip->isVisible());
  ASSERT_NE(tip->getParent(), nullptr);
  TKGameIsoStageLayer* stage = gamekit::isoStage();
  CCNode* layer = tip;
  while (layer->getParent() != nullptr && layer->getParent() != stage) layer = layer->getParent();
  ASSERT_EQ(layer->getParent(), stage) << "the tip is not on the map";
  EXPECT_NE(layer, stage->getBuildingLayer());
  EXPECT_GT(layer->getZOrder(), stage->getBuildingLayer()->getZOrder());
  EXPECT_GT(layer->getZOrder(), stage->getAnimationLayer()->getZOrder());
  EXPECT_GT(layer->getZOrder(), stage->getMovableLayer()->getZOrder());

  // Beside her as she walks: one frame after each step the tip stands where
  // it stood from her.
  const auto fromHer = [&] {
    return tip->getParent()->convertToWorldSpace(tip->getPosition()) -
           girl->getParent()->convertToWorldSpace(girl->getPosition());
  };
  run(1.0f / 60.0f, 1.0f / 60.0f);  // the per-frame placing starts
  const CCPoint start = fromHer();
  for (int step = 0; step < 5; ++step) {
    girl->setPosition(girl->getPosition() + CCPoint(-12, 6));
    run(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_NEAR(fromHer().x, start.x, 0.5f) << "step " << step;
    EXPECT_NEAR(fromHer().y, start.y, 0.5f) << "step " << step;
  }
  // Hidden and shown again: the same tip, on the same layer.
  girl->showTip("hide");
  EXPECT_FALSE(tip->isVisible());
  girl->showTip("npcTip_feedChick");
  EXPECT_EQ(girl->getTipNode(), tip);
  EXPECT_TRUE(tip->isVisible());
  // She leaves: so does her tip.
  tip->retain();
  girl->removeNpc();
  EXPECT_EQ(tip->getParent(), nullptr);
  tip->release();
}

// The tip keeps off what the arrow points at while a clear place is left,
// and when she stands beyond the window's edge it is moved inside.
TEST_F(GuideCharacters, SpeechTipKeepsOffTheArrowsTargetAndInsideTheWindow) {
  design(1136, 640);
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  const CCRect inWindow(0, 0, window.width, window.height);
  const auto within = [](const CCRect& outer, const CCRect& r) {
    return r.getMinX() >= outer.getMinX() - 0.5f && r.getMinY() >= outer.getMinY() - 0.5f &&
           r.getMaxX() <= outer.getMaxX() + 0.5f && r.getMaxY() <= outer.getMaxY() + 0.5f;
  };
  TKNewbieNpc* girl = make<TKNewbieNpc>(TKNewbieNpc::kItemId, 39, 14, "Girl");
  standAt(girl, CCPoint(560, 300));
  girl->showTip("npcTip_feedChick");
  const CCRect first = tipBox(girl);
  ASSERT_TRUE(within(inWindow, first));

  // A building whose picture covers the tip's first place, pointed at.
  CCNode* picture = building(230013, 42, 17, CCSize(10, 10));
  {
    const CCPoint low = picture->getParent()->convertToNodeSpace(
        CCPoint(first.getMinX() - 20, first.getMinY() - 20));
    const CCPoint high = picture->getParent()->convertToNodeSpace(
        CCPoint(first.getMaxX() + 20, first.getMaxY() + 20));
    picture->setPosition(CCPoint(std::min(low.x, high.x), std::min(low.y, high.y)));
    picture->setContentSize(CCSize(std::fabs(high.x - low.x), std::fabs(high.y - low.y)));
  }
  closeTapMenuLayer();
  TKTANewManager::stop();
  TKTANewManager::shared()->performAction("showArrow:230013,0");
  auto* arrow = dynamic_cast<TKTAShowArrow*>(TKTANewManager::shared()->actionNamed("showArrow"));
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(arrow->getArrow(), nullptr);
  standAt(girl, CCPoint(560, 300));  // the arrow may have moved the map
  run(2.0f / 60.0f, 1.0f / 60.0f);
  const std::vector<CCRect> pointed = arrow->pointedWindowRects();
  ASSERT_EQ(pointed.size(), 2u);  // the arrow and the picture
  const CCRect moved = tipBox(girl);
  for (const CCRect& r : pointed) {
    EXPECT_FALSE(moved.intersectsRect(r))
        << "the tip " << moved.origin.x << "," << moved.origin.y << " on the target "
        << r.origin.x << "," << r.origin.y << " " << r.size.width << "x" << r.size.height;
  }
  EXPECT_TRUE(within(inWindow, moved));
  TKTANewManager::stop();

  // Beyond the window's edges, each way: the tip comes inside.
  const CCPoint beyond[] = {CCPoint(window.width + 500, 300), CCPoint(-500, 300),
                            CCPoint(560, window.height + 400), CCPoint(560, -400),
                            CCPoint(window.width + 300, window.height + 300)};
  for (const CCPoint& at : beyond) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    standAt(girl, at);
    run(2.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_TRUE(within(inWindow, tipBox(girl)))
        << "the tip at " << tipBox(girl).origin.x << "," << tipBox(girl).origin.y;
  }
}

TEST_F(GuideCharacters, TapsTellTheNewbieTutorial) {
  TKNewbieNpc* newbie = make<TKNewbieNpc>(TKNewbieNpc::kItemId, 39, 14, "Girl");
  TKBushNpc* bush = make<TKBushNpc>(TKBushNpc::kItemId, 50, 31, "Bush", 2);
  closeTapMenuLayer();
  TKTANewManager::stop();
  TKTANewManager::shared()->performAction("showArrow:Bush,none");
  auto* arrow = dynamic_cast<TKTAShowArrow*>(TKTANewManager::shared()->actionNamed("showArrow"));
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(arrow->getArrow(), nullptr);
  newbie->onClick();
  EXPECT_EQ(newbieNotes->texts, std::vector<std::string>{"npcClicked"});
  EXPECT_NE(arrow->getArrow(), nullptr);  // the girl leaves the arrow
  // The neighbour takes the arrow away even when no step waits for him.
  bush->onClick();
  EXPECT_EQ(newbieNotes->count("BushIsClicked"), 1);
  EXPECT_EQ(arrow->getArrow(), nullptr);
  TKTANewManager::stop();
}

// -- the path walker -------------------------------------------------------------

TEST(GuideWalker, FacingTable) {
  struct Case {
    int dx, dy;
    const char* dir;
    float scaleX;  // the girl's scale x after turning from 1
  };
  const Case cases[] = {
      {1, 0, "SE", 1},   {0, -1, "NE", 1}, {0, 1, "SW", -1}, {-1, 1, "W", -1},
      {-1, -1, "N", 1},  {1, 1, "S", -1},  {1, -1, "E", 1},  {-2, 1, "NW", -1},
      {0, 0, "", 1},  // no step: she keeps her way
  };
  TKTAstarHelper* walker = TKTAstarHelper::shared();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    EXPECT_EQ(TKTAstarHelper::directionOf(c.dx, c.dy), c.dir);
  }
  // setDirection turns a mirrored girl back and keeps her size.
  TKTNpc* npc = TKTNpc::create();
  walker->moveTo(npc, 0, 0, 0, 0, 300, "turn", nullptr, 1, false);  // arrives at once
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    npc->setScale(1.5f);
    walker->setDirection(c.dir);
    EXPECT_FLOAT_EQ(npc->getScaleX(), 1.5f * c.scaleX);
    EXPECT_FLOAT_EQ(npc->getScaleY(), 1.5f);
  }
}

TEST_F(GuideCharacters, WalkEndsOnTheGoalAndReportsTwice) {
  TKTNpc* npc = girl(40, 20);
  NoteLog walkerNotes("TKTAMoveNpcNOTIFY");
  TKTAstarHelper::shared()->moveTo(npc, 40, 20, 44, 22, 300, "move1", nullptr, 1, true);
  EXPECT_EQ(npc->getNpcState(), "walk");
  EXPECT_TRUE(TKTAstarHelper::shared()->isWalking());
  run(6.0f);
  EXPECT_FALSE(TKTAstarHelper::shared()->isWalking());
  EXPECT_EQ(TKMap::openGlToGrid(npc->getPosition()), GridPoint(44, 22));
  EXPECT_EQ(npc->getModel()->isoX, 44);
  EXPECT_EQ(npc->getModel()->isoY, 22);
  EXPECT_EQ(npc->getNpcState(), "wait");
  EXPECT_FLOAT_EQ(npc->getScaleX(), -1.0f);  // left mirrored as asked
  EXPECT_EQ(walkerNotes.texts, std::vector<std::string>{"moveNpc:move1finished"});
  EXPECT_EQ(guideNotes->count("moveNpc:move1finished"), 1);
}

TEST_F(GuideCharacters, WalkWithoutAPathGoesStraightToTheGoal) {
  // From a cell off the grid the A* finds nothing: one straight tween.
  TKTNpc* npc = girl(90, 20);
  TKTAstarHelper::shared()->moveTo(npc, 90, 20, 60, 25, 300, "far", nullptr, 1, false);
  EXPECT_EQ(TKTAstarHelper::shared()->remainingCells(), 0u);
  EXPECT_EQ(npc->getModel()->isoX, 60);
  EXPECT_EQ(npc->numberOfRunningActions(), 1u);
  run(20.0f, 0.1f);
  EXPECT_EQ(TKMap::openGlToGrid(npc->getPosition()), GridPoint(60, 25));
  EXPECT_EQ(guideNotes->count("moveNpc:farfinished"), 1);
}

TEST_F(GuideCharacters, ArrivalStateOneReportsThenRunsTheCallback) {
  TKTNpc* npc = girl(40, 20);
  ArrivalProbe probe(guideNotes);
  TKTAstarHelper::shared()->moveTo(
      npc, 40, 20, 40, 20, 300, "here",
      CCCallFunc::create(&probe, callfunc_selector(ArrivalProbe::arrived)), 1, false);
  // Already on the goal: arrived at once, reported first, then called back.
  EXPECT_EQ(guideNotes->count("moveNpc:herefinished"), 1);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(probe.reportsBefore, 1);
  EXPECT_FALSE(TKTAstarHelper::shared()->isWalking());
}

TEST_F(GuideCharacters, ArrivalLookReportsWhenItHasPlayed) {
  tutorialtest::session()->userGuidePending2 = 1;  // a feature guide runs
  TKTNpc* npc = girl(40, 20);
  NoteLog walkerNotes("TKTAMoveNpcNOTIFY");
  TKTAstarHelper::shared()->moveTo(npc, 40, 20, 40, 20, 300, "look", nullptr, 15, true);
  EXPECT_EQ(npc->getNpcState(), "look");
  EXPECT_TRUE(guideNotes->texts.empty());  // not before the look has played
  // The stage is not in a running scene: its skeletons are stepped here.
  ASSERT_NE(npc->getNpcNode()->skeleton, nullptr);
  for (int i = 0; i < 30 && guideNotes->texts.empty(); ++i) npc->getNpcNode()->skeleton->update(0.1f);
  tutorialtest::session()->userGuidePending2 = 0;
  EXPECT_EQ(walkerNotes.count("moveNpc:lookfinished"), 1);
  EXPECT_EQ(guideNotes->count("moveNpc:lookfinished"), 1);
  EXPECT_EQ(npc->getNpcState(), "wait");
  EXPECT_FLOAT_EQ(npc->getScaleX(), -1.0f);
}

}  // namespace
