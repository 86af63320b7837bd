// Property lists: conversion into containers, the root kinds, unreadable
// files, writing back, and the atomic replacement of the written file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "platform/CCPlist.h"
#include "test_files_support.h"

using namespace engine2d;
using filestest::FilesTest;

namespace {

// Reads a fixture from the files folder under the build-time FARM_TEST_DATA_DIR.
std::string fixture(const std::string& name) {
  return filestest::readFile(std::string(FARM_TEST_DATA_DIR) + "/files/" + name);
}

// Gives the text of a CCString, or a marker that matches no expected text, so a wrong type shows
// up in the failure message.
std::string textOf(CCObject* obj) {
  CCString* s = dynamic_cast<CCString*>(obj);
  return s != nullptr ? s->m_sString : "<not a string>";
}

// Gives the inode of a path, or 0 when stat fails. It tells a replaced file apart from one
// rewritten in place.
ino_t inodeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class PlistTest : public FilesTest {
 protected:
  // Copies the fixtures into the resource folder before each test, so fu() finds them by bare
  // name.
  void SetUp() override {
    FilesTest::SetUp();
    writeRes("mixed.plist", fixture("mixed.plist"));
    writeRes("root_array.plist", fixture("root_array.plist"));
    writeRes("malformed.xml", fixture("malformed.xml"));
  }
};

}  // namespace

