// The map-object model base: the fill from server entries and the rule that
// turns the state queries into one building state.

#include <gtest/gtest.h>

#include "Model/TKEntity.h"
#include "engine2d.h"

using namespace TillKeep;
using engine2d::CCDictionary;
using engine2d::CCString;

namespace {

// Builds a server-style entry in which every value is a CCString under its key name, so each test
// states only the keys it needs.
CCDictionary* entry(std::initializer_list<std::pair<const char*, const char*>> values) {
  CCDictionary* dict = CCDictionary::create();
  for (const auto& kv : values) {
    dict->setObject(CCString::create(kv.second), kv.first);
  }
  return dict;
}

// A freshly created model starts as kNew with no data id (-1), a one-by-one grid footprint and no
// produced list.
TEST(Entity, NewModel) {
  TKEntity* model = TKEntity::create();
  EXPECT_EQ(TKEntity::kNew, model->getBuildState());
  EXPECT_EQ(-1, model->dataId);
  EXPECT_EQ(1, model->gridWidth);
  EXPECT_EQ(1, model->gridHeight);
  EXPECT_EQ(nullptr, model->producedList);
  // The work info is expected to be an empty string object rather than null.
  EXPECT_STREQ("", model->getWorkInfo()->getCString());
}

TEST(Entity, SetDataReadsEveryKey) {
  TKEntity* model = TKEntity::create();
  // Fills every key setData is expected to read, each with a distinct value so that a key read
  // into the wrong field shows up.
  model->setData(entry({{"gameuid", "77"},
                        {"dataid", "12"},
                        {"iso_x", "-3"},
                        {"iso_y", "40"},
                        {"itemid", "230012"},
                        {"place_time", "1000"},
                        {"state", "2"},
                        {"direction", "1"},
                        {"plant_id", "100003"},
                        {"plant_time", "1100"},
                        {"harvest_time", "1200"},
                        {"harvest_cnt", "4"},
                        {"helped_uid", "88"},
                        {"harvest_state", "1,0"},
                        {"helped_state", "3"},
                        {"work_info", "a:1"},
                        {"pet1", "p1"},
                        {"pet2", "p2"},
                        {"pet3", "p3"},
                        {"feed_info", "x,y"},
                        {"movingstate", "1"},
                        {"level", "12abc"},
                        {"lv", "4"},
                        {"grids", "6"},
                        {"food_count", "9"},
                        {"reserve1", "r1"},
                        {"reserve2", "r2"}}));
  EXPECT_EQ(77, model->gameuid);
  EXPECT_EQ(12, model->dataId);
  EXPECT_EQ(-3, model->isoX);
  EXPECT_EQ(40, model->isoY);
  EXPECT_EQ(230012, model->itemId);
  EXPECT_EQ(1000, model->placeTime);
  EXPECT_EQ(2, model->state);
  EXPECT_EQ("1", model->direction);
  EXPECT_EQ(100003, model->plantId);
  EXPECT_EQ(1100, model->plantTime);
  EXPECT_EQ(1200, model->harvestTime);
  EXPECT_EQ(4, model->harvestCnt);
  EXPECT_EQ(88, model->helpedUid);
  EXPECT_EQ("1,0", model->harvestState);
  EXPECT_EQ(3, model->helpedState);
  EXPECT_EQ("a:1", model->workInfo);
  EXPECT_EQ("p1", model->pet1);
  EXPECT_EQ("p2", model->pet2);
  EXPECT_EQ("p3", model->pet3);
  EXPECT_EQ("x,y", model->feedInfo);
  EXPECT_EQ(1, model->movingState);
  EXPECT_EQ(12, model->level);  // leading digits
  EXPECT_EQ(4, model->lv);
  EXPECT_EQ(6, model->grids);
  EXPECT_EQ(9, model->foodCount);
  EXPECT_EQ("r1", model->reserve1);
  EXPECT_EQ("r2", model->reserve2);
  // setData does not touch buildState, so the state only changes through setState or
  // setBuildingState.
  EXPECT_EQ(TKEntity::kNew, model->getBuildState());  // the state is not recomputed

  // A second fill overwrites every keyed field, absent keys included.
  model->setData(entry({{"itemid", "9"}, {"level", "x5"}}));
  // "x5" has no leading digits, so it reads as 0, while "12abc" above read as 12.
  EXPECT_EQ(0, model->level);
  EXPECT_EQ("", model->direction);
  EXPECT_EQ(0, model->dataId);
  EXPECT_EQ("", model->reserve2);
  EXPECT_EQ(9, model->itemId);

  // A value that is not text reads as absent.
  CCDictionary* odd = entry({{"level", "5"}});
  // A dictionary stored under iso_x replaces the text value, so setData finds a non-text object
  // there.
  odd->setObject(CCDictionary::create(), "iso_x");
  model->isoX = 7;
  model->setData(odd);
  // The preset 7 shows that the non-text value is written as 0 rather than skipped.
  EXPECT_EQ(0, model->isoX);
  EXPECT_EQ(5, model->level);
}

TEST(Entity, GridPlaceKeptFarBeyondTheMapButNearNoLimit) {
  // A place is kept as sent unless it lies near the integer limits, where
  // adding an object's footprint to it would overflow; such a place stays
  // far off the map.
  struct Case {
    const char* sent;
    int kept;
  } cases[] = {{"-3", -3},
               {"150", 150},
               {"1048576", 1048576},
               {"1048577", 1048576},
               {"2147483647", 1048576},
               {"-2147483648", -1048576},
               {"47777777777777777777", 1048576}};
  TKEntity* model = TKEntity::create();
  // Each case is sent to both axes at once, so one bound is checked for x and y.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    model->setData(entry({{"iso_x", c.sent}, {"iso_y", c.sent}}));
    EXPECT_EQ(c.kept, model->isoX);
    EXPECT_EQ(c.kept, model->isoY);
  }
}

