#pragma once
// One GL 2-D texture and what drawing code needs to know about it: pixel
// format, size in pixels, the part of the texture the content covers, whether
// its colours are premultiplied by alpha, whether it has mipmaps, and the
// shader program that draws it. Made from raw pixels, a decoded image, a
// rendered string, or a PVR or ETC file. GL thread only.

#include <GLES2/gl2.h>

#include <string>

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"
#include "textures/CCPixelConvert.h"

NS_CC_BEGIN

class CCImage;
class CCGLProgram;

/// Shadow of a rendered string.
typedef struct _ccFontShadow {
  bool m_shadowEnabled = false;
  CCSize m_shadowOffset;
  float m_shadowBlur = 0.0f;
  float m_shadowOpacity = 0.0f;
} ccFontShadow;

/// Outline of a rendered string.
typedef struct _ccFontStroke {
  bool m_strokeEnabled = false;
  ccColor3B m_strokeColor = {0, 0, 0};
  float m_strokeSize = 0.0f;
} ccFontStroke;

/// How initWithString renders its text.
typedef struct _ccFontDefinition {
  std::string m_fontName;
  int m_fontSize = 0;
  CCTextAlignment m_alignment = kCCTextAlignmentCenter;
  CCVerticalTextAlignment m_vertAlignment = kCCVerticalTextAlignmentTop;
  /// In pixels; (0, 0) means as large as the text needs.
  CCSize m_dimensions;
  ccColor3B m_fontFillColor = {255, 255, 255};
  ccFontShadow m_shadow;
  ccFontStroke m_stroke;
} ccFontDefinition;

class CCTexture2D : public CCObject {
 public:
  CCTexture2D();
  ~CCTexture2D() override;

  /// Uploads `data` (may be null: the texture is then allocated, its pixels
  /// undefined) of pixelsWide x pixelsHigh pixels in `pixelFormat`, with
  /// linear filtering and clamped edges. `contentSize` is in pixels. PVRTC
  /// formats upload nothing here. False for a format value that does not
  /// exist.
  bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                    unsigned int pixelsHigh, const CCSize& contentSize);

  /// Converts the image to the pixel format chosen for it and uploads it.
  /// False for a null image or one larger than the maximum texture size.
  bool initWithImage(CCImage* uiImage);

  /// Renders `text` with the platform's text renderer and uploads it. False
  /// for a vertical alignment outside 0 to 2 or text that cannot be drawn.
  bool initWithString(const char* text, ccFontDefinition* textDefinition);

  /// Takes over the texture a PVR reader makes from the file (a full path).
  bool initWithPVRFile(const char* file);
  /// The same for ETC files; no file is accepted on this platform.
  bool initWithETCFile(const char* file);

  /// Binds the texture and sets min filter, mag filter, wrap S and wrap T.
  void setTexParameters(ccTexParams* texParams);
  /// Nearest filtering (nearest-mipmap-nearest for the min filter when the
  /// texture has mipmaps); wrap modes stay.
  void setAliasTexParameters();

  virtual CCTexture2DPixelFormat getPixelFormat();
  virtual unsigned int getPixelsWide();
  virtual unsigned int getPixelsHigh();
  virtual GLuint getName();
  virtual GLfloat getMaxS();
  virtual void setMaxS(GLfloat maxS);
  virtual GLfloat getMaxT();
  virtual void setMaxT(GLfloat maxT);
  /// In points: the content size in pixels over the content scale factor.
  virtual CCSize getContentSize();
  virtual CCGLProgram* getShaderProgram();
  /// Retained.
  virtual void setShaderProgram(CCGLProgram* shaderProgram);

  const CCSize& getContentSizeInPixels();
  bool hasPremultipliedAlpha();
  bool hasMipmaps();

  /// Bits per pixel of the texture's format.
  unsigned int bitsPerPixelForFormat();
  /// Bits per pixel of `format`; -1 (as unsigned) for a value above 9.
  static unsigned int bitsPerPixelForFormat(CCTexture2DPixelFormat format);

  /// The format for images with alpha (RGBA8888 at first).
  static void setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format);
  static CCTexture2DPixelFormat defaultAlphaPixelFormat();
  /// Whether textures loaded from PVR files from now on count as
  /// premultiplied.
  static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);

 protected:
  /// Picks the format for the image and converts its pixels; the conversion
  /// step of initWithImage.
  bool initPremultipliedATextureWithImage(CCImage* image, unsigned int width, unsigned int height);

  /// Deletes the GL texture, if any.
  void releaseGLTexture();

  CCTexture2DPixelFormat m_ePixelFormat;
  unsigned int m_uPixelsWide;
  unsigned int m_uPixelsHigh;
  GLuint m_uName;
  /// ccGLContextGeneration() when the name was made.
  unsigned int m_uNameGeneration;
  GLfloat m_fMaxS;
  GLfloat m_fMaxT;
  CCSize m_tContentSize;
  bool m_bHasPremultipliedAlpha;
  bool m_bHasMipmaps;
  CCGLProgram* m_pShaderProgram;

 private:
  CCTexture2D(const CCTexture2D&);
  CCTexture2D& operator=(const CCTexture2D&);
};

NS_CC_END
