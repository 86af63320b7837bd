#pragma once
// Lays out an HTML page (litehtml) and paints it with Cairo into RGBA pixels:
// the page part of the web view. Text in the system's sans-serif font,
// backgrounds, borders, list bullets and links; no scripts, no pictures, no
// outside style sheets. Page text is bounded in size and the painted area
// in pixels, so a hostile page costs at most a bounded amount of work.

#include <memory>
#include <string>
#include <vector>

namespace TillKeep {

class TKPageRenderer {
 public:
  /// Largest page text accepted.
  static constexpr size_t kMaxPageBytes = 1024 * 1024;
  /// Largest viewport side painted, in pixels.
  static constexpr int kMaxSide = 4096;
  /// Tables inside tables, at most: each level lays its cells out twice, so
  /// a page of tables nested a few dozen deep never finishes its layout.
  static constexpr int kMaxTableNesting = 8;
  /// Elements inside elements, at most.
  static constexpr int kMaxElementNesting = 256;
  /// Start tags in the page text, at most (the game's pages have a few
  /// dozen).
  static constexpr size_t kMaxPageTags = 2000;
  /// Style sheet text in the page, at most, and parts (names joined by
  /// spaces or combinators) of one selector.
  static constexpr size_t kMaxStyleBytes = 16 * 1024;
  static constexpr int kMaxSelectorParts = 32;
  /// Nodes (elements, texts, comments) of the parsed page, at most.
  static constexpr size_t kMaxPageNodes = 20000;

  TKPageRenderer();
  ~TKPageRenderer();
  TKPageRenderer(const TKPageRenderer&) = delete;
  TKPageRenderer& operator=(const TKPageRenderer&) = delete;

  /// Parses `html` (relative links resolve against `baseUrl`) and lays it
  /// out `width` pixels wide at `scale` pixels per CSS pixel. False for an
  /// empty or too large page, a bad width, or a page past the tag, node or
  /// nesting limits (checked before any layout).
  bool load(const std::string& html, const std::string& baseUrl, int width, float scale = 1);
  bool isLoaded() const;
  /// The laid-out page's height in pixels (0 before a load).
  int getPageHeight() const;
  const std::string& getTitle() const { return m_title; }

  /// Paints the part of the page from `scrollY` down, `width` x `height`
  /// pixels, as straight RGBA rows from the top; transparent where the page
  /// paints nothing.
  std::vector<unsigned char> paint(int width, int height, int scrollY);

  /// The resolved address of the link at a viewport point, or "" when the
  /// point is on no link. `scrollY` as for paint.
  std::string linkAt(int x, int y, int scrollY);

  /// `href` resolved against `base` (absolute http(s) addresses as they
  /// are; "/path" and "path" against the base's origin and folder). Other
  /// schemes give "".
  static std::string resolveUrl(const std::string& base, const std::string& href);

  struct Impl;

 private:
  std::unique_ptr<Impl> m_impl;
  std::string m_title;
};

}  // namespace TillKeep
