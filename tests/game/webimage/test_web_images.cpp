// Web images and avatars against the local game server, which serves the
// pictures from its data directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <zlib.h>

#include <atomic>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "Controller/TKGameObjectManager.h"
#include "Ext/TKTextureController.h"
#include "Ext/webimage/TKHeadImgNode.h"
#include "Ext/webimage/TKUrlImage.h"
#include "Ext/webimage/TKUrlImageCache.h"
#include "Model/TKGameSession.h"
#include "Model/TKPlayer.h"
#include "Util/CommUtil.h"
#include "Util/Conf/TKStaticData.h"
#include "engine2d.h"
#include "extensions.h"
#include "gamekit/FarmServer.h"
#include "gamekit/GameEnv.h"
#include "testkit/GLFixtures.h"

using namespace engine2d;
using namespace TillKeep;

// The sanitizer's allocation hooks (the tests' usual build has them).
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t),
    void (*free_hook)(const volatile void*)) __attribute__((weak));

namespace {

/// Writes a w x h picture of one colour; PNG or JPEG by the name.
bool writePicture(const std::string& path, int w, int h, unsigned char r) {
  // Sizes the buffer at four bytes per pixel and casts to size_t before multiplying, so the
  // product is computed in size_t; a 72 x 72 picture takes 20736 bytes.
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
  // Every pixel gets the caller's red value with fixed green 80, blue 40 and alpha 200, so
  // pictures from different calls differ only in red and in size.
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = r;
    pixels[i + 1] = 80;
    pixels[i + 2] = 40;
    pixels[i + 3] = 200;
  }
  // The && short-circuits, so a failed init skips the save and the function returns false.
  CCImage image;
  return image.initWithImageData(pixels.data(), static_cast<int>(pixels.size()),
                                 CCImage::kFmtRawData, w, h, 8) &&
         image.saveToFile(path.c_str(), false);
}

// True for any entry stat can reach, a directory as well as a file.
bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Sets both the access and the modification time to now minus seconds, making the file that old;
// 259210 gives just over three days of 86400 seconds each. The result of utime is not checked.
void setAge(const std::string& path, long seconds) {
  struct utimbuf times;
  times.actime = times.modtime = time(nullptr) - seconds;
  utime(path.c_str(), &times);
}

