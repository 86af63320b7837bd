/*
 * Downloads one picture over HTTP, decodes it into this image and reports back once through a
 * retained callback. startLoadImageAsync sends a GET request and keeps the callback.
 * onLoadCompleted decodes the body, sets the load state to loaded or failed, and runs the callback
 * with this image. Before the full decode, the width and height declared in a PNG, JPEG, TIFF or
 * WebP header are checked against the size limit.
 */
#include "Ext/webimage/TKUrlImage.h"

#include <webp/decode.h>

#include <cstring>

using namespace engine2d;
using namespace engine2d::extension;

namespace TillKeep {

namespace {

unsigned be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
unsigned long be32(const unsigned char* p) {
  // The top byte is widened to unsigned long before the 24-bit shift, which keeps that shift out
  // of int.
  return (static_cast<unsigned long>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
unsigned le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
unsigned long le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned long>(p[3]) << 24);
}

// The frame size of a JPEG: its first start-of-frame segment.
bool jpegSize(const unsigned char* d, size_t n, unsigned long* w, unsigned long* h) {
  // Scanning starts past the two-byte start-of-image marker. Each segment is FF, a marker and
  // usually a length that counts itself: a segment at 2 with length 16 puts the next marker at 2 +
  // 2 + 16 = 20.
  size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return false;
    const unsigned char marker = d[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      i += 2;
      continue;
    }
    const size_t length = be16(d + i + 2);
    if (length < 2) return false;
    // C4, C8 and CC fall in the range but are not frame headers. In a frame segment, the precision
    // byte at i+4 is followed by the height and then the width.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame) {
      if (i + 9 > n) return false;
      *h = be16(d + i + 5);
      *w = be16(d + i + 7);
      return true;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame
    i += 2 + length;
  }
  return false;
}

// The size in the first directory of a TIFF (classic TIFF only).
bool tiffSize(const unsigned char* d, size_t n, unsigned long* w, unsigned long* h) {
  if (n < 8) return false;
  // "II" means little-endian and anything else big-endian; the value 42 at offset 2 confirms the
  // format.
  const bool little = d[0] == 'I';
  auto u16 = [&](size_t at) { return little ? le16(d + at) : be16(d + at); };
  auto u32 = [&](size_t at) { return little ? le32(d + at) : be32(d + at); };
  if (u16(2) != 42) return false;
  const unsigned long dir = u32(4);
  if (dir > n || n - dir < 2) return false;
  const unsigned entries = u16(dir);
  bool haveW = false;
  bool haveH = false;
  for (unsigned e = 0; e < entries; ++e) {
    const size_t at = dir + 2 + static_cast<size_t>(e) * 12;
    // Each 12-byte entry is checked against the buffer length, so an entry count that runs past
    // the end fails the read.
    if (at + 12 > n) return false;
    const unsigned tag = u16(at);
    const unsigned type = u16(at + 2);
    if (tag != 256 && tag != 257) continue;
    // Type 3 is a 16-bit value and type 4 a 32-bit one. Any other type, or a zero value, fails the
    // read, and both tag 256 (width) and tag 257 (height) are required.
    const unsigned long value = type == 3 ? u16(at + 8) : type == 4 ? u32(at + 8) : 0;
    if (value == 0) return false;
    if (tag == 256) {
      *w = value;
      haveW = true;
    } else {
      *h = value;
      haveH = true;
    }
  }
  return haveW && haveH;
}

}  // namespace

bool TKUrlImage::readDeclaredSize(const std::vector<char>& body, unsigned long* width,
                                  unsigned long* height) {
  const unsigned char* d = reinterpret_cast<const unsigned char*>(body.data());
  const size_t n = body.size();
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n >= 24 && std::memcmp(d, kPng, 8) == 0) {
    // The IHDR chunk must come first; its width and height sit at bytes 16 and 20.
    if (std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    *width = be32(d + 16);
    *height = be32(d + 20);
    return true;
  }
  if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) return jpegSize(d, n, width, height);
  if (n >= 8 && ((d[0] == 'I' && d[1] == 'I') || (d[0] == 'M' && d[1] == 'M'))) {
    return tiffSize(d, n, width, height);
  }
  if (n >= 12 && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "WEBP", 4) == 0) {
    int w = 0;
    int h = 0;
    if (!WebPGetInfo(d, n, &w, &h)) return false;
    *width = static_cast<unsigned long>(w);
    *height = static_cast<unsigned long>(h);
    return true;
  }
  return false;
}

TKUrlImage::~TKUrlImage() { CC_SAFE_RELEASE(m_callback); }

void TKUrlImage::startLoadImageAsync(const char* url, CCCallFuncO* callback) {
  // A null URL reports at once with a null object and leaves the load state unchanged.
  if (url == nullptr) {
    if (callback != nullptr) {
      callback->setObject(nullptr);
      callback->execute();
    }
    return;
  }
  m_imageUrl = url;
  CCHttpRequest* request = new CCHttpRequest();
  request->setRequestType(CCHttpRequest::kHttpGet);
  request->setUrl(url);
  request->setResponseCallback(this, httpresponse_selector(TKUrlImage::onLoadCompleted));
  CCHttpClient::getInstance()->send(request);
  request->release();
  CC_SAFE_RETAIN(callback);
  CC_SAFE_RELEASE(m_callback);
  m_callback = callback;
  m_loadStat = kLoading;
}

bool TKUrlImage::decode(const std::vector<char>& body) {
  // Only a picture of bounded size is kept: anything else the server sends
  // (an error page, a huge file) counts as a failed download.
  if (body.empty() || body.size() > kMaxBodyBytes) return false;
  // The size is read from the header first: a small file may declare a
  // picture of hundreds of megapixels, which would be decoded in full before
  // its size could be refused.
  unsigned long width = 0;
  unsigned long height = 0;
  if (!readDeclaredSize(body, &width, &height) || width < 1 || height < 1 ||
      width > static_cast<unsigned long>(kMaxSide) || height > static_cast<unsigned long>(kMaxSide)) {
    return false;
  }
  // The format is detected from the data itself, and the size is checked again after decoding.
  if (!initWithImageData(const_cast<char*>(body.data()), static_cast<int>(body.size()),
                         kFmtUnKnown, 0, 0, 8)) {
    return false;
  }
  return getWidth() >= 1 && getHeight() >= 1 && getWidth() <= kMaxSide && getHeight() <= kMaxSide;
}

void TKUrlImage::onLoadCompleted(CCHttpClient*, CCHttpResponse* response) {
  // A missing response, an HTTP failure or a refused body all count as failed. The callback
  // pointer is cleared before it runs, so it fires only once, and it receives this image whether
  // the load succeeded or failed.
  const bool decoded =
      response != nullptr && response->isSucceed() && decode(*response->getResponseData());
  m_loadStat = decoded ? kLoaded : kFailed;
  if (m_callback != nullptr) {
    CCCallFuncO* callback = m_callback;
    m_callback = nullptr;
    callback->setObject(this);
    callback->execute();
    callback->release();
  }
}

}  // namespace TillKeep
