// The runtime's ties to the engine, in one place: reading files through the
// engine's file utilities, page images through its texture cache, and the
// log lines. The readers themselves (SkeletonJson.cpp, Atlas.cpp) parse
// memory only.
#include "spine/EngineBinding.h"

#include "engine2d.h"
#include "spine/Atlas.h"
#include "spine/SkeletonJson.h"

using engine2d::CCFileUtils;
using engine2d::CCTexture2D;
using engine2d::CCTextureCache;

// Stops at the first page whose image fails; pages loaded before it keep their retained textures,
// which ~spAtlasPage releases.
bool spAtlas_loadPageTextures(spAtlas* atlas, const std::string& folder) {
  for (const auto& p : atlas->pages) {
    // With folder "res/hero" and page "hero.png" the path is "res/hero/hero.png"; an empty folder
    // uses the page name as is.
    const std::string path = folder.empty() ? p->name : folder + "/" + p->name;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
    if (texture == nullptr) {
      engine2d::CCLog("Spine: atlas page image not loaded: %s", path.c_str());
      return false;
    }
    // The retain here is balanced by the release in ~spAtlasPage.
    texture->retain();
    p->texture = texture;
    // Only a page without a size line takes its image's pixel size; a stated size is kept.
    if (p->width <= 0) {
      p->width = static_cast<int>(texture->getPixelsWide());
      p->height = static_cast<int>(texture->getPixelsHigh());
    }
  }
  return true;
}

spAtlasPage::~spAtlasPage() {
  if (texture != nullptr) texture->release();
}

spAtlas* spAtlas_readAtlasFile(const char* path) {
  if (path == nullptr) return nullptr;
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  const std::string full = files->fullPathForFilename(path);
  if (!files->isFileExist(full)) return nullptr;
  unsigned long size = 0;
  unsigned char* bytes = files->getFileData(full.c_str(), "rb", &size);
  if (bytes == nullptr) return nullptr;
  spAtlas* atlas = nullptr;
  // Text over kSpMaxAtlasBytes gives null, but the buffer is still freed below.
  if (size <= static_cast<unsigned long>(kSpMaxAtlasBytes)) {
    const size_t slash = full.rfind('/');
    // For "/data/res/hero.atlas" the folder is "/data/res"; a path without a slash gives an empty
    // folder, so page names are used as is.
    const std::string dir = slash == std::string::npos ? "" : full.substr(0, slash);
    atlas = spAtlas_create(reinterpret_cast<const char*>(bytes), static_cast<int>(size),
                           dir.c_str(), true);
  }
  delete[] bytes;
  return atlas;
}

spSkeletonData* spSkeletonJson_readSkeletonDataFile(spSkeletonJson* json, const char* path) {
  if (json == nullptr || path == nullptr) return nullptr;
  engine2d::CCFileUtils* files = engine2d::CCFileUtils::sharedFileUtils();
  const std::string full = files->fullPathForFilename(path);
  // The missing and unreadable cases only set json->error; the log line below is for parse
  // failures.
  if (!files->isFileExist(full)) {
    json->error = std::string("file not found: ") + path;
    return nullptr;
  }
  unsigned long size = 0;
  unsigned char* bytes = files->getFileData(full.c_str(), "rb", &size);
  if (bytes == nullptr) {
    json->error = std::string("cannot read: ") + path;
    return nullptr;
  }
  spSkeletonData* data =
      spSkeletonJson_readSkeletonData(json, reinterpret_cast<const char*>(bytes), size);
  delete[] bytes;
  // json->error holds the parser's message when it returns null.
  if (data == nullptr) engine2d::CCLog("Spine: %s: %s", path, json->error.c_str());
  return data;
}
