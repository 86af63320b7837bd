/*
 * Plays one of five looping fish animations from a named skeleton file. For "Run" and "Idle",
 * setState also arms a listener, and animationStateEvent runs the stored callback on the first
 * completion only. The listener is detached at that point.
 */
#include "View/Widget/TKFishNode.h"

using namespace engine2d;

namespace TillKeep {

TKFishNode* TKFishNode::create() { return createNode<TKFishNode>(); }

TKFishNode::~TKFishNode() { CC_SAFE_RELEASE(m_callback); }

bool TKFishNode::init() {
  m_wait = false;
  m_callback = nullptr;
  return true;
}

void TKFishNode::setState(std::string fileName, int state, bool, CCCallFunc* callback) {
  static const char* const kAnimations[] = {"FishShadow", "Walk", "Run", "Idle", "Laps"};
  m_fileName = fileName;
  m_state = state;
  if (state >= 0 && state <= 4) m_animationName = kAnimations[state];
  // m_wait is what installs the listener below; other states leave the flag as it was.
  if (state == 2 || state == 3) m_wait = true;
  if (!prepareSkeleton(m_fileName, true, kSkeletonTag)) return;
  // The new callback is retained before the old one is released, so passing the same object twice
  // does not free it in between.
  CC_SAFE_RETAIN(callback);
  CC_SAFE_RELEASE(m_callback);
  m_callback = callback;
  if (m_wait) {
    skeleton->setAnimationListener(this,
                                   animationStateEvent_selector(TKFishNode::animationStateEvent));
  }
  skeleton->setAnimation(0, m_animationName.c_str(), true);
}

void TKFishNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                     spEvent*, int) {
  if (type != SP_ANIMATION_COMPLETE || !m_wait) return;
  m_wait = false;
  // Detaching before the callback runs keeps later loop completions from firing it again.
  s->setAnimationListener(nullptr, nullptr);
  runCallback(m_callback);
}

}  // namespace TillKeep