TEST_F(PlistTest, ValuesConvertToStringsAndContainers) {
  // Gives a retained dictionary that the caller must release.
  CCDictionary* d = fu()->createCCDictionaryWithContentsOfFile("mixed.plist");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->retainCount(), 1u) << "one reference for the caller, not autoreleased";

  struct Case {
    const char* key;
    const char* text;
  };
  // Every scalar comes back as a CCString. Integers come back as decimal text and booleans as "1"
  // or "0". Entities are decoded, padding is kept, and UTF-8 bytes pass through unchanged.
  const Case cases[] = {
      {"text", "hello world"},
      {"entities", "a <b> & \"c\""},
      {"utf8",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x98\x80"},
      {"padded", "  two spaces  "},
      {"emptyString", ""},
      {"emptyString2", ""},
      {"negative", "-5"},
      {"zero", "0"},
      {"big", "9007199254740993"},
      {"spacedInteger", "42"},
      {"yes", "1"},
      {"no", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textOf(d->objectForKey(c.key)), c.text) << c.key;
  }

  // The boolean and integer texts convert back through boolValue and intValue.
  CCString* yes = dynamic_cast<CCString*>(d->objectForKey("yes"));
  CCString* no = dynamic_cast<CCString*>(d->objectForKey("no"));
  CCString* negative = dynamic_cast<CCString*>(d->objectForKey("negative"));
  ASSERT_TRUE(yes && no && negative);
  EXPECT_TRUE(yes->boolValue());
  EXPECT_EQ(yes->intValue(), 1);
  EXPECT_FALSE(no->boolValue());
  EXPECT_EQ(no->intValue(), 0);
  EXPECT_EQ(negative->intValue(), -5);

  // Reals come back as text that atof reads as the very same double.
  const Case reals[] = {
      {"realTenth", "0.1"},
      {"realQuarter", "3.25"},
      {"realTiny", "1e-300"},
      {"realNegative", "-2.5e10"},
  };
  for (const Case& r : reals) {
    std::string text = textOf(d->objectForKey(r.key));
    // Compares parsed doubles, not text, so any spelling that atof reads back exactly will pass.
    EXPECT_EQ(std::atof(text.c_str()), std::strtod(r.text, nullptr)) << r.key << " -> " << text;
  }

  // Dates and data are left out together with their keys.
  EXPECT_EQ(d->objectForKey("when"), nullptr);
  EXPECT_EQ(d->objectForKey("blob"), nullptr);

  CCDictionary* nested = dynamic_cast<CCDictionary*>(d->objectForKey("nested"));
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(textOf(nested->objectForKey("inner")), "deep");
  // A frame-like string stays a plain string.
  EXPECT_EQ(textOf(nested->objectForKey("frame")), "{{0,0},{32,32}}");

  CCArray* list = dynamic_cast<CCArray*>(d->objectForKey("list"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 4u) << "the date item is left out";
  EXPECT_EQ(textOf(list->objectAtIndex(0)), "first");
  EXPECT_EQ(textOf(list->objectAtIndex(1)), "7");
  EXPECT_EQ(textOf(list->objectAtIndex(2)), "1");
  // A nested array inside an array comes back as a CCArray.
  CCArray* inner = dynamic_cast<CCArray*>(list->objectAtIndex(3));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(textOf(inner->objectAtIndex(0)), "inner");

  CCDictionary* emptyDict = dynamic_cast<CCDictionary*>(d->objectForKey("emptyDict"));
  ASSERT_NE(emptyDict, nullptr);
  EXPECT_EQ(emptyDict->count(), 0u);
  CCArray* emptyArray = dynamic_cast<CCArray*>(d->objectForKey("emptyArray"));
  ASSERT_NE(emptyArray, nullptr);
  EXPECT_EQ(emptyArray->count(), 0u);

  // The tree is owned by its root alone.
  EXPECT_EQ(nested->retainCount(), 1u);
  EXPECT_EQ(list->retainCount(), 1u);
  EXPECT_EQ(d->count(), 20u);
  d->release();
}

// Integers beyond 64 bits are clamped to the signed 64-bit range when read,
// and the strings' int conversion clamps to int: no conversion overflows.
TEST_F(PlistTest, OutOfRangeIntegersAreClamped) {
  // 2^63 - 1 is the signed 64-bit maximum. huge and hex clamp to it, and tiny clamps to the
  // minimum. int fits 64 bits, so its text is kept, but intValue clamps it to 2147483647.
  const std::string xml =
      "<plist version=\"1.0\"><dict>"
      "<key>huge</key><integer>99999999999999999999999</integer>"
      "<key>tiny</key><integer>-99999999999999999999</integer>"
      "<key>hex</key><integer>0xFFFFFFFFFFFFFFFFFF</integer>"
      "<key>max</key><integer>9223372036854775807</integer>"
      "<key>int</key><integer>2147483648</integer>"
      "</dict></plist>";
  CCDictionary* d = plist::dictionaryFromXml(xml.data(), xml.size());
  ASSERT_NE(d, nullptr);
  // -2147483647 - 1 writes the int minimum without a literal too big for int.
  const struct {
    const char* key;
    const char* text;
    int intValue;
  } cases[] = {
      {"huge", "9223372036854775807", 2147483647},
      {"tiny", "-9223372036854775808", -2147483647 - 1},
      {"hex", "9223372036854775807", 2147483647},
      {"max", "9223372036854775807", 2147483647},
      {"int", "2147483648", 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(textOf(d->objectForKey(c.key)), c.text) << c.key;
    CCString* s = dynamic_cast<CCString*>(d->objectForKey(c.key));
    ASSERT_NE(s, nullptr) << c.key;
    EXPECT_EQ(s->intValue(), c.intValue) << c.key;
  }
  d->release();
}

TEST_F(PlistTest, RootKindDecidesWhichReaderAccepts) {
  // The dictionary reader refuses an array root with null.
  EXPECT_EQ(fu()->createCCDictionaryWithContentsOfFile("root_array.plist"), nullptr);

  CCArray* a = fu()->createCCArrayWithContentsOfFile("root_array.plist");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->retainCount(), 1u);
  ASSERT_EQ(a->count(), 3u) << "the data item is left out";
  EXPECT_EQ(textOf(a->objectAtIndex(0)), "one");
  EXPECT_EQ(textOf(a->objectAtIndex(1)), "2");
  CCDictionary* third = dynamic_cast<CCDictionary*>(a->objectAtIndex(2));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(textOf(third->objectForKey("three")), "3.5");
  a->release();

  // The array reader, given a dictionary root, returns an empty array rather than null, and the
  // caller must still release it.
  CCArray* fromDict = fu()->createCCArrayWithContentsOfFile("mixed.plist");
  ASSERT_NE(fromDict, nullptr);
  EXPECT_EQ(fromDict->count(), 0u);
  fromDict->release();
}

TEST_F(PlistTest, UnreadableFilesGiveNullOrAnEmptyArray) {
  // Five unreadable inputs: no file, bad XML, XML that is not a plist, an empty file, and a folder
  // named like a plist. Each gives null from the dictionary reader and an empty owned array from
  // the array reader.
  writeRes("notplist.xml", "<config><value>1</value></config>");
  writeRes("empty.plist", "");
  filestest::makeDirs(res("adir.plist"));
  const char* files[] = {"missing.plist", "malformed.xml", "notplist.xml", "empty.plist",
                         "adir.plist"};
  for (const char* f : files) {
    SCOPED_TRACE(f);
    EXPECT_EQ(fu()->createCCDictionaryWithContentsOfFile(f), nullptr);
    CCArray* a = fu()->createCCArrayWithContentsOfFile(f);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->count(), 0u);
    a->release();
  }
}

