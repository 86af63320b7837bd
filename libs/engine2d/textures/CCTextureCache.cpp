#include "textures/CCTextureCache.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCDictionary.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "platform/CCThread.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

namespace {

CCTextureCache* s_pSharedTextureCache = nullptr;

// Where a file goes, by its name.
enum class Route { kPVR, kETC, kImage };

struct Decoder {
  Route route;
  CCImage::EImageFormat format;
};

Decoder decoderForPath(const std::string& path) {
  std::string lower(path);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto has = [&lower](const char* part) { return lower.find(part) != std::string::npos; };
  if (has(".pvr")) return {Route::kPVR, CCImage::kFmtUnKnown};
  if (has(".pkm")) return {Route::kETC, CCImage::kFmtUnKnown};
  if (has(".png")) return {Route::kImage, CCImage::kFmtPng};
  if (has(".jpg") || has(".jpeg")) return {Route::kImage, CCImage::kFmtJpg};
  if (has(".tif")) return {Route::kImage, CCImage::kFmtTiff};  // also ".tiff"
  if (has(".webp")) return {Route::kImage, CCImage::kFmtWebp};
  return {Route::kImage, CCImage::kFmtUnKnown};
}

// One background load request. Made on the GL thread, decoded on the worker,
// finished on the GL thread.
struct _AsyncStruct {
  std::string filename;  // the full path: the cache key
  CCObject* target;      // retained until the callback has run
  SEL_CallFuncO selector;
  // Made (and finally released) on the GL thread; the worker only decodes
  // into it, so no reference count is touched off the GL thread.
  CCImage* image;
  CCImage::EImageFormat format;
  bool decodable;  // false: the name names no image the worker can decode
};

// One decoded (or failed) request, waiting for the GL thread.
struct _ImageInfo {
  _AsyncStruct* asyncStruct;
  bool decoded;
};

void dropRequest(_AsyncStruct* request) {
  CC_SAFE_RELEASE(request->target);
  CC_SAFE_RELEASE(request->image);
  delete request;
}

}  // namespace

// The worker and its two queues. The request queue and the quit flag are
// guarded by requestMutex (the worker also sleeps on it, so a request queued
// between its emptiness check and its sleep still wakes it); the image queue
// by imageMutex. No code holds both at once.
struct CCTextureCache::AsyncLoader {
  std::thread worker;

  std::mutex requestMutex;
  std::condition_variable requestCondition;
  std::deque<_AsyncStruct*> requests;
  bool needQuit = false;

  std::mutex imageMutex;
  std::deque<_ImageInfo*> images;

  // GL thread only.
  int asyncRefCount = 0;
  CCScheduler* scheduler = nullptr;  // retained while the step is scheduled

  void loadImages() {
    for (;;) {
      CCThread thread;
      thread.createAutoreleasePool();

      _AsyncStruct* request = nullptr;
      {
        std::unique_lock<std::mutex> lock(requestMutex);
        requestCondition.wait(lock, [this] { return needQuit || !requests.empty(); });
        if (needQuit) {
          return;  // whatever is still queued is dropped by the cache
        }
        request = requests.front();
        requests.pop_front();
      }

      const bool decoded = request->decodable && request->image->initWithImageFileThreadSafe(
                                                     request->filename.c_str(), request->format);

      _ImageInfo* info = new _ImageInfo{request, decoded};
      std::lock_guard<std::mutex> lock(imageMutex);
      images.push_back(info);
    }
  }
};

// ---------------------------------------------------------------------------
// Life

