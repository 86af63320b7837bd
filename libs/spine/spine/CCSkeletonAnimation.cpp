/*
 * Plays animations on a skeleton node: the constructor builds an animation state on the shared
 * data and registers a static callback, update() drives the skeleton clock, the state and the pose
 * in order, and onStateEvent forwards each state event to the one target and handler set with
 * setAnimationListener. Calls that can reach the listener hold an extra retain so the node
 * outlives them.
 */
#include "spine/CCSkeletonAnimation.h"

using namespace engine2d;

namespace spine {

CCSkeletonAnimation::CCSkeletonAnimation(spSkeletonData* data) : CCSkeleton(data) {
  stateData_ = spAnimationStateData_create(data);
  state = spAnimationState_create(stateData_);
  // onStateEvent gets back to this node through rendererObject, so this must be set before the
  // state can report anything.
  state->rendererObject = this;
  state->listener = &CCSkeletonAnimation::onStateEvent;
}

CCSkeletonAnimation::~CCSkeletonAnimation() {
  // No listener calls from a skeleton being destroyed.
  state->listener = nullptr;
  // Disposed in the reverse order of creation: the state is made from stateData_.
  spAnimationState_dispose(state);
  spAnimationStateData_dispose(stateData_);
}

void CCSkeletonAnimation::update(float deltaTime) {
  // A listener may release this skeleton; it stays alive until the frame's
  // work on it is done.
  retain();
  // Scaling once here gives the skeleton clock and the state the same step, e.g. 0.016 at
  // timeScale 0.5 advances both by 0.008.
  deltaTime *= timeScale;
  spSkeleton_update(skeleton, deltaTime);
  spAnimationState_update(state, deltaTime);
  // Applying must come before the world transform, or draw and boundingBox would use the previous
  // frame's pose.
  spAnimationState_apply(state, skeleton);
  spSkeleton_updateWorldTransform(skeleton);
  release();
}

spTrackEntry* CCSkeletonAnimation::setAnimation(int trackIndex, const char* name, bool loop) {
  spAnimation* animation = spSkeletonData_findAnimation(skeletonData_, name);
  if (animation == nullptr) {
    CCLog("Spine: Animation not found: %s", name != nullptr ? name : "");
    return nullptr;
  }
  // A listener may release this skeleton while it is told of the change.
  retain();
  spTrackEntry* entry = spAnimationState_setAnimation(state, trackIndex, animation, loop);
  // If the retain above is the only one left, the release below destroys this node, so no entry is
  // returned.
  if (retainCount() == 1) entry = nullptr;  // the entry goes with the skeleton
  release();
  return entry;
}

spTrackEntry* CCSkeletonAnimation::getCurrent(int trackIndex) {
  return spAnimationState_getCurrent(state, trackIndex);
}

void CCSkeletonAnimation::clearTracks() {
  retain();
  spAnimationState_clearTracks(state);
  release();
}

void CCSkeletonAnimation::setMix(const char* fromAnimation, const char* toAnimation,
                                 float duration) {
  spAnimationStateData_setMixByName(stateData_, fromAnimation, toAnimation, duration);
}

void CCSkeletonAnimation::setAnimationListener(CCObject* target, SEL_AnimationStateEvent handler) {
  listenerTarget_ = target;
  listenerHandler_ = handler;
}

void CCSkeletonAnimation::onStateEvent(spAnimationState* s, int trackIndex, spEventType type,
                                       spEvent* event, int loopCount) {
  // Target and handler are read into locals before the call, so a handler that replaces the
  // listener does not change this call; nothing is called unless both are set.
  CCSkeletonAnimation* self = static_cast<CCSkeletonAnimation*>(s->rendererObject);
  CCObject* target = self->listenerTarget_;
  const SEL_AnimationStateEvent handler = self->listenerHandler_;
  if (target != nullptr && handler != nullptr) {
    (target->*handler)(self, trackIndex, type, event, loopCount);
  }
}

}  // namespace spine
