// Labels and particles, each against a baseline measured in the same run:
//  - bitmap-font setString of 500 characters with a line width (layout, line
//    breaking, layout again, alignment) against the same text without one
//    (one layout pass);
//  - system-font setString of a 20-character counter (render with the text
//    renderer, upload a new texture) against rasterising the same string
//    with FreeType alone into a buffer (the lower bound);
//  - a 2,000-particle system's step plus the upload of its quads against the
//    step alone.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCImage.h"
#include "platform/linux/CCEGLView.h"

using namespace engine2d;

namespace {

// Fixed directory that writeFont fills once per process and the bitmap-font benchmark reads from.
const char* kFontDir = "/tmp/bench_labels_font/";

// A font of solid 10 x 16 glyphs for 'a' to 'z' and the space.
bool writeFont() {
  // mkdir -p also succeeds when the directory already exists, so a second process run does not
  // fail here.
  if (system((std::string("mkdir -p ") + kFontDir).c_str()) != 0) return false;
  // 512 x 16 RGBA, every byte 255: all glyph cells are solid white and opaque.
  std::vector<unsigned char> px(512 * 16 * 4, 255);
  CCImage image;
  if (!image.initWithImageData(px.data(), static_cast<int>(px.size()), CCImage::kFmtRawData, 512,
                               16, 8) ||
      !image.saveToFile((std::string(kFontDir) + "sheet.png").c_str(), false)) {
    return false;
  }
  FILE* f = fopen((std::string(kFontDir) + "font.fnt").c_str(), "w");
  if (f == nullptr) return false;
  fprintf(f,
          "info face=\"b\" padding=0,0,0,0\ncommon lineHeight=20\npage id=0 file=\"sheet.png\"\n");
  const std::string chars = "abcdefghijklmnopqrstuvwxyz ";
  // Each id is the character's code; cells sit 12 pixels apart and are 10 wide, so neighbours
  // never overlap, and the space (k = 26) lands at x = 312, inside the 512-pixel sheet.
  for (size_t k = 0; k < chars.size(); ++k) {
    fprintf(f, "char id=%d x=%zu y=0 width=10 height=16 xoffset=0 yoffset=2 xadvance=11 page=0\n",
            chars[k], k * 12);
  }
  fclose(f);
  return true;
}

bool setUpOnce() {
  // Evaluated once; && skips writing the font when no director opened, and every later call
  // returns the cached result without retrying.
  static bool ready = [] { return bench::openOffscreenDirector() && writeFont(); }();
  return ready;
}

// 500 characters of words between 2 and 9 letters.
std::string text500(int variant) {
  std::string s;
  // The variant shifts the starting word index, so text500(0) and text500(1) give different
  // strings.
  int i = variant;
  while (s.size() < 500) {
    // Word length runs from 2 to 9: i = 0 gives 2, i = 1 gives 9, i = 2 gives 2 + 14 % 8 = 8.
    const int len = 2 + (i * 7) % 8;
    for (int k = 0; k < len && s.size() < 500; ++k) {
      // Letters stay within a..z, all of which the font defines.
      s += static_cast<char>('a' + (i * 5 + k * 3) % 26);
    }
    // Spaces are added only while there is room, so the result is exactly 500 characters.
    if (s.size() < 500) s += ' ';
    ++i;
  }
  return s;
}

void BM_BMFontSetString500(benchmark::State& state) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL");
    return;
  }
  // The registered args are -1 for the run without a line width and 300 for the wrapped run.
  const float width = static_cast<float>(state.range(0));
  // Autoreleased objects made by create and setString collect in this pool until the matching pop
  // after the loop.
  CCPoolManager::sharedPoolManager()->push();
  CCLabelBMFont* label = CCLabelBMFont::create("", (std::string(kFontDir) + "font.fnt").c_str(),
                                               width, kCCTextAlignmentCenter);
  // Retained so the label's life no longer depends on the pool, which is popped only after the
  // explicit release.
  label->retain();
  const std::string texts[2] = {text500(0), text500(1)};
  int n = 0;
  for (auto _ : state) {
    // n++ & 1 alternates 0, 1, 0, 1..., so consecutive calls never pass the same text.
    label->setString(texts[n++ & 1].c_str());
  }
  label->release();
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_BMFontSetString500)->Arg(-1)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_TTFCounter(benchmark::State& state) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL");
    return;
  }
  CCPoolManager::sharedPoolManager()->push();
  CCLabelTTF* label = CCLabelTTF::create("", "Helvetica", 20);
  label->retain();
  int n = 0;
  char text[32];
  for (auto _ : state) {
    // %010d pads to ten digits, so the text is always 7 + 10 + 3 = 20 characters and only the
    // digits change.
    snprintf(text, sizeof(text), "Coins: %010d ok", ++n);
    label->setString(text);
  }
  label->release();
  CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_TTFCounter)->Unit(benchmark::kMicrosecond);

