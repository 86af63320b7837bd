#include "Ext/webimage/TKUrlImageCache.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "Ext/webimage/TKUrlImage.h"
#include "Util/CommUtil.h"

using namespace engine2d;

namespace TillKeep {

TKUrlImageCache* TKUrlImageCache::shared() {
  static TKUrlImageCache* s_cache = new TKUrlImageCache();
  return s_cache;
}

std::string TKUrlImageCache::getCachePath(const std::string& url) {
  return CCFileUtils::sharedFileUtils()->getWritablePath() + "cache_" +
         CommUtil::getMd5Digest(url) + ".png";
}

CCString* TKUrlImageCache::initWithCache(const std::string& url) {
  if (!isCacheEnabled()) return nullptr;
  const std::string path = getCachePath(url);
  if (!CCFileUtils::sharedFileUtils()->isFileExist(path)) return nullptr;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return nullptr;
  if (static_cast<long>(time(nullptr) - info.st_mtime) > kMaxAgeSeconds) return nullptr;
  return CCString::create(path);
}

void TKUrlImageCache::loadImageAsync(const std::string& url, CCCallFuncO* callback) {
  if (callback == nullptr) return;
  if (url.empty()) {
    callback->execute();
    return;
  }
  if (CCString* path = initWithCache(url)) {
    callback->setObject(path);
    callback->execute();
    return;
  }
  callback->retain();
  m_waiting.emplace(url, callback);
  if (m_pending.find(url) == m_pending.end()) {
    // The download holds this reference until its completion releases it.
    TKUrlImage* image = new TKUrlImage();
    image->init();
    m_pending[url] = image;
    image->startLoadImageAsync(
        url.c_str(),
        CCCallFuncO::create(this, callfuncO_selector(TKUrlImageCache::imageLoadCompletedCallback),
                            nullptr));
  }
}

void TKUrlImageCache::cancelImageLoad(const std::string& url, CCObject* target) {
  auto range = m_waiting.equal_range(url);
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second->getTargetCallback() == target) {
      it->second->release();
      m_waiting.erase(it);
      return;
    }
  }
}

void TKUrlImageCache::imageLoadCompletedCallback(CCObject* object) {
  TKUrlImage* image = dynamic_cast<TKUrlImage*>(object);
  if (image == nullptr) return;
  const std::string url = image->getImageUrl();
  doLoadCompletedCallback(url, image);
}

void TKUrlImageCache::doLoadCompletedCallback(const std::string& url, TKUrlImage* image) {
  if (image == nullptr) {
    doLoadCompletedCallback(url, static_cast<CCObject*>(nullptr));
    return;
  }
  CCObject* result = nullptr;
  if (image->getImageLoadStat() == TKUrlImage::kLoaded) {
    const std::string path = getCachePath(url);
    // Written under a passing name and renamed: a write cut short (the game
    // closed, the disk full) leaves no half file that would pass as fresh.
    // A file that cannot be written is a failure, not a path to nothing.
    // (The passing name keeps the picture's ending: the writer picks the
    // format by it.)
    const std::string part = path.substr(0, path.size() - 4) + ".part" + path.substr(path.size() - 4);
    if (image->saveToFile(part.c_str(), false) && std::rename(part.c_str(), path.c_str()) == 0) {
      result = CCString::create(path);
    } else {
      std::remove(part.c_str());
    }
  }
  image->release();
  doLoadCompletedCallback(url, result);
}

void TKUrlImageCache::doLoadCompletedCallback(const std::string& url, CCObject* object) {
  // Take the waiting list first: a callback may ask for this URL again.
  std::vector<CCCallFuncO*> callbacks;
  auto range = m_waiting.equal_range(url);
  for (auto it = range.first; it != range.second; ++it) callbacks.push_back(it->second);
  m_waiting.erase(range.first, range.second);
  m_pending.erase(url);
  for (CCCallFuncO* callback : callbacks) {
    callback->setObject(object);
    callback->execute();
    callback->release();
  }
}

}  // namespace TillKeep
