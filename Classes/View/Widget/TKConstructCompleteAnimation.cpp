/*
 * Plays a construction-complete effect from the "Machine_ConstructComplete" skeleton and runs a
 * caller's callback when the animation finishes. setState_workshop picks one of four animations,
 * resets the speed, installs the listener again and swaps in the retained callback. The first
 * completion with a callback removes the listener, so each call runs its callback at most once.
 */
#include "View/Widget/TKConstructCompleteAnimation.h"

using namespace engine2d;

namespace TillKeep {

TKConstructCompleteAnimation* TKConstructCompleteAnimation::create() {
  return createNode<TKConstructCompleteAnimation>();
}

TKConstructCompleteAnimation::~TKConstructCompleteAnimation() { CC_SAFE_RELEASE(m_callback); }

bool TKConstructCompleteAnimation::init() {
  m_fileName = "Machine_ConstructComplete";
  skeleton = nullptr;
  m_callback = nullptr;
  return true;
}

void TKConstructCompleteAnimation::setState_workshop(int state, bool loop, CCCallFuncO* callback) {
  static const char* const kAnimations[] = {"Idle", "ConstructComplete", "Train_Idle",
                                            "Train_ConstructComplete"};
  // A state outside 0..3 asks for an empty animation name.
  const std::string animation = state >= 0 && state <= 3 ? kAnimations[state] : "";
  if (!prepareSkeleton(m_fileName, true, kCCNodeTagInvalid)) return;
  skeleton->setAnimation(0, animation.c_str(), loop);
  // The speed is forced back to 1 on each call, so a time scale set elsewhere does not carry into
  // the next state.
  skeleton->timeScale = 1.0f;
  skeleton->setAnimationListener(
      this, animationStateEvent_selector(TKConstructCompleteAnimation::animationStateEvent));
  CC_SAFE_RELEASE_NULL(m_callback);
  if (callback != nullptr) {
    callback->retain();
    m_callback = callback;
  }
}

void TKConstructCompleteAnimation::animationStateEvent(spine::CCSkeletonAnimation* s, int,
                                                       spEventType type, spEvent*, int) {
  // A completion without a callback keeps the listener installed, so a looping Idle keeps
  // reporting until a callback is given.
  if (type != SP_ANIMATION_COMPLETE || m_callback == nullptr) return;
  s->setAnimationListener(nullptr, nullptr);
  runCallback(m_callback);
}

float TKConstructCompleteAnimation::getWidth() {
  return skeleton == nullptr || skeleton->width == 0 ? 100 : skeleton->width;
}

float TKConstructCompleteAnimation::getHeight() {
  return skeleton == nullptr || skeleton->height == 0 ? 180 : skeleton->height;
}

}  // namespace TillKeep
