/*
 * Plays the Idle or Effect animation of one named box on the "circusBox" skeleton. After Effect
 * completes, it runs the caller's retained callback once.
 */
#include "View/Widget/TKCircusNode.h"

using namespace engine2d;

namespace TillKeep {

TKCircusNode* TKCircusNode::create() { return createNode<TKCircusNode>(); }

TKCircusNode::TKCircusNode() : m_fileName("circusBox") {}

TKCircusNode::~TKCircusNode() { CC_SAFE_RELEASE(m_callback); }

void TKCircusNode::setState(int state, bool loop, CCCallFunc* callback, std::string boxName) {
  m_state = state;
  // For example, boxName "2" with state 0 gives "circusBox2_Idle".
  std::string animation = "circusBox" + boxName;
  if (state == 0) {
    animation += "_Idle";
  } else if (state == 1) {
    animation += "_Effect";
    // m_wait stays set until an Effect completion runs a callback, so until then the listener is
    // also installed for later Idle states.
    m_wait = true;
  }
  if (!prepareSkeleton(m_fileName, true, kSkeletonTag)) return;
  if (m_wait) {
    skeleton->setAnimationListener(this,
                                   animationStateEvent_selector(TKCircusNode::animationStateEvent));
  }
  skeleton->setAnimation(0, animation.c_str(), loop);
  // The previous callback is released. With a null callback there is none, and the completion
  // handler returns without removing the listener.
  CC_SAFE_RELEASE_NULL(m_callback);
  if (callback != nullptr) {
    callback->retain();
    m_callback = callback;
  }
}

void TKCircusNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                       spEvent*, int) {
  if (type != SP_ANIMATION_COMPLETE || m_callback == nullptr) return;
  s->setAnimationListener(nullptr, nullptr);
  m_wait = false;
  runCallback(m_callback);
}

}  // namespace TillKeep
