// The catalogue: groups into row classes, the id map, group lists and the
// shop order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "ConfFixture.h"

using namespace TillKeep;
using conftest::ConfTest;

namespace {

const char* const kCatalogueDocument = R"(<db>
  <Group name="Item"/>
  <Group name="Building"/>
  <Group name="Level"/>
  <Item id="300" name="item three hundred" in_store="1"/>
  <Building id="300" name="building three hundred" in_store="1"/>
  <Level id="3" levelupexpC="30"/>
  <Level id="1" levelupexpC="10"/>
  <Level id="2" levelupexpC="20"/>
  <Item id="abc" name="item zero"/>
  <Item id="200001" name="big id"/>
</db>)";

TEST_F(ConfTest, FirstGroupInLoadOrderKeepsASharedId) {
  conftest::useDocument(kCatalogueDocument);
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  TKDBBaseDefault* shared = db->objectForKey(300);
  ASSERT_NE(shared, nullptr);
  EXPECT_NE(dynamic_cast<TKBuildingDefault*>(shared), nullptr);
  EXPECT_EQ(dynamic_cast<TKItemDefault*>(shared), nullptr);
  ASSERT_EQ(db->m_itemRows.size(), 3u);
  auto it = std::find_if(db->m_itemRows.begin(), db->m_itemRows.end(),
                         [](TKDBBaseDefault* r) { return r->id == 300; });
  ASSERT_NE(it, db->m_itemRows.end());
  EXPECT_NE(dynamic_cast<TKItemDefault*>(*it), nullptr);
  EXPECT_EQ((*it)->name, "item three hundred");
  EXPECT_EQ(db->m_buildingRows.size(), 1u);
  // The second pass of every row reads the first document row with the id:
  // the Building row's shared columns come from the Item row before it.
  EXPECT_EQ(db->m_buildingRows[0]->name, "item three hundred");
  EXPECT_EQ(shared->name, "item three hundred");
  // The reader is gone once the catalogue is built.
  EXPECT_EQ(TKDBLocalXMLParser::sm_pDBLocalXMLParser, nullptr);
}

TEST_F(ConfTest, GroupListsAscendAndTextLookupsReadLikeAtoi) {
  conftest::useDocument(kCatalogueDocument);
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  ASSERT_EQ(db->m_levelRows.size(), 3u);
  for (size_t i = 0; i < db->m_levelRows.size(); ++i) {
    EXPECT_EQ(db->m_levelRows[i]->id, static_cast<int>(i) + 1);
  }
  EXPECT_EQ(db->m_itemRows.front()->id, 0);
  EXPECT_EQ(db->objectForKey("abc"), db->objectForKey(0));
  ASSERT_NE(db->objectForKey(""), nullptr);
  EXPECT_EQ(db->objectForKey("")->name, "item zero");
  EXPECT_EQ(db->objectForKey("200001")->name, "big id");
  EXPECT_EQ(db->objectForKey(4), nullptr);
  EXPECT_TRUE(db->m_animalRows.empty());  // a group the document lacks
  EXPECT_EQ(db->rowsOfGroup("Level"), &db->m_levelRows);
  EXPECT_EQ(db->rowsOfGroup("Nope"), nullptr);
  const auto& byId = db->getRowsById();
  EXPECT_TRUE(std::is_sorted(byId.begin(), byId.end()));
  EXPECT_EQ(byId.size(), 6u);  // one per item id: 0, 1, 2, 3, 300, 200001
}

TEST_F(ConfTest, MissingDocumentGivesAnEmptyCatalogue) {
  conftest::useDocument("");
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  ASSERT_NE(db, nullptr);
  for (int id : {0, 1, 300, 100003}) EXPECT_EQ(db->objectForKey(id), nullptr);
  EXPECT_EQ(db->objectForKey("100003"), nullptr);
  std::vector<TKDBBaseDefault*> shop;
  db->getShopItemList(shop);
  EXPECT_TRUE(shop.empty());
  EXPECT_TRUE(db->m_itemRows.empty());
}

// Builds a document of Item rows: id, unlock_level, unlock_charmLevel,
// in_store (-2 leaves the attribute out).
std::string shopDocument(const std::vector<std::array<int, 4>>& rows) {
  std::ostringstream xml;
  xml << "<db><Group name=\"Item\"/>";
  for (const auto& r : rows) {
    xml << "<Item id=\"" << r[0] << "\" unlock_level=\"" << r[1] << "\"";
    if (r[2] != -1) xml << " unlock_charmLevel=\"" << r[2] << "\"";
    if (r[3] != -2) xml << " in_store=\"" << r[3] << "\"";
    xml << "/>";
  }
  xml << "</db>";
  return xml.str();
}

