#pragma once
// The interface layer's container of the drag cursor (tag 2600; the cursor is its child 2601).

#include "engine2d.h"

namespace TillKeep {

class TKLayerCursor : public engine2d::CCLayer {
 public:
  static TKLayerCursor* create();
  bool init() override;
};

}  // namespace TillKeep
