// The zoo animals on the farm: what the player does with them (caress,
// feed, harvest, buy the wait off, sell, bathe, take out of the mate house)
// against the local game server, kept when it agrees and undone exactly
// when it refuses; and the marks, the second tick, the taps, the mate-house
// places, the animal door and the breeding entry on the screen alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Ext/TKLocalization.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "TreesTestEnv.h"
#include "Support/TKLocalNotification.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "Util/Map/TKMap.h"
#include "Util/NotifyUtil.h"
#include "View/Dlg/Warn/TKWarnLayer.h"
#include "View/Dlg/ClickTips/ClickTips.h"
#include "View/Iso/TKFlownCredit.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"
#include "gamekit/ControllerState.h"
#include "View/Dlg/PetChoose/TKPetChoosePanel.h"
#include "gamekit/PopupKit.h"

using engine2d::CCArray;
using engine2d::CCInteger;
using engine2d::CCNode;
using engine2d::CCString;
using TillKeep::PetManger;
using TillKeep::TKIsoNewAnimal;
using TillKeep::TKIsoNewAnimalHouse;
using TillKeep::TKIsoPet;
using TillKeep::TKNewAnimal;
using TillKeep::TKNewAnimalHouse;

namespace {

const int kHouse = 220051;
const int kPig = 10020;       // food 333011 (2 cash), product 330004, 6 exp, 10 coins,
                              // sold for 400, petted 5 times, waits 7200 s for 6 cash
const int kFood = 333011;
const int kProduct = 330004;
const int kMateGridX = 22;    // the mate house's place ("iso_pos" 22_82)
const int kMateGridY = 82;

// Records "item:feed:collect:caress:mate:character:mateState" with times
// far in the past: "hungry" is a grown animal without a product whose wait
// is over, "ready" one with its product.
const char* const kHungry = "10020:0:1:0:0:1:0";
const char* const kReady = "10020:2:1:0:0:1:0";

void releaseAnimals() {
  PetManger* manager = PetManger::shared();
  CCArray* views = manager->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    auto* view = static_cast<TKIsoPet*>(views->objectAtIndex(i));
    view->dispose();
    view->removeFromParentAndCleanup(true);
  }
  manager->stop();
  manager->clearMyPetData();
  manager->setChildrenData("");
  manager->setIsMating(false);
}

TKIsoNewAnimal* animalAt(int index) {
  CCArray* views = PetManger::shared()->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    auto* view = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i));
    if (view != nullptr && view->getNewAnimal() != nullptr &&
        view->getNewAnimal()->dataId == index) {
      return view;
    }
  }
  return nullptr;
}

int zooViews() {
  int n = 0;
  CCArray* views = PetManger::shared()->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    n += dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(i)) != nullptr ? 1 : 0;
  }
  return n;
}

std::string shownText() {
  TillKeep::TKShowScrollingText* shown = TillKeep::TKShowScrollingText::getCurrent();
  return shown != nullptr && shown->getLabel() != nullptr ? shown->getLabel()->getString() : "";
}

std::string textOf(const char* key) {
  const char* raw = TillKeep::TKLocalization::sharedLocalization()->getRawText(key);
  return raw != nullptr ? raw : key;
}

bool visible(TKIsoNewAnimal* view, int tag) {
  CCNode* mark = view->getChildByTag(tag);
  return mark != nullptr && mark->isVisible();
}

// The texts posted to the tutorial while the object lives.
struct TutorialNotices : engine2d::CCObject {
  TutorialNotices() {
    TillKeep::NotifyUtil::shared()->addObserver(
        this, callfuncO_selector(TutorialNotices::note), "NEW_TUTORIALNOTIFY", nullptr);
  }
  ~TutorialNotices() override { TillKeep::NotifyUtil::shared()->removeAllObservers(this); }
  void note(engine2d::CCObject* text) {
    if (auto* s = dynamic_cast<CCString*>(text)) notices.push_back(s->getCString());
  }
  std::vector<std::string> notices;
};

// -- against the local game server ----------------------------------------------------

class ZooCareServer : public treestest::ServerTest {
 protected:
  void TearDown() override {
    releaseAnimals();
    if (house_ != nullptr) house_->removeFromParentAndCleanup(true);
    treestest::ServerTest::TearDown();
  }

  // A farm at level 20 whose animal house holds `records` (joined by ","),
  // loaded and shown.
  void farmWith(const std::string& records) {
    ASSERT_TRUE(login());
    ASSERT_GE(server.place(gameuid(), "zoos",
                           "{\"itemid\":220051,\"iso_x\":13,\"iso_y\":81,\"level\":1,"
                           "\"feed_info\":\"" + records +
                               "\",\"children\":\"\",\"get_twin\":0,\"friend\":\"\"}"),
              0);
    ASSERT_TRUE(server.setPlayer(gameuid(), "{\"level\":20,\"points\":100,\"coin\":5000}"));
    showHouse();
  }

  // Loads the farm again and shows its house and animals.
  void showHouse() {
    releaseAnimals();
    if (house_ != nullptr) house_->removeFromParentAndCleanup(true);
    house_ = nullptr;
    ASSERT_TRUE(login());
    TKNewAnimalHouse* model = treestest::farmAnimalHouse();
    ASSERT_NE(nullptr, model);
    house_ = TKIsoNewAnimalHouse::create();
    house_->initData(model);
    house_->initSkin();
    gamekit::isoStage()->addChild(house_);
  }

  // Waits for the answer to the `n`th `name` command.
  void answered(const std::string& name, int n = 1) {
    ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen(name) >= n; })) << name;
    gamekit::pumpFrames(10);
  }

  // The house's record of animal `index` as the server keeps it.
  std::string kept(int index) {
    showHouse();
    CCArray* records = house_->getHouseModel()->getAnimalArray();
    if (index >= static_cast<int>(records->count())) return "";
    return static_cast<CCString*>(records->objectAtIndex(index))->getCString();
  }

  TKIsoNewAnimalHouse* house_ = nullptr;
};

