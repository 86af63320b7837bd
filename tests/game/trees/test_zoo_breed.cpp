// Breeding zoo animals: the house-full rule, the end of a breeding cycle, and
// against the local game server a mating (its request, the young the server
// draws), a refused mating taken back to the cash and rate item, the young
// collected in the result panel, and a refused collection taken back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Controller/PetManger.h"
#include "Controller/TKGlobalActivityController.h"
#include "Ext/TKPopupManager.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimal.h"
#include "Model/TKNewAnimalHouse.h"
#include "TreesTestEnv.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKBuildingDefault.h"
#include "Util/NotifyUtil.h"
#include "Util/UIUtil.h"
#include "View/Dlg/Confirm/TKConfirmButton.h"
#include "View/Dlg/AnimalBook/TKAnimalBookLayer.h"
#include "View/Dlg/PetMateResult/TKPetMateResultPanel.h"
#include "View/Iso/TKIsoNewAnimal.h"
#include "View/Iso/TKIsoNewAnimalHouse.h"
#include "View/Iso/TKIsoPet.h"
#include "View/Iso/TKIsoUnmoveable2.h"
#include "View/Layer/TKGameIsoStageLayer.h"
#include "View/Widget/TKPetNode.h"
#include "View/Widget/TKShowScrollingText.h"
#include "gamekit/RechargeProbe.h"
#include "gamekit/doubles/TKShowScrollingText.h"

using engine2d::CCArray;
using engine2d::CCObject;
using engine2d::CCString;
using TillKeep::PetManger;
using TillKeep::TKIsoNewAnimal;
using TillKeep::TKIsoNewAnimalHouse;
using TillKeep::TKIsoPet;
using TillKeep::TKNewAnimal;
using TillKeep::TKNewAnimalHouse;
using TillKeep::TKPetMateResultPanel;

namespace {

const int kHouse = 220051;
const int kPig = 10020;  // cares 5 times; a pair of pigs gives 10020, 10024 or 10028
const int kRateItem = 100042;
const char* const kReadyPig = "10020:1000:2000:5:0:1";  // grown, petted fully, clean

void releaseAnimals() {
  PetManger* manager = PetManger::shared();
  CCArray* views = manager->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    static_cast<engine2d::CCNode*>(views->objectAtIndex(i))->removeFromParentAndCleanup(true);
  }
  manager->stop();
  manager->clearMyPetData();
  manager->setAniHome(nullptr);
  manager->setAniHomeDataId(0);
  manager->setChildrenData("");
  manager->setGet_twin(0);
  manager->setFriendMateId("");
  manager->setMateIsDirty(false);
}

TKNewAnimalHouse* houseModel(int level, int animals) {
  TKNewAnimalHouse* model = TKNewAnimalHouse::create();
  model->itemId = kHouse;
  model->dataId = 5;
  model->buildingRow = TillKeep::TKModelRows::building(kHouse);
  model->houseLevel = level;
  for (int i = 0; i < animals; ++i) model->addAnimal(kReadyPig);
  return model;
}

// How many tiles (x, y) lies from the mate house's footprint.
int fromMateHouse(int x, int y) {
  TillKeep::TKBuildingDefault* row =
      TillKeep::TKModelRows::building(TillKeep::TKIsoUnmoveable2::kMateHouse);
  if (row == nullptr) return 1 << 20;
  std::vector<std::string> xy;
  TillKeep::CommUtil::splitStr(TillKeep::TKModelRows::isoPosOf(row), "_", xy);
  if (xy.size() < 2) return 1 << 20;
  const int mx = TillKeep::CommUtil::toInt(xy[0]);
  const int my = TillKeep::CommUtil::toInt(xy[1]);
  const int dx = std::max({mx - x, x - (mx + row->gridWidth - 1), 0});
  const int dy = std::max({my - y, y - (my + row->gridHeight - 1), 0});
  return std::max(dx, dy);
}

// Counts the posts of the breeding cycle's notices.
class Heard : public CCObject {
 public:
  Heard() {
    for (const char* name : {"inrut_1_leave", "animalMateHouse"}) {
      TillKeep::NotifyUtil::shared()->addObserver(this, callfuncO_selector(Heard::heard), name,
                                                  nullptr);
    }
  }
  ~Heard() override { TillKeep::NotifyUtil::shared()->removeAllObservers(this); }
  void heard(CCObject*) { ++times; }
  int times = 0;
};

class Breeding : public treestest::TreesTest {
 protected:
  void SetUp() override {
    treestest::TreesTest::SetUp();
    gamekit::resetScrollingTexts();
  }
  void TearDown() override {
    releaseAnimals();
    gamekit::resetScrollingTexts();
    treestest::TreesTest::TearDown();
  }
};

TEST_F(Breeding, AHouseIsFullByItsCapacityOrByTheRewardRoom) {
  PetManger* manager = PetManger::shared();
  // The floating message on screen: each "full" answer shows a new one.
  auto told = [] { return TillKeep::TKShowScrollingText::getCurrent(); };
  TillKeep::TKShowScrollingText* before = told();
  manager->setAniHome(nullptr);  // (an earlier case may have left its house)
  EXPECT_FALSE(manager->isHouseFull(false));  // no house: not full, no message
  EXPECT_EQ(before, told());
  struct {
    int level;
    int animals;
    bool fullForYoung;
    bool fullForRewards;
  } cases[] = {{1, 8, false, false}, {1, 9, true, false},    {1, 18, true, false},
               {1, 19, true, true},  {10, 32, false, false}, {10, 33, true, true}};
  for (const auto& c : cases) {
    manager->setAniHome(houseModel(c.level, c.animals));
    before = told();
    EXPECT_EQ(c.fullForYoung, manager->isHouseFull(false)) << c.level << "/" << c.animals;
    TillKeep::TKShowScrollingText* afterYoung = told();
    EXPECT_EQ(c.fullForYoung, afterYoung != before) << c.level << "/" << c.animals;
    EXPECT_EQ(c.fullForRewards, manager->isHouseFull(true)) << c.level << "/" << c.animals;
    EXPECT_EQ(c.fullForRewards, told() != afterYoung) << c.level << "/" << c.animals;
  }
}

