// Untrusted images with bounded memory: length fields and sizes in a small
// file must not make a decoder library allocate gigabytes. A refused image
// fails like any unreadable one (no pixels, a log line).

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "ImageTestUtil.h"
#include "platform/CCImage.h"
#include "support/base64.h"
#include "testkit/LogSink.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FARM_HAVE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FARM_HAVE_ASAN 1
#endif
#ifdef FARM_HAVE_ASAN
// From the sanitizer runtime (declared here: GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

using engine2d::CCImage;
using namespace images_test;

namespace {

// The largest single allocation and the sum of all allocations made while a
// probe is recording (AddressSanitizer's allocator hooks; any thread).
std::atomic<bool> g_recording{false};
std::atomic<size_t> g_largest{0};
std::atomic<size_t> g_total{0};

#ifdef FARM_HAVE_ASAN
void onMalloc(const volatile void*, size_t size) {
  if (!g_recording.load(std::memory_order_relaxed)) return;
  g_total.fetch_add(size, std::memory_order_relaxed);
  size_t seen = g_largest.load(std::memory_order_relaxed);
  while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
  }
}
void onFree(const volatile void*) {}
#endif

class AllocationProbe {
 public:
  AllocationProbe() {
#ifdef FARM_HAVE_ASAN
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    available_ = installed;
#endif
    g_largest = 0;
    g_total = 0;
    g_recording = true;
  }
  ~AllocationProbe() { g_recording = false; }
  bool available() const { return available_; }
  size_t largest() const { return g_largest; }
  size_t total() const { return g_total; }

 private:
  bool available_ = false;
};

Bytes fromBase64(const char* text) {
  unsigned char* out = nullptr;
  const int n = engine2d::base64Decode(reinterpret_cast<const unsigned char*>(text),
                                       static_cast<unsigned int>(std::string(text).size()), &out);
  Bytes bytes(out, out + (n > 0 ? n : 0));
  delete[] out;
  return bytes;
}

// 106 bytes: an ancillary chunk whose length field reads 0x73737373 made
// libpng allocate about 1.9 GB (found by fuzzing). Also a PNG fuzz seed.
const char* kChunkLengthPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAMAAADD/I+4AAAABnNzc3Nzc3Nzc3Nzc3Nzc3Nzc3NQTFRF/wAAAAD/"
    "bKH9AI4AAAF0Uk5TAEDm2GYAAAALSURBVHicY2BgBAAABAACv3o/Sg==";

TEST(ImageLimits, AChunkLengthOfGigabytesFailsWithSmallMemory) {
  const Bytes png = fromBase64(kChunkLengthPng);
  ASSERT_EQ(106u, png.size());
  testkit::LogSink log;
  CCImage* image = new CCImage();
  bool ok;
  size_t largest, total;
  bool measured;
  {
    AllocationProbe probe;
    ok = image->initWithImageData(const_cast<uint8_t*>(png.data()), static_cast<int>(png.size()));
    largest = probe.largest();
    total = probe.total();
    measured = probe.available();
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(nullptr, image->getData());
  EXPECT_TRUE(log.contains("memory limits")) << "a refusal says why";
  image->release();
  if (measured) {
    EXPECT_LT(largest, 1u << 20) << "largest single allocation";
    EXPECT_LT(total, 4u << 20) << "all allocations of the decode";
  }
}

TEST(ImageLimits, SizesBeyondTheLimitsAreRefusedWithALogLine) {
  testkit::LogSink log;
  ImageHolder img;
  const Bytes png = buildPng(65535, 65535, 8, 6, {0, 1, 2, 3, 4});
  EXPECT_FALSE(
      img->initWithImageData(const_cast<uint8_t*>(png.data()), static_cast<int>(png.size())));
  EXPECT_TRUE(log.contains("beyond the image limits"));
}

TEST(ImageLimits, EveryDecoderStillReadsItsReferenceFile) {
  // The limits leave room for real images: each reference decodes, and
  // with no allocation far above its own pixels.
  for (const char* name : {"pattern.png", "quadrants.jpg", "pattern.tiff", "pattern.webp"}) {
    SCOPED_TRACE(name);
    const Bytes file = readFile(dataPath(name));
    ASSERT_FALSE(file.empty());
    ImageHolder img;
    AllocationProbe probe;
    EXPECT_TRUE(
        img->initWithImageData(const_cast<uint8_t*>(file.data()), static_cast<int>(file.size())));
    if (probe.available()) {
      EXPECT_LT(probe.largest(), 2u << 20);
    }
  }
}

}  // namespace
