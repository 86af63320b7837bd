// Reading single members of zip archives written by the test itself, and
// damaged archives that must fail cleanly.

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "test_files_support.h"

using namespace engine2d;
using filestest::FilesTest;

namespace {

// One member to put in a test archive; method is passed to minizip as the compression method, with
// 0 meaning stored and any other value getting the default deflate level.
struct Member {
  std::string name;
  std::string content;
  int method;  // Z_DEFLATED or 0 (stored)
};

// Builds the archive with minizip and reports success only if every open, write and close step and
// the final zipClose all returned ZIP_OK; once ok turns false, the && skips the remaining steps
// for every later member, but zipClose still runs so the handle is released.
bool writeZip(const std::string& path, const std::vector<Member>& members) {
  zipFile zf = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  if (zf == nullptr) return false;
  bool ok = true;
  for (const Member& m : members) {
    zip_fileinfo info;
    // A zeroed zip_fileinfo gives every member a zero timestamp and zero attributes.
    std::memset(&info, 0, sizeof(info));
    ok = ok && zipOpenNewFileInZip(zf, m.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   m.method, m.method == 0 ? 0 : Z_DEFAULT_COMPRESSION) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zf, m.content.data(), static_cast<unsigned>(m.content.size())) ==
                   ZIP_OK;
    ok = ok && zipCloseFileInZip(zf) == ZIP_OK;
  }
  return zipClose(zf, nullptr) == ZIP_OK && ok;
}

// Deterministic bytes, so a test can rebuild the expected content exactly; for example i = 1 gives
// 7 and i = 13 gives 91 + 1 = 92, and the & 0xff keeps each value within one byte.
std::string patterned(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>((i * 7 + i / 13) & 0xff);
  return s;
}

const std::string kText = "Hello from the archive.\n";
const std::string kStored = "STORED-MEMBER-PAYLOAD-0123456789";

// Four members that cover a deflated text, an empty deflated file, a stored payload that appears
// verbatim in the archive bytes, and a large deflated one.
std::vector<Member> standardMembers() {
  return {
      {"Data/Hello.txt", kText, Z_DEFLATED},
      {"empty.bin", "", Z_DEFLATED},
      {"stored.bin", kStored, 0},
      {"big.bin", patterned(300000), Z_DEFLATED},
  };
}

// Writes v little-endian at byte offset at, as zip headers store it; for example 0x12345678
// becomes the bytes 78 56 34 12. The string must already hold at + 4 bytes.
void put32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Offsets of every record with the given signature.
std::vector<size_t> findSignature(const std::string& bytes, uint32_t sig) {
  std::vector<size_t> at;
  char s[4];
  // Lays out the signature low byte first, so that it matches the order in which the bytes sit in
  // the file.
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((sig >> (8 * i)) & 0xff);
  // Restarting each search at p + 1 finds every occurrence, and any occurrence of the four bytes
  // counts, whether or not it begins a real record.
  for (size_t p = bytes.find(std::string(s, 4)); p != std::string::npos;
       p = bytes.find(std::string(s, 4), p + 1)) {
    at.push_back(p);
  }
  return at;
}

class ZipTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // Each test gets a freshly written archive inside its own temporary directory.
    zipPath = tmp.path("archive.zip");
    ASSERT_TRUE(writeZip(zipPath, standardMembers()));
  }

  // The member's bytes, or "<null>" when the read failed (size checked to
  // be 0 then).
  // The same archive read from memory must give the same result.
  std::string read(const std::string& archive, const char* member) {
    // Starting from 999 makes the check below prove that a failed read really resets the size to
    // 0.
    unsigned long size = 999;
    unsigned char* data = fu()->getFileDataFromZip(archive.c_str(), member, &size);
    std::string out = "<null>";
    if (data == nullptr) {
      EXPECT_EQ(size, 0u);
    } else {
      out.assign(reinterpret_cast<char*>(data), size);
      delete[] data;
    }
    // A missing archive reads as empty, so the in-memory comparison only runs when the file
    // exists.
    const std::string bytes = filestest::readFile(archive);  // as given, like the file path
    if (!bytes.empty()) {
      size = 999;
      data = CCFileUtils::getFileDataFromZipData(
          reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), member, &size);
      std::string fromMemory = "<null>";
      if (data == nullptr) {
        EXPECT_EQ(size, 0u);
      } else {
        fromMemory.assign(reinterpret_cast<char*>(data), size);
        delete[] data;
      }
      // Both routes must agree on success or failure and also on the content.
      EXPECT_EQ(out, fromMemory) << "from memory: " << archive << " " << (member ? member : "");
    }
    return out;
  }

  std::string zipPath;
};

}  // namespace

