#pragma once
// Puts a player's picture into a sprite: the default picture at once, the
// player's uploaded photo or social-network picture once it has been loaded
// through the web-image cache; also the VIP or ordinary frame around it.

#include <string>

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKPlayer;

class TKHeadImgNode : public engine2d::CCNode {
 public:
  static constexpr int kNpcPlayerId = 3006;

  static TKHeadImgNode* create();
  ~TKHeadImgNode() override;
  bool init() override;

  /// The active player's picture.
  void initHeadImg(engine2d::CCSprite* sprite, float scale);
  /// The picture of `player` in a list cell.
  void initFriendCellHeadImg(engine2d::CCSprite* sprite, TKPlayer* player, float scale);
  /// The picture of the player with game user id `playerId`.
  void initFriendCellHeadImg(engine2d::CCSprite* sprite, int playerId, float scale);
  /// A picture from a URL the caller knows; "" only shows the default.
  void initHeadImgUrl(engine2d::CCSprite* sprite, const std::string& url, float scale);

  void showHeadImg();
  void showCellHeadImg();
  void onMyHeadImgLoaded(engine2d::CCObject* object);
  void onFBImageLoaded(engine2d::CCObject* object);

  /// "gamefriendVipbg.png" for a VIP active player, else "ordinaryFd.png".
  void initHeadImgBg(engine2d::CCSprite* sprite);
  void initFriendCellHeadImgBg(engine2d::CCSprite* sprite, int vipFlag);
  /// The same frame as a 140 x 147 nine-slice sprite.
  void initHeadImg9Bg(engine2d::extension::CCScale9Sprite* sprite);

  const std::string& getUrl() const { return m_url; }
  engine2d::CCSprite* getTargetSprite() const { return m_targetSprite; }
  float getBaseScale() const { return m_baseScale; }

 private:
  void setTarget(engine2d::CCSprite* sprite);
  void setPlayer(TKPlayer* player);
  void showFrame(engine2d::CCSprite* sprite, const char* name);
  void withdrawLoad();
  void startLoad(const std::string& url, engine2d::SEL_CallFuncO selector);
  void putPicture(engine2d::CCObject* object, float widthFactor);
  static bool activePlayerIsVip();

  std::string m_url;
  engine2d::CCSprite* m_targetSprite = nullptr;
  TKPlayer* m_player = nullptr;
  float m_baseScale = 0;
};

}  // namespace TillKeep