TEST_F(PlistTest, ContainerFactoriesGoThroughTheFileUtilities) {
  // The plain factory returns an autoreleased dictionary, so it is not released here. The
  // ThreadSafe form returns one the caller owns.
  CCDictionary* autoreleased = CCDictionary::createWithContentsOfFile("mixed.plist");
  ASSERT_NE(autoreleased, nullptr);
  EXPECT_EQ(textOf(autoreleased->objectForKey("text")), "hello world");

  CCDictionary* owned =
      CCDictionary::createWithContentsOfFileThreadSafe(res("mixed.plist").c_str());
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(owned->retainCount(), 1u);
  owned->release();

  EXPECT_EQ(CCDictionary::createWithContentsOfFile("missing.plist"), nullptr);
  // The ThreadSafe dictionary form also gives null for an array root.
  EXPECT_EQ(CCDictionary::createWithContentsOfFileThreadSafe("root_array.plist"), nullptr);

  CCArray* array = CCArray::createWithContentsOfFile("root_array.plist");
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->count(), 3u);
  CCArray* owned2 = CCArray::createWithContentsOfFileThreadSafe("root_array.plist");
  ASSERT_NE(owned2, nullptr);
  EXPECT_EQ(owned2->retainCount(), 1u);
  owned2->release();

  // The file holds a NUL after "abc", and the string stops there.
  writeRes("note.txt", std::string("abc\0def", 7));
  writeRes("blank.txt", "");
  CCString* note = CCString::createWithContentsOfFile("note.txt");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->m_sString, "abc");
  // An empty file gives an empty string, while a file that does not exist gives null.
  CCString* blank = CCString::createWithContentsOfFile("blank.txt");
  ASSERT_NE(blank, nullptr) << "an empty file gives an empty string";
  EXPECT_EQ(blank->length(), 0u);
  EXPECT_EQ(CCString::createWithContentsOfFile("missing.txt"), nullptr);
}

TEST_F(PlistTest, WrittenDictionaryReadsBackAndDropsOtherObjects) {
  // Mixes strings, nested containers, markup and empty keys, and CCInteger objects that the writer
  // leaves out.
  CCDictionary* d = CCDictionary::create();
  d->setObject(CCString::create("plain"), "plain");
  d->setObject(CCString::create("a <b> & \"c\" 'd'"), "markup");
  d->setObject(CCString::create("line1\r\nline2\rline3\n"), "lineEnds");
  d->setObject(CCString::create("   "), "spaces");
  d->setObject(CCString::create(" \t\n"), "whiteSpace");
  d->setObject(CCString::create(""), "empty");
  d->setObject(CCString::create("Gr\xC3\xBC\xC3\x9F"
                                "e"),
               "utf8");
  d->setObject(CCString::create("v"), "key with <odd> & \"chars\"");
  d->setObject(CCString::create("v2"), "");
  d->setObject(CCInteger::create(5), "integerObject");
  CCDictionary* nested = CCDictionary::create();
  nested->setObject(CCString::create("deep"), "inner");
  d->setObject(nested, "nested");
  CCArray* list = CCArray::create();
  list->addObject(CCString::create("first"));
  list->addObject(CCInteger::create(9));
  list->addObject(CCArray::create());
  list->addObject(CCString::create("last"));
  d->setObject(list, "list");

  std::string path = tmp.path("out.plist");
  ASSERT_TRUE(fu()->writeToFile(d, path));
  std::string written = filestest::readFile(path);
  // rfind with start 0 checks that the file begins with the XML declaration.
  EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_NE(written.find("<!DOCTYPE plist"), std::string::npos);
  EXPECT_NE(written.find("<plist version=\"1.0\">"), std::string::npos);

  CCDictionary* back = fu()->createCCDictionaryWithContentsOfFile(path);
  ASSERT_NE(back, nullptr);
  const char* keys[] = {"plain",
                        "markup",
                        "lineEnds",
                        "spaces",
                        "whiteSpace",
                        "empty",
                        "utf8",
                        "key with <odd> & \"chars\"",
                        ""};
  for (const char* k : keys) {
    // Both sides go through textOf, so a dropped or mistyped value shows as a mismatch.
    EXPECT_EQ(textOf(back->objectForKey(k)), textOf(d->objectForKey(k))) << "'" << k << "'";
  }
  EXPECT_EQ(back->objectForKey("integerObject"), nullptr);
  CCDictionary* nestedBack = dynamic_cast<CCDictionary*>(back->objectForKey("nested"));
  ASSERT_NE(nestedBack, nullptr);
  EXPECT_EQ(textOf(nestedBack->objectForKey("inner")), "deep");
  CCArray* listBack = dynamic_cast<CCArray*>(back->objectForKey("list"));
  ASSERT_NE(listBack, nullptr);
  // The list had four entries. Dropping the CCInteger leaves three, with the empty array now at
  // index 1.
  ASSERT_EQ(listBack->count(), 3u) << "the integer object's slot is left out";
  EXPECT_EQ(textOf(listBack->objectAtIndex(0)), "first");
  EXPECT_NE(dynamic_cast<CCArray*>(listBack->objectAtIndex(1)), nullptr);
  EXPECT_EQ(textOf(listBack->objectAtIndex(2)), "last");
  // The only top-level key lost is integerObject.
  EXPECT_EQ(back->count(), d->count() - 1);
  back->release();

  // The member form writes the same way.
  ASSERT_TRUE(d->writeToFile(tmp.path("member.plist").c_str()));
  // The member writeToFile must produce the same bytes as the file utilities.
  EXPECT_EQ(filestest::readFile(tmp.path("member.plist")), written);
}

