/*
 * Shows an empty free-range animal house in three sizes from the "FreeRangeAnimal" skeleton, each
 * size with a rest and a click animation. setState picks the animation and keeps a retained
 * callback. For click states it also listens for completion, and animationStateEvent then detaches
 * and runs the callback once.
 */
#include "View/Widget/TKNewAnimalHouseNode.h"

using namespace engine2d;

namespace TillKeep {

TKNewAnimalHouseNode* TKNewAnimalHouseNode::create() { return createNode<TKNewAnimalHouseNode>(); }

TKNewAnimalHouseNode::TKNewAnimalHouseNode() : m_fileName("FreeRangeAnimal") {}

TKNewAnimalHouseNode::~TKNewAnimalHouseNode() { CC_SAFE_RELEASE(m_callback); }

void TKNewAnimalHouseNode::setState(int state, bool loop, CCCallFunc* callback) {
  // Even states are rest poses and odd states the click of the same size, so state 3 plays
  // "Empty_Click_2".
  static const char* const kAnimations[] = {"Empty_1",       "Empty_Click_1", "Empty_2",
                                            "Empty_Click_2", "Empty_3",       "Empty_Click_3"};
  m_state = state;
  const std::string animation = state >= 0 && state <= 5 ? kAnimations[state] : "";
  if (state == 1 || state == 3 || state == 5) m_wait = true;
  // This is read before prepareSkeleton, so the anchor is set only when no skeleton existed before
  // this call.
  const bool built = skeleton == nullptr;
  if (!prepareSkeleton(m_fileName, false, kSkeletonTag)) return;
  // Anchor (1, 0) puts the skeleton's bottom-right corner at the node's position.
  if (built) skeleton->setAnchorPoint(CCPoint(1, 0));
  // The previous callback is always dropped, so a call without one leaves no callback pending.
  CC_SAFE_RELEASE_NULL(m_callback);
  if (callback != nullptr) {
    callback->retain();
    m_callback = callback;
  }
  spTrackEntry* entry = skeleton->setAnimation(0, animation.c_str(), loop);
  // Only rest animations get lastTime set to 5; click entries are left as setAnimation returned
  // them.
  if (entry != nullptr && animation.find("Click") == std::string::npos) entry->lastTime = 5.0f;
  if (m_wait) {
    skeleton->setAnimationListener(
        this, animationStateEvent_selector(TKNewAnimalHouseNode::animationStateEvent));
  }
}

void TKNewAnimalHouseNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                               spEvent*, int) {
  // Completions before a callback is stored are ignored and the listener stays; after one run it
  // is removed.
  if (type != SP_ANIMATION_COMPLETE || m_callback == nullptr) return;
  s->setAnimationListener(nullptr, nullptr);
  m_wait = false;
  runCallback(m_callback);
}

}  // namespace TillKeep
