// The configuration document reader and its two containers.
#include <gtest/gtest.h>

#include "ConfFixture.h"
#include "Util/Conf/TKDict.h"
#include "Util/Conf/TKDictionary.h"

using namespace engine2d;
using conftest::ConfTest;
using TillKeep::TKDBLocalXMLParser;

namespace {

// Edge cases the tests rely on: a Chest before its Group, a Group whose first attribute is
// kind="Building", a Group with no attributes, id 7 used by both an Item and a Building, the
// padded id "0012", rows with no id or no attributes, a non-numeric id, a nested element, and Item
// declared twice.
const char* const kEdgeDocument = R"(<?xml version="1.0"?>
<database version="3">
  <Chest id="110001" name="early chest"/>
  <Group name="Item"/>
  <Group kind="Building" name="ignored"/>
  <Group/>
  <Item id="7" name="seven item" coin_cost="5">text is ignored</Item>
  <Building id="7" name="seven building"/>
  <Item id="0012" name="padded"/>
  <Item name="no id"/>
  <Item/>
  <Item id="abc" name="not a number"/>
  <Group name="Chest"/>
  <Chest id="110002" name="late chest"/>
  <section>
    <Item id="31" name="nested"/>
  </section>
  <Group name="Item"/>
  <Item id="32" name="after second group"/>
</database>
)";

// The item-id index keeps the first row read for 7 (the Item). The id-text index "7" keeps the
// last one (the Building).
TEST_F(ConfTest, FirstRowWinsByItemIdLastRowWinsByIdText) {
  conftest::useDocument(kEdgeDocument);
  TKDBLocalXMLParser* reader = TKDBLocalXMLParser::shared();
  ASSERT_NE(reader, nullptr);
  ASSERT_NE(reader->itemforkey(7), nullptr);
  EXPECT_EQ(reader->itemforkey(7)->at("name"), "seven item");
  const TillKeep::TKGroupRows* buildings = reader->groupforkey("Building");
  ASSERT_NE(buildings, nullptr);  // the first attribute's value names the group
  ASSERT_EQ(buildings->count(7), 1u);
  EXPECT_EQ(buildings->at(7)->at("name"), "seven building");
  extension::TKDict* byText = reader->getObjectByKey("7");
  ASSERT_NE(byText, nullptr);
  EXPECT_STREQ(byText->valueForKey("name")->getCString(), "seven building");
  EXPECT_EQ(reader->groupforkey("Item")->at(7)->at("name"), "seven item");
}

// "0012" is item id 12, but in the text index it is found only under its exact text "0012".
TEST_F(ConfTest, IdTextAndItemIdIndexesDiffer) {
  conftest::useDocument(kEdgeDocument);
  TKDBLocalXMLParser* reader = TKDBLocalXMLParser::shared();
  ASSERT_NE(reader, nullptr);
  ASSERT_NE(reader->itemforkey(12), nullptr);
  EXPECT_EQ(reader->itemforkey(12)->at("name"), "padded");
  EXPECT_EQ(reader->getObjectByKey("12"), nullptr);
  ASSERT_NE(reader->getObjectByKey("0012"), nullptr);
  // A non-numeric id is item 0.
  ASSERT_NE(reader->itemforkey(0), nullptr);
  EXPECT_EQ(reader->itemforkey(0)->at("name"), "not a number");
  EXPECT_NE(reader->getObjectByKey("abc"), nullptr);
}

TEST_F(ConfTest, GroupMembershipNeedsAnEarlierDeclaration) {
  conftest::useDocument(kEdgeDocument);
  TKDBLocalXMLParser* reader = TKDBLocalXMLParser::shared();
  ASSERT_NE(reader, nullptr);
  const TillKeep::TKGroupRows* chests = reader->groupforkey("Chest");
  ASSERT_NE(chests, nullptr);
  EXPECT_EQ(chests->count(110001), 0u);  // came before its group
  EXPECT_EQ(chests->count(110002), 1u);
  EXPECT_NE(reader->itemforkey(110001), nullptr);
  EXPECT_NE(reader->getObjectByKey("110001"), nullptr);
  // Nesting means nothing; a second declaration keeps the rows.
  const TillKeep::TKGroupRows* items = reader->groupforkey("Item");
  for (int id : {7, 12, 0, 31, 32}) EXPECT_EQ(items->count(id), 1u) << id;
  EXPECT_EQ(items->size(), 5u);  // rows without id or attributes are unreachable
  // "ignored" is the second attribute of its Group, so it names no group. The root element never
  // becomes a group either.
  EXPECT_EQ(reader->groupforkey("ignored"), nullptr);
  EXPECT_EQ(reader->groupforkey("database"), nullptr);
  EXPECT_EQ(reader->groupforkey("Missing"), nullptr);
}

// Key 7 in the text index is the Building row. A missing column gives back one shared empty text
// that reads as 0 both as int and as float.
TEST_F(ConfTest, MissingColumnsReadAsTheSharedEmptyText) {
  conftest::useDocument(kEdgeDocument);
  extension::TKDict* row = TKDBLocalXMLParser::shared()->getObjectByKey("7");
  ASSERT_NE(row, nullptr);
  const CCString* missing = row->valueForKey("coin_cost");  // the Building row has none
  EXPECT_STREQ(missing->getCString(), "");
  EXPECT_EQ(missing->intValue(), 0);
  EXPECT_FLOAT_EQ(missing->floatValue(), 0.0f);
  // Pointer equality shows every missing key returns the same object.
  EXPECT_EQ(row->valueForKey("other"), missing);
  row->insert("object", CCArray::create());
  // A value that is not a text also reads as the shared empty text.
  EXPECT_EQ(row->valueForKey("object"), missing);  // not a text
  EXPECT_STREQ(row->valueForKey("id")->getCString(), "7");
}

