/*
 * Turns an HTML page into straight RGBA pixels for display, with litehtml for layout and cairo for
 * drawing. load() screens the raw text with a linear tag scan (PageScan), then checks the shape of
 * a gumbo parse tree, then builds the litehtml document with Impl as its container, checks that
 * tree again and lays it out at the width in CSS pixels. Impl answers litehtml's callbacks: fonts
 * and text metrics come from a private 1x1 cairo context, and drawing goes to whatever cairo_t
 * paint() passes as the device handle. getPageHeight(), paint() and linkAt() need a successful
 * load() and otherwise return zero, transparent pixels or an empty string. Links are resolved by
 * resolveUrl against the page's base.
 */
#include "Ext/webview/TKPageRenderer.h"

#include <cairo.h>
#include <gumbo.h>
#include <litehtml/litehtml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/CCCommon.h"

namespace TillKeep {

namespace {

// The default look of the elements the game's pages use.
const char* const kMasterCss = R"CSS(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3,
h4, h5, h6, noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article,
nav, aside, main { display: block; }
li { display: list-item; }
head, style, script, link, meta, title { display: none; }
table { display: table; border-spacing: 2px; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
td, th { display: table-cell; padding: 1px; }
th { font-weight: bold; text-align: center; }
body { margin: 8px; font-size: 16px; }
h1 { font-size: 2em; margin: .67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: .75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: .83em 0; font-weight: bold; }
h4, p, blockquote, ul, ol, dl { margin: 1em 0; }
h5 { font-size: .83em; margin: 1.5em 0; font-weight: bold; }
h6 { font-size: .75em; margin: 1.67em 0; font-weight: bold; }
b, strong { font-weight: bold; }
i, em, cite, var, address { font-style: italic; }
pre, tt, code, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
a { color: #0000ee; text-decoration: underline; }
u { text-decoration: underline; }
br { display: block; }
hr { border: 1px inset; margin: .5em auto; }
center { text-align: center; }
img { display: inline-block; }
)CSS";

// A litehtml font handle is the address of one of these. The ascent is kept so draw_text can move
// from the top of litehtml's text box to cairo's baseline.
struct Font {
  std::string family;
  double size = 16;
  bool bold = false;
  bool italic = false;
  unsigned decoration = 0;
  double ascent = 0;
};

// Keeps only the first name of a comma list, drops every quote and trims spaces. For example,
// "\"Open Sans\", serif" becomes "Open Sans". A null, empty or all-space name becomes
// "sans-serif".
std::string firstFamily(const char* faceName) {
  std::string names = faceName != nullptr ? faceName : "";
  std::string first = names.substr(0, names.find(','));
  first.erase(std::remove(first.begin(), first.end(), '"'), first.end());
  first.erase(std::remove(first.begin(), first.end(), '\''), first.end());
  const size_t b = first.find_first_not_of(' ');
  const size_t e = first.find_last_not_of(' ');
  first = b == std::string::npos ? "" : first.substr(b, e - b + 1);
  return first.empty() ? "sans-serif" : first;
}

// Cairo keeps one current font per context, so this must run before each measurement or text draw
// that relies on this font.
void useFont(cairo_t* cr, const Font& f) {
  cairo_select_font_face(cr, f.family.c_str(),
                         f.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         f.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, f.size);
}

// Maps litehtml's 0-255 channels onto cairo's 0-1 range.
void setColour(cairo_t* cr, const litehtml::web_color& c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

}  // namespace

// The litehtml document container. Text is measured on `measure`, which always exists. Drawing
// goes to the cairo_t handed in as hdc, and only clipping uses `painting`, which is set just for
// the length of a paint() call.
struct TKPageRenderer::Impl : public litehtml::document_container {
  Impl() {
    // One pixel is enough, because only text extents are ever read from this surface.
    measureSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    measure = cairo_create(measureSurface);
    // Every document created from this context gets the default element styles above.
    context.load_master_stylesheet(kMasterCss);
  }
  virtual ~Impl() {
    // The document is dropped first, while the font list and the measuring context are still valid
    // for any callbacks it makes while being destroyed.
    document.reset();
    cairo_destroy(measure);
    cairo_surface_destroy(measureSurface);
  }

  // Clamps the size to 1..512 and treats a weight of 600 or more as bold, so 700 is bold and 500
  // is not. Metrics are rounded up from cairo's extents on the measuring context, and the x-height
  // comes from the glyph "x". The new Font is recorded in `fonts` and its address is returned as
  // the handle.
  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override {
    Font* f = new Font();
    f->family = firstFamily(faceName);
    // A page asking for size 0 gets 1, and one asking for 2000 gets 512.
    f->size = std::max(1, std::min(size, 512));
    f->bold = weight >= 600;
    f->italic = italic == litehtml::fontStyleItalic;
    f->decoration = decoration;
    useFont(measure, *f);
    cairo_font_extents_t fe;
    cairo_font_extents(measure, &fe);
    cairo_text_extents_t xe;
    cairo_text_extents(measure, "x", &xe);
    f->ascent = fe.ascent;
    if (fm != nullptr) {
      fm->ascent = static_cast<int>(std::ceil(fe.ascent));
      fm->descent = static_cast<int>(std::ceil(fe.descent));
      fm->height = static_cast<int>(std::ceil(fe.ascent + fe.descent));
      fm->x_height = static_cast<int>(std::ceil(xe.height));
      // Spaces are drawn too when the font is italic or decorated.
      fm->draw_spaces = f->italic || decoration != 0;
    }
    // Kept so delete_font can find and free the handle later.
    fonts.push_back(f);
    return reinterpret_cast<litehtml::uint_ptr>(f);
  }
  // The handle must be one returned by create_font. It is removed from the list and then freed.
  void delete_font(litehtml::uint_ptr hFont) override {
    Font* f = reinterpret_cast<Font*>(hFont);
    fonts.erase(std::remove(fonts.begin(), fonts.end(), f), fonts.end());
    delete f;
  }
  // Rounds the advance up, so layout never gives a run of text less room than it draws in. A null
  // font or text measures 0.
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
    const Font* f = reinterpret_cast<const Font*>(hFont);
    if (f == nullptr || text == nullptr) return 0;
    useFont(measure, *f);
    cairo_text_extents_t e;
    cairo_text_extents(measure, text, &e);
    return static_cast<int>(std::ceil(e.x_advance));
  }
  // Litehtml gives the top-left of the text box, but cairo draws from the baseline, so the font's
  // ascent is added to y. Underline and line-through are filled rectangles across the box's full
  // width.
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override {
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    const Font* f = reinterpret_cast<const Font*>(hFont);
    if (cr == nullptr || f == nullptr || text == nullptr) return;
    useFont(cr, *f);
    setColour(cr, color);
    cairo_move_to(cr, pos.x, pos.y + f->ascent);
    cairo_show_text(cr, text);
    if (f->decoration & litehtml::font_decoration_underline) {
      // The underline starts 1.5 px below the baseline, and it is size/14 thick but never under 1
      // px: 1 px at 14 px, 2 px at 28 px.
      const double y = pos.y + f->ascent + 1.5;
      cairo_rectangle(cr, pos.x, y, pos.width, std::max(1.0, f->size / 14));
      cairo_fill(cr);
    }
    if (f->decoration & litehtml::font_decoration_linethrough) {
      // The line-through is a 1 px line at the vertical middle of the box.
      cairo_rectangle(cr, pos.x, pos.y + pos.height / 2.0, pos.width, 1);
      cairo_fill(cr);
    }
  }
  // Assumes 96 dpi with integer division: 12pt gives 16 px and 10pt gives 13 px.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
  // A square marker fills its box and a circle marker is a 1 px ring. Every other type is drawn as
  // a filled disc. The radius is half the box's smaller side, and the shape is anchored at the
  // box's top-left corner.
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    if (cr == nullptr || marker.marker_type == litehtml::list_style_type_none) return;
    setColour(cr, marker.color);
    const double r = std::min(marker.pos.width, marker.pos.height) / 2.0;
    if (marker.marker_type == litehtml::list_style_type_square) {
      cairo_rectangle(cr, marker.pos.x, marker.pos.y, marker.pos.width, marker.pos.height);
      cairo_fill(cr);
    } else {
      cairo_arc(cr, marker.pos.x + r, marker.pos.y + r, r, 0, 2 * M_PI);
      if (marker.marker_type == litehtml::list_style_type_circle) {
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
      } else {
        cairo_fill(cr);
      }
    }
  }
  // Images are never fetched, and every image reports a size of 0 by 0.
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*,
                      litehtml::size& sz) override {
    sz.width = 0;
    sz.height = 0;
  }
  // Draws only a solid colour over the clip box; a fully transparent background draws nothing.
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    if (cr == nullptr || bg.color.alpha == 0) return;
    setColour(cr, bg.color);
    cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
    cairo_fill(cr);
  }
  // Each visible side is a filled rectangle of its own width, laid along the box edge. The bottom
  // and right sides are placed inward from the far edges. Every style other than none and hidden
  // is drawn solid, and corners are covered by both sides that meet there.
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b,
                    const litehtml::position& p, bool) override {
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    if (cr == nullptr) return;
    auto side = [cr](const litehtml::border& s, double x, double y, double w, double h) {
      if (s.width <= 0 || s.style == litehtml::border_style_none ||
          s.style == litehtml::border_style_hidden) {
        return;
      }
      setColour(cr, s.color);
      cairo_rectangle(cr, x, y, w, h);
      cairo_fill(cr);
    };
    // In doubles: a page can give a border any width, a negative one too.
    const double bottom = static_cast<double>(p.y) + p.height;
    const double right = static_cast<double>(p.x) + p.width;
    side(b.top, p.x, p.y, p.width, b.top.width);
    side(b.bottom, p.x, bottom - b.bottom.width, p.width, b.bottom.width);
    side(b.left, p.x, p.y, b.left.width, p.height);
    side(b.right, right - b.right.width, p.y, b.right.width, p.height);
  }
  // Litehtml passes the page title here while it parses. load() copies it to m_title once layout
  // is done.
  void set_caption(const litehtml::tchar_t* caption) override { title = caption ? caption : ""; }
  // A <base> href is resolved against the current base. If resolveUrl rejects it, baseUrl becomes
  // empty, and after that only absolute http(s) links resolve.
  void set_base_url(const litehtml::tchar_t* url) override {
    if (url != nullptr) baseUrl = resolveUrl(baseUrl, url);
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  // Litehtml calls this when a click is released over a link. linkAt() empties `clicked` before
  // each simulated click and reads it back afterwards.
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
    clicked = url != nullptr ? resolveUrl(baseUrl, url) : "";
  }
  void set_cursor(const litehtml::tchar_t*) override {}
  // Maps case byte by byte with the C library, so in the default C locale bytes of multi-byte
  // UTF-8 characters are left as they are. Every other transform, capitalize included, leaves the
  // text unchanged.
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase) {
      for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    } else if (tt == litehtml::text_transform_lowercase) {
      for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
  }
  // @import sheets are never fetched.
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  // Active only inside paint(). Each clip is a cairo save plus a rectangular clip, with the radii
  // not applied. The clip is counted so del_clip() restores exactly as many states, and paint()
  // can unwind any clips litehtml leaves open.
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool,
                bool) override {
    if (painting == nullptr) return;
    cairo_save(painting);
    cairo_rectangle(painting, pos.x, pos.y, pos.width, pos.height);
    cairo_clip(painting);
    ++clips;
  }
  // An unmatched call is ignored, so cairo's save and restore stay balanced.
  void del_clip() override {
    if (painting == nullptr || clips == 0) return;
    cairo_restore(painting);
    --clips;
  }
  // The viewport is in CSS pixels, that is device pixels divided by the scale.
  void get_client_rect(litehtml::position& client) const override {
    client = litehtml::position(0, 0, viewWidth, viewHeight);
  }
  // Returning null lets litehtml build its default element for every tag.
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*,
                                                    const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  // Media queries see the viewport in CSS pixels. The height equals the width during load() and
  // becomes the painted height divided by the scale once paint() runs.
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = viewWidth;
    media.height = media.device_height = viewHeight;
    media.color = 8;
    media.color_index = 0;
    media.monochrome = 0;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture = "";
  }

  // Holds the master stylesheet that every loaded document shares.
  litehtml::context context;
  // Null until a load() succeeds, and reset again at the start of every load().
  litehtml::document::ptr document;
  cairo_surface_t* measureSurface = nullptr;
  cairo_t* measure = nullptr;
  // Set only while paint() runs, so set_clip and del_clip do nothing otherwise.
  cairo_t* painting = nullptr;
  // Clip states saved on `painting` and not yet restored.
  int clips = 0;
  // Every font created by litehtml and not yet deleted.
  std::vector<Font*> fonts;
  std::string baseUrl;
  std::string title;
  std::string clicked;
  // Set by load() to the width divided by the scale: an 800 px view at scale 2 is 400 CSS pixels
  // wide.
  int viewWidth = 0;   // CSS pixels
  int viewHeight = 0;
  // Device pixels per CSS pixel, kept between 0.25 and 8 by load().
  float scale = 1;
};

