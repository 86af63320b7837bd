/*
 * Reads the current w by h frame buffer as RGBA with glReadPixels, flips the rows from OpenGL's
 * bottom-up order to top-down, and saves the pixels to the given path through the engine's image
 * class. It returns false for a non-positive size or when the image cannot be built or saved.
 */
#include "GameScreenshot.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "engine2d.h"

namespace game {

bool saveScreenshot(const std::string& path, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  std::vector<unsigned char> glRows(static_cast<size_t>(w) * h * 4);
  // An alignment of 1 keeps each row exactly w*4 bytes, matching the stride the flip uses.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, glRows.data());
  // GL rows run bottom-up, image rows top-down.
  std::vector<unsigned char> image(glRows.size());
  const size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    std::copy_n(glRows.data() + static_cast<size_t>(h - 1 - y) * stride, stride,
                image.data() + static_cast<size_t>(y) * stride);
  }
  auto* png = new engine2d::CCImage();
  const bool ok = png->initWithImageData(image.data(), static_cast<int>(image.size()),
                                         engine2d::CCImage::kFmtRawData, w, h, 8) &&
                  png->saveToFile(path.c_str(), false);
  png->release();
  return ok;
}

}  // namespace game
