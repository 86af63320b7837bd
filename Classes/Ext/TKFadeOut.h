#pragma once
// A fade-out that also fades every visible descendant with an opacity. The
// target is made visible on every update.

#include "engine2d.h"

namespace TillKeep {

class TKFadeOut : public engine2d::CCFadeOut {
 public:
  static TKFadeOut* create(float duration);

  engine2d::CCObject* copyWithZone(engine2d::CCZone* zone) override;
  void update(float time) override;
  engine2d::CCActionInterval* reverse() override;

  /// Opacity 255 x (1 - t) on the node when it is a visible colour node,
  /// then the same on every child (visible or not).
  void doUpdate(engine2d::CCNode* node, float time);
};

}  // namespace TillKeep
