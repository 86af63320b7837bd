// Image decoding on Linux: PNG (libpng), JPEG (libjpeg-turbo), TIFF (libtiff)
// and raw RGBA; WebP lives in CCImageWebp.cpp. Also the PNG and JPEG writers.

#include "platform/CCImage.h"

// jpeglib.h needs FILE declared before it.
#include <cstdio>

#include <jpeglib.h>
// jerror.h after jpeglib.h: the message codes of the memory failures.
#include <jerror.h>
#include <png.h>
#include <tiffio.h>

#include <cctype>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/CCCommon.h"
#include "platform/CCFileIO.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCImageCommon.h"

// Fuzzing builds lower the pixel budget so that a tiny hostile header cannot
// make each run allocate a gigabyte.
#ifndef CC_IMAGE_MAX_PIXELS
#define CC_IMAGE_MAX_PIXELS (1u << 28)
#endif

NS_CC_BEGIN

const size_t CCImage::kMaxPixels = CC_IMAGE_MAX_PIXELS;

namespace image_detail {

// Refuses a zero side without logging; a nonzero size beyond kMaxImageSide on either side or
// kMaxPixels in all is logged and refused. The product is taken in unsigned long long, so two
// 32-bit sides cannot wrap.
bool dimensionsAllowed(unsigned long long width, unsigned long long height) {
  if (width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
      width * height <= CCImage::kMaxPixels) {
    return true;
  }
  if (width > 0 && height > 0) {
    CCLog("CCImage: %llu x %llu pixels are beyond the image limits; refused", width, height);
  }
  return false;
}

// The budget handed to a decoder: the largest allowed image at the given bytes per pixel, plus one
// chunk. With the default kMaxPixels of 2^28 and 8 bytes a pixel, that is 2^31 bytes plus
// kMaxChunkBytes.
unsigned long long decoderMemoryLimit(unsigned int bytesPerPixel) {
  return static_cast<unsigned long long>(CCImage::kMaxPixels) * bytesPerPixel + kMaxChunkBytes;
}

}  // namespace image_detail

using image_detail::decoderMemoryLimit;
using image_detail::dimensionsAllowed;
using image_detail::kMaxChunkBytes;
using image_detail::kMaxImageSide;

namespace {

// Compares the first 8 bytes with the fixed PNG signature; shorter data never matches.
bool hasPngSignature(const unsigned char* d, size_t n) {
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return n >= 8 && std::memcmp(d, kSig, 8) == 0;
}

bool hasJpegSignature(const unsigned char* d, size_t n) {
  return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}

// Matches either byte order: "II" followed by 42 as a little-endian 16-bit value, or "MM" followed
// by 42 as a big-endian one.
bool hasTiffSignature(const unsigned char* d, size_t n) {
  return n >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                    (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42));
}

// A RIFF container whose form type at offset 8 reads "WEBP"; the 4 bytes in between (the RIFF
// size) are not checked.
bool hasWebpSignature(const unsigned char* d, size_t n) {
  return n >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WEBP", 4) == 0;
}

// Rounds to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
unsigned char premultiply(unsigned int c, unsigned int a) {
  return static_cast<unsigned char>((c * a + 127) / 255);
}

// Works in place on 4-byte RGBA pixels; opaque pixels are skipped because their colours would not
// change.
void premultiplyRGBA(unsigned char* p, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, p += 4) {
    unsigned int a = p[3];
    if (a != 255) {
      p[0] = premultiply(p[0], a);
      p[1] = premultiply(p[1], a);
      p[2] = premultiply(p[2], a);
    }
  }
}

// ---------------------------------------------------------------- PNG read

struct PngSource {
  const unsigned char* data;
  size_t size;
  size_t offset;
};

// Fails through png_error, which ends in the long jump of pngSilentError, instead of reading past
// the buffer. offset never passes size, so size - offset cannot wrap.
void pngReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > src->size - src->offset) {
    png_error(png, "read past the end of the data");
  }
  std::memcpy(out, src->data + src->offset, length);
  src->offset += length;
}

// libpng's messages for what its memory limits refuse.
bool isPngLimitMessage(const char* message) {
  return std::strstr(message, "too large") != nullptr ||
         std::strstr(message, "exceeds user limit") != nullptr ||
         std::strstr(message, "chunk cache") != nullptr ||
         std::strstr(message, "Insufficient memory") != nullptr ||
         std::strstr(message, "out of memory") != nullptr;
}

