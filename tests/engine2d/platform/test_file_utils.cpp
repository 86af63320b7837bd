// File-name resolution, the path cache, the lookup table and whole-file reads,
// against real files in a temporary resource tree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "test_files_support.h"
#include "testkit/ScopedEnv.h"

using namespace engine2d;
using filestest::FilesTest;
using Strings = std::vector<std::string>;

namespace {

// The platform file utilities, recording every directory/file probe.
class ProbeRecorder : public CCFileUtilsLinux {
 public:
  // Records dir + file for each probe in call order, then defers to the platform class, so a test
  // can see which candidates a lookup tried and where it stopped.
  std::string getFullPathForDirectoryAndFilename(const std::string& dir,
                                                 const std::string& file) override {
    probes.push_back(dir + file);
    return CCFileUtilsLinux::getFullPathForDirectoryAndFilename(dir, file);
  }
  Strings probes;
};

// Returns the text of a fixture from the test data directory's files folder; tests write it into
// the resource tree under their own names.
std::string fixture(const std::string& name) {
  return filestest::readFile(std::string(FARM_TEST_DATA_DIR) + "/files/" + name);
}

using testkit::ScopedEnv;

}  // namespace

// ---------------------------------------------------------------------------
// Lookup order

TEST_F(FilesTest, ProbesSearchPathsThenResolutionDirectoriesInOrder) {
  // A standalone instance, not the shared one, so its probe list holds only this test's lookups.
  ProbeRecorder fu;
  fu.init();
  fu.setSearchPaths({"a/", ""});
  fu.setSearchResolutionsOrder({"hd/", ""});

  // Nothing exists: every combination is tried, in order, and the name
  // comes back unchanged.
  EXPECT_EQ(fu.fullPathForFilename("b/c.png"), "b/c.png");
  // Search paths form the outer loop and resolution directories the inner one. Each resolution
  // directory goes between the name's own directory and its file part, so two paths by two
  // resolutions give four probes.
  EXPECT_EQ(fu.probes, (Strings{"a/b/hd/c.png", "a/b/c.png", "b/hd/c.png", "b/c.png"}));

  struct Case {
    const char* existing;
    // The first hit ends the lookup, so a file found at position n costs exactly n probes.
    size_t probesUntilFound;
  };
  const Case cases[] = {
      {"a/b/hd/c.png", 1},
      {"a/b/c.png", 2},
      {"b/hd/c.png", 3},
      {"b/c.png", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.existing);
    // Each case gets its own tree as resource root. The cache is purged so the previous case's hit
    // is not returned, and the probes are cleared so only this lookup is counted.
    filestest::TempDir tree;
    CCFileUtilsLinux::setResourceRoot(tree.path());
    std::string full = tree.write(c.existing, "x");
    fu.purgeCachedEntries();
    fu.probes.clear();
    EXPECT_EQ(fu.fullPathForFilename("b/c.png"), full);
    EXPECT_EQ(fu.probes.size(), c.probesUntilFound);
  }
}

TEST_F(FilesTest, ResolutionDirectoryGoesAfterTheFilesOwnDirectory) {
  std::string full = writeRes("ui/hd/button.png", "png");
  // 'hd' has no slash; normalisation makes it 'hd/', and it is inserted as ui/hd/button.png.
  fu()->setSearchResolutionsOrder({"hd"});
  EXPECT_EQ(fu()->fullPathForFilename("ui/button.png"), full);
}

TEST_F(FilesTest, AbsoluteNamesComeBackUnchangedAndUncached) {
  ProbeRecorder fu;
  fu.init();
  fu.setSearchPaths({"a/"});
  // An absolute name is returned as given without a single probe, whether or not a file exists
  // there.
  EXPECT_EQ(fu.fullPathForFilename("/abs/x.png"), "/abs/x.png");
  EXPECT_TRUE(fu.probes.empty());

  std::string real = writeRes("real.png", "x");
  EXPECT_EQ(fu.fullPathForFilename(real.c_str()), real);
  EXPECT_TRUE(fu.probes.empty());
}

