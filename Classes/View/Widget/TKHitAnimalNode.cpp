/*
 * Drives the tap-to-hit pest. init records the skeleton file and calls setState, which picks one
 * of four animations, draws the skeleton at 1.2 scale and keeps a retained callback. On an
 * animation completion, a stored callback runs once and its listener is detached. A finished
 * "Beat" or "Show" then falls back to a looping "Exist" with state 1.
 */
#include "View/Widget/TKHitAnimalNode.h"

using namespace engine2d;

namespace TillKeep {

TKHitAnimalNode* TKHitAnimalNode::create() { return createNode<TKHitAnimalNode>(); }

TKHitAnimalNode::~TKHitAnimalNode() { CC_SAFE_RELEASE(m_callback); }

bool TKHitAnimalNode::init(std::string name, int state, bool loop, CCCallFuncO* callback) {
  m_fileName = name;
  return setState(state, loop, callback);
}

bool TKHitAnimalNode::setState(int state, bool loop, CCCallFuncO* callback) {
  static const char* const kAnimations[] = {"Dead", "Exist", "Beat", "Show"};
  m_state = state;
  // States outside 0..3 give an empty animation name, which is still passed to setAnimation.
  const std::string animation = state >= 0 && state <= 3 ? kAnimations[state] : "";
  if (!prepareSkeleton(m_fileName, true, kCCNodeTagInvalid)) return false;
  skeleton->setAnimationListener(
      this, animationStateEvent_selector(TKHitAnimalNode::animationStateEvent));
  skeleton->setAnimation(0, animation.c_str(), loop);
  skeleton->setScale(1.2f);
  if (animation == "Beat") skeleton->timeScale = 0.7f;
  // The old callback is released even when no new one comes, so a call without a callback clears
  // any pending one.
  CC_SAFE_RELEASE_NULL(m_callback);
  if (callback != nullptr) {
    callback->retain();
    m_callback = callback;
  }
  return true;
}

void TKHitAnimalNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                          spEvent*, int) {
  if (type != SP_ANIMATION_COMPLETE) return;
  // The node is held until the final release, so the switch to "Exist" below still runs on a live
  // node.
  retain();  // the callback may let go of this node
  if (m_callback != nullptr) {
    // Once detached, later completions, including those of the "Exist" loop started below, no
    // longer reach this method.
    s->setAnimationListener(nullptr, nullptr);
    runCallback(m_callback);
  }
  if ((m_state == 2 || m_state == 3) && skeleton != nullptr) {
    m_state = 1;
    // Bones go back to the setup pose so "Exist" does not start from the last frame of "Beat" or
    // "Show".
    skeleton->setToSetupPose();
    skeleton->setAnimation(0, "Exist", true);
  }
  release();
}

float TKHitAnimalNode::getWidth() {
  return skeleton == nullptr || skeleton->width == 0 ? 100 : skeleton->width;
}

float TKHitAnimalNode::getHeight() {
  return skeleton == nullptr || skeleton->height == 0 ? 100 : skeleton->height;
}

}  // namespace TillKeep
