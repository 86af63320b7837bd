#pragma once
// Writes the frame on screen to a PNG file.

#include <string>

namespace game {

/// The current w x h frame buffer as an RGBA PNG at `path`; false when it
/// could not be written.
bool saveScreenshot(const std::string& path, int w, int h);

}  // namespace game