CCTextureCache* CCTextureCache::sharedTextureCache() {
  if (!s_pSharedTextureCache) {
    s_pSharedTextureCache = new CCTextureCache();
  }
  return s_pSharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache() {
  if (s_pSharedTextureCache) {
    // The scheduler holds the cache while loads are pending: let go first.
    s_pSharedTextureCache->cancelAsyncLoads();
  }
  CC_SAFE_RELEASE_NULL(s_pSharedTextureCache);
}

CCTextureCache::CCTextureCache() : m_pTextures(new CCDictionary()), m_pAsync(nullptr) {}

CCTextureCache::~CCTextureCache() {
  cancelAsyncLoads();
  CC_SAFE_RELEASE(m_pTextures);
}

void CCTextureCache::cancelAsyncLoads() {
  if (!m_pAsync) {
    return;
  }
  AsyncLoader* async = m_pAsync;
  {
    std::lock_guard<std::mutex> lock(async->requestMutex);
    async->needQuit = true;
  }
  async->requestCondition.notify_all();
  if (async->worker.joinable()) {
    async->worker.join();
  }

  for (_AsyncStruct* request : async->requests) {
    dropRequest(request);
  }
  async->requests.clear();
  for (_ImageInfo* info : async->images) {
    dropRequest(info->asyncStruct);
    delete info;
  }
  async->images.clear();

  if (async->scheduler) {
    async->scheduler->unscheduleSelector(schedule_selector(CCTextureCache::addImageAsyncCallBack),
                                         this);
    // Released last: the scheduler may hold the last other reference.
    CCScheduler* scheduler = async->scheduler;
    async->scheduler = nullptr;
    m_pAsync = nullptr;
    delete async;
    scheduler->release();
    return;
  }
  m_pAsync = nullptr;
  delete async;
}

// ---------------------------------------------------------------------------
// Synchronous loads

CCTexture2D* CCTextureCache::addImage(const char* path) {
  if (!path) {
    return nullptr;
  }
  const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
  if (key.empty()) {
    return nullptr;
  }
  if (CCTexture2D* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(key))) {
    return cached;
  }

  const Decoder decoder = decoderForPath(key);
  if (decoder.route == Route::kPVR) {
    return addPVRImage(key.c_str());
  }
  if (decoder.route == Route::kETC) {
    return addETCImage(key.c_str());
  }

  CCImage* image = new CCImage();
  CCTexture2D* texture = nullptr;
  if (image->initWithImageFile(key.c_str(), decoder.format)) {
    texture = new CCTexture2D();
    if (texture->initWithImage(image)) {
      m_pTextures->setObject(texture, key);
      texture->release();  // the cache is the only owner
    } else {
      texture->release();
      texture = nullptr;
    }
  }
  image->release();
  return texture;
}

namespace {

// The texture `init` makes from the file found for `path`, kept in `textures`
// under `path`; the one already kept there when there is one.
CCTexture2D* addTextureFile(CCDictionary* textures, const char* path,
                            bool (CCTexture2D::*init)(const char*)) {
  if (!path) {
    return nullptr;
  }
  if (CCTexture2D* cached = static_cast<CCTexture2D*>(textures->objectForKey(path))) {
    return cached;
  }
  const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
  CCTexture2D* texture = new CCTexture2D();
  if (!(texture->*init)(fullPath.c_str())) {
    texture->release();
    return nullptr;
  }
  textures->setObject(texture, path);
  texture->autorelease();
  return texture;
}

}  // namespace

CCTexture2D* CCTextureCache::addPVRImage(const char* path) {
  return addTextureFile(m_pTextures, path, &CCTexture2D::initWithPVRFile);
}

CCTexture2D* CCTextureCache::addETCImage(const char* path) {
  return addTextureFile(m_pTextures, path, &CCTexture2D::initWithETCFile);
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key) {
  std::string forKey;
  if (key) {
    forKey = CCFileUtils::sharedFileUtils()->fullPathForFilename(key);
    if (CCTexture2D* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(forKey))) {
      return cached;
    }
  }
  if (!image) {
    return nullptr;
  }
  CCTexture2D* texture = new CCTexture2D();
  if (!texture->initWithImage(image)) {
    // No texture behind it: nothing is cached under the key.
    texture->release();
    return nullptr;
  }
  if (key) {
    m_pTextures->setObject(texture, forKey);
    texture->autorelease();
  }
  return texture;
}

