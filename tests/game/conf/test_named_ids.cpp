// Every item and building id the game's features name, with the role they
// give it, against the demo configuration Resources/database.local.xml: each
// is there with the row class, type and data type its role needs, and the
// rows that belong to a building name it.
#include <gtest/gtest.h>

#include <string>

#include "ConfFixture.h"

using namespace TillKeep;

namespace {

// One id the game uses, with the checks its role needs. An empty string or 0 in a field turns that
// check off.
struct Role {
  int id;
  const char* feature;   // what the game does with the id
  const char* rowClass;  // the catalogue row class
  const char* type;      // the "type" column ("" when any)
  const char* dataType;  // the "data_type" column ("" when any)
  // Three cases: a positive value must equal the item's map_item_id, a negative value requires it
  // to be 0 or below, and 0 skips the check.
  int mapItemId;         // the "map_item_id" column, 0 when not checked
};

const char* const kItem = "TKItemDefault";
const char* const kBuilding = "TKBuildingDefault";

// Each entry is checked on its own, so an id may appear in several roles.
const Role kRoles[] = {
    // Currencies and the reward kinds the packages and the HUD know.
    {100020, "cash (reward kind \"points\")", kItem, "currency", "", 0},
    {100021, "coins (reward kind \"coin\")", kItem, "currency", "", 0},
    {100022, "experience (reward kind \"exp\")", kItem, "currency", "", 0},
    {100038, "suns, the merchants' currency", kItem, "currency", "", 0},
    {100029, "train score, flown to the storage", kItem, "", "", 0},
    {100034, "visit energy (the given amount)", kItem, "", "", 0},
    {100035, "big visit energy (always 3)", kItem, "", "", 0},
    {100036, "thank-you letter (reward kind \"giftcard\")", kItem, "", "", 0},
    {100037, "charm (reward kind \"charm\")", kItem, "", "", 0},
    {100039, "red card", kItem, "", "", 0},
    {100040, "football", kItem, "", "", 0},
    {100023, "chest goods, neither flown nor credited", kItem, "", "", 0},
    {100024, "the package item cash rewards add to", kItem, "", "", 0},
    {100016, "the dog's day-seven reward", kItem, "", "", 0},
    // Tickets, and the gear that pays workshop stars (the tickets' package).
    {100026, "ticket", kItem, "ticket", "ticket", 0},
    {100027, "ticket", kItem, "ticket", "ticket", 0},
    {100028, "ticket", kItem, "ticket", "ticket", 0},
    {100030, "ticket", kItem, "ticket", "ticket", 0},
    {100041, "gear, paying workshop stars", kItem, "gear", "gear", 0},
    // Crops.
    {320001, "first crop: planted and harvested by the tutorial, asked by the first order", kItem,
     "crop", "seed", 220001},
    {100003, "crop asked by the sample orders and the VIP box", kItem, "crop", "seed", 220001},
    {350011, "seed the last-seed warning leaves out", kItem, "crop", "seed", 0},
    // Materials of upgrades and expansions (no building makes them).
    {100004, "seed barn upgrade material", kItem, "material", "material", -1},
    {100005, "seed barn upgrade material", kItem, "material", "material", -1},
    {100006, "seed barn upgrade material", kItem, "material", "material", -1},
    {100007, "material barn upgrade material", kItem, "material", "material", -1},
    {100008, "material barn upgrade material", kItem, "material", "material", -1},
    {100009, "material barn upgrade material", kItem, "material", "material", -1},
    {100031, "farm expansion material", kItem, "material", "material", -1},
    {100032, "farm expansion material", kItem, "material", "material", -1},
    {100033, "farm expansion material", kItem, "material", "material", -1},
    {100012, "material a train asks for", kItem, "material", "", 0},
    {100013, "material reward", kItem, "material", "", 0},
    {100042, "rate stone, bought with cash", kItem, "material", "", 0},
    {333011, "animal food of the mating tip", kItem, "", "", 0},
    // Tools.
    {100010, "clearing tool reported to the merchants", kItem, "gear", "", 0},
    {100011, "clearing tool reported to the merchants", kItem, "gear", "", 0},
    {350001, "catching tool for the thief", kItem, "", "", 0},
    {520001, "bait, belonging to a fishpond", kItem, "", "", 280011},
    // Workshop products.
    {334005, "tutorial product of the sugar mill, asked by the first visitor's order", kItem, "",
     "", 230013},
    // The chest.
    {110001, "chest placed by the chest manager", "TKChestDefault", "", "", 0},
    // Buildings.
    {220001, "crop plot", kBuilding, "farmland", "", 0},
    {220007, "pasture of the tutorial", kBuilding, "pasture", "", 0},
    {220051, "zoo-animal house", kBuilding, "zoo", "", 0},
    {230001, "seed barn", kBuilding, "decoration", "", 0},
    {230002, "material barn", kBuilding, "decoration", "", 0},
    {230012, "workshop with upgrade rates, bought in the tutorial", kBuilding, "workshop", "", 0},
    {230013, "tutorial workshop", kBuilding, "workshop", "", 0},
    {230033, "workshop with upgrade rates", kBuilding, "workshop", "", 0},
    {280001, "workshop with upgrade rates", kBuilding, "workshop", "", 0},
    {230025, "the mine", kBuilding, "workshop", "", 0},
    {230037, "the train", kBuilding, "workshop", "", 0},
    {240004, "the wishing well", kBuilding, "wishWell", "", 0},
    {280011, "fishpond", kBuilding, "fish", "", 0},
    {280012, "fishpond", kBuilding, "fish", "", 0},
    {280013, "fishpond", kBuilding, "fish", "", 0},
    {280014, "fishpond", kBuilding, "fish", "", 0},
    {230093, "the winnower decoration", kBuilding, "decoration", "", 0},
    {230095, "click-animated decoration (fireworks)", kBuilding, "decoration", "", 0},
    {230096, "click-animated decoration (bird)", kBuilding, "decoration", "", 0},
    {230105, "mischief decoration", kBuilding, "decoration", "", 0},
    {230070, "letter box reward", kBuilding, "decoration", "", 0},
    {230071, "letter box reward", kBuilding, "decoration", "", 0},
    {230104, "letter box reward", kBuilding, "decoration", "", 0},
    {230100, "VIP box reward", kBuilding, "decoration", "", 0},
    {231000, "decoration allowed at the map's back edge", kBuilding, "", "", 0},
    {230072, "statue reward (pig)", kBuilding, "", "", 0},
    {230073, "statue reward (pig)", kBuilding, "", "", 0},
    {230074, "statue reward (alpaca)", kBuilding, "", "", 0},
    {230075, "statue reward (alpaca)", kBuilding, "", "", 0},
    {230089, "statue reward (rabbit)", kBuilding, "", "", 0},
    {230090, "statue reward (rabbit)", kBuilding, "", "", 0},
    {230091, "statue reward (horse)", kBuilding, "", "", 0},
    {230092, "statue reward (horse)", kBuilding, "", "", 0},
};

// Fixed service buildings 200001 to 200036 (200024 is not one).
bool isServiceBuilding(int id) { return id >= 200001 && id <= 200036 && id != 200024; }

class NamedIdsTest : public conftest::ConfTest {
 protected:
  // Also drops the shared document reader, so the database is rebuilt from a fresh parse of the
  // game's resources.
  void SetUp() override {
    ConfTest::SetUp();
    TKDatabaseDefault::purgeShared();
    TKDBLocalXMLParser::purgeShared();
    engine2d::CCFileUtilsLinux::setResourceRoot(gamekit::gameResourceDir());
  }
};

TEST_F(NamedIdsTest, EveryNamedIdHasTheRowItsRoleNeeds) {
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  for (const Role& role : kRoles) {
    // Failure label such as "520001 (bait, belonging to a fishpond)".
    const std::string what = std::to_string(role.id) + " (" + role.feature + ")";
    TKDBBaseDefault* row = db->objectForKey(role.id);
    ASSERT_NE(row, nullptr) << what;
    EXPECT_STREQ(row->rowClassName(), role.rowClass) << what;
    // Starts from the base row's columns. The row tests show the item and building classes keep
    // their own copies, so those copies replace the base values below. Other classes keep the base
    // values and report mapItemId 0.
    std::string type = row->type;
    std::string dataType = row->data_type;
    int mapItemId = 0;
    if (auto* item = dynamic_cast<TKItemDefault*>(row)) {
      type = item->type;
      dataType = item->data_type;
      mapItemId = item->map_item_id;
    } else if (auto* building = dynamic_cast<TKBuildingDefault*>(row)) {
      type = building->type;
    }
    // An empty role string is detected by its first character and skips the comparison.
    if (*role.type != '\0') {
      EXPECT_EQ(type, role.type) << what;
    }
    if (*role.dataType != '\0') {
      EXPECT_EQ(dataType, role.dataType) << what;
    }
    // For example, 520001 must name 280011. The materials marked -1 pass when map_item_id is 0 or
    // any negative value.
    if (role.mapItemId > 0) {
      EXPECT_EQ(mapItemId, role.mapItemId) << what;
    } else if (role.mapItemId < 0) {
      EXPECT_LE(mapItemId, 0) << what;  // no building makes or holds it
    }
  }
  // Walks 200001 to 200036 and skips 200024 through isServiceBuilding. The dynamic_cast fails for
  // any row that is not a building.
  for (int id = 200001; id <= 200036; ++id) {
    if (!isServiceBuilding(id)) continue;
    auto* row = dynamic_cast<TKBuildingDefault*>(db->objectForKey(id));
    ASSERT_NE(row, nullptr) << id << " (fixed service building)";
  }
}

TEST_F(NamedIdsTest, TheFirstCropGrowsOnThePlotAndNoWorkshopMakesIt) {
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  auto* crop = dynamic_cast<TKItemDefault*>(db->objectForKey(320001));
  ASSERT_NE(crop, nullptr);
  EXPECT_GT(crop->grow_second, 0);
  EXPECT_EQ(crop->unlock_level, 1);
  // A second_to_output of 0 or below means no production time is set for the crop.
  EXPECT_LE(crop->second_to_output, 0);  // grown, not made
  // No workshop lists it among its products, and the sugar mill lists the
  // tutorial product.
  bool millMakesIt = false;
  // Compares every token of every building's input_idVec against the product ids, exactly and as
  // whole tokens.
  for (TKDBBaseDefault* row : db->m_buildingRows) {
    auto* building = static_cast<TKBuildingDefault*>(row);
    for (const std::string& product : building->input_idVec) {
      EXPECT_NE(product, "320001") << building->id;
      // Becomes true only when building 230013 itself lists the token "334005".
      millMakesIt = millMakesIt || (building->id == 230013 && product == "334005");
    }
  }
  EXPECT_TRUE(millMakesIt);
}

}  // namespace
