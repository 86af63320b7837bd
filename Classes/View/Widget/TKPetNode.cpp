/*
 * Plays a pet's skeleton animation named by a prefix (the animal's form) plus a stem chosen by
 * state number, with rules by kind. Horses, pigs, rabbits and alpacas default to "Little_" and owe
 * a setup-pose reset around some states, and idle states can play numbered variants. Waiting
 * states attach animationStateEvent, which either chains the next idle variant or runs and drops
 * the stored callback. setScreenAnimtions always rebuilds the skeleton and reports through
 * screenStateEvent.
 */
#include "View/Widget/TKPetNode.h"

#include <cstdlib>

using namespace engine2d;

namespace TillKeep {

TKPetNode* TKPetNode::create() { return createNode<TKPetNode>(); }

TKPetNode::~TKPetNode() { CC_SAFE_RELEASE(m_callback); }

bool TKPetNode::init() {
  if (!CCNode::init()) return false;
  m_prefix.clear();
  m_kind.clear();
  m_state = 3;
  m_preState = 0;
  m_resetPending = false;
  m_loop = false;
  m_wait = false;
  m_idleIndex = 0;
  return true;
}

// Any kind containing "Horse", or one of these exact names.
bool TKPetNode::isHorse() {
  static const char* const kHorses[] = {"BloodBMW", "Hanoverian", "Shadowfax", "Stallion",
                                        "Unicorn"};
  if (m_kind.find("Horse") != std::string::npos) return true;
  for (const char* name : kHorses) {
    if (m_kind == name) return true;
  }
  return false;
}

bool TKPetNode::isPigRabit() {
  return m_kind.find("Pig") != std::string::npos || m_kind.find("Rabbit") != std::string::npos;
}

bool TKPetNode::isAlpaca() const { return m_kind.find("alpaca") != std::string::npos; }

bool TKPetNode::isChicken() const { return m_kind.find("Chicken") != std::string::npos; }

bool TKPetNode::needSpeSolve() {
  return isPigRabit() || m_kind.find("HerdingDog") != std::string::npos;
}

// Fills the four slots with a random order of 1 to 4: each draw repeats until it differs from the
// earlier slots.
void TKPetNode::calIdleArr() {
  for (int i = 0; i < 4; ++i) {
    bool taken = true;
    while (taken) {
      m_idleArr[i] = rand() % 4 + 1;
      taken = false;
      for (int j = 0; j < i; ++j) taken = taken || m_idleArr[j] == m_idleArr[i];
    }
  }
}

// Retains first, so passing the current callback again does not free it.
void TKPetNode::replaceCallback(CCCallFuncO* callback) {
  CC_SAFE_RETAIN(callback);
  CC_SAFE_RELEASE(m_callback);
  m_callback = callback;
}

void TKPetNode::setState(std::string prefix, std::string kind, int state, bool loop,
                         CCCallFuncO* callback) {
  static const char* const kStems[] = {"",       "Walk",       "Sleep",       "Run",
                                       "Eat",    "Idle",       "Hungry",      "Mating",
                                       "Born",   "Caress",     "Hungry_Lie",  "Hungry_Walk",
                                       "Idle_1", "Swimming",   "Float"};
  m_prefix = prefix;
  m_kind = kind;
  m_state = state;
  m_loop = loop;

  const bool bigFamily = isHorse() || isPigRabit() || isAlpaca();
  // A setup-pose reset is owed after Sleep (2) or Eat (4). Horses, pigs, rabbits and alpacas also
  // owe one after Run (3), Mating (7), Swimming (13) or Float (14), and any pet owes one on
  // entering 13 or 14. It is paid only when an existing skeleton is reused below.
  if (skeleton != nullptr && (m_preState == 2 || m_preState == 4)) m_resetPending = true;
  if (bigFamily && (m_preState == 3 || m_preState == 7 || m_preState == 13 || m_preState == 14)) {
    m_resetPending = true;
  }
  if (skeleton != nullptr && (state == 13 || state == 14)) m_resetPending = true;
  m_preState = state;

  // An empty prefix becomes "Little_" for these kinds only.
  if (bigFamily && m_prefix.empty()) m_prefix = "Little_";

  // State 0, or one out of range, leaves the stem empty, so the prefix alone is played.
  std::string stem = state >= 1 && state <= 14 ? kStems[state] : "";
  if (state == 4 || state == 5 || state == 8 || state == 10) m_wait = true;
  // Only needSpeSolve kinds advance m_idleIndex in animationStateEvent. Horses and alpacas stay at
  // index 0, so each Idle draws a new order and plays its first variant.
  if (state == 5 && (needSpeSolve() || isHorse() || isAlpaca())) {
    if (m_idleIndex == 0) calIdleArr();
    stem = "Idle_" + std::to_string(m_idleArr[m_idleIndex]);
  }
  const std::string animation = m_prefix + stem;

  if (skeleton == nullptr) {
    TKSkeletonAnimation* built = newSkeleton(m_kind);
    if (built == nullptr) return;
    adoptSkeleton(built, kCCNodeTagInvalid);
  } else if (m_resetPending) {
    m_resetPending = false;
    skeleton->setToSetupPose();
  }
  if (m_wait) {
    skeleton->setAnimationListener(this,
                                   animationStateEvent_selector(TKPetNode::animationStateEvent));
  }
  skeleton->setAnimation(0, animation.c_str(), loop);
  skeleton->initSize();

  // The replay of an idle series keeps the callback of its first call.
  if (!(state == 5 && needSpeSolve() && m_idleIndex != 0)) replaceCallback(callback);
}

void TKPetNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                    spEvent*, int) {
  // Only a completed animation while waiting counts.
  if (type != SP_ANIMATION_COMPLETE || !m_wait) return;
  m_wait = false;
  s->setAnimationListener(nullptr, nullptr);
  // For an idle series, indexes 0 to 2 play the next variant with the same callback. After the
  // fourth variant the index returns to 0 and the callback runs. For example, order 3, 1, 4, 2
  // plays Idle_3, Idle_1, Idle_4 and Idle_2, then reports.
  if (m_state == 5 && needSpeSolve()) {
    const int before = m_idleIndex;
    ++m_idleIndex;
    if (before != 3) {
      setState(m_prefix, m_kind, 5, m_loop, m_callback);
      return;
    }
    m_idleIndex = 0;
  }
  if (m_callback != nullptr) {
    // The member is cleared before the call, so a callback that sets a new one through setState
    // keeps it. The old reference is released afterwards.
    CCCallFuncO* callback = m_callback;
    m_callback = nullptr;
    runCallback(callback);
    callback->release();
  }
}