TEST_F(ZooCareServer, ACaressCostsEnergyAndTheServerKeepsIt) {
  farmWith(kHungry);
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  const int energy = treestest::player()->visitEnergy;
  pig->onDoubleClick();
  EXPECT_EQ(energy - 2, treestest::player()->visitEnergy);
  EXPECT_EQ(1, pig->getNewAnimal()->caressCount);
  answered("ZooCmd");
  EXPECT_EQ((std::vector<std::string>{"itemindex", "itemtype", "itemid", "dataid", "action"}),
            paramsOf("ZooCmd"));
  EXPECT_EQ(energy - 2, treestest::player()->visitEnergy);
  EXPECT_EQ(1, pig->getNewAnimal()->caressCount);
  EXPECT_EQ("10020:0:1:1:0:1:0", kept(0));
}

TEST_F(ZooCareServer, TheTutorialsCaressIsCountedByTheTutorial) {
  farmWith(kHungry);
  TutorialNotices seen;
  treestest::session()->useGuide1 = 1;
  animalAt(0)->onDoubleClick();
  treestest::session()->useGuide1 = 0;
  EXPECT_EQ((std::vector<std::string>{"ZooCare"}), seen.notices);
  answered("ZooCmd");
  EXPECT_EQ((std::vector<std::string>{"itemindex", "itemtype", "itemid", "dataid", "action",
                                      "guideKey1"}),
            paramsOf("ZooCmd"));
  EXPECT_EQ(1, animalAt(0)->getNewAnimal()->caressCount);
}

TEST_F(ZooCareServer, ARefusedCaressGivesTheEnergyBackAndOnlyItsPetting) {
  // The server has the pig petted fully; the screen believes in 3.
  farmWith("10020:0:1:5:0:1:0");
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  pig->getNewAnimal()->caressCount = 3;
  const int energy = treestest::player()->visitEnergy;
  pig->onDoubleClick();
  EXPECT_EQ(4, pig->getNewAnimal()->caressCount);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return treestest::player()->visitEnergy == energy; }));
  EXPECT_EQ(energy, treestest::player()->visitEnergy);
  EXPECT_EQ(3, pig->getNewAnimal()->caressCount);
}

TEST_F(ZooCareServer, TheLastCaressWithTheToolOpensTheMenuAgainWithTheMateTool) {
  farmWith("10020:0:1:4:0:1:0");
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  pig->setStateText(TKIsoPet::RUNFREE);
  pig->onClick();
  ASSERT_TRUE(pig->isTipOpen());
  {
    treestest::HeldTool caress(17, pig);
    pig->onFingerOver();
  }
  EXPECT_TRUE(pig->getNewAnimal()->isFullCaress());
  // The menu closed and opened again for it: the animal still waits.
  EXPECT_EQ(pig, TillKeep::ClickTips::shared()->getEntity());
  EXPECT_TRUE(pig->isTipOpen());
  EXPECT_EQ(TKIsoPet::WAITCLICK, pig->getStateText());
  answered("ZooCmd");
  EXPECT_EQ(5, pig->getNewAnimal()->caressCount);
}

TEST_F(ZooCareServer, CaressRefusalsOnTheScreenSendNothing) {
  farmWith("10020:0:1:5:0:1:0,10020:0:1:0:0:1:0");
  // Petted fully: a message, no cost.
  TKIsoNewAnimal* full = animalAt(0);
  ASSERT_NE(nullptr, full);
  const int energy = treestest::player()->visitEnergy;
  full->onDoubleClick();
  EXPECT_EQ(textOf("newanimal_CareValueFull"), shownText());
  EXPECT_EQ(energy, treestest::player()->visitEnergy);
  // Short of energy: the message and the reminder.
  treestest::player()->visitEnergy = 1;
  gamekit::resetGui();
  animalAt(1)->onDoubleClick();
  EXPECT_EQ(textOf("energyNotEnough"), shownText());
  EXPECT_EQ(1, treestest::player()->visitEnergy);
  EXPECT_EQ(0, animalAt(1)->getNewAnimal()->caressCount);
  bool reminded = false;
  for (const std::string& call : gamekit::guiCalls()) reminded = reminded || call == "showEnergyRemind";
  EXPECT_TRUE(reminded);
  gamekit::pumpFrames(10);
  EXPECT_EQ(0, commandsSeen("ZooCmd"));
}