TKPageRenderer::TKPageRenderer() : m_impl(new Impl()) {}

TKPageRenderer::~TKPageRenderer() = default;

namespace {

// True when no element lies deeper than the element limit and no table
// inside more tables than the table limit. Walks without recursion.
bool withinNesting(const litehtml::element::ptr& root) {
  struct Step {
    litehtml::element::ptr element;
    int depth;
    int tables;
  };
  std::vector<Step> stack;
  // The root starts at depth 0, and a table counts itself, so a table at the root already has a
  // count of 1.
  if (root) stack.push_back({root, 0, 0});
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    const litehtml::tchar_t* tag = step.element->get_tagName();
    // A table's own count is checked here and then handed to its children.
    const int tables = step.tables + (tag != nullptr && std::strcmp(tag, "table") == 0 ? 1 : 0);
    if (step.depth > TKPageRenderer::kMaxElementNesting ||
        tables > TKPageRenderer::kMaxTableNesting) {
      return false;
    }
    for (size_t i = 0; i < step.element->get_children_count(); ++i) {
      stack.push_back({step.element->get_child(static_cast<int>(i)), step.depth + 1, tables});
    }
  }
  return true;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The characters the HTML tokenizer treats as whitespace.
bool isHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (name == n) return true;
  }
  return false;
}

