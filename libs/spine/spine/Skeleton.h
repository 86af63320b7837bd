#pragma once
// A skeleton instance: the posed bones and slots of one figure on shared data.

#include <vector>

#include "spine/SkeletonData.h"

struct spBone {
  const spBoneData* data = nullptr;
  spBone* parent = nullptr;
  /// Local (parent-relative) pose.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  /// World transform in the skeleton node's space, valid after
  /// spSkeleton_updateWorldTransform: the parent's world matrix times the
  /// local translation, rotation and scale. worldRotation and the world
  /// scales are what the matrix amounts to (worldScaleY negative when the
  /// bone is mirrored).
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
  float worldX = 0, worldY = 0, worldRotation = 0, worldScaleX = 1, worldScaleY = 1;
};

struct spSlot {
  const spSlotData* data = nullptr;
  spBone* bone = nullptr;
  spRegionAttachment* attachment = nullptr;
  float r = 1, g = 1, b = 1, a = 1;
};

struct spSkeleton {
  spSkeleton() = default;
  spSkeleton(const spSkeleton&) = delete;
  spSkeleton& operator=(const spSkeleton&) = delete;

  const spSkeletonData* data = nullptr;
  int boneCount = 0;
  spBone** bones = nullptr;  ///< into boneList
  int slotCount = 0;
  spSlot** slots = nullptr;  ///< into slotList; also the draw order
  float r = 1, g = 1, b = 1, a = 1;
  float time = 0;

  // The storage behind bones and slots, sized once at creation (so the
  // pointers stay valid) and freed with the skeleton.
  std::vector<spBone> boneStorage;
  std::vector<spSlot> slotStorage;
  std::vector<spBone*> boneList;
  std::vector<spSlot*> slotList;
};

spSkeleton* spSkeleton_create(const spSkeletonData* data);
void spSkeleton_dispose(spSkeleton* skeleton);
void spSkeleton_updateWorldTransform(spSkeleton* skeleton);
void spSkeleton_setToSetupPose(spSkeleton* skeleton);
void spSkeleton_setBonesToSetupPose(spSkeleton* skeleton);
void spSkeleton_setSlotsToSetupPose(spSkeleton* skeleton);
void spSkeleton_update(spSkeleton* skeleton, float delta);
spBone* spSkeleton_findBone(const spSkeleton* skeleton, const char* name);
/// The attachment's corners in the skeleton's space (8 floats, as offset).
void spRegionAttachment_computeWorldVertices(const spRegionAttachment* attachment,
                                             const spBone* bone, float* vertices);
/// Poses the skeleton at `time` of the animation, blended by `alpha` (1: fully).
/// A looping animation repeats with its own duration.
void spAnimation_apply(const spAnimation* animation, spSkeleton* skeleton, float time, bool loop,
                       float alpha);
/// The same, repeating every `period` seconds (0: no repeat). Beyond the
/// animation's last key within a period the last key's pose holds.
void spAnimation_applyWithPeriod(const spAnimation* animation, spSkeleton* skeleton, float time,
                                 float period, float alpha);
