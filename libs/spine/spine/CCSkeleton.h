#pragma once
// An engine node that draws one skeleton on shared skeleton data.

#include "engine2d.h"
#include "spine/AnimationState.h"

namespace spine {

class CCSkeleton : public engine2d::CCNodeRGBA, public engine2d::CCBlendProtocol {
 public:
  /// The data is shared and not owned; null gives a skeleton that draws and
  /// plays nothing.
  explicit CCSkeleton(spSkeletonData* data);
  ~CCSkeleton() override;

  /// Advances the skeleton's clock and recomputes its world transform.
  void update(float deltaTime) override;
  void draw() override;
  void onEnter() override;
  void onExit() override;

  /// Bones and slots back to the setup pose.
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  /// The rectangle covered by the attachments, in the skeleton node's OWN
  /// space (empty at the origin when nothing is attached).
  ///
  /// Careful: this hides CCNode::boundingBox(), which is not virtual and
  /// gives the node's content rectangle in its parent's space. A skeleton has
  /// no content size, so a call through a CCNode pointer (for example on
  /// getChildByTag(110)) gets an empty rectangle. Call it on a CCSkeleton
  /// pointer, and convert to the parent's space where needed.
  engine2d::CCRect boundingBox();

  spBone* findBone(const char* name) const;

  void setBlendFunc(engine2d::ccBlendFunc blendFunc) override { blendFunc_ = blendFunc; }
  engine2d::ccBlendFunc getBlendFunc() override { return blendFunc_; }

  spSkeleton* skeleton = nullptr;
  /// Multiplies the time by which the animation advances.
  float timeScale = 1;

 protected:
  spSkeletonData* skeletonData_ = nullptr;

 private:
  CCSkeleton(const CCSkeleton&) = delete;
  CCSkeleton& operator=(const CCSkeleton&) = delete;
  void flush(engine2d::CCTexture2D* texture);

  engine2d::ccBlendFunc blendFunc_;
  std::vector<engine2d::ccV3F_C4B_T2F> vertices_;
};

}  // namespace spine