// Elements the parser makes again inside every new block while they stay
// open (a page of them can multiply the elements it builds).
const char* const kFormatting[] = {"a",     "b",      "big",    "code", "em", "font", "i",
                                   "nobr",  "s",      "small",  "strike", "strong", "tt", "u"};
// One counter in PageScan::m_reopen exists for each name above, at the same index.
constexpr int kFormattingCount = sizeof(kFormatting) / sizeof(kFormatting[0]);

// Gives the element's slot in kFormatting, or -1 when it is not a formatting element.
int formattingIndex(const std::string& name) {
  for (int i = 0; i < kFormattingCount; ++i) {
    if (name == kFormatting[i]) return i;
  }
  return -1;
}

// These never get an end tag, so the scan never pushes them as open.
bool isVoid(const std::string& name) {
  return isOneOf(name, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr",
                        "image", "img", "input", "keygen", "link", "meta", "param", "source",
                        "track", "wbr"});
}

// Elements an end tag of another name does not close past.
bool isScopeMarker(const std::string& name) {
  return isOneOf(name, {"applet", "caption", "html", "marquee", "object", "table", "td", "template",
                        "th"});
}

// The parser's "special" elements: an end tag of an ordinary element
// (a span, say) never closes past one of them.
bool isSpecial(const std::string& name) {
  return isScopeMarker(name) ||
         isOneOf(name, {"address", "area", "article", "aside", "base", "basefont", "bgsound",
                        "blockquote", "body", "br", "button", "center", "col", "colgroup", "dd",
                        "details", "dir", "div", "dl", "dt", "embed", "fieldset", "figcaption",
                        "figure", "footer", "form", "frame", "frameset", "h1", "h2", "h3", "h4",
                        "h5", "h6", "head", "header", "hgroup", "hr", "iframe", "img", "input",
                        "li", "link", "listing", "main", "menu", "meta", "nav", "noembed",
                        "noframes", "noscript", "ol", "p", "param", "plaintext", "pre", "script",
                        "section", "select", "source", "style", "summary", "tbody", "textarea",
                        "tfoot", "thead", "title", "tr", "track", "ul", "wbr", "xmp"});
}

