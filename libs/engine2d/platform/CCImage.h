#pragma once
// A decoded image: PNG, JPEG, TIFF or WebP data, or raw RGBA pixels, turned
// into 8-bit RGBA (or RGB when the image has no alpha) with the top row first
// and rows packed. Can write itself back out as PNG or JPEG.
//
// Pixel rules:
// - grey and palette images expand to RGB, or RGBA when they carry alpha;
//   16-bit components are cut to their high 8 bits; JPEG gives RGB;
// - PNG and TIFF images with alpha are premultiplied on decode and flagged
//   premultiplied; WebP images stay straight (not premultiplied) and always
//   have alpha; raw RGBA data is taken as it is, not premultiplied.
// Hostile or truncated data fails cleanly: each side is at most 65535 pixels
// and the whole image at most kMaxPixels pixels.

#include <cstddef>

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCImage : public CCObject {
 public:
  CCImage();
  ~CCImage() override;

  typedef enum {
    kFmtJpg = 0,
    kFmtPng = 1,
    kFmtTiff = 2,
    kFmtWebp = 3,
    kFmtRawData = 4,
    kFmtUnKnown = 5,
  } EImageFormat;

  /// Text placement inside the box of a rendered string: the high nibble is
  /// vertical (1 top, 2 bottom, 3 centre), the low nibble horizontal (1 left,
  /// 2 right, 3 centre).
  typedef enum {
    kAlignCenter = 0x33,
    kAlignTop = 0x13,
    kAlignTopRight = 0x12,
    kAlignRight = 0x32,
    kAlignBottomRight = 0x22,
    kAlignBottom = 0x23,
    kAlignBottomLeft = 0x21,
    kAlignLeft = 0x31,
    kAlignTopLeft = 0x11,
  } ETextAlign;

  /// Largest number of pixels a decoded image may have (1 GiB of RGBA).
  static const size_t kMaxPixels;

  /// Reads the file through the file utilities (main thread) and decodes it
  /// with the decoder of `imageType`; kFmtUnKnown picks it from the data.
  bool initWithImageFile(const char* strPath, EImageFormat imageType = kFmtPng);

  /// The same for an already resolved path, safe on any thread: reads the
  /// file directly and touches neither GL, the autorelease pool nor the file
  /// utilities.
  bool initWithImageFileThreadSafe(const char* fullpath, EImageFormat imageType = kFmtPng);

  /// Decodes `nDataLen` bytes. kFmtRawData copies nWidth x nHeight RGBA
  /// pixels (the data must hold at least that many bytes); kFmtUnKnown
  /// recognises PNG, JPEG, TIFF or WebP from the first bytes.
  bool initWithImageData(void* pData, int nDataLen, EImageFormat eFmt = kFmtUnKnown, int nWidth = 0,
                         int nHeight = 0, int nBitsPerComponent = 8);

  /// Draws a string in white, without shadow or stroke (the text renderer).
  /// With a box width and height 0 the text wraps at the width.
  bool initWithString(const char* pText, int nWidth = 0, int nHeight = 0,
                      ETextAlign eAlignMask = kAlignCenter, const char* pFontName = nullptr,
                      int nSize = 0);

  /// Draws a string in the system font into a premultiplied RGBA bitmap
  /// (colours 0 to 1; font size in pixels). False for an empty text, a size
  /// of 0 or less, or a bitmap that would be too large. Provided by the text
  /// renderer.
  bool initWithStringShadowStroke(const char* pText, int nWidth = 0, int nHeight = 0,
                                  ETextAlign eAlignMask = kAlignCenter,
                                  const char* pFontName = nullptr, int nSize = 0,
                                  float textTintR = 1, float textTintG = 1, float textTintB = 1,
                                  bool shadow = false, float shadowOffsetX = 0.0f,
                                  float shadowOffsetY = 0.0f, float shadowOpacity = 0.0f,
                                  float shadowBlur = 0.0f, bool stroke = false, float strokeR = 1,
                                  float strokeG = 1, float strokeB = 1, float strokeSize = 1);

  /// The pixel bytes: width x height pixels of 4 bytes (R, G, B, A) when the
  /// image has alpha, else 3 (R, G, B). Null before a successful init.
  unsigned char* getData() { return m_pData; }
  /// Number of pixel bytes held.
  size_t getDataSize() const { return m_nDataSize; }

  bool hasAlpha() const { return m_bHasAlpha; }
  bool isPremultipliedAlpha() const { return m_bPreMulti; }

  /// Writes the image as PNG when the path ends in ".png" (any case), else
  /// as JPEG. With bIsToRGB false a PNG keeps the alpha (straight alpha, as
  /// PNG stores it); JPEG is always RGB. False when nothing is decoded or the
  /// file cannot be written (no partial file is left).
  bool saveToFile(const char* pszFilePath, bool bIsToRGB = true);

  CC_SYNTHESIZE_READONLY(unsigned short, m_nWidth, Width);
  CC_SYNTHESIZE_READONLY(unsigned short, m_nHeight, Height);
  CC_SYNTHESIZE_READONLY(int, m_nBitsPerComponent, BitsPerComponent);

 protected:
  bool _initWithJpgData(void* pData, int nDatalen);
  bool _initWithPngData(void* pData, int nDatalen);
  bool _initWithTiffData(void* pData, int nDataLen);
  bool _initWithWebpData(void* pData, int nDataLen);
  bool _initWithRawData(void* pData, int nDatalen, int nWidth, int nHeight, int nBitsPerComponent,
                        bool bPreMulti);

  bool _saveImageToPNG(const char* pszFilePath, bool bIsToRGB = true);
  bool _saveImageToJPG(const char* pszFilePath);

  /// Frees the pixels and clears the facts about them.
  void resetImage();
  /// Takes over a new[] buffer of decoded pixels.
  void adoptPixels(unsigned char* pixels, unsigned int width, unsigned int height, bool hasAlpha,
                   bool premultiplied);

  unsigned char* m_pData;
  size_t m_nDataSize;
  bool m_bHasAlpha;
  bool m_bPreMulti;

 private:
  CCImage(const CCImage&);
  CCImage& operator=(const CCImage&);
};

NS_CC_END