TEST(Entity, SetDataInAnyKeyOrder) {
  // Keys in reverse order, with keys of other records in between.
  TKEntity* model = TKEntity::create();
  // Keys are found by name, so their order does not matter, and keys the model does not know
  // (cost_coin, extra) are ignored.
  model->setData(entry({{"reserve2", "z"},
                        {"cost_coin", "300"},
                        {"level", "4"},
                        {"itemid", "220001"},
                        {"extra", "x"},
                        {"gameuid", "9"},
                        {"pet3", "p"},
                        {"dataid", "-7"}}));
  EXPECT_EQ("z", model->reserve2);
  EXPECT_EQ(4, model->level);
  EXPECT_EQ(220001, model->itemId);
  EXPECT_EQ(9, model->gameuid);
  EXPECT_EQ("p", model->pet3);
  EXPECT_EQ(-7, model->dataId);
  // iso_x is absent and reads as 0.
  EXPECT_EQ(0, model->isoX);

  // A list keyed by number holds no keyed value: everything reads as absent.
  CCDictionary* numbered = CCDictionary::create();
  // The value is stored under the integer key 0, so no lookup by name finds it.
  numbered->setObject(CCString::create("5"), 0L);
  model->setData(numbered);
  EXPECT_EQ(0, model->level);
  EXPECT_EQ("", model->reserve2);
  EXPECT_EQ(0, model->dataId);
}

// setBuildingState moves the current state into previousBuildState on every call, including a call
// with the state it already has.
TEST(Entity, SetBuildingStateKeepsThePrevious) {
  TKEntity* model = TKEntity::create();
  model->setBuildingState(TKEntity::kProducing);
  EXPECT_EQ(TKEntity::kNew, model->previousBuildState);
  EXPECT_EQ(TKEntity::kProducing, model->buildState);
  model->setBuildingState(TKEntity::kProducing);
  EXPECT_EQ(TKEntity::kProducing, model->previousBuildState);
  EXPECT_EQ(TKEntity::kProducing, model->buildState);
}