void BM_RawFreeTypeCounter(benchmark::State& state) {
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib) != 0 ||
      FT_New_Face(lib, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face) != 0) {
    state.SkipWithError("no DejaVu Sans");
    return;
  }
  // A 20-pixel size, the same as the label's font size.
  FT_Set_Pixel_Sizes(face, 0, 20);
  // 256 x 32 canvas, one coverage byte per pixel.
  std::vector<unsigned char> canvas(256 * 32, 0);
  int n = 0;
  char text[32];
  for (auto _ : state) {
    snprintf(text, sizeof(text), "Coins: %010d ok", ++n);
    // Cleared each iteration, so every frame starts from a blank buffer.
    std::fill(canvas.begin(), canvas.end(), 0);
    int pen = 0;
    for (const char* p = text; *p; ++p) {
      // FT_LOAD_RENDER leaves an 8-bit coverage bitmap in face->glyph; a character that fails to
      // load is skipped and the pen does not move.
      if (FT_Load_Char(face, static_cast<unsigned char>(*p), FT_LOAD_RENDER) != 0) continue;
      const FT_Bitmap& bm = face->glyph->bitmap;
      // Rows past 32 and columns outside 0..255 are clipped, so long strings cannot write past the
      // canvas.
      for (unsigned int y = 0; y < bm.rows && y < 32; ++y) {
        for (unsigned int x = 0; x < bm.width; ++x) {
          const int cx = pen + face->glyph->bitmap_left + static_cast<int>(x);
          // pitch is the byte length of one bitmap row, which can differ from its width.
          if (cx >= 0 && cx < 256) canvas[y * 256 + cx] = bm.buffer[y * bm.pitch + x];
        }
      }
      // advance.x is 26.6 fixed point; shifting by 6 keeps whole pixels, e.g. 704 >> 6 = 11.
      pen += static_cast<int>(face->glyph->advance.x >> 6);
    }
    benchmark::DoNotOptimize(canvas.data());
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}
BENCHMARK(BM_RawFreeTypeCounter)->Unit(benchmark::kMicrosecond);

// The same system without the per-frame upload.
class StepOnlyQuad : public CCParticleSystemQuad {
 public:
  // Empty override: the step itself runs unchanged, but whatever CCParticleSystemQuad does in
  // postStep is left out of each update.
  void postStep() override {}
};

// Shared by both particle benchmarks, so setup and step are identical and only System differs.
template <class System>
void runParticles(benchmark::State& state) {
  if (!setUpOnce()) {
    state.SkipWithError("no GL");
    return;
  }
  // Both variants seed rand with the same value before building their system.
  srand(1);
  System* system = new System();
  system->initWithTotalParticles(2000);
  // A life of 1000 against 1/60 s steps means particles emitted in the first update are still
  // alive during the timed loop.
  system->setLife(1000);
  system->setDuration(-1);
  // With the 1 s update below this asks for far more than 2000 particles, so the count is capped
  // by the pool size.
  system->setEmissionRate(1e6f);
  system->setSpeed(20);
  system->setAngleVar(180);
  system->setStartSize(4);
  system->setEndSize(-1);
  system->setStartColor({1, 1, 1, 1});
  system->setEndColor({1, 1, 1, 0});
  system->setTexture(nullptr);
  system->update(1.0f);  // fills the pool
  for (auto _ : state) {
    system->update(1.0f / 60.0f);
  }
  // Reported so both variants can be checked to have stepped the same number of live particles.
  state.counters["live"] = system->getParticleCount();
  system->unscheduleUpdate();
  system->release();
}

void BM_Particles2000StepAndUpload(benchmark::State& state) {
  runParticles<CCParticleSystemQuad>(state);
}
BENCHMARK(BM_Particles2000StepAndUpload)->Unit(benchmark::kMicrosecond);

void BM_Particles2000StepOnly(benchmark::State& state) { runParticles<StepOnlyQuad>(state); }
BENCHMARK(BM_Particles2000StepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
