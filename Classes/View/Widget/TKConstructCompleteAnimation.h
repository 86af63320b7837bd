#pragma once
// The effect over a workshop, the wishing well or the train station when its
// construction completes.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKConstructCompleteAnimation : public TKSkeletonNode {
 public:
  static TKConstructCompleteAnimation* create();
  ~TKConstructCompleteAnimation() override;
  bool init() override;
  /// 0 "Idle", 1 "ConstructComplete", 2 "Train_Idle",
  /// 3 "Train_ConstructComplete"; the callback runs when it completes.
  void setState_workshop(int state, bool loop, engine2d::CCCallFuncO* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);
  /// The skeleton's extent, or 100 x 180 without one.
  float getWidth();
  float getHeight();

 private:
  std::string m_fileName;
  engine2d::CCCallFuncO* m_callback = nullptr;
};

}  // namespace TillKeep
