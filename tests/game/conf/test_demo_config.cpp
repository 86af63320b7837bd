// The demo configuration Resources/database.local.xml against its source
// tables in tools/dbgen/tables/: it loads cleanly, every id the game names is
// there with the right row class, and one row of every group reads back,
// column by column, as the table has it.
#include <gtest/gtest.h>

#include <set>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "ConfFixture.h"
#include "Util/CommUtil.h"
#include "testkit/LogSink.h"

using namespace TillKeep;
using conftest::ConfTest;
using conftest::texts;
using conftest::Texts;

namespace {

using Row = std::map<std::string, std::string>;

// The rows of a designer table (RFC 4180 quoting), keyed by id.
std::map<int, Row> readTable(const std::string& group) {
  // The path is built from FARM_SOURCE_DIR. If the file cannot be opened, the text read below is
  // empty, and the function returns an empty map because only the header record exists.
  std::ifstream in(std::string(FARM_SOURCE_DIR) + "/tools/dbgen/tables/" + group + ".csv");
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  // Starts with one empty record, so the first line's cells become the header. Each newline opens
  // a new record, so a trailing newline leaves one last empty record behind.
  std::vector<std::vector<std::string>> records(1);
  std::string cell;
  bool quoted = false;
  // A small quoting state machine. Inside quotes, a doubled quote becomes one literal quote and a
  // single quote closes quoting. Commas and newlines inside quotes stay in the cell. Outside
  // quotes, a quote opens quoting wherever it appears in the cell. Example: "a,""b""" reads as the
  // one cell a,"b".
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().push_back(cell);
      cell.clear();
    } else if (c == '\n') {
      records.back().push_back(cell);
      cell.clear();
      records.emplace_back();
    } else {
      cell += c;
    }
  }
  std::map<int, Row> rows;
  // The first record names the columns, in their order.
  const std::vector<std::string>& header = records.front();
  for (size_t r = 1; r < records.size(); ++r) {
    // Skips records with fewer than two cells, such as blank lines and the empty record left by a
    // final newline.
    if (records[r].size() < 2) continue;
    Row row;
    // Cells past the header's width are dropped. A short record fills only its leading columns.
    for (size_t c = 0; c < header.size() && c < records[r].size(); ++c) {
      // Empty cells are left out of the row. A key that is present therefore always carries a
      // value, and TableCheck skips absent keys as columns the table leaves to fallbacks.
      if (!records[r][c].empty()) row[header[c]] = records[r][c];
    }
    // Keys the row by atoi of its "id" cell. A row without an id gets key 0, and operator[] adds
    // an empty "id" entry to it. A later row with the same key replaces an earlier one.
    rows[std::atoi(row["id"].c_str())] = row;
  }
  return rows;
}

// Compares every column the row class visits with the table's cell; columns
// the table leaves empty are skipped here (their fallbacks are the row tests'
// business).
class TableCheck : public TKColumnVisitor {
 public:
  // Holds the Row by reference, so the Row must outlive the check. The where_ text starts every
  // failure message.
  TableCheck(const Row& cells, std::string where) : cells_(cells), where_(std::move(where)) {}

  // Counts each visited column that has a table cell, one count per visit.
  int checked = 0;

