/*
 * Picks the destroy effect's file from the object name and plays the animation named after the
 * object once on track 0. On completion it runs the retained callback, once, since the listener is
 * removed first.
 */
#include "View/Widget/TKStandaloneProgressAnimation.h"

using namespace engine2d;

namespace TillKeep {

TKStandaloneProgressAnimation* TKStandaloneProgressAnimation::create() {
  return createNode<TKStandaloneProgressAnimation>();
}

TKStandaloneProgressAnimation::~TKStandaloneProgressAnimation() { CC_SAFE_RELEASE(m_callback); }

void TKStandaloneProgressAnimation::setState(std::string& objectName, CCCallFunc* callback) {
  std::string fileName = "TreeDestroy";
  // "MushroomTree" is checked last and wins: a name containing both "Stone" and "MushroomTree"
  // uses "MushroomTree".
  if (objectName.find("Stone") != std::string::npos) fileName = "StoneDestroy";
  const bool mushroom = objectName.find("MushroomTree") != std::string::npos;
  if (mushroom) fileName = "MushroomTree";
  // A reused skeleton keeps the file it was built from, so the name chooses the file only on the
  // first call.
  if (skeleton != nullptr) {
    skeleton->setToSetupPose();
  } else {
    TKSkeletonAnimation* built = newSkeleton(fileName);
    if (built == nullptr) return;
    adoptSkeleton(built, kCCNodeTagInvalid);
    // Set only when the skeleton is built; a reused one keeps its scale.
    if (!mushroom) skeleton->setScale(2.0f);
  }
  skeleton->setAnimationListener(
      this, animationStateEvent_selector(TKStandaloneProgressAnimation::animationStateEvent));
  skeleton->setAnimation(0, objectName.c_str(), false);
  // A null callback also forgets the previous one, so nothing runs when this play ends.
  CC_SAFE_RELEASE_NULL(m_callback);
  if (callback != nullptr) {
    callback->retain();
    m_callback = callback;
  }
}

void TKStandaloneProgressAnimation::animationStateEvent(spine::CCSkeletonAnimation* s, int,
                                                        spEventType type, spEvent*, int) {
  if (type != SP_ANIMATION_COMPLETE || m_callback == nullptr) return;
  s->setAnimationListener(nullptr, nullptr);
  runCallback(m_callback);
}

}  // namespace TillKeep
