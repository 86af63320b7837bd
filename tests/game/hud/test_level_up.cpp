// The level-up dialog over its generated layout: the pictures of a level's
// rewards and unlocked items, the fireworks, OK and the guide notice.
#include <gtest/gtest.h>

#include "Controller/TKNpcManager.h"
#include "Controller/TKGameObjectManager.h"
#include "Ext/TKLocalization.h"
#include "Ext/TKPopupManager.h"
#include "HudTestEnv.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/LevelUp/TKLevelUpLayer1.h"
#include "Util/Net/TKNetResult.h"
#include "extensions.h"
#include "gamekit/doubles/FeatureManagers.h"
#include <algorithm>

namespace {

using namespace engine2d;
using hudtest::HudTest;
using TillKeep::TKLevelUpLayer1;

// Collects the texts posted with one notification of the engine centre.
class TextSink : public CCObject {
 public:
  // The name pointer is stored as given, not copied, so the string must outlive the sink (a
  // literal here); the destructor unregisters with that same name, which stops posts reaching a
  // deleted sink.
  explicit TextSink(const char* name) : name_(name) {
    TillKeep::NotifyUtil::shared()->addObserver(this, callfuncO_selector(TextSink::onPost), name,
                                                nullptr);
  }
  ~TextSink() override { TillKeep::NotifyUtil::shared()->removeObserver(this, name_); }
  // A post whose object is not a CCString is still recorded, as an empty string, so the number of
  // entries always matches the number of posts.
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
  // setLevel is called on the shared instance, so every call in one test works on the same dialog
  // until it is purged. The popup manager is attached to the scene only while it has no parent, so
  // a second call in the same test does not add it again.
  TKLevelUpLayer1* showDialog(int level) {
    TKLevelUpLayer1* dialog = TKLevelUpLayer1::shared()->setLevel(level);
    // The game keeps the popup manager in its scene; so does this test.
    auto* manager = TillKeep::TKPopupManager::shared();
    if (manager->getParent() == nullptr) scene->addChild(manager);
    TillKeep::TKPopupManager::shared()->showPopup(dialog, true, nullptr, uiLayer, true);
    return dialog;
  }
  // The order matters: closeAll starts closing, the 30 frames let it finish, and only then is the
  // manager detached. The dialog is purged only if closing has not already dropped it, and the
  // base teardown runs last.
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
    // Slots 0-2 hold rewards and slots 3-5 hold unlocks. For level 2 (one reward, two unlocks),
    // slots 0, 3 and 4 are visible: for slot 4, slot - 3 = 1 < 2. Slots 1, 2 and 5 are hidden, and
    // each slot's tip button follows its item.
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
    // This is an ASSERT, not an EXPECT, because the loop below indexes the shown ids by the
    // expected count and must not run past a shorter list.
    ASSERT_EQ(dialog->getShownRewardIds()->count(), c.rewards.size());
    for (size_t i = 0; i < c.rewards.size(); ++i) {
      EXPECT_STREQ(static_cast<CCString*>(dialog->getShownRewardIds()->objectAtIndex(i))
                       ->getCString(),
                   c.rewards[i].c_str());
    }
    EXPECT_EQ(dialog->getShownUnlockIds()->count(), c.unlocks.size());
    // Each case closes the dialog and runs frames before the next level. Otherwise showDialog
    // would re-level a dialog that is still open.
    TillKeep::TKPopupManager::shared()->closeAll();
    pump.step(30);
    // Closing may have dropped the dialog already (and the frames freed it).
    if (TKLevelUpLayer1::hasShared()) TKLevelUpLayer1::shared()->purgePopup();
  }
}

