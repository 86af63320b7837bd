#pragma once
// Layout loader of "CCControlButton": sprite frames through the game's lookup.

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKControlButtonLoader : public engine2d::extension::CCControlButtonLoader {
 public:
  static TKControlButtonLoader* loader();

 protected:
  engine2d::CCSpriteFrame* parsePropTypeSpriteFrame(engine2d::CCNode* node,
                                                    engine2d::CCNode* parent,
                                                    engine2d::extension::CCBReader* reader,
                                                    const char* propertyName) override;
};

}  // namespace TillKeep
