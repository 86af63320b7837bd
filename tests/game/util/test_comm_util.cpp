// Text, grouping, digest, clock and formatting helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Util/CommUtil.h"
#include "Util/Conf/TKGlobalDefine.h"
#include "Util/NotifyUtil.h"
#include "Util/StringUtil.h"
#include "engine2d.h"
#include "gamekit/GameEnv.h"
#include "testkit/FakeClock.h"

using namespace engine2d;
using TillKeep::CommUtil;

namespace {

// Returns the C string of each element in array order; every element must be a CCString, because
// each one is cast without a check.
std::vector<std::string> texts(CCArray* array) {
  std::vector<std::string> out;
  CCObject* obj = nullptr;
  CCARRAY_FOREACH(array, obj) { out.push_back(static_cast<CCString*>(obj)->getCString()); }
  return out;
}

using Pieces = std::vector<std::string>;

// Each test runs between a push and a pop of the engine's autorelease pool, so objects made with
// create() during a test are autoreleased into a pool that TearDown pops.
class CommUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { CCPoolManager::sharedPoolManager()->push(); }
  void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }
};

// splitStr appends to the vector it is given and cuts only on the whole separator. So "a,b" split
// on "::" stays as one piece, and "a::b::" gives "a", "b" and a trailing "". Empty pieces are
// kept, but empty input adds nothing.
TEST_F(CommUtilTest, SplitStrKeepsEmptyPiecesAndMatchesWholeSeparator) {
  struct Case {
    const char* text;
    const char* sep;
    Pieces expected;
  } cases[] = {
      {"a,,b", ",", {"a", "", "b"}}, {"a,", ",", {"a", ""}},           {"", ",", {}},
      {"a,b", "::", {"a,b"}},        {"a::b::", "::", {"a", "b", ""}}, {",a", ",", {"", "a"}},
  };
  for (const Case& c : cases) {
    // Pre-filling with "kept" shows that splitStr appends after what is already there rather than
    // clearing the vector.
    Pieces out{"kept"};
    CommUtil::splitStr(c.text, c.sep, out);
    Pieces expected{"kept"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(out, expected) << "'" << c.text << "' on '" << c.sep << "'";
  }
}

// Any single character of seps cuts here, so "a;b,c" on ";," gives three pieces. Unlike splitStr,
// empty input yields one empty piece, and ";;" yields three.
TEST_F(CommUtilTest, StrToCCArraySplitsOnEachSeparatorCharacter) {
  struct Case {
    const char* text;
    const char* seps;
    Pieces expected;
  } cases[] = {
      {"", ";", {""}},
      {"a;b;", ";", {"a", "b", ""}},
      {"a;b,c", ";,", {"a", "b", "c"}},
      {";;", ";", {"", "", ""}},
  };
  for (const Case& c : cases) {
    CCArray* out = CCArray::create();
    CommUtil::strToCCArray(c.text, c.seps, out);
    EXPECT_EQ(texts(out), c.expected) << "'" << c.text << "'";
  }
}

// Pieces without ":" and empty pieces add nothing. A piece with two colons stores only its first
// two parts, and a repeated key keeps the later value, so "1:2:9,1:7" leaves one key, "1", holding
// "7".
TEST_F(CommUtilTest, StrToDicSkipsPiecesWithoutKeyValueSeparator) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::string>> expected;
  } cases[] = {
      {"1:2,3:4", {{"1", "2"}, {"3", "4"}}},
      {"1:2,,3:4", {{"1", "2"}, {"3", "4"}}},
      {"1:2,5", {{"1", "2"}}},
      {"1:2:9,1:7", {{"1", "7"}}},  // later pair replaces; third part ignored
      {"", {}},
  };
  for (const Case& c : cases) {
    CCDictionary* dict = CCDictionary::create();
    CommUtil::strToDic(c.text, ",", ":", dict);
    // Checking the count as well as each value shows that no extra key, such as one from the empty
    // piece in "1:2,,3:4", was stored.
    EXPECT_EQ(dict->count(), c.expected.size()) << c.text;
    for (const auto& kv : c.expected) {
      EXPECT_STREQ(dict->valueForKey(kv.first)->getCString(), kv.second.c_str()) << c.text;
    }
  }
}

