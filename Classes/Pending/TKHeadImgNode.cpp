// Stand-in until the real class lands.

#include "Ext/webimage/TKHeadImgNode.h"
#include "Pending/PendingFeature.h"

namespace TillKeep {

// The returned node is autoreleased, so whoever keeps it must retain it.
TKHeadImgNode* TKHeadImgNode::create() {
  auto* node = new TKHeadImgNode();
  node->init();
  node->autorelease();
  return node;
}
// Each portrait setup leaves the given sprite untouched and only passes the feature name to
// pendingFeature, whatever size or index is given.
void TKHeadImgNode::initHeadImg(engine2d::CCSprite*, float) { pendingFeature("player portraits"); }
void TKHeadImgNode::initFriendCellHeadImg(engine2d::CCSprite*, int, float) {
  pendingFeature("player portraits");
}
void TKHeadImgNode::initHeadImgBg(engine2d::CCSprite*) { pendingFeature("player portraits"); }
void TKHeadImgNode::initFriendCellHeadImgBg(engine2d::CCSprite*, int) {
  pendingFeature("player portraits");
}

}  // namespace TillKeep
