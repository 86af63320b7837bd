/*
 * Turns file names into full paths and reads whole files or single zip members.
 * fullPathForFilename passes absolute names through, answers repeated names from m_fullPathCache,
 * maps others through the lookup table (getNewFilename), then tries each search path with each
 * resolution directory through getPathForFilename and getFullPathForDirectoryAndFilename, which
 * asks the platform's isFileExist. Every setter that changes the table, the search paths or the
 * resolution order empties the cache first, so stale paths are not returned. Reads from a zip on
 * disk and from a zip in memory both end in readZipMember. The in-memory case gives minizip a
 * table of callbacks over a MemoryZip cursor.
 */
#include "platform/CCFileUtils.h"

#include <minizip/unzip.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <typeinfo>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileIO.h"

NS_CC_BEGIN

namespace {

// The process-wide flag behind setPopupNotify/isPopupNotify; the engine
// itself never reads it.
bool s_popupNotify = true;

// Resource files are small; a member that claims more than this is treated
// as damaged rather than trusted with an allocation of that size.
constexpr unsigned long kMaxZipMemberSize = 256ul * 1024 * 1024;

// False for an empty string; both setters deal with empty entries themselves, so an empty entry is
// never turned into "/".
bool endsWithSlash(const std::string& s) { return !s.empty() && s.back() == '/'; }

// Deflate makes at most about 1032 bytes of one compressed byte; a member
// that claims more than this of its compressed size is lying, and is refused
// before anything is allocated for it.
constexpr unsigned long long kMaxDeflateRatio = 1032;
// Added to the ratio bound so that tiny members pass: 10 compressed bytes allow up to 10 * 1032 +
// 4096 = 14416 uncompressed bytes.
constexpr unsigned long long kDeflateSlack = 4096;

// Reads one member of an opened archive (closes it; a null archive gives
// null). `archiveSize` bounds what the headers may claim.
unsigned char* readZipMember(unzFile zip, unsigned long long archiveSize, const char* name,
                             unsigned long* pSize) {
  *pSize = 0;
  // unzOpen and unzOpen2_64 give null when the archive cannot be opened, and then there is nothing
  // to close.
  if (zip == nullptr) {
    return nullptr;
  }
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  bool ok = false;
  // Each failed check breaks out to the single unzClose below, so the archive is closed on every
  // path.
  do {
    // The 1 asks for a case-sensitive match; a match also makes the member current for the info
    // and open calls.
    if (unzLocateFile(zip, name, 1) != UNZ_OK) break;
    char memberName[260];
    unz_file_info info;
    if (unzGetCurrentFileInfo(zip, &info, memberName, sizeof(memberName), nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      break;
    }
    // Every size check runs before anything is allocated.
    if (info.uncompressed_size > kMaxZipMemberSize) break;
    // Sizes the archive cannot hold: more compressed bytes than the archive
    // has, a stored member whose sizes differ, or more than deflate can make.
    const unsigned long long packed = info.compressed_size;
    if (packed > archiveSize) break;
    // Method 0 is stored, meaning no compression, so its two sizes must be equal.
    if (info.compression_method == 0 && info.uncompressed_size != packed) break;
    if (info.uncompressed_size > packed * kMaxDeflateRatio + kDeflateSlack) break;
    if (unzOpenCurrentFile(zip) != UNZ_OK) break;
    length = info.uncompressed_size;
    // With nothrow a failed allocation gives null rather than an exception. A zero-length member
    // gets a non-null buffer, and the loop then never runs.
    buffer = new (std::nothrow) unsigned char[length];
    bool readOk = buffer != nullptr;
    unsigned long done = 0;
    while (readOk && done < length) {
      unsigned long chunk = length - done;
      // Each call asks for at most 1 MiB, so the request fits the unsigned parameter and the byte
      // count fits the int that comes back.
      if (chunk > 1u << 20) chunk = 1u << 20;
      int n = unzReadCurrentFile(zip, buffer + done, static_cast<unsigned>(chunk));
      if (n <= 0) {
        readOk = false;  // damaged stream, or shorter than its header says
      } else {
        done += static_cast<unsigned long>(n);
      }
    }
    // Closing after a full read also verifies the member's checksum.
    int closeResult = unzCloseCurrentFile(zip);
    ok = readOk && closeResult == UNZ_OK;
  } while (false);
  unzClose(zip);
  // Frees a partly filled buffer; delete[] of null does nothing.
  if (!ok) {
    delete[] buffer;
    return nullptr;
  }
  *pSize = length;
  return buffer;
}

// minizip's file functions over an archive in memory (read only). minizip
// reads header fields a byte per call; the fuzz build's coverage hooks in
// these trivial copies cost more than the reader itself, so they are left
// out of the coverage instrumentation.
#if defined(__clang__)
#define CC_ZIP_IO_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define CC_ZIP_IO_NO_COVERAGE
#endif

// The cursor of an in-memory archive. It is passed to minizip as opaque and handed back as the
// stream. Seek refuses to move pos past size, and read never moves it past size.
struct MemoryZip {
  const unsigned char* data;
  unsigned long long size;
  unsigned long long pos;
};

CC_ZIP_IO_NO_COVERAGE voidpf ZCALLBACK memoryZipOpen(voidpf opaque, const void* /*name*/,
                                                     int mode) {
  // Any write or create mode is refused, and unzOpen2_64 then fails.
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) {
    return nullptr;
  }
  MemoryZip* zip = static_cast<MemoryZip*>(opaque);
  // The same struct is the stream, so each open rewinds it to byte 0.
  zip->pos = 0;
  return zip;
}

CC_ZIP_IO_NO_COVERAGE uLong ZCALLBACK memoryZipRead(voidpf /*opaque*/, voidpf stream, void* buf,
                                                    uLong size) {
  MemoryZip* zip = static_cast<MemoryZip*>(stream);
  // Clamps the request to what is left. For example, size 100 and pos 95 allow 5 bytes, and at the
  // end 0 is returned.
  const unsigned long long left = zip->pos < zip->size ? zip->size - zip->pos : 0;
  if (size > left) {
    size = static_cast<uLong>(left);
  }
  if (size > 0) {
    std::memcpy(buf, zip->data + zip->pos, size);
    zip->pos += size;
  }
  return size;
}

// Writes are refused by reporting 0 bytes written.
uLong ZCALLBACK memoryZipWrite(voidpf, voidpf, const void*, uLong) { return 0; }

CC_ZIP_IO_NO_COVERAGE ZPOS64_T ZCALLBACK memoryZipTell(voidpf /*opaque*/, voidpf stream) {
  return static_cast<MemoryZip*>(stream)->pos;
}

CC_ZIP_IO_NO_COVERAGE long ZCALLBACK memoryZipSeek(voidpf /*opaque*/, voidpf stream,
                                                   ZPOS64_T offset, int origin) {
  MemoryZip* zip = static_cast<MemoryZip*>(stream);
  unsigned long long base;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      base = 0;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = zip->pos;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = zip->size;
      break;
    default:
      return -1;
  }
  // Seeking past the end is refused (no file grows here).
  if (base > zip->size || offset > zip->size - base) {
    return -1;
  }
  zip->pos = base + offset;
  return 0;
}