TEST_F(Breeding, TheEndOfACycleForgetsTheYoungAndTheVisitingMate) {
  PetManger* manager = PetManger::shared();
  manager->setChildrenData("10020:10024");
  manager->setFriendMateId("10020");
  ASSERT_TRUE(manager->hasMate());
  Heard heard;
  manager->bornComplete();
  EXPECT_FALSE(manager->hasMate());
  EXPECT_EQ("", manager->getFriendMateId());
  EXPECT_EQ(2, heard.times);
}

TEST_F(Breeding, AMatingItsRequestCannotLeaveStartsNothingAndPaysNothingBack) {
  // No signing key here: the request fails while it is being sent.
  TKIsoNewAnimalHouse* house = TKIsoNewAnimalHouse::create();
  house->initData(houseModel(1, 2));
  house->initSkin();
  CCArray* views = PetManger::shared()->getAnimalList();
  ASSERT_EQ(2u, views->count());
  auto* asking = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(0));
  auto* partner = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(1));
  ASSERT_TRUE(asking != nullptr && partner != nullptr);
  PetManger* manager = PetManger::shared();
  manager->setGet_twin(0);  // no twins asked for before
  const int cash = treestest::player()->points;
  treestest::session()->updatePackageItemCountById(kRateItem, 1);
  const int items = treestest::session()->getItemCountInPackageById(kRateItem);
  manager->breed2(asking, partner->getNewAnimal(), 2, "10024:1", 0, 7, false, 0);
  // Nothing started, so the dialog charges nothing, and nothing comes back.
  EXPECT_FALSE(manager->getIsMating());
  EXPECT_EQ(cash, treestest::player()->points);
  EXPECT_EQ(items, treestest::session()->getItemCountInPackageById(kRateItem));
  EXPECT_EQ(0, manager->getGet_twin());
  EXPECT_EQ(nullptr, manager->getpet1());
}

// The partners the breeding dialog offers and the animals the mate house
// takes: grown, fully petted and not in rut (partners also of the asking
// animal's breed, never the asking animal itself); on the own farm only
// those on the map that are not on their way to swim or play.
TEST_F(Breeding, PartnersAndMateHouseGuestsAreTheReadyAnimalsOnTheMap) {
  struct Animal {
    const char* what;
    const char* record;
    const std::string* state;  // null: its view leaves the map
    bool partner;              // offered to the asking pig (index 0)
    bool guest;                // taken by the mate house
  };
  const Animal animals[] = {
      {"the asking pig", kReadyPig, &TKIsoPet::RUNFREE, false, true},
      {"a ready pig", kReadyPig, &TKIsoPet::WAITCLICK, true, true},
      {"a pig on its way to swim", kReadyPig, &TKIsoPet::RUNTOSWIM, false, false},
      {"a pig on its way to the boat", kReadyPig, &TKIsoPet::RUNTOBOAT, false, false},
      {"a pig whose view left", kReadyPig, nullptr, false, false},
      {"a pig in rut", "10020:1000:2000:5:0:1:1", &TKIsoPet::INRUT, false, false},
      {"a pig petted 4 times of 5", "10020:1000:2000:4:0:1", &TKIsoPet::RUNFREE, false, false},
      {"a ready rabbit", "10021:1000:2000:5:0:1", &TKIsoPet::RUNFREE, false, true},
  };
  TKNewAnimalHouse* model = houseModel(1, 0);
  for (const Animal& a : animals) model->addAnimal(a.record);
  TKIsoNewAnimalHouse* house = TKIsoNewAnimalHouse::create();
  house->initData(model);
  house->initSkin();
  PetManger* manager = PetManger::shared();
  std::vector<TKIsoNewAnimal*> views;
  for (size_t i = 0; i < std::size(animals); ++i) {
    TKIsoNewAnimal* view = nullptr;
    CCArray* list = manager->getAnimalList();
    for (unsigned int j = 0; j < list->count() && view == nullptr; ++j) {
      auto* v = dynamic_cast<TKIsoNewAnimal*>(list->objectAtIndex(j));
      if (v != nullptr && v->getNewAnimal()->dataId == static_cast<int>(i)) view = v;
    }
    ASSERT_NE(nullptr, view) << animals[i].what;
    views.push_back(view);
  }
  for (size_t i = 0; i < std::size(animals); ++i) {
    if (animals[i].state != nullptr) {
      views[i]->stopAllActions();
      views[i]->setStateText(*animals[i].state);
    } else {
      views[i]->retain();
      manager->getAnimalList()->removeObject(views[i]);
    }
  }
  TKNewAnimal* asking = views[0]->getNewAnimal();
  CCArray* partners = manager->getMatablePetArray("pig", asking->getPetId());
  CCArray* guests = manager->getMateHousePetArray();
  for (size_t i = 0; i < std::size(animals); ++i) {
    TKNewAnimal* animal = views[i]->getNewAnimal();
    EXPECT_EQ(animals[i].partner, partners->containsObject(animal)) << animals[i].what;
    EXPECT_EQ(animals[i].guest, guests->containsObject(animal)) << animals[i].what;
  }
  views[4]->removeFromParentAndCleanup(true);
  views[4]->release();
}

TEST_F(Breeding, MoveModeHoldsAZooAnimalStillWithItsMark) {
  TKNewAnimalHouse* model = houseModel(1, 1);
  TKIsoNewAnimalHouse* house = TKIsoNewAnimalHouse::create();
  house->initData(model);
  house->initSkin();
  CCArray* views = PetManger::shared()->getAnimalList();
  ASSERT_EQ(1u, views->count());
  auto* pig = dynamic_cast<TKIsoNewAnimal*>(views->objectAtIndex(0));
  ASSERT_NE(nullptr, pig);
  PetManger::shared()->setMoveableState(pig);
  EXPECT_EQ(TKIsoPet::MOVING_STATE, pig->getStateText());
  EXPECT_FALSE(pig->getCanMove());
  EXPECT_NE(nullptr, pig->getChildByTag(100));
  PetManger::shared()->cancelMoveableState(pig);
  EXPECT_EQ(TKIsoPet::RUNFREE, pig->getStateText());
  EXPECT_TRUE(pig->getCanMove());
  EXPECT_EQ(nullptr, pig->getChildByTag(100));
}

// -- against the local game server ----------------------------------------------------

class BreedServer : public treestest::ServerTest {
 protected:
  void TearDown() override {
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
    gamekit::resetPopupManager();
    if (TKPetMateResultPanel::current() != nullptr) TKPetMateResultPanel::shared()->purgePopup();
    if (house != nullptr) house->removeFromParentAndCleanup(true);
    house = nullptr;
    releaseAnimals();
    treestest::ServerTest::TearDown();
  }