TEST_F(ZooCareServer, FoodBoughtWithCashFeedsThePigWhoseHarvestFliesAndIsKept) {
  farmWith(kHungry);
  // The server's clock runs ahead of the screen's: its times count.
  ASSERT_TRUE(server.advanceClock(500));
  treestest::EnteredLootLayer loot;
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  const int cash = treestest::player()->points;
  // The shortage dialog for its food; its price is taken once.
  engine2d::CCDictionary* need = engine2d::CCDictionary::create();
  need->setObject(engine2d::CCString::create("1"),
                  std::to_string(pig->getNewAnimal()->animalRow->input_id));
  TillKeep::TKWarnLayer::shared()->show(pig, need, true, false);
  TillKeep::TKWarnLayer::shared()->onBuyClick(nullptr, 0);
  EXPECT_EQ(cash - 2, treestest::player()->points);
  EXPECT_EQ(TKIsoPet::EAT, pig->getStateText());
  ASSERT_NE(nullptr, pig->getChildByTag(TKIsoNewAnimal::kBowlTag));
  answered("ZooCmd");
  EXPECT_EQ((std::vector<std::string>{"dataid", "itemindex", "itemid", "use_cash", "action"}),
            paramsOf("ZooCmd"));
  EXPECT_EQ(cash - 2, treestest::player()->points);
  // The meal ends: asleep with the product, the bowl gone.
  pig->sleep(nullptr);
  EXPECT_EQ(TKIsoPet::READYHARVEST, pig->getStateText());
  EXPECT_EQ(nullptr, pig->getChildByTag(TKIsoNewAnimal::kBowlTag));
  EXPECT_TRUE(pig->getNewAnimal()->isHarvestable());
  // The tap collects: the product counts at once, experience and coins
  // when their flight lands.
  const int exp = treestest::player()->exp;
  const int coins = treestest::player()->coin;
  const int products = treestest::session()->getItemCountInPackageById(kProduct);
  pig->onClick();
  EXPECT_NE(TKIsoPet::READYHARVEST, pig->getStateText());
  EXPECT_EQ(products + 1, treestest::session()->getItemCountInPackageById(kProduct));
  answered("building/PastureHarvest");
  EXPECT_EQ((std::vector<std::string>{"itemindex", "itemtype", "itemid", "dataid"}),
            paramsOf("building/PastureHarvest"));
  ASSERT_TRUE(gamekit::pumpUntil([&] { return treestest::player()->coin == coins + 10; }));
  EXPECT_EQ(exp + 6, treestest::player()->exp);
  EXPECT_EQ(products + 1, treestest::session()->getItemCountInPackageById(kProduct));
  // The server fed and collected: the pig waits again from the server's
  // times, the product is kept.
  const int fed = pig->getNewAnimal()->feedTime;
  const int collected = pig->getNewAnimal()->collectTime;
  const std::string record = kept(0);
  std::vector<std::string> fields;
  TillKeep::CommUtil::splitStr(record, ":", fields);
  ASSERT_EQ(7u, fields.size()) << record;
  EXPECT_EQ(std::to_string(fed), fields[1]) << record;
  EXPECT_EQ(std::to_string(collected), fields[2]) << record;
  EXPECT_EQ(products + 1, treestest::session()->getItemCountInPackageById(kProduct));
  EXPECT_EQ(exp + 6, treestest::player()->exp);
}

TEST_F(ZooCareServer, TheBowlStandsByBreedAndTheGentlemanEatsWithoutOne) {
  farmWith("10020:0:1:0:0:1:0,10021:0:1:0:0:1:0,10022:0:1:0:0:1:0,10023:0:1:0:0:1:0,"
           "10030:0:1:0:0:1:0");
  const struct {
    int index;
    bool bowl;
    float x, y;
  } cases[] = {{0, true, -50, -40}, {1, true, -50, -32}, {2, true, -76, -32},
               {3, true, -70, -32}, {4, false, 0, 0}};
  for (const auto& c : cases) {
    TKIsoNewAnimal* animal = animalAt(c.index);
    ASSERT_NE(nullptr, animal) << c.index;
    animal->buyNeedSourceBack();
    EXPECT_EQ(TKIsoPet::EAT, animal->getStateText()) << c.index;
    CCNode* bowl = animal->getChildByTag(TKIsoNewAnimal::kBowlTag);
    ASSERT_EQ(c.bowl, bowl != nullptr) << c.index;
    if (bowl == nullptr) continue;
    EXPECT_EQ(c.x, bowl->getPositionX()) << c.index;
    EXPECT_EQ(c.y, bowl->getPositionY()) << c.index;
    EXPECT_EQ(-1.0f, bowl->getScaleX()) << c.index;
  }
  answered("ZooCmd", 5);
}

TEST_F(ZooCareServer, ARefusedMealFromThePackageGivesTheFoodBackAndLeavesThePigHungry) {
  // The screen believes in food the server's package does not hold.
  farmWith(kHungry);
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  treestest::session()->updatePackageItemCountById(kFood, 1);
  treestest::HeldTool feed(20, pig);
  pig->onFingerOver();
  EXPECT_EQ(0, treestest::session()->getItemCountInPackageById(kFood));
  EXPECT_EQ(TKIsoPet::EAT, pig->getStateText());
  EXPECT_TRUE(feed.tool->getStart());
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return treestest::session()->getItemCountInPackageById(kFood) == 1; }));
  EXPECT_EQ(1, treestest::session()->getItemCountInPackageById(kFood));
  EXPECT_NE(TKIsoPet::EAT, pig->getStateText());
  EXPECT_EQ(nullptr, pig->getChildByTag(TKIsoNewAnimal::kBowlTag));
  EXPECT_TRUE(pig->getNewAnimal()->isFeedable());
  EXPECT_EQ(kHungry, kept(0));
}

TEST_F(ZooCareServer, AMealRefusedAfterItsHarvestLeavesThePigHungry) {
  farmWith(kHungry);
  treestest::EnteredLootLayer loot;
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  treestest::session()->updatePackageItemCountById(kFood, 1);
  const int products = treestest::session()->getItemCountInPackageById(kProduct);
  {
    treestest::HeldTool feed(20, pig);
    pig->onFingerOver();
  }
  // Eaten, asleep and collected before the server answers the meal.
  pig->sleep(nullptr);
  pig->onClick();
  EXPECT_FALSE(pig->getNewAnimal()->isFeedable());
  ASSERT_TRUE(gamekit::pumpUntil([&] {
    return treestest::session()->getItemCountInPackageById(kFood) == 1 &&
           treestest::session()->getItemCountInPackageById(kProduct) == products;
  }));
  gamekit::pumpFrames(30);
  EXPECT_TRUE(pig->getNewAnimal()->isFeedable());
  EXPECT_NE(TKIsoPet::READYHARVEST, pig->getStateText());
}

