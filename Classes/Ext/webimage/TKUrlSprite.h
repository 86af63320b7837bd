#pragma once
// A sprite that shows a web image once it has been downloaded. For now the
// shell that layout files create; it shows nothing of its own.

#include "engine2d.h"

namespace TillKeep {

class TKUrlSprite : public engine2d::CCSprite {
 public:
  static TKUrlSprite* create();
};

}  // namespace TillKeep