TEST_F(FilesTest, RelativeNamesResolveToAbsolutePathsUnderTheRoot) {
  std::string full = writeRes("sheets/s.plist", "x");
  std::string found = fu()->fullPathForFilename("sheets/s.plist");
  EXPECT_EQ(found, full);
  EXPECT_EQ(found[0], '/');
}

TEST_F(FilesTest, WritableDirectoryIsSearchedAfterTheResources) {
  // The writable path is the fixture's data folder (checked further down); a file that exists only
  // there is still found and reported as existing.
  std::string writable = fu()->getWritablePath();
  tmp.write("data/downloaded.png", "w");
  EXPECT_EQ(fu()->fullPathForFilename("downloaded.png"), writable + "downloaded.png");
  EXPECT_TRUE(fu()->isFileExist("downloaded.png"));

  // A resource of the same name wins.
  std::string bundled = writeRes("both.png", "r");
  tmp.write("data/both.png", "w");
  EXPECT_EQ(fu()->fullPathForFilename("both.png"), bundled);
}

// ---------------------------------------------------------------------------
// Normalisation of the lists

TEST_F(FilesTest, SearchResolutionsOrderIsNormalised) {
  struct Case {
    Strings in;
    Strings out;
  };
  // Non-empty entries gain a trailing slash, and an empty entry is appended when none is given, so
  // an empty list becomes just the empty entry; an empty entry already present keeps its place.
  const Case cases[] = {
      {{"hd"}, {"hd/", ""}},
      {{"", "hd"}, {"", "hd/"}},
      {{"hd/", "sd"}, {"hd/", "sd/", ""}},
      {{"hd", "", "sd"}, {"hd/", "", "sd/"}},
      {{}, {""}},
  };
  for (const Case& c : cases) {
    fu()->setSearchResolutionsOrder(c.in);
    EXPECT_EQ(fu()->getSearchResolutionsOrder(), c.out);
  }
  fu()->setSearchResolutionsOrder({"hd"});
  // addSearchResolutionsOrder appends its argument as given: 'raw' stays without a slash and no
  // empty entry is added after it.
  fu()->addSearchResolutionsOrder("raw");
  EXPECT_EQ(fu()->getSearchResolutionsOrder(), (Strings{"hd/", "", "raw"}));
}

TEST_F(FilesTest, SearchPathsAreNormalisedAndKeepTheRoot) {
  struct Case {
    Strings in;
    Strings out;
  };
  // Search paths follow the same rules, and an absolute directory stays absolute, only gaining its
  // slash.
  const Case cases[] = {
      {{"res"}, {"res/", ""}},
      {{"", "res"}, {"", "res/"}},
      {{"/abs/dir"}, {"/abs/dir/", ""}},
      {{"a/", "b"}, {"a/", "b/", ""}},
      {{}, {""}},
  };
  for (const Case& c : cases) {
    fu()->setSearchPaths(c.in);
    EXPECT_EQ(fu()->getSearchPaths(), c.out);
  }
}

TEST_F(FilesTest, InitStartsWithTheRootAndOneEmptyResolution) {
  EXPECT_EQ(fu()->getSearchPaths(), Strings{""});
  EXPECT_EQ(fu()->getSearchResolutionsOrder(), Strings{""});
}

// ---------------------------------------------------------------------------
// The path cache

TEST_F(FilesTest, CachedPathOutlivesItsFileUntilPurged) {
  std::string full = writeRes("x.png", "x");
  EXPECT_EQ(fu()->fullPathForFilename("x.png"), full);
  // The file is deleted after a hit. The cached path is still returned, and only after a purge
  // does the lookup fail and give back the name unchanged.
  ASSERT_EQ(::remove(full.c_str()), 0);
  EXPECT_EQ(fu()->fullPathForFilename("x.png"), full);
  fu()->purgeCachedEntries();
  EXPECT_EQ(fu()->fullPathForFilename("x.png"), "x.png");
}

