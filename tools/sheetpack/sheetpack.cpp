// sheetpack: packs PNG images into one sprite sheet and writes the sheet's
// frame property list in format 2 (the keys "frame", "offset", "rotated",
// "sourceSize"; "metadata" with "format" 2, "size" and "textureFileName").
//
//   sheetpack -o out/hero.png [--plist out/hero.plist] [--rotate] [--trim]
//             [--padding N] [--max-size N] [--pot] [--texture-name NAME]
//             images/walk_1.png images/walk_2.png ...
//
// Each frame is named after its file (the last path component, with its
// extension). --trim cuts fully transparent borders; the offset and source
// size keep the image where it was. --rotate stores images that are wider
// than tall turned 90 degrees clockwise, which packs rows of wide images
// tighter. Pixels are copied unchanged (straight alpha, 8 bits per channel).
// The result is deterministic: the same inputs give the same sheet.

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

struct Image {
  std::string name;
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> rgba;  // rows top-down
};

struct Frame {
  Image image;
  // The trimmed part of the image.
  unsigned trimX = 0, trimY = 0, trimW = 0, trimH = 0;
  bool rotated = false;
  // Place in the sheet (of the stored, possibly rotated, rectangle).
  unsigned x = 0, y = 0;
  unsigned storedW() const { return rotated ? trimH : trimW; }
  unsigned storedH() const { return rotated ? trimW : trimH; }
};

struct Options {
  std::string output;
  std::string plist;
  std::string textureName;
  bool rotate = false;
  bool trim = false;
  bool pot = false;
  unsigned padding = 1;
  unsigned maxSize = 2048;
  std::vector<std::string> inputs;
};

void usage() {
  std::fprintf(stderr,
               "usage: sheetpack -o SHEET.png [--plist SHEET.plist] [--rotate] [--trim]\n"
               "                 [--padding N] [--max-size N] [--pot] [--texture-name NAME]\n"
               "                 IMAGE.png...\n");
}

bool parseUnsigned(const char* text, unsigned* out) {
  char* end = nullptr;
  const unsigned long v = std::strtoul(text, &end, 10);
  if (end == text || *end != '\0' || v > 65535) {
    return false;
  }
  *out = static_cast<unsigned>(v);
  return true;
}

bool parseArgs(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "sheetpack: %s needs a value\n", what);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "-o" || a == "--output") {
      const char* v = value("--output");
      if (!v) return false;
      o->output = v;
    } else if (a == "--plist") {
      const char* v = value("--plist");
      if (!v) return false;
      o->plist = v;
    } else if (a == "--texture-name") {
      const char* v = value("--texture-name");
      if (!v) return false;
      o->textureName = v;
    } else if (a == "--padding") {
      const char* v = value("--padding");
      if (!v || !parseUnsigned(v, &o->padding)) return false;
    } else if (a == "--max-size") {
      const char* v = value("--max-size");
      if (!v || !parseUnsigned(v, &o->maxSize) || o->maxSize == 0) return false;
    } else if (a == "--rotate") {
      o->rotate = true;
    } else if (a == "--trim") {
      o->trim = true;
    } else if (a == "--pot") {
      o->pot = true;
    } else if (a == "-h" || a == "--help") {
      return false;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "sheetpack: unknown option %s\n", a.c_str());
      return false;
    } else {
      o->inputs.push_back(a);
    }
  }
  if (o->output.empty() || o->inputs.empty()) {
    return false;
  }
  const size_t slash = o->output.find_last_of('/');
  const std::string base = slash == std::string::npos ? o->output : o->output.substr(slash + 1);
  if (o->textureName.empty()) {
    o->textureName = base;
  }
  if (o->plist.empty()) {
    const size_t dot = o->output.find_last_of('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    o->plist = (hasExt ? o->output.substr(0, dot) : o->output) + ".plist";
  }
  return true;
}

