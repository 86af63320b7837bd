#pragma once
// The destroy effect of a tree, a stone or a mushroom tree.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKStandaloneProgressAnimation : public TKSkeletonNode {
 public:
  static TKStandaloneProgressAnimation* create();
  ~TKStandaloneProgressAnimation() override;
  /// Plays the object's name once from "TreeDestroy", "StoneDestroy" (names
  /// with "Stone") or "MushroomTree" (names with "MushroomTree"); the first
  /// two are drawn at twice the size. The callback runs at the end.
  void setState(std::string& objectName, engine2d::CCCallFunc* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);

 private:
  engine2d::CCCallFunc* m_callback = nullptr;
};

}  // namespace TillKeep
