/*
 * Reads PVR texture files (version 2 or 3, plain or inflated from .ccz or .gz) into one GL texture
 * with all its mipmap levels. initWithContentsOfFile loads the bytes and clears earlier state with
 * resetLevels. It tries the version 2 unpacker, then the version 3 one; each checks its header,
 * picks a PVRTableFormats row through findFormat and lets cutLevels record where each level lies
 * in the bytes. createGLTexture uploads those levels before the bytes are freed and the level
 * addresses nulled, so the upload must happen inside the same load.
 */
#include "textures/CCTexturePVR.h"

#include <GLES2/gl2ext.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CCConfiguration.h"
#include "platform/CCFileUtils.h"
#include "shaders/ccGLStateCache.h"
#include "support/ccUtils.h"
#include "support/zip_support/ZipUtils.h"

NS_CC_BEGIN

namespace {

// Marks the format and type of compressed rows: those rows go to glCompressedTexImage2D, which
// takes only the internal format.
const GLenum kNoGLEnum = 0xFFFFFFFFu;
const GLenum kGLBGRA = 0x80E1;  // GL_BGRA_EXT

// The GL formats of every pixel format the reader knows.
const ccPVRTexturePixelFormatInfo PVRTableFormats[] = {
    {GL_RGBA, kGLBGRA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kCCTexture2DPixelFormat_RGBA8888},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true,
     kCCTexture2DPixelFormat_RGBA4444},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kCCTexture2DPixelFormat_RGB5A1},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kCCTexture2DPixelFormat_RGB565},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kCCTexture2DPixelFormat_RGB888},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_A8},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kCCTexture2DPixelFormat_I8},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true,
     kCCTexture2DPixelFormat_AI88},
    {0x8C01, kNoGLEnum, kNoGLEnum, 2, true, false, kCCTexture2DPixelFormat_PVRTC2},
    {0x8C03, kNoGLEnum, kNoGLEnum, 2, true, true, kCCTexture2DPixelFormat_PVRTC2},
    {0x8C00, kNoGLEnum, kNoGLEnum, 4, true, false, kCCTexture2DPixelFormat_PVRTC4},
    {0x8C02, kNoGLEnum, kNoGLEnum, 4, true, true, kCCTexture2DPixelFormat_PVRTC4},
};
// The first row, which findFormat refuses when the GPU lacks BGRA8888 support.
const ccPVRTexturePixelFormatInfo* const kBGRA8888Info = &PVRTableFormats[0];

// Version 2 format codes in search order; the PVRTC rows come last and are
// searched only when the GPU supports PVRTC.
struct PVRv2Format {
  unsigned int code;
  unsigned int record;
};
// Each code is compared with the low byte of the header's flags word; record indexes
// PVRTableFormats.
const PVRv2Format kV2Formats[] = {
    {0x1A, 0}, {0x12, 1}, {0x10, 2}, {0x11, 3},  {0x13, 4},  {0x15, 5},
    {0x1B, 6}, {0x16, 7}, {0x17, 8}, {0x18, 10}, {0x19, 12},
};
const unsigned int kV2PVRTCFirst = 9;

// Version 3 formats: the 64-bit pixel format as low and high words.
struct PVRv3Format {
  unsigned int low;
  unsigned int high;
  unsigned int record;
};
// Rows from kV3PVRTCFirst on have a zero high word and map to the four PVRTC records 9 to 12.
const PVRv3Format kV3Formats[] = {
    {0x61726762u, 0x08080808u, 0},
    {0x61626772u, 0x08080808u, 1},
    {0x61626772u, 0x04040404u, 2},
    {0x61626772u, 0x01050505u, 3},
    {0x00626772u, 0x00050605u, 4},
    {0x00626772u, 0x00080808u, 5},
    {0x00000061u, 0x00000008u, 6},
    {0x0000006Cu, 0x00000008u, 7},
    {0x0000616Cu, 0x00000808u, 8},
    {0, 0, 9},
    {1, 0, 10},
    {2, 0, 11},
    {3, 0, 12},
};
const unsigned int kV3PVRTCFirst = 9;

const unsigned int kHeaderLength = 52;
const unsigned int kV2Tag = 0x21525650u;      // "PVR!"
const unsigned int kV3Version = 0x03525650u;  // "PVR" 3
// Larger sides than any GPU takes; keeps the level arithmetic far from
// overflow.
const unsigned int kMaxSide = 1u << 16;

