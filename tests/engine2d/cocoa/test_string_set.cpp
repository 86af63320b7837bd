// CCString conversions and creation, CCSet membership, the value boxes.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cocoa_helpers.h"
#include "engine2d.h"

using namespace engine2d;
using cocoa_test::FreshPools;

namespace {

using StringTest = FreshPools;
using SetTest = FreshPools;

// One row of the conversion table: the source text and the expected result of each of CCString's
// five conversions.
struct ConversionCase {
  const char* text;
  int i;
  unsigned int u;
  float f;
  double d;
  bool b;
};

// Rows to note: only "", "0" and "false" give false, so "False" and "0.0" are true. The integer
// parse stops at the first non-digit, so " 42x" gives 42, "3.9" gives 3 and "1e3" gives 1 while
// floatValue reads 1000. uintValue of "-7" wraps to 4294967289. Out-of-range text clamps intValue
// to INT_MAX or INT_MIN, and uintValue to 4294967295.
TEST(StringConversion, ConversionTable) {
  const ConversionCase cases[] = {
      {"", 0, 0, 0.0f, 0.0, false},
      {"0", 0, 0, 0.0f, 0.0, false},
      {"false", 0, 0, 0.0f, 0.0, false},
      {"False", 0, 0, 0.0f, 0.0, true},
      {"0.0", 0, 0, 0.0f, 0.0, true},
      {"no", 0, 0, 0.0f, 0.0, true},
      {"1", 1, 1, 1.0f, 1.0, true},
      {"abc", 0, 0, 0.0f, 0.0, true},
      {" 42x", 42, 42, 42.0f, 42.0, true},
      {"3.9", 3, 3, 3.9f, 3.9, true},
      {"0.5", 0, 0, 0.5f, 0.5, true},
      {"-7", -7, static_cast<unsigned int>(-7), -7.0f, -7.0, true},
      {"1e3", 1, 1, 1000.0f, 1000.0, true},
      {"  \t-2.25 ", -2, static_cast<unsigned int>(-2), -2.25f, -2.25, true},
      // Out of the int range: clamped, never undefined.
      {"3000000000", 2147483647, 3000000000u, 3e9f, 3e9, true},
      {"99999999999999999999999", 2147483647, 4294967295u, 1e23f, 1e23, true},
      {"-99999999999999999999", -2147483647 - 1, 2147483648u, -1e20f, -1e20, true},
  };
  for (const ConversionCase& c : cases) {
    // Built on the stack and destroyed each iteration, so this test needs no release pool and is a
    // plain TEST.
    CCString s(c.text);
    EXPECT_EQ(s.intValue(), c.i) << "'" << c.text << "'";
    EXPECT_EQ(s.uintValue(), c.u) << "'" << c.text << "'";
    EXPECT_FLOAT_EQ(s.floatValue(), c.f) << "'" << c.text << "'";
    EXPECT_DOUBLE_EQ(s.doubleValue(), c.d) << "'" << c.text << "'";
    EXPECT_EQ(s.boolValue(), c.b) << "'" << c.text << "'";
  }
}

TEST(StringConversion, LengthCompareAndCString) {
  CCString s("hello");
  EXPECT_EQ(s.length(), 5u);
  EXPECT_STREQ(s.getCString(), "hello");
  EXPECT_EQ(s.compare("hello"), 0);
  // compare follows byte order: "hello" sorts before "world" and after its own prefix "hell".
  EXPECT_LT(s.compare("world"), 0);
  EXPECT_GT(s.compare("hell"), 0);
  CCString empty;
  EXPECT_EQ(empty.length(), 0u);
  EXPECT_STREQ(empty.getCString(), "");
  CCString fromStd(std::string("std"));
  EXPECT_EQ(fromStd.m_sString, "std");
}

// The data is read only up to the first zero byte: "a\0b" gives "a" and "\0xyz" gives "". Every
// result is autoreleased into the current pool, and null data gives null whatever the length.
TEST_F(StringTest, CreateWithDataEndsAtTheFirstZeroByte) {
  struct Case {
    std::string bytes;
    const char* expected;
  } cases[] = {
      {std::string("a\0b", 3), "a"}, {"abc", "abc"}, {"", ""}, {std::string("\0xyz", 4), ""}};
  for (const Case& c : cases) {
    CCString* s = CCString::createWithData(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                           c.bytes.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_sString, c.expected);
    EXPECT_EQ(s->length(), strlen(c.expected));
    EXPECT_TRUE(pools()->getCurReleasePool()->contains(s));
  }
  EXPECT_EQ(CCString::createWithData(nullptr, 10), nullptr);
}

TEST_F(StringTest, CreateWithDataReadsOnlyTheGivenLength) {
  // No terminator in the buffer: exactly `length` bytes are taken.
  const unsigned char bytes[4] = {'w', 'x', 'y', 'z'};
  // Only the first 3 of the 4 bytes are taken, and the buffer needs no terminator.
  CCString* s = CCString::createWithData(bytes, 3);
  EXPECT_EQ(s->m_sString, "wxy");
}

// An existing empty file gives an empty string; a missing file gives null.
TEST_F(StringTest, CreateWithContentsOfFileOfEmptyAndMissingFiles) {
  char dir[] = "/tmp/string_test_XXXXXX";
  // mkdtemp replaces the XXXXXX in dir in place and returns null on failure, so dir holds the real
  // path from here on.
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string empty = std::string(dir) + "/empty.txt";
  const std::string text = std::string(dir) + "/text.txt";
  // Opening with "wb" and closing at once leaves an existing file of length zero.
  std::fclose(std::fopen(empty.c_str(), "wb"));
  FILE* f = std::fopen(text.c_str(), "wb");
  // No trailing newline is written, so an exact match shows the reader keeps the inner newline and
  // adds nothing.
  std::fputs("two\nlines", f);
  std::fclose(f);

  CCString* s = CCString::createWithContentsOfFile(empty.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->length(), 0u);
  EXPECT_STREQ(s->getCString(), "");
  s = CCString::createWithContentsOfFile(text.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_sString, "two\nlines");
  EXPECT_EQ(CCString::createWithContentsOfFile((std::string(dir) + "/missing.txt").c_str()),
            nullptr);
  EXPECT_EQ(CCString::createWithContentsOfFile(nullptr), nullptr);

  // The files go before rmdir, which fails on a directory that is not empty.
  std::remove(empty.c_str());
  std::remove(text.c_str());
  rmdir(dir);
}

TEST_F(StringTest, CreateWithFormat) {
  CCString* s = CCString::createWithFormat("%d-%s", 7, "x");
  EXPECT_EQ(s->m_sString, "7-x");
  // createWithFormat returns an autoreleased string: the pool holds its only reference, so its
  // retain count is 1.
  EXPECT_EQ(s->retainCount(), 1u);
  EXPECT_TRUE(pools()->getCurReleasePool()->contains(s));
  // 1.005 is stored in binary as slightly less than 1.005, so "%.2f" rounds it to "1.00"; "%5s"
  // right-aligns "ab" to width 5, and "%%" prints one percent sign.
  EXPECT_EQ(CCString::createWithFormat("%.2f|%5s|%%", 1.005, "ab")->m_sString, "1.00|   ab|%");
}

// The format buffer is kMaxStringLen (102400) bytes, and that includes the terminator, so at most
// 102399 characters survive: 102399 fits, while 102400 and 250000 are cut to 102399.
TEST_F(StringTest, CreateWithFormatCutsToTheBuffer) {
  struct Case {
    size_t inputLength;
    size_t expectedLength;
  } cases[] = {{102399, 102399}, {102400, 102399}, {250000, 102399}, {10, 10}};
  for (const Case& c : cases) {
    std::string big(c.inputLength, 'y');
    CCString* s = CCString::createWithFormat("%s", big.c_str());
    EXPECT_EQ(s->length(), c.expectedLength) << c.inputLength;
    EXPECT_EQ(s->m_sString, big.substr(0, c.expectedLength));
  }
  EXPECT_EQ(CCString::kMaxStringLen, 102400);
}

// isEqual is true only for another CCString with the same text: the string "1" against an integer
// box of 1, a null pointer, or a plain object all give false.
TEST(StringEquality, IsEqualTable) {
  CCString a1("a");
  CCString a2("a");
  CCString b("b");
  CCString one("1");
  CCInteger intOne(1);
  CCObject plain;
  struct Case {
    CCString* self;
    CCObject* other;
    bool expected;
  } cases[] = {{&a1, &a2, true},       {&a1, &a1, true},      {&a1, &b, false},
               {&one, &intOne, false}, {&a1, nullptr, false}, {&a1, &plain, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.self->isEqual(c.other), c.expected)
        << c.self->m_sString << " vs " << static_cast<void*>(c.other);
  }
}

TEST(StringCopy, CopyIsANewStringUpToTheFirstZero) {
  // The std::string constructor keeps all 3 bytes, so length is 3, but copy stops at the embedded
  // zero and yields "a".
  CCString s(std::string("a\0b", 3));
  EXPECT_EQ(s.length(), 3u);
  CCString* c = static_cast<CCString*>(s.copy());
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, &s);
  EXPECT_EQ(c->m_sString, "a");
  // The copy is a new object with one reference and is not autoreleased, so the caller must
  // release it.
  EXPECT_EQ(c->retainCount(), 1u);
  c->release();

