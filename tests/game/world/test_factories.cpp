// The model and view factories and the three world lists built from the
// world fixture.

#include <gtest/gtest.h>

#include <typeinfo>

#include "Model/TKActivityGarbages.h"
#include "Model/TKDecoration.h"
#include "Model/TKFarm.h"
#include "Model/TKFishpond.h"
#include "Model/TKFruit.h"
#include "Model/TKGarbages.h"
#include "Model/TKModelRows.h"
#include "Model/TKNewAnimalHouse.h"
#include "Model/TKPasture.h"
#include "Model/TKPastureAnimal.h"
#include "Model/TKPetBuilding.h"
#include "Model/TKWishWell.h"
#include "Model/TKWorkshop.h"
#include "View/Iso/TKIsoDecoration.h"
#include "View/Iso/TKIsoFarm.h"
#include "View/Iso/TKIsoActivityGarbage.h"
#include "View/Iso/TKIsoFishpond.h"
#include "View/Iso/TKIsoFruit.h"
#include "View/Iso/TKIsoGarbage.h"
#include "View/Iso/TKIsoPasture.h"
#include "View/Iso/TKIsoPetHouse.h"
#include "View/Iso/TKIsoWorkshop.h"
#include "View/Iso/TKisoExpaned.h"
#include "View/Iso/TKIsoPastureAnimal.h"
#include "WorldTestEnv.h"
#include "gamekit/Channel.h"
#include "testkit/LogSink.h"

using namespace TillKeep;
using engine2d::CCDictionary;
using worldtest::kNow;