// A model whose queries the test sets, to check the order of the base rule.
class Scripted : public TKEntity {
 public:
  CREATE_FUNC(Scripted);
  // Every query starts false, so a case raises only the queries it names.
  bool constructing = false, complete = false, waiting = false, producing = false, half = false,
       withered = false, ripe = false;
  bool isConstructing() override { return constructing; }
  bool isConstructionComplete() override { return complete; }
  bool isWaittingProducing() override { return waiting; }
  bool isProducing() override { return producing; }
  bool isProductingHalfPassed() override { return half; }
  bool isWithered() override { return withered; }
  bool isReadyToHarvest() override { return ripe; }
};

// One case for the base state rule: the queries to raise, the chest item id and the state expected
// afterwards.
struct RuleCase {
  const char* name;
  // Holds up to three member pointers; slots left out of a case's initialiser are null and are
  // skipped.
  bool Scripted::*set[3];
  int chest;
  TKEntity::BuildingState expected;
};

class BaseStateRule : public ::testing::TestWithParam<RuleCase> {};

// The cases pin this order: constructing, then construction complete, then waiting, then producing
// (half passed if that query holds too), then a negative chest id giving kNew, then withered, then
// ripe; with nothing holding, the state is left as it was.
TEST_P(BaseStateRule, FirstQueryThatHoldsDecides) {
  Scripted* model = Scripted::create();
  model->buildState = TKEntity::kProducingHalfPassed;  // "unchanged" is visible
  // Sets each named query to true through its member pointer.
  for (bool Scripted::*flag : GetParam().set) {
    if (flag != nullptr) {
      model->*flag = true;
    }
  }
  model->chestItemId = GetParam().chest;
  model->setState();
  EXPECT_EQ(GetParam().expected, model->getBuildState());
}

// Each case's name becomes the name of its test instance.
INSTANTIATE_TEST_SUITE_P(
    Order, BaseStateRule,
    ::testing::Values(
        RuleCase{"NothingKeepsState", {}, 0, TKEntity::kProducingHalfPassed},
        RuleCase{"NegativeChestIsNew", {}, -1, TKEntity::kNew},
        RuleCase{"ConstructingFirst",
                 {&Scripted::constructing, &Scripted::ripe},
                 0,
                 TKEntity::kConstructing},
        RuleCase{"CompleteBeforeWaiting",
                 {&Scripted::complete, &Scripted::waiting},
                 0,
                 TKEntity::kConstructionComplete},
        RuleCase{"WaitingBeforeProducing",
                 {&Scripted::waiting, &Scripted::producing},
                 0,
                 TKEntity::kWaitingToProduce},
        RuleCase{"ProducingHalf",
                 {&Scripted::producing, &Scripted::half},
                 -1,
                 TKEntity::kProducingHalfPassed},
        RuleCase{"Producing", {&Scripted::producing, &Scripted::withered}, 0, TKEntity::kProducing},
        RuleCase{"ChestBeforeWithered", {&Scripted::withered}, -5, TKEntity::kNew},
        RuleCase{
            "WitheredBeforeRipe", {&Scripted::withered, &Scripted::ripe}, 0, TKEntity::kWithered},
        RuleCase{"Ripe", {&Scripted::ripe}, 0, TKEntity::kReadyToHarvest}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

// The base rule's own producing query must be false for a model that has neither finished
// construction nor both of its lists.
TEST(Entity, BaseProducingNeedsConstructionAndBothLists) {
  Scripted* model = Scripted::create();
  // Qualifying the call with TKEntity bypasses the override in Scripted, so the base
  // implementation answers.
  EXPECT_FALSE(model->TKEntity::isProducing());
  TKEntity* plain = TKEntity::create();
  EXPECT_FALSE(plain->isProducing());
  // With every base query false and the chest id at its default, setState leaves a plain model at
  // kNew.
  plain->setState();
  EXPECT_EQ(TKEntity::kNew, plain->getBuildState());
}

}  // namespace