// After the second useDocument, shared() returns a reader built from the new document only.
TEST_F(ConfTest, DocumentIsReadAgainAfterPurge) {
  conftest::useDocument("<db><Group name=\"Item\"/><Item id=\"1\" name=\"one\"/></db>");
  ASSERT_NE(TKDBLocalXMLParser::shared(), nullptr);
  EXPECT_EQ(TKDBLocalXMLParser::shared(), TKDBLocalXMLParser::sm_pDBLocalXMLParser);
  conftest::useDocument("<db><Group name=\"Item\"/><Item id=\"2\" name=\"two\"/></db>");
  TKDBLocalXMLParser* second = TKDBLocalXMLParser::shared();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->itemforkey(1), nullptr);
  ASSERT_NE(second->itemforkey(2), nullptr);
}

// Empty, truncated and non-XML input each leave no cached reader, so the next shared() call parses
// again.
TEST_F(ConfTest, UnreadableDocumentsGiveNoReader) {
  for (const char* xml : {"", "<db><Item id=\"1\"", "not xml at all"}) {
    conftest::useDocument(xml);
    EXPECT_EQ(TKDBLocalXMLParser::shared(), nullptr) << xml;
    EXPECT_EQ(TKDBLocalXMLParser::sm_pDBLocalXMLParser, nullptr);
  }
  // A later call tries again.
  conftest::useDocument("<db/>");
  EXPECT_NE(TKDBLocalXMLParser::shared(), nullptr);
}

// Drives the parser callbacks by hand. Attribute lists are arrays of name, value pairs ending in
// nullptr.
TEST_F(ConfTest, ElementAfterTheRootStartsANewRoot) {
  TKDBLocalXMLParser* reader = new TKDBLocalXMLParser();
  const char* atts[] = {"id", "5", nullptr};
  const char* group[] = {"name", "Item", nullptr};
  reader->startElement(nullptr, "db", atts);  // root: attributes ignored
  reader->startElement(nullptr, "Group", group);
  reader->endElement(nullptr, "Group");
  reader->endElement(nullptr, "db");
  reader->startElement(nullptr, "Item", atts);  // a new root, not a row
  reader->startElement(nullptr, "Item", atts);
  reader->textHandler(nullptr, "x", 1);
  // The second Item, under the new root, is a row. It is reachable both by item id and through the
  // Item group declared earlier.
  EXPECT_EQ(reader->itemforkey(5), reader->groupforkey("Item")->at(5));
  EXPECT_NE(reader->itemforkey(5), nullptr);
  // Gives back the reference taken when the reader was created with new.
  reader->release();
}

// Parsing works like atoi: leading spaces and a sign are accepted, reading stops at the first
// non-digit, and values outside int are clamped, so "4294967297" gives 2147483647.
TEST_F(ConfTest, ItemIdsReadLikeAtoiWithoutOverflow) {
  struct Case {
    const char* text;
    int id;
  } cases[] = {{"42", 42},
               {"007", 7},
               {" +8", 8},
               {"-3x", -3},
               {"x3", 0},
               {"", 0},
               {"12abc", 12},
               {"4294967297", 2147483647},
               {"-99999999999", -2147483647 - 1},
               {"-2147483648", -2147483647 - 1},
               {"-0", 0}};
  for (const Case& c : cases) EXPECT_EQ(TKDBLocalXMLParser::itemIdOf(c.text), c.id) << c.text;
}

// The dictionary retains a value on insert and releases it on replacement, on erase and on
// destruction. Inserting the object already stored under a key leaves its count unchanged.
TEST_F(ConfTest, DictionaryHoldsOneReferencePerValue) {
  CCString* value = new CCString("v");  // one reference, ours
  {
    TillKeep::TKDictionary<std::string, CCObject*> dict;
    dict.insert("k", value);
    EXPECT_EQ(value->retainCount(), 2u);
    dict.insert("k", value);  // the same object again stays alive
    EXPECT_EQ(value->retainCount(), 2u);
    EXPECT_EQ(dict.find("k")->second, value);
    CCString* other = new CCString("w");
    dict.insert("k", other);  // replaces and releases
    // Drops our reference, so the dictionary holds the only one, as the count of 1 below shows.
    other->release();
    EXPECT_EQ(value->retainCount(), 1u);
    EXPECT_EQ(other->retainCount(), 1u);
    dict.insert("j", value);
    EXPECT_TRUE(dict.erase("j"));
    // A second erase of the same key finds nothing and returns false.
    EXPECT_FALSE(dict.erase("j"));
    EXPECT_EQ(value->retainCount(), 1u);
    // Inserted again so the destructor's clear has a value to release, bringing the count back to
    // 1.
    dict.insert("j", value);
  }  // the destructor clears
  EXPECT_EQ(value->retainCount(), 1u);
  value->release();
}

}  // namespace
