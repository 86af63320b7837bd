/*
 * Builds and describes one GL 2-D texture. Decoded images go through initWithImage, which checks
 * the size against the driver limit, and then through initPremultipliedATextureWithImage. That
 * step picks a pixel format (the process-wide default for images with alpha, RGB888 or RGB565
 * otherwise), converts the pixels into a temporary buffer when the layout differs, and hands them
 * to initWithData for the upload. PVR and ETC readers make the GL texture themselves, and this
 * class takes over its name. Each path that replaces the name first calls releaseGLTexture and
 * records the context generation, so releaseGLTexture deletes a name only in the context that made
 * it.
 */
#include "textures/CCTexture2D.h"

#include <cstdint>
#include <new>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureETC.h"
#include "textures/CCTexturePVR.h"

NS_CC_BEGIN

namespace {

// Applies to images with alpha; the director sets it from the configuration.
CCTexture2DPixelFormat g_defaultAlphaPixelFormat = kCCTexture2DPixelFormat_Default;

// Becomes the premultiplied flag of textures loaded from PVR files.
bool PVRHaveAlphaPremultiplied_ = false;

// Luminance of an RGB triple with the usual video weights (77 + 151 + 28 =
// 256, so white stays 255).
inline unsigned char luminance(const unsigned char* rgb) {
  // Example: pure red (255, 0, 0) gives 255 * 77 = 19635, shifted right by 8 to 76.
  return static_cast<unsigned char>((rgb[0] * 77u + rgb[1] * 151u + rgb[2] * 28u) >> 8);
}

// One byte per pixel: the luminance; alpha is dropped.
void convertRGBA8888ToI8(const unsigned char* in, size_t pixels, unsigned char* out) {
  for (size_t i = 0; i < pixels; ++i, in += 4) {
    out[i] = luminance(in);
  }
}

// Two bytes per pixel: luminance, alpha.
void convertRGBA8888ToAI88(const unsigned char* in, size_t pixels, unsigned char* out) {
  for (size_t i = 0; i < pixels; ++i, in += 4, out += 2) {
    out[0] = luminance(in);
    out[1] = in[3];
  }
}

// The largest texture side the driver takes. The configuration knows it once
// it has read the driver's limits; until then the driver is asked directly.
unsigned int maxTextureSize() {
  GLint size = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
  if (size <= 0) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  }
  // The result is zero when neither source gives a positive size, and initWithImage then refuses
  // every image of nonzero width or height.
  return size > 0 ? static_cast<unsigned int>(size) : 0u;
}

}  // namespace

CCTexture2D::CCTexture2D()
    : m_ePixelFormat(kCCTexture2DPixelFormat_Default),
      m_uPixelsWide(0),
      m_uPixelsHigh(0),
      m_uName(0),
      m_uNameGeneration(0),
      m_fMaxS(0.0f),
      m_fMaxT(0.0f),
      m_tContentSize(0.0f, 0.0f),
      m_bHasPremultipliedAlpha(false),
      m_bHasMipmaps(false),
      m_pShaderProgram(nullptr) {}

CCTexture2D::~CCTexture2D() {
  CC_SAFE_RELEASE(m_pShaderProgram);
  releaseGLTexture();
}

void CCTexture2D::releaseGLTexture() {
  // A texture of an ended context went with it; its name may now be another
  // texture's.
  if (m_uName && m_uNameGeneration == ccGLContextGeneration()) {
    ccGLDeleteTexture(m_uName);
  }
  // The name is cleared in both cases, so a later call (from the destructor after an init, say)
  // never deletes it twice.
  m_uName = 0;
}

// ---------------------------------------------------------------------------
// Plain accessors

CCTexture2DPixelFormat CCTexture2D::getPixelFormat() { return m_ePixelFormat; }
unsigned int CCTexture2D::getPixelsWide() { return m_uPixelsWide; }
unsigned int CCTexture2D::getPixelsHigh() { return m_uPixelsHigh; }
GLuint CCTexture2D::getName() { return m_uName; }
GLfloat CCTexture2D::getMaxS() { return m_fMaxS; }
void CCTexture2D::setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
GLfloat CCTexture2D::getMaxT() { return m_fMaxT; }
void CCTexture2D::setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
CCGLProgram* CCTexture2D::getShaderProgram() { return m_pShaderProgram; }
const CCSize& CCTexture2D::getContentSizeInPixels() { return m_tContentSize; }
bool CCTexture2D::hasPremultipliedAlpha() { return m_bHasPremultipliedAlpha; }
bool CCTexture2D::hasMipmaps() { return m_bHasMipmaps; }

