/*
 * Runs the bush through a cycle that repeats by itself. setState picks an animation by state
 * number, and once state 2 or 3 is set, the animation listener switches between them with no
 * further calls. The skeleton member is built on the first setState and reset to its setup pose on
 * later ones. The destructor clears the listener before dropping its reference.
 */
#include "View/Widget/TKBushNode.h"

using namespace engine2d;

namespace TillKeep {

TKBushNode* TKBushNode::create() { return createNode<TKBushNode>(); }

TKBushNode::~TKBushNode() {
  if (m_skeleton != nullptr) {
    m_skeleton->setAnimationListener(nullptr, nullptr);
    m_skeleton->release();
  }
}

bool TKBushNode::init() {
  m_name = "Bush";
  m_state = 0;
  m_wait = false;
  return true;
}

void TKBushNode::setState(std::string name, int state, bool) {
  static const char* const kAnimations[] = {"Walk", "Wait", "Idle", "Remind"};
  m_name = name;
  m_state = state;
  // An out-of-range state keeps the old m_animationName, so the previous animation restarts;
  // before any valid state, that name is empty.
  if (state >= 0 && state <= 3) m_animationName = kAnimations[state];
  // m_wait is never cleared, so after the cycle starts, every later setState installs the listener
  // again.
  if (state == 2 || state == 3) m_wait = true;
  if (m_skeleton != nullptr) {
    m_skeleton->setToSetupPose();
  } else {
    m_skeleton = newSkeleton(m_name);
    if (m_skeleton == nullptr) return;
    addChild(m_skeleton);
  }
  if (m_wait) {
    m_skeleton->setAnimationListener(this,
                                     animationStateEvent_selector(TKBushNode::animationStateEvent));
  }
  // Events of the entry being replaced are not taken for the new state.
  m_switching = true;
  m_skeleton->setAnimation(0, m_animationName.c_str(), true);
  m_switching = false;
}

void TKBushNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                     spEvent*, int) {
  if (m_switching) return;
  // Any event during Idle checks the track time. For example, at 5.2 s into Idle the bush switches
  // to Remind, and Remind's completion brings Idle back.
  if (m_state == 3 && type == SP_ANIMATION_COMPLETE) {
    setState(m_name, 2, false);
  } else if (m_state == 2) {
    spTrackEntry* entry = s->getCurrent(0);
    if (entry != nullptr && entry->time >= 5.0f) setState(m_name, 3, false);
  }
}

float TKBushNode::getWidth() {
  return m_skeleton == nullptr || m_skeleton->width == 0 ? 80 : m_skeleton->width;
}

float TKBushNode::getHeight() {
  return m_skeleton == nullptr || m_skeleton->height == 0 ? 140 : m_skeleton->height;
}

}  // namespace TillKeep
