// Skeleton JSON and atlas text from untrusted bytes: both readers must end
// cleanly (data or null), and data they accept must play without faults.
// Every input goes through both readers.

#include <cstdint>

#include "spine/spine.h"

namespace {

// A fixed atlas whose regions "red" and "green" give skeleton attachments something to name; it is
// built once below.
const char kAtlas[] =
    "p.png\nsize: 64,32\nred\n  xy: 1, 1\n  size: 20, 20\ngreen\n  xy: 22, 1\n  size: 20, 20\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  // Inputs over 1 MiB skip only the atlas reader, which keeps the size within its int parameter;
  // the skeleton reader still gets every input.
  if (size <= (1u << 20)) {
    spAtlas_dispose(spAtlas_create(text, static_cast<int>(size), "", false));
  }

  // Static, so it is created on the first run and shared by every later run without being
  // disposed.
  static spAtlas* atlas = spAtlas_create(kAtlas, sizeof(kAtlas) - 1, "", false);
  spSkeletonJson* json = spSkeletonJson_create(atlas);
  json->scale = 0.5f;
  spSkeletonData* skeletonData = spSkeletonJson_readSkeletonData(json, text, size);
  // The reader can go before playback because the returned skeleton data is disposed separately
  // below.
  spSkeletonJson_dispose(json);
  if (skeletonData == nullptr) return 0;

  spSkeleton* skeleton = spSkeleton_create(skeletonData);
  spAnimationStateData* stateData = spAnimationStateData_create(skeletonData);
  spAnimationState* state = spAnimationState_create(stateData);
  float v[8];
  for (const auto& animation : skeletonData->animations) {
    spAnimationState_setAnimation(state, 0, animation.get(), true);
    // A zero step, a short step and a long step on a looping animation.
    for (float dt : {0.0f, 0.3f, 7.0f}) {
      spAnimationState_update(state, dt);
      spAnimationState_apply(state, skeleton);
      spSkeleton_updateWorldTransform(skeleton);
    }
  }
  for (int i = 0; i < skeleton->slotCount; ++i) {
    if (skeleton->slots[i]->attachment != nullptr) {
      spRegionAttachment_computeWorldVertices(skeleton->slots[i]->attachment,
                                              skeleton->slots[i]->bone, v);
    }
  }
  // Disposed in reverse order of creation, since each object was made from the one before.
  spAnimationState_dispose(state);
  spAnimationStateData_dispose(stateData);
  spSkeleton_dispose(skeleton);
  spSkeletonData_dispose(skeletonData);
  return 0;
}