// Installed as libpng's error function: only memory-limit messages are logged, and control goes
// back to the setjmp of the running decode or encode.
void pngSilentError(png_structp png, png_const_charp message) {
  if (message != nullptr && isPngLimitMessage(message)) {
    CCLog("CCImage: PNG refused by the decoder's memory limits (%s)", message);
  }
  png_longjmp(png, 1);
}

// libpng reports an ancillary chunk over the chunk limit only as a (benign)
// warning and then still allocates what its length field says: such a file
// is refused here, before that allocation.
void pngSilentWarning(png_structp png, png_const_charp message) {
  if (message != nullptr && isPngLimitMessage(message)) {
    pngSilentError(png, message);
  }
}

// Everything the PNG decoder changes after setjmp lives on the heap behind a
// pointer that never changes, so nothing is lost when libpng long-jumps out.
struct PngDecodeState {
  // The read and info structs are destroyed by the caller, which also frees rows and, on failure,
  // pixels, whether or not decoding jumped out.
  png_structp png = nullptr;
  png_infop info = nullptr;
  unsigned char* pixels = nullptr;
  png_bytep* rows = nullptr;
  PngSource source{};
  unsigned int width = 0;
  unsigned int height = 0;
  bool hasAlpha = false;
};

// Fills `st` and returns true only for a complete 8-bit RGB or RGBA image; on any failure `st` may
// hold partial allocations for the caller to free.
bool decodePng(PngDecodeState* const st) {
  st->png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngSilentError, pngSilentWarning);
  // Both early returns happen before setjmp, so libpng cannot jump into an unset buffer.
  if (st->png == nullptr) {
    return false;
  }
  st->info = png_create_info_struct(st->png);
  if (st->info == nullptr) {
    return false;
  }
  // Every later libpng error or refused limit lands here with a nonzero return.
  if (setjmp(png_jmpbuf(st->png))) {
    return false;
  }
  // Untrusted length fields claim no more than these: no chunk (or
  // decompressed text or profile) above kMaxChunkBytes, at most 1000 cached
  // ancillary chunks, and no side above the engine's own limit.
  png_set_user_limits(st->png, static_cast<png_uint_32>(kMaxImageSide),
                      static_cast<png_uint_32>(kMaxImageSide));
  png_set_chunk_malloc_max(st->png, kMaxChunkBytes);
  png_set_chunk_cache_max(st->png, 1000);
  png_set_read_fn(st->png, &st->source, pngReadFromMemory);
  png_read_info(st->png, st->info);

  // Header values are read only after png_read_info; the sides are checked before any pixel buffer
  // is sized from them.
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colorType = 0;
  png_get_IHDR(st->png, st->info, &width, &height, &bitDepth, &colorType, nullptr, nullptr,
               nullptr);
  if (!dimensionsAllowed(width, height)) {
    return false;
  }

  // The transforms below bring every PNG to 8-bit RGB or RGBA: palettes and low-depth gray expand,
  // tRNS becomes an alpha channel, 16-bit samples lose their low byte, and gray becomes RGB. A
  // 16-bit gray-with-alpha image 100 pixels wide ends as 4 channels and 400 row bytes.
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    png_set_palette_to_rgb(st->png);
  }
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
    png_set_expand_gray_1_2_4_to_8(st->png);
  }
  if (png_get_valid(st->png, st->info, PNG_INFO_tRNS)) {
    png_set_tRNS_to_alpha(st->png);
  }
  if (bitDepth == 16) {
    png_set_strip_16(st->png);
  }
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(st->png);
  }
  // Makes png_read_image undo Adam7 interlacing, so rows arrive in final order.
  png_set_interlace_handling(st->png);
  // Applies the transforms to info, so the channel count and row size below are those of the
  // output.
  png_read_update_info(st->png, st->info);

  unsigned int channels = png_get_channels(st->png, st->info);
  size_t rowBytes = png_get_rowbytes(st->png, st->info);
  // A row size other than width times channels would mean a sample size other than 8 bits, which
  // the rest of the engine does not take.
  if ((channels != 3 && channels != 4) || rowBytes != static_cast<size_t>(width) * channels) {
    return false;
  }
  // nothrow allocations: a failure returns false instead of throwing through libpng's frames.
  st->pixels = new (std::nothrow) unsigned char[rowBytes * height];
  st->rows = new (std::nothrow) png_bytep[height];
  if (st->pixels == nullptr || st->rows == nullptr) {
    return false;
  }
  for (png_uint_32 y = 0; y < height; ++y) {
    st->rows[y] = st->pixels + y * rowBytes;
  }
  png_read_image(st->png, st->rows);

  st->width = width;
  st->height = height;
  st->hasAlpha = channels == 4;
  return true;
}