// Byte order is fixed, whatever the host: bytes 01 02 00 00 read as 0x0201, that is 513.
unsigned int readLE32(const unsigned char* p) {
  return static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8) |
         (static_cast<unsigned int>(p[2]) << 16) | (static_cast<unsigned int>(p[3]) << 24);
}

// Zero sides are refused, so every accepted image has at least one level of at least one texel.
bool sizeAllowed(unsigned int width, unsigned int height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// Zeroes the name, so a second call on the same name does nothing.
void deleteGLTexture(GLuint* name) {
  if (*name != 0) {
    ccGLDeleteTexture(*name);
    *name = 0;
  }
}

// The format of the first `table` entry for which `matches` holds; the
// entries from `pvrtcFirst` on count only when the GPU supports PVRTC. Null
// when nothing matches or the match is BGRA8888 without GPU support.
template <class Entry, size_t N, class Match>
const ccPVRTexturePixelFormatInfo* findFormat(const Entry (&table)[N], unsigned int pvrtcFirst,
                                              CCConfiguration* configuration, Match matches) {
  // Without PVRTC the search stops before the compressed rows: for version 2 only entries 0 to 8
  // are tried.
  const size_t searched = configuration->supportsPVRTC() ? N : pvrtcFirst;
  for (size_t i = 0; i < searched; ++i) {
    if (matches(table[i])) {
      const ccPVRTexturePixelFormatInfo* info = &PVRTableFormats[table[i].record];
      if (info == kBGRA8888Info && !configuration->supportsBGRA8888()) {
        return nullptr;
      }
      return info;
    }
  }
  return nullptr;
}

}  // namespace

// Starts with no levels and no GL name; the level table is zeroed so that no stale address is
// taken for data.
CCTexturePVR::CCTexturePVR()
    : m_uNumberOfMipmaps(0),
      m_uWidth(0),
      m_uHeight(0),
      m_uName(0),
      m_bRetainName(false),
      m_eFormat(kCCTexture2DPixelFormat_Default),
      m_pPixelFormatInfo(nullptr) {
  std::memset(m_asMipmaps, 0, sizeof(m_asMipmaps));
}

// The GL name is deleted unless m_bRetainName is set.
CCTexturePVR::~CCTexturePVR() {
  if (!m_bRetainName) {
    deleteGLTexture(&m_uName);
  }
}

// Called before each parse; it deletes a GL name left by an earlier load (unless retained) and
// clears the format, so a failed parse leaves no half-state.
void CCTexturePVR::resetLevels() {
  if (!m_bRetainName) {
    deleteGLTexture(&m_uName);
  }
  std::memset(m_asMipmaps, 0, sizeof(m_asMipmaps));
  m_uNumberOfMipmaps = 0;
  m_uWidth = 0;
  m_uHeight = 0;
  m_uName = 0;
  m_bRetainName = false;
  m_eFormat = kCCTexture2DPixelFormat_Default;
  m_pPixelFormatInfo = nullptr;
}

// Uncompressed levels take width times height times bytes per pixel, so 256x128 RGBA4444 (16 bpp)
// gives 65536. PVRTC levels count whole blocks (8x4 texels at 2 bpp, 4x4 at 4 bpp), each 8 bytes,
// with at least 2x2 blocks. So a 4x4 PVRTC4 level is 2x2 blocks, 32 bytes, and 512x512 PVRTC4 is
// 128x128 blocks, 131072 bytes.
unsigned long long CCTexturePVR::levelBytes(const ccPVRTexturePixelFormatInfo* info,
                                            unsigned int width, unsigned int height) {
  if (!info->compressed) {
    return static_cast<unsigned long long>(width) * height * (info->bpp / 8);
  }
  unsigned long long blockSize;
  unsigned long long widthBlocks;
  unsigned long long heightBlocks;
  if (info->bpp == 2) {
    blockSize = 8 * 4;
    widthBlocks = width / 8;
    heightBlocks = height / 4;
  } else {
    blockSize = 4 * 4;
    widthBlocks = width / 4;
    heightBlocks = height / 4;
  }
  if (widthBlocks < 2) {
    widthBlocks = 2;
  }
  if (heightBlocks < 2) {
    heightBlocks = 2;
  }
  return widthBlocks * heightBlocks * ((blockSize * info->bpp) / 8);
}

