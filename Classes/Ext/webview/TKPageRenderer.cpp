#include "Ext/webview/TKPageRenderer.h"

#include <cairo.h>
#include <litehtml/litehtml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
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

struct Font {
  std::string family;
  double size = 16;
  bool bold = false;
  bool italic = false;
  unsigned decoration = 0;
  double ascent = 0;
};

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

void useFont(cairo_t* cr, const Font& f) {
  cairo_select_font_face(cr, f.family.c_str(),
                         f.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         f.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, f.size);
}

void setColour(cairo_t* cr, const litehtml::web_color& c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

}  // namespace

struct TKPageRenderer::Impl : public litehtml::document_container {
  Impl() {
    measureSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    measure = cairo_create(measureSurface);
    context.load_master_stylesheet(kMasterCss);
  }
  virtual ~Impl() {
    document.reset();
    cairo_destroy(measure);
    cairo_surface_destroy(measureSurface);
  }

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override {
    Font* f = new Font();
    f->family = firstFamily(faceName);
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
      fm->draw_spaces = f->italic || decoration != 0;
    }
    fonts.push_back(f);
    return reinterpret_cast<litehtml::uint_ptr>(f);
  }
  void delete_font(litehtml::uint_ptr hFont) override {
    Font* f = reinterpret_cast<Font*>(hFont);
    fonts.erase(std::remove(fonts.begin(), fonts.end(), f), fonts.end());
    delete f;
  }
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
    const Font* f = reinterpret_cast<const Font*>(hFont);
    if (f == nullptr || text == nullptr) return 0;
    useFont(measure, *f);
    cairo_text_extents_t e;
    cairo_text_extents(measure, text, &e);
    return static_cast<int>(std::ceil(e.x_advance));
  }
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
      const double y = pos.y + f->ascent + 1.5;
      cairo_rectangle(cr, pos.x, y, pos.width, std::max(1.0, f->size / 14));
      cairo_fill(cr);
    }
    if (f->decoration & litehtml::font_decoration_linethrough) {
      cairo_rectangle(cr, pos.x, pos.y + pos.height / 2.0, pos.width, 1);
      cairo_fill(cr);
    }
  }
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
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
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*,
                      litehtml::size& sz) override {
    sz.width = 0;
    sz.height = 0;
  }
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    if (cr == nullptr || bg.color.alpha == 0) return;
    setColour(cr, bg.color);
    cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
    cairo_fill(cr);
  }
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
  void set_caption(const litehtml::tchar_t* caption) override { title = caption ? caption : ""; }
  void set_base_url(const litehtml::tchar_t* url) override {
    if (url != nullptr) baseUrl = resolveUrl(baseUrl, url);
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
    clicked = url != nullptr ? resolveUrl(baseUrl, url) : "";
  }
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    if (tt == litehtml::text_transform_uppercase) {
      for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    } else if (tt == litehtml::text_transform_lowercase) {
      for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
  }
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool,
                bool) override {
    if (painting == nullptr) return;
    cairo_save(painting);
    cairo_rectangle(painting, pos.x, pos.y, pos.width, pos.height);
    cairo_clip(painting);
    ++clips;
  }
  void del_clip() override {
    if (painting == nullptr || clips == 0) return;
    cairo_restore(painting);
    --clips;
  }
  void get_client_rect(litehtml::position& client) const override {
    client = litehtml::position(0, 0, viewWidth, viewHeight);
  }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*,
                                                    const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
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

  litehtml::context context;
  litehtml::document::ptr document;
  cairo_surface_t* measureSurface = nullptr;
  cairo_t* measure = nullptr;
  cairo_t* painting = nullptr;
  int clips = 0;
  std::vector<Font*> fonts;
  std::string baseUrl;
  std::string title;
  std::string clicked;
  int viewWidth = 0;   // CSS pixels
  int viewHeight = 0;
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
  if (root) stack.push_back({root, 0, 0});
  while (!stack.empty()) {
    Step step = stack.back();
    stack.pop_back();
    const litehtml::tchar_t* tag = step.element->get_tagName();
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

}  // namespace

