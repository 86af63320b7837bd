#pragma once
// A fade-in that also fades every visible descendant with an opacity, so a
// composed view (a list cell with its labels and pictures) fades as a whole.
// The target is made visible on every update.

#include "engine2d.h"

namespace TillKeep {

class TKFadeIn : public engine2d::CCFadeIn {
 public:
  static TKFadeIn* create(float duration);

  engine2d::CCObject* copyWithZone(engine2d::CCZone* zone) override;
  void update(float time) override;
  engine2d::CCActionInterval* reverse() override;

  /// Opacity 255 x t on the node when it is a visible colour node, then the
  /// same on every child (visible or not).
  void doUpdate(engine2d::CCNode* node, float time);
};

}  // namespace TillKeep
