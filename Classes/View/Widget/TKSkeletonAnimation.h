#pragma once
// The game's skeleton: the runtime's animated skeleton with a start delay, a
// playing flag and a cheap extent of its bones, recomputed every frame.

#include "engine2d.h"
#include "spine/spine.h"

namespace TillKeep {

class TKSkeletonAnimation : public spine::CCSkeletonAnimation {
 public:
  /// On the shared data of the file pair (TKSkeletonDataManager).
  TKSkeletonAnimation(const char* dataFile, const char* atlasFile, float scale);
  ~TKSkeletonAnimation() override;

  /// Holds the animation while the start delay runs (the frame that ends it
  /// advances by its full time), advances by 0 while not playing, then
  /// measures the bones' world positions.
  void update(float dt) override;
  /// Measures the bones' setup (parent-relative) positions; for use before
  /// the first frame.
  void initSize();

  float delay = 0;    ///< seconds; while positive the animation waits
  float elapsed = 0;  ///< seconds waited against `delay`
  float width = 0;    ///< bone extent along x (always includes the origin)
  float height = 0;
  float minX = 0;  ///< smallest bone x, never above 0
  float minY = 0;
  bool isPlaying = true;

 private:
  void measure(bool world);
};

}  // namespace TillKeep