void TKPetNode::setScreenAnimtions(std::string kind, std::string animationName, bool loop,
                                   CCCallFuncO* callback) {
  m_kind = kind;
  if (skeleton != nullptr) {
    skeleton->setAnimationListener(nullptr, nullptr);
    removeAllChildrenWithCleanup(true);
    skeleton->release();
    skeleton = nullptr;
  }
  // Unlike the other entry points this one always meant to build; without
  // the kind's files there is simply nothing to play.
  TKSkeletonAnimation* built = newSkeleton(m_kind);
  if (built == nullptr) {
    replaceCallback(callback);
    return;
  }
  adoptSkeleton(built, kCCNodeTagInvalid);
  skeleton->setAnimationListener(this, animationStateEvent_selector(TKPetNode::screenStateEvent));
  skeleton->setAnimation(0, animationName.c_str(), loop);
  replaceCallback(callback);
}

// Fires on any event once at least one loop has completed, and drops the listener so the callback
// runs once.
void TKPetNode::screenStateEvent(spine::CCSkeletonAnimation* s, int, spEventType, spEvent*,
                                 int loopCount) {
  if (loopCount < 1 || m_callback == nullptr) return;
  s->setAnimationListener(nullptr, nullptr);
  runCallback(m_callback);
}

// "S", "W", "NW" and "SW" want a negative x scale, reversed for chickens. A zero scale is left
// alone.
void TKPetNode::setDirection(std::string direction) {
  bool wantsNegative =
      direction == "S" || direction == "W" || direction == "NW" || direction == "SW";
  if (isChicken()) wantsNegative = !wantsNegative;
  const float x = getScaleX();
  if (x == 0) return;
  if ((x < 0) != wantsNegative) setScaleX(-x);
}

CCRect TKPetNode::getbox() {
  return skeleton != nullptr ? skeleton->boundingBox() : CCRect(0, 0, 0, 0);
}

// A skeleton with zero width or height counts as none.
float TKPetNode::getWidth() {
  return skeleton == nullptr || skeleton->width == 0 ? 90 : skeleton->width;
}

float TKPetNode::getHeight() {
  return skeleton == nullptr || skeleton->height == 0 ? 50 : skeleton->height;
}

}  // namespace TillKeep
