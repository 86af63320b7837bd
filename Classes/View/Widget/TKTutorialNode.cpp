/*
 * Plays a named tutorial skeleton on a loop, kept in its own pointer rather than the base's. A
 * given callback runs once, whichever comes first: the listener event reporting loop count 1, or,
 * for names containing "Schematic", the first tick of a 0.5 s schedule. report clears the stored
 * callback before running it, so the other path then finds nothing to do.
 */
#include "View/Widget/TKTutorialNode.h"

using namespace engine2d;

namespace TillKeep {

TKTutorialNode* TKTutorialNode::create() {
  TKTutorialNode* node = new TKTutorialNode();
  if (node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

TKTutorialNode::~TKTutorialNode() {
  if (m_skeleton != nullptr) {
    m_skeleton->setAnimationListener(nullptr, nullptr);
    m_skeleton->release();
  }
  CC_SAFE_RELEASE(m_callback);
}

bool TKTutorialNode::init() { return CCNode::init(); }

void TKTutorialNode::setState_Tutorial(std::string name, bool, CCCallFuncO* callback) {
  m_name = name;
  // A reused skeleton keeps the file it was built from; only the animation name changes.
  if (m_skeleton != nullptr) {
    m_skeleton->setToSetupPose();
  } else {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string data = name + ".json";
    const std::string atlas = name + ".atlas";
    if (!files->isFileExist(files->fullPathForFilename(data.c_str())) ||
        !files->isFileExist(files->fullPathForFilename(atlas.c_str()))) {
      return;
    }
    TKSkeletonAnimation* built = new TKSkeletonAnimation(data.c_str(), atlas.c_str(), 1.0f);
    if (built->skeleton == nullptr) {
      built->release();
      return;
    }
    m_skeleton = built;
    // When this animation is later set over itself, the change is blended over 1 s.
    m_skeleton->setMix(name.c_str(), name.c_str(), 1.0f);
    addChild(m_skeleton);
  }
  m_skeleton->setAnimation(0, name.c_str(), true);
  CC_SAFE_RELEASE_NULL(m_callback);
  if (callback != nullptr) {
    callback->retain();
    m_callback = callback;
    m_skeleton->setAnimationListener(
        this, animationStateEvent_selector(TKTutorialNode::animationStateEvent));
  }
  if (name.find("Schematic") != std::string::npos) {
    // One tick is enough: staticSkeCallBack unschedules itself at once.
    schedule(schedule_selector(TKTutorialNode::staticSkeCallBack), 0.5f, 1, 0);
  }
}

void TKTutorialNode::report() {
  // Removed first; a later setState with a callback attaches the listener again.
  m_skeleton->setAnimationListener(nullptr, nullptr);
  // Once per callback given: it is forgotten as it runs.
  CCCallFuncO* callback = m_callback;
  m_callback = nullptr;
  callback->execute();
  callback->release();
}

void TKTutorialNode::animationStateEvent(spine::CCSkeletonAnimation*, int, spEventType, spEvent*,
                                         int loopCount) {
  // Any event type passes if it carries loop count 1.
  if (loopCount != 1 || m_callback == nullptr) return;
  report();
}

void TKTutorialNode::staticSkeCallBack(float) {
  unschedule(schedule_selector(TKTutorialNode::staticSkeCallBack));
  // report needs both a stored callback and a skeleton; without them the tick does nothing.
  if (m_callback != nullptr && m_skeleton != nullptr) report();
}

}  // namespace TillKeep