  // A farm at level 14 with 100 cash whose animal house holds `records`;
  // the house shown with its animals.
  void farmWith(const std::string& records) {
    ASSERT_TRUE(login(farmer));
    ASSERT_TRUE(server.setPlayer(gameuid(), R"({"level":14,"points":100,"coin":50000})"));
    ASSERT_GT(server.place(gameuid(), "zoos",
                           R"({"itemid":220051,"iso_x":13,"iso_y":81,"level":1,"feed_info":")" +
                               records + R"(","friend":"","children":"","get_twin":"0"})"),
              0);
    showHouse();
  }

  void showHouse() {
    if (house != nullptr) house->removeFromParentAndCleanup(true);
    house = nullptr;
    releaseAnimals();
    ASSERT_TRUE(login(farmer));
    TKNewAnimalHouse* model = treestest::farmAnimalHouse();
    ASSERT_NE(nullptr, model);
    house = TKIsoNewAnimalHouse::create();
    house->initData(model);
    house->initSkin();
    gamekit::isoStage()->addIsoObject(house, TillKeep::TKGameIsoStageLayer::kBuildingTag,
                                      model->dataId, false);
  }

  TKIsoNewAnimal* animal(int index) {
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

  // The server's records of the house, after loading the farm again.
  std::vector<std::string> serverRecords() {
    showHouse();
    std::vector<std::string> out;
    if (house == nullptr) return out;
    CCArray* records = house->getHouseModel()->getAnimalArray();
    for (unsigned int i = 0; i < records->count(); ++i) {
      out.push_back(static_cast<CCString*>(records->objectAtIndex(i))->getCString());
    }
    return out;
  }

  static std::vector<std::string> fields(const std::string& record) {
    std::vector<std::string> out;
    TillKeep::CommUtil::splitStr(record, ":", out);
    return out;
  }

  TKIsoNewAnimalHouse* house = nullptr;
  std::string farmer = "dev:tree-player";  // whose farm farmWith makes
};

TEST_F(BreedServer, TwoPigsMateAndTheServerAnnouncesTheirYoung) {
  farmWith(std::string(kReadyPig) + "," + kReadyPig);
  TKIsoNewAnimal* asking = animal(0);
  TKIsoNewAnimal* partnerView = animal(1);
  ASSERT_NE(nullptr, asking);
  ASSERT_NE(nullptr, partnerView);
  TKNewAnimal* partner = partnerView->getNewAnimal();
  PetManger* manager = PetManger::shared();
  manager->breed2(asking, partner, 0, "", 0, 0, false, 0);

  // At once: both mating at the mate house, petted anew, one more mating.
  EXPECT_TRUE(manager->getIsMating());
  EXPECT_EQ(asking, manager->getpet1());
  EXPECT_EQ(partnerView, manager->getpet2());
  EXPECT_EQ(2, asking->getNewAnimal()->mateState);
  EXPECT_EQ(3, partner->mateState);
  EXPECT_EQ(TKIsoPet::INRUT, asking->getStateText());
  EXPECT_EQ(TKIsoPet::INRUT, partnerView->getStateText());
  EXPECT_EQ(0, asking->getNewAnimal()->caressCount);
  EXPECT_EQ(0, partner->caressCount);
  EXPECT_EQ(1, asking->getNewAnimal()->mateCount);
  EXPECT_EQ(0, partner->mateCount);
  // A second mating before the answer starts nothing.
  manager->breed2(partnerView, asking->getNewAnimal(), 0, "", 0, 0, false, 0);
  EXPECT_EQ(asking, manager->getpet1());

  ASSERT_TRUE(gamekit::pumpUntil([&] { return !manager->getIsMating(); }));
  EXPECT_EQ(1, commandsSeen("ZooCmd"));
  // The request's parameters in their order, the house's data id for both.
  const std::string body = lastBodyWith("doMate");
  std::vector<size_t> at;
  for (const char* key :
       {"\"animal1\"", "\"animal2\"", "\"action\"", "\"takeBathe\"", "\"useCash\"", "\"addRate\"",
        "\"getTwin\"", "\"s_points\"", "\"fgameuid\":0"}) {
    at.push_back(body.find(key));
    EXPECT_NE(std::string::npos, at.back()) << key << " in " << body;
  }
  for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << body;
  EXPECT_EQ(std::string::npos, body.find("freeGuide")) << body;
  // The young are the server's: two of the pair's offspring.
  std::vector<std::string> young = fields(manager->getChildrenData());
  ASSERT_EQ(2u, young.size()) << manager->getChildrenData();
  const std::set<std::string> offspring = {"10020", "10024", "10028"};
  EXPECT_EQ(1u, offspring.count(young[0]));
  EXPECT_EQ(1u, offspring.count(young[1]));
  EXPECT_TRUE(manager->hasMate());

  // The server keeps the mating: caresses reset, the asking pig mated once.
  const std::vector<std::string> kept = serverRecords();
  ASSERT_EQ(2u, kept.size());
  EXPECT_EQ("0", fields(kept[0])[3]);
  EXPECT_EQ("1", fields(kept[0])[4]);
  EXPECT_EQ("2", fields(kept[0])[6]);
  EXPECT_EQ("3", fields(kept[1])[6]);
}

