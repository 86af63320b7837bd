/*
 * Parses the text of a Spine texture atlas into pages and regions, line by line. A line without a
 * colon names a page when none is open and a region otherwise; key:value lines set fields of the
 * open region, or of the page before its first region; a blank line closes both. Each region is
 * checked and given UVs by finishRegion when the next region starts, at a blank line or at the
 * end. With loadTextures, regions of pages that had no size line are checked again after loading;
 * any failure disposes the atlas and returns null.
 */
#include "spine/Atlas.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "spine/EngineBinding.h"

namespace {

// Upper bounds on what one atlas may declare: pages, regions, and each coordinate or size.
constexpr size_t kMaxPages = 16;
constexpr size_t kMaxRegions = 4096;
constexpr int kMaxCoordinate = 16384;

// Only spaces, tabs and carriage returns are trimmed, so CRLF lines parse the same as LF lines.
std::string trim(const std::string& s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// One whole decimal integer in [lo, hi].
bool parseInt(const std::string& text, int lo, int hi, int* out) {
  const std::string t = trim(text);
  // Over-long text is refused up front; the errno and full-consumption checks then refuse
  // overflow, trailing text such as "12px" and lines with no digits.
  if (t.empty() || t.size() > 12) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(t.c_str(), &end, 10);
  if (errno != 0 || end == t.c_str() || *end != '\0' || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

// "a, b" into two integers in [lo, hi].
bool parsePair(const std::string& text, int lo, int hi, int* a, int* b) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  // Only the first comma splits, so "1,2,3" fails because "2,3" leaves trailing text.
  return parseInt(text.substr(0, comma), lo, hi, a) && parseInt(text.substr(comma + 1), lo, hi, b);
}

// A page image must stay inside the atlas's folder.
bool safePageName(const std::string& name) {
  // Rooted names are refused, and below every slash-separated part must be nonempty and neither
  // "." nor "..", so "a//b", "a/" and "../x" all fail.
  if (name.empty() || name.size() > 255 || name[0] == '/' || name[0] == '\\') return false;
  // Backslashes are refused anywhere, since the split below only knows '/'.
  if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
  size_t start = 0;
  // Runs once past the last slash so the final part is checked too; for "a/" that part is empty
  // and fails.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    const std::string part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

void computeUVs(spAtlasRegion* r) {
  const spAtlasPage* p = r->page;
  // A page of unknown size leaves the UVs untouched.
  if (p->width <= 0 || p->height <= 0) return;
  // A rotated region covers height by width pixels on the page: a 10x20 region rotated spans 20
  // across and 10 down.
  const float w = static_cast<float>(r->rotate ? r->height : r->width);
  const float h = static_cast<float>(r->rotate ? r->width : r->height);
  r->u = static_cast<float>(r->x) / static_cast<float>(p->width);
  r->v = static_cast<float>(r->y) / static_cast<float>(p->height);
  r->u2 = (static_cast<float>(r->x) + w) / static_cast<float>(p->width);
  r->v2 = (static_cast<float>(r->y) + h) / static_cast<float>(p->height);
}

bool finishRegion(spAtlasRegion* r) {
  // No open region is not an error, so blank lines between pages pass.
  if (r == nullptr) return true;
  if (r->width <= 0 || r->height <= 0) return false;
  // Without an orig line the original size is the packed size; an orig of 0,5 is kept and then
  // refused below.
  if (r->originalWidth == 0 && r->originalHeight == 0) {
    r->originalWidth = r->width;
    r->originalHeight = r->height;
  }
  if (r->originalWidth <= 0 || r->originalHeight <= 0) return false;
  const spAtlasPage* p = r->page;
  const int w = r->rotate ? r->height : r->width;
  const int h = r->rotate ? r->width : r->height;
  // Bounds are checked only once the page size is known: xy 100,0 with width 30 on a 128-wide page
  // fails, since 130 > 128.
  if (p->width > 0 && (r->x + w > p->width || r->y + h > p->height)) return false;
  computeUVs(r);
  return true;
}

}  // namespace

spAtlas* spAtlas_create(const char* data, int length, const char* dir, bool loadTextures) {
  // Negative or oversized lengths are refused before anything is allocated.
  if (data == nullptr || length < 0 || length > kSpMaxAtlasBytes) return nullptr;
  spAtlas* atlas = new spAtlas();
  const std::string text(data, static_cast<size_t>(length));
  const std::string folder = dir != nullptr ? dir : "";
  spAtlasPage* page = nullptr;
  spAtlasRegion* region = nullptr;
  bool ok = true;
  size_t pos = 0;
  // After a trailing newline pos equals text.size(), so the empty last piece is parsed as a blank
  // line; without one, pos passes the end and the loop stops.
  while (ok && pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    const std::string raw = text.substr(pos, eol - pos);
    pos = eol + 1;
    const std::string line = trim(raw);
    // A blank line closes the open region and the page, so the next named line starts a new page.
    if (line.empty()) {
      ok = finishRegion(region);
      region = nullptr;
      page = nullptr;
      continue;
    }
    const size_t colon = line.find(':');
    if (page == nullptr) {
      // A page's image name.
      if (colon != std::string::npos || !safePageName(line) || atlas->pages.size() >= kMaxPages) {
        ok = false;
        break;
      }
      atlas->pages.push_back(std::make_unique<spAtlasPage>());
      page = atlas->pages.back().get();
      page->name = line;
      continue;
    }
    // Starting a new region checks the previous one first.
    if (colon == std::string::npos) {
      // A region's name.
      ok = finishRegion(region) && atlas->regions.size() < kMaxRegions;
      if (!ok) break;
      atlas->regions.push_back(std::make_unique<spAtlasRegion>());
      region = atlas->regions.back().get();
      region->name = line;
      region->page = page;
      continue;
    }
    const std::string key = trim(line.substr(0, colon));
    const std::string value = trim(line.substr(colon + 1));
    // Page keys: only size is used, the other known keys are accepted and ignored, and any unknown
    // key fails the parse.
    if (region == nullptr) {
      if (key == "size") {
        // Page sizes start at 1, so a size line always marks the page as sized.
        ok = parsePair(value, 1, kMaxCoordinate, &page->width, &page->height);
      } else if (key != "format" && key != "filter" && key != "repeat" && key != "pma") {
        ok = false;
      }
      continue;
    }
    if (key == "rotate") {
      if (value == "true" || value == "90") {
        region->rotate = true;
      } else if (value != "false") {
        ok = false;
      }
    } else if (key == "xy") {
      ok = parsePair(value, 0, kMaxCoordinate, &region->x, &region->y);
    } else if (key == "size") {
      // A size of 0 parses here but finishRegion refuses it.
      ok = parsePair(value, 0, kMaxCoordinate, &region->width, &region->height);
    } else if (key == "orig") {
      ok = parsePair(value, 0, kMaxCoordinate, &region->originalWidth, &region->originalHeight);
    } else if (key == "offset") {
      ok = parsePair(value, -kMaxCoordinate, kMaxCoordinate, &region->offsetX, &region->offsetY);
    } else if (key == "index") {
      ok = parseInt(value, -1, INT_MAX, &region->index);
    } else if (key != "split" && key != "pad") {
      ok = false;
    }
  }
  // The last region is closed here when no blank line followed it.
  if (ok) ok = finishRegion(region);
  // Text without any page, such as an empty one, fails.
  if (ok && atlas->pages.empty()) ok = false;
  if (ok && loadTextures) {
    // Pages without a size line take their image's size; their regions are
    // checked and mapped then.
    std::vector<spAtlasPage*> sized;
    // Collected before loading so that only pages unsized at parse time are revisited.
    for (const auto& p : atlas->pages) {
      if (p->width <= 0) sized.push_back(p.get());
    }
    ok = spAtlas_loadPageTextures(atlas, folder);
    for (const auto& r : atlas->regions) {
      for (spAtlasPage* p : sized) {
        // Once ok is false the remaining checks are skipped; regions of sized pages were checked
        // during parsing.
        if (ok && r->page == p) ok = finishRegion(r.get());
      }
    }
  }
  // Any failure disposes the partial atlas, pages and regions included.
  if (!ok) {
    spAtlas_dispose(atlas);
    return nullptr;
  }
  return atlas;
}

void spAtlas_dispose(spAtlas* atlas) { delete atlas; }

spAtlasRegion* spAtlas_findRegion(const spAtlas* atlas, const char* name) {
  if (atlas == nullptr || name == nullptr) return nullptr;
  // Linear search returning the first region with that name; duplicate names are not refused
  // during parsing, so later ones are never found.
  for (const auto& r : atlas->regions) {
    if (r->name == name) return r.get();
  }
  return nullptr;
}
