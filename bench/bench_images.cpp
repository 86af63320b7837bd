// Image decoding and pixel conversion against their lower bounds:
// - PNG decode of a generated 2048 x 2048 RGBA image through CCImage
//   (expansion rules plus premultiplication) vs libpng's own decode alone;
// - RGBA8888 -> RGBA4444 conversion of 4 Mpx vs memcpy of the same bytes.

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/CCImage.h"
#include "textures/CCPixelConvert.h"

namespace {

// Side of every square image here: 2048 x 2048 pixels x 4 bytes = 16 MiB of RGBA, the figure each
// benchmark below reports as bytes processed.
const int kSide = 2048;

// Gradients with a little texture and varying alpha: compresses about as well
// as game art, not as well as flat colour.
std::vector<uint8_t> makePixels() {
  // Four bytes per pixel, row by row; the size_t cast does the multiplication outside int range.
  std::vector<uint8_t> px(static_cast<size_t>(kSide) * kSide * 4);
  // A fixed seed and a fixed multiply-add step, so every run makes the same pixels and hence the
  // same PNG file to decode.
  uint32_t noise = 12345;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      noise = noise * 1103515245u + 12345u;
      uint8_t* p = &px[(static_cast<size_t>(y) * kSide + x) * 4];
      // Red climbs one step every 8 columns and wraps through the uint8_t cast, plus two noise
      // bits (0..3): x = 100 gives 12 + 0..3.
      p[0] = static_cast<uint8_t>(x / 8 + ((noise >> 16) & 3));
      p[1] = static_cast<uint8_t>(y / 8);
      p[2] = static_cast<uint8_t>((x + y) / 16);
      // Alpha alternates in 64-column bands: where x / 64 is odd (x = 64..127, ...) it is opaque,
      // elsewhere it is y's low byte, so half the image gives premultiplication varying alpha.
      p[3] = static_cast<uint8_t>(((x / 64) & 1) ? 255 : (y & 255));
    }
  }
  return px;
}

const std::vector<uint8_t>& sourcePixels() {
  // Built once, on first use, and shared by the encoder and both conversion benchmarks; every
  // caller reaches it before its timed loop.
  static const std::vector<uint8_t> px = makePixels();
  return px;
}

const std::vector<uint8_t>& pngFile() {
  static const std::vector<uint8_t> file = [] {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call passes a null buffer and only fills in the size needed; the second call
    // writes into a buffer of that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, sourcePixels().data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, sourcePixels().data(), 0,
                                   nullptr)) {
      out.clear();
    }
    // After a successful write size holds the bytes actually written, so this trims the vector to
    // the file's length.
    out.resize(size);
    return out;
  }();
  return file;
}

void BM_PngDecode_CCImage(benchmark::State& state) {
  // Copied before the timed loop, so encoding and copying stay out of the measurement.
  std::vector<uint8_t> file = pngFile();
  for (auto _ : state) {
    // A new image per iteration, so creating and releasing it is timed along with the decode.
    engine2d::CCImage* image = new engine2d::CCImage();
    bool ok = image->initWithImageData(file.data(), static_cast<int>(file.size()),
                                       engine2d::CCImage::kFmtPng);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(image->getData());
    image->release();
    // The result is checked only after release, so the image is released before the loop stops.
    if (!ok) {
      state.SkipWithError("decode failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_PngDecode_CCImage)->Unit(benchmark::kMillisecond);

// Baseline: libpng's simplified reader straight into an RGBA buffer.
void BM_PngDecode_LibpngAlone(benchmark::State& state) {
  std::vector<uint8_t> file = pngFile();
  // Allocated once outside the loop: this baseline times decoding alone.
  std::vector<uint8_t> out(static_cast<size_t>(kSide) * kSide * 4);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
      state.SkipWithError("libpng begin failed");
      break;
    }
    // Set after the header is read, so libpng converts whatever the file stores into 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
      state.SkipWithError("libpng finish failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_PngDecode_LibpngAlone)->Unit(benchmark::kMillisecond);

void BM_Convert_RGBA4444(benchmark::State& state) {
  const std::vector<uint8_t>& in = sourcePixels();
  // One 16-bit value per pixel: 4 Mpx x 2 bytes = 8 MiB of output.
  std::vector<uint16_t> out(static_cast<size_t>(kSide) * kSide);
  for (auto _ : state) {
    engine2d::ccConvertRGBA8888ToRGBA4444(in.data(), out.size(), out.data());
    benchmark::DoNotOptimize(out.data());
    // Makes the stores to out count as observed, so the conversion cannot be dropped or moved out
    // of the loop.
    benchmark::ClobberMemory();
  }
  // Counts the 16 MiB of input, the same figure as the memcpy baseline, so their rates compare
  // directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_Convert_RGBA4444)->Unit(benchmark::kMicrosecond);

// Baseline: copying the same 16 MiB of source pixels.
void BM_Convert_MemcpyBaseline(benchmark::State& state) {
  const std::vector<uint8_t>& in = sourcePixels();
  std::vector<uint8_t> out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_Convert_MemcpyBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
