// ZipUtils: inflating memory, gzip files and CCZ files, including damaged
// and hostile input.

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "ImageTestUtil.h"
#include "support/zip_support/ZipUtils.h"

using engine2d::ZipUtils;
using namespace images_test;

namespace {

// Compressible but not trivial: a repeating ramp with a slow drift.
Bytes sampleData(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) {
    // i * 7 gives a short repeating ramp, and i / 1000 shifts it every 1000 bytes so the stream
    // does not repeat exactly.
    b[i] = static_cast<uint8_t>((i * 7 + i / 1000) & 0xFF);
  }
  return b;
}

// For buffers from ccInflateMemory, freed with delete[]; takeMalloc frees with free() the buffers
// from the gzip and CCZ file readers.
Bytes takeNew(unsigned char* p, int len) {
  Bytes b;
  if (p != nullptr && len > 0) {
    b.assign(p, p + len);
  }
  delete[] p;
  return b;
}

Bytes takeMalloc(unsigned char* p, int len) {
  Bytes b;
  if (p != nullptr && len > 0) {
    b.assign(p, p + len);
  }
  std::free(p);
  return b;
}

TEST(InflateMemory, RoundTripsZlibAndGzipAcrossBufferGrowth) {
  struct {
    const char* name;
    size_t size;
    bool gzip;
    unsigned int hint;
  } cases[] = {
      {"300 KB zlib, default hint (one growth)", 300 * 1024, false, 0},
      {"300 KB gzip, default hint", 300 * 1024, true, 0},
      {"exactly the hint", 256 * 1024, false, 0},
      {"tiny hint grows many times", 100000, false, 1},
      {"zero hint", 5000, false, 0xFFFFFFFF},
      {"hint larger than data", 10, false, 1 << 20},
  };
  // The cases assume a 256 KiB default hint: 300 KiB needs one growth, 256 KiB needs none.
  for (const auto& c : cases) {
    Bytes raw = sampleData(c.size);
    Bytes packed = c.gzip ? gzipCompress(raw) : zlibCompress(raw);
    unsigned char* out = nullptr;
    int len;
    if (c.hint == 0) {
      len =
          ZipUtils::ccInflateMemory(packed.data(), static_cast<unsigned int>(packed.size()), &out);
    } else {
      // In the table a hint of 0 picks the default form and 0xFFFFFFFF stands for passing a hint
      // of 0.
      unsigned int hint = c.hint == 0xFFFFFFFF ? 0 : c.hint;
      len = ZipUtils::ccInflateMemoryWithHint(packed.data(),
                                              static_cast<unsigned int>(packed.size()), &out, hint);
    }
    EXPECT_EQ(static_cast<int>(c.size), len) << c.name;
    // takeNew also frees the buffer, even when the lengths differ.
    EXPECT_TRUE(takeNew(out, len) == raw) << c.name;
  }
}

TEST(InflateMemory, StatusFormReportsLengthAndErrors) {
  Bytes raw = sampleData(1000);
  Bytes packed = zlibCompress(raw);
  unsigned char* out = nullptr;
  unsigned int outLength = 0;
  // The status form returns the zlib code and writes the length out; a hint of 64 for 1000 bytes
  // forces growth.
  EXPECT_EQ(Z_OK,
            ZipUtils::ccInflateMemoryWithHint(
                packed.data(), static_cast<unsigned int>(packed.size()), &out, &outLength, 64));
  EXPECT_EQ(1000u, outLength);
  EXPECT_TRUE(takeNew(out, static_cast<int>(outLength)) == raw);

  Bytes cut(packed.begin(), packed.end() - 8);
  // The output pointer and length start out non-null and nonzero so the failure is seen to reset
  // them to null and 0.
  out = reinterpret_cast<unsigned char*>(1);
  outLength = 77;
  EXPECT_EQ(Z_DATA_ERROR,
            ZipUtils::ccInflateMemoryWithHint(cut.data(), static_cast<unsigned int>(cut.size()),
                                              &out, &outLength, 64));
  EXPECT_EQ(nullptr, out);
  EXPECT_EQ(0u, outLength);
}