TEST_F(ZooCareServer, ARefusedHarvestTakesTheProductAndItsFiguresBack) {
  // The screen shows a product the server does not have.
  farmWith(kHungry);
  treestest::EnteredLootLayer loot;
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  pig->sleep(nullptr);
  ASSERT_TRUE(pig->getNewAnimal()->isHarvestable());
  const int exp = treestest::player()->exp;
  const int coins = treestest::player()->coin;
  const int products = treestest::session()->getItemCountInPackageById(kProduct);
  pig->onClick();
  EXPECT_EQ(products + 1, treestest::session()->getItemCountInPackageById(kProduct));
  ASSERT_TRUE(gamekit::pumpUntil(
      [&] { return treestest::session()->getItemCountInPackageById(kProduct) == products; }));
  gamekit::pumpFrames(120);
  EXPECT_EQ(exp, treestest::player()->exp);
  EXPECT_EQ(coins, treestest::player()->coin);
  // Asleep with the product again, as before the tap.
  EXPECT_EQ(TKIsoPet::READYHARVEST, pig->getStateText());
  EXPECT_TRUE(pig->getNewAnimal()->isHarvestable());
}

TEST_F(ZooCareServer, AFullStorageKeepsTheProductAndSendsNothing) {
  farmWith(kReady);
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  pig->toResetAction();
  ASSERT_EQ(TKIsoPet::READYHARVEST, pig->getStateText());
  treestest::player()->materialMax = treestest::session()->getMaterialItemNum();
  gamekit::resetGui();
  pig->onClick();
  EXPECT_EQ(TKIsoPet::READYHARVEST, pig->getStateText());
  bool full = false;
  for (const std::string& call : gamekit::guiCalls())
    full = full || call == "showFullStorageLayer(machine)";
  EXPECT_TRUE(full);
  gamekit::pumpFrames(10);
  EXPECT_EQ(0, commandsSeen("building/PastureHarvest"));
}

TEST_F(ZooCareServer, TheSpeedUpPriceIsTheServers) {
  farmWith(kReady);
  treestest::EnteredLootLayer loot;
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  pig->toResetAction();
  pig->onClick();  // collected: a new wait of 7200 s
  answered("building/PastureHarvest");
  const int price = pig->getNewAnimal()->getSpeedPoint();
  ASSERT_EQ(6, price);
  const int cash = treestest::player()->points;
  pig->speedUpProducing(price);
  EXPECT_EQ(cash - price, treestest::player()->points);
  EXPECT_TRUE(pig->getNewAnimal()->isFeedable());
  answered("building/PastureSpeedUp");
  EXPECT_EQ((std::vector<std::string>{"itemindex", "itemtype", "itemid", "dataid", "speed_cash",
                                      "cashCost"}),
            paramsOf("building/PastureSpeedUp"));
  EXPECT_EQ(cash - price, treestest::player()->points);
  // A wait the server has over already costs nothing there: the screen's
  // charge goes back.
  TKNewAnimal* model = pig->getNewAnimal();
  model->collectTime = TillKeep::CommUtil::getCurrentTime();
  model->updateTime = model->collectTime;
  pig->speedUpProducing(6);
  EXPECT_EQ(cash - price - 6, treestest::player()->points);
  ASSERT_TRUE(
      gamekit::pumpUntil([&] { return treestest::player()->points == cash - price; }));
  // Without the cash nothing happens.
  treestest::player()->points = 3;
  model->collectTime = TillKeep::CommUtil::getCurrentTime();
  pig->speedUpProducing(6);
  EXPECT_EQ(3, treestest::player()->points);
  EXPECT_EQ(textOf("moneyNotEnough"), shownText());
}

TEST_F(ZooCareServer, ASoldAnimalLeavesAndItsCoinsLand) {
  farmWith(std::string(kHungry) + ",10020:0:1:3:0:2:0");
  treestest::EnteredLootLayer loot;
  const int coins = treestest::player()->coin;
  animalAt(0)->sell();
  EXPECT_EQ(1, zooViews());
  EXPECT_EQ(1, house_->getHouseModel()->getAnimalCount());
  // The one behind moved up a place.
  ASSERT_NE(nullptr, animalAt(0));
  EXPECT_EQ(3, animalAt(0)->getNewAnimal()->caressCount);
  answered("ZooCmd");
  ASSERT_TRUE(gamekit::pumpUntil([&] { return treestest::player()->coin == coins + 400; }));
  EXPECT_EQ("10020:0:1:3:0:2:0", kept(0));
  EXPECT_EQ("", kept(1));
}

TEST_F(ZooCareServer, FlownCoinsAreCreditedOnLandingAndTakenBackWhenRefusedLater) {
  farmWith(kHungry);
  treestest::EnteredLootLayer loot;
  TillKeep::TKFlownCredit* credit = TillKeep::TKFlownCredit::create();
  credit->coins = 10;
  credit->exp = 3;
  const int coins = treestest::player()->coin;
  const int exp = treestest::player()->exp;
  animalAt(0)->flyCredit(credit);
  EXPECT_EQ(coins, treestest::player()->coin);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return treestest::player()->coin == coins + 10; }));
  EXPECT_EQ(exp + 3, treestest::player()->exp);
  credit->refuse();
  EXPECT_EQ(coins, treestest::player()->coin);
  EXPECT_EQ(exp, treestest::player()->exp);
}

TEST_F(ZooCareServer, ARefusedSaleBringsTheAnimalBackToItsPlace) {
  // The server has the first pig waiting in the mate house; the screen
  // believes it free.
  farmWith("10020:0:1:5:0:1:1,10020:0:1:3:0:2:0");
  treestest::EnteredLootLayer loot;
  TKIsoNewAnimal* first = animalAt(0);
  ASSERT_NE(nullptr, first);
  first->getNewAnimal()->mateState = 0;
  const int coins = treestest::player()->coin;
  first->sell();
  ASSERT_EQ(1, zooViews());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return zooViews() == 2; }));
  gamekit::pumpFrames(120);
  EXPECT_EQ(coins, treestest::player()->coin);
  ASSERT_EQ(2, zooViews());
  ASSERT_EQ(2, house_->getHouseModel()->getAnimalCount());
  ASSERT_NE(nullptr, animalAt(0));
  ASSERT_NE(nullptr, animalAt(1));
  EXPECT_EQ(5, animalAt(0)->getNewAnimal()->caressCount);
  EXPECT_EQ(3, animalAt(1)->getNewAnimal()->caressCount);
  EXPECT_EQ("10020:0:1:3:0:2:0",
            std::string(static_cast<CCString*>(
                            house_->getHouseModel()->getAnimalArray()->objectAtIndex(1))
                            ->getCString()));
}