// The mating that brings an animal to its "care_value" matings makes it
// dirty: the flies show on it at once and stay once the server kept the
// mating; a mating short of that shows none. A refused one takes them off.
TEST_F(BreedServer, TheMatingThatMakesAnAnimalDirtyShowsItsFlies) {
  struct Case {
    const char* what;
    const char* partner;  // the partner's record
    bool kept;
  } cases[] = {
      {"kept", "10020:1000:2000:5:0:1", true},
      // The server's partner was never petted: the mating is refused.
      {"refused", "10020:1000:2000:0:0:1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    farmer = std::string("dev:dirt-") + c.what;
    farmWith(std::string("10020:1000:2000:5:4:1,") + c.partner);
    TKIsoNewAnimal* nearlyDirty = animal(0);
    TKIsoNewAnimal* clean = animal(1);
    ASSERT_NE(nullptr, nearlyDirty);
    ASSERT_NE(nullptr, clean);
    ASSERT_FALSE(nearlyDirty->getNewAnimal()->getIsDirty());
    EXPECT_EQ(nullptr, nearlyDirty->getChildByTag(555));
    clean->getNewAnimal()->caressCount = 5;
    PetManger* manager = PetManger::shared();
    manager->breed2(nearlyDirty, clean->getNewAnimal(), 0, "", 0, 0, false, 0);
    ASSERT_TRUE(manager->getIsMating());
    EXPECT_TRUE(nearlyDirty->getNewAnimal()->getIsDirty());
    EXPECT_NE(nullptr, nearlyDirty->getChildByTag(555));
    EXPECT_EQ(nullptr, clean->getChildByTag(555));
    ASSERT_TRUE(gamekit::pumpUntil([&] { return !manager->getIsMating(); }));
    EXPECT_EQ(c.kept, nearlyDirty->getNewAnimal()->getIsDirty());
    EXPECT_EQ(c.kept, nearlyDirty->getChildByTag(555) != nullptr);
    EXPECT_EQ(c.kept ? "5" : "4", fields(serverRecords()[0])[4]);
    // Shown again from the server's records: dirty only when it was kept.
    TKIsoNewAnimal* again = animal(0);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(c.kept, again->getChildByTag(555) != nullptr);
    if (house != nullptr) house->removeFromParentAndCleanup(true);
    house = nullptr;
    releaseAnimals();
    gamekit::pumpUntil([] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); });
  }
}

TEST_F(BreedServer, TheMatingAnimationPlaysOnceAtThePartner) {
  farmWith(std::string(kReadyPig) + "," + kReadyPig);
  engine2d::CCNode* effects = TillKeep::UIUtil::getContainerByTag(1400);
  ASSERT_NE(nullptr, effects);
  // The scene does not run here: the effects layer is entered for the case.
  const bool entered = !effects->isRunning();
  if (entered) effects->onEnter();
  Heard heard;
  PetManger::shared()->breed2(animal(0), animal(1)->getNewAnimal(), 0, "", 0, 0, false, 0);
  // The effect is the layer's newest child.
  engine2d::CCArray* children = effects->getChildren();
  ASSERT_NE(nullptr, children);
  auto* effect = dynamic_cast<TillKeep::TKPetNode*>(children->lastObject());
  ASSERT_NE(nullptr, effect);
  effect->retain();
  // When it ends it goes and the mate house refreshes.
  const bool ended = gamekit::pumpUntil([&] { return effect->getParent() == nullptr; });
  effect->release();
  if (entered) effects->onExit();
  ASSERT_TRUE(ended);
  EXPECT_EQ(1, heard.times);
}

TEST_F(BreedServer, AMatingsYoungAreShownByTheMateHousesTap) {
  farmWith(std::string("10020:1000:2000:2:0:1,") + kReadyPig + "," + kReadyPig);
  PetManger* manager = PetManger::shared();
  TillKeep::TKIsoUnmoveable2* mateHouse = TillKeep::TKIsoUnmoveable2::create();
  mateHouse->initDataById(TillKeep::TKIsoUnmoveable2::kMateHouse);
  mateHouse->initSkin();
  gamekit::isoStage()->addIsoObject(mateHouse, TillKeep::TKGameIsoStageLayer::kBuildingTag,
                                    TillKeep::TKIsoUnmoveable2::kMateHouse, false);
  // Nothing waits yet: a tap on the mate house opens no result.
  mateHouse->onClick();
  EXPECT_NE(TKPetMateResultPanel::current(), gamekit::currentPopup());
  gamekit::resetPopupManager();
  // The second pig mates with the third.
  manager->breed2(animal(1), animal(2)->getNewAnimal(), 0, "", 0, 0, false, 0);
  ASSERT_TRUE(manager->getIsMating());
  EXPECT_EQ(animal(1), manager->getpet1());
  EXPECT_EQ(animal(2), manager->getpet2());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !manager->getIsMating(); }));
  ASSERT_TRUE(manager->hasMate());
  // The young wait: the mate house's tap shows them.
  mateHouse->onClick();
  ASSERT_NE(nullptr, TKPetMateResultPanel::current());
  EXPECT_EQ(TKPetMateResultPanel::current(), gamekit::currentPopup());
}

TEST_F(BreedServer, TheTutorialsMatingIsFreeUpToLevelFive) {
  farmWith(std::string(kReadyPig) + "," + kReadyPig);
  PetManger* manager = PetManger::shared();
  struct {
    bool tutorial;
    int level;
    int sPoints;
    bool freeGuide;
  } cases[] = {{false, 3, 0, false}, {true, 5, 0, true}, {true, 6, 0, false}, {true, 3, 5, false}};
  int sent = 0;
  for (const auto& c : cases) {
    treestest::session()->useGuide1 = c.tutorial ? 1 : 0;
    treestest::player()->level = c.level;
    TillKeep::TKStaticData::shared()->setNewMateGuide(false);
    manager->breed2(animal(0), animal(1)->getNewAnimal(), 0, "", 0, c.sPoints, false, 0);
    ASSERT_TRUE(manager->getIsMating());
    ASSERT_TRUE(gamekit::pumpUntil([&] { return !manager->getIsMating(); }));
    ASSERT_EQ(++sent, commandsSeen("ZooCmd"));
    const std::string body = lastBodyWith("doMate");
    EXPECT_EQ(c.freeGuide, body.find("\"freeGuide\":1") != std::string::npos) << body;
    EXPECT_EQ(c.tutorial, body.find("\"guideKey1\":\"ZooMate\"") != std::string::npos) << body;
    // The tutorial's mating also ends the one-time mating guide.
    EXPECT_EQ(c.tutorial, TillKeep::TKStaticData::shared()->getNewMateGuide()) << c.level;
  }
  treestest::session()->useGuide1 = 0;
}

