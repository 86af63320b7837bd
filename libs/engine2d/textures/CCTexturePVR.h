#pragma once
// Reader of PVR texture containers, versions 2 and 3, plain or wrapped in
// gzip (".gz") or CCZ (".ccz"). Splits the file into mipmap levels and
// uploads them as one GL texture. Every length and count in the file is
// checked against the bytes present, so a damaged or hostile file fails to
// load and never reads or writes out of bounds.

#include <GLES2/gl2.h>

#include "cocoa/CCObject.h"
#include "textures/CCPixelConvert.h"

NS_CC_BEGIN

/// Most mipmap levels a file may hold.
enum { CC_PVRMIPMAP_MAX = 16 };

/// One mipmap level: where its bytes start in the file's data and how many.
struct ccPVRMipmap {
  unsigned char* address;
  unsigned int len;
};

/// One row of the reader's format table.
struct ccPVRTexturePixelFormatInfo {
  GLenum internalFormat;
  GLenum format;  // 0xFFFFFFFF for compressed formats
  GLenum type;    // 0xFFFFFFFF for compressed formats
  unsigned int bpp;
  bool compressed;
  bool alpha;
  CCTexture2DPixelFormat ccPixelFormat;
};

class CCTexturePVR : public CCObject {
 public:
  CCTexturePVR();
  ~CCTexturePVR() override;

  /// Reads, unpacks and uploads the file. A lower-case copy of the path picks
  /// the reader: ".ccz" CCZ, else ".gz" gzip, else the raw bytes through the
  /// file utilities. On any failure the object releases itself before
  /// returning false: the caller must not release it again.
  bool initWithContentsOfFile(const char* path);

  /// Splits version 2 / version 3 data into levels; false when the data is
  /// not of that version, uses an unsupported format or does not hold the
  /// levels its header promises.
  bool unpackPVRv2Data(unsigned char* data, unsigned int length);
  bool unpackPVRv3Data(unsigned char* data, unsigned int length);

  /// Uploads the levels as one GL texture; true without a texture when there
  /// are no levels. Needs a current GL context while the level bytes are
  /// alive.
  bool createGLTexture();

  GLuint getName() const { return m_uName; }
  unsigned int getWidth() const { return m_uWidth; }
  unsigned int getHeight() const { return m_uHeight; }
  CCTexture2DPixelFormat getFormat() const { return m_eFormat; }
  unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
  /// When true the destructor leaves the GL texture alone (a texture object
  /// has taken it over).
  bool isRetainName() const { return m_bRetainName; }
  void setRetainName(bool retainName) { m_bRetainName = retainName; }

 protected:
  /// Cuts levels from `data` (`available` bytes) for a level-0 size of
  /// width x height in `info`'s format. With `fillAvailable` levels are cut
  /// until the bytes are used up (version 2), otherwise exactly
  /// `levelCount` levels (version 3). On success the texture takes that size
  /// and format. False when a level does not fit or the level table would
  /// overflow.
  bool cutLevels(unsigned char* data, unsigned long long available,
                 const ccPVRTexturePixelFormatInfo* info, unsigned int width, unsigned int height,
                 bool fillAvailable, unsigned int levelCount);

  /// Bytes of one level by the container's rule: PVRTC counts whole blocks
  /// (8x4 pixels at 2 bpp, 4x4 at 4 bpp, at least 2x2 blocks); other formats
  /// width x height pixels.
  static unsigned long long levelBytes(const ccPVRTexturePixelFormatInfo* info, unsigned int width,
                                       unsigned int height);

  /// Clears the level table, the size, the name and the flags.
  void resetLevels();

  ccPVRMipmap m_asMipmaps[CC_PVRMIPMAP_MAX];
  unsigned int m_uNumberOfMipmaps;
  unsigned int m_uWidth;
  unsigned int m_uHeight;
  GLuint m_uName;
  bool m_bRetainName;
  CCTexture2DPixelFormat m_eFormat;
  const ccPVRTexturePixelFormatInfo* m_pPixelFormatInfo;
};

NS_CC_END
