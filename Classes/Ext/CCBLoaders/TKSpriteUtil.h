#pragma once
// The sprite-frame property of the game's layout loaders: a frame of a named
// sheet, else the image through the game's frame index, else a loose file.

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKSpriteUtil {
 public:
  /// Reads the property's sheet and image names from `reader` and returns
  /// the frame (null for an empty image name or an image found nowhere);
  /// records the frame as the animation base value of an animated property.
  static engine2d::CCSpriteFrame* parsePropTypeSpriteFrame(engine2d::CCNode* node,
                                                           engine2d::CCNode* parent,
                                                           engine2d::extension::CCBReader* reader,
                                                           const char* propertyName);
  /// Reads a texture property's file name and loads it; null when empty.
  static engine2d::CCTexture2D* parsePropTypeTexture(engine2d::extension::CCBReader* reader);
};

}  // namespace TillKeep
