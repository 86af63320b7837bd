#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gamekit/GameEnv.h"

// A file of its own: programs that only need a scratch directory (the HTTP
// worker's tests) take this object from the kit's archive and none of the
// game's configuration that the rest of GameEnv.cpp reaches.
namespace gamekit {

namespace {

// Directories made by this process, removed when it ends normally.
std::vector<std::string>& madeDirs() {
  static std::vector<std::string>* dirs = [] {
    std::atexit([] {
      std::error_code ignored;
      for (const std::string& dir : madeDirs()) std::filesystem::remove_all(dir, ignored);
    });
    return new std::vector<std::string>();
  }();
  return *dirs;
}

}  // namespace

std::string makeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ =
      std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tillkeep-test-XXXXXX";
  char* made = ::mkdtemp(&templ[0]);
  if (made == nullptr) return std::string();
  madeDirs().push_back(made);
  return std::string(made) + "/";
}

}  // namespace gamekit