TEST_F(FilesTest, WhichOperationsEmptyTheCache) {
  struct Case {
    const char* name;
    void (*op)(CCFileUtils*);
    // Whether the operation leaves the cache empty, which shows as the deleted file no longer
    // resolving.
    bool empties;
  };
  const Case cases[] = {
      {"setSearchPaths", [](CCFileUtils* f) { f->setSearchPaths({""}); }, true},
      {"setSearchResolutionsOrder", [](CCFileUtils* f) { f->setSearchResolutionsOrder({""}); },
       true},
      {"setFilenameLookupDictionary",
       [](CCFileUtils* f) { f->setFilenameLookupDictionary(nullptr); }, true},
      {"purgeCachedEntries", [](CCFileUtils* f) { f->purgeCachedEntries(); }, true},
      {"addSearchResolutionsOrder", [](CCFileUtils* f) { f->addSearchResolutionsOrder("hd/"); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new shared instance per case, so one operation's effect cannot carry into the next.
    CCFileUtils::purgeFileUtils();
    std::string full = writeRes("cached.png", "x");
    ASSERT_EQ(fu()->fullPathForFilename("cached.png"), full);
    ASSERT_EQ(::remove(full.c_str()), 0);
    c.op(fu());
    // Resolve, delete the file, then apply the operation. An emptied cache makes the lookup fail
    // and return the bare name, while a kept cache still returns the old path;
    // addSearchResolutionsOrder is the one case that keeps it.
    EXPECT_EQ(fu()->fullPathForFilename("cached.png"), c.empties ? "cached.png" : full);
  }
}

TEST_F(FilesTest, FailedLookupsAreNotCached) {
  // A miss stores nothing, so a file written after it is found on the next lookup.
  EXPECT_EQ(fu()->fullPathForFilename("late.png"), "late.png");
  std::string full = writeRes("late.png", "x");
  EXPECT_EQ(fu()->fullPathForFilename("late.png"), full);
}

TEST_F(FilesTest, ChangingTheResourceRootEmptiesTheSharedCache) {
  std::string first = writeRes("x.png", "1");
  EXPECT_EQ(fu()->fullPathForFilename("x.png"), first);
  filestest::TempDir other;
  std::string second = other.write("x.png", "2");
  // Moving the root empties the cache of the existing shared instance; without that, the cached
  // path to the first tree's x.png would come back.
  CCFileUtilsLinux::setResourceRoot(other.path());
  EXPECT_EQ(fu()->fullPathForFilename("x.png"), second);
}

// ---------------------------------------------------------------------------
// The lookup table

TEST_F(FilesTest, LookupTableMapsNamesAndCachesUnderTheRequestedName) {
  writeRes("lookup.plist", fixture("lookup_v1.plist"));
  std::string a = writeRes("a.png", "a");
  std::string b = writeRes("b.png", "b");
  std::string keep = writeRes("keep.png", "k");
  std::string uiNew = writeRes("ui/new.png", "n");

  // As the checks show, the version-1 fixture maps a.png to b.png, ui/old.png to ui/new.png, and
  // keep.png to an empty name, which leaves the name as it is.
  fu()->loadFilenameLookupDictionaryFromFile("lookup.plist");
  EXPECT_EQ(fu()->fullPathForFilename("a.png"), b);
  EXPECT_EQ(fu()->fullPathForFilename("ui/old.png"), uiNew);
  EXPECT_EQ(fu()->fullPathForFilename("keep.png"), keep) << "an empty mapping keeps the name";
  EXPECT_EQ(fu()->getNewFilename("keep.png"), "keep.png");
  EXPECT_EQ(fu()->getNewFilename("unmapped.png"), "unmapped.png");

  // The cache is keyed by 'a.png': after b.png is gone, 'a.png' still gives
  // the cached path, while 'b.png' was never resolved and now fails.
  ASSERT_EQ(::remove(b.c_str()), 0);
  EXPECT_EQ(fu()->fullPathForFilename("a.png"), b);
  EXPECT_EQ(fu()->fullPathForFilename("b.png"), "b.png");
}

TEST_F(FilesTest, LookupTableIsTakenOnlyAtVersionOne) {
  std::string a = writeRes("a.png", "a");
  std::string b = writeRes("b.png", "b");
  writeRes("v1.plist", fixture("lookup_v1.plist"));

  struct Case {
    const char* file;  // loaded after the version-1 table
    const char* fixtureName;
    // 'b' means the earlier a.png to b.png mapping survived the second load; 'a' means the second
    // load dropped it.
    const char* expectedForA;  // "a" or "b"
  };
  const Case cases[] = {
      {"v2.plist", "lookup_v2.plist", "b"},
      {"nometa.plist", "lookup_no_metadata.plist", "b"},
      {"broken.plist", "malformed.xml", "b"},
      {"missing.plist", nullptr, "b"},
      {"v1nofiles.plist", "lookup_v1_no_filenames.plist", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CCFileUtils::purgeFileUtils();
    if (c.fixtureName != nullptr) writeRes(c.file, fixture(c.fixtureName));
    fu()->loadFilenameLookupDictionaryFromFile("v1.plist");
    fu()->loadFilenameLookupDictionaryFromFile(c.file);
    // A newer version, missing metadata, and a malformed or missing file each leave the version-1
    // table in force; a version-1 file without a filenames entry drops it.
    EXPECT_EQ(fu()->fullPathForFilename("a.png"), std::string(c.expectedForA) == "a" ? a : b);
  }

  // A version-2 table alone is ignored.
  CCFileUtils::purgeFileUtils();
  writeRes("v2.plist", fixture("lookup_v2.plist"));
  fu()->loadFilenameLookupDictionaryFromFile("v2.plist");
  EXPECT_EQ(fu()->fullPathForFilename("a.png"), a);
}

TEST_F(FilesTest, SetFilenameLookupDictionaryRetainsTheTable) {
  CCDictionary* table = new CCDictionary();
  table->setObject(CCString::create("b.png"), "a.png");
  fu()->setFilenameLookupDictionary(table);
  // There are two references: the caller's from new and the one fu() took, so after the caller's
  // release the table lives on through fu().
  EXPECT_EQ(table->retainCount(), 2u);
  table->release();
  EXPECT_EQ(fu()->getNewFilename("a.png"), "b.png");  // still alive through the table
  // nullptr clears the table, and names pass through unchanged again.
  fu()->setFilenameLookupDictionary(nullptr);
  EXPECT_EQ(fu()->getNewFilename("a.png"), "a.png");
}

// ---------------------------------------------------------------------------
// fullPathFromRelativeFile

TEST_F(FilesTest, FullPathFromRelativeFileJoinsTheDirectory) {
  CCDictionary* table = new CCDictionary();
  table->setObject(CCString::create("b.png"), "a.png");
  fu()->setFilenameLookupDictionary(table);
  table->release();

  struct Case {
    const char* file;
    const char* relativeTo;
    const char* expected;
  };
  // The directory part of relativeTo, up to and including its last slash, is joined to the file.
  // No slash gives the file alone, a trailing slash uses relativeTo whole, and the lookup table
  // still maps a.png to b.png first.
  const Case cases[] = {
      {"x.png", "sheets/s.plist", "sheets/x.png"},
      {"x.png", "s.plist", "x.png"},
      {"x.png", "/abs/dir/s.plist", "/abs/dir/x.png"},
      {"x.png", "dir/", "dir/x.png"},
      {"a.png", "d/s.plist", "d/b.png"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(fu()->fullPathFromRelativeFile(c.file, c.relativeTo), c.expected)
        << c.file << " relative to " << c.relativeTo;
  }
}

// ---------------------------------------------------------------------------
// Whole-file reads

TEST_F(FilesTest, GetFileDataReadsWholeFiles) {
  // Binary content with a NUL, 0xff and CR LF; the length 7 is given so the NUL does not end the
  // string.
  const std::string binary("\x00\x01\xff\r\nend", 7);
  writeRes("bin.dat", binary);
  writeRes("empty.txt", "");
  writeRes("dir/text.txt", "line\n");
  filestest::makeDirs(res("folder.png"));

  struct Case {
    const char* name;
    const char* mode;
    bool found;
    std::string content;
  };
  const Case cases[] = {
      {"bin.dat", "rb", true, binary},        {"empty.txt", "rb", true, ""},
      {"dir/text.txt", "rt", true, "line\n"}, {"missing.txt", "rb", false, ""},
      {"folder.png", "rb", false, ""},
  };
  // A directory named folder.png counts as not found, like a missing name: null data and size 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // size starts at a non-zero value so that a failed read is seen to reset it to 0.
    unsigned long size = 12345;
    unsigned char* data = fu()->getFileData(c.name, c.mode, &size);
    if (c.found) {
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), c.content);
    } else {
      EXPECT_EQ(data, nullptr);
      EXPECT_EQ(size, 0u);
    }
    // The returned buffer belongs to the caller and is freed with delete[]; in the failed cases it
    // is null.
    delete[] data;
  }
}

TEST_F(FilesTest, GetFileDataToleratesNullArguments) {
  writeRes("f.txt", "abc");
  // A null size pointer still returns the data, and a null name returns null while still zeroing
  // the size.
  unsigned char* data = fu()->getFileData("f.txt", "rb", nullptr);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::memcmp(data, "abc", 3), 0);
  delete[] data;
  unsigned long size = 7;
  EXPECT_EQ(fu()->getFileData(nullptr, "rb", &size), nullptr);
  EXPECT_EQ(size, 0u);
}