  // Remembers which row class's columns follow. It is used only to label failure messages.
  void section(const char* className) override { section_ = className; }
  // The table cell is read with atoi, so "120x" compares as 120. The Pass argument plays no part
  // in the comparison.
  void integer(const char* attr, int& value, Pass) override {
    if (const std::string* cell = find(attr)) {
      EXPECT_EQ(value, std::atoi(cell->c_str())) << at(attr);
      ++checked;
    }
  }
  // The cell is read with atof and compared within the small tolerance of EXPECT_FLOAT_EQ.
  void decimal(const char* attr, float& value, Pass) override {
    if (const std::string* cell = find(attr)) {
      EXPECT_FLOAT_EQ(value, static_cast<float>(std::atof(cell->c_str()))) << at(attr);
      ++checked;
    }
  }
  void text(const char* attr, std::string& value, Pass) override {
    if (const std::string* cell = find(attr)) {
      EXPECT_EQ(value, *cell) << at(attr);
      ++checked;
    }
  }
  // The array form splits on all five separators, including '|'. The token form keeps '|' inside
  // its tokens, so "101|102,103" gives the array 101, 102, 103 and the tokens "101|102", "103".
  // Without a cell, both forms must be empty. A null array stops this visit only, because ASSERT
  // returns from the function.
  void list(const char* attr, engine2d::CCArray*& array,
            std::vector<std::string>& tokens) override {
    ASSERT_NE(array, nullptr) << at(attr);
    const std::string* cell = find(attr);
    Texts arrayForm, tokenForm;
    if (cell != nullptr) {
      CommUtil::splitStrByMultiSepsEx(*cell, " ,:_|", arrayForm);
      CommUtil::splitStrByMultiSepsEx(*cell, " ,:_", tokenForm);
      ++checked;
    }
    EXPECT_EQ(texts(array), arrayForm) << at(attr);
    EXPECT_EQ(tokens, tokenForm) << at(attr);
  }
  // The text must match the cell exactly and split into exactly two numbers. For example, "2,3"
  // must give first 2 and second 3.
  void grid(const char* attr, std::string& text, int& first, int& second) override {
    if (const std::string* cell = find(attr)) {
      EXPECT_EQ(text, *cell) << at(attr);
      Texts numbers;
      CommUtil::splitStrByMultiSepsEx(*cell, " ,:_", numbers);
      ASSERT_EQ(numbers.size(), 2u) << at(attr);
      EXPECT_EQ(first, std::atoi(numbers[0].c_str())) << at(attr);
      EXPECT_EQ(second, std::atoi(numbers[1].c_str())) << at(attr);
      ++checked;
    }
  }

 private:
  // Returns a pointer into the Row, or nullptr when the table gives the column no value.
  const std::string* find(const char* attr) const {
    auto it = cells_.find(attr);
    return it == cells_.end() ? nullptr : &it->second;
  }
  // Builds a label such as "Item 100003 TKItemDefault.grow_second". The section part is empty
  // until section() has been called.
  std::string at(const char* attr) const { return where_ + " " + section_ + "." + attr; }

  const Row& cells_;
  std::string where_;
  std::string section_;
};

class DemoConfigTest : public ConfTest {
 protected:
  // Dropping the shared database makes each test's first shared() call load the game's own
  // resource document again.
  void SetUp() override {
    ConfTest::SetUp();
    TKDatabaseDefault::purgeShared();
    engine2d::CCFileUtilsLinux::setResourceRoot(gamekit::gameResourceDir());
  }
};

TEST_F(DemoConfigTest, LoadsWithoutAWordAndHoldsEveryGroup) {
  // The sink is created before shared(), so it captures everything the load logs.
  testkit::LogSink log;
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  // The streamed message is evaluated only when the expectation fails. front() is therefore called
  // only when at least one line exists.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  const char* groups[] = {
      "Animal",      "Building", "Chest",          "Garbage",           "ActivityGarbage",
      "Init",        "Item",     "Level",          "PlayerGarbageItem", "PlayerActivityGarbageItem",
      "Achievement", "Mission",  "AnimalProperty", "AnimalRate"};
  // Adds up the group sizes to compare with the single id catalogue.
  size_t total = 0;
  for (const char* group : groups) {
    const std::vector<TKDBBaseDefault*>* rows = db->rowsOfGroup(group);
    ASSERT_NE(rows, nullptr) << group;
    // Each group needs exactly as many rows as its table has distinct ids, because duplicate ids
    // in a table collapse into one entry in readTable.
    EXPECT_EQ(rows->size(), readTable(group).size()) << group;
    total += rows->size();
  }
  // Ids are unique across the document: one catalogue entry per row.
  EXPECT_EQ(db->getRowsById().size(), total);
}

