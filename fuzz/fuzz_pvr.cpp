// The PVR version 2 and 3 unpackers on untrusted bytes (no GL): every level
// they cut must lie inside the data, and the level table must not overflow.
// The PVRTC level rule, which this GPU-less run cannot reach through the
// headers, is driven directly from the same bytes.

#include <cstdint>
#include <cstring>
#include <vector>

#include "textures/CCTexturePVR.h"

namespace {

class PVRProbe : public engine2d::CCTexturePVR {
 public:
  using engine2d::CCTexturePVR::cutLevels;

  // Reads the first and last byte of every level (a level is one block of
  // the data), so a level reaching outside the data shows up under the
  // address sanitizer.
  void touchLevels() const {
    volatile unsigned char sink = 0;
    for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i) {
      if (m_asMipmaps[i].len > 0) {
        sink = static_cast<unsigned char>(sink ^ m_asMipmaps[i].address[0]);
        sink = static_cast<unsigned char>(sink ^ m_asMipmaps[i].address[m_asMipmaps[i].len - 1]);
      }
    }
  }
};

const engine2d::ccPVRTexturePixelFormatInfo kPvrtc[2] = {
    {0x8C03, 0xFFFFFFFFu, 0xFFFFFFFFu, 2, true, true, engine2d::kCCTexture2DPixelFormat_PVRTC2},
    {0x8C02, 0xFFFFFFFFu, 0xFFFFFFFFu, 4, true, true, engine2d::kCCTexture2DPixelFormat_PVRTC4},
};

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> file(data, data + size);
  PVRProbe* pvr = new PVRProbe();
  if (pvr->unpackPVRv2Data(file.data(), static_cast<unsigned int>(file.size()))) {
    pvr->touchLevels();
  }
  if (pvr->unpackPVRv3Data(file.data(), static_cast<unsigned int>(file.size()))) {
    pvr->touchLevels();
  }
  if (size >= 10) {
    const engine2d::ccPVRTexturePixelFormatInfo* info = &kPvrtc[data[0] & 1];
    const bool fill = (data[1] & 1) != 0;
    const uint32_t width = le32(data + 2) & 0x1FFFF;
    const uint32_t height = le32(data + 6) & 0x1FFFF;
    const unsigned int levels = data[1] >> 1;
    if (pvr->cutLevels(file.data() + 10, size - 10, info, width, height, fill, levels)) {
      pvr->touchLevels();
    }
  }
  pvr->release();
  return 0;
}
