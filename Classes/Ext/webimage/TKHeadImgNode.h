#pragma once
// Puts a player's picture into a sprite: the default picture at once, the
// player's uploaded photo or social-network picture once it has been loaded
// through the web-image cache; also the VIP or ordinary frame around it.

#include <string>

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKHeadImgNode : public engine2d::CCNode {
 public:
  static TKHeadImgNode* create();

  /// The active player's picture.
  void initHeadImg(engine2d::CCSprite* sprite, float scale);
  /// The picture of the player with game user id `playerId`.
  void initFriendCellHeadImg(engine2d::CCSprite* sprite, int playerId, float scale);
  /// "gamefriendVipbg.png" for a VIP active player, else "ordinaryFd.png".
  void initHeadImgBg(engine2d::CCSprite* sprite);
  void initFriendCellHeadImgBg(engine2d::CCSprite* sprite, int vipFlag);
};

}  // namespace TillKeep
