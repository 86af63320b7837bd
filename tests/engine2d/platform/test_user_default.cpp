// The settings store: typed values and defaults, persistence through flush
// and a new instance, awkward keys and values, and damaged files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "support/user_default/CCUserDefault.h"
#include "test_files_support.h"
#include "testkit/LogSink.h"

using namespace engine2d;
using filestest::FilesTest;

namespace {

CCUserDefault* store() { return CCUserDefault::sharedUserDefault(); }

// Drops the store and reads it again from its file.
CCUserDefault* reopen() {
  // Purging writes any unsaved values first, so the new instance sees both those values and what
  // is already on disk.
  CCUserDefault::purgeSharedUserDefault();
  return CCUserDefault::sharedUserDefault();
}

class UserDefaultTest : public FilesTest {
 protected:
  std::string settingsFile() { return tmp.path("data") + "/UserDefault.xml"; }
};

}  // namespace

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults) {
  CCUserDefault* s = store();
  EXPECT_FALSE(s->getBoolForKey("none"));
  EXPECT_EQ(s->getIntegerForKey("none"), 0);
  EXPECT_EQ(s->getFloatForKey("none"), 0.0f);
  EXPECT_EQ(s->getDoubleForKey("none"), 0.0);
  EXPECT_EQ(s->getStringForKey("none"), "");

  EXPECT_TRUE(s->getBoolForKey("none", true));
  EXPECT_EQ(s->getIntegerForKey("none", -7), -7);
  EXPECT_EQ(s->getFloatForKey("none", 1.5f), 1.5f);
  EXPECT_EQ(s->getDoubleForKey("none", 2.25), 2.25);
  EXPECT_EQ(s->getStringForKey("none", "fallback"), "fallback");

  // A null key reads as the given default, and setting one stores nothing.
  EXPECT_EQ(s->getIntegerForKey(nullptr, 3), 3);
  s->setIntegerForKey(nullptr, 4);  // ignored
  EXPECT_EQ(s->getIntegerForKey(nullptr, 3), 3);
}

TEST_F(UserDefaultTest, TypedValuesSurviveFlushAndANewInstance) {
  CCUserDefault* s = store();
  s->setBoolForKey("musicOn", true);
  s->setBoolForKey("soundOn", false);
  s->setIntegerForKey("level", 42);
  // The extremes, FLT_MIN and the largest double are compared with exact equality, so their text
  // form in the file must convert back bit for bit.
  s->setIntegerForKey("min", INT_MIN);
  s->setIntegerForKey("max", INT_MAX);
  s->setFloatForKey("volume", 0.1f);
  s->setFloatForKey("tinyFloat", FLT_MIN);
  s->setDoubleForKey("ratio", 0.1);
  s->setDoubleForKey("huge", 1.7976931348623157e308);
  s->setDoubleForKey("negative", -1e-300);
  s->setStringForKey("player", "farmer_01");
  s->flush();

  CCUserDefault* r = reopen();
  EXPECT_TRUE(r->getBoolForKey("musicOn"));
  // The default of true shows that a stored false was read back, not a missing key.
  EXPECT_FALSE(r->getBoolForKey("soundOn", true));
  EXPECT_EQ(r->getIntegerForKey("level"), 42);
  EXPECT_EQ(r->getIntegerForKey("min"), INT_MIN);
  EXPECT_EQ(r->getIntegerForKey("max"), INT_MAX);
  EXPECT_EQ(r->getFloatForKey("volume"), 0.1f);
  EXPECT_EQ(r->getFloatForKey("tinyFloat"), FLT_MIN);
  EXPECT_EQ(r->getDoubleForKey("ratio"), 0.1);
  EXPECT_EQ(r->getDoubleForKey("huge"), 1.7976931348623157e308);
  EXPECT_EQ(r->getDoubleForKey("negative"), -1e-300);
  EXPECT_EQ(r->getStringForKey("player"), "farmer_01");
}

TEST_F(UserDefaultTest, AnyKeyAndValueTextRoundTrips) {
  struct Case {
    std::string key;
    std::string value;
  };
  // Keys and values include XML specials, tabs, carriage returns and whitespace-only text. All
  // must survive escaping without trimming or line-ending changes.
  const std::vector<Case> cases = {
      {"plain", "value"},
      {"has space", "a b"},
      {"1starts-with-digit", "x"},
      {"<&>\"'", "<tag attr=\"1\">&amp;</tag>"},
      {"xml", "reserved prefix"},
      {"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", "\xE2\x98\x80 sun"},
      {"", "empty key"},
      {"tab\tkey\nnewline", "tab\tvalue"},
      {"crlf", "line1\r\nline2\rline3"},
      {"spacesOnly", "   "},
      {"whiteOnly", "\n\t "},
      {"padded", "  inner  "},
      {"emptyValue", ""},
      {"cr\rkey", "v"},
  };
  for (const Case& c : cases) store()->setStringForKey(c.key.c_str(), c.value);
  store()->flush();
  CCUserDefault* r = reopen();
  for (const Case& c : cases) {
    // The "<absent>" default separates a key that was lost from one whose stored value is empty,
    // as in the emptyValue case.
    EXPECT_EQ(r->getStringForKey(c.key.c_str(), "<absent>"), c.value) << "key '" << c.key << "'";
  }
}