// Start tags that close an open paragraph.
bool closesParagraph(const std::string& name) {
  return isOneOf(name, {"address", "article", "aside", "blockquote", "center", "details", "dialog",
                        "dir", "div", "dl", "fieldset", "figcaption", "figure", "footer", "form",
                        "h1", "h2", "h3", "h4", "h5", "h6", "header", "hgroup", "hr", "li",
                        "listing", "main", "menu", "nav", "ol", "p", "pre", "section", "summary",
                        "ul", "dd", "dt"});
}

// Elements whose end tag closes everything opened inside them (when in
// scope); the end tag of any other element closes nothing past a special one.
bool closesWhatIsInside(const std::string& name) {
  return isOneOf(name, {"address", "applet", "article", "aside", "blockquote", "button", "caption",
                        "center", "colgroup", "dd", "details", "dialog", "dir", "div", "dl", "dt",
                        "fieldset", "figcaption", "figure", "footer", "h1", "h2", "h3", "h4", "h5",
                        "h6", "header", "hgroup", "li", "listing", "main", "marquee", "menu", "nav",
                        "object", "ol", "p", "pre", "section", "select", "summary", "table",
                        "tbody", "td", "tfoot", "th", "thead", "tr", "ul"});
}

// The content of these elements is skipped up to their end tag instead of being scanned for tags.
bool isRawText(const std::string& name) {
  return isOneOf(name, {"iframe", "noembed", "noframes", "script", "style", "textarea", "title",
                        "xmp"});
}

// One pass over the raw text, before any parsing: a linear estimate of the
// elements the HTML parser opens and how deep they nest, after its rules for
// end tags and for tags that close others (a paragraph by a block, a list
// item by the next, table cells by the next row). The parser's own work
// grows with the depth of what is open times the number of tags, and
// formatting elements (bold, links) closed by the end of their block are
// opened again in every block that follows: a page past the tag count, the
// nesting limit or a few such open formatting elements is refused unread.
class PageScan {
 public:
  // Only a reference is held, so the text must outlive the scan.
  explicit PageScan(const std::string& text) : m_text(text) {}

  // Moves one character or one tag at a time and stops as soon as any limit fails. Text that is
  // not whitespace reopens the pending formatting elements, since the parser recreates them before
  // that text.
  bool allowed() {
    const size_t n = m_text.size();
    size_t i = 0;
    while (i < n && m_ok) {
      const char c = m_text[i];
      if (c != '<') {
        if (!isHtmlSpace(c)) reopenFormatting();
        ++i;
        continue;
      }
      // Comments hold no tags and are skipped whole.
      if (m_text.compare(i, 4, "<!--") == 0) {
        i = commentEnd(i + 4);
      } else if (i + 1 < n && (m_text[i + 1] == '!' || m_text[i + 1] == '?')) {
        i = skipTo(i + 2, ">");
      } else if (i + 2 < n && m_text[i + 1] == '/' && isAsciiLetter(m_text[i + 2])) {
        std::string name;
        i = readTag(i + 2, &name);
        endTag(name);
      } else if (i + 1 < n && m_text[i + 1] == '/') {
        i = skipTo(i + 2, ">");
      } else if (i + 1 < n && isAsciiLetter(m_text[i + 1])) {
        std::string name;
        i = readTag(i + 1, &name);
        startTag(name);
        // After <plaintext> the parser reads everything as text, so nothing more can open and the
        // scan ends with the page allowed.
        if (name == "plaintext") break;  // the rest is text
        if (isRawText(name)) {
          const size_t end = rawTextEnd(i, name);
          // Style sheets are counted and checked. Other raw-text content is just skipped.
          if (name == "style" && !styleWithinLimits(i, end)) m_ok = false;
          i = end;
        }
      } else {
        // A '<' that starts no tag is ordinary text.
        reopenFormatting();
        ++i;
      }
    }
    return m_ok;
  }

