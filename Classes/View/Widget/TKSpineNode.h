#pragma once
// Pasture livestock: the skeleton named by the animal's configuration row,
// hungry, growing, ready, walking or being harvested.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKSpineNode : public TKSkeletonNode {
 public:
  static TKSpineNode* create();
  bool init() override;
  /// Keeps the animal id and plays the state.
  virtual bool init(int animalId, int state, float delay, bool loop,
                    engine2d::CCCallFuncND* callback);
  virtual bool getCanDoNext() const;
  virtual void setCanDoNext(bool canDoNext);

  /// 0 "Hungry", 1 "Grow", 2 "Harvest", 3 "Walk", 4 "Harvesting" (until it
  /// completes no next harvest may start). The start callback runs at once.
  /// False when the animal has no row or its skeleton files are missing.
  bool setState(int state, float delay, bool loop, engine2d::CCCallFuncND* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);

  /// The skeleton's extent (0 stays 0), or 50 without one.
  float getWidth();
  float getHeight();
  float getMinX();
  float getMinY();

  int getAnimalId() const { return m_animalId; }
  int getState() const { return m_state; }

 private:
  int m_animalId = 0;
  int m_state = 0;
  engine2d::CCCallFuncND* m_startCallback = nullptr;  // not retained
  bool m_canDoNext = true;
};

}  // namespace TillKeep
