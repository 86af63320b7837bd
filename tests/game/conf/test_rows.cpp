// The two load passes of the row base and the columns of every row class.
#include <gtest/gtest.h>

#include "ConfFixture.h"

using namespace TillKeep;
using conftest::ConfTest;
using conftest::texts;
using conftest::Texts;
using engine2d::CCArray;

namespace {

// The row document mixes bad numbers ("abc", "120x", "x"), padded ids (0230014, 0600004, 040033)
// that only the item-id lookup finds, every list separator, empty list items and an empty
// input_id.
const char* const kRowDocument = R"(<?xml version="1.0"?>
<db>
  <Group name="Building"/>
  <Building id="230012" name="bakery" type="workshop" grid="2,3" input_id="101|102,103"
            upgrade=",,5,," height="1.5" splashWater="1" align_grid="2" build_time="60"
            coin_cost="abc" interaction="tap" isQualilty="1"/>
  <Building id="230013" name="mill" grid="4" in_store="2" buyAlready="3"/>
  <Building id="0230014" name="padded" grid="1_1" splashWater="3" input_id="9|8"/>
  <Group name="Item"/>
  <Item id="100003" name="wheat" maxsell_coin="2.75" bait_rate="5:10|6:20" grow_second="120x"/>
  <Item id="100004" name="corn" cash_cost="3" input_id=""/>
  <Group name="Animal"/>
  <Animal id="10002" name="cow" grid="2,x" output="100050:1" step_by="1_2_3|4 5 6"/>
  <Group name="AnimalProperty"/>
  <AnimalProperty id="90001" name="walker" runSpeed="4"/>
  <Group name="AnimalRate"/>
  <AnimalRate id="95001" key="10002:10003" speed_cash="7"/>
  <Group name="Init"/>
  <Init id="700001" item_id="230012" iso_y="9" type="building"/>
  <Group name="Mission"/>
  <Mission id="800002" name="bread for the baker" complete="x" condition="320001"/>
  <Group name="Level"/>
  <Level id="5" levelupexp="10" levelupexpC="55" rewardItem="100003:2|100004:1"/>
  <Level id="6" levelupexp="20"/>
  <Group name="Garbage"/>
  <Garbage id="600001" grid="2,3" input_id="400001|400002" clean_output="exp:5"/>
  <Garbage id="600002" grid="2_3"/>
  <Garbage id="600003" grid="2 3"/>
  <Garbage id="0600004" grid="1,1"/>
  <Group name="ActivityGarbage"/>
  <ActivityGarbage id="610001" output_id="100003" grid="1,2"/>
  <Group name="PlayerGarbageItem"/>
  <PlayerGarbageItem id="650001" dataid="11" itemid="600001" iso_x="3" iso_y="4"/>
  <Group name="PlayerActivityGarbageItem"/>
  <PlayerActivityGarbageItem id="660001" dataid="12" itemid="610001" helped_state="1"/>
  <Group name="Achievement"/>
  <Achievement id="40031" stages="10,50,100" updateCount="2" title="charming"/>
  <Achievement id="40032" stages="10|50|100" stage2="1,2"/>
  <Achievement id="040033" stages="1,2"/>
  <Group name="Chest"/>
  <Chest id="110001" sell_coin="9" maxsell_coin="1.25"/>
</db>
)";

// Finds a row by id and gives null when it is missing or belongs to another class.
template <class Row>
Row* row(int id) {
  return dynamic_cast<Row*>(TKDatabaseDefault::shared()->objectForKey(id));
}

class RowTest : public ConfTest {
 protected:
  void SetUp() override {
    ConfTest::SetUp();
    // Each test loads this document before its first row lookup.
    conftest::useDocument(kRowDocument);
  }
};

TEST_F(RowTest, BaseColumnsThroughBothPasses) {
  TKDBBaseDefault* plain = TKDatabaseDefault::shared()->objectForKey(230013);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->id, 230013);
  EXPECT_EQ(plain->name, "mill");
  EXPECT_EQ(plain->singleOwnNum, 0);  // read through pass 1
  EXPECT_EQ(plain->buyAlready, 3);
  EXPECT_EQ(plain->in_store, 2);
  EXPECT_EQ(plain->unlock_level, -1);  // pass 2 only: stays at its default
  EXPECT_EQ(plain->type, "");
  TKDBBaseDefault* padded = TKDatabaseDefault::shared()->objectForKey(230014);
  ASSERT_NE(padded, nullptr);
  // The first pass looks up the text "230014", but the document holds "0230014", so singleOwnNum
  // keeps -1.
  EXPECT_EQ(padded->singleOwnNum, -1);  // pass 1 found nothing for "230014"
  EXPECT_EQ(padded->name, "padded");    // pass 2 found it by item id
  EXPECT_EQ(padded->buyAlready, 0);
  TKDBBaseDefault* bakery = TKDatabaseDefault::shared()->objectForKey(230012);
  // The base coin_cost text "abc" reads as 0.
  EXPECT_EQ(static_cast<TKDBBaseDefault*>(bakery)->coin_cost, 0);  // "abc"
}