TEST_F(UserDefaultTest, FileLivesInTheWritableDirectory) {
  EXPECT_EQ(CCUserDefault::getXMLFilePath(), settingsFile());
  EXPECT_FALSE(CCUserDefault::isXMLFileExist());
  store()->setIntegerForKey("a", 1);
  // Setting a value only changes memory; the file appears at the first flush.
  EXPECT_FALSE(CCUserDefault::isXMLFileExist()) << "nothing is written before a flush";
  store()->flush();
  EXPECT_TRUE(CCUserDefault::isXMLFileExist());
  // Entries are written as entry elements with a key attribute and the value as text.
  EXPECT_NE(filestest::readFile(settingsFile()).find("<entry key=\"a\">1</entry>"),
            std::string::npos);
}

TEST_F(UserDefaultTest, PurgeFlushesUnsavedValues) {
  store()->setStringForKey("unsaved", "kept");
  CCUserDefault::purgeSharedUserDefault();
  // store() after the purge builds a new instance from the file that the purge wrote.
  EXPECT_EQ(store()->getStringForKey("unsaved"), "kept");
}

TEST_F(UserDefaultTest, FlushReplacesTheFileAtomically) {
  store()->setStringForKey("k", "first");
  store()->flush();
  struct stat before;
  ASSERT_EQ(::stat(settingsFile().c_str(), &before), 0);
  // A 50000-byte value makes the second flush much larger than the first file.
  store()->setStringForKey("k", std::string(50000, 's'));
  store()->flush();
  struct stat after;
  ASSERT_EQ(::stat(settingsFile().c_str(), &after), 0);
  // A new inode means the flush wrote a separate file and put it in place of the old one, rather
  // than rewriting the old file's contents.
  EXPECT_NE(before.st_ino, after.st_ino);
  // No temporary file is left beside the settings file after the flush.
  EXPECT_EQ(filestest::listDir(tmp.path("data")), std::vector<std::string>{"UserDefault.xml"});
  // The store holds login codes and tokens: readable by its owner only.
  EXPECT_EQ(after.st_mode & 0777, 0600u);
}

TEST_F(UserDefaultTest, ValuesCanChangeTypeAndBadTextReadsAsZero) {
  CCUserDefault* s = store();
  s->setIntegerForKey("k", 5);
  s->setStringForKey("k", "text");
  EXPECT_EQ(s->getStringForKey("k"), "text");
  // Text that is not a number reads as 0, not as the caller's default, because the key exists.
  EXPECT_EQ(s->getIntegerForKey("k", 9), 0);
  EXPECT_EQ(s->getDoubleForKey("k", 9.0), 0.0);
  EXPECT_FALSE(s->getBoolForKey("k", true));
  s->setBoolForKey("k", true);
  // Writing a bool over a string stores the text "true".
  EXPECT_EQ(s->getStringForKey("k"), "true");
}

TEST_F(UserDefaultTest, DamagedFilesGiveDefaultsAndTheNextFlushRepairs) {
  const std::vector<std::string> damaged = {
      "garbage that is not xml",
      "<userDefaultRoot><entry key=\"a\">1</entry>",  // cut short
      std::string("\x00\xff\xfe\x01<\x00", 6),
      "<?xml version=\"1.0\"?><otherRoot><entry key=\"a\">1</entry></otherRoot>",
      "",
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    // Purge before writing, so the damaged file is what the next store() loads instead of an
    // existing instance's data.
    CCUserDefault::purgeSharedUserDefault();
    tmp.write("data/UserDefault.xml", damaged[i]);
    // The sink counts log lines from here on. A damaged non-empty file gives exactly one line
    // tagged CCUserDefault, while an empty file gives none.
    testkit::LogSink sink;
    EXPECT_EQ(store()->getIntegerForKey("a", -1), -1);
    if (!damaged[i].empty()) {
      EXPECT_EQ(sink.count("CCUserDefault"), 1);
    }
    store()->setIntegerForKey("b", 2);
    // The flush rewrites the damaged file with only "b". Loading it again must add no log line, so
    // the count stays as it was.
    store()->flush();
    CCUserDefault* r = reopen();
    EXPECT_EQ(r->getIntegerForKey("b"), 2);
    // The "a" entry in the damaged or wrong-root file was never loaded, so it is not carried into
    // the rewritten file.
    EXPECT_EQ(r->getIntegerForKey("a", -1), -1);
    EXPECT_EQ(sink.count("CCUserDefault"), damaged[i].empty() ? 0 : 1)
        << "the rewritten file reads cleanly";
  }
}

TEST_F(UserDefaultTest, EntriesWithoutAKeyAreSkipped) {
  tmp.write("data/UserDefault.xml",
            "<userDefaultRoot><entry>orphan</entry><other key=\"o\">1</other>"
            "<entry key=\"good\">3</entry></userDefaultRoot>");
  // The entry without a key and the element not named entry are skipped, while the good entry
  // after them still loads.
  EXPECT_EQ(store()->getIntegerForKey("good"), 3);
  EXPECT_EQ(store()->getStringForKey("o", "absent"), "absent");
}