TEST_F(ZooCareServer, TheBathCleansADirtyAnimalOnly) {
  // Mated 5 times, as often as it is petted: dirty.
  farmWith("10020:0:1:5:5:1:0,10020:0:1:5:0:1:0");
  TKIsoNewAnimal* dirty = animalAt(0);
  ASSERT_NE(nullptr, dirty);
  ASSERT_NE(nullptr, dirty->getChildByTag(TKIsoNewAnimal::kDirtTag));
  animalAt(1)->beClean();  // clean already: nothing to send
  dirty->beClean();
  EXPECT_EQ(nullptr, dirty->getChildByTag(TKIsoNewAnimal::kDirtTag));
  EXPECT_FALSE(dirty->getNewAnimal()->getIsDirty());
  answered("ZooCmd");
  EXPECT_EQ(1, commandsSeen("ZooCmd"));
  EXPECT_EQ("10020:0:1:5:0:1:0", kept(0));
}

TEST_F(ZooCareServer, ARefusedBathLeavesTheAnimalDirty) {
  farmWith("10020:0:1:5:0:1:0");
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  pig->getNewAnimal()->setMateCount(5);  // dirty on the screen only
  pig->addDirtyNode();
  pig->beClean();
  EXPECT_FALSE(pig->getNewAnimal()->getIsDirty());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return pig->getNewAnimal()->getIsDirty(); }));
  EXPECT_NE(nullptr, pig->getChildByTag(TKIsoNewAnimal::kDirtTag));
}

TEST_F(ZooCareServer, ATapTakesTheAnimalOutOfTheMateHouseUnlessRefused) {
  farmWith("10020:0:1:5:0:1:1,10020:0:1:5:0:2:0");
  TKIsoNewAnimal* waiting = animalAt(0);
  ASSERT_NE(nullptr, waiting);
  waiting->toResetAction();
  ASSERT_EQ(TKIsoPet::INRUT, waiting->getStateText());
  waiting->onClick();
  EXPECT_EQ(TKIsoPet::RUNFREE, waiting->getStateText());
  EXPECT_EQ(0, waiting->getNewAnimal()->mateState);
  answered("ZooCmd");
  EXPECT_EQ(0, waiting->getNewAnimal()->mateState);
  // The second is free on the server: taking it out is refused, it waits
  // at the mate house again.
  TKIsoNewAnimal* free = animalAt(1);
  free->setInRut(1);
  free->onClick();
  EXPECT_EQ(0, free->getNewAnimal()->mateState);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return free->getNewAnimal()->mateState == 1; }));
  EXPECT_EQ(TKIsoPet::INRUT, free->getStateText());
  EXPECT_EQ("10020:0:1:5:0:1:0", kept(0));
}

TEST_F(ZooCareServer, ToolsThatDoNothing) {
  // Hungry; asleep with its product (not hungry).
  farmWith(std::string(kHungry) + "," + kReady);
  TKIsoNewAnimal* hungry = animalAt(0);
  TKIsoNewAnimal* waiting = animalAt(1);
  ASSERT_TRUE(hungry != nullptr && waiting != nullptr);
  treestest::session()->updatePackageItemCountById(kFood, 1);
  {
    treestest::HeldTool feed(20, hungry);
    // Eating already, waiting at the mate house, playing, or not hungry.
    for (const std::string& busy : {TKIsoPet::EAT, TKIsoPet::INRUT, TKIsoPet::RUNTOPLAY}) {
      hungry->setStateText(busy);
      hungry->onFingerOver();
      EXPECT_EQ(busy, hungry->getStateText());
      EXPECT_EQ(1, treestest::session()->getItemCountInPackageById(kFood)) << busy;
    }
    waiting->onFingerOver();
    EXPECT_NE(TKIsoPet::EAT, waiting->getStateText());
    EXPECT_EQ(1, treestest::session()->getItemCountInPackageById(kFood));
    EXPECT_FALSE(feed.tool->getStart());
  }
  // No food: nothing either.
  treestest::session()->updatePackageItemCountById(kFood, -1);
  hungry->setStateText(TKIsoPet::RUNFREE);
  {
    treestest::HeldTool feed(20, hungry);
    hungry->onFingerOver();
    EXPECT_EQ(TKIsoPet::RUNFREE, hungry->getStateText());
  }
  gamekit::pumpFrames(10);
  EXPECT_EQ(0, commandsSeen("ZooCmd"));
  // The caress tool works only on the animal it came from.
  const int energy = treestest::player()->visitEnergy;
  {
    treestest::HeldTool caress(17, waiting);
    hungry->onFingerOver();
    EXPECT_EQ(0, hungry->getNewAnimal()->caressCount);
    EXPECT_EQ(energy, treestest::player()->visitEnergy);
  }
}

// -- the screen alone -------------------------------------------------------------------

// Counts the breeding dialog's openings: the animal waiting at the mate house
// is told to hide ("updateInRut1Visible" with 0) as the dialog opens.
struct DialogOpenings : engine2d::CCObject {
  DialogOpenings() {
    TillKeep::NotifyUtil::shared()->addObserver(
        this, callfuncO_selector(DialogOpenings::onHide), "updateInRut1Visible", nullptr);
  }
  ~DialogOpenings() override { TillKeep::NotifyUtil::shared()->removeAllObservers(this); }
  void onHide(engine2d::CCObject* value) {
    auto* shown = dynamic_cast<engine2d::CCInteger*>(value);
    if (shown != nullptr && shown->getValue() == 0) ++times;
  }
  int times = 0;
};