// Level 1 fills no slot, so every label still holds its initial "Content". That lets its texture
// be compared with a reference label built from the same text.
TEST_F(LevelUpTest, CountLabelsAreDrawnWithTheirFinalFontStrokeAndSize) {
  // Level 1 shows nothing: every slot keeps its label's first text.
  TKLevelUpLayer1* dialog = showDialog(1);
  for (int slot = 0; slot < 6; ++slot) {
    auto* label = dynamic_cast<CCLabelTTF*>(dialog->getRewardItem(slot)->getChildByTag(slot + 1));
    ASSERT_NE(label, nullptr) << "slot " << slot;
    EXPECT_STREQ(label->getString(), "Content");
    // The same label built one step at a time, drawn after every step.
    CCLabelTTF* reference = CCLabelTTF::create("Content", "SecOrigBB.ttf", 25);
    TillKeep::UIUtil::standardLabelTTF(reference, "SecOrigBB.ttf", ccWHITE);
    if (slot >= 3) reference->setFontSize(20);
    EXPECT_EQ(label->getFontSize(), reference->getFontSize()) << "slot " << slot;
    // Unlock slots (3-5) are rotated by -30 degrees, while reward slots are not rotated.
    EXPECT_EQ(label->getRotation(), slot >= 3 ? -30.0f : 0.0f);
    ASSERT_NE(label->getTexture(), nullptr) << "slot " << slot;
    const CCSize drawn = label->getTexture()->getContentSize();
    const CCSize expected = reference->getTexture()->getContentSize();
    EXPECT_EQ(drawn.width, expected.width) << "slot " << slot;
    EXPECT_EQ(drawn.height, expected.height) << "slot " << slot;
  }
}

// The step counter goes 1, 2, 0, but the stars burst in the order 0, 2, 1, so the step is not the
// index of the star that burst. Each 0.52 s advance is just over the 0.5 s interval, so exactly
// one more burst happens per advance.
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
  // The sink is a reference-counted CCObject, so it is released, not deleted, at the end. Its
  // destructor then removes the observer.
  TextSink* sink = new TextSink("NEW_TUTORIALNOTIFY");
  // With the guide on, closing at level 3 posts "levelLayerClose3", while closing at level 6 posts
  // nothing. The sink is cleared each round so only that round's posts are compared.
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
  // The guide flag is switched off again so that later tests in the same session do not start with
  // it set.
  session->useGuide1 = 0;
  sink->release();
}

