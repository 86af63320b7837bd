/*
 * Wraps the runtime's skeleton so that each frame first holds it for the start delay, then
 * advances it (by zero while paused) and records the bounding box of its bones in width, height,
 * minX and minY.
 */
#include "View/Widget/TKSkeletonAnimation.h"

#include <algorithm>

#include "Ext/Shader/TKSkeletonDataManager.h"

namespace TillKeep {

TKSkeletonAnimation::TKSkeletonAnimation(const char* dataFile, const char* atlasFile, float scale)
    : spine::CCSkeletonAnimation(
          TKSkeletonDataManager::shared()->getSkeletonData(dataFile, atlasFile, scale)) {}

TKSkeletonAnimation::~TKSkeletonAnimation() {}

void TKSkeletonAnimation::update(float dt) {
  float step = dt;
  if (delay > 0) {
    elapsed += dt;
    // Example: delay 0.5 with 0.3 s frames. The first frame holds (elapsed 0.3). The second
    // reaches 0.6 and advances the full 0.3, not the 0.1 beyond the delay.
    if (delay >= elapsed) {
      step = 0;
    } else {
      delay = 0;
      elapsed = 0;
    }
  }
  // A listener may release this skeleton during the runtime's update.
  retain();
  spine::CCSkeletonAnimation::update(isPlaying ? step : 0);
  measure(true);
  release();
}

void TKSkeletonAnimation::initSize() { measure(false); }

void TKSkeletonAnimation::measure(bool world) {
  // Starting the box at zero keeps the origin inside it.
  float maxX = 0, maxY = 0, lowX = 0, lowY = 0;
  if (skeleton != nullptr) {
    for (int i = 0; i < skeleton->boneCount; ++i) {
      const spBone* b = skeleton->bones[i];
      const float x = world ? b->worldX : b->x;
      const float y = world ? b->worldY : b->y;
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
      lowX = std::min(lowX, x);
      lowY = std::min(lowY, y);
    }
  }
  width = maxX - lowX;
  height = maxY - lowY;
  minX = lowX;
  minY = lowY;
}

}  // namespace TillKeep
