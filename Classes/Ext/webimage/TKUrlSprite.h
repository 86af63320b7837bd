#pragma once
// The sprite class layout files give avatar slots ("TKUrlSprite"). It draws
// like a plain sprite; TKHeadImgNode puts the downloaded picture into it.

#include "engine2d.h"

namespace TillKeep {

class TKUrlSprite : public engine2d::CCSprite {
 public:
  static TKUrlSprite* create();
};

}  // namespace TillKeep
