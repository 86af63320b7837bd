#pragma once
// The water splash.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKSplashWaterNode : public TKSkeletonNode {
 public:
  static TKSplashWaterNode* create();
  ~TKSplashWaterNode() override;
  /// Plays "Waterlines" once; a given callback runs at its end.
  void setState(engine2d::CCCallFuncO* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);

 private:
  engine2d::CCCallFuncO* m_callback = nullptr;
};

}  // namespace TillKeep
