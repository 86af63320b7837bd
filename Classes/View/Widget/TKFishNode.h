#pragma once
// A fish of the fishpond.

#include <string>

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKFishNode : public TKSkeletonNode {
 public:
  static TKFishNode* create();
  ~TKFishNode() override;
  bool init() override;
  /// 0 "FishShadow", 1 "Walk", 2 "Run" (reports its end), 3 "Idle" (reports
  /// its end), 4 "Laps"; another state replays the previous animation. The
  /// animation always loops.
  void setState(std::string fileName, int state, bool loop, engine2d::CCCallFunc* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);

  const std::string& getAnimationName() const { return m_animationName; }
  /// Drops a completion callback that has not run (the callback may hold
  /// the node's owner).
  void clearCallback() {
    m_wait = false;
    CC_SAFE_RELEASE_NULL(m_callback);
  }

 private:
  std::string m_fileName;
  std::string m_animationName;
  int m_state = 0;
  bool m_wait = false;
  engine2d::CCCallFunc* m_callback = nullptr;
};

}  // namespace TillKeep