TEST_F(BreedServer, ARefusedMatingLeavesTheAnimalsCashAndRateItemsAsTheyWere) {
  // The asking pig waits at the mate house; the server's partner was never
  // petted, the screen believes it was.
  farmWith("10020:1000:2000:5:0:1:1,10020:1000:2000:0:0:2");
  TKIsoNewAnimal* asking = animal(0);
  TKIsoNewAnimal* partnerView = animal(1);
  ASSERT_NE(nullptr, asking);
  ASSERT_NE(nullptr, partnerView);
  TKNewAnimal* partner = partnerView->getNewAnimal();
  partner->caressCount = 5;
  const engine2d::CCPoint partnerAt = partnerView->getPosition();
  const int cash = treestest::player()->points;
  treestest::session()->updatePackageItemCountById(kRateItem, 1);
  const int items = treestest::session()->getItemCountInPackageById(kRateItem);
  PetManger* manager = PetManger::shared();
  // Twins for 7 cash and one rate item, charged by the breeding dialog once
  // the mating started.
  manager->breed2(asking, partner, 2, "10024:1", 0, 7, false, 0);
  ASSERT_TRUE(manager->getIsMating());
  treestest::player()->updateCashAndCoin(7, 0);
  treestest::session()->updatePackageItemCountById(kRateItem, -1);
  EXPECT_EQ(2, manager->getGet_twin());

  ASSERT_TRUE(gamekit::pumpUntil([&] { return !manager->getIsMating(); }));
  EXPECT_EQ(cash, treestest::player()->points);
  EXPECT_EQ(items, treestest::session()->getItemCountInPackageById(kRateItem));
  for (TKNewAnimal* model : {asking->getNewAnimal(), partner}) {
    EXPECT_EQ(5, model->caressCount);
    EXPECT_EQ(0, model->mateCount);
    EXPECT_FALSE(model->getIsDirty());
  }
  // Back where each was: the asking pig waiting at the mate house, the
  // partner roaming where it stood.
  EXPECT_EQ(1, asking->getNewAnimal()->mateState);
  EXPECT_EQ(0, partner->mateState);
  EXPECT_EQ(TKIsoPet::INRUT, asking->getStateText());
  EXPECT_EQ(TKIsoPet::RUNFREE, partnerView->getStateText());
  EXPECT_EQ(partnerAt.x, partnerView->getPosition().x);
  EXPECT_EQ(partnerAt.y, partnerView->getPosition().y);
  EXPECT_EQ(nullptr, manager->getpet1());
  EXPECT_EQ(nullptr, manager->getpet2());
  EXPECT_EQ(0, manager->getGet_twin());
  EXPECT_FALSE(manager->hasMate());
}

// The text of object `key` ("animal1", "animal2") in a request body.
std::string objectIn(const std::string& body, const std::string& key) {
  const size_t at = body.find("\"" + key + "\":{");
  if (at == std::string::npos) return "";
  return body.substr(at, body.find('}', at) - at + 1);
}

TEST_F(BreedServer, OnAFriendsFarmTheOwnAnimalComesAlongAndGoesAgainWhenRefused) {
  farmWith(kReadyPig);
  const int ownHouse = house->getHouseModel()->dataId;
  TKNewAnimal* own = animal(0)->getNewAnimal();
  ASSERT_NE(nullptr, own);
  const int myUid = gameuid();
  // A friend's farm (one the server does not know) with a pig ready to mate.
  TillKeep::TKPlayer* friendPlayer = TillKeep::TKPlayer::create();
  friendPlayer->gameuid = 4242;
  TillKeep::TKGameController::shared()->setNeighbor(friendPlayer);
  PetManger* manager = PetManger::shared();
  TKNewAnimalHouse* friendHouse = TKNewAnimalHouse::create();
  friendHouse->itemId = kHouse;
  friendHouse->dataId = 77;
  friendHouse->buildingRow = TillKeep::TKModelRows::building(kHouse);
  TKIsoNewAnimal* friendsPig =
      manager->addNewAnimal(kReadyPig, 0, friendHouse, false, false, false);
  ASSERT_NE(nullptr, friendsPig);
  const unsigned int views = manager->getAnimalList()->count();

  manager->breed2(friendsPig, own, 0, "", 0, 0, false, 0);
  ASSERT_TRUE(manager->getIsMating());
  // The own pig came along: a view of its own, a friend's animal here for
  // four hours; only its caresses reset; it mates as the partner.
  EXPECT_EQ(views + 1, manager->getAnimalList()->count());
  EXPECT_TRUE(own->getIsFAni());
  EXPECT_TRUE(own->getIsFMateAni());
  EXPECT_EQ(myUid, own->getFgameuid());
  EXPECT_EQ(0, own->caressCount);
  EXPECT_EQ(3, own->mateState);
  EXPECT_EQ(5, friendsPig->getNewAnimal()->caressCount);
  EXPECT_EQ("10020", manager->getFriendMateId());

  ASSERT_TRUE(gamekit::pumpUntil([&] { return !manager->getIsMating(); }));
  const std::string body = lastBodyWith("doMate");
  const std::string first = objectIn(body, "animal1");
  const std::string second = objectIn(body, "animal2");
  EXPECT_NE(std::string::npos, first.find("\"dataid\":" + std::to_string(ownHouse))) << body;
  EXPECT_EQ(std::string::npos, first.find("fgameuid")) << body;
  EXPECT_NE(std::string::npos, second.find("\"dataid\":77")) << body;
  EXPECT_NE(std::string::npos, second.find("\"fgameuid\":4242")) << body;
  EXPECT_NE(std::string::npos,
            body.find("\"dataid\":" + std::to_string(ownHouse) + ",\"fgameuid\":4242"))
      << body;
  // No such friend: refused, the own pig goes home as it was.
  EXPECT_EQ(views, manager->getAnimalList()->count());
  EXPECT_FALSE(own->getIsFAni());
  EXPECT_FALSE(own->getIsFMateAni());
  EXPECT_EQ(0, own->getFgameuid());
  EXPECT_EQ(5, own->caressCount);
  EXPECT_EQ(0, own->mateState);
  EXPECT_EQ(0, friendsPig->getNewAnimal()->mateCount);
  EXPECT_EQ(0, friendsPig->getNewAnimal()->mateState);
  EXPECT_EQ("", manager->getFriendMateId());
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
}

