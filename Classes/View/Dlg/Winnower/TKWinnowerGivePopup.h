#pragma once
// The windmill friend help's main dialog: the game friends who are also
// social-network friends, those whose help waits to be collected first; each
// row collects a waiting help or marks the friend for sending. Shows the
// windmill's level, the invited friends, the helps left today and the time
// left, and offers send-all, invite, refresh (once a day), help and level-up.

#include "View/Dlg/TableViewExt/TKTableViewExt.h"
#include "View/Dlg/UIBaseClass/GameUIFactory.h"

namespace TillKeep {

class TKWinnowerGiveItem;

class TKWinnowerGivePopup : public GameUIFactory {
 public:
  /// The dialog, made on first use.
  static TKWinnowerGivePopup* shared();
  /// The dialog when it was made; null otherwise (never makes it).
  static TKWinnowerGivePopup* existing() { return s_shared; }

  TKWinnowerGivePopup();
  ~TKWinnowerGivePopup() override;

  void close() override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onGameTick() override;
  void onActive() override;
  void onReloadCCB() override;
  void initialize() override;
  void purgePopup() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;

  /// The rows' records (TKWinnowerPlayer).
  engine2d::CCArray* getTableViewData() { return m_tableViewData; }
  /// The send button is enabled exactly while a friend is marked.
  void refreshSendBtn();
  /// The helps-left line (or the level-up hint once the limit is reached).
  void initInfoTTF();
  void initUpdateInfo();
  /// Builds the list (at once, or when the friend list arrives).
  void onFriendListLoadedNotified(engine2d::CCObject* object);
  /// End of a refresh: binds the social result, then reloads the friends.
  void onFBConnectResultNotified(engine2d::CCObject* result);
  /// Redraws the rows and the lines after the controller took a refused
  /// command back.
  void onWinnowerChanged(engine2d::CCObject* object);
  /// The social network's names arrived: the list opened without them is
  /// built again, so its friends and waiting helps show their names.
  void onNamesLoaded(engine2d::CCObject* object);

  void onCloseBtn(engine2d::CCObject* sender, unsigned int event);
  void onUpdateBtn(engine2d::CCObject* sender, unsigned int event);
  void onInviteBtn(engine2d::CCObject* sender, unsigned int event);
  void onHelpBtn(engine2d::CCObject* sender, unsigned int event);
  void onSendBtn(engine2d::CCObject* sender, unsigned int event);
  void onRefreshClick(engine2d::CCObject* sender, unsigned int event);

  TKTableViewExt<TKWinnowerGiveItem>* getTableView() const { return m_tableView; }
  engine2d::CCLayer* getItemLayer() const { return m_itemLayer; }
  engine2d::CCLayer* getHelpLayer() const { return m_helpLayer; }
  engine2d::CCLayer* getFbBtnLayer() const { return m_fbBtnLayer; }
  engine2d::CCLabelTTF* getInfoTTF() const { return m_infoTTF; }
  engine2d::CCLabelTTF* getInfoTTF1() const { return m_infoTTF1; }
  engine2d::CCLabelTTF* getLevelTTF() const { return m_levelTTF; }
  engine2d::CCLabelTTF* getFriendNumTTF() const { return m_friendNumTTF; }
  engine2d::CCLabelTTF* getCloseTTF() const { return m_closeTTF; }
  engine2d::extension::CCControlButton* getUpdateBtn() const { return m_updateBtn; }
  engine2d::extension::CCControlButton* getSendBtn() const { return m_sendBtn; }
  engine2d::extension::CCControlButton* getRefreshBtn() const { return m_refreshbtn; }
  engine2d::CCSprite* getLoadSp() const { return m_loadSp; }

 private:
  static TKWinnowerGivePopup* s_shared;
  void releaseTable();

  engine2d::CCArray* m_tableViewData = nullptr;
  TKTableViewExt<TKWinnowerGiveItem>* m_tableView = nullptr;
  bool m_observingFriends = false;
  bool m_observingConnect = false;
  // Opened before the social network's names were known; they were asked for.
  bool m_waitingNames = false;
  engine2d::CCLayer* m_itemLayer = nullptr;
  engine2d::CCLayer* m_helpLayer = nullptr;
  engine2d::CCLayer* m_fbBtnLayer = nullptr;
  engine2d::CCLabelTTF* m_titleTTF = nullptr;
  engine2d::CCLabelTTF* m_friendNumTTF = nullptr;
  engine2d::CCLabelTTF* m_infoTTF = nullptr;
  engine2d::CCLabelTTF* m_infoTTF1 = nullptr;
  engine2d::CCLabelTTF* m_levelTTF = nullptr;
  engine2d::CCLabelTTF* m_closeTTF = nullptr;
  engine2d::CCLabelTTF* m_inviteTTF = nullptr;
  engine2d::CCLabelTTF* m_levelBtnTTF = nullptr;
  engine2d::CCLabelTTF* m_sendBtnTTF = nullptr;
  engine2d::CCLabelTTF* m_helpTTF0 = nullptr;
  engine2d::CCLabelTTF* m_helpTTF1 = nullptr;
  engine2d::extension::CCControlButton* m_updateBtn = nullptr;
  engine2d::extension::CCControlButton* m_inviteBtn = nullptr;
  engine2d::extension::CCControlButton* m_sendBtn = nullptr;
  engine2d::extension::CCControlButton* m_refreshbtn = nullptr;
  engine2d::CCSprite* m_loadSp = nullptr;
  engine2d::CCSprite* m_btnIcon = nullptr;
};

}  // namespace TillKeep