namespace {

using Factories = worldtest::WorldTest;

// Returns true when object is a T or derives from T, and false for null or any other class, since
// dynamic_cast yields null in both cases. Its instantiations fit the plain function pointers in
// the tables below.
template <class T>
bool is(engine2d::CCObject* object) {
  return dynamic_cast<T*>(object) != nullptr;
}

// Each known type string must give a model of its class. The second list holds strings the model
// factory refuses: "garbage", "LockedSpace" and "ActivityGarbage" still get views in ViewsByType.
// "Farm" is refused although "farmland" is accepted, so names must match exactly.
TEST_F(Factories, ModelsByType) {
  TKPlayer* player = activePlayer();
  // Pairs a type string with the check for its model class, so one loop covers all nine kinds and
  // failures name the type.
  struct {
    const char* type;
    bool (*check)(engine2d::CCObject*);
  } models[] = {
      {"farmland", is<TKFarm>},      {"pasture", is<TKPasture>},   {"pethouse", is<TKPetBuilding>},
      {"workshop", is<TKWorkshop>},  {"fruit", is<TKFruit>},       {"decoration", is<TKDecoration>},
      {"zoo", is<TKNewAnimalHouse>}, {"wishWell", is<TKWishWell>}, {"fish", is<TKFishpond>}};
  for (const auto& m : models) {
    TKEntity* model = player->createTKEntityByType(m.type);
    ASSERT_NE(nullptr, model) << m.type;
    EXPECT_TRUE(m.check(model)) << m.type;
  }
  for (const char* none : {"government", "garbage", "LockedSpace", "ActivityGarbage", "", "Farm"}) {
    EXPECT_EQ(nullptr, player->createTKEntityByType(none)) << none;
  }
  // The plain pasture is no pet house, and the animal house no plain pet house.
  EXPECT_FALSE(is<TKNewAnimalHouse>(player->createTKEntityByType("pethouse")));
  // is<TKWishWell> is true only for a well or something derived from one, so this confirms that
  // "workshop" gives a plain workshop even though a well can be used through the workshop type.
  EXPECT_FALSE(is<TKWishWell>(player->createTKEntityByType("workshop")));
}

// Each type string must give a view with the listed class name. "bad_workshop" falls back to the
// garbage view. Views made by type carry no model.
TEST_F(Factories, ViewsByType) {
  TKPlayer* player = activePlayer();
  struct {
    const char* type;
    const char* className;  // "" for the views that set none
    const char* made;
  } views[] = {{"farmland", "TKIsoFarm", "TKIsoFarm"},
               {"pasture", "TKIsoPasture", "TKIsoPasture"},
               {"pethouse", "TKIsoPetHouse", "TKIsoPetHouse"},
               {"workshop", "TKIsoWorkshop", "TKIsoWorkshop"},
               {"fruit", "TKIsoFruit", "TKIsoFruit"},
               {"decoration", "TKIsoDecoration", "TKIsoDecoration"},
               {"garbage", "TKIsoGarbage", "TKIsoGarbage"},
               {"bad_workshop", "TKIsoGarbage", "TKIsoGarbage"},
               {"LockedSpace", "TKisoExpaned", "TKisoExpaned"},
               {"zoo", "TKIsoNewAnimalHouse", "TKIsoNewAnimalHouse"},
               {"ActivityGarbage", "TKIsoActivityGarbage", "TKIsoActivityGarbage"},
               {"fish", "TKIsoFishpond", "TKIsoFishpond"}};
  for (const auto& v : views) {
    // Clears the record of created doubles, so each pass sees only what its own factory call made.
    gamekit::resetViewCalls();
    TKIsoEntity* view = player->createTKIsoEntityByType(v.type);
    ASSERT_NE(nullptr, view) << v.type;
    EXPECT_EQ(v.className, view->getClassName()) << v.type;
    // The kinds still doubles record what they made; the real ones are
    // known by their class.
    if (gamekit::viewCalls().created.empty()) {
      // When no double recorded a creation, the view must cast to one of these ten classes, and
      // its class name must then equal the expected one.
      const bool real = dynamic_cast<TillKeep::TKIsoFarm*>(view) != nullptr ||
                        dynamic_cast<TillKeep::TKIsoDecoration*>(view) != nullptr ||
                        dynamic_cast<TillKeep::TKIsoGarbage*>(view) != nullptr ||
                        dynamic_cast<TillKeep::TKisoExpaned*>(view) != nullptr ||
                        dynamic_cast<TillKeep::TKIsoWorkshop*>(view) != nullptr ||
                        dynamic_cast<TillKeep::TKIsoFruit*>(view) != nullptr ||
                        dynamic_cast<TillKeep::TKIsoPasture*>(view) != nullptr ||
                        dynamic_cast<TillKeep::TKIsoActivityGarbage*>(view) != nullptr ||
                        dynamic_cast<TillKeep::TKIsoFishpond*>(view) != nullptr ||
                        dynamic_cast<TillKeep::TKIsoPetHouse*>(view) != nullptr;
      EXPECT_TRUE(real) << v.type;
      EXPECT_EQ(v.made, view->getClassName()) << v.type;
    } else {
      // A recorded creation must be exactly one per factory call, named like the expected class.
      ASSERT_EQ(1u, gamekit::viewCalls().created.size());
      EXPECT_EQ(v.made, gamekit::viewCalls().created[0]);
    }
    // Making a view by type attaches no model, unlike the by-item-id factory in ByItemId.
    EXPECT_EQ(nullptr, view->getModel());
  }
  // "wishWell" has a model in ModelsByType but no view here. Lowercase "farm" differs from
  // "farmland" and is refused.
  for (const char* none : {"government", "wishWell", "", "farm"}) {
    EXPECT_EQ(nullptr, player->createTKIsoEntityByType(none)) << none;
  }
}

TEST_F(Factories, ByItemId) {
  TKPlayer* player = activePlayer();
  // Item 220001 gives a crop plot whose item id and catalogue row are filled from that id, with
  // data id 0.
  TKEntity* plot = player->createTKEntityByItemId(220001);
  ASSERT_TRUE(is<TKFarm>(plot));
  EXPECT_EQ(220001, plot->itemId);
  EXPECT_EQ(TKModelRows::building(220001), plot->buildingRow);
  EXPECT_EQ(-1 + 1, plot->dataId);  // filled from a dictionary holding only "itemid"
  // Making a model by item id does not add it to the player's entity list.
  EXPECT_EQ(0u, player->entityList->count());
  EXPECT_EQ(nullptr, player->createTKEntityByItemId(200001));  // government
  EXPECT_EQ(nullptr, player->createTKEntityByItemId(100003));  // an item, no building
  EXPECT_EQ(nullptr, player->createTKEntityByItemId(999999));

  // Unlike creation by type, creation by item id attaches a model to the view and initialises its
  // skin.
  TKIsoEntity* view = player->createTKIsoEntityByItemId(230012);
  ASSERT_NE(nullptr, view);
  EXPECT_EQ("TKIsoWorkshop", view->getClassName());
  auto* workshop = dynamic_cast<TKWorkshop*>(view->getModel());
  ASSERT_NE(nullptr, workshop);
  EXPECT_EQ(230012, workshop->itemId);
  // The workshop row is the same object as the building row taken from the catalogue.
  EXPECT_EQ(workshop->buildingRow, workshop->workshopRow);
  EXPECT_TRUE(view->isSkinInitialized());
  EXPECT_EQ(2u, workshop->retainCount());                         // the pool's and the view's
  EXPECT_EQ(nullptr, player->createTKIsoEntityByItemId(200001));  // no view
  EXPECT_EQ(nullptr, player->createTKIsoEntityByItemId(999999));
  EXPECT_EQ(nullptr, player->createTKIsoEntityByItemId(600007));  // a garbage row
}

TEST_F(Factories, AnimalAndPetViews) {
  TKPlayer* player = activePlayer();
  // The dynamic_cast gives null if the factory returns any other view class, so the ASSERT also
  // checks the class.
  auto* animal = dynamic_cast<TKIsoPastureAnimal*>(player->createTKIsoAnimalByItemId(10002));
  ASSERT_NE(nullptr, animal);
  // The source index starts at 0, and its setter and getter round-trip.
  EXPECT_EQ(0, animal->getSrcIdx());
  animal->setSrcIdx(4);
  EXPECT_EQ(4, animal->getSrcIdx());
  auto* model = dynamic_cast<TKPastureAnimal*>(animal->getModel());
  ASSERT_NE(nullptr, model);
  EXPECT_EQ(10002, model->itemId);
  // The view's item index is 0, and its animal item id mirrors the model's id.
  EXPECT_EQ(0, animal->getItemIndex());
  EXPECT_EQ(10002, animal->getAnimalItemId());
  EXPECT_EQ(0, animal->getFeedTime());
  EXPECT_EQ(0, animal->getState());  // a bought animal arrives hungry
  // The animal view is anchored at its origin.
  EXPECT_FLOAT_EQ(0.0f, animal->getAnchorPoint().x);
  EXPECT_FLOAT_EQ(0.0f, animal->getAnchorPoint().y);

  // The pet's cursor: a fresh pet of that kind, standing.
  TKIsoEntity* pet = player->createTKIsoPetByItemId(10013);
  ASSERT_NE(nullptr, pet);
  // The pet view carries a model with the requested item id and an initialised skin.
  EXPECT_EQ("TKIsoPet", pet->getClassName());
  ASSERT_NE(nullptr, pet->getModel());
  EXPECT_EQ(10013, pet->getModel()->itemId);
  EXPECT_TRUE(pet->isSkinInitialized());
}

TEST_F(Factories, OneModelFromAServerEntry) {
  TKPlayer* player = activePlayer();
  // Collects log lines while in scope, so the contains checks below see the failure messages.
  testkit::LogSink log;
  // A null entry, an entry that is not a dictionary, an unparseable id and an id such as 200001
  // that gives no model all return null. The last two log different messages: "ItemId=" for "31x",
  // "ItemType=" for 200001.
  EXPECT_EQ(nullptr, player->_initTKEntity(nullptr));
  EXPECT_EQ(nullptr, player->_initTKEntity(engine2d::CCString::create("1")));
  EXPECT_EQ(nullptr, player->_initTKEntity(worldtest::texts({{"itemid", "31x"}})));
  EXPECT_TRUE(log.contains("initEntity fail, item not found. ItemId=31x"));
  EXPECT_EQ(nullptr, player->_initTKEntity(worldtest::texts({{"itemid", "200001"}})));
  EXPECT_TRUE(log.contains("initEntity fail, item not found. ItemType=200001"));
  // A full entry copies dataid as a number and direction as text.
  TKEntity* model = player->_initTKEntity(
      worldtest::texts({{"itemid", "290001"}, {"dataid", "6"}, {"direction", "1"}}));
  ASSERT_TRUE(is<TKDecoration>(model));
  EXPECT_EQ(6, model->dataId);
  EXPECT_EQ("1", model->direction);
}

// One (item id, data id) pair per model. operator== lets whole vectors be compared with EXPECT_EQ.
struct Listed {
  int itemId;
  int dataId;
  bool operator==(const Listed& other) const {
    return itemId == other.itemId && dataId == other.dataId;
  }
};

// Casts each element with static_cast to TKEntity, so the array must hold only entities. Order is
// preserved, which makes order part of the comparisons.
std::vector<Listed> listed(engine2d::CCArray* models) {
  std::vector<Listed> out;
  for (unsigned int i = 0; i < models->count(); ++i) {
    auto* model = static_cast<TKEntity*>(models->objectAtIndex(i));
    out.push_back({model->itemId, model->dataId});
  }
  return out;
}

// Lets gtest print a Listed in failure messages as "itemId/dataId", for example "220001/1".
void PrintTo(const Listed& l, std::ostream* os) { *os << l.itemId << "/" << l.dataId; }

TEST_F(Factories, WorldFixtureOnTheOwnFarm) {
  // The wish well settings are placed on the controller before initBuildings, so the well built
  // from the fixture takes them: index "2" reads the third time, "180".
  CCDictionary* wishCfg = worldtest::texts({{"wishingTimes", "60,120,180,240,300"}});
  TillKeep::TKGameController::shared()->setWishWellDic(wishCfg);
  // Level 16 is the lowest that keeps event debris on the own farm (see
  // EventDebrisNeedsLevelSixteen).
  activePlayer()->level = 16;
  CCDictionary* world = worldtest::loadWorldFixture();
  ASSERT_NE(nullptr, world);
  testkit::LogSink log;
  TKPlayer* player = activePlayer();
  // This decoration does not appear in the expected list, so initBuildings replaces the list
  // rather than appending to it.
  player->entityList->addObject(TKDecoration::create());  // an earlier world
  player->initBuildings(world);

  // The fixture's entries in order. The government entry (200001) and the unknown entry (999999)
  // are dropped, each leaving the log line checked below.
  std::vector<Listed> expected = {{220001, 1},  {220001, 2},  {230012, 3},  {230013, 4},
                                  {270001, 5},  {290001, 6},  {230093, 8},  {250001, 20},
                                  {260001, 30}, {220051, 40}, {240004, 50}, {245001, 60}};
  EXPECT_EQ(expected, listed(player->entityList));
  EXPECT_TRUE(log.contains("initEntity fail, item not found. ItemType=200001"));
  EXPECT_TRUE(log.contains("initEntity fail, item not found. ItemId=999999"));

  // Data id 40 is the zoo (220051): its position, direction and two animals come from the fixture
  // entry.
  auto* zoo = dynamic_cast<TKNewAnimalHouse*>(player->getBuilding(40));
  ASSERT_NE(nullptr, zoo);
  EXPECT_EQ(13, zoo->isoX);
  EXPECT_EQ(81, zoo->isoY);
  EXPECT_EQ("0", zoo->direction);
  EXPECT_EQ(2, zoo->getAnimalCount());
  auto* well = dynamic_cast<TKWishWell*>(player->getBuilding(50));
  ASSERT_NE(nullptr, well);
  EXPECT_EQ(300, well->costCoin);
  ASSERT_NE(nullptr, well->wishingTimeByIndex);  // the controller's settings
  EXPECT_STREQ("180", well->wishingTimeByIndex->valueForKey("2")->getCString());
  EXPECT_EQ(16, well->playerLevel);
  auto* pets = dynamic_cast<TKPetBuilding*>(player->getBuilding(30));
  ASSERT_NE(nullptr, pets);
  EXPECT_EQ(2, pets->getAnimalCount());

  // Garbage: every placement but the two cleared ones; those are taken out
  // of the server's list, the unknown one stays.
  std::vector<Listed> garbage = listed(player->garbageList);
  EXPECT_EQ(TKModelRows::playerGarbageItemRows().size() - 2, garbage.size());
  for (const Listed& g : garbage) {
    EXPECT_NE(101, g.dataId);
    EXPECT_NE(105, g.dataId);
  }
  auto* cleared = dynamic_cast<CCDictionary*>(world->objectForKey("garbages"));
  // initBuildings edits the dictionary it is given, so each test loads the fixture anew instead of
  // reusing one.
  ASSERT_EQ(1u, cleared->count());
  EXPECT_STREQ("999", cleared->valueForKey("2")->getCString());

  // Event debris: the placements the server lists, with its help values.
  ASSERT_EQ(2u, player->activityGarbageList->count());
  auto* first = static_cast<TKActivityGarbages*>(player->activityGarbageList->objectAtIndex(0));
  auto* second = static_cast<TKActivityGarbages*>(player->activityGarbageList->objectAtIndex(1));
  EXPECT_EQ(501, first->dataId);
  EXPECT_EQ(503, second->dataId);
  // The second debris keeps the server's help state, its helper's uid and the catalogue row for
  // 610002.
  EXPECT_EQ(2, second->helpedState);
  EXPECT_EQ(1234, second->helpedUid);
  EXPECT_EQ(TKModelRows::activityGarbage(610002), second->activityGarbageRow);
}

TEST_F(Factories, ChannelDecidesOneDecoration) {
  gamekit::ScopedChannel store("quellan");
  activePlayer()->initBuildings(worldtest::loadWorldFixture());
  // Under the "quellan" channel, data id 8 (item 230093 in the own-farm list) is not built, while
  // data id 6 still is.
  EXPECT_EQ(nullptr, activePlayer()->getBuilding(8));
  EXPECT_EQ(nullptr, activePlayer()->getBuilding(7));  // never listed
  EXPECT_NE(nullptr, activePlayer()->getBuilding(6));
}

TEST_F(Factories, EventDebrisNeedsLevelSixteen) {
  struct {
    bool visiting;
    int level;
    unsigned int debris;
  } cases[] = {{false, 16, 2}, {false, 15, 0}, {true, 16, 1}, {true, 15, 0}};
  for (const auto& c : cases) {
    TKPlayer* owner = TKPlayer::create();
    owner->level = c.level;
    // When visiting, the viewer is at level 40, so the 0 for a level-15 friend shows that the farm
    // owner's level decides.
    activePlayer()->level = c.visiting ? 40 : c.level;
    if (c.visiting) {
      TillKeep::TKGameController::shared()->setNeighbor(owner);
    }
    TKPlayer* shown = c.visiting ? owner : activePlayer();
    // This stale debris is not counted in the results, even when the level gives 0, so the list is
    // replaced.
    shown->activityGarbageList->addObject(TKActivityGarbages::create());  // a former world
    shown->initBuildings(worldtest::loadWorldFixture());
    EXPECT_EQ(c.debris, shown->activityGarbageList->count())
        << (c.visiting ? "friend" : "own") << " farm, level " << c.level;
    // Clears the neighbour so the next case starts on the own farm.
    TillKeep::TKGameController::shared()->setNeighbor(nullptr);
  }
  // Without the key no event debris is left over either.
  CCDictionary* world = worldtest::loadWorldFixture();
  world->removeObjectForKey("activityGarbages");
  // Level 30 passes the threshold, so an empty list here comes only from the missing
  // "activityGarbages" key.
  activePlayer()->level = 30;
  activePlayer()->initBuildings(world);
  EXPECT_EQ(0u, activePlayer()->activityGarbageList->count());
}

TEST_F(Factories, AWorldWithoutLists) {
  TKPlayer* player = activePlayer();
  // With no lists, the player has no buildings, but the garbage list still holds every garbage
  // placement from the catalogue.
  player->initBuildings(CCDictionary::create());
  EXPECT_EQ(0u, player->entityList->count());
  EXPECT_EQ(TKModelRows::playerGarbageItemRows().size(), player->garbageList->count());
  // A null garbage dictionary leaves the full list in place, and a null world empties the entity
  // list without failing.
  player->initGarbages(nullptr);
  EXPECT_EQ(TKModelRows::playerGarbageItemRows().size(), player->garbageList->count());
  player->initBuildings(nullptr);
  EXPECT_EQ(0u, player->entityList->count());
}

}  // namespace
