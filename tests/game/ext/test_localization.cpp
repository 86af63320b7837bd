// Localisation: reading language files (entities, escapes, mark-up, the
// currency words, duplicates, broken entries and files) and filling
// numbered placeholders.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "Ext/TKLocalization.h"
#include "platform/linux/CCFileUtilsLinux.h"

USING_NS_CC;
using TillKeep::TKLocalization;

namespace {

// A directory of its own for this test program's language files, put first
// among the search paths.
class LocalizationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/tk_texts_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    s_dir = std::string(pattern) + "/";
    std::vector<std::string> paths = CCFileUtils::sharedFileUtils()->getSearchPaths();
    paths.insert(paths.begin(), s_dir);
    CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
  }
  static void TearDownTestSuite() {
    std::string cmd = "rm -rf '" + s_dir + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  void TearDown() override { loc->setLanguage("en"); }

  static std::string write(const std::string& name, const std::string& body) {
    std::ofstream(s_dir + name, std::ios::binary) << body;
    return s_dir + name;
  }
  static std::string entries(const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<texts><list>\n" + items +
           "</list></texts>\n";
  }
  std::string raw(const char* key) { return loc->getRawText(key); }

  static std::string s_dir;
  TKLocalization* loc = TKLocalization::sharedLocalization();
};
std::string LocalizationTest::s_dir;

