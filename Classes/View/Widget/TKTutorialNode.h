#pragma once
// The looping schematic animations of the tutorials. Reports once per
// callback: at the end of the first loop, or 0.5 s after the call for a
// "Schematic" animation.

#include <string>

#include "View/Widget/TKSkeletonAnimation.h"
#include "engine2d.h"

namespace TillKeep {

class TKTutorialNode : public engine2d::CCNode {
 public:
  static TKTutorialNode* create();
  ~TKTutorialNode() override;
  bool init() override;

  /// Plays the animation named like its skeleton file, always looping.
  void setState_Tutorial(std::string name, bool loop, engine2d::CCCallFuncO* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);
  void staticSkeCallBack(float dt);

  TKSkeletonAnimation* getSkeleton() const { return m_skeleton; }

 private:
  void report();

  std::string m_name;
  TKSkeletonAnimation* m_skeleton = nullptr;
  engine2d::CCCallFuncO* m_callback = nullptr;
};

}  // namespace TillKeep