TEST_F(RowTest, RowWithoutDocumentRowKeepsItsDefaults) {
  TKDBLocalXMLParser::shared();  // the document must be loaded for create
  // No row has id text "12" here. create still returns a row holding its defaults: id -1,
  // coin_cost -1, sort_on 0.
  TKItemDefault* none = TKItemDefault::create("12");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->id, -1);
  EXPECT_EQ(none->name, "");
  EXPECT_EQ(none->coin_cost, -1);
  EXPECT_EQ(none->sort_on, 0);
  ASSERT_NE(none->input_id, nullptr);  // arrays exist whenever the row does
  EXPECT_EQ(none->input_id->count(), 0u);
  EXPECT_EQ(none->rowClassName(), std::string("TKItemDefault"));
}

TEST_F(RowTest, BuildingColumns) {
  TKBuildingDefault* b = row<TKBuildingDefault>(230012);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->type, "workshop");
  EXPECT_EQ(b->grid, "2,3");
  EXPECT_EQ(b->gridWidth, 2);
  EXPECT_EQ(b->gridHeight, 3);
  // In "101|102,103", '|' splits the array but stays inside the Vec tokens.
  EXPECT_EQ(texts(b->input_id), (Texts{"101", "102", "103"}));
  EXPECT_EQ(b->input_idVec, (Texts{"101|102", "103"}));
  // In ",,5,,", the empty pieces are dropped from both forms, leaving only "5".
  EXPECT_EQ(texts(b->upgrade), (Texts{"5"}));
  EXPECT_EQ(b->upgradeVec, (Texts{"5"}));
  EXPECT_FLOAT_EQ(b->height, 1.5f);
  EXPECT_EQ(b->splashWater, 1);
  EXPECT_EQ(b->align_grid, 2);
  EXPECT_EQ(b->build_time, 60);
  EXPECT_EQ(b->interaction, "tap");
  EXPECT_EQ(b->isQualilty, 1);
  EXPECT_EQ(b->coin_cost, 0);
  // Own copies against base columns when the attribute is missing.
  EXPECT_EQ(b->in_store, 0);
  // The base field keeps its -1 default while the building's own copy reads the missing attribute
  // as 0.
  EXPECT_EQ(static_cast<TKDBBaseDefault*>(b)->in_store, -1);
  EXPECT_EQ(b->unlock_level, 0);
  EXPECT_EQ(static_cast<TKDBBaseDefault*>(b)->unlock_level, -1);
  EXPECT_EQ(b->speed_cash, 0);
  EXPECT_EQ(b->cd_time, 0);

  TKBuildingDefault* one = row<TKBuildingDefault>(230013);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->gridWidth, 4);
  // "4" holds one number, so gridWidth is 4 and gridHeight keeps -1.
  EXPECT_EQ(one->gridHeight, -1);
  EXPECT_EQ(one->splashWater, 0);
  EXPECT_EQ(one->build_time, 0);
  EXPECT_FLOAT_EQ(one->height, 0.0f);
  EXPECT_EQ(one->in_store, 2);

  TKBuildingDefault* padded = row<TKBuildingDefault>(230014);
  ASSERT_NE(padded, nullptr);
  EXPECT_EQ(padded->build_time, -1);  // nothing read it
  EXPECT_EQ(padded->coin_cost, -1);
  EXPECT_EQ(padded->splashWater, 3);  // pass 2 found it
  EXPECT_EQ(padded->gridWidth, 1);
  ASSERT_NE(padded->input_id, nullptr);
  EXPECT_EQ(padded->input_id->count(), 0u);  // arrays come from pass 1 only
  EXPECT_EQ(padded->input_idVec, (Texts{"9|8"}));
  // These arrays exist and are empty even though pass 1 never ran for this row.
  for (CCArray* a : {padded->assetposinfo, padded->gear_cost, padded->unlock_inputid}) {
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count(), 0u);
  }
}