void CCTexture2D::setShaderProgram(CCGLProgram* shaderProgram) {
  // Retaining the new program before releasing the old one keeps it alive when the same program is
  // set again.
  CC_SAFE_RETAIN(shaderProgram);
  CC_SAFE_RELEASE(m_pShaderProgram);
  m_pShaderProgram = shaderProgram;
}

CCSize CCTexture2D::getContentSize() {
  // Example: 200 x 100 pixels at a scale factor of 2 give 100 x 50 points.
  const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
  return CCSize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

unsigned int CCTexture2D::bitsPerPixelForFormat() { return bitsPerPixelForFormat(m_ePixelFormat); }

unsigned int CCTexture2D::bitsPerPixelForFormat(CCTexture2DPixelFormat format) {
  switch (format) {
    case kCCTexture2DPixelFormat_RGBA8888:
      return 32;
    case kCCTexture2DPixelFormat_RGB888:
      return 24;
    case kCCTexture2DPixelFormat_RGB565:
    case kCCTexture2DPixelFormat_AI88:
    case kCCTexture2DPixelFormat_RGBA4444:
    case kCCTexture2DPixelFormat_RGB5A1:
      return 16;
    case kCCTexture2DPixelFormat_A8:
    case kCCTexture2DPixelFormat_I8:
      return 8;
    case kCCTexture2DPixelFormat_PVRTC4:
      return 4;
    case kCCTexture2DPixelFormat_PVRTC2:
      return 2;
    default:
      // Every enum value has a case above, so this is reached only for values outside the enum.
      return static_cast<unsigned int>(-1);
  }
}

void CCTexture2D::setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format) {
  g_defaultAlphaPixelFormat = format;
}

CCTexture2DPixelFormat CCTexture2D::defaultAlphaPixelFormat() { return g_defaultAlphaPixelFormat; }

void CCTexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
  PVRHaveAlphaPremultiplied_ = haveAlphaPremultiplied;
}

// ---------------------------------------------------------------------------
// Raw data

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat,
                               unsigned int pixelsWide, unsigned int pixelsHigh,
                               const CCSize& contentSize) {
  // Rejecting values outside 0 to 9 here means bitsPerPixelForFormat below never returns its -1
  // marker.
  if (pixelFormat < kCCTexture2DPixelFormat_RGBA8888 ||
      pixelFormat > kCCTexture2DPixelFormat_PVRTC2) {
    return false;
  }

  // This is computed in 64 bits so that a large width times 32 cannot wrap.
  const unsigned long long bytesPerRow =
      static_cast<unsigned long long>(pixelsWide) * bitsPerPixelForFormat(pixelFormat) / 8;
  GLint alignment = 1;
  // GL expects each source row to start at a multiple of the unpack alignment, so the largest of
  // 8, 4, 2 or 1 that divides the row length keeps tightly packed rows readable. A 3-pixel RGB888
  // row of 9 bytes gets 1, a 5-pixel RGBA4444 row of 10 bytes gets 2, and a 4-pixel RGB888 row of
  // 12 bytes gets 4.
  if (bytesPerRow % 8 == 0) {
    alignment = 8;
  } else if (bytesPerRow % 4 == 0) {
    alignment = 4;
  } else if (bytesPerRow % 2 == 0) {
    alignment = 2;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

  // A texture initialised again gives up its old GL texture.
  releaseGLTexture();
  glGenTextures(1, &m_uName);
  // The generation is recorded right after the name is made, so releaseGLTexture can later tell
  // whether the context that owns it has ended.
  m_uNameGeneration = ccGLContextGeneration();
  // The texture is bound through the state cache so that the cache and GL agree, since the
  // parameter and upload calls below act on the bound texture.
  ccGLBindTexture2D(m_uName);

  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  const GLsizei w = static_cast<GLsizei>(pixelsWide);
  const GLsizei h = static_cast<GLsizei>(pixelsHigh);
  switch (pixelFormat) {
    case kCCTexture2DPixelFormat_RGBA8888:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
      break;
    case kCCTexture2DPixelFormat_RGB888:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, data);
      break;
    case kCCTexture2DPixelFormat_RGB565:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, data);
      break;
    case kCCTexture2DPixelFormat_A8:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE, data);
      break;
    case kCCTexture2DPixelFormat_I8:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, w, h, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, data);
      break;
    case kCCTexture2DPixelFormat_AI88:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, w, h, 0, GL_LUMINANCE_ALPHA,
                   GL_UNSIGNED_BYTE, data);
      break;
    case kCCTexture2DPixelFormat_RGBA4444:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, data);
      break;
    case kCCTexture2DPixelFormat_RGB5A1:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, data);
      break;
    default:
      // Compressed data comes only through the PVR reader.
      break;
  }

  m_tContentSize = contentSize;
  m_uPixelsWide = pixelsWide;
  m_uPixelsHigh = pixelsHigh;
  // This is the share of the texture the content covers: 100 pixels of content in a 128-pixel-wide
  // texture give maxS 0.78125. A zero side gives 0 rather than dividing by zero.
  m_fMaxS = pixelsWide ? contentSize.width / static_cast<float>(pixelsWide) : 0.0f;
  m_fMaxT = pixelsHigh ? contentSize.height / static_cast<float>(pixelsHigh) : 0.0f;
  m_ePixelFormat = pixelFormat;
  // Both flags are cleared here; initPremultipliedATextureWithImage sets the premultiplied flag
  // again after this call returns.
  m_bHasPremultipliedAlpha = false;
  m_bHasMipmaps = false;

  setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
  return true;
}

