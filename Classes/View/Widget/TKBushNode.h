#pragma once
// The bush guide figure: idles for at least 5 s, plays its reminder once and
// idles again, for as long as it is shown. It keeps its skeleton in a member
// of its own; the base's skeleton stays null.

#include <string>

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKBushNode : public TKSkeletonNode {
 public:
  static TKBushNode* create();
  ~TKBushNode() override;
  bool init() override;

  /// 0 "Walk", 1 "Wait", 2 "Idle", 3 "Remind"; another state replays the
  /// previous animation. Always looping.
  void setState(std::string name, int state, bool loop);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);
  /// The skeleton's extent, or 80 x 140 when it is 0 or there is none.
  float getWidth();
  float getHeight();

  int getState() const { return m_state; }
  TKSkeletonAnimation* getSkeleton() const { return m_skeleton; }

 private:
  std::string m_name = "Bush";
  int m_state = 0;
  std::string m_animationName;
  bool m_wait = false;
  bool m_switching = false;
  TKSkeletonAnimation* m_skeleton = nullptr;
};

}  // namespace TillKeep
