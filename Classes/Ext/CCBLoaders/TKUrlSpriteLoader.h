#pragma once
// Layout loader of "TKUrlSprite": a web-image sprite, read like a sprite.

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKUrlSpriteLoader : public engine2d::extension::CCSpriteLoader {
 public:
  static TKUrlSpriteLoader* loader();

 protected:
  engine2d::CCNode* createCCNode(engine2d::CCNode* parent,
                                 engine2d::extension::CCBReader* reader) override;
};

}  // namespace TillKeep
