#pragma once
// One box of the circus.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKCircusNode : public TKSkeletonNode {
 public:
  static TKCircusNode* create();
  TKCircusNode();
  ~TKCircusNode() override;
  /// Plays "circusBox" + boxName + "_Idle" (state 0) or "_Effect" (state 1,
  /// which runs the callback at its end); other states add no suffix.
  void setState(int state, bool loop, engine2d::CCCallFunc* callback, std::string boxName);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);

 private:
  std::string m_fileName;
  int m_state = 0;
  bool m_wait = false;
  engine2d::CCCallFunc* m_callback = nullptr;
};

}  // namespace TillKeep
