// Web images: a request answered from a fresh cache file against the file
// check alone, and 50 avatar requests over 5 addresses (one download per
// address) against 50 independent HTTP requests, both against the local game
// server on 127.0.0.1.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Ext/webimage/TKUrlImageCache.h"
#include "engine2d.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "network/HttpClient.h"
#include "platform/linux/CCFileUtilsLinux.h"

using namespace engine2d;
using TillKeep::TKUrlImageCache;

namespace {

// Callback target for both request paths: on() serves the cache's CCCallFuncO callbacks and
// onResponse() the raw HTTP responses, and both bump the same done count, so the two benchmarks
// measure completion the same way.
class Counter : public CCObject {
 public:
  int done = 0;
  void on(CCObject*) { ++done; }
  void onResponse(extension::CCHttpClient*, extension::CCHttpResponse*) { ++done; }
};

bool writePicture(const std::string& path, int side) {
  // The buffer holds side x side RGBA pixels with every byte 200, so side 64 gives 64 * 64 * 4 =
  // 16384 bytes; the && skips saving when the raw data fails to load.
  std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4, 200);
  CCImage image;
  return image.initWithImageData(pixels.data(), static_cast<int>(pixels.size()),
                                 CCImage::kFmtRawData, side, side, 8) &&
         image.saveToFile(path.c_str(), false);
}

// Drives the scheduler by hand in 1/60 s steps until done() holds or 60 s of wall time pass; it
// returns silently on timeout, so callers check done themselves.
void pump(const std::function<bool()>& done) {
  CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done() && std::chrono::steady_clock::now() < end) {
    scheduler->update(1.0f / 60.0f);
    std::this_thread::yield();
  }
}

struct Setup {
  gamekit::FarmServer server;
  bool ok = false;
  std::vector<std::string> urls;
  // ok turns false if the server fails to start or any avatar fails to write; a URL is still
  // listed for a failed write.
  Setup() {
    ok = server.start();
    if (!ok) return;
    server.useAsGameServer();
    const std::string web = server.dataDir() + "web/";
    // The mkdir result is ignored; writePicture's result decides whether the directory was usable.
    mkdir(web.c_str(), 0755);
    for (int i = 0; i < 5; ++i) {
      const std::string name = "avatar" + std::to_string(i) + ".png";
      ok = ok && writePicture(web + name, 64);
      urls.push_back(server.url("/web/" + name));
    }
  }
};

Setup& setup() {
  // A function-local static, so the server starts once and all four benchmarks share it and its
  // five URLs.
  static Setup s;
  return s;
}

void BM_LoadImageAsyncFromFreshCacheFile(benchmark::State& state) {
  Setup& s = setup();
  TKUrlImageCache* cache = TKUrlImageCache::shared();
  cache->markCacheEnabled();
  const std::string url = "http://127.0.0.1:1/cached.png";
  // The file written at this URL's cache path is what answers each request below.
  if (!s.ok || !writePicture(cache->getCachePath(url), 16)) {
    state.SkipWithError("no writable directory");
    return;
  }
  Counter* counter = new Counter();
  CCPoolManager::sharedPoolManager()->push();
  int n = 0;
  for (auto _ : state) {
    cache->loadImageAsync(url, CCCallFuncO::create(counter, callfuncO_selector(Counter::on), nullptr));
    // Popping and pushing the pool every 1000 rounds frees the autoreleased callbacks in batches,
    // so memory stays flat however many rounds run.
    if (++n % 1000 == 0) {
      CCPoolManager::sharedPoolManager()->pop();
      CCPoolManager::sharedPoolManager()->push();
    }
  }
  CCPoolManager::sharedPoolManager()->pop();
  // No pump runs before this check, so only callbacks made during loadImageAsync itself are
  // counted; n rounds need n callbacks.
  if (counter->done != n) state.SkipWithError("cache missed");
  counter->release();
}
BENCHMARK(BM_LoadImageAsyncFromFreshCacheFile);

void BM_BaselineIsFileExistAlone(benchmark::State& state) {
  Setup& s = setup();
  const std::string path = TKUrlImageCache::shared()->getCachePath("http://127.0.0.1:1/cached.png");
  if (!s.ok || !writePicture(path, 16)) {
    state.SkipWithError("no writable directory");
    return;
  }
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  for (auto _ : state) benchmark::DoNotOptimize(files->isFileExist(path));
}
BENCHMARK(BM_BaselineIsFileExistAlone);

void BM_FiftyAvatarRequestsOverFiveUrls(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ok) {
    state.SkipWithError("local game server not available");
    return;
  }
  TKUrlImageCache* cache = TKUrlImageCache::shared();
  cache->clearCacheEnabled();  // every round downloads again
  Counter* counter = new Counter();
  for (auto _ : state) {
    CCPoolManager::sharedPoolManager()->push();
    counter->done = 0;
    // i % 5 spreads the 50 requests over the five URLs, ten each.
    for (int i = 0; i < 50; ++i) {
      cache->loadImageAsync(s.urls[i % 5],
                            CCCallFuncO::create(counter, callfuncO_selector(Counter::on), nullptr));
    }
    pump([&] { return counter->done == 50; });
    // A timeout in pump leaves done below 50, and this marks the run as errored.
    if (counter->done != 50) state.SkipWithError("requests unanswered");
    CCPoolManager::sharedPoolManager()->pop();
  }
  // Caching is switched back on so later benchmarks find it enabled.
  cache->markCacheEnabled();
  counter->release();
}
// Real time, because the waiting happens in pump and on the network side, which the main thread's
// CPU time would not show.
BENCHMARK(BM_FiftyAvatarRequestsOverFiveUrls)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineFiftyIndependentHttpRequests(benchmark::State& state) {
  Setup& s = setup();
  if (!s.ok) {
    state.SkipWithError("local game server not available");
    return;
  }
  Counter* counter = new Counter();
  for (auto _ : state) {
    counter->done = 0;
    for (int i = 0; i < 50; ++i) {
      auto* request = new extension::CCHttpRequest();
      request->setRequestType(extension::CCHttpRequest::kHttpGet);
      request->setUrl(s.urls[i % 5].c_str());
      request->setResponseCallback(counter, httpresponse_selector(Counter::onResponse));
      extension::CCHttpClient::getInstance()->send(request);
      request->release();
    }
    pump([&] { return counter->done == 50; });
    if (counter->done != 50) state.SkipWithError("requests unanswered");
  }
  counter->release();
}
BENCHMARK(BM_BaselineFiftyIndependentHttpRequests)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