// ---------------------------------------------------------------- JPEG read

struct JpegErrorManager {
  jpeg_error_mgr pub;
  jmp_buf jump;
};

// Installed as libjpeg's error_exit; libjpeg expects it not to return, so it always long-jumps to
// the setjmp in decodeJpeg or writeJpeg.
void jpegErrorExit(j_common_ptr cinfo) {
  JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  if (err->pub.msg_code == JERR_OUT_OF_MEMORY || err->pub.msg_code == JERR_NO_BACKING_STORE) {
    CCLog("CCImage: JPEG refused by the decoder's memory limit");
  }
  longjmp(err->jump, 1);
}

// Warnings are about damaged data (premature end, corrupt segments): such a
// file fails rather than decode into filler pixels. Trace messages are
// ignored.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
  // libjpeg passes -1 for warnings and 0 or more for trace levels.
  if (level < 0) {
    jpegErrorExit(cinfo);
  }
}

// Replaces libjpeg's printing to stderr.
void jpegSilentOutput(j_common_ptr) {}

// A progressive file may hold any number of scans, each one a pass over the
// whole image; legitimate files use a handful.
const int kMaxJpegScans = 500;

// Called by libjpeg during decompression; once more than kMaxJpegScans scans have begun, decoding
// fails through the error exit.
void jpegProgress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor) {
    j_decompress_ptr d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxJpegScans) {
      jpegErrorExit(cinfo);
    }
  }
}

struct JpegDecodeState {
  jpeg_decompress_struct cinfo;
  JpegErrorManager err;
  jpeg_progress_mgr progress;
  // Set once jpeg_create_decompress has run, so the caller destroys the decompressor only when it
  // exists.
  bool created = false;
  unsigned char* pixels = nullptr;
  unsigned int width = 0;
  unsigned int height = 0;
};

bool decodeJpeg(JpegDecodeState* const st, const unsigned char* data, size_t length) {
  // The error manager is installed before setjmp and before create, because create itself can fail
  // through error_exit.
  st->cinfo.err = jpeg_std_error(&st->err.pub);
  st->err.pub.error_exit = jpegErrorExit;
  st->err.pub.emit_message = jpegEmitMessage;
  st->err.pub.output_message = jpegSilentOutput;
  if (setjmp(st->err.jump)) {
    return false;
  }
  jpeg_create_decompress(&st->cinfo);
  st->created = true;
  // libjpeg's own buffers (a progressive file keeps every coefficient, about
  // 6 bytes a pixel) stay within what an allowed image needs: past it the
  // decoder has no backing store and fails.
  st->cinfo.mem->max_memory_to_use = static_cast<long>(decoderMemoryLimit(8));
  st->progress.progress_monitor = jpegProgress;
  st->cinfo.progress = &st->progress;
  jpeg_mem_src(&st->cinfo, data, static_cast<unsigned long>(length));
  // With require_image TRUE, any result other than JPEG_HEADER_OK means no image.
  if (jpeg_read_header(&st->cinfo, TRUE) != JPEG_HEADER_OK) {
    return false;
  }
  if (!dimensionsAllowed(st->cinfo.image_width, st->cinfo.image_height)) {
    return false;
  }
  if (st->cinfo.jpeg_color_space != JCS_GRAYSCALE && st->cinfo.jpeg_color_space != JCS_YCbCr &&
      st->cinfo.jpeg_color_space != JCS_RGB) {
    return false;  // CMYK and YCCK do not convert to RGB here
  }
  // Asks libjpeg for 3-component output from gray, YCbCr and RGB sources alike; the check below
  // refuses anything else that comes out.
  st->cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&st->cinfo);
  if (st->cinfo.output_components != 3) {
    return false;
  }
  unsigned int width = st->cinfo.output_width;
  unsigned int height = st->cinfo.output_height;
  size_t rowBytes = static_cast<size_t>(width) * 3;
  // Output sides are used rather than the header's, since they are what the scanline loop fills.
  st->pixels = new (std::nothrow) unsigned char[rowBytes * height];
  if (st->pixels == nullptr) {
    return false;
  }
  // One scanline per call, written straight into its row of the buffer; a call returning 0 lines
  // ends the decode as a failure.
  while (st->cinfo.output_scanline < height) {
    JSAMPROW row = st->pixels + st->cinfo.output_scanline * rowBytes;
    if (jpeg_read_scanlines(&st->cinfo, &row, 1) != 1) {
      return false;
    }
  }
  st->width = width;
  st->height = height;
  return true;
}

