// The input controller: the back key (Escape on the desktop), quitting, the
// shake, and the record of enabled layers.

#include <SDL.h>

#include <string>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKInputController.h"
#include "Ext/CCSafeNotificationCenter.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKPlayer.h"
#include "StageTestEnv.h"
#include "View/Dlg/TKPopup.h"
#include "View/Widget/TKShowScrollingText.h"
#include "gamekit/CallLog.h"
#include "gamekit/PopupKit.h"
#include "gamekit/doubles/FeatureManagers.h"
#include "gamekit/doubles/TKShowScrollingText.h"

using engine2d::CCObject;
using engine2d::extension::CCSafeNotificationCenter;
using TillKeep::TKInputController;

namespace {

int g_exits = 0;
void countExit() { ++g_exits; }

// Records the shake notifications.
class ShakeRecorder : public CCObject {
 public:
  void onShake(CCObject* value) {
    auto* number = dynamic_cast<engine2d::CCInteger*>(value);
    shakes.push_back(number != nullptr ? number->getValue() : -999);
  }
  std::vector<int> shakes;
};

class Input : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    g_exits = 0;
    TKInputController::setExitAction(&countExit);
    TKInputController::purgeShared();
    input = TKInputController::shared();
    gamekit::resetFeatureManagers();
  }
  void TearDown() override {
    TKInputController::purgeShared();
    TKInputController::setExitAction(nullptr);
    gamekit::resetPopupManager();
    StageTest::TearDown();
  }
  // Presses back `ms` milliseconds after the previous press.
  void backAfter(double ms) {
    pump.clock().advance(ms / 1000.0);
    input->keyBackClicked();
  }
  // True when the last press showed the "twiceToQuit" message (the real
  // message, or the recording double in programs without the real one).
  bool messageShown() {
    const bool shown = TillKeep::TKShowScrollingText::getCurrent() != nullptr ||
                       !gamekit::scrollingTexts().empty();
    gamekit::resetScrollingTexts();
    return shown;
  }
  TKInputController* input = nullptr;
};

TEST_F(Input, TwoBackPressesWithinOneAndAHalfSecondsQuit) {
  const struct {
    double gapMs;
    int exits;
  } cases[] = {{800, 1}, {1499, 1}, {1600, 0}};
  for (const auto& c : cases) {
    TKInputController::purgeShared();
    input = TKInputController::shared();
    g_exits = 0;
    backAfter(0);
    EXPECT_TRUE(input->getIsBackPressedOnce());
    EXPECT_EQ(0, g_exits);
    EXPECT_TRUE(messageShown());
    backAfter(c.gapMs);
    EXPECT_EQ(c.exits, g_exits) << c.gapMs;
    if (c.exits == 0) {
      EXPECT_TRUE(messageShown()) << "shown again";
    }
  }
  // A later press measures from the latest one.
  backAfter(1000);
  EXPECT_EQ(1, g_exits);
}

TEST_F(Input, BackOnAFriendsFarmGoesHome) {
  // The controller holds the friend shown; going home drops it.
  TillKeep::TKPlayer* friendPlayer = TillKeep::TKPlayer::create();
  TillKeep::TKGameController::shared()->setNeighbor(friendPlayer);
  input->keyBackClicked();
  EXPECT_FALSE(TillKeep::TKGameController::shared()->isVisitFriendHome());
  const auto& calls = gamekit::featureCalls().calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ("TKGameController::loadWorld(1,0)", calls.front());
  EXPECT_FALSE(input->getIsBackPressedOnce());
  EXPECT_EQ(0, g_exits);
}

