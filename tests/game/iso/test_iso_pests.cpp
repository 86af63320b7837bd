// Pests: who gets one, keys of pests born in the same second, the lifetime
// tick, saving and restoring, hits and jumps, the guide pest.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Controller/TKGameController.h"
#include "Controller/TKGameObjectManager.h"
#include "Controller/TKHitAnimalMananger.h"
#include "IsoTestEnv.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "View/Iso/TKIsoHitAnimal.h"
#include "View/Widget/TKHitAnimalNode.h"
#include "Tutorial/Action/TKTAShowAni.h"
#include "Tutorial/TKTAManager.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "gamekit/GuideKit.h"

using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKEntity;
using TillKeep::TKHitAnimalMananger;
using TillKeep::TKIsoHitAnimal;

namespace {

// The feature guides' messages posted while it lives.
class GuideNotes : public engine2d::CCObject {
 public:
  GuideNotes() {
    TillKeep::NotifyUtil::shared()->addObserver(this, callfuncO_selector(GuideNotes::got),
                                                "TUTORIALNOTIFY", nullptr);
  }
  ~GuideNotes() override { TillKeep::NotifyUtil::shared()->removeObserver(this, "TUTORIALNOTIFY"); }
  void got(engine2d::CCObject* object) {
    if (auto* text = dynamic_cast<CCString*>(object)) texts.push_back(text->getCString());
  }
  std::vector<std::string> texts;
};

class Pests : public isotest::IsoTest {
 protected:
  void SetUp() override {
    IsoTest::SetUp();
    TillKeep::TKGameObjectManager::shared()->reset();
    me()->level = 6;
    manager()->reset();
    TKHitAnimalMananger::setClock([this] { return now; });
    TKHitAnimalMananger::setRandomSource([this] { return nextRandom(); });
    gamekit::resetTAManager();
    host = isotest::CountingView::create();
    host->retain();
    host->initData(isotest::model(10, 20, isotest::buildingRow(2, 2)));
  }
  void TearDown() override {
    manager()->reset();
    TKHitAnimalMananger::setClock(nullptr);
    TKHitAnimalMananger::setRandomSource(nullptr);
    gamekit::resetTAManager();
    host->dispose();
    host->release();
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
    TillKeep::TKGameObjectManager::shared()->reset();
    IsoTest::TearDown();
  }
  TKHitAnimalMananger* manager() { return TKHitAnimalMananger::shared(); }
  TillKeep::TKPlayer* me() { return TillKeep::TKGameObjectManager::shared()->getActivePlayer(); }
  CCDictionary* reward() {
    CCDictionary* r = CCDictionary::create();
    r->setObject(CCString::create("1"), "100026");
    return r;
  }
  size_t live() { return manager()->getLiveAnimals().size(); }
  std::vector<int> keys() {
    std::vector<int> out;
    for (const auto& entry : manager()->getLiveAnimals()) out.push_back(entry.first);
    return out;
  }
  float nextRandom() {
    if (randoms.empty()) return 0.0f;
    const float r = randoms.front();
    randoms.erase(randoms.begin());
    return r;
  }
  long long now = 1000000;
  std::vector<float> randoms;
  isotest::CountingView* host = nullptr;
};

TEST_F(Pests, OnlyAboveLevelFiveAndAtMostSix) {
  me()->level = 5;
  manager()->addAnimal(host, reward());
  EXPECT_EQ(live(), 0u);
  me()->level = 6;
  for (int i = 0; i < 7; ++i) manager()->addAnimal(host, reward());
  EXPECT_EQ(live(), 6u);
  EXPECT_TRUE(manager()->getIsTickScheduled());
  // Born in the same second: keys t, t + 1, ...
  EXPECT_EQ(keys(), (std::vector<int>{1000000, 1000001, 1000002, 1000003, 1000004, 1000005}));
  // The pest stands on the middle of the host's footprint, on the map's
  // container, and claims no tiles.
  TKIsoHitAnimal* pest = manager()->getLiveAnimals().begin()->second;
  EXPECT_EQ(pest->getModel()->isoX, 11);
  EXPECT_EQ(pest->getModel()->isoY, 21);
  EXPECT_EQ(pest->getTiles().size(), 0u);
  EXPECT_NE(pest->getParent(), nullptr);
}

TEST_F(Pests, SkeletonNameByHostType) {
  struct Case {
    const char* type;
    float r;
    const char* name;
  } cases[] = {{"farmland", 0.0f, "pastureAnimal"},  {"farmland", 0.5f, "farmlandAnimal"},
               {"pasture", 0.9f, "workshopAnimal"},  {"workshop", 0.6f, "farmlandAnimal"},
               {"fruit", 0.5f, "fruitAnimal"},       {"decoration", 0.9f, "farmlandAnimal"},
               {"", 0.99f, "farmlandAnimal"}};
  for (const Case& c : cases) {
    randoms = {c.r};
    EXPECT_EQ(manager()->getAnimalName(c.type), c.name) << c.type << " " << c.r;
  }
}

TEST_F(Pests, LifetimeOnTheOwnFarm) {
  manager()->addAnimal(host, reward());
  now += 1;
  manager()->addAnimal(host, reward());
  now += 29;  // the first is 30 s old: it stays
  manager()->onGameTick(1);
  EXPECT_EQ(live(), 2u);
  now += 1;  // 31 s
  manager()->onGameTick(1);
  EXPECT_EQ(keys(), std::vector<int>{1000001});
  // While the guide points at the pest, none expires.
  TillKeep::TKGameObjectManager::shared()->getSession()->userGuidePending1 = 1;
  gamekit::setGuideAniName("pointAtPest");
  now += 10;
  manager()->onGameTick(1);
  EXPECT_EQ(live(), 1u);
  gamekit::setGuideAniName("");
  manager()->onGameTick(1);
  EXPECT_EQ(live(), 0u);
  EXPECT_FALSE(manager()->getIsTickScheduled());
}

TEST_F(Pests, FriendFarmPestsLiveOnAndComeBackHomeWhenYoung) {
  gamekit::ScopedNeighbor visiting(TillKeep::TKPlayer::create());
  manager()->addAnimal(host, reward());
  now += 5;
  manager()->addAnimal(host, reward());
  now += 100;
  manager()->onGameTick(1);
  EXPECT_EQ(live(), 2u);  // no expiry on a friend's farm
  manager()->stop();
  EXPECT_EQ(live(), 0u);
  EXPECT_EQ(manager()->getSavedCount(), 2u);
  manager()->start();  // still visiting: nothing comes back
  EXPECT_EQ(live(), 0u);
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
  manager()->start();  // both older than 60 s
  EXPECT_EQ(live(), 0u);
  EXPECT_EQ(manager()->getSavedCount(), 0u);
}

TEST_F(Pests, RestoredWithinSixtySecondsWithTheirOldAge) {
  manager()->addAnimal(host, reward());
  now += 1;
  manager()->addAnimal(host, reward());
  manager()->stop();
  now += 58;  // 59 s and 58 s old
  manager()->start();
  EXPECT_EQ(keys(), (std::vector<int>{1000000, 1000001}));
  ASSERT_NE(manager()->getLiveAnimals().at(1000000)->getRewardDic(), nullptr);
  manager()->onGameTick(1);  // both older than 30 s
  EXPECT_EQ(live(), 0u);

  manager()->addAnimal(host, reward());
  manager()->stop();
  now += 60;
  manager()->start();
  EXPECT_EQ(live(), 0u);
}

TEST_F(Pests, HitsJumpsAndDeath) {
  randoms = {0.0f};  // two hits needed
  manager()->addAnimal(host, reward());
  TKIsoHitAnimal* pest = manager()->getLiveAnimals().begin()->second;
  EXPECT_EQ(pest->getHitsNeeded(), 2);
  // A hit: the bar shows, the pest jumps; hits while it jumps do not count.
  struct Jump {
    float r1, r2;
    int dx, dy;
  } jumps[] = {// v = 2 r1 - 1: [0.5, 1) x + d, [0, 0.5) x - d, [-0.5, 0) y + d, below y - d;
               // d = 5 r2, at least 3.
               {0.8f, 0.0f, 3, 0}, {0.3f, 0.9f, 0, 4}, {0.6f, 0.5f, -3, 0}, {0.1f, 0.7f, 0, -3}};
  for (const Jump& j : jumps) {
    TKEntity* m = pest->getModel();
    const int x = m->isoX;
    const int y = m->isoY;
    randoms = {j.r1, j.r2};
    pest->moveAnimal();
    EXPECT_EQ(m->isoX - x, j.dx) << j.r1 << " " << j.r2;
    EXPECT_EQ(m->isoY - y, j.dy) << j.r1 << " " << j.r2;
    pest->moveCB();
  }
  randoms = {0.8f, 0.0f};
  pest->onClick();
  EXPECT_EQ(pest->getHitCount(), 1);
  EXPECT_TRUE(pest->getIsMoving());
  ASSERT_NE(pest->getHitBar(), nullptr);
  EXPECT_TRUE(pest->getHitBar()->isVisible());
  EXPECT_FLOAT_EQ(pest->getHitBar()->getChildByTag(2)->getScaleX(), 0.5f);
  pest->onClick();  // jumping
  EXPECT_EQ(pest->getHitCount(), 1);
  pest->moveCB();
  randoms = {0.8f, 0.0f};
  pest->onClick();
  EXPECT_EQ(pest->getHitCount(), 2);
  pest->moveCB();
  pest->onClick();  // dead: only the sound
  EXPECT_EQ(pest->getHitCount(), 2);
  EXPECT_EQ(live(), 1u);  // the dead pest stays until its reward arrives
}

TEST_F(Pests, GuidePestIsAnnouncedOnceAndHitClearsTheGuideArrow) {
  TillKeep::TKGameObjectManager::shared()->getSession()->userGuidePending1 = 1;
  manager()->addAnimal(host, reward());
  ASSERT_NE(manager()->getFarmlandAnimal(), nullptr);
  EXPECT_TRUE(manager()->getHasGuide());
  TKEntity* guide = manager()->getFarmlandAnimal();
  manager()->addAnimal(host, reward());
  EXPECT_EQ(manager()->getFarmlandAnimal(), guide);
  // The guide's tap animation points at the pest; the hit takes it away
  // and reports it.
  TillKeep::TKTAManager::shared()->performAction("ShowAni:Tutorial_Click,farmlandAnimal");
  ASSERT_EQ(TillKeep::TKTAManager::shared()->getAniName(), "Tutorial_Click");
  engine2d::CCNode* animations = TillKeep::UIUtil::getContainerByTag(1400);
  ASSERT_NE(animations, nullptr);
  ASSERT_NE(animations->getChildByTag(TillKeep::TKTAShowAni::kMapTag), nullptr);
  GuideNotes notes;
  manager()->getLiveAnimals().begin()->second->onClick();
  EXPECT_EQ(TillKeep::TKTAManager::shared()->getAniName(), "");
  EXPECT_EQ(animations->getChildByTag(TillKeep::TKTAShowAni::kMapTag), nullptr);
  EXPECT_EQ(notes.texts,
            (std::vector<std::string>{"closeAni:Tutorial_Click", "farmlandAnimalClicked"}));
}

}  // namespace