// ---------------------------------------------------------------- TIFF read

struct TiffSource {
  const unsigned char* data;
  toff_t size;
  toff_t offset;
};

// Copies at most what is left and returns 0 at or past the end, which libtiff takes as end of
// data.
tmsize_t tiffRead(thandle_t handle, void* buf, tmsize_t size) {
  TiffSource* src = static_cast<TiffSource*>(handle);
  if (size <= 0 || src->offset >= src->size) {
    return 0;
  }
  toff_t left = src->size - src->offset;
  toff_t n = static_cast<toff_t>(size) < left ? static_cast<toff_t>(size) : left;
  std::memcpy(buf, src->data + src->offset, static_cast<size_t>(n));
  src->offset += n;
  return static_cast<tmsize_t>(n);
}

// The source is only ever opened for reading, so writes store nothing.
tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return 0; }

// Moves within 0..size only; any other whence, or a target beyond the end, returns -1 and leaves
// the offset unchanged.
toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
  TiffSource* src = static_cast<TiffSource*>(handle);
  toff_t base = 0;
  switch (whence) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = src->offset;
      break;
    case SEEK_END:
      base = src->size;
      break;
    default:
      return static_cast<toff_t>(-1);
  }
  // Offsets are unsigned: a negative relative seek wraps around, which the
  // comparison below still treats correctly as long as the result is in range.
  toff_t target = base + offset;
  if (target > src->size) {
    return static_cast<toff_t>(-1);
  }
  src->offset = target;
  return target;
}

int tiffClose(thandle_t) { return 0; }
// The mapping callbacks report no mapping, so libtiff reads through tiffRead.
toff_t tiffSize(thandle_t handle) { return static_cast<TiffSource*>(handle)->size; }
int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}

// Registered as both the error and the warning handler when the file is opened.
int tiffSilentHandler(TIFF*, void*, const char*, const char*, va_list) {
  return 1;  // handled: nothing is printed
}

// libtiff may allocate at most this much in one piece (strips, tiles,
// directory arrays): what the largest allowed image needs at 8 bytes a pixel
// (16-bit RGBA), and never above 256 MiB.
tmsize_t maxTiffAllocation() {
  // With the default kMaxPixels, decoderMemoryLimit(8) is over 2 GiB, so the 256 MiB cap is the
  // one in force.
  const unsigned long long limit = image_detail::decoderMemoryLimit(8);
  const unsigned long long cap = 256ull * 1024 * 1024;
  return static_cast<tmsize_t>(limit < cap ? limit : cap);
}

// ------------------------------------------------------------ file helpers

bool endsWithPng(const char* path) {
  // A case-insensitive ".png" suffix: "shot.PNG" matches, while "png" (under 4 characters) and
  // "shot.jpg" do not.
  size_t n = std::strlen(path);
  if (n < 4) {
    return false;
  }
  const char* ext = path + n - 4;
  return ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 'p' &&
         std::tolower(static_cast<unsigned char>(ext[2])) == 'n' &&
         std::tolower(static_cast<unsigned char>(ext[3])) == 'g';
}

// ---------------------------------------------------------------- PNG write

struct PngWriteState {
  // The caller destroys png and info and frees straight and rows after encodePng, whether or not
  // it succeeded.
  png_structp png = nullptr;
  png_infop info = nullptr;
  unsigned char* straight = nullptr;  // un-premultiplied copy, when needed
  png_bytep* rows = nullptr;
};

