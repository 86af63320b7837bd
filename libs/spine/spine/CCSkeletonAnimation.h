#pragma once
// A skeleton node that plays animations and reports their events to one
// listener.

#include "spine/CCSkeleton.h"

namespace spine {

class CCSkeletonAnimation;
typedef void (engine2d::CCObject::*SEL_AnimationStateEvent)(CCSkeletonAnimation* skeleton,
                                                            int trackIndex, spEventType type,
                                                            spEvent* event, int loopCount);
#define animationStateEvent_selector(_SELECTOR) \
  static_cast<::spine::SEL_AnimationStateEvent>(&_SELECTOR)

class CCSkeletonAnimation : public CCSkeleton {
 public:
  explicit CCSkeletonAnimation(spSkeletonData* data);
  ~CCSkeletonAnimation() override;

  /// Advances by deltaTime x timeScale, poses the skeleton (the listener is
  /// called from here) and recomputes the world transform.
  void update(float deltaTime) override;

  /// Replaces what the track plays. An unknown name logs
  /// "Spine: Animation not found: <name>", changes nothing and returns null.
  spTrackEntry* setAnimation(int trackIndex, const char* name, bool loop);
  spTrackEntry* getCurrent(int trackIndex = 0);
  void clearTracks();
  void setMix(const char* fromAnimation, const char* toAnimation, float duration);
  /// One listener; (nullptr, nullptr) removes it. The target is not retained.
  void setAnimationListener(engine2d::CCObject* target, SEL_AnimationStateEvent handler);

  spAnimationState* state = nullptr;

 private:
  static void onStateEvent(spAnimationState* state, int trackIndex, spEventType type,
                           spEvent* event, int loopCount);

  spAnimationStateData* stateData_ = nullptr;
  engine2d::CCObject* listenerTarget_ = nullptr;
  SEL_AnimationStateEvent listenerHandler_ = nullptr;
};

}  // namespace spine
