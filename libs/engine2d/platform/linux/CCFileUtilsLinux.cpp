/*
 * Resolves file names on Linux: a relative name is looked up as a regular file first under the
 * resource root, then under the writable directory, and an absolute name is checked as it stands.
 * Each of the two directories comes from a process-wide override, then an environment variable,
 * then a default, and ends in "/". A relative setting is made absolute against the current
 * directory when it is set or read. The shared instance is created and initialised on the first
 * sharedFileUtils() call. Property lists are read from the resolved full path and written through
 * the plist helpers.
 */
#include "platform/linux/CCFileUtilsLinux.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "platform/CCPlist.h"

NS_CC_BEGIN

namespace {

const char kGameName[] = "tillkeep-farm";

// Function-local statics, so the overrides exist whenever first used, even from other static
// initialisers; an empty string means no override is set.
std::string& resourceRootOverride() {
  static std::string s;
  return s;
}

std::string& writablePathOverride() {
  static std::string s;
  return s;
}

// Adds a trailing slash only when one is missing, so "data" becomes "data/" and "data/" and ""
// stay as they are.
std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// getcwd fails with ERANGE when the buffer is too short, so the buffer doubles (4096, 8192, ...)
// until the path fits. Any other failure yields "/".
std::string currentDirectory() {
  std::vector<char> buf(4096);
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) return buf.data();
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
}

// Relative directories are taken from the current directory, once, so later
// changes of the current directory do not move them.
std::string absoluteDirectory(const std::string& dir) {
  if (dir.empty()) return dir;
  if (dir[0] == '/') return withSlash(dir);
  return withSlash(withSlash(currentDirectory()) + dir);
}

// readlink neither terminates the text nor reports truncation, so a result that fills the whole
// buffer is treated as possibly cut off and read again into a doubled buffer. "/opt/game/bin/run"
// yields "/opt/game/bin/"; a failed read or a name without a slash falls back to the current
// directory.
std::string executableDirectory() {
  std::vector<char> buf(4096);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return withSlash(currentDirectory());
    if (static_cast<size_t>(n) < buf.size()) {
      std::string exe(buf.data(), static_cast<size_t>(n));
      size_t slash = exe.find_last_of('/');
      return slash == std::string::npos ? withSlash(currentDirectory()) : exe.substr(0, slash + 1);
    }
    buf.resize(buf.size() * 2);
  }
}