  CCString plain("plain");
  // A copy made through a zone is also a new string that the caller owns and must release.
  CCZone zone(&plain);
  CCString* c2 = static_cast<CCString*>(plain.copyWithZone(&zone));
  EXPECT_EQ(c2->m_sString, "plain");
  c2->release();
}

// ---------------------------------------------------------------------------
// Value boxes

TEST_F(StringTest, ValueBoxesHoldTheirValues) {
  // create autoreleases the box, so the pool holds its only reference and the box is in the
  // current pool.
  CCInteger* i = CCInteger::create(-3);
  CCBool* b = CCBool::create(false);
  EXPECT_EQ(i->getValue(), -3);
  EXPECT_FALSE(b->getValue());
  EXPECT_EQ(i->retainCount(), 1u);
  EXPECT_TRUE(pools()->getCurReleasePool()->contains(i));
  EXPECT_TRUE(pools()->getCurReleasePool()->contains(b));
  CCFloat f(0.5f);
  CCDouble d(-1e300);
  EXPECT_EQ(f.getValue(), 0.5f);
  EXPECT_EQ(d.getValue(), -1e300);
  CCInteger other(-3);
  // Box equality is by identity, so a separate box holding the same -3 is not equal.
  EXPECT_FALSE(i->isEqual(&other));  // identity only
}

