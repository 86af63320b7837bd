#pragma once
// One entry of the friend bar's list, drawn for the session's tab: a friend
// (portrait in a frame that marks VIP players, name, level, help mark, kind
// picture), a social-network friend, a nearby player (distance picture,
// visited mark), or the social tab's connect entry. Its visit button travels
// to the player's farm; the connect entry logs in to the social network and
// binds the game account to it.

#include <string>

#include "View/Dlg/Friend/TKFriendCell2Base.h"

namespace TillKeep {

class TKHeadImgNode;
class TKPlayer;

class TKFriendCell2 : public TKFriendCell2Base {
 public:
  static TKFriendCell2* create();
  TKFriendCell2();
  ~TKFriendCell2() override;
  bool init() override;
  void drawCell(int index) override;
  void OngofacebookClick(engine2d::CCObject* sender, unsigned int event) override;
  void OngofriendClick(engine2d::CCObject* sender, unsigned int event) override;

  int getCellIndex() const { return cellIndex; }
  TKHeadImgNode* getHeadImgNode() const { return headImgNode; }

  /// The reply of "user/BindFacebookID" (a TKNetResult).
  void onBindReply(engine2d::CCObject* result);
  void onFBLoginSucess(engine2d::CCObject* object);
  void onFBGetUserId(engine2d::CCObject* object);
  void onFBConnectResult(engine2d::CCObject* object);
  void onFBLogoutSucess(engine2d::CCObject* object);

  /// The settings dialog's social-connection flag (kept here while the game
  /// has no settings dialog).
  static bool fbConnected();
  static void setFbConnected(bool connected);

 private:
  void drawFriend(TKPlayer* player);
  void drawSocial(engine2d::CCArray* list);
  void drawNearby(TKPlayer* player);
  void setFrame(TKPlayer* player);
  void fillPlayer(TKPlayer* player, bool nearby);
  void setConnectText(const char* key);
  static bool isBindPlaceholder(engine2d::CCArray* list);

  int cellIndex = 0;
  TKHeadImgNode* headImgNode = nullptr;
};

}  // namespace TillKeep
