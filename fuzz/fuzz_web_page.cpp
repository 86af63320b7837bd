// Help pages come from the network: the page reader must lay out and paint
// any text without crashing, and its work stays bounded by the page size.

#include <cstdint>
#include <string>

#include "Ext/webview/TKPageRenderer.h"
#include "platform/CCCommon.h"

// Fontconfig, under the page's fonts, keeps its caches for the process: its
// allocations are not ours (the tests suppress them the same way).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

// The reader logs what it refuses: kept out of the fuzzer's output, which
// it filled at a line or more a run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine2d::CCLogSetEchoToStderr(false);
  return 0;
}

// Pages past this size are passed over. The game's help pages are a few
// kilobytes; laying out one of tens of kilobytes under the sanitizers takes
// tens of milliseconds, which held a campaign to a few runs a second. What
// the reader refuses by size, tag count or style sheet length, its own
// tests check.
constexpr size_t kMaxFuzzedPage = 4096;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxFuzzedPage) return 0;
  const std::string html(reinterpret_cast<const char*>(data), size);
  TillKeep::TKPageRenderer page;
  if (!page.load(html, "http://127.0.0.1:8765/web/faq.html", 160)) return 0;
  volatile size_t sink = page.paint(32, 32, 0).size();
  sink = sink + page.linkAt(5, 5, 0).size();
  sink = sink + static_cast<size_t>(page.getPageHeight());
  (void)sink;
  return 0;
}
