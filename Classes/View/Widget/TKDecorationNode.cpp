/*
 * Shows a named decoration in one of eleven states, each mapped to an animation name, and tracks
 * through the play-over flag whether the animation has finished. With a callback, a completion
 * runs it once and then removes the listener. Without one, every completion just marks the play as
 * over. "Mischief" gets a fresh skeleton on every call, and "Well" and "WindBell" get a fixed
 * scale.
 */
#include "View/Widget/TKDecorationNode.h"

using namespace engine2d;

namespace TillKeep {

TKDecorationNode* TKDecorationNode::create() { return createNode<TKDecorationNode>(); }

TKDecorationNode::~TKDecorationNode() { CC_SAFE_RELEASE(m_callback); }

bool TKDecorationNode::init() {
  skeleton = nullptr;
  m_callback = nullptr;
  return true;
}

void TKDecorationNode::setState_Decoration(std::string name, int state, bool loop,
                                           CCCallFunc* callback) {
  // The flag is cleared first, so it reads false even when preparation fails and the call returns
  // early.
  setisPlayOver(false);
  m_name = name;
  m_state = state;

  if (name == "Mischief") {
    // Built afresh for every state.
    dropSkeleton();
    TKSkeletonAnimation* built = newSkeleton(name);
    if (built == nullptr) return;
    adoptSkeleton(built, kSkeletonTag);
  } else if (!prepareSkeleton(name, name != "SpeFireWorks", kSkeletonTag)) {
    return;
  }
  skeleton->timeScale = 0.8f;

  std::string animation;
  // States 0 to 6 add a suffix to the decoration's name; for example, "Well" with state 2 gives
  // "Well_Ready". States 7 to 10 play "Level_0" to "Level_3" whatever the name, and any other
  // state plays an empty name.
  switch (state) {
    case 0:
      animation = name;
      break;
    case 1:
      animation = name + "_Locked";
      break;
    case 2:
      animation = name + "_Ready";
      break;
    case 3:
      animation = name + "_Open";
      break;
    case 4:
      animation = name + "_play";
      break;
    case 5:
      animation = name + "_Click";
      break;
    case 6:
      animation = name + "_Close";
      break;
    case 7:
      animation = "Level_0";
      break;
    case 8:
      animation = "Level_1";
      break;
    case 9:
      animation = "Level_2";
      break;
    case 10:
      animation = "Level_3";
      break;
    default:
      break;
  }
  skeleton->setAnimation(0, animation.c_str(), loop);
  // The scale is set on each call, and only "Well" and "WindBell" change it.
  if (name == "Well") {
    skeleton->setScale(4.0f);
  } else if (name == "WindBell") {
    skeleton->setScale(0.6f);
  }

  // The previous callback is released before the new listener is chosen, so any later call drops a
  // pending callback.
  CC_SAFE_RELEASE_NULL(m_callback);
  if (callback != nullptr) {
    callback->retain();
    m_callback = callback;
    skeleton->setAnimationListener(
        this, animationStateEvent_selector(TKDecorationNode::animationStateEvent));
  } else {
    skeleton->setAnimationListener(
        this, animationStateEvent_selector(TKDecorationNode::playOverCallback));
  }
}

void TKDecorationNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                           spEvent*, int) {
  if (type != SP_ANIMATION_COMPLETE || m_callback == nullptr) return;
  s->setAnimationListener(nullptr, nullptr);
  // The node keeps itself alive across the callback in case the callback releases the last other
  // reference, so setting the flag afterwards still touches a live object.
  retain();
  runCallback(m_callback);
  setisPlayOver(true);
  release();
}

void TKDecorationNode::playOverCallback(spine::CCSkeletonAnimation*, int, spEventType type,
                                        spEvent*, int) {
  if (type == SP_ANIMATION_COMPLETE) setisPlayOver(true);
}

float TKDecorationNode::getHeight() {
  // With no skeleton or a zero height, the node reports 200.
  if (skeleton == nullptr || skeleton->height == 0) return 200;
  return skeleton->height;
}

}  // namespace TillKeep
