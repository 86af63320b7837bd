#pragma once
// The zoo animal house.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKNewAnimalHouseNode : public TKSkeletonNode {
 public:
  static TKNewAnimalHouseNode* create();
  TKNewAnimalHouseNode();
  ~TKNewAnimalHouseNode() override;
  /// 0 "Empty_1", 1 "Empty_Click_1", 2 "Empty_2", 3 "Empty_Click_2",
  /// 4 "Empty_3", 5 "Empty_Click_3"; the click states wait for their end and
  /// then run the callback. Keeps the pose between states.
  void setState(int state, bool loop, engine2d::CCCallFunc* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);

 private:
  std::string m_fileName;
  int m_state = 0;
  bool m_wait = false;
  engine2d::CCCallFunc* m_callback = nullptr;
};

}  // namespace TillKeep
