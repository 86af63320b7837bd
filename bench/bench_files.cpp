// Files and property lists.
//
// 1. Reading a generated 1,000-frame sprite-sheet property list (~300 KB)
//    into engine containers, against a tinyxml2 DOM parse of the same file
//    alone (the lower bound: every reader has to parse the XML).
// 2. fullPathForFilename over 10,000 names with every lookup served from the
//    path cache, against the same names with the cache emptied first (each
//    name then probes 4 directory/resolution combinations on disk).
//
// Compare the pairs within one run: containers / DOM and miss / hit.

#include <benchmark/benchmark.h>
#include <ftw.h>
#include <sys/stat.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cocoa/CCDictionary.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"

using namespace engine2d;

namespace {

// Frames in the generated sheet and item files on disk; kNames also scales the item and probe
// counters.
constexpr int kFrames = 1000;
constexpr int kNames = 10000;

void makeDir(const std::string& d) { ::mkdir(d.c_str(), 0700); }

void writeText(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // Aborts rather than continuing, since every benchmark needs the files it writes.
  if (f == nullptr) std::abort();
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

std::string spriteSheetXml() {
  std::string x =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n\t<key>frames</key>\n\t<dict>\n";
  // Large enough for one frame entry with its numbers filled in.
  char buf[1024];
  for (int i = 0; i < kFrames; ++i) {
    // Thirty frames to a row at a 66-pixel pitch: frame 31 sits at column 1, row 1, so its frame
    // origin is {68,68}, its offset {1,-1}, rotated is false (31 % 4 = 3) and its colour rect
    // starts at y 1.
    int col = i % 30, row = i / 30;
    std::snprintf(buf, sizeof(buf),
                  "\t\t<key>crop_%04d.png</key>\n"
                  "\t\t<dict>\n"
                  "\t\t\t<key>frame</key>\n"
                  "\t\t\t<string>{{%d,%d},{64,62}}</string>\n"
                  "\t\t\t<key>offset</key>\n"
                  "\t\t\t<string>{%d,-%d}</string>\n"
                  "\t\t\t<key>rotated</key>\n"
                  "\t\t\t<%s/>\n"
                  "\t\t\t<key>sourceColorRect</key>\n"
                  "\t\t\t<string>{{1,%d},{64,62}}</string>\n"
                  "\t\t\t<key>sourceSize</key>\n"
                  "\t\t\t<string>{66,66}</string>\n"
                  "\t\t</dict>\n",
                  i, col * 66 + 2, row * 66 + 2, i % 3, i % 2, (i % 4 == 0) ? "true" : "false",
                  i % 5);
    x += buf;
  }
  x += "\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
       "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
       "\t\t<key>size</key>\n\t\t<string>{2048,2048}</string>\n"
       "\t\t<key>textureFileName</key>\n\t\t<string>crops.png</string>\n"
       "\t</dict>\n</dict>\n</plist>\n";
  return x;
}

// Counts the directory/file probes of every lookup.
class CountingFileUtils : public CCFileUtilsLinux {
 public:
  std::string getFullPathForDirectoryAndFilename(const std::string& dir,
                                                 const std::string& file) override {
    // Counts each directory and file combination tried, then lets the Linux utilities resolve it.
    ++probes;
    return CCFileUtilsLinux::getFullPathForDirectoryAndFilename(dir, file);
  }
  long long probes = 0;
};

struct Tree {
  Tree() {
    // mkdtemp rewrites the X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/bench-files-XXXXXX";
    char* made = ::mkdtemp(pattern);
    if (made == nullptr) std::abort();
    root = made;
    makeDir(root + "/res");
    makeDir(root + "/data");
    sheet = root + "/res/crops.plist";
    std::string xml = spriteSheetXml();
    sheetBytes = xml.size();
    writeText(sheet, xml);
    // Names spread over 100 subdirectories: i = 1234 becomes d34/item_1234.png.
    for (int d = 0; d < 100; ++d) makeDir(root + "/res/d" + std::to_string(d));
    for (int i = 0; i < kNames; ++i) {
      names.push_back("d" + std::to_string(i % 100) + "/item_" + std::to_string(i) + ".png");
      // One byte of content; only the file's existence matters to the lookups.
      writeText(root + "/res/" + names.back(), "x");
    }
    CCFileUtilsLinux::setResourceRoot(root + "/res");
    CCFileUtilsLinux::setWritablePath(root + "/data");
  }
  // Removes the whole tree: FTW_DEPTH visits children before their directory so each directory is
  // empty when removed, FTW_PHYS keeps links from being followed, and at most 16 descriptors stay
  // open.
  ~Tree() {
    ::nftw(
        root.c_str(),
        [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
  }
  std::string root;
  std::string sheet;
  size_t sheetBytes = 0;
  std::vector<std::string> names;
};

Tree& tree() {
  // Built on first use and shared by every benchmark; the tree is removed when the static is
  // destroyed at exit.
  static Tree t;
  return t;
}

void BM_SpriteSheetIntoContainers(benchmark::State& state) {
  Tree& t = tree();
  CCFileUtils* fu = CCFileUtils::sharedFileUtils();
  for (auto _ : state) {
    // The dictionary comes back to the caller, who releases it below; null skips the benchmark
    // with an error.
    CCDictionary* d = fu->createCCDictionaryWithContentsOfFile(t.sheet);
    if (d == nullptr) {
      state.SkipWithError("sheet not read");
      break;
    }
    benchmark::DoNotOptimize(d);
    d->release();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(t.sheetBytes));
  state.counters["file_KB"] = static_cast<double>(t.sheetBytes) / 1024.0;
}
BENCHMARK(BM_SpriteSheetIntoContainers)->Unit(benchmark::kMicrosecond);

void BM_SpriteSheetDomOnly(benchmark::State& state) {
  Tree& t = tree();
  for (auto _ : state) {
    // A fresh document each pass, so its setup and teardown are part of the lower bound.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.LoadFile(t.sheet.c_str()) != tinyxml2::XML_SUCCESS) {
      state.SkipWithError("sheet not parsed");
      break;
    }
    benchmark::DoNotOptimize(doc.RootElement());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(t.sheetBytes));
}
BENCHMARK(BM_SpriteSheetDomOnly)->Unit(benchmark::kMicrosecond);

void configure(CountingFileUtils& fu) {
  fu.init();
  // Two search paths times two resolution prefixes give the four probes a cold name costs.
  fu.setSearchPaths({"hdpack/", ""});
  fu.setSearchResolutionsOrder({"hd/", ""});
}

void BM_FullPathCacheHit(benchmark::State& state) {
  Tree& t = tree();
  // A private instance, so its cache and counter are untouched by the shared utilities used
  // elsewhere.
  CountingFileUtils fu;
  configure(fu);
  // One untimed pass fills the path cache; the counter is then cleared so only timed lookups
  // count, which should stay near zero probes per name.
  for (const std::string& n : t.names) fu.fullPathForFilename(n.c_str());
  fu.probes = 0;
  for (auto _ : state) {
    for (const std::string& n : t.names) {
      benchmark::DoNotOptimize(fu.fullPathForFilename(n.c_str()));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNames);
  // Probes divided by every timed lookup made, iterations times kNames.
  state.counters["probes_per_name"] =
      static_cast<double>(fu.probes) / (static_cast<double>(state.iterations()) * kNames);
}
BENCHMARK(BM_FullPathCacheHit)->Unit(benchmark::kMicrosecond);

void BM_FullPathCacheMiss(benchmark::State& state) {
  Tree& t = tree();
  CountingFileUtils fu;
  configure(fu);
  for (auto _ : state) {
    // Emptied every pass, so each name probes the disk again.
    fu.purgeCachedEntries();
    for (const std::string& n : t.names) {
      benchmark::DoNotOptimize(fu.fullPathForFilename(n.c_str()));
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNames);
  state.counters["probes_per_name"] =
      static_cast<double>(fu.probes) / (static_cast<double>(state.iterations()) * kNames);
}
BENCHMARK(BM_FullPathCacheMiss)->Unit(benchmark::kMicrosecond);

}  // namespace

// Provides main to run the benchmarks; the tree is deleted afterwards by the static's destructor.
BENCHMARK_MAIN();
