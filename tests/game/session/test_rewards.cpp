// Reward dictionaries: what createRewardDict builds for each kind of id, and
// what layerAddValueForPlayer applies and animates when an icon lands.

#include "SessionTestEnv.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "gamekit/GameSceneKit.h"
#include "gamekit/GuiProbe.h"

using engine2d::CCDictionary;
using engine2d::CCInteger;
using engine2d::CCString;
using sessiontest::texts;

namespace {

// A dictionary's content as "key=value" texts (nested ones as {k=v}).
std::string describe(CCDictionary* dict) {
  std::string out;
  engine2d::CCDictElement* element = nullptr;
  CCDICT_FOREACH(dict, element) {
    out += out.empty() ? "" : " ";
    out += element->getStrKey();
    out += "=";
    if (auto* text = dynamic_cast<CCString*>(element->getObject())) {
      out += text->getCString();
    } else if (auto* inner = dynamic_cast<CCDictionary*>(element->getObject())) {
      out += "{" + describe(inner) + "}";
    }
  }
  return out;
}

// Takes (exp, coin) of the player at every "UPDATEPLAYERACOUNT".
class ValueSnapshots : public engine2d::CCObject {
 public:
  explicit ValueSnapshots(TillKeep::TKPlayer* player) : player_(player) {
    TillKeep::NotifyUtil::shared()->addObserver(this, callfuncO_selector(ValueSnapshots::onPosted),
                                                "UPDATEPLAYERACOUNT", nullptr);
  }
  ~ValueSnapshots() override { TillKeep::NotifyUtil::shared()->removeAllObservers(this); }
  void onPosted(engine2d::CCObject*) { seen.emplace_back(player_->exp, player_->coin); }
  std::vector<std::pair<int, int>> seen;

 private:
  TillKeep::TKPlayer* player_;
};

using RewardTest = sessiontest::SessionTest;

TEST_F(RewardTest, CreateRewardDictByKindOfId) {
  struct Case {
    const char* id;
    int amount;
    const char* expected;
  } cases[] = {
      {"100020", 5, "points=5"},
      {"100021", 50, "coin=50"},
      {"100022", 7, "exp=7"},
      {"giftcard", 2, "giftcard=2"},
      {"charm", 7, "charm=7"},
      {"100037", 7, "charm=7"},
      {"100034", 50, "visitEnerge=50"},
      {"100035", 50, "visitEnerge=3"},
      {"100003", 4, "packageReward={100003=4}"},
      {"10002", 1, ""},   // an animal row grants nothing
      {"999999", 1, ""},  // no row
      {"240003", 1, ""},  // a building that is not a decoration
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(session()->createRewardDict(c.id, c.amount)), c.expected) << c.id;
  }
  EXPECT_EQ(player()->entityList->count(), 0u);
}

TEST_F(RewardTest, ADecorationRewardAddsExactlyOneObject) {
  CCDictionary* reward = session()->createRewardDict("240001", 2);
  EXPECT_EQ(describe(reward), "decoration={240001=2}");
  ASSERT_EQ(player()->entityList->count(), 1u);
  EXPECT_EQ(player()->getBuildingCount(240001), 1);
}

TEST_F(RewardTest, ArrivalAppliesInFixedOrderAndAnimatesTheLastKind) {
  ValueSnapshots snapshots(player());
  player()->exp = 10;
  player()->coin = 100;
  CCDictionary* reward = texts({{"coin", "20"}, {"exp", "5"}});
  reward->retain();  // as the one who schedules the callback does
  session()->layerAddValueForPlayer(nullptr, reward);
  // Experience first, coins second.
  EXPECT_EQ(snapshots.seen, (std::vector<std::pair<int, int>>{{15, 100}, {15, 120}}));
  EXPECT_EQ(gamekit::guiCalls(), (std::vector<std::string>{"doTargetAction(coin)"}));
}

TEST_F(RewardTest, ArrivalOfEachScalarKind) {
  player()->points = 0;
  CCDictionary* reward = texts({{"point", "5"}, {"points", "5"}});
  reward->retain();
  session()->layerAddValueForPlayer(nullptr, reward);
  EXPECT_EQ(player()->points, 10);
  EXPECT_EQ(gamekit::guiCalls().back(), "doTargetAction(point)");

  struct Case {
    const char* key;
    const char* target;
  } cases[] = {{"visitEnerge", "visitEnerge"},
               {"energy", "visitEnerge"},
               {"charm", "charm"},
               {"giftcard", "giftcard"},
               {"easteractreward", "easteract"}};
  for (const Case& c : cases) {
    CCDictionary* one = texts({{c.key, "3"}});
    one->retain();
    session()->layerAddValueForPlayer(nullptr, one);
    EXPECT_EQ(gamekit::guiCalls().back(), std::string("doTargetAction(") + c.target + ")") << c.key;
  }
  EXPECT_EQ(player()->visitEnergy, 6);
  EXPECT_EQ(player()->charm, 3);
  EXPECT_EQ(player()->giftCard, 3);

  // A value of the wrong type is ignored; an empty dictionary still bumps.
  CCDictionary* wrong = CCDictionary::create();
  wrong->setObject(CCDictionary::create(), "coin");
  wrong->retain();
  int coins = player()->coin;
  session()->layerAddValueForPlayer(nullptr, wrong);
  EXPECT_EQ(player()->coin, coins);
  EXPECT_EQ(gamekit::guiCalls().back(), "doTargetAction()");
}