std::vector<int> ids(const std::vector<TKDBBaseDefault*>& rows) {
  std::vector<int> out;
  for (TKDBBaseDefault* r : rows) out.push_back(r != nullptr ? r->id : -999);
  return out;
}

TEST_F(ConfTest, ShopOrderCases) {
  struct Case {
    const char* what;
    std::vector<std::array<int, 4>> rows;
    std::vector<int> expected;
  } cases[] = {
      {"unlock level, then higher id first",
       {{5, 3, -1, 0}, {9, 3, -1, 0}, {2, 1, -1, 0}},
       {2, 9, 5}},
      {"charm levels decide between charm rows", {{7, 1, 4, 0}, {8, 9, 2, 0}}, {8, 7}},
      {"in_store -1 and missing are left out, 0 is in",
       {{1, 1, -1, -1}, {2, 1, -1, 0}, {3, 1, -1, -2}, {4, 2, -1, 6}},
       {2, 4}},
      {"mixed pairs go by unlock level", {{10, 5, 1, 0}, {11, 3, -1, 0}}, {11, 10}},
  };
  for (const Case& c : cases) {
    conftest::useDocument(shopDocument(c.rows));
    std::vector<TKDBBaseDefault*> shop;
    TKDatabaseDefault::shared()->getShopItemList(shop);
    EXPECT_EQ(ids(shop), c.expected) << c.what;
  }
}

TEST_F(ConfTest, ShopListSortsRowsTheCallerAlreadyHeld) {
  conftest::useDocument(shopDocument({{5, 3, -1, 0}, {9, 3, -1, 0}, {2, 1, -1, -1}}));
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  std::vector<TKDBBaseDefault*> shop{db->objectForKey(2), nullptr};
  db->getShopItemList(shop);
  EXPECT_EQ(ids(shop), (std::vector<int>{2, 9, 5, -999}));  // null rows go last
}

// Charm rows and plain rows interleaved make the pairwise rule cyclic (a
// before b by charm, b before c and c before a by unlock level). The list
// must still hold every row once, in an order that does not depend on the
// order the rows came in, with each kind in its own order.
TEST_F(ConfTest, ShopOrderStaysWellDefinedOnCyclicRows) {
  std::vector<std::array<int, 4>> rows;
  std::mt19937 random(7);
  for (int id = 1; id <= 60; ++id) {
    const bool charm = id % 3 == 0;
    rows.push_back(
        {id, static_cast<int>(random() % 20), charm ? static_cast<int>(random() % 5) : -1, 0});
  }
  conftest::useDocument(shopDocument(rows));
  TKDatabaseDefault* db = TKDatabaseDefault::shared();
  std::vector<TKDBBaseDefault*> first;
  db->getShopItemList(first);
  ASSERT_EQ(first.size(), rows.size());
  std::vector<int> sortedIds = ids(first);
  std::sort(sortedIds.begin(), sortedIds.end());
  EXPECT_EQ(std::adjacent_find(sortedIds.begin(), sortedIds.end()), sortedIds.end());

  // The same rows held by the caller in another order, plus the appended
  // copies: every row comes out twice, side by side, in the same order.
  std::vector<TKDBBaseDefault*> again = first;
  std::shuffle(again.begin(), again.end(), random);
  db->getShopItemList(again);
  ASSERT_EQ(again.size(), 2 * first.size());
  again.erase(std::unique(again.begin(), again.end()), again.end());
  EXPECT_EQ(ids(again), ids(first));
  for (size_t i = 0; i + 1 < first.size(); ++i) {
    TKDBBaseDefault* a = first[i];
    TKDBBaseDefault* b = first[i + 1];
    if ((a->unlock_charmLevel != -1) == (b->unlock_charmLevel != -1)) {
      EXPECT_FALSE(fbnObjCompare(b, a)) << a->id << " before " << b->id;
    }
  }
}

TEST_F(ConfTest, PairwiseShopRule) {
  struct Row : TKDBBaseDefault {
    Row(int i, int level, int charm) {
      id = i;
      unlock_level = level;
      unlock_charmLevel = charm;
    }
  };
  Row a(1, 5, -1), b(2, 5, -1), c(3, 1, 2), d(4, 9, 1);
  EXPECT_TRUE(fbnObjCompare(&b, &a));   // equal level: higher id first
  EXPECT_FALSE(fbnObjCompare(&a, &a));  // irreflexive
  EXPECT_TRUE(fbnObjCompare(&d, &c));   // both charm rows: by charm level
  EXPECT_TRUE(fbnObjCompare(&c, &a));   // mixed: by unlock level
  EXPECT_TRUE(fbnObjCompare(&a, nullptr));
  EXPECT_FALSE(fbnObjCompare(nullptr, &a));
  EXPECT_FALSE(fbnObjCompare(nullptr, nullptr));
}

}  // namespace