class ZooCareView : public treestest::TreesTest {
 protected:
  void TearDown() override {
    releaseAnimals();
    if (house_ != nullptr) house_->removeFromParentAndCleanup(true);
    treestest::session()->useGuide1 = 0;
    gamekit::resetPopupManager();
    treestest::TreesTest::TearDown();
  }

  // An own house (level 1) holding `records`, shown.
  void houseWith(const std::vector<std::string>& records, int level = 1) {
    TKNewAnimalHouse* model = TKNewAnimalHouse::create();
    model->itemId = kHouse;
    model->dataId = 5;
    model->isoX = 13;
    model->isoY = 81;
    model->buildingRow = TillKeep::TKModelRows::building(kHouse);
    model->houseLevel = level;
    for (const std::string& r : records) model->addAnimal(r);
    house_ = TKIsoNewAnimalHouse::create();
    house_->initData(model);
    house_->initSkin();
    gamekit::isoStage()->addChild(house_);
  }

  TKIsoNewAnimalHouse* house_ = nullptr;
};

TEST_F(ZooCareView, TheBubblesBlinkOnTheThirtiethTickTheirConditionHolds) {
  gamekit::ScopedDeviceTime clock(2000000000);
  // Hungry and petted fully; grown, petted fully and waiting (may mate);
  // the same asleep with its product.
  houseWith({"10020:0:1:5:0:1:0", "10020:1999999000:1999999000:5:0:1:0", "10020:2:1:5:0:1:0"});
  TKIsoNewAnimal* hungry = animalAt(0);
  TKIsoNewAnimal* mating = animalAt(1);
  TKIsoNewAnimal* asleep = animalAt(2);
  ASSERT_TRUE(hungry != nullptr && mating != nullptr && asleep != nullptr);
  asleep->toResetAction();
  ASSERT_EQ(TKIsoPet::READYHARVEST, asleep->getStateText());
  for (TKIsoNewAnimal* view : {hungry, mating, asleep}) view->setTipTick(0);
  for (int tick = 1; tick < 30; ++tick) {
    for (TKIsoNewAnimal* view : {hungry, mating, asleep}) view->onGameTick();
  }
  EXPECT_FALSE(visible(hungry, TKIsoNewAnimal::kHungryBubbleTag));
  EXPECT_FALSE(visible(mating, TKIsoNewAnimal::kMateBubbleTag));
  for (TKIsoNewAnimal* view : {hungry, mating, asleep}) view->onGameTick();
  // Hunger wins over mating; a sleeping animal shows no mating bubble.
  EXPECT_TRUE(visible(hungry, TKIsoNewAnimal::kHungryBubbleTag));
  EXPECT_FALSE(visible(hungry, TKIsoNewAnimal::kMateBubbleTag));
  EXPECT_TRUE(visible(mating, TKIsoNewAnimal::kMateBubbleTag));
  EXPECT_FALSE(visible(mating, TKIsoNewAnimal::kHungryBubbleTag));
  EXPECT_FALSE(visible(asleep, TKIsoNewAnimal::kMateBubbleTag));
  EXPECT_FALSE(visible(asleep, TKIsoNewAnimal::kHungryBubbleTag));
  EXPECT_EQ(0, hungry->getTipTick());
  EXPECT_EQ(0, asleep->getTipTick());
  // During the newbie tutorial no bubble shows.
  hungry->hideUnNeededTip();
  treestest::session()->useGuide1 = 1;
  hungry->setTipTick(29);
  hungry->setCanMove(true);
  hungry->onGameTick();
  EXPECT_FALSE(visible(hungry, TKIsoNewAnimal::kHungryBubbleTag));
}

TEST_F(ZooCareView, TheMateHousePlaces) {
  houseWith({"10020:0:1:5:0:1:0"});
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  const int gx = kMateGridX, gy = kMateGridY;
  struct {
    int v;
    bool newborn;
    int drawnX, drawnY;
    float mirror;
    bool button;
  } cases[] = {{1, false, gx + 4, gy + 4, 1.0f, true},  {1, true, gx + 4, gy + 4, 1.0f, false},
               {2, false, gx + 5, gy + 3, -1.0f, false}, {3, false, gx + 3, gy + 5, 1.0f, false},
               {9, false, 0, 0, 1.0f, false}};
  for (const auto& c : cases) {
    PetManger::shared()->setChildrenData(c.newborn ? "10011:10012" : "");
    pig->getSkinNode()->setScaleX(1.0f);
    pig->setInRut(c.v);
    const TillKeep::GridPoint drawn = TillKeep::TKMap::openGlToGrid(pig->getPosition());
    EXPECT_EQ(c.drawnX, drawn.x) << c.v;
    EXPECT_EQ(c.drawnY, drawn.y) << c.v;
    EXPECT_EQ(gx, pig->getModel()->isoX) << c.v;
    EXPECT_EQ(gy, pig->getModel()->isoY) << c.v;
    EXPECT_EQ(c.mirror, pig->getSkinNode()->getScaleX()) << c.v;
    EXPECT_EQ(c.button, visible(pig, TKIsoNewAnimal::kLeaveMateHouseTag)) << c.v;
    EXPECT_EQ(TKIsoPet::INRUT, pig->getStateText()) << c.v;
    EXPECT_EQ(c.v, pig->getNewAnimal()->mateState);
  }
  PetManger::shared()->setChildrenData("");
  pig->setInRut(1);
  // The breeding dialog opening hides the one waiting alone.
  TillKeep::NotifyUtil::shared()->postNotification("updateInRut1Visible", CCInteger::create(0));
  EXPECT_FALSE(pig->getSkinNode()->isVisible());
  EXPECT_FALSE(visible(pig, TKIsoNewAnimal::kLeaveMateHouseTag));
  TillKeep::NotifyUtil::shared()->postNotification("updateInRut1Visible", CCInteger::create(1));
  EXPECT_TRUE(pig->getSkinNode()->isVisible());
  pig->setInRut(0);
  const TillKeep::GridPoint out = TillKeep::TKMap::openGlToGrid(pig->getPosition());
  EXPECT_EQ(gx + 8, out.x);
  EXPECT_EQ(gy + 6, out.y);
  EXPECT_EQ(TKIsoPet::RUNFREE, pig->getStateText());
  EXPECT_FALSE(visible(pig, TKIsoNewAnimal::kLeaveMateHouseTag));
  // A collected newborn sends the mating pair back to roaming.
  pig->setInRut(2);
  TillKeep::NotifyUtil::shared()->postNotification("inrut_1_leave");
  EXPECT_EQ(0, pig->getNewAnimal()->mateState);
  EXPECT_EQ(TKIsoPet::RUNFREE, pig->getStateText());
}

