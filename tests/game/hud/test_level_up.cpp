// The level-up dialog over its generated layout: the pictures of a level's
// rewards and unlocked items, the fireworks, OK and the guide notice.
#include <gtest/gtest.h>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "HudTestEnv.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "Util/Net/TKNetResult.h"
#include "extensions.h"

namespace {

using namespace engine2d;
using hudtest::HudTest;
using TillKeep::TKLevelUpLayer1;

// Collects the texts posted with one notification of the engine centre.
class TextSink : public CCObject {
 public:
  explicit TextSink(const char* name) : name_(name) {
    TillKeep::NotifyUtil::shared()->addObserver(this, callfuncO_selector(TextSink::onPost), name,
                                                nullptr);
  }
  ~TextSink() override { TillKeep::NotifyUtil::shared()->removeObserver(this, name_); }
  void onPost(CCObject* object) {
    auto* text = dynamic_cast<CCString*>(object);
    texts.push_back(text != nullptr ? text->getCString() : "");
  }
  std::vector<std::string> texts;

 private:
  const char* name_;
};

class LevelUpTest : public HudTest {
 protected:
  TKLevelUpLayer1* showDialog(int level) {
    TKLevelUpLayer1* dialog = TKLevelUpLayer1::shared()->setLevel(level);
    // The game keeps the popup manager in its scene; so does this test.
    auto* manager = TillKeep::TKPopupManager::shared();
    if (manager->getParent() == nullptr) scene->addChild(manager);
    TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, uiLayer, true);
    return dialog;
  }
  void TearDown() override {
    TillKeep::TKPopupManager::shared()->closeAll();
    pump.step(30);
    TillKeep::TKPopupManager::shared()->removeFromParent();
    if (TKLevelUpLayer1::hasShared()) TKLevelUpLayer1::shared()->purgePopup();
    HudTest::TearDown();
  }
  static std::string countText(TKLevelUpLayer1* dialog, int slot) {
    auto* label = dynamic_cast<CCLabelTTF*>(dialog->getRewardItem(slot)->getChildByTag(slot + 1));
    return label == nullptr ? "<none>" : label->getString();
  }
};

TEST_F(LevelUpTest, RewardsAndUnlockedItemsOfTheLevel) {
  const std::string newItem = TillKeep::TKLocalization::sharedLocalization()->getRawText("newItem");
  struct Case {
    int level;
    std::vector<std::string> rewards;  // shown ids, slots 0-2
    std::vector<std::string> labels;
    std::vector<std::string> unlocks;  // shown ids, slots 3-5
  };
  // Level 2: "100021:100", unlocks 100002 and 380004. Level 5: coins,
  // cash and a seed, three unlocks. Level 1 has neither.
  const Case cases[] = {
      {2, {"100021"}, {"X100"}, {"100002", "380004"}},
      {5, {"100021", "100020", "100003"}, {"X250", "X1", "X2"}, {"100005", "245001", "380003"}},
      {1, {}, {}, {}},
  };
  for (const Case& c : cases) {
    TKLevelUpLayer1* dialog = showDialog(c.level);
    EXPECT_STREQ(dialog->getLevelLabel()->getString(), std::to_string(c.level).c_str());
    for (int slot = 0; slot < 6; ++slot) {
      const bool reward = slot < 3 && slot < static_cast<int>(c.rewards.size());
      const bool unlock = slot >= 3 && slot - 3 < static_cast<int>(c.unlocks.size());
      EXPECT_EQ(dialog->getRewardItem(slot)->isVisible(), reward || unlock)
          << c.level << " slot " << slot;
      EXPECT_EQ(dialog->getTipButton(slot)->isVisible(), reward || unlock);
      if (reward) {
        EXPECT_EQ(countText(dialog, slot), c.labels[slot]);
      }
      if (unlock) {
        EXPECT_EQ(countText(dialog, slot), newItem);
      }
    }
    ASSERT_EQ(dialog->getShownRewardIds()->count(), c.rewards.size());
    for (size_t i = 0; i < c.rewards.size(); ++i) {
      EXPECT_STREQ(static_cast<CCString*>(dialog->getShownRewardIds()->objectAtIndex(i))
                       ->getCString(),
                   c.rewards[i].c_str());
    }
    EXPECT_EQ(dialog->getShownUnlockIds()->count(), c.unlocks.size());
    TillKeep::TKPopupManager::shared()->closeAll();
    pump.step(30);
    dialog->purgePopup();
  }
}