std::string lastComponent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool readPng(const std::string& path, Image* img) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    std::fprintf(stderr, "sheetpack: cannot read %s: %s\n", path.c_str(), png.message);
    return false;
  }
  png.format = PNG_FORMAT_RGBA;
  if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
    std::fprintf(stderr, "sheetpack: %s has an unsupported size\n", path.c_str());
    png_image_free(&png);
    return false;
  }
  img->width = png.width;
  img->height = png.height;
  img->rgba.assign(PNG_IMAGE_SIZE(png), 0);
  if (!png_image_finish_read(&png, nullptr, img->rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "sheetpack: cannot decode %s: %s\n", path.c_str(), png.message);
    png_image_free(&png);
    return false;
  }
  img->name = lastComponent(path);
  return true;
}

bool writePng(const std::string& path, unsigned w, unsigned h,
              const std::vector<unsigned char>& rgba) {
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = w;
  png.height = h;
  png.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "sheetpack: cannot write %s: %s\n", path.c_str(), png.message);
    return false;
  }
  return true;
}

// The smallest rectangle holding every pixel that is not fully transparent;
// a fully transparent image keeps one pixel.
void trimFrame(Frame* f, bool trim) {
  const Image& im = f->image;
  f->trimX = 0;
  f->trimY = 0;
  f->trimW = im.width;
  f->trimH = im.height;
  if (!trim) {
    return;
  }
  unsigned minX = im.width, minY = im.height, maxX = 0, maxY = 0;
  bool any = false;
  for (unsigned y = 0; y < im.height; ++y) {
    for (unsigned x = 0; x < im.width; ++x) {
      if (im.rgba[(static_cast<size_t>(y) * im.width + x) * 4 + 3] != 0) {
        any = true;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  if (!any) {
    f->trimW = 1;
    f->trimH = 1;
    return;
  }
  f->trimX = minX;
  f->trimY = minY;
  f->trimW = maxX - minX + 1;
  f->trimH = maxY - minY + 1;
}

unsigned roundUpPot(unsigned v) {
  unsigned p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Shelf packing of frames (already sorted) into a sheet `width` wide; the
// height used, or 0 when a frame is wider than the sheet.
unsigned packShelves(std::vector<Frame*>& frames, unsigned width, unsigned padding) {
  unsigned x = 0, y = 0, shelfH = 0;
  for (Frame* f : frames) {
    const unsigned w = f->storedW();
    const unsigned h = f->storedH();
    if (w > width) return 0;
    if (x > 0 && x + w > width) {
      y += shelfH + padding;
      x = 0;
      shelfH = 0;
    }
    f->x = x;
    f->y = y;
    x += w + padding;
    shelfH = std::max(shelfH, h);
  }
  return y + shelfH;
}

// Copies the trimmed image into the sheet; rotated images turn 90 degrees
// clockwise (source pixel (sx, sy) lands at (h - 1 - sy, sx) of the stored
// rectangle, h being the trimmed height).
void blit(const Frame& f, std::vector<unsigned char>& sheet, unsigned sheetW) {
  const Image& im = f.image;
  for (unsigned sy = 0; sy < f.trimH; ++sy) {
    for (unsigned sx = 0; sx < f.trimW; ++sx) {
      const unsigned char* src =
          &im.rgba[(static_cast<size_t>(f.trimY + sy) * im.width + f.trimX + sx) * 4];
      unsigned dx, dy;
      if (f.rotated) {
        dx = f.x + (f.trimH - 1 - sy);
        dy = f.y + sx;
      } else {
        dx = f.x + sx;
        dy = f.y + sy;
      }
      std::memcpy(&sheet[(static_cast<size_t>(dy) * sheetW + dx) * 4], src, 4);
    }
  }
}

std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A number as the sheet's strings write it: integers plainly, halves with
// one decimal.
std::string num(double v) {
  char buf[32];
  if (v == std::floor(v)) {
    std::snprintf(buf, sizeof(buf), "%.0f", v);
  } else {
    std::snprintf(buf, sizeof(buf), "%.1f", v);
  }
  return buf;
}

bool writePlist(const Options& o, const std::vector<Frame>& frames, unsigned sheetW,
                unsigned sheetH) {
  FILE* out = std::fopen(o.plist.c_str(), "w");
  if (!out) {
    std::fprintf(stderr, "sheetpack: cannot write %s\n", o.plist.c_str());
    return false;
  }
  std::fprintf(out,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n");
  for (const Frame& f : frames) {
    const Image& im = f.image;
    // Offset of the trimmed centre from the untrimmed centre, y up.
    const double offX = (f.trimX + f.trimW / 2.0) - im.width / 2.0;
    const double offY = im.height / 2.0 - (f.trimY + f.trimH / 2.0);
    std::fprintf(out, "    <key>%s</key>\n    <dict>\n", xmlEscape(im.name).c_str());
    std::fprintf(out, "      <key>frame</key>\n      <string>{{%u,%u},{%u,%u}}</string>\n", f.x,
                 f.y, f.trimW, f.trimH);
    std::fprintf(out, "      <key>offset</key>\n      <string>{%s,%s}</string>\n",
                 num(offX).c_str(), num(offY).c_str());
    std::fprintf(out, "      <key>rotated</key>\n      <%s/>\n", f.rotated ? "true" : "false");
    std::fprintf(out,
                 "      <key>sourceColorRect</key>\n      <string>{{%u,%u},{%u,%u}}</string>\n",
                 f.trimX, f.trimY, f.trimW, f.trimH);
    std::fprintf(out, "      <key>sourceSize</key>\n      <string>{%u,%u}</string>\n", im.width,
                 im.height);
    std::fprintf(out, "    </dict>\n");
  }
  std::fprintf(out,
               "  </dict>\n  <key>metadata</key>\n  <dict>\n"
               "    <key>format</key>\n    <integer>2</integer>\n"
               "    <key>size</key>\n    <string>{%u,%u}</string>\n"
               "    <key>textureFileName</key>\n    <string>%s</string>\n"
               "  </dict>\n</dict>\n</plist>\n",
               sheetW, sheetH, xmlEscape(o.textureName).c_str());
  const bool ok = std::fclose(out) == 0;
  if (!ok) {
    std::fprintf(stderr, "sheetpack: cannot write %s\n", o.plist.c_str());
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parseArgs(argc, argv, &o)) {
    usage();
    return 2;
  }

  std::vector<Frame> frames;
  std::set<std::string> names;
  for (const std::string& path : o.inputs) {
    Frame f;
    if (!readPng(path, &f.image)) {
      return 1;
    }
    if (!names.insert(f.image.name).second) {
      std::fprintf(stderr, "sheetpack: two images are named %s\n", f.image.name.c_str());
      return 1;
    }
    trimFrame(&f, o.trim);
    f.rotated = o.rotate && f.trimW > f.trimH;
    frames.push_back(std::move(f));
  }

  // Tallest first, then widest, then by name: shelves fill evenly and the
  // order never depends on the command line.
  std::vector<Frame*> order;
  unsigned long long area = 0;
  unsigned widest = 0;
  for (Frame& f : frames) {
    order.push_back(&f);
    area += static_cast<unsigned long long>(f.storedW() + o.padding) * (f.storedH() + o.padding);
    widest = std::max(widest, f.storedW());
  }
  std::stable_sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) {
    if (a->storedH() != b->storedH()) return a->storedH() > b->storedH();
    if (a->storedW() != b->storedW()) return a->storedW() > b->storedW();
    return a->image.name < b->image.name;
  });

  unsigned width = std::max(widest, static_cast<unsigned>(std::ceil(std::sqrt(double(area)))));
  if (o.pot) width = roundUpPot(width);
  unsigned height = 0;
  while (true) {
    if (width > o.maxSize) {
      std::fprintf(stderr, "sheetpack: the images do not fit in %u x %u\n", o.maxSize, o.maxSize);
      return 1;
    }
    height = packShelves(order, width, o.padding);
    if (o.pot) height = roundUpPot(height);
    if (height != 0 && height <= o.maxSize) break;
    width = o.pot ? width * 2 : width + std::max(1u, width / 8);
  }

  std::vector<unsigned char> sheet(static_cast<size_t>(width) * height * 4, 0);
  for (const Frame& f : frames) {
    blit(f, sheet, width);
  }
  if (!writePng(o.output, width, height, sheet) || !writePlist(o, frames, width, height)) {
    return 1;
  }
  std::printf("sheetpack: %zu frames into %s (%u x %u), %s\n", frames.size(), o.output.c_str(),
              width, height, o.plist.c_str());
  return 0;
}