// Empty tokens are dropped, so ",,a,,b," gives only "a" and "b". The check on `input` afterwards
// shows the caller's string is left unchanged.
TEST_F(CommUtilTest, MultiSeparatorSplitDropsEmptyTokensAndKeepsInput) {
  const std::string input = ",,a,,b,";
  CCArray* out = CCArray::create();
  CommUtil::splitStrByMultiSeps(input, ",", out);
  EXPECT_EQ(texts(out), (Pieces{"a", "b"}));
  EXPECT_EQ(input, ",,a,,b,");

  // The Ex form fills a std::vector and treats every character of the set as a cut. Bars, commas,
  // spaces, underscores and colons all split "101|102,103 _:" into three numbers with no trailing
  // empty token.
  Pieces ex;
  CommUtil::splitStrByMultiSepsEx("101|102,103 _:", " ,:_|", ex);
  EXPECT_EQ(ex, (Pieces{"101", "102", "103"}));
  ex.clear();
  // Both calls append to the same vector; it staying empty shows that empty input and input made
  // only of separators add nothing.
  CommUtil::splitStrByMultiSepsEx("", ",", ex);
  CommUtil::splitStrByMultiSepsEx(",,,", ",", ex);
  EXPECT_TRUE(ex.empty());
}

// float2String gives output consistent with printf's %g. It drops trailing zeros (3.0 gives "3")
// and switches to exponent form at a million, which needs seven significant digits (1e+06).
TEST_F(CommUtilTest, NumberTexts) {
  EXPECT_EQ(CommUtil::int2String(-42), "-42");
  EXPECT_EQ(CommUtil::int2String(0), "0");
  EXPECT_EQ(CommUtil::float2String(1.5f), "1.5");
  EXPECT_EQ(CommUtil::float2String(0.25f), "0.25");
  EXPECT_EQ(CommUtil::float2String(1000000.0f), "1e+06");
  EXPECT_EQ(CommUtil::float2String(3.0f), "3");
  EXPECT_STREQ(CommUtil::int2CCString(7)->getCString(), "7");
}

// Bands are ten levels wide, and level L from 10 up falls in the band starting at (L/10)*10+1. For
// example, 60 gives 6*10+1, so "61-70", and 105 gives "101-110". Levels 0 to 9 and negative levels
// all land in "0-10".
TEST_F(CommUtilTest, LevelBands) {
  struct Case {
    int level;
    const char* band;
  } cases[] = {{0, "0-10"},   {9, "0-10"},   {-9, "0-10"},     {10, "11-20"},
               {19, "11-20"}, {20, "21-30"}, {105, "101-110"}, {60, "61-70"}};
  for (const Case& c : cases) EXPECT_EQ(CommUtil::getLevelStr(c.level), c.band) << c.level;
}

TEST_F(CommUtilTest, Md5MatchesTheRfc1321Suite) {
  struct Case {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
  };
  // Digests are compared as lowercase hexadecimal text.
  for (const Case& c : cases) EXPECT_EQ(CommUtil::getMd5Digest(c.text), c.digest) << c.text;
  // Builds eighty characters: "1234567890" repeated eight times.
  std::string eightTimes;
  for (int i = 0; i < 8; ++i) eightTimes += "1234567890";
  EXPECT_EQ(CommUtil::getMd5Digest(eightTimes), "57edf4a22be3c955ac49da2e2107b67a");
  // Bytes, not C strings: an embedded zero counts.
  EXPECT_NE(CommUtil::getMd5Digest(std::string("a\0b", 3)), CommUtil::getMd5Digest("a"));
}

// Builds a one-entry dictionary whose "count" holds `value`. In the grouping test, the entries
// holding "0" are the ones the skip flag removes.
CCDictionary* oneEntry(const char* value) {
  CCDictionary* d = CCDictionary::create();
  d->setObject(CCString::create(value), "count");
  return d;
}