// A stream that stops before its end marker, or is damaged, ends with an
// error instead of growing the buffer for ever.
TEST(InflateMemory, TruncatedDamagedOrForeignStreamsFail) {
  Bytes raw = sampleData(600 * 1024);
  Bytes packed = zlibCompress(raw);
  Bytes gz = gzipCompress(raw);
  Bytes flipped = packed;
  flipped[flipped.size() / 2] ^= 0x55;
  Bytes badCrc = gz;
  // The last 8 bytes of a gzip stream are the CRC-32 and the length, so size - 6 falls inside the
  // CRC.
  badCrc[badCrc.size() - 6] ^= 0x01;

  struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"cut in the middle",
       Bytes(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2))},
      {"missing checksum", Bytes(packed.begin(), packed.end() - 4)},
      {"header only", Bytes(packed.begin(), packed.begin() + 2)},
      {"gzip cut", Bytes(gz.begin(), gz.end() - 20)},
      {"flipped byte", flipped},
      {"gzip bad crc", badCrc},
      {"not compressed", Bytes{'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}},
  };
  for (auto& c : cases) {
    // Each damaged stream is tried with small, middle and large hints so the failure does not hang
    // on where the buffer grows.
    for (unsigned int hint : {1u, 4096u, 256u * 1024u}) {
      unsigned char* out = reinterpret_cast<unsigned char*>(1);
      int len = ZipUtils::ccInflateMemoryWithHint(
          c.data.data(), static_cast<unsigned int>(c.data.size()), &out, hint);
      EXPECT_EQ(0, len) << c.name << " hint " << hint;
      EXPECT_EQ(nullptr, out) << c.name;
    }
  }
  unsigned char* out = reinterpret_cast<unsigned char*>(1);
  // A null input gives 0 and a null buffer.
  EXPECT_EQ(0, ZipUtils::ccInflateMemory(nullptr, 10, &out));
  EXPECT_EQ(nullptr, out);
}

class GZipFile : public ::testing::Test {
 protected:
  std::string write(const char* name, const Bytes& data) {
    std::string path = outputPath(name);
    writeFile(path, data);
    return path;
  }
};

TEST_F(GZipFile, ReadsWholeFilesOfEverySize) {
  struct {
    const char* name;
    size_t size;
  } cases[] = {
      {"empty.gz", 0},
      {"small.gz", 1000},
      {"exactly_first_read.gz", 524288},  // a second read returns 0
      {"one_more.gz", 524289},
      {"several_growths.gz", 4 * 1024 * 1024 + 3},
  };
  for (const auto& c : cases) {
    Bytes raw = sampleData(c.size);
    std::string path = write(c.name, gzipCompress(raw));
    unsigned char* out = nullptr;
    int len = ZipUtils::ccInflateGZipFile(path.c_str(), &out);
    EXPECT_EQ(static_cast<int>(c.size), len) << c.name;
    // Even the empty file gives a non-null buffer, so a length of 0 does not mean failure here.
    EXPECT_NE(nullptr, out) << c.name;
    EXPECT_TRUE(takeMalloc(out, len) == raw) << c.name;
  }
}

TEST_F(GZipFile, MissingTruncatedOrDamagedFilesGiveMinusOne) {
  Bytes gz = gzipCompress(sampleData(700 * 1024));
  Bytes damaged = gz;
  damaged[damaged.size() / 3] ^= 0xFF;
  struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"cut.gz", Bytes(gz.begin(), gz.begin() + static_cast<long>(gz.size() / 2))},
      {"no_trailer.gz", Bytes(gz.begin(), gz.end() - 8)},
      {"damaged.gz", damaged},
  };
  for (auto& c : cases) {
    std::string path = write(c.name, c.data);
    // The pointer is preset so the test sees the failure set it to null.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(-1, ZipUtils::ccInflateGZipFile(path.c_str(), &out)) << c.name;
    EXPECT_EQ(nullptr, out) << c.name;
  }
  unsigned char* out = reinterpret_cast<unsigned char*>(1);
  EXPECT_EQ(-1, ZipUtils::ccInflateGZipFile(outputPath("does_not_exist.gz").c_str(), &out));
  EXPECT_EQ(nullptr, out);
  // A null path gives -1 as well.
  EXPECT_EQ(-1, ZipUtils::ccInflateGZipFile(nullptr, &out));
}