// The bytes belong to the caller of getFileDataFromZipData, so closing frees nothing.
int ZCALLBACK memoryZipClose(voidpf, voidpf) { return 0; }

int ZCALLBACK memoryZipError(voidpf, voidpf) { return 0; }

}  // namespace

// Deleted and cleared by purgeFileUtils; sharedFileUtils fills it again on its next call.
CCFileUtils* CCFileUtils::s_sharedFileUtils = nullptr;

void CCFileUtils::purgeFileUtils() {
  delete s_sharedFileUtils;
  s_sharedFileUtils = nullptr;
}

CCFileUtils::CCFileUtils() : m_pFilenameLookupDict(nullptr) {}

// Drops the reference that setFilenameLookupDictionary took.
CCFileUtils::~CCFileUtils() { CC_SAFE_RELEASE(m_pFilenameLookupDict); }

long CCFileUtils::getClassTypeInfo() {
  // The function-local static hashes the type name once, on the first call, and returns the same
  // id afterwards.
  static const long id = getHashCodeByString(typeid(CCFileUtils).name());
  return id;
}

// With an empty resource root, the single search path "" leaves relative names as they are.
bool CCFileUtils::init() {
  m_searchPathArray.clear();
  m_searchPathArray.push_back(m_strDefaultResRootPath);
  m_searchResolutionsOrderArray.clear();
  m_searchResolutionsOrderArray.push_back("");
  return true;
}

void CCFileUtils::purgeCachedEntries() { m_fullPathCache.clear(); }

unsigned char* CCFileUtils::getFileData(const char* pszFileName, const char* pszMode,
                                        unsigned long* pSize) {
  unsigned long ignored = 0;
  // Binding the reference to a local when pSize is null lets the rest of the method write size
  // without checking again.
  unsigned long& size = pSize != nullptr ? *pSize : ignored;
  size = 0;
  if (pszFileName == nullptr || pszMode == nullptr) {
    return nullptr;
  }
  // The engine's one whole-file reader, once the name is resolved (the mode
  // makes no difference on this platform: bytes are read as they are).
  std::string content;
  if (!fileio::readWholeFile(fullPathForFilename(pszFileName), content)) {
    return nullptr;
  }
  // The bytes are copied into a new[] buffer because callers free them with delete[]. An empty
  // file gives new[0], which is non-null, with size 0.
  unsigned char* buffer = new (std::nothrow) unsigned char[content.size()];
  if (buffer == nullptr) {
    return nullptr;
  }
  std::memcpy(buffer, content.data(), content.size());
  size = content.size();
  return buffer;
}