TEST_F(LevelUpTest, FireworksBurstAtTheThreeStarsInTurn) {
  TKLevelUpLayer1* dialog = showDialog(2);
  // The first burst went off at the first star; then every 0.5 s the next.
  EXPECT_EQ(dialog->getFireworkStep(), 1);
  EXPECT_EQ(dialog->getStar(0)->getChildrenCount(), 1u);
  advance(0.52f);
  EXPECT_EQ(dialog->getFireworkStep(), 2);
  EXPECT_EQ(dialog->getStar(2)->getChildrenCount(), 1u);
  advance(0.52f);
  EXPECT_EQ(dialog->getFireworkStep(), 0);
  EXPECT_EQ(dialog->getStar(1)->getChildrenCount(), 1u);
}

TEST_F(LevelUpTest, OkDropsTheDialogAndClosingTellsTheGuide) {
  TillKeep::TKPlayer* player = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  TextSink* sink = new TextSink("NEW_TUTORIALNOTIFY");
  const std::pair<int, std::vector<std::string>> cases[] = {
      {3, {"levelLayerClose3"}}, {6, {}}};
  for (const auto& c : cases) {
    sink->texts.clear();
    player->level = c.first;
    session->useGuide1 = 1;
    TKLevelUpLayer1* dialog = showDialog(c.first);
    dialog->onOkBtnClick(nullptr, 0);
    EXPECT_FALSE(TKLevelUpLayer1::hasShared());  // the next level-up builds a new one
    EXPECT_EQ(sink->texts, c.second) << c.first;
    pump.step(30);
  }
  session->useGuide1 = 0;
  sink->release();
}

TEST_F(LevelUpTest, HudAppliesTheLevelsTheServerCreditedAndShowsOneDialog) {
  showHud();
  TillKeep::TKPlayer* p = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  p->level = 3;
  p->exp = 200;
  p->coin = 1000;
  p->points = 10;
  // The server's answer for two thresholds at once (see server/test_hud.py).
  auto* data = engine2d::CCDictionary::create();
  data->setObject(engine2d::CCString::create("5"), "level");
  data->setObject(engine2d::CCString::create("202"), "exp");
  data->setObject(engine2d::CCString::create("1450"), "coin");
  data->setObject(engine2d::CCString::create("11"), "points");
  auto* items = engine2d::CCDictionary::create();
  items->setObject(engine2d::CCString::create("2"), "100003");
  data->setObject(items, "items");
  auto* reply = engine2d::CCDictionary::create();
  reply->setObject(data, "data");
  hud->levelUpCallBack(TillKeep::TKNetResult::create(0, reply));
  EXPECT_EQ(p->level, 5);
  EXPECT_EQ(p->exp, 202);
  EXPECT_EQ(p->coin, 1450);
  EXPECT_EQ(p->points, 11);
  EXPECT_FALSE(hud->isLevelUpPending());
  // One dialog, for the level reached.
  ASSERT_TRUE(TillKeep::TKLevelUpLayer1::hasShared());
  EXPECT_EQ(TillKeep::TKLevelUpLayer1::shared()->getLevel(), 5);
  // Values beyond the game's caps are cut to them.
  auto* wild = engine2d::CCDictionary::create();
  wild->setObject(engine2d::CCString::create("2000000000"), "level");
  wild->setObject(engine2d::CCString::create("-7"), "exp");
  auto* wildReply = engine2d::CCDictionary::create();
  wildReply->setObject(wild, "data");
  hud->levelUpCallBack(TillKeep::TKNetResult::create(0, wildReply));
  EXPECT_EQ(p->level, 65);
  EXPECT_EQ(p->exp, 0);
  p->level = 5;
  // A reply without data changes nothing.
  hud->levelUpCallBack(TillKeep::TKNetResult::create(0, nullptr));
  hud->levelUpCallBack(nullptr);
  EXPECT_EQ(p->level, 5);
}

}  // namespace
