#pragma once
// Turns the file names used by the engine and the game into full paths and
// reads files: ordered search paths and resolution directories, an optional
// file-name lookup table, a cache of resolved paths, whole-file reads and
// reading one member of a zip archive. Main thread only; nothing is locked.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CCPlatformMacros.h"
#include "platform/CCTypeInfo.h"

NS_CC_BEGIN

class CCDictionary;
class CCArray;

class CCFileUtils : public TypeInfo {
 public:
  /// The shared instance, the platform's subclass, created and initialised
  /// on first use.
  static CCFileUtils* sharedFileUtils();
  /// Deletes the shared instance; the next sharedFileUtils() makes a new one.
  static void purgeFileUtils();

  long getClassTypeInfo() override;
  ~CCFileUtils() override;

  /// Forgets every resolved path.
  virtual void purgeCachedEntries();

  /// The whole file, resolved through fullPathForFilename and opened with
  /// `pszMode` ("rb", or "rt" for text). The buffer belongs to the caller,
  /// who frees it with delete[]; an empty file gives a non-null buffer and
  /// size 0. Null with *pSize 0 when the file cannot be read.
  virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode,
                                     unsigned long* pSize);

  /// One member of a zip archive, matched by exact (case-sensitive) name. The
  /// archive path is used as given. The buffer belongs to the caller
  /// (delete[]). Null with *pSize 0 when the archive or member cannot be read,
  /// the member is damaged or implausibly large.
  virtual unsigned char* getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                            unsigned long* pSize);
  /// The same for an archive held in memory (`zipSize` bytes at `zipData`,
  /// e.g. a downloaded resource pack), with the same rules and results.
  static unsigned char* getFileDataFromZipData(const unsigned char* zipData, unsigned long zipSize,
                                               const char* pszFileName, unsigned long* pSize);

  /// The full path of a file name: absolute names come back unchanged; others
  /// are looked up through the lookup table, then in every search path and,
  /// within each, every resolution directory. A successful lookup is cached
  /// under the name as given. An unresolved name comes back unchanged.
  virtual std::string fullPathForFilename(const char* pszFileName);

  /// Reads a lookup table (a property list with "metadata"/"version" 1 and a
  /// "filenames" dictionary). Any other version, or an unreadable file,
  /// leaves the current table unchanged.
  virtual void loadFilenameLookupDictionaryFromFile(const char* filename);
  /// Empties the cache and replaces the lookup table (null clears it).
  virtual void setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict);

  /// The directory part of `pszRelativeFile` (up to its last "/") followed
  /// by the looked-up `pszFilename`. The text lives in an autoreleased
  /// string, valid until the current autorelease pool is drained.
  virtual const char* fullPathFromRelativeFile(const char* pszFilename,
                                               const char* pszRelativeFile);

  /// Empties the cache; each non-empty entry gets a trailing "/"; an empty
  /// entry is appended when none was given.
  virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
  /// Appends the text as given (no "/" added, cache untouched).
  virtual void addSearchResolutionsOrder(const char* order);
  virtual const std::vector<std::string>& getSearchResolutionsOrder();

  /// Empties the cache; relative entries are put under the resource root,
  /// each gets a trailing "/"; the root itself is appended when absent.
  virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
  virtual const std::vector<std::string>& getSearchPaths();

  /// A writable directory, ending in "/".
  virtual std::string getWritablePath() = 0;
  virtual bool isFileExist(const std::string& strFilePath) = 0;
  /// Whether the path starts with "/".
  virtual bool isAbsolutePath(const std::string& strPath);

  virtual void setPopupNotify(bool bNotify);
  virtual bool isPopupNotify();

  /// Search paths = [resource root], resolution order = [""]; true.
  virtual bool init();

  /// The lookup table's non-empty mapping of the name, or the name itself.
  virtual std::string getNewFilename(const char* pszFileName);
  /// Looks for the file part of `filename` in searchPath + its directory
  /// part + resolutionDirectory.
  virtual std::string getPathForFilename(const std::string& filename,
                                         const std::string& resolutionDirectory,
                                         const std::string& searchPath);
  /// directory + filename when that file exists, else "".
  virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                         const std::string& strFilename);

  // Property lists. The base class has no reader or writer: null, false and
  // null; the platform supplies them.
  /// A new dictionary (one reference, not autoreleased) of a property list
  /// whose root is a dictionary; null otherwise.
  virtual CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
  /// Writes the dictionary as a property list to `fullPath` as given,
  /// replacing the file in one step. False when the file cannot be written.
  virtual bool writeToFile(CCDictionary* dict, const std::string& fullPath);
  /// A new array (one reference) of a property list whose root is an array;
  /// empty when the file cannot be read.
  virtual CCArray* createCCArrayWithContentsOfFile(const std::string& filename);

 protected:
  CCFileUtils();

  /// Requested file name -> CCString of the name to use instead; retained.
  CCDictionary* m_pFilenameLookupDict;
  std::vector<std::string> m_searchResolutionsOrderArray;
  std::vector<std::string> m_searchPathArray;
  /// Root of the application's resources; empty where the platform resolves
  /// relative paths against its resources itself.
  std::string m_strDefaultResRootPath;
  /// Requested name (as given) -> resolved full path.
  std::unordered_map<std::string, std::string> m_fullPathCache;

  static CCFileUtils* s_sharedFileUtils;
};

NS_CC_END