// convertArr1Arr cuts five items into rows of two, giving row sizes 2, 2 and 1. The last row holds
// only "4".
TEST_F(CommUtilTest, GroupingCutsRowsBeforeSkipping) {
  CCArray* items = CCArray::create();
  for (int i = 0; i < 5; ++i) items->addObject(CommUtil::int2CCString(i));
  CCArray* rows = CCArray::create();
  CommUtil::convertArr1Arr(items, 2, rows);
  ASSERT_EQ(rows->count(), 3u);
  EXPECT_EQ(static_cast<CCArray*>(rows->objectAtIndex(0))->count(), 2u);
  EXPECT_EQ(static_cast<CCArray*>(rows->objectAtIndex(1))->count(), 2u);
  EXPECT_EQ(texts(static_cast<CCArray*>(rows->objectAtIndex(2))), (Pieces{"4"}));

  CCArray* dicts = CCArray::create();
  for (const char* v : {"1", "0", "0", "3"}) dicts->addObject(oneEntry(v));
  CCArray* skipped = CCArray::create();
  // Rows are cut before skipping. The four dictionaries form rows [1,0] and [0,3], then the
  // zero-count entries leave each row, giving two rows of one entry instead of one row of two.
  CommUtil::convertArr2Arr(dicts, 2, skipped, true);
  ASSERT_EQ(skipped->count(), 2u);
  CCArray* first = static_cast<CCArray*>(skipped->objectAtIndex(0));
  CCArray* second = static_cast<CCArray*>(skipped->objectAtIndex(1));
  ASSERT_EQ(first->count(), 1u);
  ASSERT_EQ(second->count(), 1u);
  // Pointer equality shows that rows hold the original dictionaries, not copies.
  EXPECT_EQ(first->objectAtIndex(0), dicts->objectAtIndex(0));
  EXPECT_EQ(second->objectAtIndex(0), dicts->objectAtIndex(3));

  CCArray* unskipped = CCArray::create();
  CommUtil::convertArr2Arr(dicts, 2, unskipped, false);
  EXPECT_EQ(unskipped->count(), 2u);
  EXPECT_EQ(static_cast<CCArray*>(unskipped->objectAtIndex(1))->count(), 2u);
}

// Each dictionary entry becomes its own one-entry dictionary, so three entries in rows of two give
// two rows. The first entry found is "b", the key inserted first. A null source adds no rows.
TEST_F(CommUtilTest, DictionaryEntriesBecomeOneEntryRowsInOrder) {
  CCDictionary* source = CCDictionary::create();
  for (const char* k : {"b", "a", "c"}) source->setObject(CCString::create(k), k);
  CCArray* rows = CCArray::create();
  CommUtil::convertDict1Arr(source, 2, rows);
  ASSERT_EQ(rows->count(), 2u);
  CCDictionary* firstEntry =
      static_cast<CCDictionary*>(static_cast<CCArray*>(rows->objectAtIndex(0))->objectAtIndex(0));
  EXPECT_EQ(firstEntry->count(), 1u);
  // The one-entry dictionary holds the same value object as the source, not a copy.
  EXPECT_EQ(firstEntry->objectForKey("b"), source->objectForKey("b"));
  CCArray* none = CCArray::create();
  CommUtil::convertDict1Arr(nullptr, 2, none);
  EXPECT_EQ(none->count(), 0u);
}

// Below an hour the text is mm:ss; from an hour on it is hh:mm:ss, and hours are not capped
// (360000 gives "100:00:00"). Zero and negative values show "00:00:00" in the hour form.
// getClockTime adds a days field from 86400 up: 90061 is 1 d + 1 h + 1 min + 1 s, giving
// "01:01:01:01".
TEST_F(CommUtilTest, ClockTexts) {
  struct Case {
    int seconds;
    const char* clock;
  } cases[] = {{0, "00:00:00"},     {-5, "00:00:00"},     {59, "00:59"},      {60, "01:00"},
               {61, "01:01"},       {3599, "59:59"},      {3600, "01:00:00"}, {3661, "01:01:01"},
               {36000, "10:00:00"}, {360000, "100:00:00"}};
  for (const Case& c : cases)
    EXPECT_EQ(CommUtil::getClockTimeString(c.seconds), c.clock) << c.seconds;

  struct DayCase {
    int seconds;
    const char* clock;
  } dayCases[] = {{86400, "01:00:00:00"},
                  {90061, "01:01:01:01"},
                  {864000, "10:00:00:00"},
                  {86399, "23:59:59"},
                  {-1, "00:00:00"}};
  for (const DayCase& c : dayCases)
    EXPECT_EQ(CommUtil::getClockTime(c.seconds), c.clock) << c.seconds;
}

// No language is loaded in tests, so every unit word reads as its key.
TEST_F(CommUtilTest, SpelledClockTextsUseUnitWords) {
  // The spelled form leaves out hours below an hour (1800 gives "30minutes00secondes"). A full
  // 86400 still reads "24hours...", while 90000, which is one day plus 3600 s, switches to days
  // and hours only ("1days1hours").
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{1800, "30minutes00secondes"},
               {3725, "01hours02minutes05secondes"},
               {86400, "24hours00minutes00secondes"},
               {90000, "1days1hours"},
               {0, "00hours00minutes00secondes"}};
  for (const Case& c : cases)
    EXPECT_EQ(CommUtil::getClockTimeString2(c.seconds), c.text) << c.seconds;
}

