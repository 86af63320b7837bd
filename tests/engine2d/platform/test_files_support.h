#pragma once
// Shared pieces of the file-utility, property-list and settings tests: a real
// temporary directory tree and a fixture that points the file utilities at it.

#include <dirent.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "support/user_default/CCUserDefault.h"

namespace filestest {

inline void makeDirs(const std::string& dir) {
  std::string partial;
  for (size_t pos = 0; pos <= dir.size();) {
    size_t slash = dir.find('/', pos);
    if (slash == std::string::npos) slash = dir.size();
    partial = dir.substr(0, slash);
    if (!partial.empty()) ::mkdir(partial.c_str(), 0700);
    pos = slash + 1;
  }
}

/// A fresh directory under the test output folder, removed with everything
/// in it when the object goes.
class TempDir {
 public:
  TempDir() {
    makeDirs(FARM_TEST_OUTPUT_DIR);
    std::string pattern = std::string(FARM_TEST_OUTPUT_DIR) + "/files-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    char* made = ::mkdtemp(buf.data());
    if (made != nullptr) root_ = made;
  }
  ~TempDir() {
    if (!root_.empty()) {
      ::nftw(
          root_.c_str(),
          [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
          FTW_DEPTH | FTW_PHYS);
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  /// The absolute path of `rel` inside the directory (no trailing "/").
  std::string path(const std::string& rel = "") const {
    return rel.empty() ? root_ : root_ + "/" + rel;
  }

  /// Writes `content` to `rel`, creating its directories.
  std::string write(const std::string& rel, const std::string& content) const {
    std::string full = path(rel);
    size_t slash = full.find_last_of('/');
    makeDirs(full.substr(0, slash));
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << content;
    return full;
  }

  bool ok() const { return !root_.empty(); }

 private:
  std::string root_;
};

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

/// Names of the entries of a directory (without "." and "..").
inline std::vector<std::string> listDir(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
  }
  return names;
}

/// Points the file utilities at <tmp>/res (resource root) and <tmp>/data
/// (writable directory), with fresh singletons and an autorelease pool that
/// is drained at the end.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.ok());
    makeDirs(tmp.path("res"));
    engine2d::CCUserDefault::purgeSharedUserDefault();
    engine2d::CCFileUtils::purgeFileUtils();
    engine2d::CCFileUtilsLinux::setResourceRoot(tmp.path("res"));
    engine2d::CCFileUtilsLinux::setWritablePath(tmp.path("data"));
  }
  void TearDown() override {
    engine2d::CCUserDefault::purgeSharedUserDefault();
    engine2d::CCFileUtils::purgeFileUtils();
    engine2d::CCFileUtilsLinux::setResourceRoot("");
    engine2d::CCFileUtilsLinux::setWritablePath("");
    engine2d::CCPoolManager::purgePoolManager();
  }

  engine2d::CCFileUtils* fu() { return engine2d::CCFileUtils::sharedFileUtils(); }
  std::string res(const std::string& rel) { return tmp.path("res/" + rel); }
  std::string writeRes(const std::string& rel, const std::string& content) {
    return tmp.write("res/" + rel, content);
  }

  TempDir tmp;
};

}  // namespace filestest