// ---------------------------------------------------------------------------
// Platform part: existence, resource root and writable directory

TEST_F(FilesTest, IsFileExistChecksRegularFiles) {
  std::string abs = writeRes("here.txt", "x");
  tmp.write("data/saved.txt", "x");
  filestest::makeDirs(res("adir"));
  struct Case {
    std::string path;
    bool exists;
  };
  // Relative names resolve through the resources and the writable folder. A directory is not a
  // file even by absolute path, and the empty name does not exist.
  const Case cases[] = {
      {"here.txt", true}, {abs, true},          {"saved.txt", true}, {"nothere.txt", false},
      {"adir", false},    {res("adir"), false}, {"", false},         {"/no/such/file", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fu()->isFileExist(c.path), c.exists) << "'" << c.path << "'";
  }
  EXPECT_TRUE(fu()->isAbsolutePath("/x"));
  EXPECT_FALSE(fu()->isAbsolutePath("x/y"));
  EXPECT_FALSE(fu()->isAbsolutePath(""));
}

TEST_F(FilesTest, GetFullPathForDirectoryAndFilenameIsEmptyWhenAbsent) {
  std::string full = writeRes("d/f.txt", "x");
  // A relative directory is resolved under the resource root and an absolute one is used as given.
  // Unlike fullPathForFilename, an absent file gives an empty string, not the name.
  EXPECT_EQ(fu()->getFullPathForDirectoryAndFilename("d/", "f.txt"), full);
  EXPECT_EQ(fu()->getFullPathForDirectoryAndFilename(res("d/"), "f.txt"), full);
  EXPECT_EQ(fu()->getFullPathForDirectoryAndFilename("d/", "g.txt"), "");
  EXPECT_EQ(fu()->getFullPathForDirectoryAndFilename("", ""), "");
}

