/*
 * Plays the truck's states by indexing the name table with the state. One "Truck" skeleton is
 * built on first use and afterwards reset to its setup pose.
 */
#include "View/Widget/TKTruckNode.h"

namespace TillKeep {

namespace {
// Indexed by state 0-8; setState checks the range before indexing.
const char* const kAnimations[] = {"Empty",    "Empty_Back_1", "Empty_Back_2",
                                   "FullLoad", "Full_Back_1",  "Full_Back_2",
                                   "Go_1",     "Go_2",         "FullLoad_getCoin"};
}  // namespace

TKTruckNode* TKTruckNode::create() { return createNode<TKTruckNode>(); }

bool TKTruckNode::init() {
  m_fileName = "Truck";
  m_state = 0;
  skeleton = nullptr;
  return true;
}

bool TKTruckNode::init(int state, bool loop) { return setState(state, loop); }

bool TKTruckNode::setState(int state, bool loop) {
  m_state = state;
  // Outside 0-8 the name is empty.
  const std::string animation = state >= 0 && state <= 8 ? kAnimations[state] : "";
  if (skeleton != nullptr) {
    skeleton->setToSetupPose();
  } else {
    TKSkeletonAnimation* built = newSkeleton(m_fileName);
    if (built == nullptr) return false;
    adoptSkeleton(built, engine2d::kCCNodeTagInvalid);
    // Measured once from setup positions, so sizes exist before the first frame; each update then
    // re-measures in world positions.
    skeleton->initSize();
  }
  // False also when the skeleton exists but setAnimation gives no track entry.
  return skeleton->setAnimation(0, animation.c_str(), loop) != nullptr;
}

}  // namespace TillKeep