std::string envText(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// stat follows symbolic links, so a link to a regular file counts; directories, sockets and
// missing paths do not.
bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// mkdir -p; existing directories are fine.
bool makeDirectories(const std::string& dir) {
  // Creates each prefix that ends before a slash. For "/a/b/" the prefixes are "" (skipped), "/a",
  // "/a/b" and "/a/b/"; EEXIST is accepted at every step.
  std::string partial;
  size_t pos = 0;
  while (pos <= dir.size()) {
    size_t slash = dir.find('/', pos);
    if (slash == std::string::npos) slash = dir.size();
    partial = dir.substr(0, slash);
    if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      return false;
    }
    pos = slash + 1;
  }
  struct stat st;
  // The final stat makes an existing path that is not a directory count as a failure.
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Created and initialised on the first call; later calls return the same instance.
CCFileUtils* CCFileUtils::sharedFileUtils() {
  if (s_sharedFileUtils == nullptr) {
    s_sharedFileUtils = new CCFileUtilsLinux();
    s_sharedFileUtils->init();
  }
  return s_sharedFileUtils;
}

CCFileUtilsLinux::CCFileUtilsLinux() = default;

CCFileUtilsLinux::~CCFileUtilsLinux() = default;

long CCFileUtilsLinux::getClassTypeInfo() {
  // The hash of the type name is computed once, on the first call, and reused.
  static const long id = getHashCodeByString(typeid(CCFileUtilsLinux).name());
  return id;
}

bool CCFileUtilsLinux::init() {
  // Relative names are resolved against the resource root by
  // getFullPathForDirectoryAndFilename, so the default root path is empty.
  m_strDefaultResRootPath.clear();
  return CCFileUtils::init();
}

void CCFileUtilsLinux::setResourceRoot(const std::string& directory) {
  resourceRootOverride() = absoluteDirectory(directory);
  // Full paths cached under the old root would otherwise keep being returned after the root
  // changes.
  if (s_sharedFileUtils != nullptr) {
    s_sharedFileUtils->purgeCachedEntries();
  }
}

std::string CCFileUtilsLinux::getResourceRoot() {
  // Override first, then the environment variable, then "Resources/" beside the executable.
  if (!resourceRootOverride().empty()) return resourceRootOverride();
  std::string fromEnv = envText("FARM_RESOURCE_ROOT");
  if (!fromEnv.empty()) return absoluteDirectory(fromEnv);
  return executableDirectory() + "Resources/";
}

void CCFileUtilsLinux::setWritablePath(const std::string& directory) {
  writablePathOverride() = absoluteDirectory(directory);
}

std::string CCFileUtilsLinux::writableDirectory() {
  if (!writablePathOverride().empty()) return writablePathOverride();
  std::string fromEnv = envText("FARM_WRITABLE_PATH");
  if (!fromEnv.empty()) return absoluteDirectory(fromEnv);
  std::string dataHome = envText("XDG_DATA_HOME");
  // Relative values are invalid for XDG variables and are ignored.
  if (!dataHome.empty() && dataHome[0] == '/') {
    // For XDG_DATA_HOME "/home/u/.data" this yields "/home/u/.data/" followed by the game's
    // directory name and "/".
    return withSlash(dataHome) + kGameName + "/";
  }
  std::string home = envText("HOME");
  if (home.empty()) {
    // Used when HOME is unset or empty: the password entry of the current user.
    if (const passwd* pw = ::getpwuid(::getuid())) {
      if (pw->pw_dir != nullptr) home = pw->pw_dir;
    }
  }
  // Last resort when no home directory can be found.
  if (home.empty()) home = "/tmp";
  return withSlash(home) + ".local/share/" + kGameName + "/";
}

std::string CCFileUtilsLinux::getWritablePath() {
  std::string dir = writableDirectory();
  // The path is returned even when the directories could not be created.
  makeDirectories(dir);
  return dir;
}

std::string CCFileUtilsLinux::locateRelative(const std::string& relative) {
  // The resource root is tried first, so a file of the same name under the resource root hides one
  // in the writable directory.
  std::string candidate = getResourceRoot() + relative;
  if (isRegularFile(candidate)) return candidate;
  candidate = writableDirectory() + relative;
  if (isRegularFile(candidate)) return candidate;
  return "";
}

bool CCFileUtilsLinux::isFileExist(const std::string& strFilePath) {
  if (strFilePath.empty()) return false;
  // Absolute names skip the search; only an existing regular file counts.
  if (isAbsolutePath(strFilePath)) return isRegularFile(strFilePath);
  return !locateRelative(strFilePath).empty();
}

std::string CCFileUtilsLinux::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                                 const std::string& strFilename) {
  std::string path = strDirectory + strFilename;
  if (path.empty()) return "";
  // The directory and the name are joined as plain text, so the directory must already end in "/".
  if (isAbsolutePath(path)) return isRegularFile(path) ? path : "";
  return locateRelative(path);
}

CCDictionary* CCFileUtilsLinux::createCCDictionaryWithContentsOfFile(const std::string& filename) {
  // fullPathForFilename resolves through this class's getFullPathForDirectoryAndFilename and the
  // path cache.
  return plist::readDictionary(fullPathForFilename(filename.c_str()));
}

bool CCFileUtilsLinux::writeToFile(CCDictionary* dict, const std::string& fullPath) {
  return plist::writeDictionary(dict, fullPath);
}

CCArray* CCFileUtilsLinux::createCCArrayWithContentsOfFile(const std::string& filename) {
  return plist::readArray(fullPathForFilename(filename.c_str()));
}

NS_CC_END
