#pragma once
// The process-wide web-image loader: downloads a picture once per URL, keeps
// it as "cache_<md5 of the URL>.png" in the writable directory for three
// days, and hands every waiting caller the path of the stored file (or null
// when the download failed).

#include <map>
#include <string>

#include "engine2d.h"

namespace TillKeep {

class TKUrlImage;

class TKUrlImageCache : public engine2d::CCObject {
 public:
  /// Seconds a cache file stays fresh.
  static constexpr long kMaxAgeSeconds = 259200;

  /// Made on first call, cache enabled; never freed.
  static TKUrlImageCache* shared();

  virtual bool isCacheEnabled() const { return m_cacheEnabled; }
  virtual void setCacheEnabled(bool enabled) { m_cacheEnabled = enabled; }
  void markCacheEnabled() { m_cacheEnabled = true; }
  void clearCacheEnabled() { m_cacheEnabled = false; }

  /// Calls `callback` with a CCString of the cache file's path, or with null
  /// on failure. A fresh cache file answers at once; otherwise one download
  /// per URL serves every caller waiting for it, in request order.
  void loadImageAsync(const std::string& url, engine2d::CCCallFuncO* callback);
  /// Withdraws the first waiting callback of the URL whose target is
  /// `target`; the download itself goes on.
  void cancelImageLoad(const std::string& url, engine2d::CCObject* target);
  /// Writable directory + "cache_" + 32 lower-case hex digits + ".png".
  std::string getCachePath(const std::string& url);
  /// The fresh cache file's path (autoreleased), or null.
  engine2d::CCString* initWithCache(const std::string& url);

  /// Completion target of every download (a TKUrlImage).
  void imageLoadCompletedCallback(engine2d::CCObject* object);
  /// Stores a decoded image and notifies the URL's callbacks.
  void doLoadCompletedCallback(const std::string& url, TKUrlImage* image);
  /// Hands `object` to every waiting callback of the URL and forgets it.
  void doLoadCompletedCallback(const std::string& url, engine2d::CCObject* object);

  /// Downloads in flight (for tests and diagnostics).
  size_t getPendingCount() const { return m_pending.size(); }
  /// Callbacks waiting for `url`.
  size_t getWaitingCount(const std::string& url) const { return m_waiting.count(url); }

 private:
  TKUrlImageCache() = default;

  bool m_cacheEnabled = true;
  std::map<std::string, TKUrlImage*> m_pending;  // not retained
  std::multimap<std::string, engine2d::CCCallFuncO*> m_waiting;  // retained
};

}  // namespace TillKeep
