#pragma once
// The treasure chest on the map.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKChestNode : public TKSkeletonNode {
 public:
  static TKChestNode* create();
  ~TKChestNode() override;
  bool init() override;
  /// Keeps the skeleton file name and plays the state.
  virtual bool init(std::string name, int state, bool loop, engine2d::CCCallFuncO* callback);
  /// 0 "chest_appear", 1 "chest_disappear_C", 2 "chest_disappear_O",
  /// 3 "chest_open"; the callback runs when it completes.
  void setState(int state, bool loop, engine2d::CCCallFuncO* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);
  /// The skeleton's extent, or 100 x 100 without one.
  float getWidth();
  float getHeight();

 private:
  std::string m_fileName;
  int m_state = 0;
  engine2d::CCCallFuncO* m_callback = nullptr;
};

}  // namespace TillKeep