// The player starts at level 3 and the reply credits levels 4 and 5 in one answer. Each credited
// level must have its unlocks applied, yet only one dialog may appear.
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
  auto* levels = engine2d::CCDictionary::create();
  levels->setObject(engine2d::CCString::create("4"), "0");
  levels->setObject(engine2d::CCString::create("5"), "1");
  data->setObject(levels, "levels");
  auto* reply = engine2d::CCDictionary::create();
  reply->setObject(data, "data");
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  // A loaded farm's crop package (seed 100003 is a crop), as the test found
  // it afterwards.
  struct CropPackage {
    // A crop package is created only when the session has none, and 'made' records this. The
    // destructor then frees only a package the test created, leaving one it found in place.
    explicit CropPackage(TillKeep::TKGameSession* s) : session(s), made(s->cropPackage == nullptr) {
      if (made) session->cropPackage = new engine2d::CCDictionary();
    }
    ~CropPackage() {
      if (!made) return;
      session->cropPackage->release();
      session->cropPackage = nullptr;
    }
    TillKeep::TKGameSession* session;
    bool made;
  } cropPackage(session);
  const int seeds = session->getItemCountInPackageById(100003);
  // A null unlock list counts as nothing unlocked. Entries that are not CCStrings are skipped.
  auto unlocked = [session](const char* id) {
    engine2d::CCArray* list = session->unlockItemList;
    for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
      auto* text = dynamic_cast<engine2d::CCString*>(list->objectAtIndex(i));
      if (text != nullptr && text->m_sString == id) return true;
    }
    return false;
  };
  // The count is taken before the call, so the +6 check below proves that exactly six ids were
  // added, with none repeated.
  const unsigned int unlocksBefore = session->unlockItemList->count();
  reply->retain();  // answered again after the frames below
  hud->levelUpCallBack(TillKeep::TKNetResult::create(0, reply));
  EXPECT_EQ(p->level, 5);
  EXPECT_EQ(p->exp, 202);
  EXPECT_EQ(p->coin, 1450);
  EXPECT_EQ(p->points, 11);
  EXPECT_FALSE(hud->isLevelUpPending());
  // The package gets the items the server put in; the shop unlocks what
  // every level passed unlocks, the level reached included.
  EXPECT_EQ(session->getItemCountInPackageById(100003), seeds + 2);
  for (const char* id : {"320001", "230033", "270001", "100705", "245001", "380003"}) {
    EXPECT_TRUE(unlocked(id)) << id;
  }
  EXPECT_EQ(session->unlockItemList->count(), unlocksBefore + 6);
  // One dialog, for the level reached.
  ASSERT_TRUE(TillKeep::TKLevelUpLayer1::hasShared());
  EXPECT_EQ(TillKeep::TKLevelUpLayer1::shared()->getLevel(), 5);
  // The same answer again (the level already shown) adds nothing.
  TillKeep::TKPopupManager::shared()->closeAll();
  pump.step(30);
  if (TKLevelUpLayer1::hasShared()) TKLevelUpLayer1::shared()->purgePopup();
  // Without "items", the repeated answer cannot add more seeds. The test then checks that the
  // level already shown adds no unlocks and opens no dialog.
  data->removeObjectForKey("items");
  hud->levelUpCallBack(TillKeep::TKNetResult::create(0, reply));
  reply->release();
  EXPECT_EQ(session->unlockItemList->count(), unlocksBefore + 6);
  EXPECT_FALSE(TillKeep::TKLevelUpLayer1::hasShared());
  // A level the server set without reaching it (the experience cap) shows
  // no dialog.
  auto* capped = engine2d::CCDictionary::create();
  // Level 65 is applied, but the "levels" dictionary is empty, so no level counts as reached and
  // no dialog is built.
  capped->setObject(engine2d::CCString::create("65"), "level");
  capped->setObject(engine2d::CCString::create("5924371"), "exp");
  capped->setObject(engine2d::CCDictionary::create(), "levels");
  auto* cappedReply = engine2d::CCDictionary::create();
  cappedReply->setObject(capped, "data");
  hud->levelUpCallBack(TillKeep::TKNetResult::create(0, cappedReply));
  EXPECT_EQ(p->level, 65);
  EXPECT_FALSE(TillKeep::TKLevelUpLayer1::hasShared());
  // The level is put back to 5 after each case so the next reply is applied from a known starting
  // point.
  p->level = 5;
  // Values beyond the game's caps are cut to them.
  auto* wild = engine2d::CCDictionary::create();
  // Both values are clamped to the game's caps: 2000000000 becomes the level cap of 65, and -7
  // becomes an experience of 0.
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

TEST_F(LevelUpTest, ItemTipsOverRewardsAndUnlocks) {
  // Level 5: coins, cash and seed 100003; unlocks 100005, 245001 (a
  // building) and 380003.
  TKLevelUpLayer1* dialog = showDialog(5);
  // The tip is looked up as child 999 of this display node. It counts as shown only if it exists
  // and is visible.
  CCNode* shown = dialog->getDisplyObject();
  ASSERT_NE(shown, nullptr);
  auto tipShown = [shown] {
    CCNode* tip = shown->getChildByTag(999);
    return tip != nullptr && tip->isVisible();
  };
  using engine2d::extension::CCControlEventTouchDown;
  using engine2d::extension::CCControlEventTouchDragEnter;
  using engine2d::extension::CCControlEventTouchUpInside;
  using engine2d::extension::CCControlEventTouchDragExit;
  struct Case {
    int slot;
    bool tip;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}};
  for (const Case& c : cases) {
    dialog->onShowTipClick(dialog->getTipButton(c.slot), CCControlEventTouchDown);
    EXPECT_EQ(tipShown(), c.tip) << c.slot;
    dialog->onShowTipClick(dialog->getTipButton(c.slot), CCControlEventTouchUpInside);
    EXPECT_FALSE(tipShown()) << c.slot;
  }
  // Dragging back in shows it again, dragging out hides it.
  dialog->onShowTipClick(dialog->getTipButton(2), CCControlEventTouchDragEnter);
  EXPECT_TRUE(tipShown());
  dialog->onShowTipClick(dialog->getTipButton(2), CCControlEventTouchDragExit);
  EXPECT_FALSE(tipShown());
  // Closing hides a tip left open.
  dialog->onShowTipClick(dialog->getTipButton(3), CCControlEventTouchDown);
  EXPECT_TRUE(tipShown());
  // onClose hides a tip that is still visible, so a reopened dialog does not start with a stale
  // tip.
  dialog->onClose();
  EXPECT_FALSE(tipShown());
}