// The device clock is fixed at 1000000, so with a delta of 100 the server time is 999900.
// getClockTime_Day takes an absolute end time and formats its distance from now. Under a day it
// shows truncated hours (86399 gives 23); from a day on it shows whole days (3*86400+5 gives 3).
// Negative distances get a sign and truncate toward zero (-86399 gives -23).
TEST_F(CommUtilTest, TimeLeftInHoursUnderADayElseInDays) {
  gamekit::ScopedDeviceTime clock(1000000);
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(100);  // server 100 s behind
  const int now = CommUtil::getCurrentTime();
  ASSERT_EQ(now, 1000000 - 100);
  struct Case {
    int left;
    const char* text;
  } cases[] = {{7200, "SpecialLbTime2hours"},   {86399, "SpecialLbTime23hours"},
               {86400, "SpecialLbTime1days"},   {-86399, "SpecialLbTime-23hours"},
               {-86400, "SpecialLbTime-1days"}, {3 * 86400 + 5, "SpecialLbTime3days"}};
  for (const Case& c : cases) EXPECT_EQ(CommUtil::getClockTime_Day(now + c.left), c.text) << c.left;
}

// Server time is device time minus the stored delta, and secondNow agrees with it. Advancing the
// device clock by 51 moves server time by 51, so what is kept is the difference, not a fixed
// server reading.
TEST_F(CommUtilTest, ServerTimeIsDeviceTimeMinusTheDifference) {
  gamekit::ScopedDeviceTime clock(1500000000);
  EXPECT_EQ(CommUtil::getCurrentTime(), 1500000000);  // no response yet
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(100);
  EXPECT_EQ(CommUtil::getCurrentTime(), 1500000000 - 100);
  EXPECT_EQ(CommUtil::secondNow(), 1500000000 - 100);
  clock.advance(51);
  EXPECT_EQ(CommUtil::getCurrentTime(), 1500000000 - 100 + 51);
}

// With the real clock, a delta of now - t makes the server time read t. The tolerance of one
// second covers the clock ticking between time() and the call. The delta is zeroed before and
// after so neighbouring tests start from device time.
TEST_F(CommUtilTest, ServerTimeFromTheRealClock) {
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
  const int t = 1234567;
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(static_cast<int>(std::time(nullptr)) - t);
  EXPECT_NEAR(CommUtil::getCurrentTime(), t, 1);
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(0);
}

TEST_F(CommUtilTest, MillisecondDifferencesSurviveTheWrap) {
  // 2147483.000 s is 2^31 - 648 ms: the reading wraps 1000 ms later.
  testkit::FakeClock clock(2147483, 0);
  const int before = CommUtil::getNowTime();
  const int beforeUs = CommUtil::microsecondNow();
  clock.advance(1.0);
  const int after = CommUtil::getNowTime();
  EXPECT_LT(after, before);  // wrapped
  // Unsigned subtraction is modulo 2^32, so the difference comes out as 1000 even though the int
  // reading went negative.
  EXPECT_EQ(static_cast<int>(static_cast<unsigned>(after) - static_cast<unsigned>(before)), 1000);
  EXPECT_EQ(CommUtil::millisecondNow(), after);
  const int afterUs = CommUtil::microsecondNow();
  // The microsecond reading wraps too, and the same unsigned subtraction still recovers exactly
  // one second.
  EXPECT_EQ(static_cast<int>(static_cast<unsigned>(afterUs) - static_cast<unsigned>(beforeUs)),
            1000000);
}

// Sets TZ for the object's lifetime, then restores the earlier value or removes the variable.
// tzset() after each change makes the C library's local-time conversions use the new zone.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    const char* old = std::getenv("TZ");
    hadOld_ = old != nullptr;
    // The old value is copied into a std::string because the pointer returned by getenv may no
    // longer be valid after setenv.
    if (hadOld_) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (hadOld_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool hadOld_ = false;
  std::string old_;
};