TEST_F(BreedServer, AFriendsAnimalVisitsForMatingAndLeavesWhenRefused) {
  farmWith(kReadyPig);
  TKIsoNewAnimal* asking = animal(0);
  ASSERT_NE(nullptr, asking);
  // A friend's pig from the friends' list (a farm the server does not know).
  TKNewAnimal* visitor = TKNewAnimal::create();
  visitor->setanimalItem(kPig);
  visitor->itemId = kPig;
  visitor->dataId = 3;
  visitor->caressCount = 5;
  visitor->setHomeDataId(88);
  visitor->setFgameuid(4242);
  visitor->setIsFAni(true);
  PetManger* manager = PetManger::shared();
  const unsigned int views = manager->getAnimalList()->count();
  manager->breed2(asking, visitor, 0, "", 0, 0, true, 0);
  ASSERT_TRUE(manager->getIsMating());
  // It walks in as the visiting mate; only the own pig's caresses reset.
  EXPECT_EQ(views + 1, manager->getAnimalList()->count());
  ASSERT_NE(nullptr, dynamic_cast<TKIsoPet*>(manager->getpet2()));
  EXPECT_TRUE(manager->getpet2()->getanimalItem() != nullptr);
  EXPECT_EQ("10020", manager->getFriendMateId());
  EXPECT_EQ(0, asking->getNewAnimal()->caressCount);
  EXPECT_EQ(5, visitor->caressCount);

  ASSERT_TRUE(gamekit::pumpUntil([&] { return !manager->getIsMating(); }));
  const std::string body = lastBodyWith("doMate");
  const std::string second = objectIn(body, "animal2");
  EXPECT_NE(std::string::npos, second.find("\"dataid\":88")) << body;
  EXPECT_NE(std::string::npos, second.find("\"itemindex\":3")) << body;
  EXPECT_NE(std::string::npos, second.find("\"fgameuid\":4242")) << body;
  EXPECT_EQ(std::string::npos, objectIn(body, "animal1").find("fgameuid")) << body;
  // Refused: the visitor leaves, the own pig is as it was.
  EXPECT_EQ(views, manager->getAnimalList()->count());
  EXPECT_EQ("", manager->getFriendMateId());
  EXPECT_EQ(5, asking->getNewAnimal()->caressCount);
  EXPECT_EQ(0, asking->getNewAnimal()->mateState);
  EXPECT_EQ(nullptr, manager->getpet2());
}

TEST_F(BreedServer, TheYoungAreCollectedInTheResultPanel) {
  farmWith(std::string(kReadyPig) + "," + kReadyPig);
  PetManger* manager = PetManger::shared();
  manager->breed2(animal(0), animal(1)->getNewAnimal(), 0, "", 0, 0, false, 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !manager->getIsMating(); }));
  const std::vector<std::string> young = fields(manager->getChildrenData());
  ASSERT_EQ(2u, young.size());

  TKPetMateResultPanel* panel = TKPetMateResultPanel::shared();
  TillKeep::TKPopupManager::shared()->showPopup(panel, true, nullptr, nullptr, true);
  ASSERT_EQ(panel, gamekit::currentPopup());
  ASSERT_EQ(young, panel->getChildren());
  // No twin: box two is greyed and counts as open; opening box one shows
  // the collect group under it.
  EXPECT_FALSE(panel->isBoxOneOpened());
  EXPECT_TRUE(panel->isBoxTwoOpened());
  EXPECT_FALSE(panel->getRainbow(2)->isVisible());
  panel->onclickOneHandler(nullptr, 0);
  EXPECT_TRUE(panel->isBoxOneOpened());
  EXPECT_TRUE(panel->getOkLayer()->isVisible());
  EXPECT_EQ(-200.0f, panel->getOkLayer()->getPositionX());
  panel->onclickTwoHandler(nullptr, 0);  // a box not in play: nothing
  EXPECT_FALSE(panel->getRightLayer()->isVisible());

  panel->onfreePushHanderClick(nullptr, 0);
  const TillKeep::TKAnimalDefault* second =
      TillKeep::TKModelRows::animal(TillKeep::CommUtil::toInt(young[1]));
  ASSERT_NE(nullptr, second);
  if (second->mate_level >= 2) {
    // The twin is offered at its price; the player declines.
    EXPECT_EQ(1, panel->getChooseState());
    EXPECT_TRUE(panel->getCashLayer()->isVisible());
    EXPECT_EQ(std::to_string(second->cash_out), panel->getPointLabel()->getString());
    panel->onNoNeedHandlerClick(nullptr, 0);
  }
  // One young joins the house at once, at the first newborn place, and the
  // cycle ends; the book opens at its page once the panel has closed.
  EXPECT_EQ(3, house->getHouseModel()->getAnimalCount());
  EXPECT_EQ(TillKeep::CommUtil::toInt(young[0]), panel->getBookAnimalId());
  auto* newborn = dynamic_cast<TillKeep::TKIsoNewAnimal*>(manager->getAnimalList()->lastObject());
  ASSERT_NE(nullptr, newborn);
  // Beside the mate house, inside the zone. (It may have taken its first
  // steps already.)
  EXPECT_LE(fromMateHouse(newborn->getModel()->isoX, newborn->getModel()->isoY), 1 + 3);
  EXPECT_TRUE(TillKeep::TKIsoUnmoveable2::isInsideZone(newborn->getModel()->isoX,
                                                       newborn->getModel()->isoY));
  if (second->mate_level < 2) {
    // (A declined twin closes the panel at once, without the book.)
    ASSERT_TRUE(gamekit::pumpUntil(
        [] { return gamekit::currentPopup() == TillKeep::TKAnimalBookLayer::shared(); }));
    EXPECT_EQ(young[0], TillKeep::TKAnimalBookLayer::shared()->getNewAnimalid());
  }
  EXPECT_FALSE(manager->hasMate());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return commandsSeen("ZooCmd") == 2; }));
  const std::string body = lastBodyWith("doBorn");
  EXPECT_NE(std::string::npos, body.find("\"getTwin\":0")) << body;
  EXPECT_NE(std::string::npos,
            body.find("\"dataid\":" + std::to_string(house->getHouseModel()->dataId)))
      << body;
  ASSERT_TRUE(gamekit::pumpUntil(
      [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); }));
  gamekit::pumpFrames(5);
  const std::string local =
      static_cast<CCString*>(house->getHouseModel()->getAnimalArray()->objectAtIndex(2))
          ->getCString();
  // The server kept the same young with the temperament it drew, which the
  // screen took over.
  const std::vector<std::string> kept = serverRecords();
  ASSERT_EQ(3u, kept.size());
  EXPECT_EQ(young[0], fields(kept[2])[0]);
  EXPECT_EQ(fields(kept[2])[5], fields(local)[5]);
  EXPECT_EQ("0", fields(kept[0])[6]);
  EXPECT_EQ("0", fields(kept[1])[6]);
}