TEST_F(LevelUpTest, TrainOrderReplyFillsTheTrainOrders) {
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  session->trainOrderReward = "kept";
  session->trainOrderStart = 5;
  // Only the shared instance is used here; the dialog is never shown. TearDown purges it.
  TKLevelUpLayer1* dialog = TKLevelUpLayer1::shared();
  // A null result and a result without "data" are both ignored, so the session keeps "kept" and 5.
  dialog->addTrainOrder(nullptr);
  dialog->addTrainOrder(TillKeep::TKNetResult::create(0, CCDictionary::create()));
  EXPECT_EQ(session->trainOrderReward, "kept");  // no data: nothing changes
  auto* d = CCDictionary::create();
  d->setObject(CCDictionary::create(), "trainOrderlist");
  d->setObject(CCString::create("100021:30"), "trainOrderReward");
  // The value 1700000000 is below the int maximum of 2147483647, so the parsed start is stored
  // unchanged.
  d->setObject(CCString::create("1700000000"), "trainOrderStart");
  auto* data = CCDictionary::create();
  data->setObject(d, "data");
  auto* reply = CCDictionary::create();
  reply->setObject(data, "data");
  // The reply nests two levels deep: reply["data"]["data"] holds the train-order fields.
  dialog->addTrainOrder(TillKeep::TKNetResult::create(0, reply));
  EXPECT_EQ(session->trainOrderReward, "100021:30");
  EXPECT_EQ(session->trainOrderStart, 1700000000);
}

// Wraps a payload under the "data" key, which is the shape every callback below reads.
CCDictionary* reply(CCDictionary* data) {
  auto* r = CCDictionary::create();
  r->setObject(data, "data");
  return r;
}

TEST_F(LevelUpTest, OpeningRepliesFillTheSession) {
  showHud();
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  // Lottery: the wheels in key order "0", "1", ...
  auto* wheels = CCDictionary::create();
  // The wheels are inserted as "1" then "0", but wheelsArr comes out as "a", "b". The array
  // follows the numeric key order, not the order of insertion.
  wheels->setObject(CCString::create("b"), "1");
  wheels->setObject(CCString::create("a"), "0");
  auto* lottery = CCDictionary::create();
  lottery->setObject(wheels, "wheels");
  lottery->setObject(CCString::create("2"), "freeTimes");
  auto* inner = CCDictionary::create();
  inner->setObject(lottery, "lotteryData");
  auto* outer = CCDictionary::create();
  outer->setObject(inner, "data");
  hud->getLotteryDataBack(TillKeep::TKNetResult::create(0, reply(outer)));
  ASSERT_NE(session->getLotteryData(), nullptr);
  auto* ordered = dynamic_cast<CCArray*>(session->getLotteryData()->objectForKey("wheelsArr"));
  ASSERT_NE(ordered, nullptr);
  ASSERT_EQ(ordered->count(), 2u);
  EXPECT_STREQ(static_cast<CCString*>(ordered->objectAtIndex(0))->getCString(), "a");
  EXPECT_STREQ(static_cast<CCString*>(ordered->objectAtIndex(1))->getCString(), "b");
  hud->getLotteryDataBack(nullptr);  // no result: nothing

  // Merchants: their tasks and the open feature.
  session->openparams = "LimitActivity:1";
  // Even an empty reply appends ",DailyMission:1". The following call without data must leave the
  // string exactly as it was, so the feature is not added a second time.
  hud->merchantsCallBack(TillKeep::TKNetResult::create(0, reply(CCDictionary::create())));
  EXPECT_EQ(session->openparams, "LimitActivity:1,DailyMission:1");
  hud->merchantsCallBack(TillKeep::TKNetResult::create(0, nullptr));
  EXPECT_EQ(session->openparams, "LimitActivity:1,DailyMission:1");
}

