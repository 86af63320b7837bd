/*
 * Turns a state number into one of ten animation names and plays it on a skeleton prepared from
 * the given file.
 */
#include "View/Widget/TKWorkshopNode.h"

namespace TillKeep {

namespace {
const char* const kAnimations[] = {
    "Click_Crown", "Close_Crown",    "Working_Crown",    "Click",           "Close",
    "Working",     "WishWell_Close", "WishWell_Working", "xuyuanchi_Close", "xuyuanchi_Working"};
}  // namespace

TKWorkshopNode* TKWorkshopNode::create() { return createNode<TKWorkshopNode>(); }

void TKWorkshopNode::setState(std::string fileName, int state, bool loop) {
  m_fileName = fileName;
  m_state = state;
  const std::string animation = state >= 0 && state <= 9 ? kAnimations[state] : "";
  // Checked before preparing, so the (1, 0) anchor is set only on a skeleton that did not exist
  // yet.
  const bool built = skeleton == nullptr;
  if (!prepareSkeleton(fileName, true, kSkeletonTag)) return;
  if (built) skeleton->setAnchorPoint(engine2d::CCPoint(1, 0));
  if (state == 0 || state == 3) skeleton->timeScale = 0.5f;
  skeleton->setAnimation(0, animation.c_str(), loop);
}

}  // namespace TillKeep