TEST_F(DemoConfigTest, OneRowOfEveryGroupReadsBackAsItsTable) {
  // One id from each group. Each id must also be present in that group's table.
  struct Pick {
    const char* group;
    int id;
  } picks[] = {{"Animal", 10002},
               {"Building", 270001},
               {"Chest", 110001},
               {"Garbage", 600002},
               {"ActivityGarbage", 610001},
               {"Init", 700005},
               {"Item", 100003},
               {"Level", 5},
               {"PlayerGarbageItem", 650012},
               {"PlayerActivityGarbageItem", 660003},
               {"Achievement", 40032},
               {"Mission", 830001},
               {"AnimalProperty", 90006},
               {"AnimalRate", 95001}};
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  for (const Pick& pick : picks) {
    std::map<int, Row> table = readTable(pick.group);
    ASSERT_EQ(table.count(pick.id), 1u) << pick.group << " " << pick.id;
    // The row is looked up by id across all groups and must then also belong to the list of the
    // group it was picked from.
    TKDBBaseDefault* row = db->objectForKey(pick.id);
    ASSERT_NE(row, nullptr) << pick.id;
    const std::vector<TKDBBaseDefault*>& list = *db->rowsOfGroup(pick.group);
    EXPECT_NE(std::find(list.begin(), list.end(), row), list.end()) << pick.id;
    TableCheck check(table[pick.id], std::string(pick.group) + " " + std::to_string(pick.id));
    row->visitColumns(check);
    // A bound rather than equality: a column visited by several sections counts once per visit.
    // The visits must still cover at least as many cells as the table row holds.
    EXPECT_GE(check.checked, static_cast<int>(table[pick.id].size())) << pick.id;
  }
}

TEST_F(DemoConfigTest, RowClassesSeeTheTableValues) {
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  auto* wheat = dynamic_cast<TKItemDefault*>(db->objectForKey(100003));
  ASSERT_NE(wheat, nullptr);
  EXPECT_EQ(wheat->grow_second, 120);
  EXPECT_EQ(wheat->type, "crop");
  EXPECT_EQ(wheat->data_type, "seed");
  auto* bakery = dynamic_cast<TKBuildingDefault*>(db->objectForKey(230012));
  ASSERT_NE(bakery, nullptr);
  EXPECT_EQ(bakery->type, "workshop");
  EXPECT_EQ(bakery->build_time, 300);
  EXPECT_EQ(bakery->gridWidth, 3);
  auto* bread = dynamic_cast<TKItemDefault*>(db->objectForKey(320004));
  ASSERT_NE(bread, nullptr);
  EXPECT_EQ(bread->map_item_id, 230012);
  EXPECT_EQ(texts(bread->input_id), (Texts{"100003", "3"}));
  auto* level5 = dynamic_cast<TKLevelDefault*>(db->objectForKey(5));
  ASSERT_NE(level5, nullptr);
  // Uses getLevelupexp(), which the row tests show follows levelupexpC rather than the levelupexp
  // field.
  EXPECT_EQ(level5->getLevelupexp(), 201);
}