TEST_F(RowTest, ItemColumns) {
  TKItemDefault* wheat = row<TKItemDefault>(100003);
  ASSERT_NE(wheat, nullptr);
  EXPECT_FLOAT_EQ(wheat->maxsell_coin, 2.75f);
  // "120x" reads as 120, stopping at the first non-digit.
  EXPECT_EQ(wheat->grow_second, 120);
  EXPECT_EQ(texts(wheat->bait_rate), (Texts{"5", "10", "6", "20"}));
  // "5:10|6:20" splits into four array items, but the tokens keep "10|6" together.
  EXPECT_EQ(wheat->bait_rateVec, (Texts{"5", "10|6", "20"}));
  ASSERT_NE(wheat->input_id, nullptr);
  EXPECT_EQ(wheat->input_id->count(), 0u);
  EXPECT_TRUE(wheat->input_idVec.empty());
  // Without the attribute, the item's copy is 0 and the base stays -1. When the attribute is
  // given, as for corn, both read 3.
  EXPECT_EQ(wheat->cash_cost, 0);
  EXPECT_EQ(static_cast<TKDBBaseDefault*>(wheat)->cash_cost, -1);
  EXPECT_EQ(wheat->sort_on, 0);
  TKItemDefault* corn = row<TKItemDefault>(100004);
  ASSERT_NE(corn, nullptr);
  EXPECT_EQ(corn->cash_cost, 3);
  EXPECT_EQ(static_cast<TKDBBaseDefault*>(corn)->cash_cost, 3);
  EXPECT_FLOAT_EQ(corn->maxsell_coin, 0.0f);
}

TEST_F(RowTest, AnimalPropertyRateInitAndMissionColumns) {
  TKAnimalDefault* cow = row<TKAnimalDefault>(10002);
  ASSERT_NE(cow, nullptr);
  EXPECT_EQ(cow->coin_cost, 0);
  EXPECT_EQ(static_cast<TKDBBaseDefault*>(cow)->coin_cost, -1);
  EXPECT_EQ(cow->picPageNum, 0);
  EXPECT_EQ(cow->gridWidth, 2);
  EXPECT_EQ(cow->gridHeight, 0);  // "x" reads 0
  EXPECT_EQ(texts(cow->output), (Texts{"100050", "1"}));
  EXPECT_EQ(texts(cow->step_by), (Texts{"1", "2", "3", "4", "5", "6"}));
  // "1_2_3|4 5 6" gives six array items, while the tokens keep "3|4" as one.
  EXPECT_EQ(cow->step_byVec, (Texts{"1", "2", "3|4", "5", "6"}));

  TKAnimalPropertyDefault* walker = row<TKAnimalPropertyDefault>(90001);
  ASSERT_NE(walker, nullptr);
  // The missing walkSpeed reads as 0.
  EXPECT_EQ(walker->walkSpeed, 0);
  EXPECT_EQ(walker->runSpeed, 4);
  EXPECT_EQ(walker->name, "walker");
  // The name is read into both the subclass and the base field.
  EXPECT_EQ(static_cast<TKDBBaseDefault*>(walker)->name, "walker");

  TKAnimalRateDefault* rate = row<TKAnimalRateDefault>(95001);
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(rate->key, "10002:10003");
  EXPECT_EQ(rate->time, 0);
  EXPECT_EQ(rate->speed_cash, 7);

  TKInitDefault* init = row<TKInitDefault>(700001);
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(init->iso_x, 0);
  EXPECT_EQ(init->iso_y, 9);
  EXPECT_EQ(init->item_id, 230012);

  TKMissionDefault* mission = row<TKMissionDefault>(800002);
  ASSERT_NE(mission, nullptr);
  // complete="x" reads as 0 through atoi.
  EXPECT_EQ(std::atoi(mission->complete.c_str()), 0);
  EXPECT_EQ(mission->name, "bread for the baker");
  EXPECT_EQ(static_cast<TKDBBaseDefault*>(mission)->name, mission->name);
  EXPECT_EQ(mission->condition, "320001");
}

TEST_F(RowTest, LevelColumns) {
  TKLevelDefault* five = row<TKLevelDefault>(5);
  ASSERT_NE(five, nullptr);
  // getLevelupexp() returns the levelupexpC value 55, not the levelupexp value 10.
  EXPECT_EQ(five->getLevelupexp(), 55);
  EXPECT_EQ(five->levelupexp, 10);
  // The document has no reward attribute, so reward is empty while rewardItem is split.
  EXPECT_EQ(texts(five->reward), Texts{});
  EXPECT_EQ(texts(five->rewardItem), (Texts{"100003", "2", "100004", "1"}));
  EXPECT_EQ(five->rewardItemVec, (Texts{"100003", "2|100004", "1"}));
  TKLevelDefault* six = row<TKLevelDefault>(6);
  ASSERT_NE(six, nullptr);
  // Without levelupexpC, getLevelupexp() gives 0 even though levelupexp is 20.
  EXPECT_EQ(six->getLevelupexp(), 0);
  EXPECT_EQ(six->charmValue, 0);
}

