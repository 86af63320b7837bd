#pragma once
// The add-friend dialog: add a friend by game id, mark recommended players
// and add all marked ones with one button, copy the own game id, or share it
// as a social-network story (on store channels: the store's invitation and
// add-friend features). Modal.

#include <string>

#include "View/Dlg/AddFriend/TKRecommendFriendCell.h"
#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"
#include "extensions.h"

namespace TillKeep {

class TKAddFriendLayer : public GameUIFactory,
                         public engine2d::extension::CCEditBoxDelegate {
 public:
  static constexpr int kPopupTag = 2419;
  static constexpr int kEditBoxTag = 998;
  /// The friend list's size (game friends plus life friends).
  static constexpr int kFriendLimit = 50;

  /// The dialog, made on first use; never null.
  static TKAddFriendLayer* shared();
  static TKAddFriendLayer* m_pObjManager;

  ~TKAddFriendLayer() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  void editBoxReturn(engine2d::extension::CCEditBox* editBox) override;

  void onClosedClick(engine2d::CCObject* sender, unsigned int event);
  void onRecommendClick(engine2d::CCObject* sender, unsigned int event);
  void onCopyIdClick(engine2d::CCObject* sender, unsigned int event);
  void openGameStore(engine2d::CCObject* sender, unsigned int event);
  void onFacebookClick(engine2d::CCObject* sender, unsigned int event);
  void onAddFriendIdClick(engine2d::CCObject* sender, unsigned int event);
  void onAddRecommendAllBtn(engine2d::CCObject* sender, unsigned int event);

  /// Toggles the add mark of row `row` (the recommend cell's button).
  void addRecommendFriend(int row, TKRecommendFriendCell* cell);
  /// Rebuilds the recommended list (clears every mark).
  void recommendItemList(engine2d::CCObject* unused = nullptr);

  /// The checks of a typed game id: its value, or 0 when refused.
  static int checkedFriendId(const std::string& input, int ownGameuid);

  const std::string& getInputId() const { return inputId; }
  engine2d::extension::CCEditBox* getEditBox() const { return editBox; }
  TKTableViewExt<TKRecommendFriendCell>* getRecommendTable() const { return recommendTable; }
  engine2d::CCNode* member(const std::string& name);

 private:
  TKAddFriendLayer();
  void buildEditBox();
  void onLoginForShare(engine2d::CCObject* object);
  void publishStory();
  static int ownGameuid();

  std::string inputId;
  engine2d::extension::CCEditBox* editBox = nullptr;
  TKTableViewExt<TKRecommendFriendCell>* recommendTable = nullptr;

  engine2d::extension::CCControlButton* googleBtn = nullptr;
  engine2d::extension::CCControlButton* gamecenterBtn = nullptr;
  engine2d::extension::CCControlButton* facebookBtn = nullptr;
  engine2d::extension::CCControlButton* inviteBtn = nullptr;
  engine2d::extension::CCControlButton* recommendBtn = nullptr;
  engine2d::extension::CCControlButton* copyIdBtn = nullptr;
  engine2d::extension::CCControlButton* addfriendIdBtn = nullptr;
  engine2d::extension::CCControlButton* addRecommendAllBtn = nullptr;
  engine2d::CCLabelTTF* myUid = nullptr;
  engine2d::CCLabelTTF* myGameIDTip = nullptr;
  engine2d::CCLabelTTF* friendGameIDTip = nullptr;
  engine2d::CCLabelTTF* inviteMethodTip = nullptr;
  engine2d::CCLabelTTF* inviteFriendTip = nullptr;
  engine2d::CCLabelTTF* invistFriendTitle = nullptr;
  engine2d::CCLayer* editBoxLayer = nullptr;
  engine2d::CCLayer* inviteLayer = nullptr;
  engine2d::CCLayer* recommendLayer = nullptr;
  engine2d::CCLayer* recommendFriendsLayer = nullptr;
};

}  // namespace TillKeep