TEST_F(RewardTest, ArrivalRemovesTheIconAndReleasesTheDictionary) {
  engine2d::CCNode* parent = engine2d::CCNode::create();
  engine2d::CCNode* icon = engine2d::CCNode::create();
  parent->addChild(icon);
  CCDictionary* decoration = CCDictionary::create();
  decoration->setObject(texts({{"240001", "1"}}), "decoration");
  decoration->retain();
  unsigned int before = decoration->retainCount();
  session()->layerAddValueForPlayer(icon, decoration);
  EXPECT_EQ(decoration->retainCount(), before - 1);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  EXPECT_EQ(gamekit::guiCalls().back(), "doTargetAction(shop)");
}

// The experience icon flown into the loot layer is tagged 100022 plus the
// amount; its arrival takes it off the screen, leaving other icons alone.
TEST_F(RewardTest, ExperienceArrivalRemovesItsFlownIcon) {
  gamekit::resetContainers();
  gamekit::gameSceneLayer();
  engine2d::CCNode* loot = TillKeep::UIUtil::getContainerByTag(2500);
  ASSERT_NE(loot, nullptr);
  loot->removeAllChildrenWithCleanup(true);
  loot->addChild(engine2d::CCSprite::create(), 0, 7 + 100022);
  loot->addChild(engine2d::CCSprite::create(), 0, 9 + 100022);
  CCDictionary* reward = texts({{"exp", "7"}});
  reward->retain();
  session()->layerAddValueForPlayer(nullptr, reward);
  EXPECT_EQ(loot->getChildByTag(7 + 100022), nullptr);
  EXPECT_NE(loot->getChildByTag(9 + 100022), nullptr);
  // Without an icon of that amount nothing else goes.
  CCDictionary* other = texts({{"exp", "3"}});
  other->retain();
  session()->layerAddValueForPlayer(nullptr, other);
  EXPECT_EQ(loot->getChildrenCount(), 1u);
  loot->removeAllChildrenWithCleanup(true);
}

TEST_F(RewardTest, StorageGaugeReadsTheTotalQueues) {
  TillKeep::TKGameSession* s = session();
  s->setLoadGameData(CCDictionary::create());
  s->cropPackage->setObject(CCString::create("45"), "100003");
  player()->seedMax = 100;
  player()->materialMax = 80;
  auto arrive = [&](const char* id) {
    CCDictionary* reward = CCDictionary::create();
    reward->setObject(texts({{id, "5"}}), "packageReward");
    reward->retain();
    s->layerAddValueForPlayer(nullptr, reward);
  };
  // One entry: the current total; the queue empties.
  s->cropTotalQueue->addObject(CCInteger::create(40));
  arrive("100003");
  EXPECT_EQ(gamekit::guiCalls()[0], "showStorageLayer(crop,45,100)");
  EXPECT_EQ(s->cropTotalQueue->count(), 0u);
  // Two entries: the second entry's value; one is left.
  s->cropTotalQueue->addObject(CCInteger::create(40));
  s->cropTotalQueue->addObject(CCInteger::create(45));
  arrive("100003");
  EXPECT_EQ(gamekit::guiCalls()[2], "showStorageLayer(crop,45,100)");
  EXPECT_EQ(s->cropTotalQueue->count(), 1u);
  // An empty queue and other types show 0 of 0; tickets animate "ticket".
  s->cropTotalQueue->removeAllObjects();
  arrive("100003");
  EXPECT_EQ(gamekit::guiCalls()[4], "showStorageLayer(crop,0,0)");
  s->materialTotalQueue->addObject(CCInteger::create(12));
  arrive("320001");
  EXPECT_EQ(gamekit::guiCalls()[6], "showStorageLayer(machine,0,80)");
  arrive("100026");
  EXPECT_EQ(gamekit::guiCalls()[8], "showStorageLayer(ticket,0,0)");
  EXPECT_EQ(gamekit::guiCalls()[9], "doTargetAction(ticket)");
  // The package itself is not changed on arrival.
  EXPECT_EQ(s->getItemCountInPackageById(100003), 45);
}

}  // namespace