TEST_F(FilesTest, ResourceRootComesFromSetterThenEnvironmentThenExecutable) {
  EXPECT_EQ(CCFileUtilsLinux::getResourceRoot(), res(""));

  // An empty setter value hands the choice to FARM_RESOURCE_ROOT, which gains a trailing slash,
  // and failing that to the executable's folder plus Resources/.
  CCFileUtilsLinux::setResourceRoot("");
  {
    ScopedEnv env("FARM_RESOURCE_ROOT", tmp.path("envroot").c_str());
    EXPECT_EQ(CCFileUtilsLinux::getResourceRoot(), tmp.path("envroot") + "/");
    std::string full = tmp.write("envroot/e.txt", "e");
    EXPECT_EQ(fu()->fullPathForFilename("e.txt"), full);
  }
  {
    ScopedEnv env("FARM_RESOURCE_ROOT", nullptr);
    char exe[4096];
    // readlink does not terminate the string, so exactly n bytes are taken, with one byte of the
    // buffer kept spare.
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    ASSERT_GT(n, 0);
    std::string exePath(exe, static_cast<size_t>(n));
    EXPECT_EQ(CCFileUtilsLinux::getResourceRoot(),
              exePath.substr(0, exePath.find_last_of('/') + 1) + "Resources/");
  }
}