// Two modes: with fillAvailable (version 2) levels are cut until the bytes run out; otherwise
// exactly levelCount levels (version 3). Sides halve per level down to 1. Size, format and level
// count are set only on success; on failure m_uNumberOfMipmaps stays 0. Example: 8x8 RGBA8888 with
// 340 bytes cuts 256, 64, 16 and 4 bytes, four levels.
bool CCTexturePVR::cutLevels(unsigned char* data, unsigned long long available,
                             const ccPVRTexturePixelFormatInfo* info, unsigned int width,
                             unsigned int height, bool fillAvailable, unsigned int levelCount) {
  m_uNumberOfMipmaps = 0;
  if (data == nullptr || info == nullptr || !sizeAllowed(width, height)) {
    return false;
  }
  // A fixed count must lie in 1..CC_PVRMIPMAP_MAX; in fill mode the loop limits the count itself.
  if (!fillAvailable && (levelCount == 0 || levelCount > CC_PVRMIPMAP_MAX)) {
    return false;
  }
  const unsigned int fullWidth = width;
  const unsigned int fullHeight = height;
  unsigned long long offset = 0;
  unsigned int count = 0;
  while (fillAvailable ? offset < available : count < levelCount) {
    if (count >= CC_PVRMIPMAP_MAX) {
      return false;  // more levels than the table holds
    }
    unsigned long long bytes = levelBytes(info, width, height);
    // offset never exceeds available inside the loop, so the subtraction cannot wrap.
    if (bytes > available - offset) {
      return false;  // the level runs past the end of the data
    }
    m_asMipmaps[count].address = data + offset;
    // Fits in 32 bits because bytes is at most available, which comes from a 32-bit file length.
    m_asMipmaps[count].len = static_cast<unsigned int>(bytes);
    ++count;
    offset += bytes;
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
  }
  if (count == 0) {
    return false;
  }
  m_uNumberOfMipmaps = count;
  m_uWidth = fullWidth;
  m_uHeight = fullHeight;
  m_pPixelFormatInfo = info;
  m_eFormat = info->ccPixelFormat;
  return true;
}

// Version 2 header: height at 4, width at 8, flags at 16, data length at 20 and the tag at 44,
// with the levels following the 52-byte header.
bool CCTexturePVR::unpackPVRv2Data(unsigned char* data, unsigned int length) {
  m_uNumberOfMipmaps = 0;
  if (data == nullptr || length < kHeaderLength || readLE32(data + 44) != kV2Tag) {
    return false;
  }
  const unsigned int height = readLE32(data + 4);
  const unsigned int width = readLE32(data + 8);
  const unsigned int formatCode = readLE32(data + 16) & 0xFF;
  const unsigned int dataLength = readLE32(data + 20);
  if (!sizeAllowed(width, height)) {
    return false;
  }

  CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
  // Without NPOT support any side that ccNextPOT would change is refused; a 300-texel side becomes
  // 512 there, so it is refused.
  if (!configuration->supportsNPOT() &&
      (width != ccNextPOT(width) || height != ccNextPOT(height))) {
    return false;
  }
  const ccPVRTexturePixelFormatInfo* info =
      findFormat(kV2Formats, kV2PVRTCFirst, configuration,
                 [formatCode](const PVRv2Format& f) { return f.code == formatCode; });
  if (info == nullptr) {
    return false;
  }
  // length is at least kHeaderLength here, so the subtraction cannot wrap.
  if (dataLength > length - kHeaderLength) {
    return false;  // the header promises more data than the file holds
  }
  return cutLevels(data + kHeaderLength, dataLength, info, width, height, true, 0);
}

// Version 3 header: pixel format at 8 and 12, height at 24, width at 28, level count at 44,
// metadata length at 48; the levels follow the header and the metadata.
bool CCTexturePVR::unpackPVRv3Data(unsigned char* data, unsigned int length) {
  m_uNumberOfMipmaps = 0;
  if (data == nullptr || length < kHeaderLength || readLE32(data) != kV3Version) {
    return false;
  }
  const unsigned int formatLow = readLE32(data + 8);
  const unsigned int formatHigh = readLE32(data + 12);
  const unsigned int height = readLE32(data + 24);
  const unsigned int width = readLE32(data + 28);
  const unsigned int levelCount = readLE32(data + 44);
  const unsigned int metadataLength = readLE32(data + 48);

  CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
  const ccPVRTexturePixelFormatInfo* info =
      findFormat(kV3Formats, kV3PVRTCFirst, configuration,
                 [=](const PVRv3Format& f) { return f.low == formatLow && f.high == formatHigh; });
  if (info == nullptr) {
    return false;
  }
  // Summed in 64 bits so that a metadata length near 2^32 cannot wrap past the length check.
  const unsigned long long dataStart =
      static_cast<unsigned long long>(kHeaderLength) + metadataLength;
  if (dataStart > length) {
    return false;
  }
  return cutLevels(data + dataStart, length - dataStart, info, width, height, false, levelCount);
}