 private:
  // Past the end of "text" from `from`, or the end of the page.
  size_t skipTo(size_t from, const char* text) const {
    // Returns the page end when the text is not found, so a scan never runs past the text.
    const size_t at = m_text.find(text, from);
    return at == std::string::npos ? m_text.size() : at + std::strlen(text);
  }

  // "<!-->" and "<!--->" close at once. Otherwise the comment ends at the earlier of "-->" and
  // "--!>", so "<!-- a --!> b -->" ends after "--!>".
  size_t commentEnd(size_t from) const {
    if (m_text.compare(from, 1, ">") == 0) return from + 1;
    if (m_text.compare(from, 2, "->") == 0) return from + 2;
    return std::min(skipTo(from, "-->"), skipTo(from, "--!>"));
  }

  // Where the text of a script (or another raw-text element) ends: at the
  // next end tag of its name.
  size_t rawTextEnd(size_t from, const std::string& name) const {
    // The name is already lower case, and the page's letters are lowered to compare. Because the
    // end tag must be followed by a space, '/' or '>', "</scripts>" does not close a script, and
    // neither does a bare "</style" at the very end of the page. The position of "</" is returned
    // so the main loop then reads that end tag.
    const size_t n = m_text.size();
    for (size_t at = m_text.find("</", from); at != std::string::npos;
         at = m_text.find("</", at + 2)) {
      size_t k = 0;
      while (k < name.size() && at + 2 + k < n &&
             std::tolower(static_cast<unsigned char>(m_text[at + 2 + k])) == name[k]) {
        ++k;
      }
      if (k == name.size() && at + 2 + k < n) {
        const char after = m_text[at + 2 + k];
        if (isHtmlSpace(after) || after == '/' || after == '>') return at;
      }
    }
    return n;
  }

  // A style sheet's selectors are parsed by the layout library one part
  // inside the next, each level splitting what is left again: the parts of
  // every selector (and of every other run of the sheet between braces,
  // semicolons and commas) are counted, and the sheet's size bounded.
  bool styleWithinLimits(size_t from, size_t to) {
    // The byte total is summed over every style element on the page, not per sheet.
    m_styleBytes += to - from;
    if (m_styleBytes > TKPageRenderer::kMaxStyleBytes) return false;
    // A part is a run of characters between spaces, combinators or brackets. In "div p > a.b {"
    // there are three parts: div, p and a.b. Declarations count the same way, so "color: red" has
    // two parts.
    int parts = 0;
    bool inPart = false;
    for (size_t k = from; k < to; ++k) {
      const char c = m_text[k];
      if (c == '{' || c == '}' || c == ';' || c == ',') {
        parts = 0;
        inPart = false;
      } else if (isHtmlSpace(c) || c == '>' || c == '+' || c == '~' || c == '(' || c == ')' ||
                 c == '[' || c == ']') {
        inPart = false;
      } else if (!inPart) {
        inPart = true;
        if (++parts > TKPageRenderer::kMaxSelectorParts) return false;
      }
    }
    return true;
  }

  // Reads a tag's name (lower case) and skips its attributes, quoted values
  // included, to just past its '>'.
  size_t readTag(size_t from, std::string* name) const {
    const size_t n = m_text.size();
    size_t i = from;
    while (i < n && !isHtmlSpace(m_text[i]) && m_text[i] != '/' && m_text[i] != '>') {
      // Longer names keep only their first 16 characters, which is enough to tell every name the
      // scan checks.
      if (name->size() < 16) {
        *name += static_cast<char>(std::tolower(static_cast<unsigned char>(m_text[i])));
      }
      ++i;
    }
    // A quote counts as one only after '='. Spaces do not clear that state, so `title = "a>b"`
    // skips past its '>'. A quote that is never closed takes the rest of the page.
    bool afterEquals = false;
    while (i < n) {
      const char c = m_text[i];
      if (c == '>') return i + 1;
      if ((c == '"' || c == '\'') && afterEquals) {
        const size_t close = m_text.find(c, i + 1);
        if (close == std::string::npos) return n;
        i = close + 1;
        afterEquals = false;
        continue;
      }
      if (c == '=') {
        afterEquals = true;
      } else if (!isHtmlSpace(c)) {
        afterEquals = false;
      }
      ++i;
    }
    return n;
  }

