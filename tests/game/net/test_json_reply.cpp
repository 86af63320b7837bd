// The reply reader: JSON text to engine containers, and its bounds.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Util/Net/TKJsonReply.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"

using engine2d::CCDictElement;
using engine2d::CCDictionary;
using engine2d::CCString;
using TillKeep::TKJsonReply;

namespace {

// Gives "<missing>" for a null dictionary, an absent key or a value that is not a string, so a
// chained lookup through a missing level fails the comparison instead of crashing.
std::string str(CCDictionary* d, const char* key) {
  CCString* s = d ? dynamic_cast<CCString*>(d->objectForKey(key)) : nullptr;
  return s ? s->getCString() : std::string("<missing>");
}

// Null in gives null out, so nested lookups can be chained.
CCDictionary* dict(CCDictionary* d, const char* key) {
  return d ? dynamic_cast<CCDictionary*>(d->objectForKey(key)) : nullptr;
}

class JsonReplyTest : public ::testing::Test {
 protected:
  // Pops the autorelease pool after each test, so objects that parse() returned autoreleased are
  // released between tests.
  void TearDown() override { engine2d::CCPoolManager::sharedPoolManager()->pop(); }
};

// Scalars keep the text written in the reply: numbers are not rounded or reformatted, true, false
// and null stay as words, and escapes are decoded to UTF-8.
TEST_F(JsonReplyTest, ScalarsKeepTheirWrittenText) {
  CCDictionary* d = TKJsonReply::parse(
      R"({"s":"a\"b\u00e9\n","i":-12,"big":123456789012345678901234567890,"f":1.50e3,)"
      R"("t":true,"n":false,"z":null,"e":""})");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(str(d, "s"), "a\"b\xC3\xA9\n");
  EXPECT_EQ(str(d, "i"), "-12");
  EXPECT_EQ(str(d, "big"), "123456789012345678901234567890");
  EXPECT_EQ(str(d, "f"), "1.50e3");
  EXPECT_EQ(str(d, "t"), "true");
  EXPECT_EQ(str(d, "n"), "false");
  EXPECT_EQ(str(d, "z"), "null");
  EXPECT_EQ(str(d, "e"), "");
  // valueForKey converts the stored text when a number is asked for.
  EXPECT_EQ(d->valueForKey("i")->intValue(), -12);
}

// Each array becomes a dictionary keyed "0", "1" and so on.
TEST_F(JsonReplyTest, ArraysBecomeIndexKeyedDictionariesInOrder) {
  CCDictionary* d =
      TKJsonReply::parse(R"({"response":[{"status":1},[],"x",7,{"a":{"b":[1,[2]]}}]})");
  ASSERT_NE(d, nullptr);
  CCDictionary* r = dict(d, "response");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->count(), 5u);
  EXPECT_EQ(str(dict(r, "0"), "status"), "1");
  ASSERT_NE(dict(r, "1"), nullptr);
  EXPECT_EQ(dict(r, "1")->count(), 0u);
  EXPECT_EQ(str(r, "2"), "x");
  EXPECT_EQ(str(r, "3"), "7");
  // Element 4, then a, then b gives [1,[2]]; its element 1 is [2], and that array's element 0 is
  // "2".
  EXPECT_EQ(str(dict(dict(dict(dict(r, "4"), "a"), "b"), "1"), "0"), "2");
  // Iteration follows the array order.
  std::string keys;
  CCDictElement* e = nullptr;
  CCDICT_FOREACH(r, e) { keys += e->getStrKey(); }
  EXPECT_EQ(keys, "01234");
}

TEST_F(JsonReplyTest, LongArraysKeepEveryIndexKeyInOrder) {
  // Index keys of several digits (written without formatting) and mixed
  // long and short texts.
  std::string text = R"({"list":[)";
  // Builds 1005 entries with the odd ones padded by forty x's, so the index keys run from one
  // digit to four.
  for (int i = 0; i < 1005; ++i) {
    text += (i ? "," : "") + std::string("\"") + std::to_string(i) +
            (i % 2 ? std::string(40, 'x') : std::string()) + "\"";
  }
  text += "]}";
  CCDictionary* list = dict(TKJsonReply::parse(text), "list");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1005u);
  int expected = 0;
  CCDictElement* e = nullptr;
  CCDICT_FOREACH(list, e) {
    ASSERT_EQ(std::string(e->getStrKey()), std::to_string(expected));
    std::string value = static_cast<CCString*>(e->getObject())->m_sString;
    EXPECT_EQ(value, std::to_string(expected) + (expected % 2 ? std::string(40, 'x') : ""));
    ++expected;
  }
  for (const char* key : {"0", "9", "10", "99", "100", "999", "1000", "1004"}) {
    EXPECT_EQ(str(list, key).substr(0, std::strlen(key)), key) << key;
  }
  // There is no key past the last index and no zero-padded form of an index.
  EXPECT_EQ(list->objectForKey("1005"), nullptr);
  EXPECT_EQ(list->objectForKey("01"), nullptr);
}

TEST_F(JsonReplyTest, LaterDuplicateMemberWins) {
  CCDictionary* d = TKJsonReply::parse(R"({"a":"1","b":2,"a":{"x":"y"}})");
  ASSERT_NE(d, nullptr);
  // Two members, not three: the second "a" replaces the first.
  EXPECT_EQ(d->count(), 2u);
  EXPECT_EQ(str(dict(d, "a"), "x"), "y");
  // Like any replaced key, the duplicate moves to the end of the order.
  std::string keys;
  CCDictElement* e = nullptr;
  CCDICT_FOREACH(d, e) { keys += e->getStrKey(); }
  EXPECT_EQ(keys, "ba");
}

