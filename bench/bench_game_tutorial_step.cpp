// A step change of the newbie tutorial against showing its dialog alone, on
// the game's own scene (1024 x 768, offscreen GL):
//   BM_TutorialStepChange - what the step machine does when one step ends
//       and the next begins: the click permission written ("Gui,ShopBtn"),
//       the tap menu's blink set, the pointer placed on the map, the tap
//       filter put in front of the touch handlers, the step's animation
//       dialog shown through the newbie action registry, one frame drawn;
//       then all of it taken away again for the next round.
//   BM_DialogAlone        - the baseline: the same dialog shown through the
//       popup manager, one frame drawn, closed.
// Pass --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKTAConfig.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKGameSession.h"
#include "NewTutorial/TKTANewManager.h"
#include "NewTutorial/TKTutorialClickFilter.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "View/Dlg/NewTutorialDlg/TKShowAniDlgLayer.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "gamekit/GameSceneKit.h"

using namespace engine2d;

namespace {

const char* const kAnimation = "TutorialCaress";
const char* const kTitle = "title_care";

bool setUp() {
  static bool ready = [] {
    if (!bench::openOffscreenDirector()) return false;
    gamekit::useGameResources();
    CCEGLView::sharedOpenGLView()->setFrameSize(1024, 768);
    CCEGLView::sharedOpenGLView()->setDesignResolutionSize(1024, 768, kResolutionExactFit);
    TillKeep::TKDatabaseDefault::shared();
    TillKeep::TKLocalization::sharedLocalization()->readLocalizationXML("text_en.xml");
    TillKeep::TKGameIsoStageLayer* stage = gamekit::isoStage();
    if (stage == nullptr) return false;
    CCNode* root = stage;
    while (root->getParent() != nullptr) root = root->getParent();
    auto* scene = dynamic_cast<CCScene*>(root);
    if (scene == nullptr) return false;
    CCDirector::sharedDirector()->runWithScene(scene);
    CCDirector::sharedDirector()->drawScene();
    TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
    if (session == nullptr) return false;
    session->useGuide1 = 1;
    return true;
  }();
  return ready;
}

void drawFrame() {
  CCDirector::sharedDirector()->drawScene();
  glFinish();
}

void BM_TutorialStepChange(benchmark::State& state) {
  if (!setUp()) {
    state.SkipWithError("no GL context");
    return;
  }
  TillKeep::TKTANewManager* actions = TillKeep::TKTANewManager::shared();
  TillKeep::TKTutorialClickFilter* filter = TillKeep::TKTutorialClickFilter::shared();
  const std::string dialog = std::string("showAniDlg:") + kAnimation + "," + kTitle;
  for (auto _ : state) {
    actions->performAction("setClickCancle:Gui,ShopBtn");
    actions->performAction("setTwink:ClickTips,animalCaress");
    actions->performAction("showArrow:Bush,none");
    filter->enable();
    actions->performAction(dialog);
    drawFrame();
    // The next round starts from a step that showed nothing.
    TillKeep::TKPopupManager::shared()->closeAll();
    actions->removeArrow();
    TillKeep::TKTAConfig::shared()->setAction("Gui,-1");
    TillKeep::TKTAConfig::shared()->setAction("ClickTips,-1");
    filter->disable();
  }
}
BENCHMARK(BM_TutorialStepChange)->Unit(benchmark::kMicrosecond);

void BM_DialogAlone(benchmark::State& state) {
  if (!setUp()) {
    state.SkipWithError("no GL context");
    return;
  }
  std::string name = kAnimation;
  std::string title = kTitle;
  for (auto _ : state) {
    TillKeep::TKShowAniDlgLayer::shared()->setData(name, title);
    TillKeep::TKPopupManager::shared()->showPopup(TillKeep::TKShowAniDlgLayer::shared(), true,
                                                  nullptr, nullptr, true);
    drawFrame();
    TillKeep::TKPopupManager::shared()->closeAll();
  }
}
BENCHMARK(BM_DialogAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