TEST_F(Input, ShakesAreSixStrongReadingsThenACalmOne) {
  ShakeRecorder recorder;
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  center->addObserver(&recorder, callfuncO_selector(ShakeRecorder::onShake), "MUserShake",
                      nullptr);
  auto feed = [&](int strong, double calmX) {
    engine2d::CCAcceleration a;
    a.x = 1.58;  // 2.5 g squared
    for (int i = 0; i < strong; ++i) input->didAccelerate(&a);
    engine2d::CCAcceleration calm;
    calm.x = calmX;
    calm.y = 0.3;
    input->didAccelerate(&calm);
    frames(1);  // the centre delivers on the main thread's frame
  };
  feed(7, 0.9);
  EXPECT_EQ(std::vector<int>{2}, recorder.shakes);  // (int)(0.9 / 0.4)
  feed(5, 0.9);
  EXPECT_EQ(1u, recorder.shakes.size());
  // Readings between 1.2 and 2.0 neither count nor reset.
  engine2d::CCAcceleration middle;
  middle.x = 1.2;
  engine2d::CCAcceleration strong;
  strong.x = 1.58;
  for (int i = 0; i < 3; ++i) input->didAccelerate(&strong);
  input->didAccelerate(&middle);
  for (int i = 0; i < 3; ++i) input->didAccelerate(&strong);
  EXPECT_EQ(6, input->getShakeCount());
  center->removeObserver(&recorder, "MUserShake");
}

TEST_F(Input, ALayerIsEnabledOnce) {
  struct CountingLayer : engine2d::CCLayer {
    void setTouchEnabled(bool value) override {
      ++enables;
      engine2d::CCLayer::setTouchEnabled(value);
    }
    int enables = 0;
  };
  auto* layer = new CountingLayer();
  layer->init();
  input->addStandardTouchEnabledLayer(layer);
  input->addStandardTouchEnabledLayer(layer);
  EXPECT_EQ(1, layer->enables);
  input->removeStandardTouchEnabledLayer(layer);
  input->addStandardTouchEnabledLayer(layer);
  EXPECT_EQ(2, layer->enables);
  input->removeStandardTouchEnabledLayer(layer);
  // Targeted layers are kept as handlers and leave with their delegate.
  input->addTargetedTouchEnabledLayer(layer, 5, false);
  EXPECT_EQ(1u, input->getTargetedHandlers()->count());
  input->removeTargetedTouchEnabledLayer(layer);
  EXPECT_EQ(0u, input->getTargetedHandlers()->count());
  layer->setTouchEnabled(false);
  layer->release();
}

TEST_F(Input, EscapeIsTheBackKey) {
  SDL_Event key;
  SDL_zero(key);
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  key.key.windowID = 0;
  view->handleEvent(key);
  EXPECT_TRUE(input->getIsBackPressedOnce());
}

// The desktop's shake key: each press of F5 is one shake on the next frame;
// a held key's repeats and other keys are not. Without a listener the
// readings go nowhere and the shake says so.
TEST_F(Input, TheShakeKeyShakesOncePerPress) {
  ShakeRecorder recorder;
  CCSafeNotificationCenter* center = CCSafeNotificationCenter::sharedNotificationCenter();
  center->addObserver(&recorder, callfuncO_selector(ShakeRecorder::onShake), "MUserShake",
                      nullptr);
  TKInputController::installShakeKey();
  TKInputController::installShakeKey();  // a second install watches nothing twice
  auto press = [](SDL_Keycode key, int repeat) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = static_cast<Uint8>(repeat);
    SDL_PushEvent(&event);
  };
  press(SDLK_F5, 0);
  press(SDLK_F5, 1);
  press(SDLK_F4, 0);
  frames(3);
  EXPECT_EQ(std::vector<int>{1}, recorder.shakes);
  press(SDLK_F5, 0);
  press(SDLK_F5, 0);
  frames(3);
  EXPECT_EQ(3u, recorder.shakes.size());
  EXPECT_EQ(0, input->getShakeCount());  // each shake ended calm
  center->removeObserver(&recorder, "MUserShake");

  engine2d::CCDirector::sharedDirector()->getAccelerometer()->setDelegate(nullptr);
  EXPECT_FALSE(TKInputController::shakeDevice());
}

}  // namespace