TEST_F(ZooCareView, TapsByStateAndTheMenusClose) {
  houseWith({"10020:0:1:0:0:1:0"});
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  // Eating or playing: nothing, also no tutorial notice.
  {
    TutorialNotices seen;
    treestest::session()->useGuide1 = 1;
    for (const std::string& busy : {TKIsoPet::EAT, TKIsoPet::RUNTOSWIM}) {
      pig->setStateText(busy);
      pig->onClick();
      EXPECT_EQ(busy, pig->getStateText());
      EXPECT_FALSE(pig->isTipOpen());
    }
    EXPECT_TRUE(seen.notices.empty());
    // A roaming one tells the tutorial it was tapped.
    pig->setStateText(TKIsoPet::RUNFREE);
    pig->onClick();
    EXPECT_EQ((std::vector<std::string>{"clickAniaml"}), seen.notices);
    treestest::session()->useGuide1 = 0;
    TillKeep::NotifyUtil::shared()->postNotification("tipclose");
  }
  pig->setStateText(TKIsoPet::RUNFREE);
  pig->onClick();
  EXPECT_EQ(TKIsoPet::WAITCLICK, pig->getStateText());
  EXPECT_TRUE(pig->isTipOpen());
  TillKeep::NotifyUtil::shared()->postNotification("tipclose");
  EXPECT_EQ(TKIsoPet::RUNFREE, pig->getStateText());
  EXPECT_FALSE(pig->isTipOpen());
  // A held animal rests in "waitclick" on every tick; a mating one is left.
  pig->setCanMove(false);
  pig->onGameTick();
  EXPECT_EQ(TKIsoPet::WAITCLICK, pig->getStateText());
  pig->setStateText(TKIsoPet::MATEING);
  pig->onGameTick();
  EXPECT_EQ(TKIsoPet::MATEING, pig->getStateText());
}

TEST_F(ZooCareView, TheBreedingEntryIsRefusedWithAReason) {
  // Four pigs petted fully in a house for nine.
  houseWith({"10020:0:1:5:0:1:0", "10020:0:1:5:0:2:0", "10020:0:1:5:0:3:0", "10020:0:1:5:0:4:0"});
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  TillKeep::TKLocalization* loc = TillKeep::TKLocalization::sharedLocalization();
  const std::string full = loc->getTextEx("newanimal_buyerror2", textOf("newAniHouseTitle").c_str());
  PetManger* manager = PetManger::shared();
  DialogOpenings openings;
  struct {
    bool mating;
    const char* newborn;
    int extra;  // animals added to fill the house
    std::string message;
  } refusals[] = {{true, "", 0, textOf("newanimal_waitBreedMessage")},
                  {false, "10011:10012", 0, textOf("newanimal_waitBreedMessage")},
                  {false, "", 5, full}};
  for (const auto& c : refusals) {
    manager->setIsMating(c.mating);
    manager->setChildrenData(c.newborn);
    for (int i = 0; i < c.extra; ++i) house_->getHouseModel()->addAnimal("10020:0:1:0:0:1:0");
    pig->showChoosePanel();
    EXPECT_EQ(c.message, shownText());
    EXPECT_EQ(0, openings.times);
    for (int i = 0; i < c.extra; ++i) house_->getHouseModel()->removepet(4);
    manager->setIsMating(false);
    manager->setChildrenData("");
  }
  pig->setInRut(1);
  pig->showChoosePanel();
  EXPECT_EQ(1, openings.times);
  EXPECT_FALSE(pig->getSkinNode()->isVisible());  // the waiting one hides
}

