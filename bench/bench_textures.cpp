// Loading a large PNG as a texture through the texture cache, against libpng
// decoding alone (the lower bound) and against decoding plus a plain
// glTexImage2D upload (what any loader must do). The pixel conversions are
// measured in bench_images.
//
// Needs no display: the GL context is the engine's view on SDL's offscreen
// driver (Mesa's llvmpipe renders on the CPU).

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/CCEGLView.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace engine2d;

namespace {

constexpr int kSide = 2048;

std::string g_pngPath;

// A 2048 x 2048 RGBA PNG with gradients and some noise, so it compresses
// like artwork rather than like a flat colour.
bool writeTestPng(const std::string& path) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(kSide * 4);
  uint32_t seed = 12345;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      seed = seed * 1664525u + 1013904223u;
      png_byte* p = &row[static_cast<size_t>(x) * 4];
      p[0] = static_cast<png_byte>(x / 8);
      p[1] = static_cast<png_byte>(y / 8);
      p[2] = static_cast<png_byte>((x + y) / 16 + (seed >> 29));
      p[3] = static_cast<png_byte>(((x / 64 + y / 64) % 2) ? 255 : 128 + (seed >> 30));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return fclose(f) == 0;
}

std::vector<unsigned char> readWhole(const std::string& path) {
  std::vector<unsigned char> data;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return data;
  fseek(f, 0, SEEK_END);
  data.resize(static_cast<size_t>(ftell(f)));
  fseek(f, 0, SEEK_SET);
  if (fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
  fclose(f);
  return data;
}

struct MemReader {
  const unsigned char* data;
  size_t size;
  size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
  MemReader* r = static_cast<MemReader*>(png_get_io_ptr(png));
  if (r->pos + n > r->size) png_error(png, "read past the end");
  memcpy(out, r->data + r->pos, n);
  r->pos += n;
}

// Reads the file and decodes it to RGBA with libpng alone.
bool decodeWithLibpng(const std::string& path, std::vector<unsigned char>* pixels) {
  const std::vector<unsigned char> file = readWhole(path);
  if (file.empty()) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  MemReader reader = {file.data(), file.size(), 0};
  png_set_read_fn(png, &reader, readFromMemory);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  pixels->resize(rowBytes * h);
  std::vector<png_bytep> rows(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels->data() + y * rowBytes;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  (void)w;
  return true;
}

bool setUpOnce() {
  static bool ready = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setFrameSize(64, 64);
    if (!view->makeCurrent() || !view->isOpenGLReady()) return false;
    g_pngPath = "/tmp/bench_textures_2048.png";
    return writeTestPng(g_pngPath);
  }();
  return ready;
}

void BM_LibpngDecode(benchmark::State& state) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL context or no test image");
    return;
  }
  std::vector<unsigned char> pixels;
  for (auto _ : state) {
    if (!decodeWithLibpng(g_pngPath, &pixels)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(pixels.data());
  }
}

void BM_LibpngDecodeAndRawUpload(benchmark::State& state) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL context or no test image");
    return;
  }
  std::vector<unsigned char> pixels;
  for (auto _ : state) {
    if (!decodeWithLibpng(g_pngPath, &pixels)) state.SkipWithError("decode failed");
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glFinish();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &name);
  }
}

// The engine's route: file utilities, CCImage decode (premultiplied), the
// texture's format choice and upload, the cache entry.
void BM_TextureCacheAddImage(benchmark::State& state) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL context or no test image");
    return;
  }
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  for (auto _ : state) {
    CCTexture2D* t = cache->addImage(g_pngPath.c_str());
    if (!t) state.SkipWithError("addImage failed");
    glFinish();
    cache->removeTextureForKey(g_pngPath.c_str());
  }
}

}  // namespace

BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngDecodeAndRawUpload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextureCacheAddImage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