TEST_F(LocalizationTest, ReadsEntriesByAttributePosition) {
  loc->readLocalizationXML(write("base.xml", entries(R"(
    <e key="early" text="pay {coin} or {points}"/>
    <e key="coin" text="Gold"/>
    <e key="points" text="Gems"/>
    <e key="late" text="pay {coin} or {points}, {coin}!"/>
    <item k="newline" v="one\ntwo"/>
    <e key="cr" text="a\rb"/>
    <e key="escapes" text="\&quot;q\&quot; \'s\' \. \\ \x"/>
    <e key="markup" text="x&lt;b&gt;y&lt;/b&gt;z"/>
    <e key="dup" text="first"/>
    <e key="dup" text="second"/>
    <e key="" text="no key"/>
    <e key="lonely"/>
    <e key="extra" text="kept" more="ignored">content ignored</e>
    <e key="spaces" text="  two  spaces  "/>
    <e key="utf8" text="中文 ✓"/>
    <e key="unclosed" text="ab&lt;cd"/>
    <e key="trailing" text="end\"/>
  )")));
  struct Case {
    const char* key;
    const char* text;
  } const cases[] = {
      {"early", "pay coin or points"},  // read before "coin" and "points"
      {"late", "pay Gold or Gems, Gold!"},
      {"newline", "one\ntwo"},
      {"cr", "ab"},
      {"escapes", "\"q\" 's' . \\ x"},
      {"markup", "xyz"},
      {"dup", "second"},
      {"lonely", "lonely"},  // no text attribute: skipped, so the key shows
      {"extra", "kept"},
      {"spaces", "  two  spaces  "},
      {"utf8", "中文 ✓"},
      {"unclosed", "ab"},
      {"trailing", "end"},
      {"never-defined", "never-defined"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(raw(c.key), c.text) << c.key;
  }
  EXPECT_EQ(raw(""), "") << "the entry with an empty key was skipped";
  EXPECT_STREQ(loc->getRawText(nullptr), "");
}

TEST_F(LocalizationTest, OnlyTheFirstContainerIsRead) {
  loc->readLocalizationXML(write("two.xml",
                                 "<r><a><e k=\"one\" v=\"1\"/></a>"
                                 "<b><e k=\"two\" v=\"2\"/></b></r>"));
  EXPECT_EQ(raw("one"), "1");
  EXPECT_EQ(raw("two"), "two");
}

TEST_F(LocalizationTest, BrokenOrMissingFilesKeepTheTexts) {
  loc->readLocalizationXML(write("good.xml", entries("<e k=\"ok\" v=\"OK\"/>")));
  ASSERT_EQ(raw("ok"), "OK");
  struct Case {
    const char* label;
    std::string path;
  } const cases[] = {
      {"missing file", s_dir + "nothing_here.xml"},
      {"not XML", write("junk.xml", "this is <not xml")},
      {"empty file", write("empty.xml", "")},
      {"unclosed element", write("cut.xml", "<texts><list><e k=\"ok\" v=\"cut\"/>")},
  };
  for (const Case& c : cases) {
    loc->readLocalizationXML(c.path);
    EXPECT_EQ(raw("ok"), "OK") << c.label;
  }
  // A well-formed file without entries empties the table.
  loc->readLocalizationXML(write("bare.xml", "<texts/>"));
  EXPECT_EQ(raw("ok"), "ok");
}

TEST_F(LocalizationTest, Placeholders) {
  loc->readLocalizationXML(write("ph.xml", entries(R"(
    <e k="k" v="{1}-{0}-{1}-{2}"/>
    <e k="plain" v="no placeholder"/>
    <e k="one" v="[{0}] and [{0}]"/>
    <e k="many" v="{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}{10}{11}"/>
    <e k="odd" v="{01} {1 } { 0} {0{0}} {} {"/>
  )")));
  EXPECT_EQ(loc->getText("k", "a", "b", nullptr), "b-a-b-{2}");
  EXPECT_EQ(loc->getText("k", nullptr), "{1}-{0}-{1}-{2}");
  EXPECT_EQ(loc->getText("missing-key", "a", nullptr), "missing-key");
  EXPECT_EQ(loc->getText(nullptr, "a", nullptr), "");
  EXPECT_EQ(
      loc->getText("many", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", nullptr),
      "abcdefghijkl");
  EXPECT_EQ(loc->getTextEx("plain", "x"), "no placeholder");
  EXPECT_EQ(loc->getTextEx("odd", "Z", "Y"), "{01} {1 } { 0} {0Z} {} {");
  EXPECT_EQ(loc->getTextEx("one", "7"), "[7] and [7]");
  EXPECT_EQ(loc->getTextEx("k", "a", "b"), "b-a-b-{2}");
  EXPECT_EQ(loc->getTextEx("one", nullptr), "[{0}] and [{0}]");
  // A value holding its own placeholder is inserted once, not again and
  // again: a player called "{0}" ends the replacement.
  EXPECT_EQ(loc->getTextEx("one", "{0}"), "[{0}] and [{0}]");
  EXPECT_EQ(loc->getTextEx("one", "x{0}x"), "[x{0}x] and [x{0}x]");
  // Nor is an argument filled by a later one (a name "{1}" stays "{1}").
  EXPECT_EQ(loc->getText("k", "{1}", "{0}", nullptr), "{0}-{1}-{0}-{2}");
  EXPECT_EQ(loc->getTextEx("k", "{1}", "b"), "b-{1}-b-{2}");
  EXPECT_EQ(loc->getTextEx("k", nullptr, "b"), "b-{0}-b-{2}");
}

TEST_F(LocalizationTest, ReplaceStrAndDecodeEdges) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* value;
    int length;
    const char* expected;
  } const cases[] = {
      {"aXbXc", "X", "yy", 1, "ayybyyc"}, {"aXbXc", "X", "", 1, "abc"},
      {"aXb", nullptr, "y", 1, "aXb"},    {"aXb", "X", nullptr, 1, "aXb"},
      {"aXb", "", "y", 0, "aXb"},         {"{0}{0}", "{0}", "{0}{0}", 3, "{0}{0}{0}{0}"},
      {"{0}x", "{0}zzz", "v", 3, "vx"},  // only the first `length` characters count
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    TKLocalization::replaceStr(text, c.pattern, c.value, c.length);
    EXPECT_EQ(text, c.expected) << c.text << " / " << (c.pattern ? c.pattern : "null");
  }
  EXPECT_EQ(TKLocalization::decode("a<b"), "a");
  EXPECT_EQ(TKLocalization::decode("\\"), "");
  EXPECT_EQ(TKLocalization::decode("<>x<i>y</i>"), "xy");
  EXPECT_EQ(TKLocalization::decode("\\<b>"), "<b>") << "an escaped '<' is not mark-up";
}

TEST_F(LocalizationTest, LanguageSwitching) {
  write("text_de.xml", entries("<e k=\"ok\" v=\"Gut\"/>"));
  write("text_en.xml", entries("<e k=\"ok\" v=\"Fine\"/>"));
  loc->setLanguage("de");
  EXPECT_EQ(loc->getLanguge(), "de");
  EXPECT_EQ(raw("ok"), "ok") << "setLanguage alone reads nothing";
  loc->Read_localizationxml();
  EXPECT_EQ(raw("ok"), "Gut");
  for (const char* code : {"xx", "", "EN", "zh", "de ", "zh-Hans"}) {
    loc->setLanguage(code);
    EXPECT_EQ(loc->getLanguge(), "de") << "'" << code << "' is not supported";
  }
  for (const char* code : {"en", "zh_tw", "zh_cn", "de", "it", "ja", "ko", "nl", "pl", "pt", "tr",
                           "ru", "th", "es", "fr"}) {
    loc->setLanguage(code);
    EXPECT_EQ(loc->getLanguge(), code);
  }
  // A language without a file keeps the previous texts (and the new code).
  // Every game language ships a file, so only this test's folder is searched.
  const std::vector<std::string> paths = CCFileUtils::sharedFileUtils()->getSearchPaths();
  const std::string root = engine2d::CCFileUtilsLinux::getResourceRoot();
  engine2d::CCFileUtilsLinux::setResourceRoot(s_dir);
  CCFileUtils::sharedFileUtils()->setSearchPaths({s_dir});
  loc->setLanguage("fr");
  loc->Read_localizationxml();
  engine2d::CCFileUtilsLinux::setResourceRoot(root);
  CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
  EXPECT_EQ(loc->getLanguge(), "fr");
  EXPECT_EQ(raw("ok"), "Gut");
  loc->setLanguage("en");
  loc->Read_localizationxml();
  EXPECT_EQ(raw("ok"), "Fine");
}

}  // namespace