Bytes cczFile(const char* signature, uint16_t type, uint16_t version, uint32_t claimed,
              const Bytes& stream) {
  // A 4-byte signature, a big-endian 16-bit compression type and version, a zero word and the
  // big-endian uncompressed length make a 16-byte header; the zlib stream follows.
  Bytes f(signature, signature + 4);
  f.insert(f.end(), {static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type),
                     static_cast<uint8_t>(version >> 8), static_cast<uint8_t>(version)});
  putBE32(f, 0);
  putBE32(f, claimed);
  f.insert(f.end(), stream.begin(), stream.end());
  return f;
}

TEST(CCZFile, AcceptsPlainVersionsUpToTwo) {
  Bytes raw = sampleData(50000);
  Bytes stream = zlibCompress(raw);
  // Versions 0, 1 and 2 are read; version 3 is refused in the next test.
  for (uint16_t version : {0, 1, 2}) {
    std::string path = outputPath("ok_v" + std::to_string(version) + ".ccz");
    writeFile(path, cczFile("CCZ!", 0, version, 50000, stream));
    unsigned char* out = nullptr;
    int len = ZipUtils::ccInflateCCZFile(path.c_str(), &out);
    EXPECT_EQ(50000, len) << "version " << version;
    EXPECT_TRUE(takeMalloc(out, len) == raw);
  }
}

TEST(CCZFile, RejectsBadHeadersLengthsAndStreams) {
  Bytes raw = sampleData(50000);
  Bytes stream = zlibCompress(raw);
  Bytes cut(stream.begin(), stream.end() - 10);
  Bytes header = cczFile("CCZ!", 0, 2, 50000, {});
  struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"version 3", cczFile("CCZ!", 0, 3, 50000, stream)},
      {"compression type 1", cczFile("CCZ!", 1, 0, 50000, stream)},
      // The enciphered variant would need a key built into the program; it is
      // refused like any unsupported file.
      {"enciphered", cczFile("CCZp", 0, 0, 50000, stream)},
      {"other signature", cczFile("CCX!", 0, 0, 50000, stream)},
      {"claims more than the stream holds", cczFile("CCZ!", 0, 2, 50001, stream)},
      {"claims less than the stream holds", cczFile("CCZ!", 0, 2, 49999, stream)},
      {"claims zero", cczFile("CCZ!", 0, 2, 0, stream)},
      {"claims 4 GiB", cczFile("CCZ!", 0, 2, 0xFFFFFFFFu, stream)},
      {"truncated stream", cczFile("CCZ!", 0, 2, 50000, cut)},
      {"header only", header},
      {"shorter than the header", Bytes(header.begin(), header.begin() + 10)},
      {"empty", Bytes{}},
  };
  for (auto& c : cases) {
    // One path is rewritten for every case.
    std::string path = outputPath("bad.ccz");
    writeFile(path, c.data);
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(-1, ZipUtils::ccInflateCCZFile(path.c_str(), &out)) << c.name;
    EXPECT_EQ(nullptr, out) << c.name;
  }
  unsigned char* out = reinterpret_cast<unsigned char*>(1);
  EXPECT_EQ(-1, ZipUtils::ccInflateCCZFile(outputPath("missing.ccz").c_str(), &out));
  EXPECT_EQ(nullptr, out);
}

TEST(CCZFile, ReferenceFileHoldsTheVersionTwoPvr) {
  unsigned char* out = nullptr;
  int len = ZipUtils::ccInflateCCZFile(dataPath("pattern.pvr.ccz").c_str(), &out);
  // The CCZ and gzip reference files both unpack to the version 2 PVR file byte for byte; a failed
  // read would give an empty buffer and fail the comparison.
  EXPECT_TRUE(takeMalloc(out, len) == readFile(dataPath("pattern_v2.pvr")));
  out = nullptr;
  len = ZipUtils::ccInflateGZipFile(dataPath("pattern.pvr.gz").c_str(), &out);
  EXPECT_TRUE(takeMalloc(out, len) == readFile(dataPath("pattern_v2.pvr")));
}

}  // namespace
