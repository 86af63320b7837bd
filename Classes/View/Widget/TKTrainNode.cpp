/*
 * Drives the station train. Each setState drops the old skeleton, builds a fresh one from "Train"
 * and maps the state to an animation. For "Back" and "Leave" it listens until the entry has played
 * 8 s, then runs the retained callback once.
 */
#include "View/Widget/TKTrainNode.h"

using namespace engine2d;

namespace TillKeep {

TKTrainNode* TKTrainNode::create() { return createNode<TKTrainNode>(); }

TKTrainNode::~TKTrainNode() { CC_SAFE_RELEASE(m_callback); }

bool TKTrainNode::init() {
  m_fileName = "Train";
  skeleton = nullptr;
  m_callback = nullptr;
  m_wait = false;
  return true;
}

void TKTrainNode::setState(int state, bool loop, CCCallFuncO* callback) {
  m_state = state;
  // Dropped even when the rebuild below fails. The node is then left without a skeleton, and
  // getWidth and getHeight return 620 and 390.
  dropSkeleton();
  TKSkeletonAnimation* built = newSkeleton(m_fileName, 1.0f);
  if (built == nullptr) return;
  adoptSkeleton(built, kCCNodeTagInvalid);

  std::string animation;
  switch (state) {
    case 0:
      animation = "Empty";
      break;
    case 1:
      animation = "Full";
      break;
    case 2:
      animation = "Back";
      // Only animationStateEvent clears m_wait, and only when a callback is stored. Until then,
      // later states such as "Empty" also attach the listener.
      m_wait = true;
      break;
    case 3:
      animation = "Leave";
      m_wait = true;
      break;
    case 4:
      animation = "Idle";
      break;
    case 5:
      animation = "ConstructComplete";
      break;
    // Other states play the empty name.
    default:
      break;
  }
  if (m_wait) {
    skeleton->setAnimationListener(this,
                                   animationStateEvent_selector(TKTrainNode::animationStateEvent));
  }
  spTrackEntry* entry = skeleton->setAnimation(0, animation.c_str(), loop);
  if (entry != nullptr && (animation == "Empty" || animation == "Full")) {
    // A 5-second period for this train's entry; the animation itself is
    // shared by every train and keeps its own length.
    entry->endTime = 5.0f;
  }
  // A null callback also forgets the previous one; the listener then returns early on every event.
  CC_SAFE_RELEASE_NULL(m_callback);
  if (callback != nullptr) {
    callback->retain();
    m_callback = callback;
  }
}

void TKTrainNode::animationStateEvent(spine::CCSkeletonAnimation* s, int trackIndex, spEventType,
                                      spEvent*, int) {
  spTrackEntry* entry = s->getCurrent(trackIndex);
  // Any event type counts. Example: an event at entry time 7.9 s is ignored; the first at 8.0 s or
  // later runs the callback.
  if (entry == nullptr || entry->time < 8.0f || m_callback == nullptr) return;
  m_wait = false;
  s->setAnimationListener(nullptr, nullptr);
  runCallback(m_callback);
}

float TKTrainNode::getWidth() {
  // A zero extent is replaced too, unlike in TKSpineNode.
  return skeleton == nullptr || skeleton->width == 0 ? 620 : skeleton->width;
}

float TKTrainNode::getHeight() {
  return skeleton == nullptr || skeleton->height == 0 ? 390 : skeleton->height;
}

}  // namespace TillKeep