// Runs libpng; everything it needs is in `st`, set before the call.
bool writePng(PngWriteState* const st, FILE* file, unsigned int width, unsigned int height,
              bool writeAlpha) {
  // Set before any libpng call that can fail, so write errors return false here instead of ending
  // in libpng's default abort.
  if (setjmp(png_jmpbuf(st->png))) {
    return false;
  }
  png_init_io(st->png, file);
  // Always 8 bits per channel and no interlacing; only the colour type follows writeAlpha.
  png_set_IHDR(st->png, st->info, width, height, 8,
               writeAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(st->png, st->info);
  png_write_image(st->png, st->rows);
  png_write_end(st->png, st->info);
  return true;
}

bool encodePng(PngWriteState* const st, FILE* file, const unsigned char* pixels, unsigned int width,
               unsigned int height, bool hasAlpha, bool writeAlpha, bool premultiplied) {
  // Uses the same error functions as the reader, so a libpng error long-jumps to writePng's
  // setjmp.
  st->png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngSilentError, pngSilentWarning);
  if (st->png == nullptr) {
    return false;
  }
  st->info = png_create_info_struct(st->png);
  if (st->info == nullptr) {
    return false;
  }
  const unsigned int srcChannels = hasAlpha ? 4 : 3;
  const unsigned int outChannels = writeAlpha ? 4 : 3;
  const size_t pixelCount = static_cast<size_t>(width) * height;

  // Rows point into the source unless a converted copy is needed: alpha to
  // drop, or premultiplied colours to bring back to straight alpha.
  const unsigned char* rowsBase = pixels;
  // No copy when the source channels already match the output and no un-premultiplying is needed,
  // as for RGB to RGB or straight RGBA to RGBA.
  if (srcChannels != outChannels || (writeAlpha && premultiplied)) {
    st->straight = new (std::nothrow) unsigned char[pixelCount * outChannels];
    if (st->straight == nullptr) {
      return false;
    }
    const unsigned char* s = pixels;
    unsigned char* d = st->straight;
    for (size_t i = 0; i < pixelCount; ++i, s += srcChannels, d += outChannels) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
      if (writeAlpha) {
        unsigned int a = s[3];
        d[3] = static_cast<unsigned char>(a);
        // Undoes premultiplication with rounding: colour 100 at alpha 128 gives (25500 + 64) / 128
        // = 199. Alpha 0 keeps its colour bytes as stored, since there is nothing to divide by.
        if (premultiplied && a != 0 && a != 255) {
          for (int c = 0; c < 3; ++c) {
            unsigned int v = (s[c] * 255u + a / 2) / a;
            // Clamped because a stored colour above its alpha would divide out to more than 255.
            d[c] = static_cast<unsigned char>(v > 255 ? 255 : v);
          }
        }
      }
    }
    rowsBase = st->straight;
  }
  st->rows = new (std::nothrow) png_bytep[height];
  if (st->rows == nullptr) {
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(width) * outChannels;
  for (unsigned int y = 0; y < height; ++y) {
    // libpng only reads the rows when writing, so removing const is harmless here.
    st->rows[y] = const_cast<png_bytep>(rowsBase + y * rowBytes);
  }

  return writePng(st, file, width, height, writeAlpha);
}

// --------------------------------------------------------------- JPEG write

struct JpegWriteState {
  jpeg_compress_struct cinfo;
  JpegErrorManager err;
  bool created = false;
  unsigned char* rgb = nullptr;           // alpha dropped, when needed
  const unsigned char* source = nullptr;  // the RGB rows to write
};

const int kJpegQuality = 90;

// Runs libjpeg; everything it needs is in `st`, set before the call.
bool writeJpeg(JpegWriteState* const st, FILE* file, unsigned int width, unsigned int height) {
  // Same error exit as the decoder: a libjpeg failure long-jumps back here and returns false.
  st->cinfo.err = jpeg_std_error(&st->err.pub);
  st->err.pub.error_exit = jpegErrorExit;
  st->err.pub.output_message = jpegSilentOutput;
  if (setjmp(st->err.jump)) {
    return false;
  }
  jpeg_create_compress(&st->cinfo);
  // Marks that jpeg_destroy_compress must run, even if a later step fails.
  st->created = true;
  jpeg_stdio_dest(&st->cinfo, file);
  st->cinfo.image_width = width;
  st->cinfo.image_height = height;
  st->cinfo.input_components = 3;
  st->cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&st->cinfo);
  // TRUE limits the quantisation tables to baseline values.
  jpeg_set_quality(&st->cinfo, kJpegQuality, TRUE);
  jpeg_start_compress(&st->cinfo, TRUE);
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  // Writes one scanline per call from the RGB rows in st->source.
  while (st->cinfo.next_scanline < height) {
    JSAMPROW row = const_cast<JSAMPROW>(st->source + st->cinfo.next_scanline * rowBytes);
    jpeg_write_scanlines(&st->cinfo, &row, 1);
  }
  jpeg_finish_compress(&st->cinfo);
  return true;
}

// JPEG has no alpha, so RGBA pixels are packed into a 3-byte copy; RGB pixels are written straight
// from the image.
bool encodeJpeg(JpegWriteState* const st, FILE* file, const unsigned char* pixels,
                unsigned int width, unsigned int height, bool hasAlpha) {
  const size_t pixelCount = static_cast<size_t>(width) * height;
  st->source = pixels;
  if (hasAlpha) {
    st->rgb = new (std::nothrow) unsigned char[pixelCount * 3];
    if (st->rgb == nullptr) {
      return false;
    }
    for (size_t i = 0; i < pixelCount; ++i) {
      std::memcpy(st->rgb + i * 3, pixels + i * 4, 3);
    }
    st->source = st->rgb;
  }
  return writeJpeg(st, file, width, height);
}

}  // namespace

