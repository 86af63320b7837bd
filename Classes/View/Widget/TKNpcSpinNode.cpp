/*
 * Plays a visiting character's skeleton animation, chosen by state number from a table, with a
 * sale variant for "Peddler" while the session's open parameters contain "expressActivity".
 * setState picks the animation, reuses or rebuilds the skeleton and, for waiting states, listens
 * for the end. animationStateEvent then runs the stored callback, posts "NPCSTATEOVER" or chains
 * the peddler into a looping state. The name given to init decides the scaling, speed, skeleton
 * reuse and the size that getWidth and getHeight report.
 */
#include "View/Widget/TKNpcSpinNode.h"

#include "Controller/TKGameObjectManager.h"
#include "Model/TKGameSession.h"
#include "Util/NotifyUtil.h"

using namespace engine2d;

namespace TillKeep {

namespace {
struct NpcState {
  const char* animation;
  const char* sale;
  bool waits;
};
// Indexed by state number, so states outside 0 to 17 play an empty animation name. The sale column
// is read only for "Peddler", and rows with waits set attach the end listener.
const NpcState kStates[] = {
    {"Cheer", nullptr, true},         {"Wait", "Wait_Sale", false},
    {"Walk", "Walk_Sale", false},     {"Idle", nullptr, false},
    {"Back", "Back_Sale", false},     {"Go", nullptr, false},
    {"Rest", "Rest_Sale", false},     {"Wait_1", "Wait_1_Sale", false},
    {"Up", "Up_Sale", true},          {"Down", "Down_Sale", true},
    {"Put_GiftBox", nullptr, true},   {"Put_Letter", nullptr, true},
    {"Send_GiftBox", nullptr, false}, {"Send_Letter", nullptr, false},
    {"Idle", nullptr, true},          {"Idle", nullptr, true},
    {"Talk", nullptr, true},          {"man", nullptr, false},
};
const int kStateCount = static_cast<int>(sizeof kStates / sizeof kStates[0]);
}  // namespace

TKNpcSpinNode* TKNpcSpinNode::create() { return createNode<TKNpcSpinNode>(); }

TKNpcSpinNode::~TKNpcSpinNode() { CC_SAFE_RELEASE(m_callback); }

bool TKNpcSpinNode::init() {
  m_state = 0;
  m_wait = false;
  return true;
}

// Retains the new callback before releasing the old one, so passing the current callback again
// keeps it alive.
bool TKNpcSpinNode::init(std::string name, int state, bool loop, CCCallFunc* callback) {
  m_name = name;
  CC_SAFE_RETAIN(callback);
  CC_SAFE_RELEASE(m_callback);
  m_callback = callback;
  return setState(state, loop);
}

bool TKNpcSpinNode::saleIsOn() {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  return session != nullptr && session->openparams.find("expressActivity") != std::string::npos;
}

bool TKNpcSpinNode::setState(int state, bool loop) {
  m_state = state;
  std::string animation;
  if (state >= 0 && state < kStateCount) {
    const NpcState& row = kStates[state];
    animation = row.animation;
    if (row.sale != nullptr && m_name == "Peddler" && saleIsOn()) animation = row.sale;
    if (row.waits) m_wait = true;
  }
  // "Girl" and "ShowMan" keep one skeleton and reset it to the setup pose. Every other name drops
  // its skeleton and builds a new one, detaching the listener first so the released skeleton
  // cannot call back.
  const bool keepsSkeleton = m_name == "Girl" || m_name == "ShowMan";
  if (skeleton != nullptr && !keepsSkeleton) {
    TKSkeletonAnimation* old = skeleton;
    skeleton = nullptr;
    old->setAnimationListener(nullptr, nullptr);
    removeAllChildrenWithCleanup(true);
    old->release();
  }
  if (skeleton != nullptr) {
    skeleton->setToSetupPose();
  } else {
    TKSkeletonAnimation* built = newSkeleton(m_name);
    if (built == nullptr) return false;
    // Any name containing "truck" is drawn at 2.2 times size.
    if (m_name.find("truck") != std::string::npos) built->setScale(2.2f);
    adoptSkeleton(built, kCCNodeTagInvalid);
    skeleton->initSize();
  }
  if (m_wait) {
    skeleton->setAnimationListener(
        this, animationStateEvent_selector(TKNpcSpinNode::animationStateEvent));
  }
  skeleton->setAnimation(0, animation.c_str(), loop);
  // The peddler's states 2 ("Walk") and 5 ("Go") play at half speed.
  if (m_name == "Peddler" && (state == 2 || state == 5)) skeleton->timeScale = 0.5f;
  return true;
}

// Branches are tried in order. The guide girl in state 14 or 15 with a callback runs it. States 0,
// 10 and 11 post "NPCSTATEOVER" with this node. Any other waiting peddler state chains on. Each
// branch acts only on a completed animation.
void TKNpcSpinNode::animationStateEvent(spine::CCSkeletonAnimation* s, int, spEventType type,
                                        spEvent*, int) {
  TKGameSession* session = TKGameObjectManager::shared()->getSession();
  const bool guideStarted = session != nullptr && session->isUserGuideStarted();
  if (guideStarted && m_name == "Girl" && m_callback != nullptr &&
      (m_state == 14 || m_state == 15)) {
    if (type != SP_ANIMATION_COMPLETE) return;
    m_wait = false;
    s->setAnimationListener(nullptr, nullptr);
    runCallback(m_callback);
  } else if (m_state == 0 || m_state == 10 || m_state == 11) {
    if (type != SP_ANIMATION_COMPLETE) return;
    m_wait = false;
    s->setAnimationListener(nullptr, nullptr);
    NotifyUtil::shared()->postNotification("NPCSTATEOVER", this);
  } else if (m_name == "Peddler") {
    if (type != SP_ANIMATION_COMPLETE) return;
    m_wait = false;
    s->setAnimationListener(nullptr, nullptr);
    // "Down" is followed by a looping "Rest", everything else by "Wait".
    setState(m_state == 9 ? 6 : 1, true);
  }
}

float TKNpcSpinNode::getWidth() {
  if (m_name == "Girl") return 70;
  return skeleton != nullptr ? skeleton->width : 0;
}

float TKNpcSpinNode::getHeight() {
  if (m_name == "Girl") return 120;
  return skeleton != nullptr ? skeleton->height : 0;
}

}  // namespace TillKeep
