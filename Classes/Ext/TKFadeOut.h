#pragma once
// A fade-out of a view and everything in it (see TKTreeFade).

#include "Ext/TKTreeFade.h"

namespace TillKeep {

class TKFadeOut : public TKTreeFade<engine2d::CCFadeOut, TKFadeOut> {
 public:
  engine2d::CCActionInterval* reverse() override;

  /// Opacity 255 x (1 - t).
  static float level(float time) { return 1.0f - time; }
};

}  // namespace TillKeep