TEST_F(BreedServer, YoungBornDuringTheMateEventRaiseTheOwnMateScore) {
  farmWith(std::string(kReadyPig) + "," + kReadyPig);
  std::string answer;
  ASSERT_TRUE(server.postControl("/control/activity",
                                 "{\"key\":\"AnimalMateActivity\",\"action\":\"start\"}",
                                 &answer))
      << answer;
  TillKeep::TKGlobalActivityController* events = TillKeep::TKGlobalActivityController::shared();
  events->reset();
  events->setMateEndTime(TillKeep::CommUtil::getCurrentTime() + 3600);
  PetManger* manager = PetManger::shared();
  manager->breed2(animal(0), animal(1)->getNewAnimal(), 0, "", 0, 0, false, 0);
  ASSERT_TRUE(gamekit::pumpUntil([&] { return !manager->getIsMating(); }));
  TKPetMateResultPanel* panel = TKPetMateResultPanel::shared();
  TillKeep::TKPopupManager::shared()->showPopup(panel, true, nullptr, nullptr, true);
  panel->onclickOneHandler(nullptr, 0);
  panel->onfreePushHanderClick(nullptr, 0);
  if (panel->getChooseState() == 1) panel->onNoNeedHandlerClick(nullptr, 0);
  EXPECT_EQ(0, events->getMateMyScore());  // counted when the server lets it be born
  ASSERT_TRUE(gamekit::pumpUntil([&] { return events->getMateMyScore() == 1; }));
  events->reset();
}

TEST_F(BreedServer, TheTwinIsOfferedAtItsPriceAndBoughtWithTheServersCharge) {
  // Young "10020:10024" wait (the second offers its twin for 4 cash); the
  // parents are at the mate house.
  ASSERT_TRUE(login());
  ASSERT_TRUE(server.setPlayer(gameuid(), R"({"level":14,"points":3,"coin":50000})"));
  ASSERT_GT(server.place(gameuid(), "zoos",
                         R"({"itemid":220051,"iso_x":13,"iso_y":81,"level":1,)"
                         R"("feed_info":"10020:1000:2000:0:1:1:2,10020:1000:2000:0:0:1:3",)"
                         R"("friend":"","children":"10020:10024","get_twin":"0"})"),
            0);
  showHouse();
  PetManger* manager = PetManger::shared();
  manager->setChildrenData("10020:10024");
  TKPetMateResultPanel* panel = TKPetMateResultPanel::shared();
  auto offer = [&] {
    TillKeep::TKPopupManager::shared()->showPopup(panel, true, nullptr, nullptr, true);
    ASSERT_EQ(panel, gamekit::currentPopup());
    panel->onclickOneHandler(nullptr, 0);
    panel->onfreePushHanderClick(nullptr, 0);
    ASSERT_EQ(1, panel->getChooseState());
    ASSERT_TRUE(panel->getCashLayer()->isVisible());
    EXPECT_FALSE(panel->getOkLayer()->isVisible());
    EXPECT_STREQ("4", panel->getPointLabel()->getString());
  };
  // Three cash: the recharge dialog instead, nothing sent or charged.
  offer();
  const int openings = gamekit::rechargeCashOpenings();
  panel->onBuyTwinClick(panel->getDoubleButton(), 0);
  EXPECT_EQ(openings + 1, gamekit::rechargeCashOpenings());
  EXPECT_EQ(3, treestest::player()->points);
  EXPECT_TRUE(manager->hasMate());
  gamekit::resetPopupManager();
  // Ten cash: the twin is bought; both young join with one temperament.
  treestest::player()->points = 10;
  ASSERT_TRUE(server.setPlayer(gameuid(), R"({"points":10})"));
  offer();
  panel->onBuyTwinClick(panel->getDoubleButton(), 0);
  EXPECT_EQ(6, treestest::player()->points);
  EXPECT_EQ(4, house->getHouseModel()->getAnimalCount());
  EXPECT_FALSE(manager->hasMate());
  ASSERT_TRUE(gamekit::pumpUntil(
      [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); }));
  const std::string body = lastBodyWith("doBorn");
  EXPECT_NE(std::string::npos, body.find("\"getTwin\":2")) << body;
  gamekit::pumpFrames(5);
  EXPECT_EQ(6, treestest::player()->points);
  const std::vector<std::string> kept = serverRecords();
  ASSERT_EQ(4u, kept.size());
  EXPECT_EQ("10020", fields(kept[2])[0]);
  EXPECT_EQ("10024", fields(kept[3])[0]);
  EXPECT_EQ(fields(kept[2])[5], fields(kept[3])[5]);
  EXPECT_EQ(6, treestest::player()->points);  // the server charged the same
}

