#pragma once
// The page turn of the animal book.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKPageFlipNode : public TKSkeletonNode {
 public:
  static TKPageFlipNode* create();
  ~TKPageFlipNode() override;
  /// 0 "PageLeft", 1 "PageRight" at half speed; the callback runs when the
  /// turn completes. False when a file of "Page" is missing.
  bool setState(int state, bool loop, engine2d::CCCallFuncO* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);

 private:
  int m_state = 0;
  engine2d::CCCallFuncO* m_callback = nullptr;
};

}  // namespace TillKeep
