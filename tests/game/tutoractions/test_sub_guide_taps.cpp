// The two guides the newbie step machine runs after the tutorial itself (the
// windmill guide from level 7, the peddler guide from level 14) end with a
// tap on what their arrow points at: the windmill reports "clickWindMill",
// the peddler "clickDonkey". They run with the tutorial's flag cleared, so
// the taps must not hang on it.

#include <string>

#include "Controller/TKNewTutorialManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKDecoration.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Model/TKPlayerNpc.h"
#include "NewTutorial/TKTANewManager.h"
#include "TutorActionsEnv.h"
#include "Tutorial/Action/TKTAShowArrow.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/UIUtil.h"
#include "View/Dlg/NewTutorialDlg/TKNewbieIntroLayer.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoPlayerNpc.h"

using namespace engine2d;
using namespace TillKeep;
using tutorialtest::session;

namespace {

TKPlayer* player() { return TKGameObjectManager::shared()->getActivePlayer(); }

class SubGuideTaps : public tutoractions::TutorTest {
 protected:
  void SetUp() override {
    TutorTest::SetUp();
    TKNewTutorialManager::shared()->stop();
    savedLevel = player()->level;
    session()->isWindMillGuide = 0;
    session()->isDonkeyGuide = 0;
  }
  void TearDown() override {
    TKNewTutorialManager::shared()->stop();
    session()->isWindMillGuide = 0;
    session()->isDonkeyGuide = 0;
    player()->level = savedLevel;
    TutorTest::TearDown();
  }
  // The windmill decoration on (x, y) as the world shows it.
  TKIsoDecoration* windmill(int x, int y) {
    TKDecoration* model = TKDecoration::create();
    model->itemId = TKIsoDecoration::kWinnower;
    model->dataId = 77;
    model->isoX = x;
    model->isoY = y;
    model->buildingRow = TKBuildingDefault::create(std::to_string(TKIsoDecoration::kWinnower));
    model->buildingRow->retain();  // the model does not own its row
    TKIsoDecoration* view = TKIsoDecoration::create();
    view->initData(model);
    gamekit::isoStage()->addIsoObject(view, 1300, 0, false);
    return view;
  }
  // The peddler, standing at his spot.
  TKIsoPlayerNpc* peddler() {
    TKPlayerNpc* model = TKPlayerNpc::create();
    model->baseCacheKey = "Peddler";
    model->type = "PEDDLERS_NPC";
    model->isoX = 54;
    model->isoY = 16;
    model->gridWidth = model->gridHeight = 2;
    TKIsoPlayerNpc* view = TKIsoPlayerNpc::create();
    view->initData(model);
    gamekit::isoStage()->addIsoObject(view, 1300, 0, false);
    return view;
  }
  void tick(int frames) {
    for (int i = 0; i < frames; ++i) {
      TKNewTutorialManager::shared()->onGameTick();
      run(1.0f / 60, 1.0f / 60);
    }
  }
  TKTAShowArrow* arrow() {
    return dynamic_cast<TKTAShowArrow*>(TKTANewManager::shared()->actionNamed("showArrow"));
  }

  int savedLevel = 0;
};

TEST_F(SubGuideTaps, TheWindmillGuideEndsWithTheTapOnTheWindmill) {
  closeTapMenuLayer();  // the arrow waits while the tap menu shows
  player()->level = 7;
  TKIsoDecoration* mill = windmill(40, 30);
  session()->useGuide1 = 0;  // the tutorial itself is over
  session()->isWindMillGuide = 1;
  TKNewTutorialManager::shared()->start();
  tick(2);
  // Its speech first, closed by a tap.
  ASSERT_EQ(TKPopupManager::shared()->getCurrentPopup(), TKNewbieIntroLayer::shared());
  TKNewbieIntroLayer::shared()->close();
  tick(3);
  ASSERT_NE(arrow(), nullptr);
  ASSERT_NE(arrow()->getArrow(), nullptr);
  EXPECT_EQ(arrow()->getGridX(), 38);
  EXPECT_EQ(arrow()->getGridY(), 28);
  newbieNotes->texts.clear();
  mill->onClick();
  EXPECT_EQ(newbieNotes->count("clickWindMill"), 1);
  EXPECT_EQ(arrow()->getArrow(), nullptr);
  EXPECT_EQ(session()->isWindMillGuide, 0);
  EXPECT_TRUE(TKNewTutorialManager::shared()->isPaused());
  gamekit::resetPopupManager();
  // Without the guide the windmill's tap reports nothing.
  newbieNotes->texts.clear();
  mill->onClick();
  EXPECT_EQ(newbieNotes->count("clickWindMill"), 0);
  gamekit::resetPopupManager();
}

TEST_F(SubGuideTaps, ThePeddlerReportsHisTapOnlyWhileTheGuideAllowsIt) {
  closeTapMenuLayer();
  TKIsoPlayerNpc* man = peddler();
  struct Case {
    const char* permission;
    bool reported;
  } cases[] = {{"1", true}, {"0", false}, {"-1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.permission);
    TKTAConfig::shared()->setAction(std::string("donkey,") + c.permission);
    TKTANewManager::shared()->performAction("showArrow:donkey,none");
    ASSERT_NE(arrow()->getArrow(), nullptr);
    newbieNotes->texts.clear();
    man->onClick();
    EXPECT_EQ(newbieNotes->count("clickDonkey"), c.reported ? 1 : 0);
    EXPECT_EQ(arrow()->getArrow() == nullptr, c.reported);
    TKTANewManager::shared()->removeArrow();
    gamekit::resetPopupManager();
  }
}

TEST_F(SubGuideTaps, ThePeddlerGuideGoesOnFromHisTap) {
  closeTapMenuLayer();
  player()->level = 14;
  TKIsoPlayerNpc* man = peddler();
  session()->useGuide1 = 0;
  session()->isDonkeyGuide = 1;
  TKNewTutorialManager::shared()->start();
  tick(4);  // the pan, the permission, the arrow
  EXPECT_EQ(TKNewTutorialManager::shared()->getWaitStep(),
            TKNewTutorialManager::shared()->getToturialIndexByName("clickDonkey"));
  EXPECT_EQ(TKTAConfig::shared()->getActionState("donkey"), "1");
  ASSERT_NE(arrow()->getArrow(), nullptr);
  man->onClick();
  tick(3);
  // The permission taken back and the guide's last speech shown.
  EXPECT_EQ(TKTAConfig::shared()->getActionState("donkey"), "0");
  EXPECT_EQ(TKPopupManager::shared()->getCurrentPopup(), TKNewbieIntroLayer::shared());
  gamekit::resetPopupManager();
}

}  // namespace
