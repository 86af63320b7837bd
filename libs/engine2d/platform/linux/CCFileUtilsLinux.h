#pragma once
// The file utilities on Linux. Relative names resolve against the resource
// root (then the writable directory); property lists are XML.
//
// Resource root, first match wins: setResourceRoot(), the environment
// variable FARM_RESOURCE_ROOT, "Resources/" beside the executable.
// Writable directory, first match wins: setWritablePath(), the environment
// variable FARM_WRITABLE_PATH, $XDG_DATA_HOME/tillkeep-farm/,
// ~/.local/share/tillkeep-farm/. It is created when first asked for.

#include <string>

#include "platform/CCFileUtils.h"

NS_CC_BEGIN

class CCFileUtilsLinux : public CCFileUtils {
 public:
  CCFileUtilsLinux();
  ~CCFileUtilsLinux() override;

  long getClassTypeInfo() override;
  bool init() override;

  std::string getWritablePath() override;
  /// Absolute paths as they are; relative ones under the resource root, then
  /// under the writable directory. Only regular files count.
  bool isFileExist(const std::string& strFilePath) override;
  /// The full path (always absolute for a relative directory) of an existing
  /// file, or "".
  std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                 const std::string& strFilename) override;

  CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename) override;
  bool writeToFile(CCDictionary* dict, const std::string& fullPath) override;
  CCArray* createCCArrayWithContentsOfFile(const std::string& filename) override;

  /// Overrides the resource root for the process (a command-line option or a
  /// test). An empty text goes back to the environment or the default. Empties
  /// the shared instance's path cache.
  static void setResourceRoot(const std::string& directory);
  /// The resource root in use: absolute, ending in "/".
  static std::string getResourceRoot();
  /// Overrides the writable directory for the process (tests). An empty text
  /// goes back to the environment or the default.
  static void setWritablePath(const std::string& directory);

 private:
  /// The writable directory without creating it.
  static std::string writableDirectory();
  /// The existing regular file `relative` under the resource root or the
  /// writable directory, or "".
  static std::string locateRelative(const std::string& relative);
};

NS_CC_END