TEST_F(ZipTest, ReadsMembersByExactName) {
  struct Case {
    const char* member;
    std::string expected;
  };
  const Case cases[] = {
      {"Data/Hello.txt", kText},
      {"stored.bin", kStored},
      {"empty.bin", ""},
      {"big.bin", patterned(300000)},
      {"data/hello.txt", "<null>"},  // names are case-sensitive
      {"DATA/HELLO.TXT", "<null>"},
      {"Hello.txt", "<null>"},
      {"missing.bin", "<null>"},
      {"", "<null>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(zipPath, c.member), c.expected) << c.member;
  }
}

TEST_F(ZipTest, ArchivesInMemoryNeedDataAndAName) {
  const std::string bytes = filestest::readFile(zipPath);
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
  unsigned long size = 7;
  // A null data pointer fails even with a nonzero length, and the size is still set to 0.
  EXPECT_EQ(CCFileUtils::getFileDataFromZipData(nullptr, 10, "stored.bin", &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(CCFileUtils::getFileDataFromZipData(data, bytes.size(), nullptr, &size), nullptr);
  EXPECT_EQ(CCFileUtils::getFileDataFromZipData(data, 0, "stored.bin", &size), nullptr);
  // A 21-byte prefix is shorter than the 22-byte end-of-central-directory record, so no archive
  // can be found in it.
  EXPECT_EQ(CCFileUtils::getFileDataFromZipData(data, 21, "stored.bin", &size), nullptr);
  // A null size pointer is accepted, and the member's bytes still come back.
  unsigned char* member = CCFileUtils::getFileDataFromZipData(data, bytes.size(), "stored.bin",
                                                              nullptr);  // size not wanted
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(0, std::memcmp(member, kStored.data(), kStored.size()));
  delete[] member;
}

TEST_F(ZipTest, EmptyMemberGivesABufferOfSizeZero) {
  // Starts at 5, so that the 0 checked below must have been written by the call.
  unsigned long size = 5;
  unsigned char* data = fu()->getFileDataFromZip(zipPath.c_str(), "empty.bin", &size);
  EXPECT_NE(data, nullptr);
  EXPECT_EQ(size, 0u);
  delete[] data;
}

TEST_F(ZipTest, BadArgumentsAndMissingArchivesGiveNull) {
  unsigned long size = 5;
  EXPECT_EQ(fu()->getFileDataFromZip(nullptr, "stored.bin", &size), nullptr);
  EXPECT_EQ(size, 0u);
  size = 5;
  EXPECT_EQ(fu()->getFileDataFromZip("", "stored.bin", &size), nullptr);
  EXPECT_EQ(size, 0u);
  size = 5;
  EXPECT_EQ(fu()->getFileDataFromZip(zipPath.c_str(), nullptr, &size), nullptr);
  EXPECT_EQ(size, 0u);
  // A missing file takes only the path route, because read() skips the memory route when the file
  // is empty.
  EXPECT_EQ(read(tmp.path("nothere.zip"), "stored.bin"), "<null>");
  tmp.write("notazip.zip", "this is plain text, not an archive");
  EXPECT_EQ(read(tmp.path("notazip.zip"), "stored.bin"), "<null>");
}

TEST_F(ZipTest, ArchivePathIsNotResolvedThroughSearchPaths) {
  std::string inRes = res("packed.zip");
  ASSERT_TRUE(writeZip(inRes, {{"a.txt", "A", Z_DEFLATED}}));
  // A relative name is not looked up under the resource root, even though the archive exists
  // there.
  EXPECT_EQ(read("packed.zip", "a.txt"), "<null>");
  EXPECT_EQ(read(inRes, "a.txt"), "A");
}

TEST_F(ZipTest, DamagedArchivesFailCleanly) {
  const std::string good = filestest::readFile(zipPath);
  ASSERT_FALSE(good.empty());

  struct Case {
    const char* what;
    std::string (*damage)(const std::string&);
    const char* member;
  };
  const Case cases[] = {
      {"truncated to half", [](const std::string& b) { return b.substr(0, b.size() / 2); },
       "Data/Hello.txt"},
      {"truncated before the end record",
       [](const std::string& b) { return b.substr(0, b.size() - 10); }, "stored.bin"},
      {"stored payload flipped (checksum)",
       [](const std::string& b) {
         std::string d = b;
         // Stored data is copied into the archive unchanged, so find() locates the payload
         // directly; flipping one byte leaves its length intact but breaks its CRC-32.
         size_t at = d.find(kStored);
         d[at + 5] ^= 0x55;
         return d;
       },
       "stored.bin"},
      {"deflated stream overwritten",
       [](const std::string& b) {
         std::string d = b;
         // The big member's compressed data follows its local header.
         size_t name = d.find("big.bin");
         // The first match of the name is in the local header, which is written before the data,
         // while the central-directory copy comes later; the 200 bytes from offset 200 to 400 past
         // it are overwritten with 0xA5.
         for (size_t i = name + 200; i < name + 400; ++i) d[i] = static_cast<char>(0xA5);
         return d;
       },
       "big.bin"},
      {"declared size far too large",
       [](const std::string& b) {
         std::string d = b;
         // 0x04034b50 is the local file header signature and 0x02014b50 the central directory
         // signature; offsets 22 and 24 in those records hold the uncompressed size, which becomes
         // 0xFFFFFF00 here, just under 4 GiB.
         for (size_t at : findSignature(d, 0x04034b50)) put32(d, at + 22, 0xFFFFFF00u);
         for (size_t at : findSignature(d, 0x02014b50)) put32(d, at + 24, 0xFFFFFF00u);
         return d;
       },
       "stored.bin"},
      {"deflated size claims more than deflate can make",
       [](const std::string& b) {
         std::string d = b;
         // Hello.txt (deflated, a few dozen bytes) claims 100 MB: refused
         // before anything is allocated.
         for (size_t at : findSignature(d, 0x04034b50)) put32(d, at + 22, 100000000u);
         for (size_t at : findSignature(d, 0x02014b50)) put32(d, at + 24, 100000000u);
         return d;
       },
       "Data/Hello.txt"},
      {"declared size larger than the data",
       [](const std::string& b) {
         std::string d = b;
         // Every member claims 100 more bytes than it has, in both headers.
         for (size_t at : findSignature(d, 0x04034b50)) {
           // Reads the current size little-endian. The top byte is widened to uint32_t before the
           // shift by 24, because an int shifted by 24 with its high bit set would overflow. For
           // Hello.txt, 24 becomes 124.
           uint32_t v = static_cast<unsigned char>(d[at + 22]) |
                        static_cast<unsigned char>(d[at + 23]) << 8 |
                        static_cast<unsigned char>(d[at + 24]) << 16 |
                        static_cast<uint32_t>(static_cast<unsigned char>(d[at + 25])) << 24;
           put32(d, at + 22, v + 100);
         }
         for (size_t at : findSignature(d, 0x02014b50)) {
           uint32_t v = static_cast<unsigned char>(d[at + 24]) |
                        static_cast<unsigned char>(d[at + 25]) << 8 |
                        static_cast<unsigned char>(d[at + 26]) << 16 |
                        static_cast<uint32_t>(static_cast<unsigned char>(d[at + 27])) << 24;
           put32(d, at + 24, v + 100);
         }
         return d;
       },
       "Data/Hello.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same damaged.zip, and SCOPED_TRACE names the case that failed.
    std::string damaged = tmp.write("damaged.zip", c.damage(good));
    EXPECT_EQ(read(damaged, c.member), "<null>");
  }
}
