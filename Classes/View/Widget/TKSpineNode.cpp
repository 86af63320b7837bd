/*
 * Plays one animal's skeleton. setState looks up the animal's configuration row by m_animalId,
 * maps the state to an animation name, builds the skeleton from the row's name on first use and
 * listens for events. State 4 clears m_canDoNext. The listener sets it again when the completed
 * track-0 animation is "Harvesting".
 */
#include "View/Widget/TKSpineNode.h"

#include <cstring>

#include "Util/Conf/TKAnimalDefault.h"
#include "Util/Conf/TKDatabaseDefault.h"

using namespace engine2d;

namespace TillKeep {

TKSpineNode* TKSpineNode::create() { return createNode<TKSpineNode>(); }

bool TKSpineNode::init() {
  m_animalId = 0;
  m_state = 0;
  m_startCallback = nullptr;
  m_canDoNext = true;
  return true;
}

bool TKSpineNode::init(int animalId, int state, float delay, bool loop, CCCallFuncND* callback) {
  m_animalId = animalId;
  return setState(state, delay, loop, callback);
}

bool TKSpineNode::getCanDoNext() const { return m_canDoNext; }

void TKSpineNode::setCanDoNext(bool canDoNext) { m_canDoNext = canDoNext; }

bool TKSpineNode::setState(int state, float delay, bool loop, CCCallFuncND* callback) {
  static const char* const kAnimations[] = {"Hungry", "Grow", "Harvest", "Walk", "Harvesting"};
  m_state = state;
  // A row of another type also casts to null.
  auto* row = dynamic_cast<TKAnimalDefault*>(TKDatabaseDefault::shared()->objectForKey(m_animalId));
  // An animal without a configuration row has no skeleton to play.
  if (row == nullptr) return false;
  // States outside 0-4 get the empty name but are still stored in m_state.
  const char* animation = state >= 0 && state <= 4 ? kAnimations[state] : "";
  if (state == 4) m_canDoNext = false;
  if (skeleton != nullptr) {
    skeleton->setToSetupPose();
  } else {
    TKSkeletonAnimation* built = newSkeleton(row->name);
    if (built == nullptr) return false;
    // The listener is attached once, together with the skeleton; a reused skeleton keeps it.
    adoptSkeleton(built, kCCNodeTagInvalid);
    skeleton->setAnimationListener(this,
                                   animationStateEvent_selector(TKSpineNode::animationStateEvent));
  }
  // A positive delay holds the new animation that many seconds before it advances.
  skeleton->delay = delay;
  skeleton->setAnimation(0, animation, loop);
  if (callback != nullptr) {
    m_startCallback = callback;
    callback->execute();
  }
  return true;
}

void TKSpineNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                      spEvent*, int) {
  if (type != SP_ANIMATION_COMPLETE) return;
  spTrackEntry* entry = s->getCurrent(0);
  if (entry != nullptr && strcmp(entry->animation->name, "Harvesting") == 0) m_canDoNext = true;
}

float TKSpineNode::getWidth() { return skeleton == nullptr ? 50 : skeleton->width; }
float TKSpineNode::getHeight() { return skeleton == nullptr ? 50 : skeleton->height; }
float TKSpineNode::getMinX() { return skeleton == nullptr ? 0 : skeleton->minX; }
float TKSpineNode::getMinY() { return skeleton == nullptr ? 0 : skeleton->minY; }

}  // namespace TillKeep
