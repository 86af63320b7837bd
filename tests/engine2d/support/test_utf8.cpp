// UTF-8 to UTF-16 conversion, character counting and white-space trimming
// for label text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ccUTF8.h"

using namespace engine2d;

namespace {

using Units = std::vector<unsigned short>;

// max is a byte limit (-1 means up to the terminator). A character counts only if all its bytes
// fall within the limit, so "\xF0\x9F" with max 2 gives 0.
TEST(Utf8Strlen, CountsWholeCharactersWithinTheLimit) {
  const char* ae = "a\xC3\xA9";  // 'aé', three bytes
  const struct {
    const char* text;
    int max;
    long expected;
  } cases[] = {
      {ae, -1, 2},         {ae, 3, 2},
      {ae, 2, 1},                        // the 'é' is cut by the limit
      {ae, 1, 1},          {ae, 10, 2},  // stops at the terminator
      {ae, 0, 0},          {"", -1, 0},
      {"", 5, 0},          {"\xE2\x82\xAC\xF0\x9F\x98\x80x", -1, 3},  // '€', U+1F600, 'x'
      {"\x80\x80", -1, 2},                        // stray continuation bytes count one each
      {"\xFE\xFF", -1, 2}, {"a\xE2\x82", -1, 1},  // a terminator inside a character ends the text
      {"\xF0\x9F", 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "max " << c.max << " text " << testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(cc_utf8_strlen(c.text, c.max), c.expected);
  }
  // A null text counts as empty whatever the limit.
  EXPECT_EQ(cc_utf8_strlen(nullptr, -1), 0);
  EXPECT_EQ(cc_utf8_strlen(nullptr, 4), 0);
}

TEST(Utf8Strlen, LengthCountsBytesNotTheTerminator) {
  // With an explicit length the bytes after the limit are never looked at,
  // so a buffer without a terminator is fine.
  const char buf[4] = {'a', 'b', '\xC3', '\xA9'};
  // Four bytes hold 'a', 'b' and one two-byte character, so the count is 3 and no terminator is
  // needed.
  EXPECT_EQ(cc_utf8_strlen(buf, 4), 3);
}

// One conversion row: bytes with a byte length (or -1), and the UTF-16 units expected without the
// terminator.
struct ConvertCase {
  const char* name;
  std::string bytes;
  int length;  // -1: up to the terminator
  Units units;
};

// Characters above U+FFFF, including values beyond U+10FFFF, become one unit 0xFFFD. Malformed
// bytes become 0xFFFF. A broken character still takes as many bytes as its first byte announces,
// which is how "\xF0ABC" consumes "ABC" and leaves only 'd'.
TEST(Utf8ToUtf16, ConvertsTable) {
  const ConvertCase cases[] = {
      {"ascii and latin-1", "a\xC3\xA9", -1, {0x0061, 0x00E9}},
      {"euro sign", "\xE2\x82\xAC", -1, {0x20AC}},
      {"emoji becomes U+FFFD", "\xF0\x9F\x98\x80", -1, {0xFFFD}},
      {"highest code point", "\xF4\x8F\xBF\xBF", -1, {0xFFFD}},
      {"first supplementary", "\xF0\x90\x80\x80", -1, {0xFFFD}},
      {"last BMP character", "\xEF\xBF\xBF", -1, {0xFFFF}},
      {"mixed text",
       "a\xF0\x9F\x98\x80"
       "b\xE4\xB8\xAD",
       -1,
       {0x61, 0xFFFD, 0x62, 0x4E2D}},
      {"lone continuation byte", "\x80", -1, {0xFFFF}},
      {"0xFE and 0xFF",
       "\xFE"
       "a\xFF",
       -1,
       {0xFFFF, 0x61, 0xFFFF}},
      // 'A' is taken as the broken character's second byte.
      {"broken two-byte character",
       "\xC3"
       "A",
       -1,
       {0xFFFF}},
      {"broken four-byte character",
       "\xF0"
       "ABC"
       "d",
       -1,
       {0xFFFF, 0x64}},
      {"value above U+10FFFF", "\xF7\xBF\xBF\xBF", -1, {0xFFFD}},
      {"five-byte form above U+10FFFF", "\xF8\x88\x80\x80\x80", -1, {0xFFFD}},
      {"broken five-byte form", "\xF8\x88\x80" "A\x80", -1, {0xFFFF}},
      {"length cuts a character", "a\xC3\xA9", 2, {0x61}},
      {"length cuts an emoji", "ab\xF0\x9F\x98\x80", 5, {0x61, 0x62}},
      {"length stops early", "abc", 1, {0x61}},
      {"empty", "", -1, {}},
      {"zero length", "abc", 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at -1 so the test sees the count is actually written.
    int count = -1;
    unsigned short* out = cc_utf8_to_utf16(c.bytes.c_str(), c.length, &count);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(count, static_cast<int>(c.units.size()));
    EXPECT_EQ(Units(out, out + count), c.units);
    // The result carries one zero unit after the count, and cc_wcslen agrees, so no zero unit
    // appears inside.
    EXPECT_EQ(out[count], 0) << "terminator";
    EXPECT_EQ(cc_wcslen(out), count);
    delete[] out;
  }
}

// The length and count arguments can be omitted. A null text gives an allocated empty string the
// caller frees.
TEST(Utf8ToUtf16, CountIsOptionalAndNullGivesAnEmptyString) {
  unsigned short* out = cc_utf8_to_utf16("hi");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out[0], 'h');
  EXPECT_EQ(out[1], 'i');
  EXPECT_EQ(out[2], 0);
  delete[] out;

  int count = -1;
  out = cc_utf8_to_utf16(nullptr, -1, &count);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(out[0], 0);
  delete[] out;
}

// 1000 four-byte characters (4000 bytes) give 1000 units, each 0xFFFD, not surrogate pairs.
TEST(Utf8ToUtf16, OneUnitPerCharacter) {
  // The bitmap-font label indexes glyphs per character: the unit count must
  // equal cc_utf8_strlen for any bytes and any length.
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    text += "\xF0\x9F\x8D\x85";  // U+1F345
  }
  int count = 0;
  unsigned short* out = cc_utf8_to_utf16(text.c_str(), static_cast<int>(text.size()), &count);
  ASSERT_EQ(count, 1000);
  EXPECT_EQ(count, cc_utf8_strlen(text.c_str(), static_cast<int>(text.size())));
  EXPECT_EQ(out[0], 0xFFFD);
  EXPECT_EQ(out[999], 0xFFFD);
  EXPECT_EQ(out[1000], 0);
  delete[] out;

  // Pseudo-random bytes of every kind, cut at every length.
  std::string noise;
  // A linear congruential generator; bits 16 to 23 of each state give one byte.
  unsigned int state = 12345;
  for (int i = 0; i < 600; ++i) {
    state = state * 1103515245u + 12345u;
    const unsigned char b = static_cast<unsigned char>(state >> 16);
    // A zero byte would end the -1 case early, so it is replaced by a four-byte lead byte, which
    // also makes more characters cut by the length.
    noise += static_cast<char>(b == 0 ? 0xF0 : b);
  }
  // Lengths run from -1 (to the terminator) through 600, so every cut point inside a character is
  // tried.
  for (int length = -1; length <= static_cast<int>(noise.size()); ++length) {
    int n = -1;
    unsigned short* units = cc_utf8_to_utf16(noise.c_str(), length, &n);
    ASSERT_EQ(n, cc_utf8_strlen(noise.c_str(), length)) << "length " << length;
    EXPECT_EQ(units[n], 0);
    delete[] units;
  }
}

// Only the listed code points count as white space. Neighbours of each range, 0x200B and 0xFEFF
// are not white space.
TEST(IsspaceUnicode, ListedCharactersOnly) {
  const unsigned short spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,
                                   0x85,   0xA0,   0x1680, 0x2000, 0x2005, 0x200A,
                                   0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  for (unsigned short ch : spaces) {
    EXPECT_TRUE(isspace_unicode(ch)) << std::hex << ch;
  }
  const unsigned short others[] = {0x00,   0x08,   0x0E,   0x1F,   0x21,   'a',    0x84,
                                   0x86,   0x9F,   0x1FFF, 0x200B, 0x2027, 0x202A, 0x2030,
                                   0x205E, 0x2060, 0x3001, 0xFEFF, 0xFFFF};
  for (unsigned short ch : others) {
    EXPECT_FALSE(isspace_unicode(ch)) << std::hex << ch;
  }
}

// Only the trailing run of white space is removed; leading and inner spaces stay. Unicode spaces
// such as 0x3000 and 0x00A0 count as white space.
TEST(TrimWs, RemovesTheWholeTrailingRun) {
  const struct {
    const char* name;
    Units in;
    Units out;
  } cases[] = {
      {"two trailing spaces", {'a', 'b', ' ', ' '}, {'a', 'b'}},
      {"inner space kept", {'a', ' ', 'b'}, {'a', ' ', 'b'}},
      {"all spaces", {' ', ' ', ' '}, {}},
      {"empty", {}, {}},
      {"leading space kept", {' ', 'a'}, {' ', 'a'}},
      {"mixed white space", {'x', 0x3000, '\t', 0x00A0, '\n'}, {'x'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Units v = c.in;
    cc_utf8_trim_ws(&v);
    EXPECT_EQ(v, c.out);
  }
}

// Returns the index of the last element different from the character. When there is none (all
// equal or empty), it returns all bits set, 0xFFFFFFFF.
TEST(FindLastNotChar, IndexOrAllBitsSet) {
  EXPECT_EQ(cc_utf8_find_last_not_char({'a', 'b', 'c', 'c'}, 'c'), 1u);
  EXPECT_EQ(cc_utf8_find_last_not_char({'c', 'c'}, 'c'), 0xFFFFFFFFu);
  EXPECT_EQ(cc_utf8_find_last_not_char({}, 'c'), 0xFFFFFFFFu);
  EXPECT_EQ(cc_utf8_find_last_not_char({'a', 'b'}, 'c'), 1u);
  EXPECT_EQ(cc_utf8_find_last_not_char({'x', 'c'}, 'c'), 0u);
}

// Counts units up to the first zero, so a surrogate pair counts as two and the 'z' after the zero
// is never reached. Null counts as empty.
TEST(Utf16Strings, LengthAndVectorStopAtTheFirstZero) {
  const unsigned short text[] = {'a', 0x00E9, 0xD83D, 0xDE00, 0, 'z', 0};
  EXPECT_EQ(cc_wcslen(text), 4);
  EXPECT_EQ(cc_utf16_vec_from_utf16_str(text), (Units{'a', 0x00E9, 0xD83D, 0xDE00}));
  const unsigned short empty[] = {0};
  EXPECT_EQ(cc_wcslen(empty), 0);
  EXPECT_TRUE(cc_utf16_vec_from_utf16_str(empty).empty());
  EXPECT_EQ(cc_wcslen(nullptr), 0);
  EXPECT_TRUE(cc_utf16_vec_from_utf16_str(nullptr).empty());
}

// The table gives a sequence's byte length by its first byte. Continuation bytes (0x80 to 0xBF)
// and 0xFE, 0xFF map to 1, so they are stepped over one at a time.
TEST(Utf8SkipData, LengthsByFirstByte) {
  const struct {
    int first, last, length;
  } ranges[] = {{0x00, 0xBF, 1}, {0xC0, 0xDF, 2}, {0xE0, 0xEF, 3}, {0xF0, 0xF7, 4},
                {0xF8, 0xFB, 5}, {0xFC, 0xFD, 6}, {0xFE, 0xFF, 1}};
  for (const auto& r : ranges) {
    for (int b = r.first; b <= r.last; ++b) {
      EXPECT_EQ(utf8_skip_data[b], r.length) << std::hex << b;
    }
  }
}

}  // namespace

// Unlike the converter, which gives 0xFFFD for characters above U+FFFF, this length counts such
// characters as two units, the surrogate pair they would need.
TEST(Utf8, Utf16LengthCountsSurrogatePairsTwice) {
  struct Case {
    const char* text;
    int units;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xC3\xA9", 1},              // é
      {"\xE4\xBD\xA0", 1},          // a BMP character
      {"\xF0\x9F\x98\x80", 2},      // beyond U+FFFF: a pair
      {"a\xF0\x9F\x98\x80\xC3\xA9", 4},
      {"\x80\xBF", 2},              // bytes that start no sequence count one each
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine2d::cc_utf8_utf16_length(c.text), c.units);
  }
  // Sequence lengths follow the first-byte table: 1 for ASCII, 4 for 0xF0, and 1 for 0xFF.
  EXPECT_EQ(engine2d::cc_utf8_sequence_length('a'), 1u);
  EXPECT_EQ(engine2d::cc_utf8_sequence_length(0xF0), 4u);
  EXPECT_EQ(engine2d::cc_utf8_sequence_length(0xFF), 1u);
}
