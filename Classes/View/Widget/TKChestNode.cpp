/*
 * Plays one of four chest animations on a skeleton file named at init, and runs a caller's
 * callback when the animation completes. setState installs the listener and swaps in the retained
 * callback. The listener removes itself on the first completion that has a callback, so only a
 * later setState makes it listen again.
 */
#include "View/Widget/TKChestNode.h"

using namespace engine2d;

namespace TillKeep {

TKChestNode* TKChestNode::create() { return createNode<TKChestNode>(); }

TKChestNode::~TKChestNode() { CC_SAFE_RELEASE(m_callback); }

// Clears the base skeleton and the callback. Unless init(name, ...) is called, the file name stays
// empty.
bool TKChestNode::init() {
  skeleton = nullptr;
  m_callback = nullptr;
  return true;
}

bool TKChestNode::init(std::string name, int state, bool loop, CCCallFuncO* callback) {
  m_fileName = name;
  setState(state, loop, callback);
  return true;
}

void TKChestNode::setState(int state, bool loop, CCCallFuncO* callback) {
  static const char* const kAnimations[] = {"chest_appear", "chest_disappear_C",
                                            "chest_disappear_O", "chest_open"};
  m_state = state;
  // A state outside 0..3 asks for an empty animation name.
  const std::string animation = state >= 0 && state <= 3 ? kAnimations[state] : "";
  if (!prepareSkeleton(m_fileName, true, kCCNodeTagInvalid)) return;
  skeleton->setAnimationListener(this,
                                 animationStateEvent_selector(TKChestNode::animationStateEvent));
  skeleton->setAnimation(0, animation.c_str(), loop);
  // The old callback is released even when the new one is null, so passing null cancels a pending
  // callback.
  CC_SAFE_RELEASE_NULL(m_callback);
  if (callback != nullptr) {
    callback->retain();
    m_callback = callback;
  }
}

void TKChestNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                      spEvent*, int) {
  // A completion with no callback leaves the listener in place, so a looping animation keeps
  // reporting.
  if (type != SP_ANIMATION_COMPLETE || m_callback == nullptr) return;
  s->setAnimationListener(nullptr, nullptr);
  runCallback(m_callback);
}

float TKChestNode::getWidth() {
  return skeleton == nullptr || skeleton->width == 0 ? 100 : skeleton->width;
}

float TKChestNode::getHeight() {
  return skeleton == nullptr || skeleton->height == 0 ? 100 : skeleton->height;
}

}  // namespace TillKeep