// ---------------------------------------------------------------------------
// Images

bool CCTexture2D::initWithImage(CCImage* uiImage) {
  if (uiImage == nullptr) {
    return false;
  }
  const unsigned int imageWidth = uiImage->getWidth();
  const unsigned int imageHeight = uiImage->getHeight();
  const unsigned int maxSize = maxTextureSize();
  // An oversized image is refused rather than scaled.
  if (imageWidth > maxSize || imageHeight > maxSize) {
    return false;
  }
  return initPremultipliedATextureWithImage(uiImage, imageWidth, imageHeight);
}

bool CCTexture2D::initPremultipliedATextureWithImage(CCImage* image, unsigned int width,
                                                     unsigned int height) {
  const bool hasAlpha = image->hasAlpha();
  // Both sides are widened to size_t before multiplying, so width times height is not computed in
  // unsigned int.
  const size_t pixels = static_cast<size_t>(width) * height;
  const unsigned char* in = image->getData();
  if (in == nullptr || image->getDataSize() < pixels * (hasAlpha ? 4u : 3u)) {
    return false;  // nothing decoded, or fewer bytes than the size promises
  }

  CCTexture2DPixelFormat format;
  if (hasAlpha) {
    format = g_defaultAlphaPixelFormat;
    // Compressed formats (and values that are no format) cannot be made
    // from pixels here: the image keeps its 32 bits.
    if (format < kCCTexture2DPixelFormat_RGBA8888 || format > kCCTexture2DPixelFormat_RGB5A1) {
      format = kCCTexture2DPixelFormat_RGBA8888;
    }
  } else {
    // Without alpha the choice rests on the image's bits per component: 8 or more keeps full
    // RGB888, and fewer packs the pixels into RGB565.
    format = image->getBitsPerComponent() >= 8 ? kCCTexture2DPixelFormat_RGB888
                                               : kCCTexture2DPixelFormat_RGB565;
  }

  // The converted pixels, when the format differs from the image's layout.
  unsigned char* converted = nullptr;
  const void* upload = in;
  // These are the bytes of the converted image: 10 x 10 pixels in RGBA4444 give 100 * 16 / 8 =
  // 200.
  const size_t outBytes = pixels * bitsPerPixelForFormat(format) / 8;

  // In these two cases the decoded bytes already match the upload layout and are passed on as they
  // are, with no copy.
  const bool sameLayout = (hasAlpha && format == kCCTexture2DPixelFormat_RGBA8888) ||
                          (!hasAlpha && format == kCCTexture2DPixelFormat_RGB888);
  if (!sameLayout) {
    // uint16_t alignment for the packed formats.
    converted = reinterpret_cast<unsigned char*>(new (std::nothrow) uint16_t[(outBytes + 1) / 2]);
    if (converted == nullptr) {
      return false;
    }
    uint16_t* words = reinterpret_cast<uint16_t*>(converted);
    switch (format) {
      case kCCTexture2DPixelFormat_RGB565:
        // RGB565 is the only target reached both with and without alpha, so the source stride (4
        // or 3 bytes) is chosen here. The other cases read 4-byte RGBA, since only images with
        // alpha reach them.
        if (hasAlpha) {
          ccConvertRGBA8888ToRGB565(in, pixels, words);
        } else {
          ccConvertRGB888ToRGB565(in, pixels, words);
        }
        break;
      case kCCTexture2DPixelFormat_RGBA4444:
        ccConvertRGBA8888ToRGBA4444(in, pixels, words);
        break;
      case kCCTexture2DPixelFormat_RGB5A1:
        ccConvertRGBA8888ToRGB5A1(in, pixels, words);
        break;
      case kCCTexture2DPixelFormat_A8:
        ccConvertRGBA8888ToA8(in, pixels, converted);
        break;
      case kCCTexture2DPixelFormat_RGB888:
        ccConvertRGBA8888ToRGB888(in, pixels, converted);
        break;
      case kCCTexture2DPixelFormat_I8:
        convertRGBA8888ToI8(in, pixels, converted);
        break;
      case kCCTexture2DPixelFormat_AI88:
        convertRGBA8888ToAI88(in, pixels, converted);
        break;
      default:
        break;
    }
    upload = converted;
  }

  // The content size equals the pixel size, so maxS and maxT become 1 for any nonzero side.
  const bool ok = initWithData(upload, format, width, height,
                               CCSize(static_cast<float>(width), static_cast<float>(height)));
  // glTexImage2D has copied the pixels by the time initWithData returns, so the buffer is freed
  // here. delete[] of null, which happens when no conversion was needed, does nothing.
  delete[] reinterpret_cast<uint16_t*>(converted);

  // The flag is set after initWithData, which clears it, and it is set even when the upload
  // failed.
  m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
  return ok;
}