// ------------------------------------------------------------------ CCImage

CCImage::CCImage()
    : m_nWidth(0),
      m_nHeight(0),
      m_nBitsPerComponent(0),
      m_pData(nullptr),
      m_nDataSize(0),
      m_bHasAlpha(false),
      m_bPreMulti(false) {}

// m_pData is always a new[] array, owned by the image.
CCImage::~CCImage() { delete[] m_pData; }

// Frees the pixels and puts every field back to the empty state.
void CCImage::resetImage() {
  delete[] m_pData;
  m_pData = nullptr;
  m_nDataSize = 0;
  m_nWidth = 0;
  m_nHeight = 0;
  m_nBitsPerComponent = 0;
  m_bHasAlpha = false;
  m_bPreMulti = false;
}

// Takes ownership of a new[] array of width x height pixels at 3 or 4 bytes each; whatever the
// image held before is freed first.
void CCImage::adoptPixels(unsigned char* pixels, unsigned int width, unsigned int height,
                          bool hasAlpha, bool premultiplied) {
  resetImage();
  m_pData = pixels;
  m_nWidth = static_cast<unsigned short>(width);
  m_nHeight = static_cast<unsigned short>(height);
  m_nBitsPerComponent = 8;
  m_bHasAlpha = hasAlpha;
  m_bPreMulti = premultiplied;
  m_nDataSize = static_cast<size_t>(width) * height * (hasAlpha ? 4 : 3);
}

// Reads through the shared file utilities; data larger than an int can describe is refused, since
// the decoders take an int length.
bool CCImage::initWithImageFile(const char* strPath, EImageFormat imageType) {
  if (strPath == nullptr) {
    return false;
  }
  unsigned long size = 0;
  unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(strPath, "rb", &size);
  bool ok = false;
  if (data != nullptr && size > 0 && size <= 0x7FFFFFFFul) {
    ok = initWithImageData(data, static_cast<int>(size), imageType);
  }
  delete[] data;
  return ok;
}

bool CCImage::initWithImageFileThreadSafe(const char* fullpath, EImageFormat imageType) {
  if (fullpath == nullptr) {
    return false;
  }
  // Runs on the texture loader's thread: a plain read, no shared file utilities.
  std::string data;
  // The length is capped so the int conversion below cannot go negative.
  if (!fileio::readWholeFile(fullpath, data) || data.size() > 0x7FFFFFFFu) {
    return false;
  }
  return initWithImageData(&data[0], static_cast<int>(data.size()), imageType);
}

bool CCImage::initWithImageData(void* pData, int nDataLen, EImageFormat eFmt, int nWidth,
                                int nHeight, int nBitsPerComponent) {
  // A known format goes straight to its decoder without a signature check; only kFmtUnKnown is
  // sniffed below, and data no sniffer recognises fails.
  if (pData == nullptr || nDataLen <= 0) {
    return false;
  }
  const unsigned char* bytes = static_cast<const unsigned char*>(pData);
  const size_t length = static_cast<size_t>(nDataLen);
  switch (eFmt) {
    case kFmtPng:
      return _initWithPngData(pData, nDataLen);
    case kFmtJpg:
      return _initWithJpgData(pData, nDataLen);
    case kFmtTiff:
      return _initWithTiffData(pData, nDataLen);
    case kFmtWebp:
      return _initWithWebpData(pData, nDataLen);
    case kFmtRawData:
      return _initWithRawData(pData, nDataLen, nWidth, nHeight, nBitsPerComponent, false);
    case kFmtUnKnown:
    default:
      break;
  }
  if (hasPngSignature(bytes, length)) {
    return _initWithPngData(pData, nDataLen);
  }
  if (hasJpegSignature(bytes, length)) {
    return _initWithJpgData(pData, nDataLen);
  }
  if (hasTiffSignature(bytes, length)) {
    return _initWithTiffData(pData, nDataLen);
  }
  if (hasWebpSignature(bytes, length)) {
    return _initWithWebpData(pData, nDataLen);
  }
  return false;
}