TEST_F(DemoConfigTest, EveryIdTheGameNamesIsThere) {
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  // An ASSERT failure inside the lambda returns from the lambda only, so the loops go on to the
  // next id.
  auto expectClass = [db](int id, const char* cls) {
    TKDBBaseDefault* row = db->objectForKey(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_STREQ(row->rowClassName(), cls) << id;
  };
  for (int id : {100020, 100021, 100022, 100026, 100027, 100028, 100030, 100041, 100029, 100034,
                 100035, 100036, 100037, 100039, 100040, 100003, 320001, 334005, 350011}) {
    expectClass(id, "TKItemDefault");
  }
  expectClass(110001, "TKChestDefault");
  // The full range, including 200024, must be buildings here, even though the named-ids test does
  // not treat 200024 as a service building.
  for (int id = 200001; id <= 200036; ++id) expectClass(id, "TKBuildingDefault");
  for (int id : {220051, 230001, 230012, 230033, 280001, 230013, 230093, 240004}) {
    expectClass(id, "TKBuildingDefault");
  }
  for (int id = 230072; id <= 230075; ++id) expectClass(id, "TKBuildingDefault");
  for (int id = 230089; id <= 230092; ++id) expectClass(id, "TKBuildingDefault");
  expectClass(10002, "TKAnimalDefault");
  for (int id = 10010; id <= 10047; ++id) expectClass(id, "TKAnimalDefault");
  for (int id = 90001; id <= 90010; ++id) expectClass(id, "TKAnimalPropertyDefault");
  for (int id :
       {800002, 800003, 810001, 810002, 810003, 810004, 810005, 820001, 820002, 820003, 830001}) {
    expectClass(id, "TKMissionDefault");
  }
  expectClass(40031, "TKAchievementDefault");
  // The earlier expectClass calls for 220051 and 240004 check that these rows exist before the
  // casts below are dereferenced.
  EXPECT_EQ(dynamic_cast<TKBuildingDefault*>(db->objectForKey(220051))->type, "zoo");
  EXPECT_EQ(dynamic_cast<TKBuildingDefault*>(db->objectForKey(240004))->type, "wishWell");
  EXPECT_GE(db->m_playerGarbageItemRows.size(), 1u);
  EXPECT_GE(db->m_playerActivityGarbageItemRows.size(), 1u);
  // Every breed the animal book knows, a horse among them.
  for (const char* breed : {"pig", "rabbit", "alpaca", "horse"}) {
    bool found = false;
    // The static_cast assumes every entry in m_animalRows is a TKAnimalDefault.
    for (TKDBBaseDefault* row : db->m_animalRows) {
      found = found || static_cast<TKAnimalDefault*>(row)->breed == breed;
    }
    EXPECT_TRUE(found) << breed;
  }
}

TEST_F(DemoConfigTest, LevelsOneToSixtyFiveWithRisingThresholds) {
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  // Exactly 65 levels, stored in order, so the entry at index i must have id i + 1.
  ASSERT_EQ(db->m_levelRows.size(), 65u);
  // Both start at 0, so level 1 must already have positive experience and charm.
  int previousExp = 0, previousCharm = 0;
  for (size_t i = 0; i < db->m_levelRows.size(); ++i) {
    auto* level = static_cast<TKLevelDefault*>(db->m_levelRows[i]);
    EXPECT_EQ(level->id, static_cast<int>(i) + 1);
    EXPECT_GT(level->getLevelupexp(), previousExp) << level->id;
    EXPECT_GT(level->charmValue, previousCharm) << level->id;
    previousExp = level->getLevelupexp();
    previousCharm = level->charmValue;
    EXPECT_EQ(level->reward->count() % 2, 0u) << level->id;  // id, amount pairs
  }
}

// Rows that reference other rows must find them with the right class.
TEST_F(DemoConfigTest, ReferencesResolve) {
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  // Each placed item's itemid must resolve to a row of the matching garbage class, and
  // dynamic_cast gives null for any other class.
  for (TKDBBaseDefault* row : db->m_playerGarbageItemRows) {
    auto* placed = static_cast<TKPlayerGarbageItemDefault*>(row);
    EXPECT_NE(dynamic_cast<TKGarbageDefault*>(db->objectForKey(placed->itemid)), nullptr)
        << placed->id;
  }
  for (TKDBBaseDefault* row : db->m_playerActivityGarbageItemRows) {
    auto* placed = static_cast<TKPlayerActivityGarbageItemDefault*>(row);
    EXPECT_NE(dynamic_cast<TKActivityGarbageDefault*>(db->objectForKey(placed->itemid)), nullptr)
        << placed->id;
  }
  for (TKDBBaseDefault* row : db->m_itemRows) {
    auto* item = static_cast<TKItemDefault*>(row);
    // A map_item_id of 0 or below means the item names no building and is not looked up.
    if (item->map_item_id > 0) {
      EXPECT_NE(db->objectForKey(item->map_item_id), nullptr) << item->id;
    }
    // Reads input_idVec as id, amount pairs and looks up only the even positions. For example,
    // {"100003","3"} checks 100003. The i + 1 bound stops before an unpaired last token.
    for (size_t i = 0; i + 1 < item->input_idVec.size(); i += 2) {
      EXPECT_NE(db->objectForKey(item->input_idVec[i]), nullptr) << item->id;
    }
  }
  for (TKDBBaseDefault* row : db->m_initRows) {
    EXPECT_NE(db->objectForKey(static_cast<TKInitDefault*>(row)->item_id), nullptr) << row->id;
  }
  // A mission counts an event (its keyword) or goods that have a row.
  const std::set<std::string> keywords = {"lottery",     "openboxs",       "getfriendinfo",
                                          "tradeshop",   "friendharverst", "domate",
                                          "fruitrevive", "ordercar",       "helpnpc",
                                          "ordertrain",  "destroytree"};
  for (TKDBBaseDefault* row : db->m_missionRows) {
    auto* mission = static_cast<TKMissionDefault*>(row);
    // Missions below 840000 name one of the event keywords. Those at or above it name a row id
    // through their condition text.
    if (mission->id < 840000) {
      EXPECT_EQ(keywords.count(mission->condition), 1u) << mission->id;
    } else {
      EXPECT_NE(db->objectForKey(mission->condition), nullptr) << mission->id;
    }
  }
}

}  // namespace