// ---------------------------------------------------------------------------
// Compressed files

bool CCTexture2D::initWithPVRFile(const char* file) {
  CCTexturePVR* pvr = new CCTexturePVR();
  if (!pvr->initWithContentsOfFile(file)) {
    return false;  // the reader has released itself
  }

  pvr->setRetainName(true);
  releaseGLTexture();
  m_uName = pvr->getName();
  m_uNameGeneration = ccGLContextGeneration();
  // The reader bound the new texture itself; the state cache learns of it so
  // the next bind through the cache is not skipped by mistake.
  ccGLBindTexture2D(m_uName);
  // Limits of 1 together with a content size equal to the pixel size mean the content spans the
  // whole texture.
  m_fMaxS = 1.0f;
  m_fMaxT = 1.0f;
  m_uPixelsWide = pvr->getWidth();
  m_uPixelsHigh = pvr->getHeight();
  m_tContentSize = CCSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
  m_bHasPremultipliedAlpha = PVRHaveAlphaPremultiplied_;
  m_ePixelFormat = pvr->getFormat();
  // Mipmaps count only when the reader has more than the base level.
  m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;

  // The reader's reference is dropped once its name, size and format have been copied.
  pvr->release();
  return true;
}

bool CCTexture2D::initWithETCFile(const char* file) {
  CCTextureETC* etc = new CCTextureETC();
  const bool ok = etc->initWithFile(file);
  if (ok) {
    releaseGLTexture();
    m_uName = etc->getName();
    m_uNameGeneration = ccGLContextGeneration();
    m_fMaxS = 1.0f;
    m_fMaxT = 1.0f;
    m_uPixelsWide = etc->getWidth();
    m_uPixelsHigh = etc->getHeight();
    m_tContentSize = CCSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
    // ETC textures always count as premultiplied, whereas PVR ones take the flag set by
    // PVRImagesHavePremultipliedAlpha.
    m_bHasPremultipliedAlpha = true;
  }
  // The reader is released on both paths, since here a failed init still leaves it to this method.
  etc->release();
  return ok;
}

// ---------------------------------------------------------------------------
// Parameters

void CCTexture2D::setTexParameters(ccTexParams* texParams) {
  if (texParams == nullptr) {
    return;
  }
  // Parameters act on the bound texture, so this texture is bound first through the cache.
  ccGLBindTexture2D(m_uName);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(texParams->minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(texParams->magFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(texParams->wrapS));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(texParams->wrapT));
}

void CCTexture2D::setAliasTexParameters() {
  ccGLBindTexture2D(m_uName);
  // A plain nearest min filter would sample only the base level, so the mipmap variant keeps the
  // levels in use.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  m_bHasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

NS_CC_END