TEST_F(ZooCareView, TheDoorSendsRoamersOutAndCallsTheOutsideOnesIn) {
  houseWith({"10020:0:1:0:0:1:0"});
  TKIsoNewAnimal* pig = animalAt(0);
  ASSERT_NE(nullptr, pig);
  TillKeep::TKStaticData* settings = TillKeep::TKStaticData::shared();
  // Open, roaming inside the rail: out through the door.
  settings->setInt("ANIMALDOOR_STATE", 1);
  pig->stop(false);
  pig->getModel()->isoX = 30;
  pig->getModel()->isoY = 80;
  pig->setPosition(TillKeep::TKMap::gridToOpengl(30, 80));
  pig->setStateText(TKIsoPet::RUNFREE);
  TillKeep::NotifyUtil::shared()->postNotification("ONANIMALDOORCLICK");
  EXPECT_EQ(TKIsoPet::RUNOUT, pig->getStateText());
  // Closed while it is still inside: it roams again.
  settings->setInt("ANIMALDOOR_STATE", 0);
  TillKeep::NotifyUtil::shared()->postNotification("ONANIMALDOORCLICK");
  EXPECT_EQ(TKIsoPet::RUNFREE, pig->getStateText());
  // Closed while it walks home outside the rail: home through the door.
  pig->stop(false);
  pig->getModel()->isoX = 30;
  pig->getModel()->isoY = 40;
  pig->setPosition(TillKeep::TKMap::gridToOpengl(30, 40));
  pig->setStateText(TKIsoPet::RUNHOUSE);
  TillKeep::NotifyUtil::shared()->postNotification("ONANIMALDOORCLICK");
  EXPECT_EQ(TKIsoPet::RUNHOUSE, pig->getStateText());
  EXPECT_EQ(100, pig->getSpeed());
  int x = 0, y = 0;
  for (const auto& c : std::vector<std::pair<std::string, int>>{{"brave", 30}, {"lively", 40},
                                                                 {"calm", 55}}) {
    TKIsoNewAnimal::getTargetTime(0.999f, c.first, &x, &y);
    EXPECT_EQ(44, x);
    EXPECT_EQ(c.second, y) << c.first;
  }
  TKIsoNewAnimal::getTargetTime(0.0f, "brave", &x, &y);
  EXPECT_EQ(15, x);
}

TEST_F(ZooCareView, OnAFriendsFarmTheVisitorOnlyLooks) {
  gamekit::ScopedNeighbor visit(TillKeep::TKPlayer::create());
  // A free animal, one waiting at the mate house, and a dirty one.
  houseWith({"10020:0:1:0:0:1:0", "10020:0:1:5:0:2:1", "10020:0:1:5:5:3:0"});
  TKIsoNewAnimal* free = animalAt(0);
  TKIsoNewAnimal* waiting = animalAt(1);
  TKIsoNewAnimal* dirty = animalAt(2);
  ASSERT_TRUE(free != nullptr && waiting != nullptr && dirty != nullptr);
  // Bubbles only for the one in the mate house, and no button to take it out.
  EXPECT_EQ(nullptr, free->getChildByTag(TKIsoNewAnimal::kHungryBubbleTag));
  EXPECT_NE(nullptr, waiting->getChildByTag(TKIsoNewAnimal::kHungryBubbleTag));
  EXPECT_NE(nullptr, waiting->getChildByTag(TKIsoNewAnimal::kMateBubbleTag));
  EXPECT_EQ(nullptr, waiting->getChildByTag(TKIsoNewAnimal::kLeaveMateHouseTag));
  // No tools, no status, a tap and a double tap do nothing.
  EXPECT_EQ(0u, static_cast<CCArray*>(free->currentActionTools()->objectAtIndex(0))->count());
  EXPECT_EQ(0u, free->getStatusTips()->count());
  const int energy = treestest::player()->visitEnergy;
  free->setStateText(TKIsoPet::RUNFREE);
  free->onClick();
  free->onDoubleClick();
  EXPECT_EQ(TKIsoPet::RUNFREE, free->getStateText());
  EXPECT_FALSE(free->isTipOpen());
  EXPECT_EQ(0, free->getNewAnimal()->caressCount);
  EXPECT_EQ(energy, treestest::player()->visitEnergy);
  // The pool does not bathe a friend's animal.
  dirty->beClean();
  EXPECT_TRUE(dirty->getNewAnimal()->getIsDirty());
  EXPECT_NE(nullptr, dirty->getChildByTag(TKIsoNewAnimal::kDirtTag));
  // Breeding with no animal of the visitor's own to pair: refused.
  DialogOpenings openings;
  waiting->showChoosePanel();
  EXPECT_EQ(textOf("mating_error_tip"), shownText());
  EXPECT_EQ(0, openings.times);
  // A collected newborn puts the pair back to waiting there.
  waiting->setInRut(3);
  TillKeep::NotifyUtil::shared()->postNotification("inrut_1_leave");
  EXPECT_EQ(1, waiting->getNewAnimal()->mateState);
}

TEST_F(ZooCareView, AFriendsAnimalTellsWhoseItIsAndLeavesWhenItsVisitEnds) {
  const long long now = 2000000000;
  houseWith({});
  TKIsoNewAnimal* guest = nullptr;
  {
    gamekit::ScopedDeviceTime clock(now);
    guest = PetManger::shared()->addNewAnimal("2000000060:3007:10020:0:0:0:0:", 0,
                                              house_->getHouseModel(), true, false, false);
    ASSERT_NE(nullptr, guest);
    ASSERT_TRUE(guest->getNewAnimal()->getIsFAni());
    guest->onClick();
    EXPECT_EQ(TillKeep::TKLocalization::sharedLocalization()->getTextEx(
                  "Animal_house_animal_tip", "3007", textOf("PinkPig").c_str()),
              shownText());
    EXPECT_FALSE(guest->isTipOpen());
    guest->onGameTick();
    EXPECT_NE(TKIsoPet::GOHOME, guest->getStateText());
  }
  gamekit::ScopedDeviceTime later(now + 60);
  guest->onGameTick();
  EXPECT_EQ(TKIsoPet::GOHOME, guest->getStateText());
}

TEST_F(ZooCareView, AHungerNoticeIsScheduledOnlyForALongWait) {
  gamekit::ScopedDeviceTime clock(2000000000);
  TillKeep::TKLocalNotification* notes = TillKeep::TKLocalNotification::shared();
  // Six notices pass per login: earlier cases of this process may have used
  // them up.
  notes->resetNotifySendCount();
  const int before = notes->getSendCount();
  // Hungry in 6200 s, in 200 s, and now.
  houseWith({"10020:1999999000:1999999000:0:0:1:0", "10020:1999993000:1999993000:0:0:1:0",
             kHungry});
  ASSERT_EQ(3, zooViews());
  EXPECT_EQ(before + 1, notes->getSendCount());
}

}  // namespace