// Uploads the levels cut by cutLevels. With no levels it succeeds without creating a name. It
// fails once the level addresses are nulled, which initWithContentsOfFile does after each load.
bool CCTexturePVR::createGLTexture() {
  if (m_uNumberOfMipmaps == 0) {
    return true;
  }
  if (m_pPixelFormatInfo == nullptr) {
    return false;
  }
  for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i) {
    if (m_asMipmaps[i].address == nullptr) {
      return false;  // the file's bytes are gone
    }
  }
  deleteGLTexture(&m_uName);

  // Errors left by earlier calls must not be taken for ours.
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }

  // Alignment 1 lets rows of any byte width upload, such as RGB888 rows of odd width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &m_uName);
  ccGLBindTexture2D(m_uName);
  // Mipmap filtering only when there are levels below the base; a single level with a mipmap
  // filter would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  m_uNumberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  const bool pvrtcSupported = CCConfiguration::sharedConfiguration()->supportsPVRTC();
  unsigned int width = m_uWidth;
  unsigned int height = m_uHeight;
  for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i) {
    const ccPVRTexturePixelFormatInfo* info = m_pPixelFormatInfo;
    if (info->compressed) {
      // A compressed format cannot be uploaded without PVRTC; the name made above stays and is
      // deleted later by resetLevels or the destructor.
      if (!pvrtcSupported) {
        return false;
      }
      glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), info->internalFormat,
                             static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                             static_cast<GLsizei>(m_asMipmaps[i].len), m_asMipmaps[i].address);
    } else {
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(info->internalFormat),
                   static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, info->format,
                   info->type, m_asMipmaps[i].address);
    }
    // Checked per level, so a level the GPU rejects fails the whole texture.
    if (glGetError() != GL_NO_ERROR) {
      return false;
    }
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
  }
  return true;
}

// On any failure the object releases itself and returns false, so the caller must not touch it
// afterwards.
bool CCTexturePVR::initWithContentsOfFile(const char* path) {
  if (path == nullptr) {
    release();
    return false;
  }
  std::string lowerCase(path);
  for (char& c : lowerCase) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }

  unsigned char* data = nullptr;
  long long length = -1;
  bool mallocated = false;
  // The markers are found anywhere in the lower-cased name, and .ccz is tested first; mallocated
  // records which allocator made the bytes, so the matching free is used below.
  if (lowerCase.find(".ccz") != std::string::npos) {
    length = ZipUtils::ccInflateCCZFile(path, &data);
    mallocated = true;
  } else if (lowerCase.find(".gz") != std::string::npos) {
    length = ZipUtils::ccInflateGZipFile(path, &data);
    mallocated = true;
  } else {
    unsigned long size = 0;
    data = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
    length = data != nullptr ? static_cast<long long>(size) : -1;
  }

  resetLevels();
  // The length must fit the 32-bit sizes the unpackers take; data under 52 bytes is refused inside
  // them.
  bool ok = data != nullptr && length > 0 && length <= 0xFFFFFFFFll;
  if (ok) {
    const unsigned int size = static_cast<unsigned int>(length);
    // The version 2 tag is tried first; the GL texture is made while the bytes are still alive.
    ok = (unpackPVRv2Data(data, size) || unpackPVRv3Data(data, size)) && createGLTexture();
  }

  if (mallocated) {
    std::free(data);
  } else {
    delete[] data;
  }
  // The level addresses pointed into the bytes just freed.
  for (unsigned int i = 0; i < CC_PVRMIPMAP_MAX; ++i) {
    m_asMipmaps[i].address = nullptr;
  }
  if (!ok) {
    release();
    return false;
  }
  return true;
}

NS_CC_END
