/*
 * Declares the loader for nine-slice sprites. Its definitions in TKCCBLoaders.cpp pass both the
 * sprite-frame and the texture property to TKSpriteUtil, so these sprites find their images the
 * same way the game's plain sprites do.
 */
#pragma once
// Layout loader of "CCScale9Sprite": sprite frames through the game's lookup, textures.

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKScale9SpriteLoader : public engine2d::extension::CCScale9SpriteLoader {
 public:
  static TKScale9SpriteLoader* loader();

 protected:
  engine2d::CCSpriteFrame* parsePropTypeSpriteFrame(engine2d::CCNode* node,
                                                    engine2d::CCNode* parent,
                                                    engine2d::extension::CCBReader* reader,
                                                    const char* propertyName) override;
  engine2d::CCTexture2D* parsePropTypeTexture(engine2d::CCNode* node, engine2d::CCNode* parent,
                                              engine2d::extension::CCBReader* reader) override;
};

}  // namespace TillKeep