bool TKPageRenderer::load(const std::string& html, const std::string& baseUrl, int width,
                          float scale) {
  m_impl->document.reset();
  m_title.clear();
  if (html.empty() || html.size() > kMaxPageBytes || width <= 0 || width > kMaxSide ||
      !(scale >= 0.25f && scale <= 8)) {
    return false;
  }
  m_impl->baseUrl = baseUrl;
  m_impl->title.clear();
  m_impl->scale = scale;
  m_impl->viewWidth = std::max(1, static_cast<int>(width / scale));
  m_impl->viewHeight = m_impl->viewWidth;
  // The parser wants a terminated text without embedded zero bytes.
  const std::string text(html.c_str());
  m_impl->document = litehtml::document::createFromString(text.c_str(), m_impl.get(),
                                                          &m_impl->context);
  if (!m_impl->document) return false;
  if (!withinNesting(m_impl->document->root())) {
    engine2d::CCLog("TKPageRenderer: page refused: elements or tables nested too deep");
    m_impl->document.reset();
    return false;
  }
  m_impl->document->render(m_impl->viewWidth);
  m_title = m_impl->title;
  return true;
}

bool TKPageRenderer::isLoaded() const { return m_impl->document != nullptr; }

int TKPageRenderer::getPageHeight() const {
  if (!m_impl->document) return 0;
  return static_cast<int>(std::ceil(m_impl->document->height() * m_impl->scale));
}

std::vector<unsigned char> TKPageRenderer::paint(int width, int height, int scrollY) {
  width = std::max(0, std::min(width, static_cast<int>(kMaxSide)));
  height = std::max(0, std::min(height, static_cast<int>(kMaxSide)));
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0);
  if (!m_impl->document || width == 0 || height == 0) return rgba;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  const float s = m_impl->scale;
  cairo_scale(cr, s, s);
  m_impl->viewHeight = std::max(1, static_cast<int>(height / s));
  litehtml::position clip(0, static_cast<int>(scrollY / s), static_cast<int>(width / s) + 1,
                          static_cast<int>(height / s) + 1);
  m_impl->painting = cr;
  m_impl->clips = 0;
  m_impl->document->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0,
                         -static_cast<int>(scrollY / s), &clip);
  while (m_impl->clips > 0) m_impl->del_clip();
  m_impl->painting = nullptr;
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // Cairo keeps premultiplied native-endian ARGB words; hand out straight RGBA.
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    unsigned char* out = rgba.data() + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      const unsigned a = p >> 24;
      unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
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
  const int px = static_cast<int>(x / s);
  const int py = static_cast<int>((y + scrollY) / s);
  litehtml::position::vector redraw;
  m_impl->clicked.clear();
  m_impl->document->on_lbutton_down(px, py, static_cast<int>(x / s), static_cast<int>(y / s),
                                    redraw);
  m_impl->document->on_lbutton_up(px, py, static_cast<int>(x / s), static_cast<int>(y / s),
                                  redraw);
  return m_impl->clicked;
}

std::string TKPageRenderer::resolveUrl(const std::string& base, const std::string& href) {
  auto hasScheme = [](const std::string& u) {
    return u.compare(0, 7, "http://") == 0 || u.compare(0, 8, "https://") == 0;
  };
  if (href.empty()) return "";
  if (hasScheme(href)) return href;
  if (href.find(':') != std::string::npos && href.find(':') < href.find('/')) return "";
  if (!hasScheme(base)) return "";
  const size_t originEnd = base.find('/', base.find("//") + 2);
  const std::string origin = originEnd == std::string::npos ? base : base.substr(0, originEnd);
  if (href.compare(0, 2, "//") == 0) return base.substr(0, base.find("//")) + href;
  if (href[0] == '/') return origin + href;
  std::string folder = originEnd == std::string::npos ? origin + "/" : base;
  folder = folder.substr(0, folder.find_first_of("?#"));
  folder = folder.substr(0, folder.rfind('/') + 1);
  if (folder.size() < origin.size() + 1) folder = origin + "/";
  return folder + href;
}

}  // namespace TillKeep
