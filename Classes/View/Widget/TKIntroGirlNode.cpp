/*
 * Runs the guide girl's two-state cycle on a skeleton it creates once and keeps in m_skeleton.
 * setState either resets the pose or builds, attaches and hooks up the skeleton, then starts the
 * looping animation. animationStateEvent moves from Idle to Remind once the current entry has run
 * 5 s, and back to Idle when Remind completes.
 */
#include "View/Widget/TKIntroGirlNode.h"

using namespace engine2d;

namespace TillKeep {

TKIntroGirlNode* TKIntroGirlNode::create() { return createNode<TKIntroGirlNode>(); }

TKIntroGirlNode::~TKIntroGirlNode() {
  // The listener is detached first so the skeleton can no longer call back into this node, then it
  // is released.
  if (m_skeleton != nullptr) {
    m_skeleton->setAnimationListener(nullptr, nullptr);
    m_skeleton->release();
  }
}

bool TKIntroGirlNode::init() {
  m_name = "Girl_UI";
  m_state = 0;
  return true;
}

void TKIntroGirlNode::setState(int state, bool) {
  static const char* const kAnimations[] = {"Idle", "Remind"};
  m_state = state;
  if (state == 0 || state == 1) m_animationName = kAnimations[state];
  if (m_skeleton != nullptr) {
    m_skeleton->setToSetupPose();
  } else {
    m_skeleton = newSkeleton(m_name);
    if (m_skeleton == nullptr) return;
    addChild(m_skeleton);
    m_skeleton->setAnimationListener(
        this, animationStateEvent_selector(TKIntroGirlNode::animationStateEvent));
  }
  // m_switching mutes events raised while setAnimation replaces the entry, so they cannot re-enter
  // setState.
  m_switching = true;
  m_skeleton->setAnimation(0, m_animationName.c_str(), true);
  m_switching = false;
}

void TKIntroGirlNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                          spEvent*, int) {
  if (m_switching) return;
  if (m_state == 1 && type == SP_ANIMATION_COMPLETE) {
    setState(0, false);
  } else if (m_state == 0) {
    spTrackEntry* entry = s->getCurrent(0);
    // Every event of the Idle loop checks the track time; once it reaches 5 s, Remind starts.
    if (entry != nullptr && entry->time >= 5.0f) setState(1, false);
  }
}

}  // namespace TillKeep
