/*
 * Plays the monkey thief's state animations from a named skeleton file. Each completion is
 * reported to a play-complete function kept in a CCSafeObject. setState maps the state to an
 * animation and installs the listener. On completion, the listener is removed and the function
 * runs with the ended state as a CCInteger. dispose tears the skeleton down and empties the node.
 */
#include "View/Widget/TKMonkeyNode.h"

using namespace engine2d;

namespace TillKeep {

TKMonkeyNode* TKMonkeyNode::create() { return createNode<TKMonkeyNode>(); }

// Only the base node init runs; no skeleton exists until setState.
bool TKMonkeyNode::init() { return CCNode::init(); }

CCCallFuncO* TKMonkeyNode::getPlayCompleteFunc() const { return m_playCompleteFunc.getObject(); }

void TKMonkeyNode::setPlayCompleteFunc(CCCallFuncO* func) { m_playCompleteFunc.setObject(func); }

void TKMonkeyNode::setState(std::string fileName, int state, bool loop) {
  static const char* const kAnimations[] = {"",      "Idle",   "Appear", "Disappear",
                                            "Catch", "Incage", "Driven"};
  m_fileName = fileName;
  m_state = state;
  // Index 0 is a blank entry so IDLE..DRIVEN (1..6) index directly; any other state gives an empty
  // name.
  const char* animation = state >= IDLE && state <= DRIVEN ? kAnimations[state] : "";
  if (!prepareSkeleton(m_fileName, true, kCCNodeTagInvalid)) return;
  skeleton->setAnimationListener(this,
                                 animationStateEvent_selector(TKMonkeyNode::animationStateEvent));
  skeleton->setAnimation(0, animation, loop);
}

void TKMonkeyNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                       spEvent*, int) {
  CCCallFuncO* func = m_playCompleteFunc.getObject();
  // Without a play-complete function, completions are ignored and the listener stays installed.
  if (type != SP_ANIMATION_COMPLETE || func == nullptr) return;
  s->setAnimationListener(nullptr, nullptr);
  // The function is held through execute, since its handler may change what m_playCompleteFunc
  // refers to.
  func->retain();
  // The function's object is overwritten on each report; for example, a finished Catch passes
  // CCInteger 4.
  func->setObject(CCInteger::create(m_state));
  func->execute();
  func->release();
}

void TKMonkeyNode::dispose() {
  // The skeleton is detached, released and nulled, so getWidth and getHeight fall back to 120 x
  // 100.
  if (skeleton != nullptr) {
    skeleton->setAnimationListener(nullptr, nullptr);
    skeleton->release();
    skeleton = nullptr;
  }
  removeAllChildrenWithCleanup(true);
}

float TKMonkeyNode::getWidth() {
  return skeleton == nullptr || skeleton->width == 0 ? 120 : skeleton->width;
}

float TKMonkeyNode::getHeight() {
  return skeleton == nullptr || skeleton->height == 0 ? 100 : skeleton->height;
}

}  // namespace TillKeep