TEST_F(JsonReplyTest, RootsThatAreNotObjectsGiveEmptyDictionaries) {
  for (const char* text : {"[1,2,3]", "\"text\"", "42", "null", "  {}  "}) {
    CCDictionary* d = TKJsonReply::parse(text);
    ASSERT_NE(d, nullptr) << text;
    // A root that is not an object gives an empty dictionary rather than null, and spaces around
    // {} are accepted.
    EXPECT_EQ(d->count(), 0u) << text;
  }
}

struct BadCase {
  const char* name;
  std::string text;
};

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(JsonReplyTest, MalformedTruncatedAndOverLimitTextsAreRefused) {
  TKJsonReply::Limits small;
  small.maxDepth = 8;
  small.maxValues = 10;
  small.maxStringBytes = 16;
  // Under these limits, nested(8) inside an object is depth 9 and refused, while nested(7) is
  // depth 8 and passes. Ten numbers plus the array and the root make 12 values against a limit of
  // 10, while eight numbers make exactly 10. A 17-byte string or key is over the 16-byte limit.
  small.maxBytes = 200;
  const BadCase cases[] = {
      {"empty", ""},
      {"html", "<html>502 Bad Gateway</html>"},
      {"truncated", R"({"response":[{"status":1,"data":{"a")"},
      {"trailing garbage", "{} x"},
      {"two roots", "{}{}"},
      {"zero byte after root", std::string("{}\0{}", 5)},
      {"zero byte in string", std::string("{\"a\":\"b\0c\"}", 11)},
      {"bad escape", R"({"a":"\q"})"},
      {"invalid utf8", "{\"a\":\"\xff\xfe\"}"},
      {"single quotes", "{'a':1}"},
      {"too deep", "{\"a\":" + nested(8) + "}"},
      {"too many values", "{\"a\":[1,2,3,4,5,6,7,8,9,10]}"},
      {"long string", R"({"a":"0123456789abcdefg"})"},
      {"long key", R"({"0123456789abcdefg":1})"},
      {"too many bytes", "{\"a\":\"" + std::string(190, ' ') + "\"}"},
  };
  for (const BadCase& c : cases) {
    // parseRetained takes a pointer and a length, so the cases with a zero byte are read in full.
    EXPECT_EQ(TKJsonReply::parseRetained(c.text.data(), c.text.size(), small), nullptr) << c.name;
  }
  // Just inside the bounds.
  EXPECT_NE(TKJsonReply::parse("{\"a\":" + nested(7) + "}", small), nullptr);
  EXPECT_NE(TKJsonReply::parse(R"({"a":[1,2,3,4,5,6,7,8]})", small), nullptr);
}

std::string valuesReply(std::size_t scalars) {
  std::string text = "{\"a\":[";
  for (std::size_t i = 0; i < scalars; ++i) text += i ? ",1" : "1";
  return text + "]}";
}

TEST_F(JsonReplyTest, DefaultLimitsFitRealRepliesAndNoMore) {
  // A whole farm's reply is a few kilobytes and a few hundred values.
  EXPECT_EQ(TKJsonReply::kDefaultMaxBytes, 2u * 1024u * 1024u);
  EXPECT_EQ(TKJsonReply::kDefaultMaxValues, 100000u);
  // The root object and the array count as values too.
  std::string atCap = valuesReply(TKJsonReply::kDefaultMaxValues - 2);
  std::string overCap = valuesReply(TKJsonReply::kDefaultMaxValues - 1);
  CCDictionary* d = TKJsonReply::parse(atCap);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(static_cast<CCDictionary*>(d->objectForKey("a"))->count(),
            TKJsonReply::kDefaultMaxValues - 2);
  EXPECT_EQ(TKJsonReply::parse(overCap), nullptr);

  std::string pad = "{\"a\":1}";
  // A reply padded with spaces to exactly 2 MiB passes and one more byte is refused, so trailing
  // whitespace counts toward the size.
  std::string full = pad + std::string(TKJsonReply::kDefaultMaxBytes - pad.size(), ' ');
  EXPECT_NE(TKJsonReply::parse(full), nullptr);
  full += ' ';
  EXPECT_EQ(TKJsonReply::parse(full), nullptr);
}

TEST_F(JsonReplyTest, DeepNestingUnderDefaultLimitsFailsWithoutCrashing) {
  // Far deeper than any stack would take if the reader recursed.
  std::string deep = nested(200000);
  EXPECT_EQ(TKJsonReply::parseRetained(deep.data(), deep.size()), nullptr);
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  // The object chain is also never closed, and this text too must give null.
  EXPECT_EQ(TKJsonReply::parseRetained(objects.data(), objects.size()), nullptr);
}

TEST_F(JsonReplyTest, ParseRetainedHandsOverOneReference) {
  const std::string text = R"({"a":{"b":"c"}})";
  CCDictionary* d = TKJsonReply::parseRetained(text.data(), text.size());
  ASSERT_NE(d, nullptr);
  // The caller receives one reference and must release it; the nested dictionary's single
  // reference is held by its parent.
  EXPECT_EQ(d->retainCount(), 1u);
  EXPECT_EQ(dict(d, "a")->retainCount(), 1u);
  d->release();
}

}  // namespace