unsigned char* CCFileUtils::getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                               unsigned long* pSize) {
  unsigned long ignored = 0;
  unsigned long& size = pSize != nullptr ? *pSize : ignored;
  size = 0;
  if (pszZipFilePath == nullptr || pszFileName == nullptr || pszZipFilePath[0] == '\0') {
    return nullptr;
  }
  struct stat st;
  // The size from stat bounds what the archive's headers may claim, and S_ISREG rejects
  // directories and devices.
  if (stat(pszZipFilePath, &st) != 0 || !S_ISREG(st.st_mode)) {
    return nullptr;
  }
  return readZipMember(unzOpen(pszZipFilePath), static_cast<unsigned long long>(st.st_size),
                       pszFileName, &size);
}

unsigned char* CCFileUtils::getFileDataFromZipData(const unsigned char* zipData,
                                                   unsigned long zipSize, const char* pszFileName,
                                                   unsigned long* pSize) {
  unsigned long ignored = 0;
  unsigned long& size = pSize != nullptr ? *pSize : ignored;
  size = 0;
  if (zipData == nullptr || pszFileName == nullptr) {
    return nullptr;
  }
  // Lives on the stack; readZipMember closes the archive before returning, so minizip never uses
  // it after this call.
  MemoryZip source{zipData, zipSize, 0};
  zlib_filefunc64_def io;
  io.zopen64_file = memoryZipOpen;
  io.zread_file = memoryZipRead;
  io.zwrite_file = memoryZipWrite;
  io.ztell64_file = memoryZipTell;
  io.zseek64_file = memoryZipSeek;
  io.zclose_file = memoryZipClose;
  io.zerror_file = memoryZipError;
  io.opaque = &source;
  // memoryZipOpen ignores the name "memory"; it only checks the mode.
  return readZipMember(unzOpen2_64("memory", &io), zipSize, pszFileName, &size);
}

std::string CCFileUtils::getNewFilename(const char* pszFileName) {
  std::string name = pszFileName != nullptr ? pszFileName : "";
  if (m_pFilenameLookupDict != nullptr) {
    // Entries that are not strings, and empty mappings, fall back to the name as given.
    CCString* mapped = dynamic_cast<CCString*>(m_pFilenameLookupDict->objectForKey(name));
    if (mapped != nullptr && mapped->length() > 0) {
      return mapped->getCString();
    }
  }
  return name;
}

std::string CCFileUtils::getPathForFilename(const std::string& filename,
                                            const std::string& resolutionDirectory,
                                            const std::string& searchPath) {
  // Example: "ui/btn.png" with resolution "hd/" and search path "/res/" gives file "btn.png" and
  // directory "/res/ui/hd/", so the path tried is "/res/ui/hd/btn.png".
  std::string file = filename;
  std::string filePath;
  size_t slash = filename.find_last_of('/');
  if (slash != std::string::npos) {
    filePath = filename.substr(0, slash + 1);
    file = filename.substr(slash + 1);
  }
  std::string directory = searchPath + filePath + resolutionDirectory;
  return getFullPathForDirectoryAndFilename(directory, file);
}

std::string CCFileUtils::fullPathForFilename(const char* pszFileName) {
  if (pszFileName == nullptr) {
    return "";
  }
  std::string requested = pszFileName;
  // Absolute names skip both the cache and the lookup table.
  if (isAbsolutePath(requested)) {
    return requested;
  }
  // The key is the name as requested, before any lookup mapping, so it stays valid only while the
  // table is unchanged; the setter empties the cache.
  auto cached = m_fullPathCache.find(requested);
  if (cached != m_fullPathCache.end()) {
    return cached->second;
  }
  std::string name = getNewFilename(pszFileName);
  // Search paths form the outer loop. With paths [A, B] and resolutions ["hd/", ""], the order
  // tried is A/hd/, A, B/hd/, B, so a file in A without a resolution directory beats B/hd/.
  for (const std::string& searchPath : m_searchPathArray) {
    for (const std::string& resolution : m_searchResolutionsOrderArray) {
      std::string path = getPathForFilename(name, resolution, searchPath);
      if (!path.empty()) {
        m_fullPathCache[requested] = path;
        return path;
      }
    }
  }
  // Unresolved names are not cached, so they are searched again on each call.
  return requested;
}

const char* CCFileUtils::fullPathFromRelativeFile(const char* pszFilename,
                                                  const char* pszRelativeFile) {
  std::string relative = pszRelativeFile != nullptr ? pszRelativeFile : "";
  size_t slash = relative.find_last_of('/');
  // With no "/" in the relative file, the directory is empty and only the looked-up name is
  // returned.
  std::string directory = slash == std::string::npos ? "" : relative.substr(0, slash + 1);
  CCString* result = CCString::create(directory + getNewFilename(pszFilename));
  return result->getCString();
}

