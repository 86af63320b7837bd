// Base64 decoding of texture data embedded in property lists.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/base64.h"

using namespace engine2d;

namespace {

// Views a string's bytes as the unsigned input the decoder takes; the pointer is valid only while
// s lives.
const unsigned char* bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// Test-side encoder (with padding) for round trips.
std::string encode(const std::vector<unsigned char>& data) {
  // Packs each three bytes into a 24-bit value and emits four 6-bit indices, high bits first. For
  // "M" (77) alone, v = 77 << 16, v >> 18 = 19 gives 'T' and (v >> 12) & 63 = 16 gives 'Q', then
  // "==", matching the "TQ==" row of the table.
  static const char abc[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    const unsigned v = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
    out += abc[v >> 18];
    out += abc[(v >> 12) & 63];
    out += abc[(v >> 6) & 63];
    out += abc[v & 63];
  }
  // A one-byte tail yields two characters and two pads, and a two-byte tail yields three
  // characters and one pad. An empty input encodes to an empty string.
  if (data.size() - i == 1) {
    const unsigned v = data[i] << 16;
    out += abc[v >> 18];
    out += abc[(v >> 12) & 63];
    out += "==";
  } else if (data.size() - i == 2) {
    const unsigned v = data[i] << 16 | data[i + 1] << 8;
    out += abc[v >> 18];
    out += abc[(v >> 12) & 63];
    out += abc[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

// One table row. When ok is false, the decoder must return 0 and null its output, and decoded is
// not used.
struct DecodeCase {
  const char* name;
  std::string input;
  bool ok;
  std::string decoded;
};

TEST(Base64Decode, Table) {
  const DecodeCase cases[] = {
      {"full group", "TWFu", true, "Man"},
      {"one pad", "TWE=", true, "Ma"},
      {"two pads", "TQ==", true, "M"},
      {"one short pad", "TQ=", true, "M"},
      {"single character before pad", "T===", false, ""},
      {"line break inside", "TW\nFu", true, "Man"},
      {"white space and noise skipped", " T W\r\nF u\t*", true, "Man"},
      {"unpadded tail of three", "TWF", true, "Ma"},
      {"unpadded tail of two", "TQ", true, "M"},
      // A single leftover without "=" is dropped; the good bytes stay.
      {"unpadded single character", "TWFuT", true, "Man"},
      {"unpadded single character after two groups", "TWFuTWFuT", true, "ManMan"},
      {"lone unpadded character", "T", true, ""},
      {"single character before pad after a group", "TWFuT=", false, ""},
      {"text after the pad ignored", "TWE=TWFu", true, "Ma"},
      {"two groups", "TWFuTWFu", true, "ManMan"},
      {"last two alphabet characters", "+/8=", true, "\xFB\xFF"},
      {"empty", "", true, ""},
      {"padding only", "====", true, ""},
      {"noise only", "\n \t", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts non-null so that the failing rows prove the decoder writes nullptr rather than
    // leaving out as it was.
    unsigned char* out = reinterpret_cast<unsigned char*>(0x1);
    const int n = base64Decode(bytes(c.input), static_cast<unsigned>(c.input.size()), &out);
    if (!c.ok) {
      EXPECT_EQ(n, 0);
      EXPECT_EQ(out, nullptr);
      continue;
    }
    ASSERT_NE(out, nullptr);  // even for zero bytes: the caller frees it
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.decoded);
    delete[] out;
  }
}

TEST(Base64Decode, IntoCallerBuffer) {
  const std::string in = "TWE=";
  unsigned char buf[8];  // at least 4 * 3 / 4 + 1
  std::memset(buf, 0xAA, sizeof(buf));
  unsigned int len = 99;
  // The buffer form returns a status instead of a length: 0 on success, with the decoded size in
  // len. "TWE=" is one group holding two bytes.
  EXPECT_EQ(_base64Decode(bytes(in), static_cast<unsigned>(in.size()), buf, &len), 0);
  EXPECT_EQ(len, 2u);
  EXPECT_EQ(buf[0], 'M');
  EXPECT_EQ(buf[1], 'a');
  EXPECT_EQ(buf[2], 0xAA);  // nothing written past the decoded bytes

  // The first group decodes to three bytes, then a lone character before "=" is an error: status
  // 1, while len still counts the three bytes written before it.
  const std::string bad = "AAAAT=";
  len = 99;
  EXPECT_EQ(_base64Decode(bytes(bad), static_cast<unsigned>(bad.size()), buf, &len), 1);
  EXPECT_EQ(len, 3u);
}

TEST(Base64Decode, RoundTripsRandomData) {
  std::mt19937 rng(7);
  // Sizes 0 to 69 cover each tail length (size % 3 of 0, 1 and 2) many times. Size 0 also checks
  // that an empty text still yields a non-null buffer.
  for (size_t size = 0; size < 70; ++size) {
    std::vector<unsigned char> data(size);
    for (auto& b : data) b = static_cast<unsigned char>(rng());
    std::string text = encode(data);
    // Padded and unpadded forms decode the same.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) {
        while (!text.empty() && text.back() == '=') text.pop_back();
      }
      unsigned char* out = nullptr;
      const int n = base64Decode(bytes(text), static_cast<unsigned>(text.size()), &out);
      ASSERT_NE(out, nullptr) << size;
      ASSERT_EQ(n, static_cast<int>(size));
      EXPECT_EQ(std::vector<unsigned char>(out, out + n), data);
      delete[] out;
    }
  }
}

// A null input decodes as empty but still allocates a buffer the caller must free. A null output
// pointer makes the call return 0.
TEST(Base64Decode, NullInputIsEmpty) {
  unsigned char* out = nullptr;
  EXPECT_EQ(base64Decode(nullptr, 10, &out), 0);
  ASSERT_NE(out, nullptr);
  delete[] out;
  EXPECT_EQ(base64Decode(bytes("TWFu"), 4, nullptr), 0);
}

}  // namespace