// Takes width x height RGBA pixels (4 bytes each) from the front of pData; any bytes beyond that
// are ignored.
bool CCImage::_initWithRawData(void* pData, int nDatalen, int nWidth, int nHeight,
                               int nBitsPerComponent, bool bPreMulti) {
  if (pData == nullptr || nDatalen <= 0 || nWidth <= 0 || nHeight <= 0 ||
      !dimensionsAllowed(static_cast<unsigned int>(nWidth), static_cast<unsigned int>(nHeight))) {
    return false;
  }
  const size_t bytes = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4;
  if (static_cast<size_t>(nDatalen) < bytes) {
    return false;
  }
  unsigned char* pixels = new (std::nothrow) unsigned char[bytes];
  if (pixels == nullptr) {
    return false;
  }
  std::memcpy(pixels, pData, bytes);
  adoptPixels(pixels, static_cast<unsigned int>(nWidth), static_cast<unsigned int>(nHeight), true,
              bPreMulti);
  // Replaces the 8 that adoptPixels set with the value the caller gave.
  m_nBitsPerComponent = nBitsPerComponent;
  return true;
}

bool CCImage::_initWithPngData(void* pData, int nDatalen) {
  if (pData == nullptr || nDatalen <= 0) {
    return false;
  }
  // The decode state lives on the heap behind a const pointer, so libpng's long jump cannot lose
  // what was allocated in it.
  PngDecodeState* const st = new (std::nothrow) PngDecodeState;
  if (st == nullptr) {
    return false;
  }
  st->source.data = static_cast<const unsigned char*>(pData);
  st->source.size = static_cast<size_t>(nDatalen);
  st->source.offset = 0;
  bool ok = decodePng(st);
  if (st->png != nullptr) {
    // Destroys info with the read struct only when it was created; rows are freed on every path.
    png_destroy_read_struct(&st->png, st->info != nullptr ? &st->info : nullptr, nullptr);
  }
  delete[] st->rows;
  if (ok) {
    const size_t pixels = static_cast<size_t>(st->width) * st->height;
    if (st->hasAlpha) {
      // Decoded PNG alpha is straight, so colours are premultiplied here and the image is marked
      // premultiplied; RGB images are neither.
      premultiplyRGBA(st->pixels, pixels);
    }
    adoptPixels(st->pixels, st->width, st->height, st->hasAlpha, st->hasAlpha);
  } else {
    delete[] st->pixels;
  }
  delete st;
  return ok;
}

bool CCImage::_initWithJpgData(void* pData, int nDatalen) {
  if (pData == nullptr || nDatalen <= 0) {
    return false;
  }
  JpegDecodeState* const st = new (std::nothrow) JpegDecodeState;
  if (st == nullptr) {
    return false;
  }
  bool ok = decodeJpeg(st, static_cast<const unsigned char*>(pData), static_cast<size_t>(nDatalen));
  // Destroys the decompressor only when it was created; on failure the partial pixel buffer is
  // freed.
  if (st->created) {
    jpeg_destroy_decompress(&st->cinfo);
  }
  if (ok) {
    adoptPixels(st->pixels, st->width, st->height, false, false);
  } else {
    delete[] st->pixels;
  }
  delete st;
  return ok;
}