TEST_F(PlistTest, ReadingAndWritingAgainGivesTheSameFile) {
  CCDictionary* d = fu()->createCCDictionaryWithContentsOfFile("mixed.plist");
  ASSERT_NE(d, nullptr);
  std::string first = tmp.path("first.plist");
  std::string second = tmp.path("second.plist");
  ASSERT_TRUE(fu()->writeToFile(d, first));
  CCDictionary* again = fu()->createCCDictionaryWithContentsOfFile(first);
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(fu()->writeToFile(again, second));
  // Writing is stable: the bytes from a second read-and-write equal those of the first.
  EXPECT_EQ(filestest::readFile(first), filestest::readFile(second));
  EXPECT_EQ(again->count(), d->count());
  d->release();
  again->release();
}

TEST_F(PlistTest, IntegerKeysAreWrittenAsDecimalText) {
  CCDictionary* d = CCDictionary::create();
  // Integer keys are written as decimal text, so they read back as string keys "-3" and "7".
  d->setObject(CCString::create("minus"), -3L);
  d->setObject(CCString::create("seven"), 7L);
  std::string path = tmp.path("ints.plist");
  ASSERT_TRUE(fu()->writeToFile(d, path));
  CCDictionary* back = fu()->createCCDictionaryWithContentsOfFile(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(textOf(back->objectForKey("-3")), "minus");
  EXPECT_EQ(textOf(back->objectForKey("7")), "seven");
  back->release();
}

TEST_F(PlistTest, WriteReplacesTheFileInOneStep) {
  std::string dir = tmp.path("atomic");
  filestest::makeDirs(dir);
  std::string path = dir + "/state.plist";

  CCDictionary* d = CCDictionary::create();
  d->setObject(CCString::create("old"), "v");
  ASSERT_TRUE(fu()->writeToFile(d, path));
  std::string oldContent = filestest::readFile(path);
  ino_t oldInode = inodeOf(path);

  // A reader that opened the old file keeps seeing it whole: the new content
  // arrives under a new inode, never by rewriting the old one in place.
  FILE* reader = std::fopen(path.c_str(), "rb");
  ASSERT_NE(reader, nullptr);

  // A 100000-character value makes the new file much larger than the old one.
  d->setObject(CCString::create(std::string(100000, 'n')), "v");
  ASSERT_TRUE(fu()->writeToFile(d, path));
  // A new inode shows the file was replaced rather than rewritten.
  EXPECT_NE(inodeOf(path), oldInode);

  std::string seen;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof(buf), reader)) > 0) seen.append(buf, n);
  std::fclose(reader);
  EXPECT_EQ(seen, oldContent);

  // After the replacement, only the final file is left in the folder.
  EXPECT_EQ(filestest::listDir(dir), std::vector<std::string>{"state.plist"})
      << "no temporary file is left behind";
  CCDictionary* back = fu()->createCCDictionaryWithContentsOfFile(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(textOf(back->objectForKey("v")).size(), 100000u);
  back->release();
}

TEST_F(PlistTest, WriteFailuresAreReportedAndLeaveNothingBehind) {
  CCDictionary* d = CCDictionary::create();
  d->setObject(CCString::create("x"), "k");

  // Missing parent folders are not created, so nothing appears under the first path part.
  EXPECT_FALSE(fu()->writeToFile(d, tmp.path("no/such/dir/out.plist")));
  EXPECT_FALSE(filestest::exists(tmp.path("no")));

  std::string dirTarget = tmp.path("target.plist");
  filestest::makeDirs(dirTarget);
  // A folder in the way makes the write fail, and no name containing ".tmp." is left behind.
  EXPECT_FALSE(fu()->writeToFile(d, dirTarget));
  for (const std::string& name : filestest::listDir(tmp.path())) {
    EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
  }

  // A null dictionary fails and creates no file. An empty path fails too.
  EXPECT_FALSE(fu()->writeToFile(nullptr, tmp.path("null.plist")));
  EXPECT_FALSE(filestest::exists(tmp.path("null.plist")));
  EXPECT_FALSE(fu()->writeToFile(d, ""));
}