  // Pending formatting elements count as open, because each is pushed again before the next text
  // or ordinary tag.
  int depth() const { return static_cast<int>(m_open.size()) + m_reopenTotal; }

  void push(const std::string& name) {
    m_open.push_back(name);
    if (depth() > TKPageRenderer::kMaxElementNesting) m_ok = false;
  }

  // Pops the open elements down to `index`; formatting elements closed on
  // the way stay to be opened again.
  void popTo(size_t index) {
    // With [div, p, b, i] open, popTo(1) for a closed paragraph pops i and b and marks both to
    // reopen. The p at index 1 itself is not counted. More than kMaxReopened pending elements
    // refuses the page.
    while (m_open.size() > index) {
      const int f = formattingIndex(m_open.back());
      if (m_open.size() - 1 > index && f >= 0) {
        ++m_reopen[f];
        if (++m_reopenTotal > kMaxReopened) m_ok = false;
      }
      m_open.pop_back();
    }
  }

  // Index of the nearest open element named in `names`, searched from the
  // innermost up to (not past) an element named in `stops`; -1 when none.
  long find(std::initializer_list<const char*> names, std::initializer_list<const char*> stops,
            bool lowest = false) const {
    // With lowest set, the search keeps going and returns the outermost match below the stop. With
    // [table, tr, td] open, a new row finds the tr at index 1, so that whole row is closed.
    long found = -1;
    for (long k = static_cast<long>(m_open.size()) - 1; k >= 0; --k) {
      if (isOneOf(m_open[k], names)) {
        found = k;
        if (!lowest) return found;
        continue;
      }
      if (isOneOf(m_open[k], stops)) break;
    }
    return found;
  }

  void reopenFormatting() {
    if (m_reopenTotal == 0) return;
    for (int f = 0; f < kFormattingCount; ++f) {
      // They are pushed in kFormatting order, without push(), since depth() already counted them.
      for (; m_reopen[f] > 0; --m_reopen[f]) m_open.push_back(kFormatting[f]);
    }
    m_reopenTotal = 0;
  }

  void startTag(const std::string& name) {
    // Every start tag counts toward the limit, void ones included.
    if (++m_tags > TKPageRenderer::kMaxPageTags) {
      m_ok = false;
      return;
    }
    // Special elements such as div do not reopen formatting at their start tag; later text inside
    // them does.
    if (!isSpecial(name)) reopenFormatting();
    // This is the parser's button scope: the scope markers plus button.
    const std::initializer_list<const char*> paragraphScope = {
        "applet", "button", "caption", "html", "marquee", "object", "table", "td", "template", "th"};
    if (closesParagraph(name)) {
      const long p = find({"p"}, paragraphScope);
      if (p >= 0) popTo(static_cast<size_t>(p));
    }
    long closed = -1;
    if (name == "li") {
      closed = find({"li"}, {"ol", "ul", "menu", "dir", "table", "td", "th", "html"});
    } else if (name == "dd" || name == "dt") {
      closed = find({"dd", "dt"}, {"dl", "table", "td", "th", "html"});
    } else if (name == "td" || name == "th") {
      closed = find({"td", "th"}, {"tr", "table", "html"});
    } else if (name == "tr") {
      closed = find({"tr", "td", "th"}, {"table", "html"}, true);
    } else if (name == "thead" || name == "tbody" || name == "tfoot") {
      closed = find({"thead", "tbody", "tfoot", "tr", "td", "th"}, {"table", "html"}, true);
    } else if (name == "option" || name == "optgroup") {
      closed = find(name == "option" ? std::initializer_list<const char*>{"option"}
                                     : std::initializer_list<const char*>{"option", "optgroup"},
                    {"select", "html"}, true);
    } else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6' &&
               !m_open.empty() && m_open.back().size() == 2 && m_open.back()[0] == 'h' &&
               m_open.back()[1] >= '1' && m_open.back()[1] <= '6') {
      closed = static_cast<long>(m_open.size()) - 1;
    }
    if (closed >= 0) popTo(static_cast<size_t>(closed));
    if (!isVoid(name)) push(name);
  }

  void endTag(const std::string& name) {
    // These end tags never close anything in the parser, so they are ignored here.
    if (name == "html" || name == "body" || name == "br") return;
    const int f = formattingIndex(name);
    if (f >= 0) {
      // Only a well-nested one is counted closed; a misnested one is left
      // open here (the parser moves elements around for it).
      bool open = false;
      for (const std::string& e : m_open) open = open || e == name;
      // Only the innermost element is popped. If the name is not open at all, one pending reopen
      // of it is cancelled instead.
      if (!m_open.empty() && m_open.back() == name) {
        m_open.pop_back();
      } else if (!open && m_reopen[f] > 0) {
        --m_reopen[f];
        --m_reopenTotal;
      }
      return;
    }
    const bool throughSpecial = closesWhatIsInside(name);
    // With [div, span] open, "</div>" closes both. With [span, div] open, "</span>" stops at the
    // special div and closes nothing.
    for (long k = static_cast<long>(m_open.size()) - 1; k >= 0; --k) {
      const std::string& e = m_open[k];
      if (e == name) {
        popTo(static_cast<size_t>(k));
        return;
      }
      if (isScopeMarker(e) || isRawText(e) || (!throughSpecial && isSpecial(e)) ||
          (name == "li" && (e == "ol" || e == "ul")) || (name == "p" && e == "button")) {
        return;
      }
    }
  }

  // How many closed formatting elements may wait to be reopened at once.
  static constexpr int kMaxReopened = 8;

  const std::string& m_text;
  // The elements the parser would hold open, outermost first.
  std::vector<std::string> m_open;
  int m_reopen[kFormattingCount] = {};
  int m_reopenTotal = 0;
  size_t m_tags = 0;
  size_t m_styleBytes = 0;
  bool m_ok = true;
};