// ---------------------------------------------------------------------------
// Look-up and removal

CCTexture2D* CCTextureCache::textureForKey(const char* key) {
  if (!key) {
    return nullptr;
  }
  return static_cast<CCTexture2D*>(
      m_pTextures->objectForKey(CCFileUtils::sharedFileUtils()->fullPathForFilename(key)));
}

void CCTextureCache::removeTextureForKey(const char* key) {
  if (!key) {
    return;
  }
  m_pTextures->removeObjectForKey(CCFileUtils::sharedFileUtils()->fullPathForFilename(key));
}

void CCTextureCache::removeUnusedTextures() {
  if (m_pTextures->count() == 0) {
    return;
  }
  // Collected first, removed after the pass.
  std::vector<CCDictElement*> unused;
  CCDictElement* element = nullptr;
  CCDICT_FOREACH(m_pTextures, element) {
    if (element->getObject()->retainCount() == 1) {
      unused.push_back(element);
    }
  }
  for (CCDictElement* e : unused) {
    m_pTextures->removeObjectForElememt(e);
  }
}

// ---------------------------------------------------------------------------
// Background loads

void CCTextureCache::addImageAsync(const char* path, CCObject* target, SEL_CallFuncO selector) {
  if (!path) {
    return;
  }
  const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
  if (CCTexture2D* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(key))) {
    if (target && selector) {
      (target->*selector)(cached);
    }
    return;
  }

  if (!m_pAsync) {
    m_pAsync = new AsyncLoader();
    m_pAsync->worker = std::thread(&AsyncLoader::loadImages, m_pAsync);
  }

  if (m_pAsync->asyncRefCount == 0) {
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    scheduler->retain();
    CC_SAFE_RELEASE(m_pAsync->scheduler);
    m_pAsync->scheduler = scheduler;
    scheduler->scheduleSelector(schedule_selector(CCTextureCache::addImageAsyncCallBack), this, 0,
                                false);
  }
  ++m_pAsync->asyncRefCount;

  CC_SAFE_RETAIN(target);
  const Decoder decoder = decoderForPath(key);
  _AsyncStruct* request = new _AsyncStruct{
      key, target, selector, new CCImage(), decoder.format, decoder.route == Route::kImage};
  {
    std::lock_guard<std::mutex> lock(m_pAsync->requestMutex);
    m_pAsync->requests.push_back(request);
  }
  m_pAsync->requestCondition.notify_one();
}

void CCTextureCache::addImageAsyncCallBack(float dt) {
  CC_UNUSED_PARAM(dt);
  if (!m_pAsync) {
    return;
  }
  _ImageInfo* info = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_pAsync->imageMutex);
    if (m_pAsync->images.empty()) {
      return;
    }
    info = m_pAsync->images.front();
    m_pAsync->images.pop_front();
  }
  _AsyncStruct* request = info->asyncStruct;
  const bool decoded = info->decoded;
  delete info;

  // The callback may purge the cache; it stays alive until this step ends.
  retain();

  CCTexture2D* texture = nullptr;
  if (decoded) {
    // A load of the same file may have finished in the meantime.
    texture = static_cast<CCTexture2D*>(m_pTextures->objectForKey(request->filename));
    if (!texture) {
      texture = new CCTexture2D();
      if (texture->initWithImage(request->image)) {
        m_pTextures->setObject(texture, request->filename);
        texture->autorelease();
      } else {
        texture->release();
        texture = nullptr;  // too large for a texture: the requester gets null
      }
    }
  }

  if (request->target && request->selector) {
    (request->target->*request->selector)(texture);
  }
  dropRequest(request);

  if (m_pAsync && m_pAsync->asyncRefCount > 0 && --m_pAsync->asyncRefCount == 0) {
    m_pAsync->scheduler->unscheduleSelector(
        schedule_selector(CCTextureCache::addImageAsyncCallBack), this);
    CC_SAFE_RELEASE_NULL(m_pAsync->scheduler);
  }
  release();
}

NS_CC_END