void CCFileUtils::setSearchResolutionsOrder(
    const std::vector<std::string>& searchResolutionsOrder) {
  // Example: ["hd"] becomes ["hd/", ""], while ["hd", ""] becomes ["hd/", ""] with no second empty
  // entry.
  bool sawEmpty = false;
  m_fullPathCache.clear();
  m_searchResolutionsOrderArray.clear();
  for (const std::string& entry : searchResolutionsOrder) {
    std::string resolution = entry;
    if (resolution.empty()) {
      sawEmpty = true;
    } else if (!endsWithSlash(resolution)) {
      resolution += "/";
    }
    m_searchResolutionsOrderArray.push_back(resolution);
  }
  if (!sawEmpty) {
    m_searchResolutionsOrderArray.push_back("");
  }
}

void CCFileUtils::addSearchResolutionsOrder(const char* order) {
  // Unlike the setter, this leaves the cache alone, so names already resolved keep their old paths
  // until purgeCachedEntries.
  m_searchResolutionsOrderArray.push_back(order != nullptr ? order : "");
}

const std::vector<std::string>& CCFileUtils::getSearchResolutionsOrder() {
  return m_searchResolutionsOrderArray;
}

void CCFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
  bool sawRoot = false;
  m_fullPathCache.clear();
  m_searchPathArray.clear();
  for (const std::string& entry : searchPaths) {
    // With root "/res/", "hd" becomes "/res/hd/" and "/abs" becomes "/abs/".
    std::string path = isAbsolutePath(entry) ? entry : m_strDefaultResRootPath + entry;
    if (!path.empty() && !endsWithSlash(path)) {
      path += "/";
    }
    // The comparison is made after the "/" is added, so "" (giving "/res/") counts as the root and
    // the root is not appended twice.
    if (path == m_strDefaultResRootPath) {
      sawRoot = true;
    }
    m_searchPathArray.push_back(path);
  }
  if (!sawRoot) {
    m_searchPathArray.push_back(m_strDefaultResRootPath);
  }
}

const std::vector<std::string>& CCFileUtils::getSearchPaths() { return m_searchPathArray; }

void CCFileUtils::setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict) {
  m_fullPathCache.clear();
  // Retaining before releasing keeps a dictionary alive when it is passed in while already being
  // the current table.
  CC_SAFE_RETAIN(pFilenameLookupDict);
  CC_SAFE_RELEASE(m_pFilenameLookupDict);
  m_pFilenameLookupDict = pFilenameLookupDict;
}

void CCFileUtils::loadFilenameLookupDictionaryFromFile(const char* filename) {
  std::string fullPath = fullPathForFilename(filename);
  if (fullPath.empty()) {
    return;
  }
  // The dictionary is autoreleased, so it lives only until the pool drains; the setter retains the
  // part it keeps.
  CCDictionary* dict = CCDictionary::createWithContentsOfFile(fullPath.c_str());
  if (dict == nullptr) {
    return;
  }
  // Each missing or mistyped level returns here and leaves the current table as it is.
  CCDictionary* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey("metadata"));
  if (metadata == nullptr) {
    return;
  }
  CCString* version = dynamic_cast<CCString*>(metadata->objectForKey("version"));
  if (version == nullptr || version->intValue() != 1) {
    return;
  }
  // A "filenames" entry that is missing or not a dictionary casts to null here, which clears the
  // table.
  setFilenameLookupDictionary(dynamic_cast<CCDictionary*>(dict->objectForKey("filenames")));
}

bool CCFileUtils::isAbsolutePath(const std::string& strPath) {
  return !strPath.empty() && strPath[0] == '/';
}

std::string CCFileUtils::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                            const std::string& strFilename) {
  std::string path = strDirectory + strFilename;
  // Whether the file exists is up to the platform's isFileExist.
  return isFileExist(path) ? path : "";
}

// The base class has no property-list reader; platform subclasses override these three methods.
CCDictionary* CCFileUtils::createCCDictionaryWithContentsOfFile(const std::string& /*filename*/) {
  return nullptr;
}

bool CCFileUtils::writeToFile(CCDictionary* /*dict*/, const std::string& /*fullPath*/) {
  return false;
}

CCArray* CCFileUtils::createCCArrayWithContentsOfFile(const std::string& /*filename*/) {
  return nullptr;
}

// A single flag shared by every instance, kept even when the shared instance is purged and made
// again.
void CCFileUtils::setPopupNotify(bool bNotify) { s_popupNotify = bNotify; }

bool CCFileUtils::isPopupNotify() { return s_popupNotify; }

NS_CC_END