TEST_F(LevelUpTest, GrowthFundReplyAndTheBanker) {
  showHud();
  TillKeep::TKGameSession* session = TillKeep::TKGameObjectManager::shared()->getSession();
  TillKeep::TKPlayer* player = TillKeep::TKGameObjectManager::shared()->getActivePlayer();
  // The builder nests the fund as GrownFundActivity.data.GFActivity. Its conf maps level "12" to
  // "100020:5", meaning item 100020 with a count of 5.
  auto fundReply = [](const char* buylv, const char* close) {
    auto* conf = CCDictionary::create();
    conf->setObject(CCString::create("100020:5"), "12");
    auto* gf = CCDictionary::create();
    gf->setObject(conf, "conf");
    gf->setObject(CCString::create(buylv), "buylv");
    gf->setObject(CCString::create(close), "close");
    gf->setObject(CCString::create("12"), "get");
    auto* data = CCDictionary::create();
    data->setObject(gf, "GFActivity");
    auto* wrap = CCDictionary::create();
    wrap->setObject(data, "data");
    auto* d = CCDictionary::create();
    d->setObject(wrap, "GrownFundActivity");
    return TillKeep::TKNetResult::create(0, reply(d));
  };
  struct Case {
    int level;
    const char* buylv;
    const char* close;
    bool banker;
  } cases[] = {{25, "0", "0", false}, {25, "12", "0", true}, {15, "0", "0", true},
               {15, "0", "1", false}, {9, "0", "0", false}};
  for (const Case& c : cases) {
    gamekit::featureCalls().clear();
    player->level = c.level;
    // The flag is cleared before each call, so the check reflects only what that one reply did.
    TillKeep::TKNpcManager::shared()->setBankerIsInit(false);
    hud->fundCallBack(fundReply(c.buylv, c.close));
    // The banker comes (the visitor manager places him) or not.
    EXPECT_EQ(TillKeep::TKNpcManager::shared()->getBankerIsInit(), c.banker)
        << c.level << " " << c.buylv << " " << c.close;
  }
  TillKeep::TKNpcManager::shared()->setBankerIsInit(false);
  // After five replies the list still has a single entry, so each reply replaces the list rather
  // than adding to it. The conf value "100020:5" is split into itemId and itemCount.
  ASSERT_EQ(session->growthFundList->count(), 1u);
  auto* entry = static_cast<CCDictionary*>(session->growthFundList->objectAtIndex(0));
  EXPECT_STREQ(entry->valueForKey("index")->getCString(), "0");
  EXPECT_STREQ(entry->valueForKey("level")->getCString(), "12");
  EXPECT_STREQ(entry->valueForKey("itemId")->getCString(), "100020");
  EXPECT_STREQ(entry->valueForKey("itemCount")->getCString(), "5");
  EXPECT_EQ(session->growthFundGet, "12");
  // The reply of a level reached: the truck orders.
  auto* orders = CCDictionary::create();
  orders->setObject(CCDictionary::create(), "orderlist");
  // No expectations follow: an empty order list and a null result only have to be handled without
  // failing.
  hud->orderCarCallBack(TillKeep::TKNetResult::create(0, reply(orders)));
  hud->orderCarCallBack(nullptr);
}

}  // namespace
