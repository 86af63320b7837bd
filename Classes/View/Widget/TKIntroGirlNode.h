#pragma once
// The guide girl of the interface ("Girl_UI"): idles for at least 5 s,
// reminds once, idles again. Keeps its skeleton in a member of its own.

#include <string>

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKIntroGirlNode : public TKSkeletonNode {
 public:
  static TKIntroGirlNode* create();
  ~TKIntroGirlNode() override;
  bool init() override;

  /// 0 "Idle", 1 "Remind"; another state replays the previous animation.
  /// Always looping.
  void setState(int state, bool loop);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);

  int getState() const { return m_state; }
  TKSkeletonAnimation* getSkeleton() const { return m_skeleton; }

 private:
  std::string m_name = "Girl_UI";
  int m_state = 0;
  std::string m_animationName;
  bool m_switching = false;
  TKSkeletonAnimation* m_skeleton = nullptr;
};

}  // namespace TillKeep