// The tree the HTML parser builds, measured without recursion: no element
// deeper than the element limit, no table inside more tables than the table
// limit and no more nodes than the node limit. The layout library builds
// its own elements from the same tree recursively, and its styling work
// grows with depth times size.
bool parsedShapeAllowed(const std::string& text) {
  // A failed parse refuses the page.
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, text.data(), text.size());
  if (output == nullptr) return false;
  struct Step {
    const GumboNode* node;
    int depth;
    int tables;
  };
  std::vector<Step> stack;
  stack.push_back({output->root, 0, 0});
  size_t nodes = 0;
  bool allowed = true;
  while (!stack.empty() && allowed) {
    const Step step = stack.back();
    stack.pop_back();
    // Every node counts toward the limit, text and comments included.
    if (++nodes > TKPageRenderer::kMaxPageNodes) {
      allowed = false;
      break;
    }
    // Only elements and templates have children to walk.
    if (step.node->type != GUMBO_NODE_ELEMENT && step.node->type != GUMBO_NODE_TEMPLATE) continue;
    const GumboElement& element = step.node->v.element;
    const int tables = step.tables + (element.tag == GUMBO_TAG_TABLE ? 1 : 0);
    if (step.depth > TKPageRenderer::kMaxElementNesting ||
        tables > TKPageRenderer::kMaxTableNesting) {
      allowed = false;
      break;
    }
    for (unsigned int i = 0; i < element.children.length; ++i) {
      stack.push_back({static_cast<const GumboNode*>(element.children.data[i]), step.depth + 1,
                       tables});
    }
  }
  // Reached on every outcome, since a refusal leaves the loop with break.
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return allowed;
}

}  // namespace

bool TKPageRenderer::load(const std::string& html, const std::string& baseUrl, int width,
                          float scale) {
  // The previous page is dropped first, so a failed load leaves nothing loaded.
  m_impl->document.reset();
  m_title.clear();
  // Rejects an empty or oversized page, a width outside 1..kMaxSide and a scale outside 0.25..8.
  // The negated range test also rejects NaN.
  if (html.empty() || html.size() > kMaxPageBytes || width <= 0 || width > kMaxSide ||
      !(scale >= 0.25f && scale <= 8)) {
    return false;
  }
  m_impl->baseUrl = baseUrl;
  m_impl->title.clear();
  m_impl->scale = scale;
  m_impl->viewWidth = std::max(1, static_cast<int>(width / scale));
  // The height is provisional until paint() sets it from the painted height.
  m_impl->viewHeight = m_impl->viewWidth;
  // The parser wants a terminated text without embedded zero bytes.
  const std::string text(html.c_str());
  // Refused before the layout library reads it: that library parses and
  // styles recursively, and a page of deeply nested tags (a few kilobytes of
  // them) would take minutes or overflow the stack.
  if (!PageScan(text).allowed()) {
    // The cheap raw scan runs first, then the gumbo tree check, then the check of litehtml's own
    // tree. Each is stricter about shape than the one before.
    engine2d::CCLog("TKPageRenderer: page refused unread: too many tags, or nested too deep");
    return false;
  }
  if (!parsedShapeAllowed(text)) {
    engine2d::CCLog("TKPageRenderer: page refused: elements or tables nested too deep, or too many");
    return false;
  }
  m_impl->document = litehtml::document::createFromString(text.c_str(), m_impl.get(),
                                                          &m_impl->context);
  if (!m_impl->document) return false;
  if (!withinNesting(m_impl->document->root())) {
    engine2d::CCLog("TKPageRenderer: page refused: elements or tables nested too deep");
    m_impl->document.reset();
    return false;
  }
  // Layout is done once, at the CSS width. A later paint() with another height does not run it
  // again.
  m_impl->document->render(m_impl->viewWidth);
  m_title = m_impl->title;
  return true;
}

bool TKPageRenderer::isLoaded() const { return m_impl->document != nullptr; }

int TKPageRenderer::getPageHeight() const {
  if (!m_impl->document) return 0;
  // The document height in CSS pixels times the scale, rounded up: 1001 at scale 1.5 gives 1502.
  return static_cast<int>(std::ceil(m_impl->document->height() * m_impl->scale));
}