/// A grey PNG of side x side pixels of one bit each, all black: a few
/// kilobytes of file for any side.
std::string blackOneBitPng(unsigned side) {
  // Appends v as four bytes, high byte first; 16384 gives 00 00 40 00.
  auto be32 = [](std::string& out, unsigned long v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  // The length counts only the data, while the CRC covers the four type bytes plus the data; the
  // empty IEND chunk gets length 0 and the CRC of its type alone.
  auto chunk = [&](std::string& out, const char* type, const std::string& data) {
    be32(out, data.size());
    std::string body = std::string(type, 4) + data;
    out += body;
    be32(out, crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
  };
  // Width, height and the five bytes below make the thirteen bytes of IHDR data.
  std::string ihdr;
  be32(ihdr, side);
  be32(ihdr, side);
  ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, no interlace
  std::string idat;
  // Zero-initialising the stream leaves its allocator fields null, so zlib uses its own
  // allocators; level 9 is the strongest compression.
  z_stream z{};
  deflateInit(&z, 9);
  // One scanline: a zero filter byte, then side bits rounded up to whole bytes, all zero; side
  // 16384 gives 2049 bytes a row, about 33.5 MB raw for all rows, which deflate reduces to a few
  // kilobytes.
  const std::vector<unsigned char> row(1 + (side + 7) / 8, 0);
  // A 64 KiB output window, reused for every call to deflate.
  std::vector<unsigned char> out(1 << 16);
  // Runs side + 1 times: each pass feeds one row, and the last feeds nothing with Z_FINISH to end
  // the stream.
  for (unsigned y = 0; y <= side; ++y) {
    z.next_in = const_cast<Bytef*>(row.data());
    z.avail_in = y < side ? static_cast<uInt>(row.size()) : 0;
    const int flush = y < side ? Z_NO_FLUSH : Z_FINISH;
    // A completely filled window means deflate may hold more output, so the loop calls it again;
    // only the bytes written are appended.
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      idat.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  // The signature, then the three chunks in the order PNG requires.
  std::string png("\x89PNG\r\n\x1a\n", 8);
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", idat);
  chunk(png, "IEND", "");
  return png;
}

// The largest single allocation made while recording, through the
// sanitizer's allocation hooks (the tests' usual build).
std::atomic<bool> g_recording{false};
// The largest size seen so far; reset by the caller before each recording.
std::atomic<size_t> g_largest{0};
// Runs on every allocation from any thread, so it returns after one relaxed load unless recording.
void onMalloc(const volatile void*, size_t size) {
  if (!g_recording.load(std::memory_order_relaxed)) return;
  size_t seen = g_largest.load(std::memory_order_relaxed);
  // On failure compare_exchange_weak reloads seen, so the loop ends once this size is stored or
  // another thread has stored one at least as big; seen 10, size 50, another thread stores 70, the
  // reload gives 70 and the loop stops.
  while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
  }
}
// Frees are not counted; the install call needs a hook for both.
void onFree(const volatile void*) {}
// The static is initialised once; the weak symbol is null when the sanitizer runtime is absent,
// giving false, and a nonzero return from the install call counts as installed.
bool allocationHooks() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
  return installed;
}

/// Records the objects its callbacks receive.
class Receiver : public CCObject {
 public:
  // Together with init, gives the Receiver::create() the tests call.
  CREATE_FUNC(Receiver);
  bool init() { return true; }
  // Records each call in order: the string of a CCString, or "<null>" for anything else, null
  // included.
  void onImage(CCObject* object) {
    CCString* path = dynamic_cast<CCString*>(object);
    results.push_back(path != nullptr ? path->getCString() : "<null>");
  }
  // Targets this receiver with no object; the code that runs the callback decides what it carries.
  CCCallFuncO* callback() {
    return CCCallFuncO::create(this, callfuncO_selector(Receiver::onImage), nullptr);
  }
  std::vector<std::string> results;
};

// Starts the local server, points the game's photo URL at its /web/photos/, serves files under
// web_, puts a temporary directory of named pictures first on the search paths and turns the cache
// on.
class WebImageTest : public testkit::GLViewFixture {
 protected:
  void SetUp() override {
    GLViewFixture::SetUp();
    // The GL fixture can fail fatally when no view is available; the rest of the set-up is skipped
    // then.
    if (HasFatalFailure()) return;
    // Autoreleased objects made during a case are released at the matching pop in TearDown.
    CCPoolManager::sharedPoolManager()->push();
    ASSERT_TRUE(server_.start());
    // The photo URL goes in as a key and string pair.
    server_.useAsGameServer("<key>user_photo_url</key><string>" + server_.url("/web/photos/") +
                            "</string>\n");
    web_ = server_.dataDir() + "web/";
    // Results are not checked; the directories may already exist.
    mkdir(web_.c_str(), 0755);
    mkdir((web_ + "photos").c_str(), 0755);
    // The named pictures, so that a test can tell which one a sprite shows.
    pictures_ = gamekit::makeTempDir();
    // All five are the same 72 x 72 colour; shows() tells them apart by texture, which the texture
    // cache keys by path.
    for (const char* name : {"defaultUserImg.png", "npc_head_img.png", "gamefriendVipbg.png",
                             "ordinaryFd.png", "empty.png"}) {
      ASSERT_TRUE(writePicture(pictures_ + name, 72, 72, 10));
    }
    savedPaths_ = CCFileUtils::sharedFileUtils()->getSearchPaths();
    std::vector<std::string> paths = savedPaths_;
    // First in the list, so these names are found before any same-named file elsewhere.
    paths.insert(paths.begin(), pictures_);
    CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    cache()->markCacheEnabled();
  }
  void TearDown() override {
    // Nothing may stay waiting: the waiting callbacks hold their targets.
    gamekit::pumpUntil([] { return TKUrlImageCache::shared()->getPendingCount() == 0; });
    extension::CCHttpClient::destroyInstance();
    TKGameObjectManager::shared()->reset();
    CCFileUtils::sharedFileUtils()->setSearchPaths(savedPaths_);
    // Popping first releases the case's sprites, so the unused frames and textures removed next
    // include theirs.
    CCPoolManager::sharedPoolManager()->pop();
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    server_.stop();
    // Also clears the social id a head-image case may have stored.
    TKStaticData::purgeShared();
  }

  static TKUrlImageCache* cache() { return TKUrlImageCache::shared(); }
  std::string url(const std::string& name) { return server_.url("/web/" + name); }
  // Counts captured requests whose target starts with "/web/" + name (rfind at 0 is a prefix
  // test), so a query string after the name still counts.
  size_t gets(const std::string& name) {
    size_t n = 0;
    for (const auto& r : server_.captured()) n += r.target.rfind("/web/" + name, 0) == 0;
    return n;
  }
  bool waitFor(Receiver* r, size_t count) {
    return gamekit::pumpUntil([r, count] { return r->results.size() >= count; });
  }
  // addImage gives back the cached texture for a path already loaded, so pointer equality shows
  // which named picture a sprite uses.
  CCTexture2D* textureOf(const std::string& name) {
    return CCTextureCache::sharedTextureCache()->addImage((pictures_ + name).c_str());
  }

  gamekit::FarmServer server_;
  std::string web_;
  std::string pictures_;
  std::vector<std::string> savedPaths_;
};

// The cache file is the writable path, "cache_", the URL's MD5 and ".png"; "abc" checks the digest
// against the known MD5 value in lowercase hex.
TEST_F(WebImageTest, CachePathIsMd5OfTheUrlInTheWritableDirectory) {
  const std::string path = cache()->getCachePath("http://example.invalid/a.png");
  EXPECT_EQ(path, CCFileUtils::sharedFileUtils()->getWritablePath() + "cache_" +
                      CommUtil::getMd5Digest("http://example.invalid/a.png") + ".png");
  EXPECT_EQ(CommUtil::getMd5Digest("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(WebImageTest, TwoRequestsForOneUrlShareOneDownloadAndItsFile) {
  ASSERT_TRUE(writePicture(web_ + "a.jpg", 40, 30, 200));
  Receiver* a = Receiver::create();
  Receiver* b = Receiver::create();
  cache()->loadImageAsync(url("a.jpg"), a->callback());
  cache()->loadImageAsync(url("a.jpg"), b->callback());
  // Pending counts URLs, not callbacks: the second request joins the first.
  EXPECT_EQ(cache()->getPendingCount(), 1u);
  ASSERT_TRUE(waitFor(b, 1));
  ASSERT_EQ(a->results.size(), 1u);
  EXPECT_EQ(a->results[0], cache()->getCachePath(url("a.jpg")));
  EXPECT_EQ(b->results, a->results);
  EXPECT_EQ(gets("a.jpg"), 1u);
  // A JPEG is stored re-encoded as PNG.
  CCImage stored;
  // kFmtUnKnown makes the decoder detect the format from the content, so this reads whatever the
  // cache stored.
  ASSERT_TRUE(stored.initWithImageFile(a->results[0].c_str(), CCImage::kFmtUnKnown));
  EXPECT_EQ(stored.getWidth(), 40);
  // A fresh file answers at once, without the network.
  Receiver* c = Receiver::create();
  // A fresh cache file runs the callback before loadImageAsync returns, with no frame pumped and
  // nothing pending.
  cache()->loadImageAsync(url("a.jpg"), c->callback());
  EXPECT_EQ(c->results, a->results);
  EXPECT_EQ(cache()->getPendingCount(), 0u);
}

TEST_F(WebImageTest, WithdrawnCallbackDoesNotRunWhileTheOtherDoes) {
  ASSERT_TRUE(writePicture(web_ + "b.png", 20, 20, 90));
  Receiver* a = Receiver::create();
  Receiver* b = Receiver::create();
  cache()->loadImageAsync(url("b.png"), a->callback());
  cache()->loadImageAsync(url("b.png"), b->callback());
  // Withdraws only the waiter whose target is a; b still waits.
  cache()->cancelImageLoad(url("b.png"), a);
  EXPECT_EQ(cache()->getWaitingCount(url("b.png")), 1u);
  ASSERT_TRUE(waitFor(b, 1));
  // Extra frames so that a callback for a, had it stayed, would have run.
  gamekit::pumpFrames(3);
  EXPECT_TRUE(a->results.empty());
  EXPECT_EQ(b->results[0], cache()->getCachePath(url("b.png")));
  // A PNG keeps its alpha channel.
  CCImage stored;
  ASSERT_TRUE(stored.initWithImageFile(b->results[0].c_str(), CCImage::kFmtUnKnown));
  EXPECT_TRUE(stored.hasAlpha());
}

TEST_F(WebImageTest, FreshnessEndsAfterThreeDays) {
  ASSERT_TRUE(writePicture(web_ + "c.png", 20, 20, 90));
  const std::string path = cache()->getCachePath(url("c.png"));
  // An 8-pixel file stands in the cache path; a width of 20 later proves the download overwrote
  // it.
  ASSERT_TRUE(writePicture(path, 8, 8, 1));
  struct Case {
    long age;
    bool fresh;
  } cases[] = {{0, true}, {259200 - 2, true}, {259200 + 2, false}, {400000, false}};
  for (const Case& c : cases) {
    setAge(path, c.age);
    // initWithCache gives a picture only from a fresh file.
    EXPECT_EQ(cache()->initWithCache(url("c.png")) != nullptr, c.fresh) << c.age;
  }
  // A stale file is downloaded again and overwritten.
  setAge(path, 259210);
  Receiver* r = Receiver::create();
  cache()->loadImageAsync(url("c.png"), r->callback());
  ASSERT_TRUE(waitFor(r, 1));
  EXPECT_EQ(gets("c.png"), 1u);
  CCImage stored;
  ASSERT_TRUE(stored.initWithImageFile(path.c_str(), CCImage::kFmtUnKnown));
  EXPECT_EQ(stored.getWidth(), 20);
  // With caching off the fresh file is not used, but a download still writes.
  cache()->clearCacheEnabled();
  EXPECT_EQ(cache()->initWithCache(url("c.png")), nullptr);
  cache()->markCacheEnabled();
}

TEST_F(WebImageTest, FailuresGiveNullWriteNoFileAndRetryNextTime) {
  {
    std::ofstream(web_ + "junk.png") << "<html>not a picture</html>";
  }
  // Small in bytes but 2100 pixels wide; the case expects it refused like the others.
  ASSERT_TRUE(writePicture(web_ + "huge.png", 2100, 4, 5));
  // A missing file, a body that is not a picture, and an over-wide picture.
  for (const std::string name : {"missing.png", "junk.png", "huge.png"}) {
    SCOPED_TRACE(name);
    Receiver* r = Receiver::create();
    cache()->loadImageAsync(url(name), r->callback());
    ASSERT_TRUE(waitFor(r, 1));
    EXPECT_EQ(r->results[0], "<null>");
    EXPECT_FALSE(exists(cache()->getCachePath(url(name))));
    Receiver* again = Receiver::create();
    cache()->loadImageAsync(url(name), again->callback());
    ASSERT_TRUE(waitFor(again, 1));
    // The second request reaches the server again: a failure is neither cached nor written.
    EXPECT_EQ(gets(name), 2u);
  }
}

TEST_F(WebImageTest, APictureDeclaringAHugeSizeIsRefusedFromItsHeader) {
  // 32 KB of file declaring 16384 x 16384 pixels: refused from its header,
  // without the gigabyte its decoding would take.
  if (!allocationHooks()) GTEST_SKIP() << "needs the sanitizer's allocation hooks";
  const std::string bomb = blackOneBitPng(16384);
  ASSERT_LT(bomb.size(), 64u * 1024);
  {
    std::ofstream(web_ + "bomb.png", std::ios::binary) << bomb;
  }
  // Recording covers only the load; done is checked after recording stops, so a failed wait cannot
  // leave the hook recording.
  g_largest = 0;
  g_recording = true;
  Receiver* r = Receiver::create();
  cache()->loadImageAsync(url("bomb.png"), r->callback());
  const bool done = waitFor(r, 1);
  g_recording = false;
  ASSERT_TRUE(done);
  EXPECT_EQ(r->results[0], "<null>");
  EXPECT_FALSE(exists(cache()->getCachePath(url("bomb.png"))));
  // Decoding 16384 x 16384 at four bytes a pixel would need a gigabyte; staying under 4 MiB shows
  // only the header was read.
  EXPECT_LT(g_largest.load(), 4u * 1024 * 1024);
  // Within the side limit the same kind of file still loads.
  {
    // A picture at exactly TKUrlImage::kMaxSide on each side is accepted.
    std::ofstream(web_ + "small.png", std::ios::binary) << blackOneBitPng(TKUrlImage::kMaxSide);
  }
  Receiver* ok = Receiver::create();
  cache()->loadImageAsync(url("small.png"), ok->callback());
  ASSERT_TRUE(waitFor(ok, 1));
  EXPECT_EQ(ok->results[0], cache()->getCachePath(url("small.png")));
}

TEST(WebImageHeader, DeclaredSizesOfEachKind) {
  const std::string dir = gamekit::makeTempDir();
  ASSERT_TRUE(writePicture(dir + "p.png", 37, 21, 1));
  ASSERT_TRUE(writePicture(dir + "p.jpg", 45, 19, 1));
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  auto bytes = [](const std::string& text) { return std::vector<char>(text.begin(), text.end()); };
  // A classic little-endian TIFF directory with width (LONG) and height (SHORT).
  const std::string tiff("II*\0\x08\0\0\0\x02\0"
                         "\x00\x01\x04\0\x01\0\0\0\x00\x50\0\0"
                         "\x01\x01\x03\0\x01\0\0\0\x30\x00\0\0",
                         34);
  // A lossless WebP header: 300 x 200.
  const unsigned long bits = (300 - 1) | ((200 - 1) << 14);
  std::string webp("RIFF\x1a\0\0\0WEBPVP8L\x0e\0\0\0\x2f", 21);
  // Appends the packed width and height low byte first, four bytes.
  for (int k = 0; k < 4; ++k) webp += static_cast<char>((bits >> (8 * k)) & 0xFF);
  webp += std::string(9, '\0');
  const struct {
    const char* what;
    std::vector<char> body;
    bool known;
    unsigned long w, h;
  } cases[] = {
      {"png", read(dir + "p.png"), true, 37, 21},
      {"jpeg", read(dir + "p.jpg"), true, 45, 19},
      {"huge png", bytes(blackOneBitPng(16384)), true, 16384, 16384},
      {"tiff", bytes(tiff), true, 0x5000, 0x30},
      {"webp", bytes(webp), true, 300, 200},
      {"png cut short", bytes(blackOneBitPng(8).substr(0, 20)), false, 0, 0},
      {"jpeg without a frame", bytes(std::string("\xff\xd8\xff\xd9", 4)), false, 0, 0},
      {"html", bytes("<html>not a picture</html>"), false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    unsigned long w = 0;
    unsigned long h = 0;
    // Sizes are compared only for a known format; an unknown one reports false and its outputs are
    // left unchecked.
    EXPECT_EQ(TKUrlImage::readDeclaredSize(c.body, &w, &h), c.known);
    if (c.known) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
  }
}

TEST_F(WebImageTest, EmptyUrlAndNullCallback) {
  Receiver* r = Receiver::create();
  CCCallFuncO* callback = r->callback();
  CCString* before = CCString::create("kept");
  callback->setObject(before);
  // An empty URL runs the callback at once with its object left unchanged, so "kept" is recorded.
  cache()->loadImageAsync("", callback);
  EXPECT_EQ(r->results, std::vector<std::string>{"kept"});
  // With a null callback nothing is queued.
  cache()->loadImageAsync(url("x.png"), nullptr);
  EXPECT_EQ(cache()->getPendingCount(), 0u);
}

TEST_F(WebImageTest, UrlImageWithoutUrlCallsBackWithNothing) {
  Receiver* r = Receiver::create();
  CCCallFuncO* callback = r->callback();
  callback->setObject(CCString::create("old"));
  // Made with new rather than autoreleased, so it is released by hand at the end.
  TKUrlImage* image = new TKUrlImage();
  image->startLoadImageAsync(nullptr, callback);
  // A null URL runs the callback with no picture, replacing "old", and the image stays idle.
  EXPECT_EQ(r->results, std::vector<std::string>{"<null>"});
  EXPECT_EQ(image->getImageLoadStat(), TKUrlImage::kIdle);
  image->release();
}

// ---- avatars ---------------------------------------------------------------

class HeadImgTest : public WebImageTest {
 protected:
  void SetUp() override {
    WebImageTest::SetUp();
    if (HasFatalFailure()) return;
    sprite_ = CCSprite::create();
    player_ = TKGameObjectManager::shared()->getActivePlayer();
  }
  bool shows(CCSprite* sprite, const char* name) {
    return sprite->getTexture() == textureOf(name);
  }
  // Pads the id to eight digits and uses its first two groups of three as directories; 1234 gives
  // "00001234" and photos/000/012/1234_2.jpg.
  std::string photoPath(int gameuid, int size) {
    char digits[16];
    snprintf(digits, sizeof digits, "%08d", gameuid);
    std::string padded = digits;
    return "photos/" + padded.substr(0, 3) + "/" + padded.substr(3, 3) + "/" +
           std::to_string(gameuid) + "_" + std::to_string(size) + ".jpg";
  }
  void servePhoto(int gameuid, int size, int width) {
    std::string rel = photoPath(gameuid, size);
    std::string dir = web_;
    // Creates each parent in turn: photos, photos/000, then photos/000/012.
    for (size_t pos = rel.find('/'); pos != std::string::npos; pos = rel.find('/', pos + 1)) {
      mkdir((web_ + rel.substr(0, pos)).c_str(), 0755);
    }
    ASSERT_TRUE(writePicture(web_ + rel, width, width, 120));
  }

  CCSprite* sprite_ = nullptr;
  TKPlayer* player_ = nullptr;
};

TEST_F(HeadImgTest, UploadedPhotoIsShownNinetyTimesBaseScaleWide) {
  player_->gameuid = 1234;
  player_->setIconIndex(2);
  servePhoto(1234, 2, 45);
  TKHeadImgNode* node = TKHeadImgNode::create();
  node->initHeadImg(sprite_, 0.5f);
  EXPECT_TRUE(shows(sprite_, "defaultUserImg.png"));
  EXPECT_FALSE(node->getUrl().empty());
  // The node empties its URL once the load finishes.
  ASSERT_TRUE(gamekit::pumpUntil([node] { return node->getUrl().empty(); }));
  // Base scale 0.5 times 90 over the photo's 45 pixels gives scale 1.0, so the picture shows 45
  // wide.
  EXPECT_FLOAT_EQ(sprite_->getScale(), 0.5f * 90.0f / 45.0f);
  EXPECT_FLOAT_EQ(sprite_->getContentSize().width * sprite_->getScale(), 45.0f);
  EXPECT_EQ(gets(photoPath(1234, 2)), 1u);
}

TEST_F(HeadImgTest, SocialNetworkPictureIsEightyFiveTimesBaseScaleWide) {
  const std::string file = cache()->getCachePath("fb-picture");
  ASSERT_TRUE(writePicture(file, 50, 50, 30));
  TKHeadImgNode* node = TKHeadImgNode::create();
  node->initHeadImgUrl(sprite_, "", 2.0f);
  node->initFriendCellHeadImg(sprite_, static_cast<TKPlayer*>(nullptr), 2.0f);
  node->onFBImageLoaded(CCString::create(file));
  // 85 times the base scale of 2.0 gives 170 pixels.
  EXPECT_NEAR(sprite_->getContentSize().width * sprite_->getScale(), 85.0f * 2.0f, 0.01f);
  // A null result keeps the default picture.
  CCSprite* other = CCSprite::create();
  TKHeadImgNode* second = TKHeadImgNode::create();
  // No such file on the server: the null result leaves the default picture, and the URL stays set.
  second->initHeadImgUrl(other, url("none.png"), 1.0f);
  ASSERT_TRUE(gamekit::pumpUntil([] { return TKUrlImageCache::shared()->getPendingCount() == 0; }));
  EXPECT_TRUE(shows(other, "defaultUserImg.png"));
  EXPECT_EQ(second->getUrl(), url("none.png"));
}

TEST_F(HeadImgTest, AvatarChoiceTable) {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  struct Case {
    const char* what;
    int gameuid;
    int iconIndex;
    const char* photoIndex;
    int tab;
    const char* expectUrlPart;  // "" for no load
    const char* picture;        // shown at once
  } cases[] = {
      {"npc", 3006, 1, "", 0, "", "npc_head_img.png"},
      {"uploaded photo", 77, 1, "", 0, "/77_1.jpg?1", "defaultUserImg.png"},
      {"nearby tab photo", 78, -1, "2:abc", 2, "/78_2.jpg?abc", "defaultUserImg.png"},
      {"photo outside the nearby tab", 79, -1, "2:abc", 1, "", "defaultUserImg.png"},
      {"null photo", 80, -1, "null", 2, "", "defaultUserImg.png"},
      {"nothing known", 81, -1, "", 2, "", "defaultUserImg.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TKPlayer* friendPlayer = TKPlayer::create();
    friendPlayer->gameuid = c.gameuid;
    friendPlayer->setIconIndex(c.iconIndex);
    friendPlayer->photoIndex = c.photoIndex;
    // The nearby-photo case depends on this tab; 2 is the one whose photos load.
    session->friendListTab = c.tab;
    CCSprite* sprite = CCSprite::create();
    TKHeadImgNode* node = TKHeadImgNode::create();
    node->initFriendCellHeadImg(sprite, friendPlayer, 1.0f);
    EXPECT_TRUE(shows(sprite, c.picture));
    if (*c.expectUrlPart == '\0') {
      EXPECT_EQ(node->getUrl(), "");
    } else {
      EXPECT_NE(node->getUrl().find(c.expectUrlPart), std::string::npos) << node->getUrl();
    }
    // Each case's load ends before the next case starts, so no answer lands in a later case.
    ASSERT_TRUE(
        gamekit::pumpUntil([] { return TKUrlImageCache::shared()->getPendingCount() == 0; }));
  }
  session->friendListTab = 0;
  // By id: the NPC id never loads.
  TKHeadImgNode* node = TKHeadImgNode::create();
  // The NPC id shows the NPC picture and starts no download.
  node->initFriendCellHeadImg(sprite_, 3006, 1.0f);
  EXPECT_TRUE(shows(sprite_, "npc_head_img.png"));
  EXPECT_EQ(cache()->getPendingCount(), 0u);
}

TEST_F(HeadImgTest, StoredSocialIdIsCopiedIntoAPlayerWithNone) {
  player_->setIconIndex(-1);
  player_->facebookId = "";
  TKHeadImgNode* node = TKHeadImgNode::create();
  node->initHeadImg(sprite_, 1.0f);
  EXPECT_TRUE(shows(sprite_, "defaultUserImg.png"));
  EXPECT_EQ(node->getUrl(), "");
  // With a stored social id, the player without one takes it and the node starts a load from it.
  TKStaticData::shared()->setFacebookUid("123456");
  node->initHeadImg(sprite_, 1.0f);
  EXPECT_EQ(player_->facebookId, "123456");
  EXPECT_NE(node->getUrl().find("123456"), std::string::npos);
  // Withdraw the wait for the unreachable social network.
  node->initHeadImgUrl(sprite_, "", 1.0f);
  // The cancel names this node as target; nothing else waits on that URL.
  cache()->cancelImageLoad(node->getUrl(), node);
  TKStaticData::shared()->setFacebookUid("");
}

TEST_F(HeadImgTest, CellReusedForAnotherPlayerWithdrawsOnlyItsOwnWait) {
  player_->gameuid = 500;
  player_->setIconIndex(0);
  servePhoto(500, 0, 30);
  TKPlayer* other = TKPlayer::create();
  other->gameuid = 501;
  other->setIconIndex(-1);
  CCSprite* spriteA = CCSprite::create();
  CCSprite* spriteB = CCSprite::create();
  TKHeadImgNode* a = TKHeadImgNode::create();
  TKHeadImgNode* b = TKHeadImgNode::create();
  a->initFriendCellHeadImg(spriteA, player_, 1.0f);
  b->initFriendCellHeadImg(spriteB, player_, 1.0f);
  const std::string shared = a->getUrl();
  // Two cells showing the same player wait on one URL.
  EXPECT_EQ(cache()->getWaitingCount(shared), 2u);
  // Reusing cell a for another player withdraws only a's wait; b keeps its own.
  a->initFriendCellHeadImg(spriteA, other, 1.0f);  // reused
  EXPECT_EQ(cache()->getWaitingCount(shared), 1u);
  ASSERT_TRUE(gamekit::pumpUntil([b] { return b->getUrl().empty(); }));
  EXPECT_FALSE(shows(spriteB, "defaultUserImg.png"));
  EXPECT_TRUE(shows(spriteA, "defaultUserImg.png"));
  // An empty URL keeps the earlier target and load.
  b->initHeadImgUrl(spriteA, "", 3.0f);
  EXPECT_EQ(b->getTargetSprite(), spriteB);
}

TEST_F(HeadImgTest, VipAndOrdinaryFrames) {
  TKHeadImgNode* node = TKHeadImgNode::create();
  node->initFriendCellHeadImgBg(sprite_, 1);
  EXPECT_TRUE(shows(sprite_, "gamefriendVipbg.png"));
  node->initFriendCellHeadImgBg(sprite_, 0);
  EXPECT_TRUE(shows(sprite_, "ordinaryFd.png"));
  node->initHeadImgBg(sprite_);
  EXPECT_TRUE(shows(sprite_, "ordinaryFd.png"));
  extension::CCScale9Sprite* frame = extension::CCScale9Sprite::create();
  node->initHeadImg9Bg(frame);
  // The nine-slice frame gets these fixed preferred size and insets.
  EXPECT_EQ(frame->getPreferredSize().width, 140);
  EXPECT_EQ(frame->getPreferredSize().height, 147);
  EXPECT_EQ(frame->getInsetLeft(), 47);
  EXPECT_EQ(frame->getInsetTop(), 49);
  EXPECT_EQ(frame->getInsetRight(), 47);
  EXPECT_EQ(frame->getInsetBottom(), 50);
}

}  // namespace
