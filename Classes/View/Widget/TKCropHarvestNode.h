#pragma once
// The burst over a harvested crop.

#include "View/Widget/TKSkeletonNode.h"

namespace TillKeep {

class TKCropHarvestNode : public TKSkeletonNode {
 public:
  static TKCropHarvestNode* create();
  TKCropHarvestNode();
  ~TKCropHarvestNode() override;
  /// Plays the caller's animation of "CropHarvest" at 0.8 speed. The node
  /// listens from the skeleton's creation until the first callback has run;
  /// a callback given after that is kept but never runs.
  void setState_Crop(std::string animationName, bool loop, engine2d::CCCallFuncO* callback);
  void animationStateEvent(spine::CCSkeletonAnimation* skeleton, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);

 private:
  std::string m_fileName;
  std::string m_animationName;
  engine2d::CCCallFuncO* m_callback = nullptr;
};

}  // namespace TillKeep
