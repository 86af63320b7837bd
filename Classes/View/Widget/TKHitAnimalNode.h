#pragma once
// The tap-to-hit pest animal; after a beat or a show it goes back to
// looping "Exist" by itself.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKHitAnimalNode : public TKSkeletonNode {
 public:
  static TKHitAnimalNode* create();
  using TKSkeletonNode::init;
  ~TKHitAnimalNode() override;
  /// Keeps the skeleton file name and plays the state.
  virtual bool init(std::string name, int state, bool loop, engine2d::CCCallFuncO* callback);
  /// 0 "Dead", 1 "Exist", 2 "Beat" (0.7 speed from then on), 3 "Show"; drawn
  /// at 1.2. False when a file is missing.
  bool setState(int state, bool loop, engine2d::CCCallFuncO* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);
  /// The skeleton's extent, or 100 x 100 without one.
  float getWidth();
  float getHeight();
  int getState() const { return m_state; }

 private:
  std::string m_fileName;
  int m_state = 0;
  engine2d::CCCallFuncO* m_callback = nullptr;
};

}  // namespace TillKeep