// ---------------------------------------------------------------------------
// CCSet

TEST_F(SetTest, AddingTwiceKeepsOneMemberAndOneReference) {
  // The set retains each distinct member once: the second add of o and the add of null change
  // nothing, so o has 2 references (the creator's and the set's) until the set goes away.
  CCSet* s = new CCSet();
  CCObject* o = new CCObject();
  s->addObject(o);
  s->addObject(o);
  s->addObject(nullptr);
  EXPECT_EQ(s->count(), 1);
  EXPECT_EQ(o->retainCount(), 2u);
  EXPECT_TRUE(s->containsObject(o));
  s->release();
  EXPECT_EQ(o->retainCount(), 1u);
  o->release();
}

TEST_F(SetTest, RemovingANonMemberChangesNothing) {
  CCSet s;
  CCObject* member = new CCObject();
  CCObject* stranger = new CCObject();
  s.addObject(member);
  // Removing a stranger or null leaves both the count and the stranger's references as they were;
  // removing a real member drops the set's reference.
  s.removeObject(stranger);
  s.removeObject(nullptr);
  EXPECT_EQ(stranger->retainCount(), 1u);
  EXPECT_EQ(s.count(), 1);
  s.removeObject(member);
  EXPECT_EQ(member->retainCount(), 1u);
  EXPECT_EQ(s.count(), 0);
  EXPECT_FALSE(s.containsObject(member));
  member->release();
  stranger->release();
}

// 20 objects are added in reverse, yet the walk must be in ascending address order; anyObject
// returns the first of that order, the lowest address, and null once the set is empty.
TEST_F(SetTest, IterationIsInAscendingAddressOrder) {
  std::vector<CCObject*> objs;
  for (int i = 0; i < 20; ++i) objs.push_back(new CCObject());
  CCSet s;
  // Add in reverse to make insertion order differ from address order.
  for (auto it = objs.rbegin(); it != objs.rend(); ++it) s.addObject(*it);
  std::vector<CCObject*> walked(s.begin(), s.end());
  ASSERT_EQ(walked.size(), objs.size());
  for (size_t i = 1; i < walked.size(); ++i) {
    EXPECT_LT(reinterpret_cast<uintptr_t>(walked[i - 1]), reinterpret_cast<uintptr_t>(walked[i]));
  }
  EXPECT_EQ(s.anyObject(), walked.front());
  s.removeAllObjects();
  EXPECT_EQ(s.count(), 0);
  EXPECT_EQ(s.anyObject(), nullptr);
  for (CCObject* o : objs) {
    EXPECT_EQ(o->retainCount(), 1u);
    o->release();
  }
}

// copy and mutableCopy each build a separate set that retains every member again, so a has 4
// references: this test's, and those of s, c and m. Removing a from c leaves s unchanged.
TEST_F(SetTest, CopySharesMembersWithOneMoreReferenceEach) {
  CCSet s;
  CCObject* a = new CCObject();
  CCObject* b = new CCObject();
  s.addObject(a);
  s.addObject(b);
  CCSet* c = s.copy();
  CCSet* m = s.mutableCopy();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->retainCount(), 1u);
  EXPECT_EQ(c->count(), 2);
  EXPECT_TRUE(c->containsObject(a));
  EXPECT_TRUE(m->containsObject(b));
  EXPECT_EQ(a->retainCount(), 4u);  // test, s, c, m
  c->removeObject(a);
  EXPECT_TRUE(s.containsObject(a));  // the copy is a separate set
  c->release();
  m->release();
  EXPECT_EQ(a->retainCount(), 2u);
  // Through the base copy protocol a set has no copy.
  CCObject* base = &s;
  // Called through a CCObject pointer, copy returns null, unlike the CCSet copy used above.
  EXPECT_EQ(base->copy(), nullptr);
  // s lives on the stack, so its references to a and b are dropped here, before the creator's own
  // releases.
  s.removeAllObjects();
  a->release();
  b->release();
}

TEST_F(SetTest, EmptySetHasNoObject) {
  CCSet s;
  EXPECT_EQ(s.anyObject(), nullptr);
  EXPECT_EQ(s.count(), 0);
  // An empty set's begin equals its end, so a loop over it runs zero times.
  EXPECT_TRUE(s.begin() == s.end());
}

}  // namespace