bool CCImage::_initWithTiffData(void* pData, int nDataLen) {
  if (pData == nullptr || nDataLen <= 0) {
    return false;
  }
  TiffSource source{static_cast<const unsigned char*>(pData), static_cast<toff_t>(nDataLen), 0};
  // The options hold the allocation cap and the silent handlers; they are freed as soon as the
  // open call has returned.
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) {
    return false;
  }
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, maxTiffAllocation());
  TIFFOpenOptionsSetErrorHandlerExtR(options, tiffSilentHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, tiffSilentHandler, nullptr);
  // "r" opens for reading and "m" keeps libtiff from trying to map the file.
  TIFF* tif = TIFFClientOpenExt("memory", "rm", &source, tiffRead, tiffWrite, tiffSeek, tiffClose,
                                tiffSize, tiffMap, tiffUnmap, options);
  TIFFOpenOptionsFree(options);
  if (tif == nullptr) {
    return false;
  }

  bool ok = false;
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t samplesPerPixel = 0;
  uint16_t extraCount = 0;
  uint16_t* extraInfo = nullptr;
  char message[1024];
  // The sides are checked before the raster is sized from them, and TIFFRGBAImageOK refuses
  // layouts the RGBA reader cannot convert; the message it fills is not used.
  if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
      TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) == 1 && dimensionsAllowed(width, height) &&
      TIFFRGBAImageOK(tif, message) == 1) {
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraInfo);
    bool hasAlpha = false;
    if (extraCount >= 1 && extraInfo != nullptr) {
      // The first extra sample counts as alpha when it is marked associated or unassociated, or
      // unspecified in an image with more than 3 samples.
      hasAlpha = extraInfo[0] == EXTRASAMPLE_ASSOCALPHA || extraInfo[0] == EXTRASAMPLE_UNASSALPHA ||
                 (extraInfo[0] == EXTRASAMPLE_UNSPECIFIED && samplesPerPixel > 3);
    }
    const size_t pixels = static_cast<size_t>(width) * height;
    uint32_t* raster = new (std::nothrow) uint32_t[pixels];
    // The RGBA reader hands out premultiplied colours for both kinds of
    // alpha, converting unassociated alpha itself.
    if (raster != nullptr &&
        TIFFReadRGBAImageOriented(tif, width, height, raster, ORIENTATION_TOPLEFT, 1) == 1) {
      const unsigned int channels = hasAlpha ? 4 : 3;
      unsigned char* out = new (std::nothrow) unsigned char[pixels * channels];
      if (out != nullptr) {
        unsigned char* d = out;
        for (size_t i = 0; i < pixels; ++i, d += channels) {
          uint32_t p = raster[i];
          // Unpacks each 32-bit raster pixel into bytes; alpha is kept only when the image has
          // some, otherwise 3 bytes a pixel.
          d[0] = static_cast<unsigned char>(TIFFGetR(p));
          d[1] = static_cast<unsigned char>(TIFFGetG(p));
          d[2] = static_cast<unsigned char>(TIFFGetB(p));
          if (hasAlpha) {
            d[3] = static_cast<unsigned char>(TIFFGetA(p));
          }
        }
        // Marked premultiplied, matching what the RGBA reader returns.
        adoptPixels(out, width, height, hasAlpha, hasAlpha);
        ok = true;
      }
    }
    delete[] raster;
  }
  TIFFClose(tif);
  return ok;
}

bool CCImage::saveToFile(const char* pszFilePath, bool bIsToRGB) {
  if (pszFilePath == nullptr || m_pData == nullptr) {
    return false;
  }
  // Only a name ending in ".png" (in any letter case) is written as PNG; every other name is
  // written as JPEG.
  if (endsWithPng(pszFilePath)) {
    return _saveImageToPNG(pszFilePath, bIsToRGB);
  }
  return _saveImageToJPG(pszFilePath);
}

bool CCImage::_saveImageToPNG(const char* pszFilePath, bool bIsToRGB) {
  if (pszFilePath == nullptr || m_pData == nullptr) {
    return false;
  }
  FILE* file = std::fopen(pszFilePath, "wb");
  if (file == nullptr) {
    return false;
  }
  PngWriteState* const st = new (std::nothrow) PngWriteState;
  // Alpha is written only when the image has it and bIsToRGB is false; premultiplied colours are
  // brought back to straight alpha for the file.
  bool ok = st != nullptr && encodePng(st, file, m_pData, m_nWidth, m_nHeight, m_bHasAlpha,
                                       m_bHasAlpha && !bIsToRGB, m_bPreMulti);
  if (st != nullptr) {
    if (st->png != nullptr) {
      png_destroy_write_struct(&st->png, st->info != nullptr ? &st->info : nullptr);
    }
    delete[] st->rows;
    delete[] st->straight;
    delete st;
  }
  // A failed close also fails the save, since buffered data may not have reached the file.
  if (std::fclose(file) != 0) {
    ok = false;
  }
  if (!ok) {
    // A failed save removes the partly written file.
    std::remove(pszFilePath);
  }
  return ok;
}

bool CCImage::_saveImageToJPG(const char* pszFilePath) {
  if (pszFilePath == nullptr || m_pData == nullptr) {
    return false;
  }
  FILE* file = std::fopen(pszFilePath, "wb");
  if (file == nullptr) {
    return false;
  }
  JpegWriteState* const st = new (std::nothrow) JpegWriteState;
  // The JPEG is written without alpha; cleanup below runs whether encoding succeeded or not.
  bool ok = st != nullptr && encodeJpeg(st, file, m_pData, m_nWidth, m_nHeight, m_bHasAlpha);
  if (st != nullptr) {
    if (st->created) {
      jpeg_destroy_compress(&st->cinfo);
    }
    delete[] st->rgb;
    delete st;
  }
  if (std::fclose(file) != 0) {
    ok = false;
  }
  // A failed save removes the partly written file.
  if (!ok) {
    std::remove(pszFilePath);
  }
  return ok;
}

NS_CC_END
