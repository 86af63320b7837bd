// Affine transforms against GLM's mat3, and UTF-8 → UTF-16 conversion against
// glibc's iconv, each pair measured in the same run.

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "cocoa/CCAffineTransform.h"
#include "support/ccUTF8.h"

using namespace engine2d;

namespace {

// Each timed iteration runs ten million steps, and SetItemsProcessed reports that count per
// iteration, so the engine and GLM rates compare step for step.
constexpr int kSteps = 10 * 1000 * 1000;

// A small rigid motion: repeated application keeps the values bounded.
constexpr float kAngle = 0.001f;

// Every step composes the fixed motion onto the running transform, then maps the same point
// through it; after i steps t holds i rotations by kAngle plus the accumulated shifts.
void BM_Affine_Engine(benchmark::State& state) {
  const CCAffineTransform step = CCAffineTransformMake(
      std::cos(kAngle), std::sin(kAngle), -std::sin(kAngle), std::cos(kAngle), 0.5f, -0.25f);
  for (auto _ : state) {
    CCAffineTransform t = CCAffineTransformIdentity;
    CCPoint p(1, 2);
    float sum = 0;
    for (int i = 0; i < kSteps; ++i) {
      t = CCAffineTransformConcat(t, step);
      const CCPoint q = __CCPointApplyAffineTransform(p, t);
      sum += q.x + q.y;
    }
    // Feeding both sum and t to DoNotOptimize keeps the compiler from dropping the loop as unused
    // work.
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(t);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_Affine_Engine)->Unit(benchmark::kMillisecond);

void BM_Affine_GlmMat3Baseline(benchmark::State& state) {
  // Columns (a, b, 0), (c, d, 0), (tx, ty, 1); applying t then step is
  // step × t for column vectors.
  const glm::mat3 step(std::cos(kAngle), std::sin(kAngle), 0, -std::sin(kAngle), std::cos(kAngle),
                       0, 0.5f, -0.25f, 1);
  for (auto _ : state) {
    // glm::mat3(1.0f) is the identity, matching CCAffineTransformIdentity; p has z = 1 so the
    // translation column is applied, as the engine does for points.
    glm::mat3 t(1.0f);
    const glm::vec3 p(1, 2, 1);
    float sum = 0;
    for (int i = 0; i < kSteps; ++i) {
      t = step * t;
      const glm::vec3 q = t * p;
      sum += q.x + q.y;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(t);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_Affine_GlmMat3Baseline)->Unit(benchmark::kMillisecond);

// About 1 MB of label-like text: ASCII, Latin-1, Cyrillic, CJK and emoji.
const std::string& mixedText() {
  // Built once, on the first call: the pieces are appended in turn until the string reaches at
  // least 1 << 20 = 1,048,576 bytes, so the last piece may run slightly past that.
  static const std::string text = [] {
    const char* pieces[] = {"Harvest the wheat, ",
                            "caf\xC3\xA9 cr\xC3\xA8me ",
                            "\xD0\xA4\xD0\xB5\xD1\x80\xD0\xBC\xD0\xB0 ",
                            "\xE5\x86\x9C\xE5\x9C\xBA\xE6\x94\xB6\xE8\x8E\xB7 ",
                            "\xF0\x9F\x8C\xBD\xF0\x9F\x90\x84 ",
                            "Level 12 reached! "};
    std::string s;
    size_t i = 0;
    while (s.size() < (1u << 20)) {
      s += pieces[i++ % (sizeof(pieces) / sizeof(pieces[0]))];
    }
    return s;
  }();
  return text;
}

void BM_Utf8ToUtf16_Engine(benchmark::State& state) {
  const std::string& text = mixedText();
  for (auto _ : state) {
    int count = 0;
    unsigned short* units = cc_utf8_to_utf16(text.data(), static_cast<int>(text.size()), &count);
    benchmark::DoNotOptimize(units);
    benchmark::DoNotOptimize(count);
    // Each conversion hands back a fresh buffer, freed here with delete[] so memory stays flat
    // across iterations.
    delete[] units;
  }
  // Throughput counts UTF-8 input bytes, the same measure as the iconv baseline.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToUtf16_Engine)->Unit(benchmark::kMicrosecond);

void BM_Utf8ToUtf16_IconvBaseline(benchmark::State& state) {
  const std::string& text = mixedText();
  iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv_open failed");
    return;
  }
  for (auto _ : state) {
    // Same allocation pattern as the engine: one new buffer per conversion.
    const size_t capacity = text.size() * 2 + 2;
    char* out = new char[capacity];
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = out;
    size_t outLeft = capacity;
    // The call with null buffers resets the converter's shift state, so each iteration starts from
    // the same state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out);
    delete[] out;
  }
  iconv_close(cd);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf8ToUtf16_IconvBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