std::vector<unsigned char> TKPageRenderer::paint(int width, int height, int scrollY) {
  // The buffer is always width times height RGBA, zero-filled. So with nothing loaded, or a zero
  // side, the result is transparent.
  width = std::max(0, std::min(width, static_cast<int>(kMaxSide)));
  height = std::max(0, std::min(height, static_cast<int>(kMaxSide)));
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0);
  if (!m_impl->document || width == 0 || height == 0) return rgba;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  const float s = m_impl->scale;
  // Litehtml works in CSS pixels; the scale maps them to device pixels.
  cairo_scale(cr, s, s);
  // Media features now report the painted height, but the layout from load() is kept.
  m_impl->viewHeight = std::max(1, static_cast<int>(height / s));
  // The clip is in the painted area's own terms (after the scroll's
  // offset): from its top, not from the page's scroll position, or every
  // element below the first screen would be clipped away.
  litehtml::position clip(0, 0, static_cast<int>(width / s) + 1, static_cast<int>(height / s) + 1);
  m_impl->painting = cr;
  m_impl->clips = 0;
  // scrollY is in device pixels, so it is divided by the scale and moves the page up.
  m_impl->document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0,
                         -static_cast<int>(scrollY / s), &clip);
  while (m_impl->clips > 0) m_impl->del_clip();
  m_impl->painting = nullptr;
  cairo_destroy(cr);
  // The flush must come before the pixel data is read directly.
  cairo_surface_flush(surface);
  // Cairo keeps premultiplied native-endian ARGB words; hand out straight RGBA.
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    unsigned char* out = rgba.data() + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      // Reading the pixel as a 32-bit word gives the channels by shift on either byte order.
      const uint32_t p = row[x];
      const unsigned a = p >> 24;
      unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      // Undoes premultiplication: alpha 128 with red 64 gives red 127. A zero alpha keeps zero
      // colour, and the cap stops rounding from going past 255.
      if (a != 0 && a != 255) {
        r = std::min(255u, r * 255 / a);
        g = std::min(255u, g * 255 / a);
        b = std::min(255u, b * 255 / a);
      }
      out[x * 4] = static_cast<unsigned char>(r);
      out[x * 4 + 1] = static_cast<unsigned char>(g);
      out[x * 4 + 2] = static_cast<unsigned char>(b);
      out[x * 4 + 3] = static_cast<unsigned char>(a);
    }
  }
  cairo_surface_destroy(surface);
  return rgba;
}

std::string TKPageRenderer::linkAt(int x, int y, int scrollY) {
  if (!m_impl->document) return "";
  const float s = m_impl->scale;
  // The point is in device pixels within the view. The document point adds the scroll and divides
  // by the scale, while the client point divides only the view point.
  const int px = static_cast<int>(x / s);
  const int py = static_cast<int>((y + scrollY) / s);
  litehtml::position::vector redraw;
  m_impl->clicked.clear();
  m_impl->document->on_lbutton_down(px, py, static_cast<int>(x / s), static_cast<int>(y / s),
                                    redraw);
  // A press and a release at the same point act as a click. Litehtml reports a link through
  // on_anchor_click, otherwise `clicked` stays empty.
  m_impl->document->on_lbutton_up(px, py, static_cast<int>(x / s), static_cast<int>(y / s),
                                  redraw);
  return m_impl->clicked;
}

std::string TKPageRenderer::resolveUrl(const std::string& base, const std::string& href) {
  auto hasScheme = [](const std::string& u) {
    // Only http and https count as schemes.
    return u.compare(0, 7, "http://") == 0 || u.compare(0, 8, "https://") == 0;
  };
  if (href.empty()) return "";
  if (hasScheme(href)) return href;
  // A colon before the first slash, or anywhere when there is no slash, marks another scheme such
  // as mailto, and the href is refused.
  if (href.find(':') != std::string::npos && href.find(':') < href.find('/')) return "";
  // A relative href needs an http(s) base, otherwise it is refused.
  if (!hasScheme(base)) return "";
  // The origin is the scheme and host, up to the first slash after "//".
  const size_t originEnd = base.find('/', base.find("//") + 2);
  const std::string origin = originEnd == std::string::npos ? base : base.substr(0, originEnd);
  // A scheme-relative href keeps the base's scheme.
  if (href.compare(0, 2, "//") == 0) return base.substr(0, base.find("//")) + href;
  if (href[0] == '/') return origin + href;
  std::string folder = originEnd == std::string::npos ? origin + "/" : base;
  // The query and fragment are cut before the last slash is found, so a slash inside "?a/b" is not
  // taken as a folder.
  folder = folder.substr(0, folder.find_first_of("?#"));
  folder = folder.substr(0, folder.rfind('/') + 1);
  // Keeps the folder from falling back inside the scheme's "//". With a base path of /d/p.html,
  // the href a.png becomes the origin plus /d/a.png.
  if (folder.size() < origin.size() + 1) folder = origin + "/";
  return folder + href;
}

}  // namespace TillKeep
