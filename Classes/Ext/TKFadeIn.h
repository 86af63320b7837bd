#pragma once
// A fade-in of a view and everything in it (see TKTreeFade).

#include "Ext/TKTreeFade.h"

namespace TillKeep {

class TKFadeIn : public TKTreeFade<engine2d::CCFadeIn, TKFadeIn> {
 public:
  engine2d::CCActionInterval* reverse() override;

  /// Opacity 255 x t.
  static float level(float time) { return time; }
};

}  // namespace TillKeep