TEST_F(RowTest, GarbageColumns) {
  // "2,3", "2_3" and "2 3" all read as width 2 and height 3.
  for (int id : {600001, 600002, 600003}) {
    TKGarbageDefault* g = row<TKGarbageDefault>(id);
    ASSERT_NE(g, nullptr) << id;
    EXPECT_EQ(g->gridWidth, 2) << id;
    EXPECT_EQ(g->gridHeight, 3) << id;
  }
  TKGarbageDefault* g = row<TKGarbageDefault>(600001);
  EXPECT_EQ(texts(g->input_id), (Texts{"400001", "400002"}));
  EXPECT_EQ(g->input_idVec, (Texts{"400001|400002"}));
  EXPECT_EQ(g->clean_output, "exp:5");
  // A missing clean_output reads as empty text.
  EXPECT_EQ(row<TKGarbageDefault>(600002)->clean_output, "");
  // A padded id: pass 1 finds nothing, the arrays must still exist.
  TKGarbageDefault* padded = row<TKGarbageDefault>(600004);
  ASSERT_NE(padded, nullptr);
  ASSERT_NE(padded->input_id, nullptr);
  ASSERT_NE(padded->assetposinfo, nullptr);
  // The grid still reads for the padded id, while the arrays above stay empty but present.
  EXPECT_EQ(padded->gridWidth, 1);

  TKActivityGarbageDefault* event = row<TKActivityGarbageDefault>(610001);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->output_id, 100003);
  EXPECT_EQ(event->gridHeight, 2);
  TKPlayerGarbageItemDefault* placed = row<TKPlayerGarbageItemDefault>(650001);
  ASSERT_NE(placed, nullptr);
  // The missing is_lock reads as 0.
  EXPECT_EQ(placed->is_lock, 0);
  EXPECT_EQ(placed->itemid, 600001);
  EXPECT_EQ(placed->iso_y, 4);
  TKPlayerActivityGarbageItemDefault* eventPlaced = row<TKPlayerActivityGarbageItemDefault>(660001);
  ASSERT_NE(eventPlaced, nullptr);
  EXPECT_EQ(eventPlaced->helped_state, 1);
  EXPECT_EQ(eventPlaced->helped_gameuid, 0);
}

TEST_F(RowTest, AchievementAndChestColumns) {
  TKAchievementDefault* charm = row<TKAchievementDefault>(40031);
  ASSERT_NE(charm, nullptr);
  EXPECT_EQ(texts(charm->stages), (Texts{"10", "50", "100"}));
  EXPECT_EQ(charm->stagesVec, (Texts{"10", "50", "100"}));
  EXPECT_EQ(charm->updateCount, 2);
  EXPECT_EQ(charm->title, "charming");
  TKAchievementDefault* bars = row<TKAchievementDefault>(40032);
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(texts(bars->stages), (Texts{"10", "50", "100"}));
  // '|' splits the array into three stages but leaves one token, "10|50|100".
  EXPECT_EQ(bars->stagesVec, (Texts{"10|50|100"}));
  // For achievements, a missing updateCount keeps -1, and a missing title stays empty.
  EXPECT_EQ(bars->updateCount, -1);
  EXPECT_EQ(bars->title, "");
  EXPECT_EQ(texts(bars->stage1), Texts{});
  EXPECT_EQ(texts(bars->stage2), (Texts{"1", "2"}));
  TKAchievementDefault* padded = row<TKAchievementDefault>(40033);
  ASSERT_NE(padded, nullptr);
  for (CCArray* a : {padded->stages, padded->stage1, padded->stage2}) ASSERT_NE(a, nullptr);
  EXPECT_EQ(padded->stagesVec, (Texts{"1", "2"}));

  TKChestDefault* chest = row<TKChestDefault>(110001);
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->sell_coin, 9);
  // The missing number reads as 0.
  EXPECT_EQ(chest->number, 0);
  EXPECT_FLOAT_EQ(chest->maxsell_coin, 1.25f);
  ASSERT_NE(chest->assetposinfo, nullptr);
  EXPECT_EQ(chest->assetposinfo->count(), 0u);
  // Without the attribute, the chest has an empty array and an empty token list.
  EXPECT_TRUE(chest->assetposinfoVec.empty());
}

}  // namespace