TEST_F(CommUtilTest, CalendarTextsUnderTwoTimeZones) {
  // 2014-03-05 08:07:09 UTC.
  const int t = 1394006829;
  gamekit::ScopedDeviceTime clock(t);
  {
    ScopedTimeZone tz("UTC0");
    // getTime writes fields without zero padding, with two spaces between the date and the time
    // and three trailing spaces.
    EXPECT_EQ(CommUtil::getTime(t), "2014-3-5  8:7:9   ");
    EXPECT_EQ(CommUtil::getHours(t), 8);
    EXPECT_EQ(CommUtil::getDate(t), "20140305");
    EXPECT_TRUE(CommUtil::isInSameDay(t));
    // In UTC, t - 9 h is 23:07 the day before, so it is not the same local day as the device time
    // t.
    EXPECT_FALSE(CommUtil::isInSameDay(t - 9 * 3600));  // previous day
  }
  {
    ScopedTimeZone tz("CST-8");  // eight hours east of UTC
    // In the zone eight hours east, the local hour is 8 + 8 = 16, while getDate keeps the UTC day.
    EXPECT_EQ(CommUtil::getTime(t), "2014-3-5  16:7:9   ");
    EXPECT_EQ(CommUtil::getHours(t), 16);
    EXPECT_EQ(CommUtil::getDate(t), "20140305");  // the date is always UTC
    EXPECT_EQ(CommUtil::getTime(t + 8 * 3600), "2014-3-6  0:7:9   ");
    EXPECT_TRUE(CommUtil::isInSameDay(t - 9 * 3600));  // 07:07 local, same day
    // 20:00 UTC is already the next day here; the date stays the UTC one.
    const int evening = 1394049600;  // 2014-03-05 20:00:00 UTC
    EXPECT_EQ(CommUtil::getTime(evening), "2014-3-6  4:0:0   ");
    EXPECT_EQ(CommUtil::getDate(evening), "20140305");
  }
  {
    ScopedTimeZone tz("HST10");  // ten hours west of UTC
    // 02:00 UTC is still the previous day here.
    const int night = 1394071200;  // 2014-03-06 02:00:00 UTC
    // Here the local day is still the previous one, yet getDate returns the UTC day, confirming
    // the result is independent of the zone.
    EXPECT_EQ(CommUtil::getDate(night), "20140306");
  }
  // The date subtracts the server time difference.
  TillKeep::TKGlobalDefine::shared()->setDeltaTime(9 * 3600);
  // t is 08:07:09 UTC; subtracting the 32400 s delta gives 23:07:09 the day before, so the date
  // moves back one day.
  EXPECT_EQ(CommUtil::getDate(t), "20140304");
}

// A 500-character argument comes back whole. Empty and argument-free formats are returned as they
// are, and BLANK is an empty string.
TEST_F(CommUtilTest, FormatReturnsTheWholeText) {
  EXPECT_EQ(StringUtil::format("%d-%s", 7, "x"), "7-x");
  const std::string longArg(500, 'q');
  EXPECT_EQ(StringUtil::format("<%s>", longArg.c_str()), "<" + longArg + ">");
  EXPECT_EQ(StringUtil::format(""), "");
  EXPECT_EQ(StringUtil::format("no args"), "no args");
  EXPECT_TRUE(StringUtil::BLANK.empty());
  // A wide character the C locale cannot write makes the formatter fail on
  // every attempt: the result is empty after a few tries, not an endless
  // loop.
  EXPECT_EQ(StringUtil::format("%ls", L"\u00e9"), "");
}

// Counts deliveries and keeps the last object passed, so the test can check what the notification
// center forwarded.
class Listener : public CCObject {
 public:
  int calls = 0;
  CCObject* last = nullptr;
  void onNote(CCObject* obj) {
    ++calls;
    last = obj;
  }
};

// NotifyUtil::shared() returns one instance. A repeated registration of the same observer,
// selector and name delivers once. Posting without an object delivers null, and nothing arrives
// after removeObserver. removeAllObservers returns how many registrations it dropped, here two.
TEST_F(CommUtilTest, NotifyFacadeForwardsToTheEngineCenter) {
  TillKeep::NotifyUtil* notify = TillKeep::NotifyUtil::shared();
  EXPECT_EQ(notify, TillKeep::NotifyUtil::shared());
  Listener listener;
  notify->addObserver(&listener, callfuncO_selector(Listener::onNote), "UPDATEITEMCNT", nullptr);
  notify->addObserver(&listener, callfuncO_selector(Listener::onNote), "UPDATEITEMCNT", nullptr);
  CCString* payload = CCString::create("x");
  notify->postNotification("UPDATEITEMCNT", payload);
  EXPECT_EQ(listener.calls, 1);  // the second registration was ignored
  EXPECT_EQ(listener.last, payload);
  notify->postNotification("UPDATEITEMCNT");
  EXPECT_EQ(listener.calls, 2);
  EXPECT_EQ(listener.last, nullptr);
  notify->removeObserver(&listener, "UPDATEITEMCNT");
  notify->postNotification("UPDATEITEMCNT");
  EXPECT_EQ(listener.calls, 2);
  notify->addObserver(&listener, callfuncO_selector(Listener::onNote), "Board", nullptr);
  notify->addObserver(&listener, callfuncO_selector(Listener::onNote), "HomeHouse", nullptr);
  EXPECT_EQ(notify->removeAllObservers(&listener), 2);
}

}  // namespace
