#pragma once
// The train at its station. Every state builds a new skeleton.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKTrainNode : public TKSkeletonNode {
 public:
  static TKTrainNode* create();
  ~TKTrainNode() override;
  bool init() override;

  virtual int getstate() const { return m_state; }
  virtual void setstate(int state) { m_state = state; }

  /// 0 "Empty", 1 "Full", 2 "Back", 3 "Leave", 4 "Idle",
  /// 5 "ConstructComplete". "Back" and "Leave" wait: the callback runs at the
  /// first listener event once the entry has played 8 s. "Empty" and "Full"
  /// loop every 5 s on this train.
  void setState(int state, bool loop, engine2d::CCCallFuncO* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);
  /// The skeleton's extent, or 620 x 390 without one.
  float getWidth();
  float getHeight();

 private:
  std::string m_fileName;
  int m_state = 0;
  bool m_wait = false;
  engine2d::CCCallFuncO* m_callback = nullptr;
};

}  // namespace TillKeep