TEST_F(BreedServer, TwinsChosenAtMatingAreBothCollectedForNothingMore) {
  ASSERT_TRUE(login());
  ASSERT_TRUE(server.setPlayer(gameuid(), R"({"level":14,"points":0,"coin":50000})"));
  ASSERT_GT(server.place(gameuid(), "zoos",
                         R"({"itemid":220051,"iso_x":13,"iso_y":81,"level":1,)"
                         R"("feed_info":"10020:1000:2000:0:1:1:2,10020:1000:2000:0:0:1:3",)"
                         R"("friend":"","children":"10028:10020","get_twin":"2"})"),
            0);
  showHouse();
  PetManger* manager = PetManger::shared();
  manager->setChildrenData("10028:10020");
  manager->setGet_twin(2);
  TKPetMateResultPanel* panel = TKPetMateResultPanel::shared();
  TillKeep::TKPopupManager::shared()->showPopup(panel, true, nullptr, nullptr, true);
  ASSERT_EQ(panel, gamekit::currentPopup());
  // Both boxes spin; the collect group shows once both are open.
  EXPECT_FALSE(panel->isBoxOneOpened());
  EXPECT_FALSE(panel->isBoxTwoOpened());
  EXPECT_TRUE(panel->getRainbow(1)->isVisible());
  EXPECT_TRUE(panel->getRainbow(2)->isVisible());
  EXPECT_GT(panel->getRainbow(2)->numberOfRunningActions(), 0u);
  panel->onclickTwoHandler(nullptr, 0);
  EXPECT_FALSE(panel->getOkLayer()->isVisible());
  panel->onclickOneHandler(nullptr, 0);
  EXPECT_TRUE(panel->getOkLayer()->isVisible());
  EXPECT_EQ(0.0f, panel->getOkLayer()->getPositionX());
  panel->onfreePushHanderClick(nullptr, 0);
  EXPECT_EQ(4, house->getHouseModel()->getAnimalCount());
  EXPECT_FALSE(manager->hasMate());
  // The young come out at the two newborn places beside the mate house,
  // and the book takes the panel's place at the page of the second young,
  // the one new to it.
  std::vector<std::pair<int, int>> places;
  CCArray* views = manager->getAnimalList();
  for (unsigned int i = 0; i < views->count(); ++i) {
    auto* view = dynamic_cast<TillKeep::TKIsoNewAnimal*>(views->objectAtIndex(i));
    if (view != nullptr && view->getModel() != nullptr) {
      places.emplace_back(view->getModel()->isoX, view->getModel()->isoY);
    }
  }
  ASSERT_GE(places.size(), 2u);
  // (Each may have taken its first steps already; around the house they
  // would stand ten tiles and more away.)
  const std::pair<int, int> first = places[places.size() - 2];
  const std::pair<int, int> second = places.back();
  for (const std::pair<int, int>& p : {first, second}) {
    EXPECT_LE(fromMateHouse(p.first, p.second), 1 + 3) << p.first << "," << p.second;
    EXPECT_TRUE(TillKeep::TKIsoUnmoveable2::isInsideZone(p.first, p.second))
        << p.first << "," << p.second;
  }
  EXPECT_EQ(0, treestest::session()->newPetSource);
  EXPECT_EQ(TillKeep::TKAnimalBookLayer::shared(), gamekit::currentPopup());
  EXPECT_EQ("10020", TillKeep::TKAnimalBookLayer::shared()->getNewAnimalid());
  ASSERT_TRUE(gamekit::pumpUntil(
      [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); }));
  // Nothing was bought here: "getTwin" 0, and the server gives both.
  EXPECT_NE(std::string::npos, lastBodyWith("doBorn").find("\"getTwin\":0"));
  const std::vector<std::string> kept = serverRecords();
  ASSERT_EQ(4u, kept.size());
  EXPECT_EQ("10028", fields(kept[2])[0]);
  EXPECT_EQ("10020", fields(kept[3])[0]);
}

TEST_F(BreedServer, YoungCollectedOnAFriendsFarmGoToTheOwnHouse) {
  // A mating of the player's pig on a friend's farm left young waiting.
  ASSERT_TRUE(login());
  ASSERT_TRUE(server.setPlayer(gameuid(), R"({"level":14,"points":0,"coin":50000})"));
  ASSERT_GT(server.place(gameuid(), "zoos",
                         R"({"itemid":220051,"iso_x":13,"iso_y":81,"level":1,)"
                         R"("feed_info":"10020:1000:2000:0:1:1:2",)"
                         R"("friend":"4242:10020","children":"10024:10020","get_twin":"0"})"),
            0);
  showHouse();
  TKNewAnimalHouse* own = house->getHouseModel();
  PetManger* manager = PetManger::shared();
  ASSERT_EQ(own, manager->getAniHome());
  manager->setChildrenData("10024:10020");
  // The friend's farm, with its own animal house on the stage.
  TillKeep::TKPlayer* friendPlayer = TillKeep::TKPlayer::create();
  friendPlayer->gameuid = 4242;
  TillKeep::TKGameController::shared()->setNeighbor(friendPlayer);
  house->removeFromParentAndCleanup(true);
  TKNewAnimalHouse* theirs = TKNewAnimalHouse::create();
  theirs->itemId = kHouse;
  theirs->dataId = 77;
  theirs->buildingRow = TillKeep::TKModelRows::building(kHouse);
  house = TKIsoNewAnimalHouse::create();
  house->initData(theirs);
  house->initSkin();
  gamekit::isoStage()->addIsoObject(house, TillKeep::TKGameIsoStageLayer::kBuildingTag, 77, false);

  TKPetMateResultPanel* panel = TKPetMateResultPanel::shared();
  TillKeep::TKPopupManager::shared()->showPopup(panel, true, nullptr, nullptr, true);
  ASSERT_EQ(panel, gamekit::currentPopup());
  panel->onNoNeedHandlerClick(nullptr, 0);
  // The young joins the player's own house, not the friend's.
  EXPECT_EQ(2, own->getAnimalCount());
  EXPECT_EQ(0, theirs->getAnimalCount());
  ASSERT_TRUE(gamekit::pumpUntil(
      [] { return TillKeep::TKNetController::shared()->requestQueueIsEmpty(); }));
  EXPECT_NE(std::string::npos,
            lastBodyWith("doBorn").find("\"dataid\":" + std::to_string(own->dataId)));
  TillKeep::TKGameController::shared()->setNeighbor(nullptr);
  const std::vector<std::string> kept = serverRecords();
  ASSERT_EQ(2u, kept.size());
  EXPECT_EQ("10024", fields(kept[1])[0]);
}

TEST_F(BreedServer, ARefusedCollectionTakesTheYoungBackAndTheyStillWait) {
  farmWith(kReadyPig);
  PetManger* manager = PetManger::shared();
  // The screen believes young wait; the server has none.
  manager->setChildrenData("10020:10024");
  manager->setFriendMateId("10020");
  TKPetMateResultPanel* panel = TKPetMateResultPanel::shared();
  TillKeep::TKPopupManager::shared()->showPopup(panel, true, nullptr, nullptr, true);
  ASSERT_EQ(panel, gamekit::currentPopup());
  panel->doGetResultcmd();
  EXPECT_EQ(2, house->getHouseModel()->getAnimalCount());
  EXPECT_FALSE(manager->hasMate());
  ASSERT_TRUE(gamekit::pumpUntil([&] { return manager->hasMate(); }));
  EXPECT_EQ("10020:10024", manager->getChildrenData());
  EXPECT_EQ("10020", manager->getFriendMateId());
  EXPECT_EQ(1, house->getHouseModel()->getAnimalCount());
  int views = 0;
  CCArray* list = manager->getAnimalList();
  for (unsigned int i = 0; i < list->count(); ++i) {
    views += dynamic_cast<TKIsoNewAnimal*>(list->objectAtIndex(i)) != nullptr ? 1 : 0;
  }
  EXPECT_EQ(1, views);
}

}  // namespace