TEST_F(FilesTest, WritablePathEndsInSlashAndIsCreated) {
  std::string path = fu()->getWritablePath();
  // The fixture points the writable path at its data folder; it comes back with a slash and
  // already exists.
  EXPECT_EQ(path, tmp.path("data") + "/");
  EXPECT_TRUE(filestest::exists(path));

  // With the setter cleared, the environment decides: FARM_WRITABLE_PATH first, then XDG_DATA_HOME
  // only if absolute, then HOME/.local/share. The last two get the application's own folder added,
  // and each result is created.
  CCFileUtilsLinux::setWritablePath("");
  struct Case {
    const char* writableEnv;
    const char* xdgEnv;
    const char* homeEnv;
    std::string expected;
  };
  const std::string envDir = tmp.path("envw");
  const std::string xdg = tmp.path("xdg");
  const std::string home = tmp.path("home");
  const Case cases[] = {
      {envDir.c_str(), xdg.c_str(), home.c_str(), envDir + "/"},
      {nullptr, xdg.c_str(), home.c_str(), xdg + "/tillkeep-farm/"},
      {nullptr, "relative/ignored", home.c_str(), home + "/.local/share/tillkeep-farm/"},
      {nullptr, nullptr, home.c_str(), home + "/.local/share/tillkeep-farm/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv w("FARM_WRITABLE_PATH", c.writableEnv);
    ScopedEnv x("XDG_DATA_HOME", c.xdgEnv);
    ScopedEnv h("HOME", c.homeEnv);
    std::string got = fu()->getWritablePath();
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(filestest::exists(got));
  }
}

// ---------------------------------------------------------------------------
// Shared instance and class id

TEST_F(FilesTest, SharedInstanceIsThePlatformClassUntilPurged) {
  // The shared instance is the same object on each call, and its dynamic type is the Linux class.
  // Purging discards it with its settings, so the next one searches the root alone.
  CCFileUtils* first = CCFileUtils::sharedFileUtils();
  EXPECT_EQ(CCFileUtils::sharedFileUtils(), first);
  EXPECT_NE(dynamic_cast<CCFileUtilsLinux*>(first), nullptr);
  first->setSearchPaths({"x"});
  CCFileUtils::purgeFileUtils();
  EXPECT_EQ(CCFileUtils::sharedFileUtils()->getSearchPaths(), Strings{""});
}

TEST_F(FilesTest, ClassIdHashesTheTypeNameUpperCased) {
  // h = (h * 16777619) ^ toupper(c), in 32 bits.
  EXPECT_EQ(getHashCodeByString(""), 0);
  // Starting from 0: 0 x 16777619 ^ 'A' = 65, since each character is upper-cased first.
  EXPECT_EQ(getHashCodeByString("a"), 65);
  EXPECT_EQ(getHashCodeByString("ab"), static_cast<long>((65u * 16777619u) ^ 66u));
  EXPECT_EQ(getHashCodeByString("Ab"), getHashCodeByString("aB"));

  long id = fu()->getClassTypeInfo();
  // The id hashes the dynamic type's typeid name, so repeated calls agree; the qualified base call
  // gives the base class's own hash.
  EXPECT_EQ(id, getHashCodeByString(typeid(CCFileUtilsLinux).name()));
  EXPECT_EQ(fu()->getClassTypeInfo(), id);
  EXPECT_EQ(fu()->CCFileUtils::getClassTypeInfo(), getHashCodeByString(typeid(CCFileUtils).name()));
}

TEST_F(FilesTest, PopupNotifyFlag) {
  EXPECT_TRUE(fu()->isPopupNotify());
  fu()->setPopupNotify(false);
  EXPECT_FALSE(fu()->isPopupNotify());
  fu()->setPopupNotify(true);
  EXPECT_TRUE(fu()->isPopupNotify());
}
