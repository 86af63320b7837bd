/*
 * Records each portrait call as its name plus its numeric arguments in one shared list and leaves
 * the sprites untouched. resetHeadImg clears the list between tests.
 */
#include "gamekit/doubles/TKHeadImgNode.h"

namespace {
std::vector<std::string>& calls() {
  static std::vector<std::string> record;
  return record;
}
// Trims trailing zeros and then a bare point. For example, 1.5f gives "1.500000" and then "1.5";
// 1.0f gives "1." and then "1"; 0.0f gives "0.000000", then "0.", then "0".
std::string number(float value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}
}  // namespace

namespace gamekit {
const std::vector<std::string>& headImgCalls() { return calls(); }
void resetHeadImg() { calls().clear(); }
}  // namespace gamekit

namespace TillKeep {

TKHeadImgNode* TKHeadImgNode::create() {
  auto* node = new TKHeadImgNode();
  node->init();
  node->autorelease();
  return node;
}
void TKHeadImgNode::initHeadImg(engine2d::CCSprite*, float scale) {
  calls().push_back("initHeadImg(" + number(scale) + ")");
}
void TKHeadImgNode::initFriendCellHeadImg(engine2d::CCSprite*, int playerId, float scale) {
  // For example, player 3006 at scale 1 records "initFriendCellHeadImg(3006,1)".
  calls().push_back("initFriendCellHeadImg(" + std::to_string(playerId) + "," + number(scale) +
                    ")");
}
void TKHeadImgNode::initHeadImgBg(engine2d::CCSprite*) { calls().push_back("initHeadImgBg"); }
void TKHeadImgNode::initFriendCellHeadImgBg(engine2d::CCSprite*, int vipFlag) {
  calls().push_back("initFriendCellHeadImgBg(" + std::to_string(vipFlag) + ")");
}

}  // namespace TillKeep
